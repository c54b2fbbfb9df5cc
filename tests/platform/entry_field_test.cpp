// The toolkit's one-line entry field: its editing keys, the length limit, upper-casing, and how
// a text wider than the field is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/arena.h"
#include "platform/toolkit/entry_field.h"
#include "platform/pc/headless_console.h"
#include "platform/pc/keys.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"
#include "support/toolkit_fixture.h"

namespace {

// In each pair the first value is what the colour screen shows. The first pair colours the text
// being edited, the second the control characters in it.
constexpr EntryFieldColors FieldColors{{0x31, 0x0F}, {0x1E, 0x0F}};
// Screen columns 11 to 20 belong to the field, so column 21 is the first cell outside it.
constexpr int FieldCol = 11, FieldWidth = 10;
// Five more than the width, so a text can be legal and still too long to show whole, which is what
// makes the field scroll.
constexpr std::size_t FieldMax = 15;

// Every test places a field on row 1 of the same one-line window. The keys are queued on the
// headless console beforehand, and Edit then consumes them until Enter or Esc ends it.
class EntryFieldTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    row.reset(Window::Create(1, 1, 80, 1, WindowColors{{0x1E, 0x0F}}, WinClear));
    row->Draw();
  }
  void TearDown() override {
    // The reverse of SetUp: the window goes while what the base class set up still stands.
    row.reset();
    ToolkitFixture::TearDown();
  }
  // Edits text with the keys, then Enter; the result of Edit.
  bool EditWith(std::string& text, const std::vector<KeyWord>& keys, bool upperCase = false) {
    EntryField field(*row, 1, FieldCol, FieldWidth, FieldMax, FieldColors, upperCase);
    // The whole script is queued before Edit starts, because Edit returns only after reading its
    // ending key. The Enter after the loop is that key, so callers must not add their own.
    for (KeyWord k : keys) console.Key(k);
    console.Key(Key::Enter);
    return field.Edit(text);
  }
  // The characters shown in the field.
  static std::string Shown() {
    std::string s;
    // The window starts at column 1, so the field's column in the window is also its column on the
    // screen.
    for (int x = FieldCol; x < FieldCol + FieldWidth; ++x) s += static_cast<char>(Video.At(x, 1).ch);
    return s;
  }
  Owned<Window> row;
};

// Each character becomes one key word. This suits ASCII only: where char is signed, a byte from
// 0x80 up would turn negative, so such keys are given as numbers instead.
std::vector<KeyWord> Typed(const std::string& s) { return std::vector<KeyWord>(s.begin(), s.end()); }

