#include "core/shell/printkey.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kLow = 1000000000000000ull;    // 10^15: the smallest 16 digits
constexpr std::uint64_t kHigh = 10000000000000000ull;  // 10^16

constexpr u128 pow10(int n) {
  u128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// The key read back from the printed text "-d.ddddddddddddddde+XX".
PrintKey fromText(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15le", x);
  PrintKey k;
  const char* s = text;
  if (*s == '-') {
    k.kind = 1;
    ++s;
  }
  if (*s < '0' || *s > '9') {  // inf or nan
    k.kind |= (*s == 'i') ? 2u : 4u;
    return k;
  }
  for (; *s != 'e' && *s != 0; ++s)
    if (*s >= '0' && *s <= '9') k.digits = k.digits * 10 + static_cast<std::uint64_t>(*s - '0');
  if (*s == 'e') k.exponent = static_cast<std::int32_t>(std::strtol(s + 1, nullptr, 10));
  return k;
}

}  // namespace

PrintKey printKey(double x) {
  PrintKey k;
  k.kind = std::signbit(x) ? 1u : 0u;
  if (std::isnan(x)) return fromText(x);
  if (std::isinf(x)) {
    k.kind |= 2u;
    return k;
  }
  if (x == 0.0) return k;  // 0.000000000000000e+00, with its sign
  const double a = std::fabs(x);
  if (!(a >= 1e-6 && a < 1e36)) return fromText(x);
  // a = m 2^q exactly, m below 2^53 (a is a normal number here).
  const auto bits = std::bit_cast<std::uint64_t>(a);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int q = static_cast<int>(bits >> 52) - 1075;
  // The digits are a 10^(15 - e) rounded to an integer, e the decimal exponent that leaves 16 of
  // them; e starts from log10(2) times the binary exponent and moves by one until the integer
  // part has 16 digits.
  int e = static_cast<int>(std::floor((q + 52) * 0.30102999566398120));
  for (int tries = 0; tries < 4; ++tries) {
    const int p = 15 - e;  // -21..22 here
    u128 whole = 0, rest = 0, half = 0;  // a 10^p = whole + rest / (2 half)
    if (p >= 0) {
      const u128 n = static_cast<u128>(m) * pow10(p);
      if (q >= 0) {
        whole = n << q;
      } else {
        const int s = -q;
        whole = n >> s;
        rest = n & ((static_cast<u128>(1) << s) - 1);
        half = static_cast<u128>(1) << (s - 1);
      }
    } else {
      if (q < 0) break;  // not reached: a is above 10^15
      const u128 n = static_cast<u128>(m) << q;
      const u128 d = pow10(-p);
      whole = n / d;
      rest = (n % d) * 2;
      half = d;
    }
    if (whole < kLow) {
      --e;
      continue;
    }
    if (whole >= kHigh) {
      ++e;
      continue;
    }
    // To the nearest, a tie to the even digit, as printf rounds.
    if (rest > half || (rest == half && half != 0 && (whole & 1) != 0)) ++whole;
    if (whole == kHigh) {
      whole = kLow;
      ++e;
    }
    k.digits = static_cast<std::uint64_t>(whole);
    k.exponent = e;
    return k;
  }
  return fromText(x);
}

}  // namespace core
