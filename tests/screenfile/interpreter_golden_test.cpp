// Golden scripts for the interpreter: bytes in, cells out. Each case in golden/*.test starts on a
// fresh document of the editing window's height (23 rows of 80 columns blank in attribute 03)
// with a fresh interpreter on it; positions are document positions; its lines are
//   !title                      a new case
//   ROWS n                      a document of n rows instead, before anything else
//   COLS n                      a document of n columns instead (of the rows it has), likewise
//   DIALECT ansi|avatar|combined  a fresh interpreter reading as that dialect (combined unless said)
//   LFRETURN                    a fresh interpreter whose line feeds return to column 1
//   PUT x,y "text" AA           cells straight into the document (hex attribute)
//   FILL x1,y1 x2,y2 "c" AA     a rectangle of one cell
//   PUSH "bytes"                bytes to the interpreter
//   END                         the input ends (Finish)
//   RESET                       a fresh interpreter on the same document, as the load makes for
//                               the next file: the saved position and the music settings carry over
//   ?cursor x,y   ?row y "text"   ?cells x,y "text" [AA]   ?fill x1,y1 x2,y2 "c" AA   ?rows n
//   ?exact x,y "text" RRGGBB RRGGBB [AA]   cells in exact colours, foreground and background (and
//                                          the nearest attribute)
//   ?attr AA   ?termattr AA   ?insert on|off   ?ice on|off   ?bells n   ?tones hz:ms ... | none   ?clock ms
// Texts are one or more quoted pieces, each with C escapes (\e \a \b \t \n \r \f \\ \" \xHH) and
// an optional repeat count ("x"*80). Every case runs twice: each PUSH as one write, and each PUSH
// a byte per write; both must give what the case expects. Every case ends by checking that the
// cursor stands on the document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screenfile/interpreter.h"
#include "screenfile/screen_fixture.h"

namespace {

struct ScriptLine {
  int number;
  std::string text;
};

struct GoldenCase {
  std::string file;
  int line = 0;
  std::string title;
  std::vector<ScriptLine> lines;
  bool byteByByte = false;  // each PUSH fed one byte per write
};

// Shows a case by its place and title when gtest prints the parameter.
void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.file << ":" << c.line << " " << c.title << (c.byteByByte ? " (byte by byte)" : "");
}

const char* const GoldenFiles[] = {"interpreter_ansi.test", "interpreter_avatar.test", "interpreter_dialects.test",
                                    "interpreter_music.test"};

// The cases of one script file; a file that cannot be read gives one case that fails.
void LoadFile(const std::string& name, std::vector<GoldenCase>& cases) {
  std::ifstream in(std::string(VELMOR_GOLDEN_DIR) + "/" + name);
  if (!in) {
    cases.push_back({name, 0, "unreadable " + name, {{0, "?unreadable"}}});
    return;
  }
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    if (text[0] == '!') cases.push_back({name, number, text.substr(1), {}});
    else if (!cases.empty() && cases.back().file == name) cases.back().lines.push_back({number, text});
    else cases.push_back({name, number, "line outside a case", {{number, "?outside " + text}}});
  }
}

// Every case twice: whole writes, then a byte per write.
std::vector<GoldenCase> LoadCases() {
  std::vector<GoldenCase> cases;
  for (const char* name : GoldenFiles) LoadFile(name, cases);
  const std::size_t whole = cases.size();
  for (std::size_t i = 0; i < whole; ++i) {
    cases.push_back(cases[i]);
    cases.back().byteByByte = true;
  }
  return cases;
}

// A case's test name: the file's topic, its line and its title in letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<GoldenCase>& info) {
  const GoldenCase& c = info.param;
  std::string topic = c.file.substr(c.file.find('_') + 1);
  std::string name = topic.substr(0, topic.find('.')) + "_" + std::to_string(c.line) + "_";
  for (char ch : c.title) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + (c.byteByByte ? "_bytes" : "");
}

