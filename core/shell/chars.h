// Character and line helpers: trimmed lengths, words of a text, character classes and case,
// four characters packed into one integer, and the running text of the "Error" box.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/shell/text.h"

namespace core {

// Sets n characters of text to blanks.
void BLANKFILL(int n, char* text);
// The k-th blank-separated word of the first n characters of text: its characters are copied to
// the front of word (cut to its size, the rest left alone), length is its number of characters.
// found false and length 0 when there are fewer than k words.
void GETNTHWORD(int n, std::string_view text, int& length, std::span<char> word, int k,
                LOGICAL& found);

LOGICAL LFLETTER(char c);      // A-Z, a-z
LOGICAL LFNUMBERCHAR(char c);  // one of "-+.0123456789"
char CHUPPER(char c);
char CHLOWER(char c);
// a and b are the same text but for the case of the letters A-Z.
bool equalNoCase(std::string_view a, std::string_view b);

// Four characters packed into one 32-bit integer, the first in the lowest byte. A text shorter
// than four characters counts as blank-padded.
std::int32_t CHAR4TOINT(std::string_view c4);
// The inverse: byte k of value (lowest first) becomes character k of c4[0..4).
void INTTOCHAR4(char* c4, std::int32_t value);

// Appends the first linelength characters of line to the running text of textlength characters:
// the line starts two columns after the text's last non-blank character (column 2 when the text
// is blank). False, and nothing appended, when it does not fit.
LOGICAL APPENDTEXTLINE(char* text, std::string_view line, int textlength, int linelength);

}  // namespace core
