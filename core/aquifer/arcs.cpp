/*
 * Converts between the tip of a curved string segment, its arc parameters and points on the arc,
 * and classifies points and movements relative to a segment. The work is done in the segment's
 * local frame: CMAPLOC takes points into it and CMAPGLOB brings results back. CUARCPARAMS turns a
 * tip into a and r, which the point functions then need together, since r picks the right root of
 * the arc's quadratic. The changed flag is the only state kept here.
 */
#include "core/aquifer/arcs.h"

#include <cmath>
#include <numbers>

#include "core/aquifer/module_state.h"
#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"

namespace core {

using namespace detail::arcs;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kArcMargin = 0.0001;

}  // namespace

namespace detail::arcs {
CuChanged g_changed;
}  // namespace detail::arcs

namespace {

// Argument in (-pi, pi]: a movement straight back along the real axis gives pi whatever the sign
// of its zero imaginary part.
double argument(const cdouble& w) {
  const double theta = std::atan2(w.imag(), w.real());
  return theta <= -kPi ? kPi : theta;
}

cdouble local(const cdouble& z, const cdouble& z1, const cdouble& z2) {
  cdouble Z;
  CMAPLOC(Z, z, z1, z2);
  return Z;
}

}  // namespace

void cuArcFromLocalTip(const cdouble& Zt, cdouble& a, double& r, double& alpha1, double& alpha2) {
  const double X = Zt.real(), Y = Zt.imag();
  alpha1 = std::atan(Y / (1.0 + X));
  alpha2 = std::atan(Y / (1.0 - X));
  CUGAMMA(a, alpha1, alpha2);
  r = CUARCRPARAM(a);
}

void CUARCPARAMS(const cdouble& z1, const cdouble& zt, const cdouble& z2, cdouble& a, double& r,
                 double& alpha1, double& alpha2) {
  const cdouble Zt = local(zt, z1, z2);
  double X = Zt.real(), Y = Zt.imag();
  // At X = 1 or -1 one of the half-angle quotients would divide by zero; the nudge keeps the tip
  // on its own side.
  if (std::fabs(X) == 1.0) X = std::copysign(1.00001, X);
  if (Y == 0.0) Y = 0.00001;
  cuArcFromLocalTip({X, Y}, a, r, alpha1, alpha2);
}

double CUARCRPARAM(const cdouble& a) {
  const double m = std::abs(a);
  if (m == 0.0) return 0.0;  // a straight segment
  const double d = 1.0 / (2.0 * m);
  // For a = 0.4i, d = 1.25 and the root is 0.75, so r = 0.5: the height at which this arc passes
  // over the middle of the chord. The sign follows Im a.
  if (d >= 1.0) return (a.imag() / m) * (d - std::sqrt(d * d - 1.0));
  return 1.0;
}

void cuArcPoint(cdouble& point, const cdouble& t, const cdouble& a, double r, const cdouble& z1,
                const cdouble& z2, double margin) {
  if (a == 0.0) {  // no arc: the point on the chord
    CMAPGLOB(point, t, z1, z2);
    return;
  }
  // The quadratic's solution divided through by a, which is why a = 0 has to leave earlier.
  const cdouble s = cuSqrt(1.0 / (a * a) + 4.0 * t / a + 4.0);
  const cdouble B = -1.0 / (2.0 * a);
  const cdouble C = s / 2.0;
  cdouble Z = B + C;
  // Takes the other root when this one lies beyond the arc's height r. For a = 0.4i, r = 0.5 and t
  // = 0 the roots are 2i and 0.5i, and 0.5i is chosen whichever sign cuSqrt returns. The margin
  // keeps rounding from rejecting a point at the top of the arc.
  if ((r > 0.0 && Z.imag() > r + margin) || (r < 0.0 && Z.imag() < r - margin)) Z = B - C;
  CMAPGLOB(point, Z, z1, z2);
}

void CUARCPOINT(cdouble& point, const cdouble& t, const cdouble& a, double r, const cdouble& z1,
                const cdouble& z2) {
  cuArcPoint(point, t, a, r, z1, z2, kArcMargin);
}

LOGICAL CUARCPOINTAT(const cdouble& z, const cdouble& z1, const cdouble& z2, const cdouble& a,
                     double r, cdouble& point, double& distance, double tolerance) {
  const cdouble Z = local(z, z1, z2);
  const double X = Z.real(), Y = Z.imag();
  // The real part of Z + a(Z^2 - 1); the imaginary part, zero on the arc itself, is dropped.
  const double t = X + a.real() * (X * X - Y * Y - 1.0) - a.imag() * 2.0 * X * Y;
  if (t <= -1.0)
    point = z1;
  else if (t >= 1.0)
    point = z2;
  else
    CUARCPOINT(point, cdouble(t, 0.0), a, r, z1, z2);
  distance = std::abs(z - point);
  return LF(tolerance > distance);
}

LOGICAL LFCUPASTEND(const cdouble& z, const cdouble& z1, const cdouble& z2, cdouble& projection) {
  static const double kLimit = 1.0 + static_cast<double>(0.0001f);
  const double X = local(z, z1, z2).real();
  if (!(X > kLimit)) return LFALSE;
  CMAPGLOB(projection, cdouble(X, 0.0), z1, z2);
  return LTRUE;
}

LOGICAL LFCUARGTEST(const cdouble& z, const cdouble& z1, const cdouble& z2, double s) {
  // Subtracting 1 puts the origin at z2, where the way back to z1 has argument pi.
  const double theta = argument(local(z, z1, z2) - 1.0);
  return LF(!(s > kPi - std::fabs(theta)));
}

int CUDIRECTION(const cdouble& z1, const cdouble& z2, const cdouble& p, const cdouble& q) {
  // The difference of local coordinates leaves only the movement relative to the chord: along z1
  // to z2 the angle is 0, sector 5.
  const cdouble w = local(q, z1, z2) - local(p, z1, z2);
  if (std::abs(w) == 0.0) return 1;
  const double theta = argument(w);
  const double half = kPi / 2.0;
  if (theta >= 0.0 && theta < 0.8) return 5;
  if (theta >= 0.8 && theta < half) return 4;
  if (theta >= half && theta < 2.4) return 3;
  if (theta >= 2.4 && theta < kPi) return 2;
  if (theta >= -0.8 && theta < 0.0) return 6;
  if (theta >= -half && theta < -0.8) return 7;
  if (theta >= -2.4 && theta < -half) return 8;
  if (theta >= -kPi && theta < -2.4) return 1;
  return 3;  // theta = pi
}

LOGICAL LFCUCHANGED() { return g_changed.flag; }

void CUSETCHANGED(LOGICAL flag) {
  // The string count is stored whether the flag is being set or cleared.
  g_changed.flag = flag;
  g_changed.count = CUGETNSTR();
}

}  // namespace core
