// The save command end to end on the headless console: Alt-S, the file name, the overwrite
// question, the marked area and the start action, and the files that come of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/pc/video.h"
#include "screenfile/coded_fixture.h"
#include "screenfile/coded_reader.h"
#include "screenfile/formats.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"
#include "screenfile/writer_fixture.h"
#include "screenfile/writers.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace {

const std::string Esc = "\x1b";
// The drawing every save here starts from: the worked example on row 1, more on row 2.
const std::vector<Put> Drawing = {{1, 1, "Hi ", 0x1F}, {4, 1, "X", 0x0C}, {1, 2, "ab", 0x07}};
// The area the keys below mark, and what the action menu keys choose.
const Rect MarkedRows{1, 1, 80, 2};
constexpr SaveAction None = SaveAction::None, Home = SaveAction::Home, Clear = SaveAction::ClearScreen;

// The files a save writes for a name, and their formats, without the editor.
TEST(SaveTargetsTest, ANameWithoutADotIsThreeFilesAnyOtherOne) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> want;  // file, format name
  };
  const Case cases[] = {
      {"WELCOME", {{"WELCOME.ASC", "asc"}, {"WELCOME.ANS", "ans"}, {"WELCOME.AVT", "avt"}}},
      {"/BBS/SCREENS/MAIN", {{"/BBS/SCREENS/MAIN.ASC", "asc"}, {"/BBS/SCREENS/MAIN.ANS", "ans"},
                             {"/BBS/SCREENS/MAIN.AVT", "avt"}}},
      {"WELCOME.ANS", {{"WELCOME.ANS", "ans"}}},
      {"WELCOME.AVT", {{"WELCOME.AVT", "avt"}}},
      {"WELCOME.ASC", {{"WELCOME.ASC", "asc"}}},
      {"WELCOME.PAS", {{"WELCOME.PAS", "pas"}}},
      {"WELCOME.INC", {{"WELCOME.INC", "pas"}}},
      {"WELCOME.TXT", {{"WELCOME.TXT", "asc"}}},
      {"WELCOME.", {{"WELCOME.", "asc"}}},
      {"WELCOME.ANS.BAK", {{"WELCOME.ANS.BAK", "asc"}}},
      {"/BBS.DIR/WELCOME", {{"/BBS.DIR/WELCOME", "asc"}}},  // the only dot is in a directory
      {"/BBS.DIR/WELCOME.AVT", {{"/BBS.DIR/WELCOME.AVT", "avt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::string>> got;
    for (const SaveTarget& t : SaveTargets(c.name)) got.emplace_back(t.file, std::string(t.format->name));
    EXPECT_EQ(got, c.want);
  }
}

using Script = std::function<void(HeadlessConsole&)>;

// Every cell of the screen.
std::vector<Cell> Screen() { return std::vector<Cell>(&Video.At(1, 1), &Video.At(1, 1) + ScreenCols * ScreenRows); }
// The cells without the status line (row 2), whose position field follows the cursor: the
// drawing and the title line, which a save gives back as it found them.
std::vector<Cell> DrawingAndTitle(std::vector<Cell> cells) {
  cells.erase(cells.begin() + ScreenCols, cells.begin() + 2 * ScreenCols);
  // The title's file-name field (columns 17 to 44) names the file a whole save wrote.
  cells.erase(cells.begin() + 16, cells.begin() + 44);
  return cells;
}

class SaveTest : public EditorFixture {
 protected:
  // Starts the editor's script: the drawing, ScreenFileName, then Alt-S.
  HeadlessConsole& AltS(const std::string& screenFileName = "") {
    con().Do([this, screenFileName] {
      for (const Put& p : Drawing) PutDrawing(p.x, p.y, p.text, p.attr);
      for (const Put& p : extra) PutDrawing(p.x, p.y, p.text, p.attr);
      Ed().ScreenFileName.Assign(screenFileName);
      before = Screen();
    });
    return con().Key(Key::Alt('s'));
  }
  // Types a name into the (empty) file name field and accepts it.
  HeadlessConsole& SaveAs(const std::string& typed) { return AltS().Type(typed).Key(Key::Enter); }
  // Marks rows 1 and 2 from the cursor's start at (1, 1).
  static void MarkRows(HeadlessConsole& c) { c.Key(Key::Enter).Key(Key::End).Key(Key::Down).Key(Key::Enter); }
  // Marks rows 1 and 2 and picks the action.
  static void MarkAndAct(HeadlessConsole& c, SaveAction action) {
    MarkRows(c);
    for (int i = 1; i < static_cast<int>(action); ++i) c.Key(Key::Down);
    c.Key(Key::Enter);
  }
  // Opens the overwrite question's answer with a look at the screen, then answers.
  void Answer(HeadlessConsole& c, const Script& answer) {
    c.Do([this] { prompts.push_back(ScreenText(9, 29, 50)); });
    answer(c);
  }
  // The program's spelling of a name in the test directory, as a user types it (the field keeps
  // the case typed).
  std::string Typed(const std::string& name) const { return dir.path() + "/" + name; }
  // What the writer makes of the drawing for the marked rows.
  static std::string Expected(ScreenWriter writer, SaveAction action) {
    return writer(DrawingOf(Drawing), MarkedRows, action, {}).bytes;
  }

  TempDir dir;
  std::vector<Put> extra;  // put into the drawing after Drawing
  std::vector<Cell> before;
  std::vector<std::string> prompts;
};

TEST_F(SaveTest, AnsiNameWritesTheWorkedExample) {
  SaveAs(Typed("welcome.ans"));
  MarkAndAct(con(), Clear);
  Run();
  EXPECT_EQ(con().bells(), 0);
  EXPECT_EQ(dir.Listing(), "welcome.ans") << "typed letters keep their case";
  EXPECT_EQ(dir.Read("welcome.ans"),
            Esc + "[0;36;40m" + Esc + "[2J" + Esc + "[1;37;44mHi " + Esc + "[31;40mX\r\n" + Esc + "[0;37mab\r\n");
  EXPECT_EQ(DrawingAndTitle(Screen()), DrawingAndTitle(before)) << "saving leaves the drawing as it was";
  EXPECT_TRUE(PointerVisible()) << "the pointer comes back after writing";
}

TEST_F(SaveTest, ALongNameIsOfferedWholeAndWritten) {
  // The current file deep below the test directory: its name is far longer than 255 characters.
  const std::string deep = dir.MakeDeepDir(dir.path().size() + 1 + 700);
  std::string field;
  AltS(UpperCase(dir.File(deep + "pic.ans")));
  con().Do([&] { field = ScreenText(1); });
  con().Type(".ans").Key(Key::Enter);
  MarkAndAct(con(), None);
  Run();
  EXPECT_EQ(con().bells(), 0);
  EXPECT_NE(field.find("PIC"), std::string::npos) << "the field shows the end of the name: " << field;
  EXPECT_EQ(dir.Listing(deep), "PIC.ans") << "the name offered, then the extension typed";
  EXPECT_EQ(dir.Read(deep + "PIC.ans"), Expected(WriteAnsi, None));
}

TEST_F(SaveTest, TheExtensionChoosesTheWriter) {
  dir.MakeDir("bbs.dir");
  struct Case {
    std::string typed, file;
    ScreenWriter writer;
  };
  const Case cases[] = {
      {"pic.avt", "pic.avt", WriteAvatar},        {"pic.ans", "pic.ans", WriteAnsi},
      {"pic.pas", "pic.pas", WritePascalSource},  {"pic.inc", "pic.inc", WritePascalSource},
      {"pic.txt", "pic.txt", WritePlainText},     {"pic.", "pic.", WritePlainText},
      {"pic.pcb", "pic.pcb", WritePcBoard},       {"pic.bbs", "pic.bbs", WriteWildcat},
      {"pic.msg", "pic.msg", WriteCtrlA},
      {"pic.ans.bak", "pic.ans.bak", WritePlainText},
      // The only dot is in a directory part: one plain-text file under exactly that name.
      {"bbs.dir/welcome", "bbs.dir/welcome", WritePlainText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UseConsole(true, true);
    SaveAs(Typed(c.typed));
    MarkAndAct(con(), Home);
    Run();
    EXPECT_EQ(con().bells(), 0);
    std::string got = dir.Read(c.file);
    EXPECT_EQ(got, Expected(c.writer, Home));
  }
  EXPECT_EQ(dir.Listing(), "bbs.dir pic. pic.ans pic.ans.bak pic.avt pic.bbs pic.inc pic.msg pic.pas pic.pcb pic.txt");
  EXPECT_EQ(dir.Listing("bbs.dir"), "welcome");
}

// A .PNG name saves the marked area as libansilove's picture of it: the PNG export's bytes.
TEST_F(SaveTest, APngNameSavesThePicture) {
  UseConsole(true, true);
  SaveAs(Typed("pic.png"));
  MarkAndAct(con(), None);
  Run();
  EXPECT_EQ(con().bells(), 0);
  const std::string got = dir.Read("pic.png");
  EXPECT_EQ(got.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(got, WritePng(DrawingOf(Drawing), MarkedRows, None, WriteStyle{}).bytes);
}

// A file saved in a BBS package's codes reads back, through the reader its extension chooses,
// as the marked rows were drawn.
TEST_F(SaveTest, ACodedFileReadsBackAsDrawn) {
  for (const char* name : {"PIC.PCB", "PIC.BBS", "PIC.MSG"}) {
    SCOPED_TRACE(name);
    UseConsole(true, true);
    SaveAs(Typed(name));
    MarkAndAct(con(), Clear);
    Run();
    EXPECT_EQ(con().bells(), 0);
    const std::string bytes = dir.Read(name);
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    Document back;
    ScreenEnd end;
    ReadCodedScreen(FormatForExtension(std::string(name).substr(3)).codes(), data, back, end);
    Document drawn = DrawingOf(Drawing);
    drawn.Fill(Rect{1, 3, 80, 23}, Cell{' ', 0x07});  // beyond the marked rows the file says nothing
    EXPECT_EQ(FirstDifference(drawn, back), std::nullopt);
  }
}

// A format that cannot say a cell of the marked area writes nothing (an existing file stays as it
// was) and names the cell in the message window, until a key takes the message away; the key does
// nothing else.
TEST_F(SaveTest, AFormatThatCannotSayACellWritesNothingAndNamesTheCell) {
  struct Case {
    const char* typed;
    Put put;
    const char* file;
    std::string message;
    bool exists;
  };
  const Case cases[] = {
      {"bad.pcb", {5, 2, "x", 0x00}, "BAD.PCB", "pcboard cannot write cell 5,2: no code for its colour", false},
      {"bad.bbs", {3, 2, "@0F@", 0x07}, "BAD.BBS", "wildcat cannot write cell 3,2: its text reads as a code", true},
      {"bad.msg", {2, 1, "\t", 0x1F}, "BAD.MSG", "ctrla cannot write cell 2,1: its character is reserved", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UseConsole(true, true);
    prompts.clear();
    extra = {c.put};
    if (c.exists) dir.Write(c.file, "old");
    SaveAs(Typed(c.typed));
    if (c.exists) Answer(con(), [](HeadlessConsole& k) { k.Type("y"); });
    MarkAndAct(con(), None);
    std::string header, text;
    con().Do([&] {
      header = ScreenText(11);
      text = ScreenText(12);
    });
    con().Type("q");
    Run();
    EXPECT_NE(header.find("[ Not Saved ]"), std::string::npos) << header;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(con().bells(), 0);
    EXPECT_EQ(DrawingAndTitle(Screen()), DrawingAndTitle(before)) << "the message gone and the q not typed";
    if (c.exists) {
      EXPECT_EQ(dir.Read(c.file), "old");
      std::filesystem::remove(dir.File(c.file));
    }
    EXPECT_EQ(dir.Listing(), "") << "no file, not even an empty one";
  }
}

TEST_F(SaveTest, ANameWithoutADotWritesThreeFiles) {
  SaveAs(Typed("welcome"));
  MarkAndAct(con(), None);
  Run();
  EXPECT_EQ(con().bells(), 0);
  EXPECT_EQ(dir.Listing(), "welcome.ans welcome.asc welcome.avt") << "the extensions in the name's small letters";
  EXPECT_EQ(dir.Read("welcome.asc"), Expected(WritePlainText, None));
  EXPECT_EQ(dir.Read("welcome.ans"), Expected(WriteAnsi, None));
  EXPECT_EQ(dir.Read("welcome.avt"), Expected(WriteAvatar, None));
  UseConsole(true, true);
  SaveAs(Typed("Intro"));
  MarkAndAct(con(), None);
  Run();
  EXPECT_EQ(dir.Listing(), "Intro.ANS Intro.ASC Intro.AVT welcome.ans welcome.asc welcome.avt")
      << "a name with capitals gets them";
}

TEST_F(SaveTest, TheDefaultIsTheCurrentFilesDirectoryAndBaseName) {
  const std::string current = UpperCase(dir.path()) + "/PIC.ANS";
  AltS(current).Key(Key::Enter);
  MarkAndAct(con(), None);
  Run();
  EXPECT_EQ(dir.Listing(), "PIC.ANS PIC.ASC PIC.AVT") << "the default has no extension, so three files";
  EXPECT_EQ(Ed().ScreenFileName.View(), current) << "saving never changes the current name";
}

TEST_F(SaveTest, APatternAsDefaultNamesNoFile) {
  // The default of <dir>/*.A* is <dir>/*: its three names are patterns, which no writer creates.
  AltS(UpperCase(dir.path()) + "/*.A*").Key(Key::Enter);
  MarkAndAct(con(), None);
  Run();
  EXPECT_EQ(con().bells(), 9) << "three for each writer";
  EXPECT_EQ(dir.Listing(), "");
}

TEST_F(SaveTest, TheOverwriteQuestionNeedsAYes) {
  struct Case {
    const char* what;
    Script answer;
    bool replaced;
  };
  const Case cases[] = {
      {"n", [](HeadlessConsole& c) { c.Type("n"); }, false},
      {"Esc", [](HeadlessConsole& c) { c.Key(Key::Esc); }, false},
      {"Enter on the preselected No", [](HeadlessConsole& c) { c.Key(Key::Enter); }, false},
      {"y", [](HeadlessConsole& c) { c.Type("y"); }, true},
      {"Down to Yes and Enter", [](HeadlessConsole& c) { c.Key(Key::Down).Key(Key::Enter); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseConsole(true, true);
    prompts.clear();
    // On disk in lower case: the typed capitals find it, so the question must come.
    dir.Write("welcome.ans", "old");
    SaveAs(Typed("WELCOME.ANS"));
    Answer(con(), c.answer);
    if (c.replaced) MarkAndAct(con(), None);
    Run();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find("[ Overwrite File ]"), std::string::npos) << prompts[0];
    EXPECT_EQ(dir.Listing(), "welcome.ans");
    EXPECT_EQ(dir.Read("welcome.ans"), c.replaced ? Expected(WriteAnsi, None) : "old");
    if (!c.replaced) {
      EXPECT_EQ(Screen(), before) << "a refusal leaves the screen as it was";
    }
  }
}

TEST_F(SaveTest, ALinkGetsTheOverwriteQuestionEvenWhenItPointsNowhere) {
  // Links to a file that does not exist yet: alone, and as one of the three files of a name
  // without a dot. No writes nothing; Yes writes where the link points and keeps the link.
  dir.MakeDir("art");
  ASSERT_EQ(symlink("art/new.ans", dir.File("DANGLING.ANS").c_str()), 0);
  ASSERT_EQ(symlink("art/three.avt", dir.File("THREE.AVT").c_str()), 0);
  struct Case {
    const char* typed;
    bool yes;
  };
  for (Case c : {Case{"dangling.ans", false}, Case{"three", false}, Case{"dangling.ans", true}}) {
    SCOPED_TRACE(std::string(c.typed) + (c.yes ? ", yes" : ", no"));
    UseConsole(true, true);
    prompts.clear();
    SaveAs(Typed(c.typed));
    Answer(con(), [&c](HeadlessConsole& k) { k.Type(c.yes ? "y" : "n"); });
    if (c.yes) MarkAndAct(con(), None);
    Run();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find("[ Overwrite File ]"), std::string::npos) << prompts[0];
    EXPECT_EQ(dir.Listing("art"), c.yes ? "new.ans" : "");
    EXPECT_EQ(dir.Listing(), "DANGLING.ANS THREE.AVT art");
  }
  EXPECT_EQ(dir.Read("art/new.ans"), Expected(WriteAnsi, None));
}

TEST_F(SaveTest, OneQuestionCoversAllThreeFiles) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    UseConsole(true, true);
    prompts.clear();
    dir.Write("WELCOME.ASC", "old");
    SaveAs(Typed("welcome"));
    Answer(con(), [yes](HeadlessConsole& c) { c.Type(yes ? "y" : "n"); });
    if (yes) MarkAndAct(con(), Clear);
    Run();
    EXPECT_EQ(prompts.size(), 1u);
    if (yes) {
      EXPECT_EQ(dir.Listing(), "WELCOME.ASC welcome.ans welcome.avt") << "the file that exists is found whatever its case";
      EXPECT_EQ(dir.Read("WELCOME.ASC"), Expected(WritePlainText, Clear));
    } else {
      EXPECT_EQ(dir.Listing(), "WELCOME.ASC") << "No writes none of the three";
      EXPECT_EQ(dir.Read("WELCOME.ASC"), "old");
    }
  }
}

TEST_F(SaveTest, AnyOfTheThreeFilesBringsTheQuestion) {
  for (const char* existing : {"WELCOME.ASC", "WELCOME.ANS", "WELCOME.AVT"}) {
    SCOPED_TRACE(existing);
    UseConsole(true, true);
    prompts.clear();
    dir.Write(existing, "old");
    SaveAs(Typed("welcome"));
    Answer(con(), [](HeadlessConsole& c) { c.Type("n"); });
    Run();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find("[ Overwrite File ]"), std::string::npos) << prompts[0];
    EXPECT_EQ(dir.Listing(), existing);
    EXPECT_EQ(dir.Read(existing), "old");
    std::filesystem::remove(dir.File(existing));
  }
}

TEST_F(SaveTest, EachOfTheThreeFilesIsWrittenOnItsOwn) {
  // A directory in the way of the .ANS file: that file fails with its bells, the other two are
  // written all the same.
  dir.MakeDir("WELCOME.ANS");
  SaveAs(Typed("welcome"));
  MarkAndAct(con(), Home);
  Run();
  EXPECT_EQ(con().bells(), 3);
  EXPECT_EQ(dir.Listing(), "WELCOME.ANS welcome.asc welcome.avt");
  EXPECT_EQ(dir.Listing("WELCOME.ANS"), "");
  EXPECT_EQ(dir.Read("welcome.asc"), Expected(WritePlainText, Home));
  EXPECT_EQ(dir.Read("welcome.avt"), Expected(WriteAvatar, Home));
}

TEST_F(SaveTest, EveryCancelLeavesDiskAndScreenAlone) {
  struct Case {
    const char* what;
    Script keys;
    bool drawingOnly;  // the cursor moved, so the status line shows another position
  };
  const Case cases[] = {
      {"Esc in the file name", [](HeadlessConsole& c) { c.Key(Key::Alt('s')).Type("x").Key(Key::Esc); }, false},
      {"No to overwriting", [](HeadlessConsole& c) { c.Key(Key::Alt('s')).Type("OLD.ANS").Key(Key::Enter).Key(Key::Esc); }, false},
      {"Esc at the first corner",
       [](HeadlessConsole& c) { c.Key(Key::Alt('s')).Type("NEW.ANS").Key(Key::Enter).Key(Key::Right).Key(Key::Esc); },
       true},
      {"Esc at the second corner",
       [](HeadlessConsole& c) {
         c.Key(Key::Alt('s')).Type("NEW.ANS").Key(Key::Enter).Key(Key::Enter).Key(Key::Down).Key(Key::Esc);
       },
       true},
      {"Esc in the action menu",
       [](HeadlessConsole& c) {
         c.Key(Key::Alt('s')).Type("NEW.ANS").Key(Key::Enter);
         MarkRows(c);
         c.Key(Key::Esc);
       },
       true},
      {"a Yes to overwriting, then Esc in the action menu",
       [](HeadlessConsole& c) {
         c.Key(Key::Alt('s')).Type("OLD.ANS").Key(Key::Enter).Type("y");
         MarkRows(c);
         c.Key(Key::Esc);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseConsole(true, true);
    dir.Write("old.ans", "old");
    const std::string prefix = UpperCase(dir.path());
    con().Do([&] {
      for (const Put& p : Drawing) PutDrawing(p.x, p.y, p.text, p.attr);
      Ed().ScreenFileName.Assign(prefix + "/");  // the field starts with the directory
      before = Screen();
    });
    c.keys(con());
    Run();
    EXPECT_EQ(dir.Listing(), "old.ans");
    EXPECT_EQ(dir.Read("old.ans"), "old");
    EXPECT_EQ(con().bells(), 0);
    if (c.drawingOnly) {
      EXPECT_EQ(DrawingAndTitle(Screen()), DrawingAndTitle(before));
    } else {
      EXPECT_EQ(Screen(), before);
    }
  }
}

TEST_F(SaveTest, AFailedSaveSaysWhichFileAndWhyAndAKeyClosesIt) {
  struct Case {
    std::string typed;
    std::vector<std::string> says;  // pieces of the notice, in order
  };
  const std::string d = dir.path();
  dir.MakeDir("sub.ans");  // a directory in the way
  const Case cases[] = {
      {dir.path() + "/nodir/pic.ans", {"Cannot write " + d + "/nodir/pic.ans: no such directory"}},
      {dir.path() + "/sub.ans", {"Cannot write " + d + "/sub.ans: access denied"}},
      {dir.path() + "/nodir/pic",  // three files, one notice naming each
       {"Cannot write " + d + "/nodir/pic.asc", "Cannot write " + d + "/nodir/pic.ans",
        "Cannot write " + d + "/nodir/pic.avt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UseConsole(true, true);
    std::string notice;
    SaveAs(c.typed);
    MarkAndAct(con(), None);
    con().Do([&] {
      for (int y = 1; y <= ScreenRows; ++y) notice += ScreenText(y, 10, 70);
    });
    con().Key('q');  // closes the notice, and is not typed
    Run();
    EXPECT_NE(notice.find("[ Not Saved ]"), std::string::npos) << notice;
    // The notice's lines break at blanks and slashes: compared without the blanks and the frame.
    auto squeezed = [](const std::string& text) {
      std::string out;
      for (char ch : text)
        if (ch != ' ' && ch != '\xBA') out += ch;
      return out;
    };
    std::size_t at = 0;
    for (const std::string& piece : c.says) {
      at = squeezed(notice).find(squeezed(piece), at);
      EXPECT_NE(at, std::string::npos) << piece << " in " << notice;
    }
    EXPECT_EQ(Ed().Drawing->At(3, 1).ch, ' ') << "the key that closed the notice typed nothing";
  }
}

// A name holding control characters (from the command line) shows them escaped in the notice.
TEST_F(SaveTest, AFailedSaveShowsANamesControlCharactersEscaped) {
  std::string notice;
  AltS(dir.path() + "/nodir/\x1b[2m\a.ans").Key(Key::Enter);
  MarkAndAct(con(), None);
  con().Do([&] {
    for (int y = 1; y <= ScreenRows; ++y) notice += ScreenText(y, 10, 70);
  });
  con().Key('q');
  Run();
  std::string squeezed;
  for (char ch : notice)
    if (ch != ' ' && ch != '\xBA') squeezed += ch;
  EXPECT_NE(squeezed.find("\\033[2"), std::string::npos) << notice;
  EXPECT_NE(squeezed.find("\\007."), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\x1b'), std::string::npos);
  EXPECT_EQ(notice.find('\a'), std::string::npos);
}

TEST_F(SaveTest, NamesThatCannotBeCreatedRingAndWriteNothing) {
  dir.Write("regular", "keep");
  dir.Write("pic1.ans", "keep");
  dir.MakeDir("sub.ans");
  struct Case {
    const char* typed;
    bool asks;  // the name (or pattern) finds an existing file
    int bells;
  };
  const Case cases[] = {
      {"nodir/pic.ans", false, 3},   // a missing directory
      {"regular/pic.ans", false, 3}, // a path through a regular file
      {"nodir/pic", false, 9},       // three files, each failing on its own
      {"sub.ans", false, 3},         // a directory is not a file, and never replaced
      {"pic?.ans", true, 3},         // a pattern: the question, then no file of that name
      {"new?.ans", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UseConsole(true, true);
    prompts.clear();
    SaveAs(Typed(c.typed));
    if (c.asks) Answer(con(), [](HeadlessConsole& k) { k.Type("y"); });
    MarkAndAct(con(), None);
    Run();
    EXPECT_EQ(prompts.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(con().bells(), c.bells);
    EXPECT_EQ(dir.Listing(), "pic1.ans regular sub.ans");
    EXPECT_EQ(dir.Read("regular"), "keep");
    EXPECT_EQ(dir.Read("pic1.ans"), "keep");
    EXPECT_EQ(dir.Listing("sub.ans"), "");
  }
}

TEST_F(SaveTest, AFullDiskIsReportedByTheBell) {
  ASSERT_EQ(symlink("/dev/full", dir.File("FULL.ANS").c_str()), 0);
  SaveAs(Typed("full.ans"));
  Answer(con(), [](HeadlessConsole& c) { c.Type("y"); });  // the device exists
  MarkAndAct(con(), Clear);
  Run();
  EXPECT_EQ(prompts.size(), 1u);
  EXPECT_EQ(con().bells(), 1) << "the failed write is not reported as success";
}

TEST_F(SaveTest, BlanksAndNonAsciiLettersMakeValidNames) {
  struct Case {
    std::string typed, file;
  };
  const Case cases[] = {
      {"  " + Typed("my pic.ans") + "  ", "my pic.ans"},     // the ends trimmed, the inner blank kept
      {Typed("caf\x82.ans"), "caf\xC3\xA9.ans"},              // CP437 é, a UTF-8 name on the host
      {Typed("\x8E\x99.ans"), "\xC3\x84\xC3\x96.ans"},        // Ä Ö
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    UseConsole(true, true);
    SaveAs(c.typed);
    MarkAndAct(con(), None);
    Run();
    EXPECT_EQ(con().bells(), 0);
    EXPECT_EQ(dir.Read(c.file), Expected(WriteAnsi, None));
  }
}

}  // namespace

namespace {

// A drawing with a SAUCE record (read with a file or given with Alt-T) saves it after its data,
// with the fields of this save, and loads back with it; the other files of a name without a dot
// get it too, each with its own file type.
TEST_F(SaveTest, ADrawingWithARecordSavesItAndLoadsBackWithIt) {
  SauceRecord record;
  record.title = "Welcome";
  record.author = "Ann";
  record.date = "19940101";
  record.fileSize = 7;
  record.tInfo1 = 160;
  record.flags = 0x12;
  record.fontName = "IBM VGA";
  record.comments = {"a comment"};
  con().Do([&] { Ed().Info->sauce = record; });
  const std::string dayBefore = TodaysSauceDate();
  SaveAs(Typed("rec"));
  MarkAndAct(con(), None);
  Run();
  const std::string dayAfter = TodaysSauceDate();
  EXPECT_EQ(dir.Listing(), "rec.ans rec.asc rec.avt");
  struct Case {
    const char* file;
    ScreenWriter writer;
    int fileType;
  };
  for (const Case c : {Case{"rec.ans", WriteAnsi, 1}, Case{"rec.avt", WriteAvatar, 5}, Case{"rec.asc", WritePlainText, 0}}) {
    SCOPED_TRACE(c.file);
    const std::string bytes = dir.Read(c.file);
    const std::string data = Expected(c.writer, None);
    ASSERT_EQ(bytes.size(), data.size() + 1 + 5 + 64 + 128);
    EXPECT_EQ(bytes.substr(0, data.size() + 1), data + "\x1a");
    EXPECT_EQ(bytes.substr(data.size() + 1, 14), "COMNTa comment");
    const std::string r = bytes.substr(bytes.size() - 128);
    EXPECT_EQ(r.substr(0, 14), "SAUCE00Welcome");
    const std::string date = r.substr(82, 8);
    EXPECT_TRUE(date == dayBefore || date == dayAfter) << "today's date, not " << date;
    const auto byte = [&r](int at) { return static_cast<unsigned char>(r[at]); };
    EXPECT_EQ(byte(90) | byte(91) << 8 | byte(92) << 16 | byte(93) << 24, static_cast<int>(data.size())) << "FileSize";
    EXPECT_EQ(byte(94), 1) << "DataType: character";
    EXPECT_EQ(byte(95), c.fileType) << "FileType";
    EXPECT_EQ(byte(96) | byte(97) << 8, 80) << "the width saved";
    EXPECT_EQ(byte(98) | byte(99) << 8, 2) << "the rows saved";
    EXPECT_EQ(byte(104), 1) << "one comment line";
    EXPECT_EQ(byte(105), 0x12) << "the flags kept";
    EXPECT_EQ(r.substr(106, 7), "IBM VGA");
  }

  // Loaded again, the drawing has the record as saved and the same cells.
  UseConsole(true, true);
  EXPECT_EQ(Run({dir.path() + "/rec.ans"}), -1);
  ASSERT_TRUE(Ed().Info->sauce);
  EXPECT_EQ(Ed().Info->sauce->title, "Welcome");
  EXPECT_EQ(Ed().Info->sauce->comments, std::vector<std::string>{"a comment"});
  EXPECT_EQ(Ed().Info->sauce->tInfo2, 2);
  EXPECT_EQ(EditCell(1, 1), (Cell{'H', 0x1F}));
  EXPECT_EQ(EditCell(4, 1), (Cell{'X', 0x0C}));
  EXPECT_EQ(EditCell(1, 2), (Cell{'a', 0x07}));
  EXPECT_EQ(EditCell(1, 3).ch, ' ') << "nothing of the record is drawn";
}

// A loaded file without a record saves without one: no ^Z, nothing after the data.
TEST_F(SaveTest, AFileWithoutARecordSavesWithoutOne) {
  dir.Write("plain.ans", Esc + "[1;44mHi\r\n");
  SaveAs(Typed("again.ans"));
  MarkAndAct(con(), None);
  Run({dir.path() + "/plain.ans"});
  EXPECT_FALSE(Ed().Info->sauce);
  EXPECT_EQ(dir.Read("AGAIN.ANS").find('\x1a'), std::string::npos);
}

}  // namespace
