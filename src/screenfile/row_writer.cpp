#include "screenfile/row_writer.h"

#include "editor/state.h"
#include "platform/base/text.h"
#include "platform/toolkit/window.h"
#include "screenfile/writers.h"

ScreenFileOutput::ScreenFileOutput(std::string_view name) {
  file_.Assign(name);
  if (file_.Rewrite(1) != 0) CursorWrite("\a\a");
  file_.IoResult();
}

void ScreenFileOutput::Write(std::string_view bytes) { file_.Write(bytes); }

void ScreenFileOutput::WriteLine(std::string_view text) {
  file_.Write(text);
  file_.Write("\r\n");
}

void ScreenFileOutput::EndRow() {
  if (file_.IoResult() != 0) writeFailed_ = true;
}

void ScreenFileOutput::Finish() {
  EndRow();
  bool closed = file_.Close() == 0;
  file_.IoResult();
  if (!closed || writeFailed_) CursorWrite("\a");
}

void WriteRows(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
               std::uint16_t action, RowFormat& format) {
  const Window& window = *State->EditWindow;
  State->EditWindow->Select();
  ScreenFileOutput out(name);
  format.Start(out, action);
  int width = x2 - x1 + 1;
  for (int y = y1; y <= y2; ++y) {
    std::string chars = TrimTrailing(GetChars(window, width, y, x1), ' ');
    std::string attrs = format.ReadsAttrs() ? GetAttrs(window, static_cast<int>(chars.size()), y, x1) : "";
    format.Row(out, chars, attrs);
    out.EndRow();
  }
  format.End(out);
  out.Finish();
}

void WriteIfLonger(ScreenFileOutput& out, std::string& pending, std::size_t limit) {
  if (pending.size() <= limit) return;
  out.Write(pending);
  pending.clear();
}

bool NeedsColorChange(std::uint8_t assumed, char ch, std::uint8_t attr) {
  return attr != assumed && (ch != ' ' || (attr & 0x70) != (assumed & 0x70));
}

void AppendAnsiColor(std::string& pending, std::uint8_t& assumed, char ch, std::uint8_t attr) {
  if (!NeedsColorChange(assumed, ch, attr)) return;
  pending += AnsiAttrChange(assumed, attr);
  assumed = attr;
}
