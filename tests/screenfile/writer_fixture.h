// Runs a screen-file writer inside the running editor on cells put into the drawing, and reads
// back what it wrote.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/state.h"
#include "screenfile/writers.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

// Cells put into the drawing: a text from (x, y) in one attribute.
struct Put {
  int x, y;
  std::string text;
  std::uint8_t attr;
};

class WriterFixture : public EditorFixture {
 protected:
  // The program's name (upper-cased path, as the editor has it) of a file in the test directory.
  std::string ProgramName(const std::string& name) const;
  // Runs the writer on a fresh console with the cells in the drawing; the file's bytes.
  std::string Written(ScreenWriter writer, const std::vector<Put>& puts, Rect r, std::uint16_t action);
  // Runs the writer into the named file (a program name); the bells it rang.
  int BellsWriting(ScreenWriter writer, const std::vector<Put>& puts, Rect r, std::uint16_t action,
                   const std::string& name);

  TempDir dir;

 private:
  TempDir scratch_;  // where Written puts its files
  int files_ = 0;
};
