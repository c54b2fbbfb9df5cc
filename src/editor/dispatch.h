// Carrying out one command of the editor.
#pragma once
#include "platform/toolkit/command_processor.h"
#include "platform/pc/keys.h"

// The command codes the editor's key table produces.
namespace Cmd {
constexpr CommandCode None = 0, TypeChar = 1, Enter = 3, Menu = 4, Click = 6, Home = 8, End = 9,
                      Left = 10, Right = 11, Up = 12, Down = 13, PgUp = 18, PgDn = 19, Backspace = 24,
                      Del = 25, Ins = 30, Help = 31, Tab = 32, ShiftTab = 33, Exit = 47, Save = 113,
                      PickColor = 201, TakeAttr = 202, Blink = 203, Load = 204, ClearArea = 205,
                      FillArea = 206, MoveArea = 207, CopyArea = 208, Reverse = 209, Shell = 210,
                      SetChar1 = 211, SetChar10 = 220, SelectSet1 = 221, SelectSet15 = 235,
                      BbsCode = 240, Intensity = 241, CharSetMenu = 242, InsertLine = 243,
                      DeleteLine = 244, DrawMode = 245, FrameArea = 246;
// Moving the view over a drawing taller than the window: the mouse wheel, Ctrl-PgUp and Ctrl-PgDn,
// Ctrl-Home and Ctrl-End.
constexpr CommandCode WheelUp = 60, WheelDown = 61, WindowUp = 62, WindowDown = 63, FirstRow = 64,
                      LastRow = 65;
}

// Carries out one command; only the exit prompt answered Yes sets exitFlag.
void Dispatch(CommandCode code, bool& exitFlag, KeyWord key);
// The tab stops: the next multiple of 8 right of column x (79 from column 72 on), and the previous
// one left of it (1 from column 8 down).
int NextTabStop(int x);
int PreviousTabStop(int x);
// Moves the cursor from drawing cell (x, y) for the commands that only move it (Home, End, PgUp,
// PgDn, the arrows without line drawing, Tab, Shift-Tab, the left click, the view's scrolling);
// true when the code is one of them. The view follows the cursor.
bool StepCursor(CommandCode code, int x, int y);
// Moves the cursor for the cursor commands (Enter, Home, End, PgUp, PgDn, arrows, Tab, Shift-Tab,
// the left click); true when the code is one of them.
bool MoveCursor(CommandCode code);
