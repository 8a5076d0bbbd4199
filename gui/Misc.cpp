/*
 * Converts text between GUI strings and the core's integer arrays, compares numbers through their
 * printed form, and passes messages and questions to the handlers held in the application context.
 * While a handler is not installed, messages and questions are stored in that context and a
 * question returns the recorded answer, so callers also work without a view. The point comparisons
 * apply the number comparisons to both coordinates.
 */
#include "gui/Misc.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "gui/AppContext.h"

namespace aem {

void GuiToCoreString(std::string_view text, int* dst, int& length) {
  const int capacity = length;
  const int n = static_cast<int>(text.size());
  const int copied = n <= capacity ? n : capacity;
  // The cast makes bytes above 127 negative: 0xE9 is stored as -23. CoreToGuiString masks with
  // 0xFF and gets 0xE9 back.
  for (int i = 0; i < copied; ++i) dst[i] = static_cast<signed char>(text[i]);
  length = copied;
  if (n <= capacity) return;
  length = capacity;
  std::string box = "Incoming Core integer string is limited to " + std::to_string(capacity) +
                    " characters. " + std::to_string(n) + " characters:\n\n" +
                    std::string(text) + "\n\nand was truncated to:\n\n" +
                    std::string(text.substr(0, capacity > 0 ? capacity : 0));
  ShowUserMessage(box, "Error");
}

std::string CoreToGuiString(const int* src, int count) {
  std::string s;
  s.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) s.push_back(static_cast<char>(src[i] & 0xFF));
  return s;
}

char* StringDuplicate(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

namespace {
// Only ASCII letters change, whatever the locale; bytes of accented or multi-byte characters pass
// through.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The value printed with the given format; snprintf under the C locale, which the program
// never changes.
template <class T>
std::string printed(const char* format, T value) {
  // The longest "%.15le" text is 23 characters (sign, digit, point, 15 decimals, e, sign, three
  // exponent digits), so nothing is cut.
  char buf[64];
  std::snprintf(buf, sizeof buf, format, static_cast<double>(value));
  return buf;
}
}  // namespace

void ToUpperString(std::string& text) {
  for (char& c : text) c = upper(c);
}

void ToUpperChars(char* text) {
  if (text == nullptr) return;
  for (; *text != '\0'; ++text) *text = upper(*text);
}

void TrimTrailingBlanks(std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  // For "ab  " end is 1 and erasing starts at 2; a text of blanks only gives npos and becomes
  // empty. Tabs are kept.
  text.erase(end == std::string::npos ? 0 : end + 1);
}

char LastChar(const std::string& text) { return text.empty() ? '\0' : text.back(); }

// This is rounding, not a tolerance: 1.000001 and 1.000002 both print 1.00000e+00 and are equal,
// while 1.000004 and 1.000006 print differently and are not.
bool AreFloatsEqual(float a, float b) { return printed("%.5le", a) == printed("%.5le", b); }
bool AreDoublesNearlyEqual(double a, double b) {
  return printed("%.5le", a) == printed("%.5le", b);
}
// Sixteen significant digits are one fewer than a double may need, so neighbouring values can
// still count as equal.
bool AreDoublesEqual(double a, double b) { return printed("%.15le", a) == printed("%.15le", b); }
bool ArePointsNearlyEqual(const std::complex<double>& p, const std::complex<double>& q) {
  return AreDoublesNearlyEqual(p.real(), q.real()) && AreDoublesNearlyEqual(p.imag(), q.imag());
}
bool ArePointsEqual(const std::complex<double>& p, const std::complex<double>& q) {
  return AreDoublesEqual(p.real(), q.real()) && AreDoublesEqual(p.imag(), q.imag());
}

void ShowUserMessage(std::string_view text, std::string_view title, bool atFront,
                     bool waitForUser, bool showOk, bool* keepOpen) {
  // The record owns copies of both texts, so it may outlive the caller's views while it is queued.
  UserMessageRecord m{std::string(text), std::string(title), atFront, waitForUser, showOk,
                      keepOpen};
  AppContext& a = app();
  if (a.userMessage)
    a.userMessage(m);
  else
    a.messages.push_back(std::move(m));
}

int AskYesNo(std::string_view title, std::string_view text) {
  AppContext& a = app();
  // The handler takes the text first and the title second, the reverse of this function's
  // parameters.
  if (a.yesNoQuestion) return a.yesNoQuestion(text, title);
  a.questions.push_back({std::string(text), std::string(title)});
  return a.recordedAnswer;
}

int TakeQuestionAnswer(std::string_view title) {
  AppContext& a = app();
  if (a.takeQuestionAnswer) return a.takeQuestionAnswer(title);
  return a.recordedAnswer;
}

void ToggleFlag(bool& flag) { flag = !flag; }

std::string StreamedFloat(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace aem
