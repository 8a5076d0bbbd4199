// The number grammar of the whole program: leading blanks, an optional sign, digits, an optional
// point and fraction (at least one digit in all), an optional exponent of e or E, an optional
// sign and digits. Characters after the number are ignored, so "2.5x" reads 2.5.
#pragma once

#include <string_view>

namespace core {

// True and value set when text begins (after blanks) with a number; false and value unchanged
// otherwise, also when the number is too large for a double. Too small a number reads as zero.
bool parseNumber(std::string_view text, double& value);

}  // namespace core
