// Fuzz target for the readers and writers of the BBS colour codes: any bytes, read in the format
// the first byte picks, give a drawing inside its limits; saving that drawing in the same format
// either names a cell inside it or gives bytes that read back as the same drawing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "screenfile/coded_reader.h"
#include "screenfile/writers.h"

namespace {

struct Format {
  const CodeFormat& (*codes)();
  ScreenWriter writer;
};
constexpr Format Formats[] = {
    {PcBoardCodes, WritePcBoard}, {WildcatCodes, WriteWildcat},
    {CtrlACodes, WriteCtrlA},     {PipeCodes, WritePipe},
    {WwivHeartCodes, WriteWwiv},
};

// True when the cells show the same (a blank by its background alone).
bool ShowSame(Cell a, Cell b) {
  if (a.ch != b.ch) return false;
  return a.ch == ' ' ? (a.attr & Attr::Background) == (b.attr & Attr::Background) : a.attr == b.attr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Format& format = Formats[data[0] % std::size(Formats)];
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  Document doc;
  ScreenEnd end;
  ReadCodedScreen(format.codes(), bytes, doc, end);
  if (doc.Rows() < Document::MinRows || doc.Rows() > Document::MaxRows || !doc.Contains(end.cursorX, end.cursorY))
    std::abort();
  const WriteResult written = format.writer(doc, doc.Bounds(), SaveAction::None, {});
  if (!written.Ok()) {
    if (!doc.Contains(written.refused->x, written.refused->y) || !written.bytes.empty()) std::abort();
    return 0;
  }
  Document back;
  const std::span<const std::uint8_t> saved(reinterpret_cast<const std::uint8_t*>(written.bytes.data()),
                                            written.bytes.size());
  ReadCodedScreen(format.codes(), saved, back, end);
  if (back.Rows() != doc.Rows()) std::abort();
  for (int y = 1; y <= doc.Rows(); ++y)
    for (int x = 1; x <= doc.Cols(); ++x)
      if (!ShowSame(doc.At(x, y), back.At(x, y))) std::abort();
  return 0;
}
