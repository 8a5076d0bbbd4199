// Small text helpers: copies, upper case, trailing blanks, a float as a stream prints it, and
// the place a line of a message names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// The place a line of the core's messages names, as numbers: the first "(x, y)" in it, or the
// two numbers a line starts with before "(" (a VAREL's point: "  1539.25  -118.083  (HEAD
// RANGE ..."); none without one.
std::optional<std::array<double, 2>> PlaceInLine(std::string_view line);

}  // namespace aem
