// Logarithmic moments along a segment, M_k(Z; p, q) = int_p^q t^k log(t - Z) dt for k = 0..26,
// in closed form, and three small complex helpers.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

inline constexpr int NLOGMOMENTS = 27;

// W[k] = -M_k(Z; p, q) for k = 0..25 and W[26] = +M_26(Z; p, q). The factors 1/K and 1/(K j)
// are the fractions rounded to seven significant digits, so moments from k = 2 on carry about
// seven digits (fewer outside the unit disc). Logarithms are principal, log(p - Z) and log(q - Z)
// taken with imaginary part 0 - Im Z. Z at an end point drops the vanishing 0 log 0 term.
// Not re-entrant.
void CLOGMOMENTS(cdouble* W, const cdouble& Z, double p, double q);

}  // namespace core
