// Alt-J on the real editor loop: the interpreter runs with the editor swapped out and the
// drawing, cursor, colour and key bindings come back as they were.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "platform/dos/child_process.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "support/child_tools.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace {

// What the user sees and what the editor will go on with.
struct EditorView {
  std::vector<Cell> screen;
  int col, row;
  std::uint8_t attr, shape;
  std::vector<std::uint8_t> keyTable;
  bool pointer;
};

class ShellTest : public EditorFixture {
 protected:
  void TearDown() override {
    SetChildStartedObserver({});
    EditorFixture::TearDown();
  }
  // COMSPEC names a script with the body; SHELL would be the fallback.
  void Interpreter(const std::string& body) { comspec_.emplace("COMSPEC", WriteScript(dir.File("interp.sh"), body)); }
  // Some drawing in two colours, the cursor away from home and the colour changed (Alt-B).
  void Draw() {
    con().Do([] { PutDrawing(10, 5, "BOX", 0x4E); }).Type("ab").Key(Key::Alt('b')).Key(Key::Down).Type("c");
  }
  // The view at this point of the script, into *into.
  void Capture(std::optional<EditorView>* into) {
    con().Do([into] {
      *into = EditorView{ScreenCells(), CursorCol(), CursorRow(), CurrentAttr(Ed()), Video.cursorShape,
                         std::vector<std::uint8_t>(std::begin(Ed().EditorKeyTable), std::end(Ed().EditorKeyTable)),
                         PointerVisible()};
    });
  }
  static void ExpectSame(const std::optional<EditorView>& before, const std::optional<EditorView>& after) {
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->screen == after->screen) << "the whole screen is as before";
    EXPECT_EQ(before->col, after->col);
    EXPECT_EQ(before->row, after->row);
    EXPECT_EQ(before->attr, after->attr);
    EXPECT_EQ(before->shape, after->shape);
    EXPECT_TRUE(before->keyTable == after->keyTable);
    EXPECT_EQ(before->pointer, after->pointer);
  }

  TempDir dir;
  InDirectory inside{dir.path()};
  std::optional<ScopedEnv> comspec_;
};

TEST_F(ShellTest, AltJRunsTheInterpreterAndComesBackToTheUnchangedEditor) {
  ScopedEnv mark("VELMOR_MARK", "editor's environment");
  Interpreter("echo \"$VELMOR_MARK\" > marker; exit 4");
  std::optional<EditorView> before, after;
  std::uint8_t drawingAttr = 0;
  bool dosScreenCleared = false;
  std::uint8_t dosCursor = 0xFF;
  bool pointerDuringChild = true;
  SetChildStartedObserver([&] {
    dosScreenCleared = true;
    for (int y = 1; y <= ScreenRows; ++y)
      for (int x = 1; x <= ScreenCols; ++x)
        if (!(Video.At(x, y) == Cell{' ', drawingAttr})) dosScreenCleared = false;
    dosCursor = Video.cursorShape;
    pointerDuringChild = Video.pointer.visible;
  });
  Draw();
  Capture(&before);
  con().Do([&] { drawingAttr = CurrentAttr(Ed()); }).Key(Key::Alt('j'));
  Capture(&after);
  con().Type("Z");
  StderrCapture stderrOut;
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(stderrOut.Take().substr(0, 15), "Swapping out...");
  ExpectSame(before, after);
  EXPECT_EQ(dir.Read("marker"), "editor's environment\n");
  EXPECT_TRUE(dosScreenCleared) << "the DOS screen starts blank in the drawing colour";
  EXPECT_EQ(dosCursor, Ed().StartCursor);
  EXPECT_FALSE(pointerDuringChild);
  EXPECT_TRUE(after->pointer);
  EXPECT_EQ(after->shape, CursorFullBlock);
  EXPECT_EQ(con().bells(), 0);
  EXPECT_EQ(con().suspends(), 1);
  EXPECT_EQ(con().resumes(), 1);
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
  // The key bindings still work: Z is typed where the cursor was, in the drawing colour.
  EXPECT_EQ(EditCell(after->col, after->row), (Cell{'Z', drawingAttr}));
}

