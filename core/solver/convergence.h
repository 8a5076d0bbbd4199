// What the iteration's convergence tests count as rounding and as no flow. A head the solve
// cannot resolve is no misfit, and a model where nothing flows meets its conditions: the tests
// measure a misfit beyond heldHead and against a mean flow of at least what noFlowLeak drives.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// The head at z in layer L that the solution cannot resolve about head h: the rounding of h and
// of the potential it comes from in double, and half the single-precision spacing of the
// layer's solved constant, which grows with the uniform flow's potential far from the origin.
double heldHead(int L, const cdouble& z, double h);

// A misfit of a flow less what the rounding head drives through resistance c; never below 0.
double beyondHeld(double misfit, double rounding, double c);

// The head difference across a resistance below which nothing flows that a relative test could
// measure: where the heads stand at the given ones the flows the iteration leaves shrink with
// the heads' change from one solve to the next, and so do their misfits, which the relative
// test would hold at about 1 until they reach rounding.
inline constexpr double kNoFlowHead = 1e-3;
// The least flow of an element of resistance c the convergence tests measure against: what the
// larger of its rounding head and kNoFlowHead drives through c.
double noFlowLeak(double rounding, double c);

// The largest misfit over the mean flow, the mean flow taken as at least floor: a model where
// nothing flows is measured against the least flow it can tell from none.
double convergenceRatio(double largest, double meanFlow, double floor);

}  // namespace core
