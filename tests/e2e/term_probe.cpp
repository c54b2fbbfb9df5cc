// A small program on the terminal console for testing the console itself: it shows each event
// it reads and does what some keys ask (end in several ways, change the cursor, hand the
// terminal to a "child", sound a tone). With PROBE_HOOK_FILE set, an ending hook writes there
// the signal that ended the probe and whether the terminal had been given back by then.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/process_signals.h"
#include "platform/pc/console.h"
#include "platform/terminal/terminal_console.h"
#include "platform/pc/video.h"

namespace {

// Writes text at screen column x, row y in attribute attr.
void Put(int x, int y, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size() && x + static_cast<int>(i) <= ScreenCols; ++i)
    Video.At(x + static_cast<int>(i), y) = Cell{static_cast<std::uint8_t>(text[i]), attr};
}

// Shows one line of status on row y, blanking the rest of the row.
void Line(int y, const std::string& text) {
  Put(1, y, std::string(80, ' '), 0x07);
  Put(1, y, text, 0x07);
}

std::string Hex(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

// Hands the terminal over as a child program would get it, writes a line there and waits for
// a line typed in cooked mode.
void RunChild(Console& con) {
  con.SuspendForChild();
  const char text[] = "child ran\r\n";
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, text, sizeof text - 1);
  char buf[64];
  n = read(STDIN_FILENO, buf, sizeof buf);
  con.ResumeAfterChild();
}

// The file the ending hook writes to (the path is copied at start: the hook may not allocate).
char hookFile[512] = {};

// The ending hook: "<signal> cooked" when the terminal echoes again (it was given back before
// the hook ran), "<signal> raw" otherwise. Only async-signal-safe calls.
void RecordEnding(int sig) {
  char text[32];
  int n = 0;
  char digits[8];
  int d = 0;
  for (int v = sig; v > 0 || d == 0; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
  while (d > 0) text[n++] = digits[--d];
  termios t{};
  bool cooked = tcgetattr(STDIN_FILENO, &t) == 0 && (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
  for (const char* c = cooked ? " cooked\n" : " raw\n"; *c; ++c) text[n++] = *c;
  int fd = open(hookFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  [[maybe_unused]] ssize_t w = write(fd, text, static_cast<std::size_t>(n));
  close(fd);
}

}  // namespace

int main() {
  if (const char* path = std::getenv("PROBE_HOOK_FILE")) {
    std::snprintf(hookFile, sizeof hookFile, "%s", path);
    AddEndingHook(RecordEnding);
  }
  std::string error;
  auto console = MakeTerminalConsole(error);
  if (!console) {
    std::fprintf(stderr, "term_probe: %s\n", error.c_str());
    return 2;
  }
  Console& con = *console;
  SetConsole(&con);
  Video.Reset(0x07);
  Video.color = con.HasColor();
  Put(1, 1, std::string(80, ' '), 0x1F);
  Put(3, 1, "PROBE", 0x1F);
  Put(10, 1, con.HasMouse() ? "mouse" : "no mouse", 0x1F);
  Put(20, 1, con.HasColor() ? "color" : "mono", 0x1F);
  Video.cursorX = 1;
  Video.cursorY = 5;
  int count = 0;
  for (;;) {
    Line(4, "events " + std::to_string(count));
    ConsoleEvent e = con.ReadEvent();
    ++count;
    if (e.kind == ConsoleEvent::MouseMove) {
      Video.pointer = PointerView{true, e.x, e.y, 4, 0x4F};
      Line(3, "move " + std::to_string(e.x) + "," + std::to_string(e.y));
      continue;
    }
    if (e.kind == ConsoleEvent::MouseButton || e.kind == ConsoleEvent::MouseRelease) {
      const std::string pixel = e.cellHeight > 0 ? " pixel " + std::to_string(e.pixelX) + "," + std::to_string(e.pixelY) : "";
      Line(3, (e.kind == ConsoleEvent::MouseButton ? "button " : "release ") + Hex(e.key) + " at " +
                  std::to_string(e.x) + "," + std::to_string(e.y) + pixel);
      continue;
    }
    Line(3, "key " + Hex(e.key));
    switch (KeyChar(e.key)) {
      case 'q': return 0;
      case 'e': return 3;
      case 's': std::raise(SIGSEGV); break;
      case 'a': std::abort();
      case 'b': con.Bell(); break;
      case '0': case '1': case '2': case '3': Video.cursorShape = static_cast<std::uint8_t>(KeyChar(e.key) - '0'); break;
      case 'z': RunChild(con); Line(2, "back from child"); break;
      case 't':
        con.Sound(440);
        con.Delay(30);
        con.NoSound();
        con.Delay(10);
        Line(2, "tone played");
        break;
      default: break;
    }
  }
}
