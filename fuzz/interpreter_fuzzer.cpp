// Fuzz target for the ANSI/Avatar interpreter: any bytes, through two independent interpreters on
// two documents of a width the input's third byte gives, one fed the bytes whole and one fed them
// in two writes cut anywhere (the first byte by byte or whole, as the input's second byte says;
// the dialect and the line feed rule as its second byte's other bits say), give the same cells,
// rows, cursor, attributes, colour mode, bells and tones, before and after the end of input; the
// cursor always stands on the document and the document stays within its limits. The same bytes
// are also read as a whole screen file (with its end-of-file byte and SAUCE record), which must
// stay within the document too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/base/document.h"
#include "screenfile/interpreter.h"
#include "screenfile/music.h"
#include "screenfile/screen_file.h"

namespace {

// A speaker that keeps the frequencies and waits it was given.
class RecordingSpeaker : public MusicSpeaker {
 public:
  std::vector<unsigned> events;
  void Sound(unsigned hz) override { events.push_back(hz); }
  void NoSound() override { events.push_back(0); }
  void Delay(unsigned ms) override { events.push_back(0x80000000u | ms); }
};

// One interpreter on its own document, with its own speaker and music settings.
struct Run {
  Run(TermOptions options, int cols)
      : doc(Document::MinRows, Cell{' ', 0x03}, cols), term{doc, TermHooks{[this] { ++bells; }, &player}, SavedCursor{}, options} {}
  Document doc;
  RecordingSpeaker speaker;
  MusicSettings settings;
  MusicPlayer player{speaker, settings};
  int bells = 0;
  TermInterpreter term;
};

// Stops the fuzzer when the cursor leaves the document or the document its limits.
void CheckInvariants(const Run& r) {
  const int rows = r.doc.Rows();
  if (rows < Document::MinRows || rows > Document::MaxRows) std::abort();
  if (!r.doc.Contains(r.term.CursorX(), r.term.CursorY())) std::abort();
}

bool Same(const Run& a, const Run& b) {
  return a.doc == b.doc && a.term.CursorX() == b.term.CursorX() && a.term.CursorY() == b.term.CursorY() &&
         a.term.Attr() == b.term.Attr() && a.term.TermAttr() == b.term.TermAttr() &&
         a.term.AvatarInsert() == b.term.AvatarInsert() && a.term.Saved() == b.term.Saved() &&
         a.term.IceColors() == b.term.IceColors() && a.bells == b.bells &&
         a.speaker.events == b.speaker.events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
  const int cols = std::min(1 + data[2] * 4, Document::MaxCols);
  const std::size_t split = data[0] % (bytes.size() + 1);
  const bool firstByteByByte = (data[1] & 1) != 0;

  TermOptions options;
  options.dialect = static_cast<TermDialect>((data[1] >> 1) % 3);
  options.lineFeedReturns = (data[1] & 8) != 0;
  Run whole(options, cols), parts(options, cols);
  whole.term.Write(bytes);
  if (firstByteByByte) {
    for (unsigned char b : bytes.substr(0, split)) parts.term.Write(static_cast<std::uint8_t>(b));
  } else {
    parts.term.Write(bytes.substr(0, split));
  }
  CheckInvariants(parts);
  parts.term.Write(bytes.substr(split));
  CheckInvariants(whole);
  CheckInvariants(parts);
  if (!Same(whole, parts)) std::abort();
  whole.term.Finish();
  parts.term.Finish();
  CheckInvariants(whole);
  if (!Same(whole, parts)) std::abort();

  Document file;
  const ScreenRead read = ReadScreen(std::span(data, size), (data[1] & 16) ? "fuzz.avt" : "fuzz.ans", file);
  if (read.dataLength > size || file.Rows() < Document::MinRows || file.Rows() > Document::MaxRows) std::abort();
  if (!file.Contains(read.cursorX, read.cursorY)) std::abort();
  return 0;
}
