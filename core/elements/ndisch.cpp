/*
 * Integrates the discharge across a segment by trapezoidal sums that are refined until they
 * settle, and compares the vertical flux at a layer boundary with the flux that resistances and
 * heads imply. Both segment entry points share one integrator and differ only in the precision of
 * the points handed to the discharge sums.
 */
#include "core/arel/atinterp.h"
#include "core/elements/ndisch.h"

#include <cmath>

#include "core/elements/superposition.h"
#include "core/numerics/precision.h"
#include "core/output/plotwin.h"

namespace core {

namespace {

// At most 2^20 + 1 discharge evaluations per segment: a caller's larger bound (TRACE's default
// is 40) with a tolerance never met would otherwise run for days.
constexpr int kMaxPasses = 20;

// Discharge per unit of the segment parameter at z: -Im(W(z) * delta), the discharge in single
// precision; the point in single precision, or in double precision as given.
double crossing(int layer, const cdouble& z, const cdouble& delta, bool single) {
  const cfloat w = single ? SPDISCH(layer, narrow(z)) : narrow(SPDISCHD(layer, z));
  const cdouble wd(w.real(), w.imag());
  return -(wd * delta).imag();
}

float integrate(int layer, const cdouble& a, const cdouble& b, bool single, float offset,
                float tolerance, float& error, int maxPasses) {
  const cdouble delta = b - a;
  const double eps = tolerance;
  const double f1 = crossing(layer, a, delta, single);
  const double f2 = crossing(layer, b, delta, single);
  double sum = 0.5 * (f1 + f2);
  double previous = sum;
  // Multiplying by i turns delta a quarter turn left, so only interior points shift; f1 and f2
  // stay on the segment itself.
  const cdouble start = a + cdouble(0.0, static_cast<double>(offset)) * delta;
  double result = sum, change = 0.0;
  for (int pass = 1;; ++pass) {
    const double n = std::ldexp(1.0, pass);
    const cdouble h = delta / n;
    const long half = 1L << (pass - 1);
    // Only the odd multiples of h are new, so earlier evaluations stay in sum: pass 1 adds 1/2,
    // pass 2 adds 1/4 and 3/4.
    for (long j = 0; j < half; ++j)
      sum += crossing(layer, start + static_cast<double>(2 * j + 1) * h, delta, single);
    result = sum / n;
    change = std::fabs(result - previous);
    const double size = std::fabs(result);
    // Leaves before the division below; a vanishing result may end the loop on pass 1.
    if (size <= DTINY()) break;
    // With eps 0.01, a step from 49.8 to 50 gives 0.2 / 50 = 0.004 and passes.
    if (size > eps) change /= size;
    if (change < eps && pass >= 2) break;
    if (pass >= maxPasses || pass >= kMaxPasses) break;
    previous = result;
  }
  error = static_cast<float>(change);
  return static_cast<float>(result);
}

}  // namespace

float SPNDISCH(int layer, const cfloat& z1, const cfloat& z2, float offset, float tolerance,
               float& error, int maxPasses) {
  return integrate(layer, cdouble(z1), cdouble(z2), true, offset, tolerance, error, maxPasses);
}

float SPNDISCHD(int layer, const cdouble& z1, const cdouble& z2, float offset, float tolerance,
                float& error, int maxPasses) {
  return integrate(layer, z1, z2, false, offset, tolerance, error, maxPasses);
}

double SPLEAKERR(int layer, int boundary, const cdouble& z, double elevation) {
  // q counts upward flow as positive: with rr 100, h 12 and fh 10 it is 0.02 at the top and -0.02
  // at the bottom.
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
