// Marking a rectangle of the drawing with the cursor.
#pragma once

class Document;
struct EditorContext;
#include <cstdint>

#include "platform/base/cell.h"
#include "platform/base/rect.h"
#include "platform/toolkit/command_processor.h"

// The command that l and L give while the first corner is chosen: take the rectangle used last.
constexpr CommandCode RecallArea = 250;

// Runs the two-phase marking over the drawing; true when a rectangle was accepted or recalled.
// After a cancel in the second phase x1 and y1 hold the first corner and x2, y2 are untouched.
bool MarkArea(EditorContext& ed, Rect& area);
// Swaps the two 4-bit halves of every attribute in the rectangle of the drawing.
void ReverseArea(Document& doc, const Rect& area);