TEST_F(ShellTest, RunningTheShellTwiceWorksTheSameBothTimes) {
  Interpreter("n=$(cat count 2>/dev/null || echo 0); echo $((n + 1)) > count; ls > listing");
  std::optional<EditorView> before, between, after;
  Draw();
  Capture(&before);
  con().Key(Key::Alt('j'));
  Capture(&between);
  con().Key(Key::Alt('j'));
  Capture(&after);
  StderrCapture quiet;
  Run();
  ExpectSame(before, between);
  ExpectSame(before, after);
  EXPECT_EQ(dir.Read("count"), "2\n");
  EXPECT_NE(dir.Read("listing").find("Velmor.$$$"), std::string::npos) << "the swap file is there while the shell runs";
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
  EXPECT_EQ(con().bells(), 0);
}

TEST_F(ShellTest, FailuresBeepAndGiveTheDrawingBack) {
  struct Case {
    const char* what;
    bool interpreter;
    bool linkAtSwapName;
    int suspends;
    const char* says;  // what the notice after the bell says
  } cases[] = {
      {"no COMSPEC and no SHELL", false, false, 1, "No shell: SHELL is not set"},
      {"the swap file cannot be made", true, true, 0, "Cannot make Velmor.$$$ here to set the editor aside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseConsole(true, true);
    std::filesystem::remove(dir.File("Velmor.$$$"));
    std::optional<ScopedEnv> comspec, shell;
    if (c.interpreter) Interpreter("echo ran > marker");
    else {
      comspec.emplace("COMSPEC", std::nullopt);
      shell.emplace("SHELL", std::nullopt);
    }
    if (c.linkAtSwapName) std::filesystem::create_symlink("elsewhere", dir.File("Velmor.$$$"));
    std::optional<EditorView> before, after;
    std::string notice;
    Draw();
    Capture(&before);
    // The notice of what failed, and the key that closes it.
    con().Key(Key::Alt('j')).Do([&] { notice = ScreenText(11) + ScreenText(12) + ScreenText(13); }).Key(Key::Esc);
    Capture(&after);
    StderrCapture quiet;
    Run();
    EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
    ExpectSame(before, after);
    EXPECT_EQ(con().bells(), 1);
    EXPECT_EQ(con().suspends(), c.suspends);
    EXPECT_FALSE(dir.Exists("marker"));
    EXPECT_FALSE(dir.Exists("elsewhere"));
    comspec_.reset();
  }
}

TEST_F(ShellTest, WithoutHeapForTheScreenCopyNothingHappens) {
  Interpreter("echo ran > marker");
  std::optional<EditorView> before, after;
  Draw();
  Capture(&before);
  con().Do([this] { TakeAllMemory(); }).Key(Key::Alt('j')).Do([this] { GiveBackMemory(); });
  Capture(&after);
  Run();
  ExpectSame(before, after);
  EXPECT_EQ(con().bells(), 0);
  EXPECT_EQ(con().suspends(), 0);
  EXPECT_FALSE(dir.Exists("marker"));
}

TEST_F(ShellTest, AnEditorThatCannotBeBroughtBackEndsWithCodeOne) {
  Interpreter(": > Velmor.\\$\\$\\$");  // the shell empties the swap file
  Draw();
  con().Key(Key::Alt('j')).Type("never typed");
  StderrCapture quiet;
#if defined(__SANITIZE_ADDRESS__)
  // The drawing's cells are reached only through the memory image that is lost here; the program
  // ends at once after this, so they are never given back.
  __lsan::ScopedDisabler imageLost;
#endif
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(con().resumes(), 0);
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
}

}  // namespace
