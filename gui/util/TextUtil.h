// Small text helpers: copies, upper case, trailing blanks, and a float as a stream prints it.
#pragma once

#include <string>

namespace aem {

// Heap copy of a NUL-terminated text (release with delete[]); null for null.
char* StringDuplicate(const char* text);
// Letters a to z become A to Z, in place.
void ToUpperString(std::string& text);
void ToUpperChars(char* text);
void TrimTrailingBlanks(std::string& text);
// Last character of the text, '\0' for an empty one.
char LastChar(const std::string& text);

// A float as a text stream prints it by default: six significant digits, fixed or exponent form
// as shorter (0.05, 1e-06, 12.5).
std::string StreamedFloat(float value);

}  // namespace aem
