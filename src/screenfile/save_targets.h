// What a save writes: the files a name stands for and their formats, the part of a drawing a whole
// save writes, and the texts that say why a format wrote nothing.
#pragma once
#include <string>
#include <vector>

#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "screenfile/formats.h"

// One file that a save writes, and its format.
struct SaveTarget {
  std::string file;
  const ScreenFormat* format;
};

// The files a save under the entered name writes, in the order they are written: for a name
// without a dot anywhere, the name with .ASC, .ANS and .AVT in those three formats; for any other
// name, the name itself in the format its extension chooses.
// The format a file's name chooses by its extension, in any letter case.
const ScreenFormat& FormatForName(std::string_view name);
std::vector<SaveTarget> SaveTargets(const std::string& name);

// What the save says when a format cannot write a cell of the drawing: the format, the cell
// (column, row) and why.
std::string RefusalText(const ScreenFormat& format, const UnwritableCell& cell);
// What the save says about a write that gave no bytes: the refusal, or the writer's own failure
// ("png: libansilove: ...").
std::string WriteFailureText(const ScreenFormat& format, const WriteResult& written);

// The part of the drawing a whole save writes: every column, down to the last row that holds a
// character or a coloured background.
Rect DrawingExtent(const Document& doc);
