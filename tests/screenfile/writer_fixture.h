// Drawings for the writer tests: texts put into a document, and bytes shown readably.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/document.h"

// Cells put into the drawing: a text from (x, y) in one attribute.
struct Put {
  int x, y;
  std::string text;
  std::uint8_t attr;
};

// A drawing of rows rows (cols wide), blank in attribute 3 as a fresh editing window, with the
// texts put in.
Document DrawingOf(const std::vector<Put>& puts, int rows = Document::MinRows, int cols = DefaultDrawingCols);


// Bytes given by their values.
std::string Bytes(std::initializer_list<int> values);
// Shows bytes readably in failure messages: printable ASCII as itself, any other byte as <n>.
std::string Show(const std::string& bytes);
