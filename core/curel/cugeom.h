// Geometry of curvilinear elements: chord length, slope, the curvature parameters BIG G and
// DYMIMA, and the nodal Hermite bases F (start node) and G (end node) of each element, written
// once when the element is generated.
//
// Local coordinate BIGZ = (2z - z1 - z2)/(z2 - z1) (start node -1, end node +1, left of the chord
// Im BIGZ > 0); element parameter LAMBDA = BIGZ + G (BIGZ^2 - 1), real from -1 to 1 along a
// curved element. Tip elements have no basis sets of their own.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr double CUNODETOL = 1.0e-4;  // node tolerance of maps and node zones
inline constexpr int CUREALTERMS = 4;        // terms of BFR, BGR (cubic in LAMBDA)
inline constexpr int CUNEARTERMS = 6;        // terms of BFC1, BGC1 (powers 0..5 of BIGZ)
inline constexpr int CUFARTERMS = 30;        // terms of BFC2, BGC2 (BIGZ^-1 .. BIGZ^-30)
inline constexpr double CUMINGAMMA = 1.0e-8;  // below this |G| an element is taken as straight
// An arc point at this share of half the chord from the chord's middle, or farther, makes an
// element whose halves meet at nearly a right angle: its curve cannot follow that corner.
inline constexpr double CUMAXARCREACH = 0.99;

// Cubic Hermite basis on [-1, 1], coefficients of LAMBDA^0..3: [basis F/G][kind 1/2][term].
extern const double CUBASIS[2][2][CUREALTERMS];

// Principal square root and logarithm with an imaginary part of -0.0 taken as +0.0, so that a
// point on a chord lands on the upper side of the cut.
cdouble cuSqrt(cdouble z);
cdouble cuLog(cdouble z);

// Tip element e: tip flag, straight length and slope; nothing else.
void CUGEOMTIP(int e);
// Straight or curved element e: every geometry value and basis set. A curved element whose arc
// point lies at CUMAXARCREACH of the circle on the chord or beyond (|G| >= 0.495) is refused
// with the error line "MODULUS OF GAMMA TO LARGE" (false, G, DYMIMA and the sets not stored);
// one whose arc point
// lies on the chord, or with |G| below 1e-8, is made straight.
LOGICAL CUGEOMCURVE(int e);
// BIG G from the end angles J (start node) and K (end node); 0 when both are 0.
void CUGAMMA(cdouble& G, double J, double K);
// Coefficients c[0..2n-2] in BIGZ of sum e[m] LAMBDA^m, m = 0..n-1, by Horner's scheme in LAMBDA
// (no division by G, so gently curved elements keep their digits).
void cuLambdaPoly(const double* e, int n, const cdouble& G, cdouble* c);
// Regular part of P log((BIGZ - 1)/(BIGZ + 1)) for P = sum c[j] BIGZ^j (nc terms):
// out[p] = 2 sum_m c[p+1+2m]/(2m+1), p = 0..nc-2.
void cuRegularPart(const cdouble* c, int nc, cdouble* out);
// Its series part, coefficients of BIGZ^-q for q = first..last: -2 sum c[j]/(j+q), j+q odd.
void cuSeriesPart(const cdouble* c, int nc, int first, int last, cdouble* out);
// Coefficients c[0..6] in BIGZ of sum a[j] LAMBDA^j, LAMBDA = G BIGZ^2 + BIGZ - G.
void CUBASISZ(const double a[4], const cdouble& G, cdouble c[7]);
// First complex set: coefficient p = 2 (c[p+1] + c[p+3]/3 + c[p+5]/5), p = 0..5.
void CUNEARCOEF(const cdouble c[7], cdouble out[6]);
// Second complex set for q = first..last into out[0..last-first]: -2 sum c[j]/(j+q), j+q odd.
void CUFARCOEF(const cdouble c[7], int first, int last, cdouble* out);

}  // namespace core
