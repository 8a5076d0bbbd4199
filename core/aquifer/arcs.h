// Arc geometry of string segments: the arc parameters of a tip, the arc point for a parameter,
// the nearest arc point, tests of a point against a segment, the direction sector of a movement,
// and the changed-by-core flag of the curvilinear family.
//
// A segment runs from z1 to z2; Z = CMAPLOC(z, z1, z2) is a point's local coordinate (z1 at -1,
// z2 at +1). A curved segment carries the complex arc parameter a and the real arc parameter r
// (both 0 for a straight one). The arc is the curve from z1 to z2 on which t = Z + a(Z^2 - 1) is
// real; t runs from -1 at z1 to +1 at z2, and the tangents at the nodes pass through the tip.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Arc parameters a and r of the tip zt and the two half-angles atan(Yt/(1 + Xt)) and
// atan(Yt/(1 - Xt)). A tip at local X = +-1 is moved to +-1.00001, one on the chord's line lifted
// to Y = 0.00001.
void CUARCPARAMS(const cdouble& z1, const cdouble& zt, const cdouble& z2, cdouble& a, double& r,
                 double& alpha1, double& alpha2);
// The arc point for the parameter t (its imaginary part 0 in every caller). The root of
// aZ^2 + Z - a - t = 0 on the arc's side of the chord, with the margin 0.0001 on r. For a = 0 (a
// straight segment) the point on the chord, CMAPGLOB(t, z1, z2).
void CUARCPOINT(cdouble& point, const cdouble& t, const cdouble& a, double r, const cdouble& z1,
                const cdouble& z2);
// The arc point nearest to z (the node itself beyond either end) and its distance from z; true
// when the tolerance is greater than the distance.
LOGICAL CUARCPOINTAT(const cdouble& z, const cdouble& z1, const cdouble& z2, const cdouble& a,
                     double r, cdouble& point, double& distance, double tolerance);
// True when z lies beyond z2 along the chord (local X > 1 + 0.0001 in single precision); then the
// projection of z onto the chord's line. False leaves the projection alone.
LOGICAL LFCUPASTEND(const cdouble& z, const cdouble& z1, const cdouble& z2, cdouble& projection);
// False when s > pi - |arg(Z - 1)|: the angle at z2 between the way back to z1 and the way to z is
// smaller than s. True otherwise.
LOGICAL LFCUARGTEST(const cdouble& z, const cdouble& z1, const cdouble& z2, double s);
// Sector 1 to 8 of the movement from p to q in the segment's local frame (1 when p = q).
int CUDIRECTION(const cdouble& z1, const cdouble& z2, const cdouble& p, const cdouble& q);
// r from a: with d = 1/(2|a|), (Im a/|a|)(d - sqrt(d^2 - 1)) when d >= 1, else 1; 0 for a = 0.
double CUARCRPARAM(const cdouble& a);

// Changed-by-core flag of the curvilinear family, stored with the number of curvilinear
// element strings at the moment it is set.
LOGICAL LFCUCHANGED();
void CUSETCHANGED(LOGICAL flag);

// Shared with the string store.
// a and r of the tip's local coordinate Zt, the half-angles computed without any nudge.
void cuArcFromLocalTip(const cdouble& Zt, cdouble& a, double& r, double& alpha1, double& alpha2);
// CUARCPOINT with the margin of the root choice given.
void cuArcPoint(cdouble& point, const cdouble& t, const cdouble& a, double r, const cdouble& z1,
                const cdouble& z2, double margin);

}  // namespace core
