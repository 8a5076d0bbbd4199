// Quantities built on the sums at a point: the discharge across a segment and the leakage error
// at a layer boundary.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// Total discharge across the segment z1 -> z2 of the layer, positive from its right side to its
// left side looking from z1 towards z2: the trapezoidal rule with interval halving. The interior
// points lie offset times the segment length to the left of it; the integration stops when the
// (relative, once the result exceeds tolerance) change falls below tolerance after at least two
// passes, or after maxPasses passes (at least one, at most 20). error receives the last change.
float SPNDISCH(int layer, const cfloat& z1, const cfloat& z2, float offset, float tolerance,
               float& error, int maxPasses);
// The same with the end points and the points between them in double precision (the sums see
// them as given; the discharge at each is taken in single precision as above).
float SPNDISCHD(int layer, const cdouble& z1, const cdouble& z2, float offset, float tolerance,
                float& error, int maxPasses);

// Vertical flux of the elements through the boundary (the layer for its top, the layer + 1 for
// its bottom) minus the flux the aquitard data imply from the heads on both sides; 0 where the
// boundary has neither a head resistivity nor a leakage resistivity.
double SPLEAKERR(int layer, int boundary, const cdouble& z, double elevation);

}  // namespace core
