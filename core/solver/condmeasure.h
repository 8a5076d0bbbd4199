// How the condition check measures a miss: the largest of an element's misses and where, and the
// dense scan along its parameter. The families' CONDITIONS members and the check share them.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/numerics/cmap.h"
#include "core/solver/contract.h"

namespace core {

// Whether a miss d at z outdoes the miss kept at at. Misses equal to a millionth (the two ends
// of an element symmetric about a well) keep the place first in x, then in y, so the place named
// does not hang on the last bits of the sums.
inline bool condOutdoes(double d, const cdouble& z, double miss, const cdouble& at) {
  const double tie = 1e-6 * std::fabs(miss);
  if (!(std::isfinite(miss) && std::isfinite(d)) || d > miss + tie || d < miss - tie)
    return d > miss;
  return z.real() < at.real() || (z.real() == at.real() && z.imag() < at.imag());
}

// An element's largest miss so far and where; a value that is no number misses by all.
struct CondLargest {
  double miss = 0.0;
  cdouble at;
  void take(double d, const cdouble& z) {
    if (d != d) d = HUGE_VAL;
    if (miss == 0.0 ? d > miss : condOutdoes(d, z, miss, at)) miss = d, at = z;
  }
};

// The transmissivity of layer L at z for head h (the base's where h lies below it): a flow miss
// over it is the head that flow moves.
inline double condTrans(int L, const cdouble& z, double h) {
  return AQTRANS(L, std::max(h, AQBASE(L, z)), z);
}

// A wall's flow miss r (per length) midway between control points `spacing` apart, as a head:
// the flow through (or along) the wall from a control point to there, r spacing / 3 for a miss
// that grows from 0 at both points as a parabola, over the transmissivity T.
inline double condFlowAsHead(double r, double spacing, double T) {
  return T > 0.0 ? std::fabs(r) * spacing / (3.0 * T) : 0.0;
}

// The spacing at which condFlowAsHead gives the head jump a wall's flow miss (soWallLaw) calls
// for across the wall: 3 x its own length, c k across a leaky wall (SOKIND_ACROSS), Tc / k along
// a crack. A miss is taken at most at this spacing.
inline double condWallSpacing(int kind, double k, double c, double Tc) {
  return kind == SOKIND_ACROSS ? 3.0 * c * k : 3.0 * Tc / k;
}

// The heads just off either side of a property polygon's side of layer L at z, 2 off from z
// across it, where z lies within the snapping length of one (the head at z twice elsewhere): on
// the side itself the potential jumps, and a head taken there is neither side's.
std::pair<double, double> condSideHeads(const SoHeadAt& head, int L, const cdouble& z,
                                        double off);

// The largest miss over [knots.front(), knots.back()] (sorted): the knots and `samples` points
// evenly within each interval between them, then a search (parabolic steps) over the intervals
// beside the largest sample, to `tolerance` of an interval or `steps` more misses.
CondLargest condDenseAlong(const std::vector<double>& knots, const SoMissAt& f,
                           int samples = kDenseSamples, double tolerance = kDenseTolerance,
                           int steps = kDenseSteps);

}  // namespace core
