// The comparison key of a double as "%.15le" prints it: two doubles print alike exactly when their
// keys are equal (LFSAMER8). The key holds the sign, the 16 significant digits and the decimal
// exponent of the printed form (infinities and NaNs by kind and sign), computed without printing
// for magnitudes from 1e-6 to 1e36 and from the printed text outside them.
#pragma once

#include <cstdint>

namespace core {

struct PrintKey {
  std::uint64_t digits = 0;  // the 16 digits without the point; 0 for zero, infinity and NaN
  std::int32_t exponent = 0;
  std::uint32_t kind = 0;    // bit 0 the sign; 2 infinity, 4 NaN

  friend bool operator==(const PrintKey&, const PrintKey&) = default;
};

PrintKey printKey(double x);

}  // namespace core
