// Marking a rectangle of the drawing with the cursor.
#pragma once
#include <cstdint>

#include "platform/base/cell.h"
#include "platform/toolkit/command_processor.h"

// The command that l and L give while the first corner is chosen: take the rectangle used last.
constexpr CommandCode RecallArea = 250;

// Runs the two-phase marking; true when a rectangle was accepted or recalled.
bool MarkArea(std::uint8_t& x1, std::uint8_t& y1, std::uint8_t& x2, std::uint8_t& y2);
// Swaps the two 4-bit halves of every attribute in the rectangle of the editing window.
void ReverseArea(int x1, int y1, int x2, int y2);
