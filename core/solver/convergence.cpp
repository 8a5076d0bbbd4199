/*
 * Turns rounding into thresholds: the head a solve cannot resolve, the flow such a head drives
 * through a resistance, and a misfit ratio with a floored divisor.
 */
#include "core/solver/convergence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"

namespace core {

double heldHead(int L, const cdouble& z, double h) {
  const double eps = 64.0 * std::numeric_limits<double>::epsilon();
  double held = eps * std::fabs(h);
  if (L < 1 || L > nRfMxL) return held;
  const float c = RFDATA.RFCONST[L];
  const double T = AQTRANS(L, h, z);
  if (!(T > 0.0)) return held;
  // The gap from |c| to the next float: 2^-14 (6.1e-5) at c = 1000, so half of it over T = 100
  // adds about 3e-7 of head.
  const double spacing =
      static_cast<double>(std::nextafter(std::fabs(c), std::numeric_limits<float>::infinity())) -
      std::fabs(c);
  // The potential at z is the constant plus the given elements' potential, of about its size.
  return held + (eps * 2.0 * std::fabs(c) + spacing / 2.0) / T;
}

double beyondHeld(double misfit, double rounding, double c) {
  return std::max(0.0, std::fabs(misfit) - rounding / std::fabs(c));
}

double noFlowLeak(double rounding, double c) {
  return std::max(rounding, kNoFlowHead) / std::fabs(c);
}

double convergenceRatio(double largest, double meanFlow, double floor) {
  const double flow = std::max(std::fabs(meanFlow), floor);
  // With neither flow nor floor the misfit stands undivided, which avoids dividing by zero.
  return flow > 0.0 ? largest / flow : largest;
}

}  // namespace core
