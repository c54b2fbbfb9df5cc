// The editing window (the drawing) and the status window (title and status lines), and the
// operations that refresh the status fields.
#pragma once
#include <string_view>

#include "platform/toolkit/window.h"

struct EditorContext;

// The title line and the status line as they stand at start-up.
constexpr std::string_view TitleText =
    "  Velmor v0.04                                          Press Alt-H for Help";
constexpr std::string_view StatusText =
    "  (  1,  1)  Color  Ovr  Set  1    1=  2=  3=  4=  5=  6=  7=  8=  9=  10=  ";

// The colour set shared by the editing, status and help windows.
constexpr WindowColors EditorColors{{0x1E, 0x0F}, {0x1F, 0x07}, {0x1F, 0x07}, {0x08, 0x0F}};

// Creates and draws the editing window filling the screen below the status rows, with an empty
// drawing in BlankAttr as tall as the window in view; four bells and exit code 15 on failure.
void CreateEditWindow(EditorContext& ed);
// Takes the view off the screen and erases the editing window.
void EraseEditWindow(EditorContext& ed);
// Creates the status window with the title and status lines; four bells and exit code 16 on failure.
void CreateStatusWindow(EditorContext& ed);
// Erases and disposes of a window held in the context.
void EraseWindow(Owned<Window>& w);

void ShowPosition(EditorContext& ed);
// The colour sample: "Color" in the drawing colour, or " iCE " while the drawing is in iCE
// colours (bit 7 a bright background).
void ShowColorSample(EditorContext& ed);
void ShowInsertMode(EditorContext& ed);
void ShowDrawMode(EditorContext& ed);
void ShowCharSet(EditorContext& ed);
// The current file's name (its last path part, cut to fit) on the title line, with a "*" while
// the drawing has changes not saved.
void ShowFileName(EditorContext& ed);
// The drawing tool on the title line in place of the help hint (which the Cursor tool shows).
void ShowTool(EditorContext& ed);
// A note on the status line in place of the character set (a long load's progress); an empty
// note puts the character set back.
void ShowStatusNote(EditorContext& ed, std::string_view note);
// Makes the editing window current: its cursor and CurrentAttr are in force again.
void SelectEditWindow(EditorContext& ed);
