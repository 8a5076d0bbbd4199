#include "core/shell/number.h"

#include <charconv>
#include <system_error>

namespace core {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool parseNumber(std::string_view text, double& value) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;  // first character after the sign
  std::size_t digits = 0;
  while (i < n && isDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  std::size_t mantissaEnd = i;
  bool negativeExponent = false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j < n && isDigit(text[j])) {
      while (j < n && isDigit(text[j])) ++j;
      i = j;
    }
  }
  const char* first = text.data() + start;
  const char* last = text.data() + i;
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a number.
    if (!negativeExponent || i == mantissaEnd) return false;
    v = 0.0;
  } else if (ec != std::errc() || ptr != last) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace core