TEST_F(EntryFieldTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<KeyWord> keys;
    std::string result;
  };
  // Edit starts with the cursor after the last character. In "right stops at the end", Home goes
  // to offset 0, three Rights reach only offset 2, and X lands after "ab". In "the text stops at
  // its maximum", 18 characters are typed and the first 15 stay.
  const Case cases[] = {
      {"typing appends after the starting text", "ab", Typed("cd"), "abcd"},
      {"unchanged field gives the starting text", "start", {}, "start"},
      {"left and insert", "ab", {Key::Left, Key::Left, 'X'}, "Xab"},
      {"right stops at the end", "ab", {Key::Home, Key::Right, Key::Right, Key::Right, 'X'}, "abX"},
      {"ins switches to overwrite", "abc", {Key::Home, Key::Ins, 'X', 'Y'}, "XYc"},
      {"overwrite at the end appends", "ab", {Key::Ins, 'c'}, "abc"},
      {"ins twice inserts again", "abc", {Key::Home, Key::Ins, Key::Ins, 'X'}, "Xabc"},
      {"backspace deletes to the left", "abc", {Key::Left, Key::Backspace}, "ac"},
      {"backspace at the start does nothing", "abc", {Key::Home, Key::Backspace}, "abc"},
      {"del deletes under the cursor", "abc", {Key::Home, Key::Del}, "bc"},
      {"del at the end does nothing", "abc", {Key::Del}, "abc"},
      {"home and end", "abc", {Key::Home, 'X', Key::End, 'Y'}, "XabcY"},
      {"ctrl-left goes to the word's start", "one two", {Key::CtrlLeft, 'X'}, "one Xtwo"},
      {"ctrl-left twice", "one two", {Key::CtrlLeft, Key::CtrlLeft, 'X'}, "Xone two"},
      {"ctrl-right goes to the next word", "one two", {Key::Home, Key::CtrlRight, 'X'}, "one Xtwo"},
      {"ctrl-backspace deletes the word to the left", "/dir/name", {Key::CtrlBackspace}, "/dir/"},
      {"control characters go in as characters", "", {Key::Ctrl('a'), Key::Tab}, "\x01\x09"},
      {"the text stops at its maximum", "", Typed("0123456789abcdefgh"), "0123456789abcde"},
      {"overwrite works at the maximum", "0123456789abcde", {Key::Home, Key::Ins, 'X'}, "X123456789abcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Edit changes the string it is given, and the cases are const, so each one works on a copy.
    std::string text = c.start;
    EXPECT_TRUE(EditWith(text, c.keys));
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(EntryFieldTest, FullFieldRingsTheBell) {
  // 14 characters leave room for one more: x becomes the fifteenth, y is refused, and only that
  // refusal rings.
  std::string text = "0123456789abcd";
  EditWith(text, Typed("xy"));
  EXPECT_EQ(text, "0123456789abcdx");
  EXPECT_EQ(console.bells(), 1);
}

TEST_F(EntryFieldTest, EscLeavesTheTextAsItWas) {
  std::string text = "keep";
  // EditWith is of no use here, since it ends with Enter. The typed letters and the Backspace do
  // alter the text on the screen, but the caller's string must not see them after Esc.
  EntryField field(*row, 1, FieldCol, FieldWidth, FieldMax, FieldColors, false);
  console.Type("more").Key(Key::Backspace).Key(Key::Esc);
  EXPECT_FALSE(field.Edit(text));
  EXPECT_EQ(text, "keep");
}

TEST_F(EntryFieldTest, UpperCaseChangesTypedLettersOnly) {
  std::string text = "dir/";
  EXPECT_TRUE(EditWith(text, Typed("pic.ans"), true));
  EXPECT_EQ(text, "dir/PIC.ANS") << "the starting text keeps its case";
  std::string accented = "";
  // 0x82 has a capital in CP437, 0x90, yet it must come through unchanged while z becomes Z.
  EXPECT_TRUE(EditWith(accented, {0x82, 'z'}, true));
  EXPECT_EQ(accented, "\x82Z") << "only ASCII letters change";
}

TEST_F(EntryFieldTest, FieldColoursAndCursor) {
  std::string text = "ab";
  EntryField field(*row, 1, FieldCol, FieldWidth, FieldMax, FieldColors, false);
  // A Do step is queued among the keys and runs inside Edit, once the keys before it have been
  // handled. Here Ctrl-B is stored as character 2 in column 13, which leaves the cursor at 11 + 3
  // = 14.
  console.Key(Key::Ctrl('b'))
      .Do([] {
        EXPECT_EQ(Shown(), std::string("ab\x02       "));
        EXPECT_EQ(Video.At(11, 1).attr, 0x31);
        EXPECT_EQ(Video.At(13, 1).attr, 0x1E) << "a control character in its own colour";
        EXPECT_EQ(Video.At(14, 1).attr, 0x31) << "the empty rest of the field in the edit colour";
        EXPECT_EQ(Video.At(21, 1).attr, 0x1E) << "outside the field";
        EXPECT_EQ(Video.cursorX, 14);
        EXPECT_EQ(Video.cursorY, 1);
        EXPECT_EQ(Video.cursorShape, CursorUnderline) << "insert mode";
      })
      .Key(Key::Ins)
      .Do([] { EXPECT_EQ(Video.cursorShape, CursorFullBlock) << "overwrite mode"; })
      .Key(Key::Enter);
  // None of the queued checks has run before this call.
  EXPECT_TRUE(field.Edit(text));
}

TEST_F(EntryFieldTest, LongTextScrollsSideways) {
  std::string text = "abcdefghijklmn";  // 14 characters in a 10-column field
  EntryField field(*row, 1, FieldCol, FieldWidth, FieldMax, FieldColors, false);
  // The cursor stands at offset 14 and must fit in the last column, so the first character shown
  // is at offset 14 - 9 = 5, the f.
  console.Do([] {
           EXPECT_EQ(Shown(), "fghijklmn ") << "the end of the text, the cursor after it";
           EXPECT_EQ(Video.cursorX, 20);
         })
      .Key(Key::Home)
      .Do([] {
        EXPECT_EQ(Shown(), "abcdefghij");
        EXPECT_EQ(Video.cursorX, 11);
      })
      .Keys({Key::Right, Key::Right, Key::Right, Key::Right, Key::Right, Key::Right, Key::Right, Key::Right,
             Key::Right, Key::Right})
      .Do([] {
        // Ten Rights from Home put the cursor at offset 10, one past the ten visible columns, so
        // the view moves by one and starts at b.
        EXPECT_EQ(Shown(), "bcdefghijk") << "one column on when the cursor passes the field's end";
        EXPECT_EQ(Video.cursorX, 20);
      })
      .Keys({Key::End, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace})
      .Do([] { EXPECT_EQ(Shown(), "abcdefghi ") << "a shorter text slides back into the field"; })
      .Key(Key::Enter);
  EXPECT_TRUE(field.Edit(text));
  EXPECT_EQ(text, "abcdefghi");
}

}  // namespace