// Reads the words, numbers and quoted texts of a script line.
class LineReader {
 public:
  explicit LineReader(const std::string& text) : s_(text) {}
  bool ok() const { return ok_; }
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= s_.size();
  }
  std::string Word() {
    SkipBlanks();
    std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != ' ') ++pos_;
    if (start == pos_) ok_ = false;
    return s_.substr(start, pos_ - start);
  }
  int Number(int base = 10) {
    std::string w = Word();
    try {
      std::size_t used = 0;
      int n = std::stoi(w, &used, base);
      if (used != w.size()) ok_ = false;
      return n;
    } catch (...) {
      ok_ = false;
      return 0;
    }
  }
  // "x,y"
  std::pair<int, int> Position() {
    std::string w = Word();
    std::size_t comma = w.find(',');
    if (comma == std::string::npos) {
      ok_ = false;
      return {0, 0};
    }
    LineReader a(w.substr(0, comma)), b(w.substr(comma + 1));
    std::pair<int, int> p{a.Number(), b.Number()};
    ok_ = ok_ && a.ok() && b.ok();
    return p;
  }
  std::uint8_t Attr() { return static_cast<std::uint8_t>(Number(16)); }
  // One or more quoted pieces, each with an optional repeat count.
  std::string Text() {
    SkipBlanks();
    std::string out;
    bool any = false;
    while (pos_ < s_.size() && s_[pos_] == '"') {
      any = true;
      std::string piece = Quoted();
      int times = 1;
      if (pos_ < s_.size() && s_[pos_] == '*') {
        ++pos_;
        times = Number();
      }
      for (int i = 0; i < times; ++i) out += piece;
      SkipBlanks();
    }
    if (!any) ok_ = false;
    return out;
  }

 private:
  void SkipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  std::string Quoted() {
    std::string out;
    ++pos_;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      if (c != '\\' || pos_ >= s_.size()) {
        out += c;
        continue;
      }
      char e = s_[pos_++];
      switch (e) {
        case 'e': out += '\x1b'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'f': out += '\f'; break;
        case 'x':
          out += static_cast<char>(std::stoi(s_.substr(pos_, 2), nullptr, 16));
          pos_ += 2;
          break;
        default: out += e;
      }
    }
    if (pos_ >= s_.size()) ok_ = false;
    ++pos_;
    return out;
  }

  std::string s_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

std::string Hex(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

class GoldenScript : public ScreenFixture, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  void RunLine(const std::string& text);

 private:
  void ExpectCells(int x, int y, const std::string& text, int attr);
  void ExpectExact(int x, int y, const std::string& text, std::uint32_t fg, std::uint32_t bg, int attr);
  void ExpectFill(std::pair<int, int> from, std::pair<int, int> to, const std::string& ch, std::uint8_t attr);
};

void GoldenScript::ExpectCells(int x, int y, const std::string& text, int attr) {
  std::string got, want;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell c = At(x + static_cast<int>(i), y);
    got += ShowCell(attr < 0 ? Cell{c.ch, 0} : c) + " ";
    want += ShowCell(Cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(attr < 0 ? 0 : attr)}) + " ";
  }
  EXPECT_EQ(got, want) << "cells from " << x << "," << y;
}

void GoldenScript::ExpectExact(int x, int y, const std::string& text, std::uint32_t fg, std::uint32_t bg, int attr) {
  std::string got, want;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell c = At(x + static_cast<int>(i), y);
    got += ShowCell(attr < 0 ? Cell{c.ch, 0, c.exact, c.fg, c.bg} : c) + " ";
    want += ShowCell(ExactCell(static_cast<std::uint8_t>(text[i]), fg, bg, static_cast<std::uint8_t>(attr < 0 ? 0 : attr))) + " ";
  }
  EXPECT_EQ(got, want) << "cells from " << x << "," << y;
}

void GoldenScript::ExpectFill(std::pair<int, int> from, std::pair<int, int> to, const std::string& ch,
                              std::uint8_t attr) {
  ASSERT_EQ(ch.size(), 1u);
  const Cell want{static_cast<std::uint8_t>(ch[0]), attr};
  int wrong = 0;
  std::string first;
  for (int y = from.second; y <= to.second; ++y)
    for (int x = from.first; x <= to.first; ++x)
      if (!(At(x, y) == want) && wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y) + " holds " + ShowCell(At(x, y));
  EXPECT_EQ(wrong, 0) << "cells not " << ShowCell(want) << ", the first at " << first;
}

