// Solution file sections of the aquifer, polygons, superblocks, reference points and given
// elements, and the item helpers that every section of the solution file uses.
//
// Each section has the arguments (mode, unit, status) of the record stream (core/shell/binrec.h):
// it moves its family's tables item by item, checks every count it reads as soon as it has it
// and, for a count beyond the table's capacity (or below zero), writes the family's message on
// the error channel, sets a negative status and moves nothing more. It leaves status unchanged
// when all goes well.
#pragma once

#include <cmath>
#include <complex>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/numerics/cmap.h"
#include "core/shell/binrec.h"
#include "core/shell/readers.h"
#include "core/shell/text.h"

namespace core {

void AQIOSOL(int mode, int unit, int& status);
void BNIOSOL(int mode, int unit, int& status);
void SBIOSOL(int mode, int unit, int& status);
void RfIoSol(int mode, int unit, int& status);
void GVIOSOL(int mode, int unit, int& status);

namespace sol {

// Reals of a file beyond kMaxFileReal are refused: no valid file holds one. The largest value the
// program stores is the bounding-box sentinel DHUGE (1e50); computed values are products of a few
// single-range values and coordinates (a strength of 3.4e38 times a squared coordinate of 1e30
// stays below 1e69). Positions that a point reader took stay within kMaxCoordinate.
inline constexpr double kMaxFileReal = 1e100;
// Solved strengths, discharges, constants and coefficients: a solve keeps its solution within
// the single range, and the heads add each such value times kernels (logarithms of coordinate
// ratios, series terms) over thousands of elements; one beyond 1e30 in a file would make them
// overflow, and no solve of bounded input comes near it.
inline constexpr double kMaxSolved = 1e30;

// The real numbers among n items of width bytes at p, read from a file, are all finite and
// within bound. Items of a type that holds no reals (integers, logicals, text) always pass.
template <class T> struct RealOf { using type = void; };
template <std::floating_point T> struct RealOf<T> { using type = T; };
template <class T> struct RealOf<std::complex<T>> { using type = T; };

template <class T>
bool realsWithin(const T* p, int n, int width, double bound = kMaxFileReal) {
  using S = typename RealOf<std::remove_cv_t<std::remove_all_extents_t<T>>>::type;
  if constexpr (std::is_floating_point_v<S>) {
    if (n <= 0) return true;
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(width) / sizeof(S);
    const S* v = reinterpret_cast<const S*>(p);
    for (std::size_t i = 0; i < count; ++i)
      if (!(std::fabs(static_cast<double>(v[i])) <= bound)) return false;  // a NaN fails too
  }
  return true;
}

// "+++<name> IN THE FILE BEYOND <bound>; I/O ABORTED+++".
void fieldRefused(std::string_view name, double bound);

// One section's view of the stream. A real read that is not finite or lies beyond kMaxFileReal
// refuses the file (status -2); so does a position beyond kMaxCoordinate read by xy.
struct Items {
  int mode;
  int unit;
  int& status;
  bool reading() const { return mode == BIN_READ; }
  bool ok() const { return status == 0; }
  template <class T> void i4(T* p, int n = 1) { IOBIN4A(p, n, unit, mode, status); within(p, n, 4); }
  template <class T> void i4(T& v) { i4(&v, 1); }
  template <class T> void r8(T* p, int n = 1) { IOBIN8A(p, n, unit, mode, status); within(p, n, 8); }
  template <class T> void r8(T& v) { r8(&v, 1); }
  template <class T> void c16(T* p, int n = 1) { IOBIN16A(p, n, unit, mode, status); within(p, n, 16); }
  template <class T> void c16(T& v) { c16(&v, 1); }
  // Points (complex items of 8 or 16 bytes) that typed input gave through the point readers.
  template <class T> void xy(T* p, int n = 1) {
    if constexpr (sizeof(T) == 16)
      c16(p, n);
    else
      r8(p, n);
    within(p, n, static_cast<int>(sizeof(T)), kMaxCoordinate);
  }
  template <class T> void xy(T& v) { xy(&v, 1); }
  template <class T> void within(const T* p, int n, int width, double bound = kMaxFileReal) {
    if (reading() && ok() && !realsWithin(p, n, width, bound)) status = -2;
  }
  // The same for a field with a typed bound, which names it when the file is refused.
  // A value that is no number or beyond kMaxFileReal has refused the file as it was read; it is
  // named here too.
  template <class T>
  void field(const T* p, int n, double bound, std::string_view name) {
    if (!reading() || realsWithin(p, n, static_cast<int>(sizeof(T)), bound)) return;
    if (!ok() && !(status == -2 && !realsWithin(p, n, static_cast<int>(sizeof(T))))) return;
    fieldRefused(name, bound);
    status = -2;
  }
  // A solved table, finite and within kMaxSolved, named by its section and field.
  template <class T>
  void solved(const T* p, int n, std::string_view name) {
    field(p, n, kMaxSolved, name);
  }
  // Radii within kMinRadius .. kMaxCoordinate, and resistances within kMaxResistance and, when
  // not 0, at least its reciprocal, as typed input keeps them.
  template <class T>
  void radius(const T* p, int n, std::string_view name) {
    field(p, n, kMaxCoordinate, name);
    for (int k = 0; k < n && reading() && ok(); ++k)
      if (!(std::fabs(static_cast<double>(p[k])) >= kMinRadius)) refuse(name, kMinRadius);
  }
  template <class T>
  void resistance(const T* p, int n, std::string_view name) {
    field(p, n, kMaxResistance, name);
    for (int k = 0; k < n && reading() && ok(); ++k)
      if (p[k] != 0 && std::fabs(static_cast<double>(p[k])) < 1.0 / kMaxResistance)
        refuse(name, 1.0 / kMaxResistance);
  }
  void refuse(std::string_view name, double bound) {
    fieldRefused(name, bound);
    status = -2;
  }
  void ch16(LabelText& label) { IOBIN4A(&label, 4, unit, mode, status); }
  void ch16(std::int32_t* packed) { IOBIN4A(packed, 4, unit, mode, status); }
  // A count that bounds a table: false (status set, nothing more moves) when outside 0..max.
  bool count(std::int32_t& n, int max, int failCode = -2) {
    i4(n);
    if (!ok()) return false;
    if (n >= 0 && n <= max) return true;
    status = failCode;
    return false;
  }
};

// "+++... IS n / AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (max); I/O ABORTED+++" in I5 or I4 fields.
void restartCountMessage(const std::string& what, int n, int max, int width);

}  // namespace sol
}  // namespace core
