// Small services the whole GUI shares: text between GUI strings and the core's integer strings,
// equality of numbers by their printed form, messages and questions through the view.
#pragma once

#include <complex>
#include <string>
#include <string_view>

namespace aem {

// Text to the core: one character (as a signed 8-bit value) per integer. length is the
// capacity of dst on entry and the number of integers written on return. A text longer than
// the capacity is cut to it and reported in an "Error" box.
void GuiToCoreString(std::string_view text, int* dst, int& length);
// Text from the core: the low 8 bits of each of the first count integers (blanks kept).
std::string CoreToGuiString(const int* src, int count);

// Heap copy of a NUL-terminated text (release with delete[]); null for null.
char* StringDuplicate(const char* text);
// Letters a to z become A to Z, in place.
void ToUpperString(std::string& text);
void ToUpperChars(char* text);
void TrimTrailingBlanks(std::string& text);
// Last character of the text, '\0' for an empty one.
char LastChar(const std::string& text);

// Equal when both values print the same: "%.5le" (nearly) or "%.15le", C locale. 0.0 and -0.0
// differ under both.
bool AreFloatsEqual(float a, float b);
bool AreDoublesNearlyEqual(double a, double b);
bool AreDoublesEqual(double a, double b);
bool ArePointsNearlyEqual(const std::complex<double>& p, const std::complex<double>& q);
bool ArePointsEqual(const std::complex<double>& p, const std::complex<double>& q);

// A message box of the view; keepOpen, when given, keeps a box without OK open while true.
void ShowUserMessage(std::string_view text, std::string_view title, bool atFront = false,
                     bool waitForUser = true, bool showOk = true, bool* keepOpen = nullptr);
// A yes/no question of the view: 0 yes, 1 no, 2 not answered (yet).
int AskYesNo(std::string_view title, std::string_view text);
// The answer of a question that could not wait (asked in a frame render), once given: 0, 1, or
// 2 while none.
int TakeQuestionAnswer(std::string_view title);

void ToggleFlag(bool& flag);

// A float as a text stream prints it by default: six significant digits, fixed or exponent form
// as shorter (0.05, 1e-06, 12.5).
std::string StreamedFloat(float value);

}  // namespace aem