void GoldenScript::RunLine(const std::string& text) {
  LineReader r(text);
  const std::string command = r.Word();
  if (command == "ROWS") {
    UseDocument(r.Number(), doc.Cols());
  } else if (command == "COLS") {
    UseDocument(doc.Rows(), r.Number());
  } else if (command == "PUT") {
    auto [x, y] = r.Position();
    std::string t = r.Text();
    Put(x, y, t, r.Attr());
  } else if (command == "FILL") {
    auto [x1, y1] = r.Position();
    auto [x2, y2] = r.Position();
    std::string ch = r.Text();
    Fill(x1, y1, x2, y2, static_cast<std::uint8_t>(ch.empty() ? ' ' : ch[0]), r.Attr());
  } else if (command == "PUSH") {
    const std::string bytes = r.Text();
    if (GetParam().byteByByte) FeedByteByByte(bytes);
    else Feed(bytes);
  } else if (command == "DIALECT") {
    const std::string name = r.Word();
    TermOptions o = options;
    if (name == "ansi") o.dialect = TermDialect::Ansi;
    else if (name == "avatar") o.dialect = TermDialect::Avatar;
    else if (name == "combined") o.dialect = TermDialect::Combined;
    else ADD_FAILURE() << "unknown dialect " << name;
    UseOptions(o);
  } else if (command == "LFRETURN") {
    TermOptions o = options;
    o.lineFeedReturns = true;
    UseOptions(o);
  } else if (command == "END") {
    term->Finish();
  } else if (command == "RESET") {
    NextFile();
  } else if (command == "?rows") {
    EXPECT_EQ(doc.Rows(), r.Number()) << "document rows";
  } else if (command == "?cursor") {
    auto [x, y] = r.Position();
    EXPECT_EQ(std::to_string(CursorX()) + "," + std::to_string(CursorY()), std::to_string(x) + "," + std::to_string(y));
  } else if (command == "?row") {
    int y = r.Number();
    EXPECT_EQ(ShowBytes(RowText(y)), ShowBytes(r.Text())) << "row " << y;
  } else if (command == "?cells") {
    auto [x, y] = r.Position();
    std::string t = r.Text();
    int attr = r.AtEnd() ? -1 : r.Attr();
    ExpectCells(x, y, t, attr);
  } else if (command == "?exact") {
    auto [x, y] = r.Position();
    std::string t = r.Text();
    const auto fg = static_cast<std::uint32_t>(r.Number(16)), bg = static_cast<std::uint32_t>(r.Number(16));
    int attr = r.AtEnd() ? -1 : r.Attr();
    ExpectExact(x, y, t, fg, bg, attr);
  } else if (command == "?fill") {
    auto from = r.Position();
    auto to = r.Position();
    std::string ch = r.Text();
    ExpectFill(from, to, ch, r.Attr());
  } else if (command == "?attr") {
    EXPECT_EQ(Hex(term->Attr()), Hex(r.Attr())) << "the attribute in force";
  } else if (command == "?termattr") {
    EXPECT_EQ(Hex(term->TermAttr()), Hex(r.Attr())) << "TermAttr";
  } else if (command == "?insert") {
    EXPECT_EQ(term->AvatarInsert() ? "on" : "off", r.Word()) << "Avatar insert mode";
  } else if (command == "?ice") {
    EXPECT_EQ(term->IceColors() ? "on" : "off", r.Word()) << "iCE colours";
  } else if (command == "?bells") {
    EXPECT_EQ(bells, r.Number());
  } else if (command == "?tones") {
    std::string want;
    while (!r.AtEnd()) want += (want.empty() ? "" : " ") + r.Word();
    EXPECT_EQ(ShowTones(speaker.Tones()), want);
  } else if (command == "?clock") {
    EXPECT_EQ(speaker.now(), static_cast<std::uint64_t>(r.Number()));
  } else {
    ADD_FAILURE() << "unknown script command " << command;
    return;
  }
  EXPECT_TRUE(r.ok() && r.AtEnd()) << "malformed script line";
}

TEST_P(GoldenScript, CellsComeOutAsWritten) {
  const GoldenCase& c = GetParam();
  for (const ScriptLine& l : c.lines) {
    SCOPED_TRACE(c.file + ":" + std::to_string(l.number) + ": " + l.text);
    RunLine(l.text);
  }
  EXPECT_GE(CursorX(), 1);
  EXPECT_LE(CursorX(), doc.Cols());
  EXPECT_GE(CursorY(), 1);
  EXPECT_LE(CursorY(), doc.Rows());
}

INSTANTIATE_TEST_SUITE_P(Interpreter, GoldenScript, ::testing::ValuesIn(LoadCases()), CaseName);

}  // namespace
