/*
 * Checks the text against the program's own number grammar by hand, then leaves the conversion to
 * std::from_chars. The check comes first because the two grammars differ: from_chars takes no
 * leading plus sign and no D exponent, and it would stop quietly at trailing characters.
 */
#include "core/shell/number.h"

#include <charconv>
#include <string>
#include <system_error>

namespace core {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponent(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }
}  // namespace

bool parseNumber(std::string_view text, double& value) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;  // first character after the sign
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone does not.
  std::size_t digits = 0;
  while (i < n && isDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  const std::size_t mantissaEnd = i;
  bool negativeExponent = false;
  if (i < n && isExponent(text[i])) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == n || !isDigit(text[i])) return false;
    while (i < n && isDigit(text[i])) ++i;
  }
  const std::size_t end = i;
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;  // more than a number
  std::string number(text.substr(start, end - start));
  // The exponent letter sits at mantissaEnd - start in the copy without the sign: for "-2.5D3"
  // that is 4 - 1 = 3, which gives "2.5e3".
  if (end > mantissaEnd) number[mantissaEnd - start] = 'e';
  double v = 0.0;
  const char* last = number.data() + number.size();
  auto [ptr, ec] = std::from_chars(number.data(), last, v, std::chars_format::general);
  // from_chars has one error code for both ends of the range, so the sign of the written exponent
  // decides: "1e-400" reads as zero, "1e400" is refused.
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a number.
    if (!negativeExponent || end == mantissaEnd) return false;
    v = 0.0;
  } else if (ec != std::errc() || ptr != last) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace core
