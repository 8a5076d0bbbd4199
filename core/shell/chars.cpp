/*
 * Works on fixed-length, blank-padded text: filling, picking out words, testing and changing case,
 * packing four characters into an integer and appending lines. The routines keep no state, and
 * lengths are passed explicitly because no terminating zero is expected or written.
 */
#include "core/shell/chars.h"

#include <cstring>

namespace core {

// The test keeps a negative n from turning into a huge unsigned size.
void BLANKFILL(int n, char* text) {
  if (n > 0) std::memset(text, ' ', static_cast<std::size_t>(n));
}

// For "ADD  WELL 3" and k = 2 the scan skips both blanks, starts at index 5 and gives length 4. A
// k below 1 matches nothing, since counting starts at 1.
void GETNTHWORD(int n, std::string_view text, int& length, std::span<char> word, int k,
                LOGICAL& found) {
  length = 0;
  found = LFALSE;
  int m = n < static_cast<int>(text.size()) ? n : static_cast<int>(text.size());
  int count = 0;
  int i = 0;
  while (i < m) {
    while (i < m && text[static_cast<std::size_t>(i)] == ' ') ++i;
    if (i >= m) break;
    int start = i;
    while (i < m && text[static_cast<std::size_t>(i)] != ' ') ++i;
    if (++count == k) {
      length = i - start;
      // Only the copy is cut to word; length keeps the full size and can exceed word.size().
      std::size_t copy = static_cast<std::size_t>(length) < word.size()
                             ? static_cast<std::size_t>(length)
                             : word.size();
      std::memcpy(word.data(), text.data() + start, copy);
      found = LTRUE;
      return;
    }
  }
}

LOGICAL LFLETTER(char c) { return LF((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')); }

LOGICAL LFNUMBERCHAR(char c) {
  return LF(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'));
}

char CHUPPER(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char CHLOWER(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (CHUPPER(a[i]) != CHUPPER(b[i])) return false;
  return true;
}

// "ABC" is padded to "ABC " and gives 0x20434241.
std::int32_t CHAR4TOINT(std::string_view c4) {
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    unsigned char ch = k < c4.size() ? static_cast<unsigned char>(c4[k]) : ' ';
    v |= static_cast<std::uint32_t>(ch) << (8 * k);
  }
  return static_cast<std::int32_t>(v);
}

void INTTOCHAR4(char* c4, std::int32_t value) {
  std::uint32_t v = static_cast<std::uint32_t>(value);
  for (std::size_t k = 0; k < 4; ++k) c4[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

LOGICAL APPENDTEXTLINE(char* text, std::string_view line, int textlength, int linelength) {
  if (textlength <= 0 || linelength < 0) return LFALSE;
  // The running text ends at its last non-blank character; the line follows after one blank.
  // (Blank runs inside earlier lines stay part of the text.)
  const std::string_view running(text, static_cast<std::size_t>(textlength));
  int used = static_cast<int>(lenTrim(running));
  int start = used + 1;  // 0-based column of the new line
  // One column stays free behind the line: with "AB" in a text of 10, start is 3, so 6 characters
  // fit and 7 are refused.
  if (start + 1 + linelength > textlength) return LFALSE;
  for (int i = 0; i < linelength; ++i) {
    std::size_t j = static_cast<std::size_t>(i);
    text[start + i] = j < line.size() ? line[j] : ' ';
  }
  return LTRUE;
}

}  // namespace core
