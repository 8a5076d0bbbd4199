// Fixed-width fields written by the Fortran edit rules, laid out as gfortran writes them.
//
// The decimal digits come from std::to_chars with a precision, which rounds the exact binary
// value correctly (ties to even), as the C library does for gfortran; the fields are then laid
// out by hand into a buffer of w characters.
#include "core/shell/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace core {
namespace {

// Scratch space for the digits of one value; larger needs (very wide fields) go to the heap.
class Scratch {
 public:
  explicit Scratch(std::size_t n) {
    if (n > sizeof(local_)) {
      heap_.resize(n);
      p_ = heap_.data();
      n_ = n;
    }
  }
  char* begin() { return p_; }
  char* end() { return p_ + n_; }

 private:
  char local_[384];
  std::vector<char> heap_;
  char* p_ = local_;
  std::size_t n_ = sizeof(local_);
};

void stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// NaN and infinities: "NaN" right-justified; "Infinity" when it fits with its sign, else "Inf".
void putNonFinite(char* out, int w, bool nan, bool neg) {
  if (w < 3 || (!nan && neg && w == 3)) {
    stars(out, w);
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(w));
  if (nan) {
    std::memcpy(out + w - 3, "NaN", 3);
  } else if (w > (neg ? 8 : 7)) {
    std::memcpy(out + w - 8, "Infinity", 8);
    if (neg) out[w - 9] = '-';
  } else {
    std::memcpy(out + w - 3, "Inf", 3);
    if (neg) out[w - 4] = '-';
  }
}

// Exponent form with scale factor k = 1 (one digit before the point) or k = 0 ("0." form).
void putE(char* out, double v, int w, int d, int k, char letter) {
  if (!std::isfinite(v)) {
    putNonFinite(out, w, std::isnan(v), std::signbit(v));
    return;
  }
  const int sig = k == 1 ? d + 1 : d;  // significant digits shown
  // Shortest possible field: the point, d digits and the 4-character exponent.
  if (d < 0 || sig < 1 || d + 5 > w) {
    stars(out, w);
    return;
  }
  const bool neg = std::signbit(v);
  const double m = std::fabs(v);

  Scratch buf(static_cast<std::size_t>(sig) + 16);
  const auto r = std::to_chars(buf.begin(), buf.end(), m, std::chars_format::scientific, sig - 1);
  // buf: D[.DDD]e±XX[X]
  const char* digits = buf.begin();
  const char* e = digits + (sig > 1 ? sig + 1 : 1);
  int ex = 0;
  std::from_chars(e + 2, r.ptr, ex);
  if (e[1] == '-') ex = -ex;
  if (m == 0.0) ex = 0;
  else if (k == 0) ex += 1;

  const int aex = ex < 0 ? -ex : ex;
  if (aex > 999) {
    stars(out, w);
    return;
  }

  // Length without the optional leading zero of the k = 0 form.
  int len = (neg ? 1 : 0) + (k == 1 ? 1 : 0) + 1 + d + 4;
  if (len > w) {
    stars(out, w);
    return;
  }
  const bool lead0 = k == 0 && len < w;
  if (lead0) ++len;

  char* p = out;
  std::memset(p, ' ', static_cast<std::size_t>(w - len));
  p += w - len;
  if (neg) *p++ = '-';
  if (k == 1) {
    *p++ = digits[0];
    *p++ = '.';
    if (d > 0) std::memcpy(p, digits + 2, static_cast<std::size_t>(d));
    p += d;
  } else {
    if (lead0) *p++ = '0';
    *p++ = '.';
    *p++ = digits[0];
    if (d > 1) std::memcpy(p, digits + 2, static_cast<std::size_t>(d - 1));
    p += d - 1;
  }
  if (aex <= 99) {
    *p++ = letter;
    *p++ = ex < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + aex / 10);
    *p++ = static_cast<char>('0' + aex % 10);
  } else {
    *p++ = ex < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + aex / 100);
    *p++ = static_cast<char>('0' + aex / 10 % 10);
    *p++ = static_cast<char>('0' + aex % 10);
  }
}

