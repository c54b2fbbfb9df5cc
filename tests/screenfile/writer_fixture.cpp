/*
 * Turns lists of positioned texts into the drawings the writers are run on, and turns expected and
 * actual bytes into strings that can be compared and read.
 */
#include "screenfile/writer_fixture.h"

Document DrawingOf(const std::vector<Put>& puts, int rows, int cols) {
  Document doc(rows, Cell{' ', 0x03}, cols);
  for (const Put& p : puts)
    for (std::size_t i = 0; i < p.text.size(); ++i)
      doc.Put(p.x + static_cast<int>(i), p.y, Cell{static_cast<std::uint8_t>(p.text[i]), p.attr});
  return doc;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string Show(const std::string& bytes) {
  std::string out;
  // The unsigned type keeps bytes from 128 up positive, so 0xDA shows as <218> and not as a
  // negative number.
  for (unsigned char c : bytes)
    out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
  return out;
}
