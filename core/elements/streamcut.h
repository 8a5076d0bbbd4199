// The stream functions of wells, line-sinks, area elements, canals, VAREL polygons and
// curvilinear strings jump by their discharge across a cut (a well's along -x from its centre, a
// line-sink's beyond its first end away from the second, an area element's from a corner and its
// centre, a VAREL polygon's point sink's along -x from its first node, a string's from a node,
// a well-area element's from its well along -x and beyond its sides' starts).
// A condition on the flow between two points takes the difference of the stream function between
// them; where a cut passes between the points that difference holds the jump. These give the
// amount to add to the difference of principal values, psi(z) - psi(z2), to make it the
// continuous change along the segment from z2 to z: a whole number of jumps.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// -Im of the integral of the discharge W = Qx - iQy along the segment from a to b: the flow
// across it, by 8-point Gauss-Legendre on equal panels.
template <class W>
double spFlowAcross(const cdouble& a, const cdouble& b, int panels, W w) {
  static const double x[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                              -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                              0.7966664774136267,  0.9602898564975363};
  static const double g[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                              0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                              0.2223810344533745, 0.1012285362903763};
  const cdouble h = (b - a) / static_cast<double>(panels);
  cdouble sum;
  for (int p = 0; p < panels; ++p)
    for (int k = 0; k < 8; ++k) sum += g[k] * h / 2.0 * w(a + h * (p + 0.5 + x[k] / 2.0));
  return -sum.imag();
}


// For a unit discharge of the well in slot k; 0 when either point lies within its rim.
double WLSTREAMCUT(int slot, const cdouble& z, const cdouble& z2);

// For the automatic well-area elements acting on layer L with their present coefficients: the
// point sinks of their wells (cut along -x from the well) and the end sinks of their polygons'
// sides (cut beyond the side's start away from its end); 0 for a side the segment meets.
double WASTREAMCUT(int layer, const cdouble& z, const cdouble& z2);

// For a unit strength of the line-sink from z1 to z2e; 0 when the segment meets the element
// itself (the jump across the element is the flow it takes, no cut).
double LSSTREAMCUT(const cfloat& z1, const cfloat& z2e, const cdouble& z, const cdouble& z2);

// For a unit strength of area element e; 0 when the segment meets the element (inside it the
// stream function is no harmonic one). The continuous change is told from the principal one
// by the flow across the segment, found by quadrature of the discharge to well within half a
// jump; the amount is the whole jumps.
double ARSTREAMCUT(int e, const cdouble& z, const cdouble& z2);

// For a unit discharge of canal i (its term with a net discharge, cut beyond its first end);
// 0 for other double-root elements and when the segment meets the element. Told as for area
// elements.
double DRSTREAMCUT(int i, const cdouble& z, const cdouble& z2);

// For a unit total discharge of curvilinear string s; 0 for strings without one. Told as for
// area elements; a segment that crosses the string is taken in the pieces between the
// crossings.
double CUSTREAMCUT(int s, const cdouble& z, const cdouble& z2);

// Points just before and just after each place where the segment from z2 to z crosses string s
// (strictly between its ends), in order from z2; at most max of them. Returns their number.
int CUSTRINGCROSSINGS(int s, const cdouble& z, const cdouble& z2, cdouble* before,
                      cdouble* after, int max);

// The jumps of the stream function across the sink strings of layer L that the segment from z2
// to z crosses: the water each takes up there, to leave out of a flow between the points. Of
// the given elements alone when givenOnly, else of all with their present strengths.
double CUSTRINGJUMPS(int layer, const cdouble& z, const cdouble& z2, bool givenOnly);

// The sum over the wells, line-sinks, area elements, canals, VAREL polygons and strings' total
// discharges acting on layer L: the given ones alone when givenOnly, else all with their present
// strengths.
double SPSTREAMCUTS(int layer, const cdouble& z, const cdouble& z2, bool givenOnly);

}  // namespace core
