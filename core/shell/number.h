// The number grammar of the whole program: leading blanks, an optional sign, digits, an optional
// point and fraction (at least one digit in all), an optional exponent of e, E, d or D (the
// Fortran double form), an optional sign and at least one digit, then only blanks. A number is
// read whole or not at all: "2.5x", "2O", "1.5.5" and "1e" are no numbers.
#pragma once

#include <string_view>

namespace core {

// True and value set when text (between blanks) is a number; false and value unchanged
// otherwise, also when the number is too large for a double. Too small a number reads as zero.
bool parseNumber(std::string_view text, double& value);

}  // namespace core
