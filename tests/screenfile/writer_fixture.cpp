#include "screenfile/writer_fixture.h"

#include "platform/base/text.h"

std::string WriterFixture::ProgramName(const std::string& name) const { return UpperCase(dir.path()) + "/" + name; }

int WriterFixture::BellsWriting(ScreenWriter writer, const std::vector<Put>& puts, Rect r,
                                std::uint16_t action, const std::string& name) {
  UseConsole(true, true);
  con().Do([&] {
    for (const Put& p : puts) PutDrawing(p.x, p.y, p.text, p.attr);
    writer(name, r.x1, r.y1, r.x2, r.y2, action);
  });
  Run();
  return con().bells();
}

std::string WriterFixture::Written(ScreenWriter writer, const std::vector<Put>& puts, Rect r,
                                   std::uint16_t action) {
  std::string name = "OUT" + std::to_string(++files_);
  EXPECT_EQ(BellsWriting(writer, puts, r, action, UpperCase(scratch_.path()) + "/" + name), 0)
      << "bells while writing " << name;
  return scratch_.Read(name);
}
