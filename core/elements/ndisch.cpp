#include "core/arel/atinterp.h"
#include "core/elements/ndisch.h"

#include <cmath>

#include "core/elements/superposition.h"
#include "core/output/plotwin.h"

namespace core {

namespace {

// At most 2^20 + 1 discharge evaluations per segment: a caller's larger bound (TRACE's default
// is 40) with a tolerance never met would otherwise run for days.
constexpr int kMaxPasses = 20;

// Discharge per unit of the segment parameter at z: -Im(W(z) * delta).
double crossing(int layer, const cfloat& z, const cdouble& delta) {
  const cfloat w = SPDISCH(layer, z);
  const cdouble wd(w.real(), w.imag());
  return -(wd * delta).imag();
}

cfloat narrow(const cdouble& c) { return {static_cast<float>(c.real()), static_cast<float>(c.imag())}; }

}  // namespace

float SPNDISCH(int layer, const cfloat& z1, const cfloat& z2, float offset, float tolerance,
               float& error, int maxPasses) {
  const cdouble a(z1.real(), z1.imag());
  const cdouble b(z2.real(), z2.imag());
  const cdouble delta = b - a;
  const double eps = tolerance;
  const double f1 = crossing(layer, z1, delta);
  const double f2 = crossing(layer, z2, delta);
  double sum = 0.5 * (f1 + f2);
  double previous = sum;
  const cdouble start = a + cdouble(0.0, static_cast<double>(offset)) * delta;
  double result = sum, change = 0.0;
  for (int pass = 1;; ++pass) {
    const double n = std::ldexp(1.0, pass);
    const cdouble h = delta / n;
    const long half = 1L << (pass - 1);
    for (long j = 0; j < half; ++j)
      sum += crossing(layer, narrow(start + static_cast<double>(2 * j + 1) * h), delta);
    result = sum / n;
    change = std::fabs(result - previous);
    const double size = std::fabs(result);
    if (size <= DTINY()) break;
    if (size > eps) change /= size;
    if (change < eps && pass >= 2) break;
    if (pass >= maxPasses || pass >= kMaxPasses) break;
    previous = result;
  }
  error = static_cast<float>(change);
  return static_cast<float>(result);
}

double SPLEAKERR(int layer, int boundary, const cdouble& z, double elevation) {
  const bool upper = boundary == layer;
  double q;
  const double rr = ATRRES(layer, boundary, z);
  if (rr != 0.0) {
    const double fh = ATFHEAD(layer, boundary, z);
    const double h = SPHEADD(layer, z);
    q = upper ? (h - fh) / rr : (fh - h) / rr;
  } else {
    const double lr = ATLRES(layer, boundary, z);
    if (lr == 0.0) return 0.0;
    const double h = SPHEADD(layer, z);
    q = upper ? (h - SPHEADD(layer - 1, z)) / lr : (SPHEADD(layer + 1, z) - h) / lr;
  }
  return SPLEAKD(layer, boundary, z, elevation) - q;
}

}  // namespace core
