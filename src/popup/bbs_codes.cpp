/*
 * Offers screen codes in a popup list and returns the byte string of the chosen one. The list
 * comes either from a table read from a file or from the built-in array, never from both:
 * PickBbsCode takes the user's table as soon as it has an entry. LoadUserCodes fills that table,
 * which lives in the arena until FreeUserCodes or the next load. Two-byte codes in the array are
 * written as two adjacent literals because a hex escape would swallow a following A to F or digit.
 */
#include "popup/bbs_codes.h"

#include "platform/pc/arena.h"
#include "dialog/popup_list.h"
#include "platform/dos/file_helpers.h"

// The built-in codes in list order; "[^X]" stands for the control byte of X (its code minus 64),
// a second code character for itself.
const std::array<BuiltinCode, BuiltinCodeCount> BuiltinCodes = {{
    // Single control bytes.
    {"Wait on Enter    [^A]", "\x01"},
    {"Disable Stopping [^B]", "\x02"},
    {"Enable Stopping  [^C]", "\x03"},
    {"Enable More?     [^D]", "\x04"},
    {"Disable More?    [^E]", "\x05"},
    {"Beep             [^G]", "\x07"},
    {"Clear Screen     [^L]", "\x0C"},
    {"Pause one second [^W]", "\x17"},
    // Byte 6 and a letter or digit: facts about the caller.
    {"Full Name        [^FA]", "\x06" "A"},
    {"Location         [^FB]", "\x06" "B"},
    {"Password         [^FC]", "\x06" "C"},
    {"Bus/Data phone   [^FD]", "\x06" "D"},
    {"Voice/Home phone [^FE]", "\x06" "E"},
    {"Last call date   [^FF]", "\x06" "F"},
    {"Last call time   [^FG]", "\x06" "G"},
    {"A security flags [^FH]", "\x06" "H"},
    {"B security flags [^FI]", "\x06" "I"},
    {"C security flags [^FJ]", "\x06" "J"},
    {"D security flags [^FK]", "\x06" "K"},
    {"Netmail credit   [^FL]", "\x06" "L"},
    {"Messages Posted  [^FM]", "\x06" "M"},
    {"Last msg read    [^FN]", "\x06" "N"},
    {"Security level   [^FO]", "\x06" "O"},
    {"Total calls      [^FP]", "\x06" "P"},
    {"Num Uploads      [^FQ]", "\x06" "Q"},
    {"Kb Uploads       [^FR]", "\x06" "R"},
    {"Num Downloads    [^FS]", "\x06" "S"},
    {"Kb Downloads     [^FT]", "\x06" "T"},
    {"Mins used today  [^FU]", "\x06" "U"},
    {"Screen length    [^FV]", "\x06" "V"},
    {"First name       [^FW]", "\x06" "W"},
    {"Ansi setting     [^FX]", "\x06" "X"},
    {"More? setting    [^FY]", "\x06" "Y"},
    {"Screen clearing  [^FZ]", "\x06" "Z"},
    {"Full scrn editor [^F0]", "\x06" "0"},
    {"Avatar setting   [^F8]", "\x06" "8"},
    // Byte 11 and a letter or digit: facts about the system and the call.
    {"System calls     [^KA]", "\x0B" "A"},
    {"Last caller      [^KB]", "\x0B" "B"},
    {"Active msgs      [^KC]", "\x0B" "C"},
    {"Low msg number   [^KD]", "\x0B" "D"},
    {"High msg number  [^KE]", "\x0B" "E"},
    {"Times paged      [^KF]", "\x0B" "F"},
    {"Day of week      [^KG]", "\x0B" "G"},
    {"Number of users  [^KH]", "\x0B" "H"},
    {"Time (24hr)      [^KI]", "\x0B" "I"},
    {"Todays date      [^KJ]", "\x0B" "J"},
    {"Mins this call   [^KK]", "\x0B" "K"},
    {"Secs this call   [^KL]", "\x0B" "L"},
    {"Mins today       [^KM]", "\x0B" "M"},
    {"Secs today       [^KN]", "\x0B" "N"},
    {"Mins remain      [^KO]", "\x0B" "O"},
    {"Secs remain      [^KP]", "\x0B" "P"},
    {"Daily time limit [^KQ]", "\x0B" "Q"},
    {"Baud rate        [^KR]", "\x0B" "R"},
    {"Short Day of week[^KS]", "\x0B" "S"},
    {"Daily kb limit   [^KT]", "\x0B" "T"},
    {"Mins until event [^KU]", "\x0B" "U"},
    {"Next event time  [^KV]", "\x0B" "V"},
    {"Line number      [^KW]", "\x0B" "W"},
    {"Terminate call   [^KX]", "\x0B" "X"},
    {"Curr msg area    [^KY]", "\x0B" "Y"},
    {"Curr file area   [^KZ]", "\x0B" "Z"},
    {"Num msg area     [^K1]", "\x0B" "1"},
    {"Num file area    [^K2]", "\x0B" "2"},
}};