// Fixed form. A zero integer part keeps its "0" only when there is room (always with d = 0);
// the sign of a negative value stays even when it rounds to zero.
bool putF(char* out, double v, int w, int d) {
  if (!std::isfinite(v)) {
    putNonFinite(out, w, std::isnan(v), std::signbit(v));
    return true;
  }
  const bool neg = std::signbit(v);
  const double m = std::fabs(v);
  const int sgn = neg ? 1 : 0;
  if (d < 0 || sgn + 1 + d > w || (w < 309 && m >= std::pow(10.0, w))) {
    stars(out, w);
    return false;
  }

  Scratch buf(static_cast<std::size_t>(w) + static_cast<std::size_t>(d) + 16);
  const auto r = std::to_chars(buf.begin(), buf.end(), m, std::chars_format::fixed, d);
  const char* digits = buf.begin();
  const int ilen = static_cast<int>(r.ptr - digits) - (d > 0 ? d + 1 : 0);  // integer digits
  const bool zeroInt = ilen == 1 && digits[0] == '0';

  int len = sgn + ilen + 1 + d;
  bool keepInt = true;
  if (zeroInt && d > 0 && len > w) {
    keepInt = false;
    --len;
  }
  if (len > w) {
    stars(out, w);
    return false;
  }
  char* p = out;
  std::memset(p, ' ', static_cast<std::size_t>(w - len));
  p += w - len;
  if (neg) *p++ = '-';
  if (keepInt) {
    std::memcpy(p, digits, static_cast<std::size_t>(ilen));
    p += ilen;
  }
  *p++ = '.';
  if (d > 0) std::memcpy(p, digits + ilen + 1, static_cast<std::size_t>(d));
  return true;
}

double pow10i(int n) {
  double r = 1.0;
  for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
  return n >= 0 ? r : 1.0 / r;
}

// Gw.d: F editing with d significant digits and 4 trailing blanks when the value rounds into
// [0.1, 10**d), plain exponent form otherwise. The range tests are gfortran's, in double.
void putG(char* out, double v, int w, int d) {
  if (!std::isfinite(v)) {
    putNonFinite(out, w, std::isnan(v), std::signbit(v));
    return;
  }
  const double m = std::fabs(v);
  const double r = 0.5;
  const double expD = pow10i(d);
  const double rsc = 1 - r / expD;
  if ((m > 0.0 && (m < 0.1 * rsc || r >= expD - m)) || d == 0) {
    putE(out, v, w, d, 0, 'E');
    return;
  }
  // Number of integer digits after rounding: the least e in 0..d with m < 10**e * rsc.
  int mid = 0, low = 0, high = d + 1, lbound = 0, ubound = d + 1;
  while (low <= high) {
    mid = (low + high) / 2;
    const double t = pow10i(mid - 1) * rsc;
    if (m < t) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > t) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  const int npad = 4 >= w ? w - 1 : 4;
  if (putF(out, v, w - npad, m == 0.0 ? d - 1 : d - mid + 1))
    std::memset(out + (w - npad), ' ', static_cast<std::size_t>(npad));
  else
    stars(out, w);
}

template <class Put>
std::string field(int w, Put put) {
  if (w <= 0) return {};
  std::string s(static_cast<std::size_t>(w), ' ');
  put(s.data());
  return s;
}

}  // namespace

std::string fmtI(std::int64_t v, int w) {
  return field(w, [&](char* out) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const int len = static_cast<int>(r.ptr - buf);
    if (len > w) stars(out, w);
    else std::memcpy(out + (w - len), buf, static_cast<std::size_t>(len));
  });
}

std::string fmtE(double v, int w, int d, char letter) {
  return field(w, [&](char* out) { putE(out, v, w, d, 1, letter); });
}

std::string fmtE0(double v, int w, int d, char letter) {
  return field(w, [&](char* out) { putE(out, v, w, d, 0, letter); });
}

std::string fmtF(double v, int w, int d) {
  return field(w, [&](char* out) { putF(out, v, w, d); });
}

std::string fmtG(double v, int w, int d) {
  return field(w, [&](char* out) { putG(out, v, w, d); });
}

std::string fmtA(std::string_view s, int w) {
  return field(w, [&](char* out) {
    const std::size_t n = static_cast<std::size_t>(w);
    if (s.size() >= n) std::memcpy(out, s.data(), n);
    else std::memcpy(out + (n - s.size()), s.data(), s.size());
  });
}

std::string fmtL(bool v, int w) {
  return field(w, [&](char* out) { out[w - 1] = v ? 'T' : 'F'; });
}

