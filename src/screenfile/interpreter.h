// The ANSI/Avatar interpreter: draws a screen file on a document, the drawing as a canvas. Its
// parser reads the bytes into events; this screen layer acts on them: characters go to the cursor
// in the attribute in force, which the file's colours change; ANSI sequences and Avatar commands
// move the cursor and edit the drawing; ANSI music is handed to a music player. The interpreter
// knows nothing but its document and its hooks, and keeps every state between calls, so input
// may be cut anywhere.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/base/colour.h"
#include "platform/base/document.h"
#include "screenfile/music.h"
#include "screenfile/term_commands.h"
#include "screenfile/term_parser.h"
#include "screenfile/term_state.h"

// What the interpreter needs besides its document; each may be left out.
struct TermHooks {
  std::function<void()> bell;    // rings for BEL; without it nothing rings
  MusicPlayer* music = nullptr;  // plays ANSI music; without one the music is read and dropped
  // Asked before each run of an Avatar pattern: false stops the runs (a reading being stopped).
  std::function<bool()> goOn = nullptr;
};

// How a file is to be read.
struct TermOptions {
  TermDialect dialect = TermDialect::Combined;
  bool lineFeedReturns = false;  // every LF acts as CR LF (a file without any CR)
  bool iceColors = false;        // iCE colours on from the start (the file's SAUCE record says so)
};

// The attribute a file starts in: a caller's ANSI terminal starts light grey, an Avatar one (and the
// original program's reading) in cyan, Avatar's reset colour.
std::uint8_t StartAttrOf(TermDialect dialect);

class TermInterpreter : private TermEvents {
 public:
  // An interpreter as at the start of a file: the ground state, the cursor at the drawing's
  // upper-left corner, attribute 7 for the ANSI dialect and 3 for the others; saved is the
  // position an earlier file saved with ESC[s.
  explicit TermInterpreter(Document& doc, TermHooks hooks = {}, SavedCursor saved = {}, TermOptions options = {});
  TermInterpreter(const TermInterpreter&) = delete;
  TermInterpreter& operator=(const TermInterpreter&) = delete;

  // Takes one byte: a character at the cursor, or part of an ANSI sequence, an Avatar command or
  // ANSI music. Returns when the byte is drawn (after any music it ends).
  void Write(std::uint8_t b);
  // Takes the bytes in order, as that many single bytes would.
  void Write(std::span<const std::uint8_t> bytes);
  void Write(std::string_view bytes);
  // Text as a terminal's output takes it, whatever state the interpreter is in: BEL, BS, LF and
  // CR act, every other byte is a character (for messages written into the drawing).
  void WriteText(std::string_view text);
  // The input has ended: the rows at the end that the file only reached are dropped (see
  // TermWriter::Finish).
  void Finish();

  // The cursor in document positions.
  int CursorX() const { return writer_.X(); }
  int CursorY() const { return writer_.Y(); }
  // The attribute characters are written in now; after the last byte of a file it is the colour
  // the file ended with.
  std::uint8_t Attr() const { return writer_.Attr(); }
  // The attribute SGR parameters and Avatar blink modify.
  std::uint8_t TermAttr() const { return s_.TermAttr; }
  bool AvatarInsert() const { return s_.AvatarInsert; }
  // Whether attribute bit 7 is a bright background: set by ESC[?33h, cleared by ESC[?33l.
  bool IceColors() const { return s_.IceColors; }
  // The position ESC[s saved, for the next file.
  SavedCursor Saved() const { return saved_; }

 private:
  // What the parser reports, acted on.
  void Text(std::span<const std::uint8_t> bytes) override;
  void Control(std::uint8_t b) override;
  void Csi(const CsiEvent& csi) override;
  void Avatar(const AvatarEvent& command) override;
  void Music(std::string_view text) override;
  // A byte shown as a character; with Avatar insert on it is pushed in first.
  void Emit(std::uint8_t b);
  // Form feed: TermAttr and the attribute back to the dialect's start, the document cleared,
  // insert off.
  void FormFeed();
  void SelectGraphicRendition(const CsiEvent& csi);
  // A parameter of the commonest kinds (reset, bright, blink, the 16 colours) applied: true; of
  // any other kind nothing is done: false.
  bool CommonSgr(int p);
  // Every kind of parameter, from parameter from on.
  [[gnu::noinline]] void SelectGraphicRenditionFrom(const CsiEvent& csi, std::size_t from);
  // SGR 38 or 48 at parameter i with its colour after it; the parameters it took after i.
  std::size_t ExtendedColor(const CsiEvent& csi, std::size_t i, std::size_t subs);
  void TrueColor(const CsiEvent& csi);
  // The exact colour of the foreground (or background) in force becomes rgb.
  void SetExact(bool foreground, std::uint32_t rgb);
  // The writer takes the colours in force: TermAttr, with the exact colours over it.
  void UseColorsInForce();
  [[gnu::noinline]] void UseExactColors();
  void RepeatChar(std::uint8_t ch, std::uint8_t count);
  // The bytes of an Avatar/0+ pattern run count times through the parser.
  void RunPattern(std::span<const std::uint8_t> pattern, int count);

  TermWriter writer_;
  TermParser parser_;
  MusicPlayer* music_;
  std::function<bool()> goOn_;
  TermScreenState s_;
  SavedCursor saved_;
  std::uint8_t startAttr_;      // the attribute the file starts in, and a form feed resets to
  Palette palette_ = DefaultPalette;  // the colours TermAttr names, for the nearest of exact ones
  NearestAttrs nearest_{palette_};
  bool runningPattern_ = false;  // an Avatar/0+ pattern is running
};