namespace {

constexpr std::string_view ListHeader = "[ Bbs Screen Code ]";
constexpr int ListItemWidth = 25;

// Reads description and code line pairs into the table until the file or the table ends.
void ReadCodesFile(LineReader& reader, UserCodeTable& table) {
  while (true) {
    std::string description = ReadLine(reader);
    std::string code = ReadLine(reader);
    // Tested only after both reads, so a description without its code line is not added. When the
    // table is full, the pair just read is dropped.
    if (!HasLine(reader) || table.count == UserCodeCapacity) return;
    UserCode& entry = table.entries[table.count++];
    entry.description.Assign(description);
    entry.code.Assign(code);
  }
}

}  // namespace

void LoadUserCodes(UserCodeTable*& table) {
  // Drops the table of an earlier load, so the caller's pointer must be null or come from here.
  FreeUserCodes(table);
  table = ArenaNew<UserCodeTable>();
  // A missing file is no error: the table stays allocated with nothing read into it. The pointer
  // is null afterwards only when memory ran out, and PickBbsCode accepts both cases.
  if (!table || !FileExists(CodesFileName)) return;
  LineReaderPtr reader = NewLineReader();
  if (!reader || !OpenLineReader(*reader, CodesFileName)) return;
  ReadCodesFile(*reader, *table);
  CloseLineReader(*reader);
}

void FreeUserCodes(UserCodeTable*& table) {
  ArenaDelete(table);
  // The caller's own pointer is cleared, so no stale address remains for a later load or pick.
  table = nullptr;
}

std::string PickBbsCode(const UserCodeTable* table) {
  // Folds a null table and an empty one into a single null, which every choice below tests.
  const UserCodeTable* user = table && table->count > 0 ? table : nullptr;
  // List items count from 1 and both arrays from 0, so item 1 reads entry 0. The lambda holds only
  // a pointer, so the table must stay in place while the list runs.
  auto item = [user](std::uint16_t k) {
    return user ? user->entries[k - 1].description.Str() : std::string(BuiltinCodes[k - 1].listText);
  };
  PopupList list{.x1 = 2, .y1 = 2, .x2 = 79, .y2 = 19, .header = ListHeader,
                 .itemCount = static_cast<std::uint16_t>(user ? user->count : BuiltinCodeCount),
                 .itemWidth = ListItemWidth, .items = item, .firstItem = 1, .fitHeight = false,
                 .scrollBar = true, .shadow = false, .mouse = ListMouse::Pointer};
  std::uint16_t chosen = RunPopupList(list).item;
  // Item 0 means nothing was chosen, and the caller gets an empty string.
  if (!chosen) return {};
  // Uses the same source and numbering as the list text, so text and code belong together.
  // Built-in item 9, the full name, reads index 8 and gives the bytes 0x06 and 'A'.
  return user ? user->entries[chosen - 1].code.Str() : std::string(BuiltinCodes[chosen - 1].code);
}
