/*
 * Changes and copies text in place or on the heap, and reads a coordinate pair out of a message
 * line. The functions work independently; the upper-case pair shares one mapping that touches only
 * a to z, whatever the locale.
 */
#include "gui/util/TextUtil.h"

#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>

namespace aem {

char* StringDuplicate(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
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
  // An empty or all-blank text gives npos and is cleared. Tabs count as text and stay.
  text.erase(end == std::string::npos ? 0 : end + 1);
}

char LastChar(const std::string& text) { return text.empty() ? '\0' : text.back(); }

std::string StreamedFloat(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::optional<std::array<double, 2>> PlaceInLine(std::string_view line) {
  static const std::string kNumber = R"(([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?))";
  static const std::regex kPair(R"(\(\s*)" + kNumber + R"(\s*,\s*)" + kNumber + R"(\s*\))");
  static const std::regex kLeading(R"(^\s*)" + kNumber + R"(\s+)" + kNumber + R"(\s+\()");
  std::match_results<std::string_view::const_iterator> m;
  // Each pattern has two groups, so m[1] and m[2] are x and y whichever matched. The bracketed
  // pair goes first: "3 4 (5, 6)" gives 5 and 6.
  if (!std::regex_search(line.begin(), line.end(), m, kPair) &&
      !std::regex_search(line.begin(), line.end(), m, kLeading))
    return std::nullopt;
  return std::array<double, 2>{std::strtod(m[1].str().c_str(), nullptr),
                               std::strtod(m[2].str().c_str(), nullptr)};
}

}  // namespace aem