namespace {

template <class T>
std::string shortest(T v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The %g form with `digits` significant digits, trailing zeros dropped.
template <class T>
std::string significant(T v, int digits) {
  char buf[48];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  return std::string(buf, r.ptr);
}

// With `digits` significant digits, unless the shortest form is no longer (0.3f: "0.3", never
// "0.300000012"); 0: the shortest form.
template <class T>
std::string shorter(T v, int digits) {
  std::string s = shortest(v);
  if (digits == 0) return s;
  std::string cut = significant(v, digits);
  return cut.size() < s.size() ? cut : s;
}

// The same number in fewer columns, as a typed line may hold it: "0.25" -> ".25",
// "-0.5" -> "-.5", "1e+05" -> "1e5", "1.5e-07" -> "1.5e-7".
std::string compact(std::string s) {
  const std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.compare(sign, 2, "0.") == 0) s.erase(sign, 1);
  const std::size_t e = s.find('e');
  if (e != std::string::npos) {
    std::size_t at = e + 1;
    if (at < s.size() && s[at] == '+') s.erase(at, 1);
    else if (at < s.size() && s[at] == '-') ++at;
    while (at + 1 < s.size() && s[at] == '0') s.erase(at, 1);
  }
  return s;
}

std::string joinLine(std::span<const LinePart> parts, int digits, bool compactNumbers) {
  std::string line;
  for (const LinePart& p : parts) {
    if (!line.empty()) line += ' ';
    std::string number;
    switch (p.kind) {
      case LinePart::Kind::Text: line += p.text; continue;
      case LinePart::Kind::Double: number = shorter(p.value, digits); break;
      case LinePart::Kind::Float: number = shorter(static_cast<float>(p.value), digits); break;
    }
    line += compactNumbers ? compact(std::move(number)) : number;
  }
  return line;
}

}  // namespace

std::string fmtShortest(double v) { return shortest(v); }
std::string fmtShortest(float v) { return shortest(v); }

int placeDecimals(double v) {
  const float f = static_cast<float>(std::fabs(v));
  const double spacing =
      std::isfinite(f) ? std::nextafter(f, std::numeric_limits<float>::infinity()) - f : 1.0;
  int decimals = 3;
  for (double step = 1e-3; decimals > 0 && step * 10.0 <= spacing; step *= 10.0) --decimals;
  return decimals;
}

namespace {

// The field as form(w, d) writes it, or with as many more digits as it takes to read back within
// half a unit of the place's last decimal; the leading blanks beyond one make room for them
// first, so that a line grows by as little as it can.
template <class Form>
std::string placeField(double v, int w, int d, Form form) {
  std::string s = form(w, d);
  if (!std::isfinite(v)) return s;
  const double tolerance = 0.5 * std::pow(10.0, -placeDecimals(v));
  for (int k = 1; d + k <= 17; ++k) {
    std::string text = s;
    for (char& c : text)
      if (c == 'D' || c == 'd') c = 'E';
    char* end = nullptr;
    const double back = std::strtod(text.c_str(), &end);
    if (end != text.c_str() && std::fabs(back - v) <= tolerance) break;
    s = form(w + k, d + k);
    const std::size_t lead = s.find_first_not_of(' ');
    if (lead != std::string::npos && lead > 1)
      s.erase(0, std::min<std::size_t>(lead - 1, static_cast<std::size_t>(k)));
  }
  return s;
}

}  // namespace

std::string fmtEPlace(double v, int w, int d, char letter) {
  return placeField(v, w, d, [&](int wk, int dk) { return fmtE(v, wk, dk, letter); });
}

std::string fmtGPlace(double v, int w, int d) {
  return placeField(v, w, d, [&](int wk, int dk) { return fmtG(v, wk, dk); });
}

std::string fmtPlace(double v) {
  if (!std::isfinite(v)) return shortest(v);
  const int decimals = placeDecimals(v);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string fmtLine(std::span<const LinePart> parts, int& digits, bool compactForms) {
  // An indent (a first part of blanks only) goes before any digit does.
  std::span<const LinePart> bare = parts;
  if (!parts.empty() && parts[0].kind == LinePart::Kind::Text &&
      parts[0].text.find_first_not_of(' ') == std::string_view::npos)
    bare = parts.subspan(1);
  for (int d : {0, 10, 9}) {
    digits = d;
    // Every digit kept in the compact forms goes before any is cut.
    for (bool compactNumbers : {false, true})
      for (std::span<const LinePart> form : {parts, bare}) {
        if (compactNumbers && !compactForms) continue;
        std::string line = joinLine(form, d, compactNumbers);
        if (static_cast<int>(line.size()) <= LINECOLUMNS) return line;
      }
  }
  return joinLine(bare, digits, false);
}

std::string fmtLine(std::initializer_list<LinePart> parts, int& digits, bool compactForms) {
  return fmtLine(std::span<const LinePart>(parts.begin(), parts.size()), digits, compactForms);
}

}  // namespace core
