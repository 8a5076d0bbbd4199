// Variable-strength area elements: the check of the approximate side tables against the side
// functions they stand for, with the strengths of the latest solution.
//
// In approximate mode each side of a contour carries one polynomial of degree M for the sum of
// its strengths. A control point close to a long side puts a bend into that sum over a length
// much shorter than the side, which the polynomial cannot follow; the heads then jump across
// the side and are off near it. The check samples every side (densely around the feet of the
// control points), converts the largest misfit into the head it moves on either side (half
// the jump, through the smallest transmissivity at the contour's control points) and names each side whose misfit exceeds
// ML_FIT_SHARE of the range of heads at the contour's control points (ML_FIT_FLOOR at least).
// Inside the polygon the tables' terms are compared with the Cauchy integrals of the side
// functions over every side (Gauss quadrature, its panels graded towards the feet of the
// control points near a side) at points near each corner, on a 6 x 6 lattice and at the control
// points, those a twentieth of a half side or more from every side, together with the change
// of the heads there that the strengths the exact sides would take make (a resistance or
// multi-resistance contour's own conditions solved again for the misfit at its control points,
// the other elements held: clustered control points take cone strengths that cancel far from
// them, so a misfit of millimetres there moves distant heads many times over); a contour whose
// largest difference there exceeds the same bound is named once more, as its inside (side 0).
// The side terms' difference at every control point of a contour with conditions there, close to
// a side too (the quadrature graded down to the point's distance), is the head by which the
// condition the solve met misses with the exact sides (MlControlMiss).
#pragma once

#include <string>
#include <vector>

#include "core/numerics/cmap.h"

namespace core {

inline constexpr double ML_FIT_SHARE = 0.005;  // the message's share of the head range
inline constexpr double ML_FIT_FLOOR = 0.1;    // the smallest head range it is measured against

struct MlFitMisfit {
  int c = 0, side = 0;  // contour and its side; side 0: inside the polygon
  int e = 0;            // the control point nearest the largest misfit
  double head = 0.0;    // the misfit as a head
  double range = 0.0;   // the range of heads at the contour's control points
  cdouble at;           // inside: where the misfit is largest
};

// A contour of resistance, leaky or storage elements whose approximate side terms, at the
// solved strengths, put the head at one of its control points off the head the side functions
// give there (the condition the solve met, measured with the exact sides) by more than
// kMissShare of the range of heads at its control points (kMissFloor at least).
struct MlControlMiss {
  int c = 0, e = 0;    // contour; the control point of the largest miss
  double head = 0.0;   // the miss as a head
  double range = 0.0;  // the range of heads at the contour's control points
  double bound = 0.0;
};

// The key of contour c's polygon, as the messages name it.
std::string mlPolygonKey(int c);

// Sides of all contours whose misfit exceeds the bound; empty in exact mode, without
// contours or before a generation.
std::vector<MlFitMisfit> mlFitMisfits();
// Contours whose control points miss by more than their bound; empty as mlFitMisfits.
std::vector<MlControlMiss> mlControlMisses();
// Writes one message per contour of mlControlMisses() in the condition check's form (kMissPrefix,
// on the messages channel) and one per side of mlFitMisfits() on the error channel; false when
// there was none. One pass serves both.
bool mlReportFitMisfits();

}  // namespace core
