// Contributions of the manual well-area elements at a point: the side potentials of the active
// sides, the truncated Bessel area term, the well's logarithm, and their derivatives and the
// leakage. Everything reads the derived values of WMSETUP.
#include <algorithm>
#include <cmath>

#include "core/numerics/cmap.h"
#include "core/numerics/dilog.h"
#include "core/output/plotwin.h"
#include "core/shell/modelstate.h"
#include "core/warel/bessel.h"
#include "core/warel/wmdata.h"

namespace core {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TWOPI = 6.283185307179586;
// 2 pi less 0.001, so rounding in the angle sum does not reject an interior point.
constexpr double WINDING = 6.282185307179586;

bool present(int i, int layer) {
  // The range test comes first because layer is used as an index.
  return layer >= 1 && layer <= MAXWMLAYERS && isTrue(WMDATA.LAYPRESENT[i][layer]);
}

cdouble poly(int n, const cdouble* c, const cdouble& Z) {
  cdouble out;
  CPOLY(out, n, c, Z);
  return out;
}

cdouble polyDer(int n, const cdouble* c, const cdouble& Z) {
  cdouble out;
  CPOLYDER(out, n, c, Z);
  return out;
}

// The end expansion at the start (s = -1: Z + 1, eA, cA) or at the end (s = +1: Z - 1, eB, cB):
// ln(W) W E(W) - (lc + 2 pi i k) c, the branch index k keeping the logarithm principal.
cdouble endExpansion(const cdouble& Z, double s, const cdouble* rec, const cdouble& lc) {
  const cdouble W = Z - s;
  // At the end itself W ln W has the limit zero, so just the constant part is left.
  if (std::abs(W) <= RTINY()) return -lc * rec[0];
  const cdouble l = std::log(W);
  // ln W + lc has to equal the principal ln(z - zA), or ln(z - zB) at the other end, as the other
  // branches use it. Angles 3 and 1 add up to 4, above pi, so k = -1 brings the sum to 4 - 2 pi,
  // about -2.28.
  const double theta = l.imag() + lc.imag();
  const double k = theta > PI ? -1.0 : (theta <= -PI ? 1.0 : 0.0);
  return l * W * poly(WMNEAR - 1, rec + 1, W) - (lc + cdouble{0.0, TWOPI * k}) * rec[0];
}

// Omega_j(z) of an active side.
cdouble sidePotential(const cdouble& z, int j, int i) {
  // One of three forms is chosen by the local coordinate Z: an inverse power series far away, the
  // direct kernels near the side, and an end expansion close to either end. They represent the
  // same function, so a change of sign or branch in one has to be matched in the others.
  WmData& d = WMDATA;
  const cdouble zA = d.ZA[i][j], zB = d.ZB[i][j];
  cdouble Z;
  CMAPLOC(Z, z, zA, zB);
  const cdouble c = d.CFAC;
  const cdouble cA = d.ENDA[i][j][0], cB = d.ENDB[i][j][0];
  if (std::abs(Z) > d.FARRAD) {
    const cdouble w = 1.0 / Z;
    // The series starts at 1/Z and cannot represent a logarithm, so the two end logarithms are
    // added explicitly.
    return w * poly(d.NFAR, d.QFAR[i][j], w) - c * (cA * std::log(z - zA) + cB * std::log(z - zB));
  }
  const cdouble a2 = poly(WMNEAR - 1, d.ALFA2[i][j], Z);
  const cdouble a1 = poly(WMNEAR, d.ALFA1[i][j], Z);
  const cdouble be = poly(WMNEAR, d.BETA[i][j], Z);
  const double dj = d.DOFF[i][j];
  const cdouble P = d.POLE[i][j], Pc = std::conj(P);
  // The side is 2 long in the local coordinate, so a SINGRAD of 0.1 is a twentieth of its length.
  const bool nearStart = std::abs(Z + 1.0) < d.SINGRAD;
  const bool nearEnd = !nearStart && std::abs(Z - 1.0) < d.SINGRAD;
  cdouble bracket;
  if (!nearStart && !nearEnd) {
    const cdouble* l = d.POLELOG[i][j];
    const cdouble* lc = d.POLELOGC[i][j];
    const double tol = WMSMALLDIST() / d.SIDELEN[i][j];
    LOGICAL online = LFALSE;
    cdouble K1, K2;
    LI2KERNEL(K1, Z, P, -1.0, 1.0, l[0], l[1], l[2], l[3], d.SINGRAD, d.TERMN, online, tol);
    const bool first = isTrue(online);
    // Records that the point lies on this side, so the area term evaluated later in WMOMEGA counts
    // it as inside the element.
    WMMARKINSIDE(online, i);
    LI2KERNEL(K2, Z, Pc, -1.0, 1.0, lc[0], lc[1], lc[2], lc[3], d.SINGRAD, d.TERMN, online, tol);
    if (isTrue(online)) {
      WMMARKINSIDE(online, i);
      // When just the second kernel finds the point on the line, the first was computed without
      // that finding; it is repeated with the flag raised so that both agree.
      if (!first) LI2KERNEL(K1, Z, P, -1.0, 1.0, l[0], l[1], l[2], l[3], d.SINGRAD, d.TERMN, online, tol);
    }
    bracket = be * (std::log(Z - 1.0) - std::log(Z + 1.0)) - cA * std::log(z - zA) -
              cB * std::log(z - zB) + (a1 - dj) * K1 + (a1 + dj) * K2;
  } else {
    // The flags must be up before the two kernel calls, since WMSIDEKERNEL reads them to leave out
    // the logarithm of the near end.
    d.LSTARTFLAG = LF(nearStart);
    d.LENDFLAG = LF(nearEnd);
    cdouble S1, S2;
    WMSIDEKERNEL(S1, 1, Z, j, i);
    WMSIDEKERNEL(S2, 2, Z, j, i);
    // WMSIDEKERNEL enters with the opposite sign to LI2KERNEL in the branch above.
    const cdouble kernels = -(a1 - dj) * S1 - (a1 + dj) * S2;
    if (nearStart)
      bracket = endExpansion(Z, -1.0, d.ENDA[i][j], d.LOGC[i][j]) + be * std::log(Z - 1.0) -
                cB * std::log(z - zB) + kernels;
    else
      bracket = endExpansion(Z, 1.0, d.ENDB[i][j], d.LOGC[i][j]) - be * std::log(Z + 1.0) -
                cA * std::log(z - zA) + kernels;
  }
  // WMSIDEDISCH calls the same kernel and needs both end logarithms, so the flags must not stay
  // raised.
  d.LSTARTFLAG = d.LENDFLAG = LFALSE;
  return a2 + c * bracket;
}

// The kernel derivative D(Q) for the P set (selector 1) or the conj(P) set (2).
cdouble kernelDer(int selector, const cdouble& Z, int j, int i) {
  cdouble out;
  WMSIDEKERNELDER(out, selector, Z, j, i);
  return out;
}

// Laplacian factor of the truncated Bessel function, divided by omega^2.
double leakFactor(double x) {
  const WmData& d = WMDATA;
  // K0 is its own Laplacian, and a power t^m with t = (x/2)^2 has the Laplacian m^2 t^(m-1); POWM
  // = 6 gives 36 t^5. K0 is infinite at x = 0, which WMAREALAPL avoids by holding the distance at
  // the well radius.
  const double h = 0.5 * x, t = h * h;
  const double k0 = BESSELK0(x);
  return k0 + d.C1 * d.POWM * d.POWM * RPOWI(t, d.POWM - 1) +
         d.C2 * d.POWN * d.POWN * RPOWI(t, d.POWN - 1);
}

// dF/dr of the area term at scaled distance x, or 0 where the term has no slope.
double areaSlope(const cdouble& z, int i) {
  const WmData& d = WMDATA;
  // WMAREATERM is constant within the well radius, so its slope there is zero.
  if (std::abs(z - d.ZWELL[i]) < d.RWELL[i]) return 0.0;
  const double x = d.OMEGA[i] * std::abs(z - d.ZWELL[i]);
  // The distance test comes first and spares the angle sum for points beyond the cut-off.
  if (x > d.R0 || !WMINSIDE(z, i)) return 0.0;
  return -d.OMEGA[i] * WMBESSELK1(x);
}

}  // namespace

void WMMARKINSIDE(const LOGICAL& flag, int i) {
  WmData& d = WMDATA;
  // A false flag leaves the result alone, so a finding on one side survives the calls for the
  // element's other sides.
  if (isTrue(flag) && d.INSIDEEL == i && d.INSIDENEVAL == GETNEVAL()) d.LINSIDECACHE = LTRUE;
}

double WMSMALLDIST() { return static_cast<double>(PLWINDIST(1e-5f)); }

double WMAREATERM(const cdouble& z, int i) {
  const WmData& d = WMDATA;
  if (isTrue(d.LNOAREA)) return 0.0;
  const double r = std::abs(z - d.ZWELL[i]);
  // Tested before the cut-off and the element, so within the well radius neither of them matters.
  if (r < d.RWELL[i]) return WMBESSELK0(d.OMEGA[i] * d.RWELL[i]);
  const double x = d.OMEGA[i] * r;
  return x < d.R0 && WMINSIDE(z, i) ? WMBESSELK0(x) : 0.0;
}

double WMAREADERIV(const cdouble& z, int i) { return areaSlope(z, i); }

void WMAREAGRAD(cdouble& out, const cdouble& z, int i) {
  out = 0.0;
  const double c = areaSlope(z, i);
  // Also avoids dividing by a zero distance at the centre of a well with a positive radius.
  if (c == 0.0) return;
  const cdouble dz = z - WMDATA.ZWELL[i];
  // The conjugate unit vector turns the radial slope into dF/dx - i dF/dy: a slope of -2 at dz = 3
  // + 4i gives -1.2 + 1.6i.
  out = c * std::conj(dz) / std::abs(dz);
}

double WMAREALAPL(const cdouble& z, int i) {
  const WmData& d = WMDATA;
  const double x = d.OMEGA[i] * std::max(std::abs(z - d.ZWELL[i]), static_cast<double>(d.RWELL[i]));
  if (x > d.R0 || !WMINSIDE(z, i)) return 0.0;
  // leakFactor works in the scaled distance x = omega r, so two derivatives in r bring in omega
  // squared.
  return d.OMEGA[i] * d.OMEGA[i] * leakFactor(x);
}

void WMSIDEOMEGA(cdouble& out, const cdouble& z, int j, int i) {
  out = isTrue(WMDATA.LACTIVE[i][j]) ? sidePotential(z, j, i) : cdouble{0.0};
}

void WMSIDEBVAL(double x, const double* a, double* b, double d, const cdouble& Q) {
  // Zeroed first so that the polynomial returns the sum of the other terms, which must already be
  // filled; b[0] then takes up the remainder. For real x, the squared modulus of x - Q is the
  // product |(x - Q)(x - conj Q)|.
  b[0] = 0.0;
  const double bx = RPOLY(WMNEAR, b, x);
  b[0] = d * (std::arg(x - Q) - std::arg(x - std::conj(Q))) -
         std::log(std::norm(x - Q)) * RPOLY(WMNEAR, a, x) - bx;
}

void WMCLEARINSIDE(int i) {
  WmData& d = WMDATA;
  d.INSIDEEL = i;
  d.INSIDENEVAL = GETNEVAL();
  d.LINSIDECACHE = LFALSE;
}

LOGICAL WMGETINSIDE(int i) {
  const WmData& d = WMDATA;
  // False means that nothing is recorded, not that the point is outside; WMINSIDE then goes on to
  // the angle sum.
  return d.INSIDEEL == i && d.INSIDENEVAL == GETNEVAL() ? d.LINSIDECACHE : LFALSE;
}

bool WMINSIDE(const cdouble& z, int i) {
  // For a point on a side the angle may come out as pi or -pi by rounding, so a recorded finding
  // is taken before the sum.
  if (isTrue(WMGETINSIDE(i))) return true;
  const WmData& d = WMDATA;
  double sum = 0.0;
  for (int k = 1; k <= d.NCORNER[i]; ++k) {
    const cdouble& z1 = d.CORNER[i][k];
    const cdouble& z2 = d.CORNER[i][k + 1];
    // Coinciding corners have no local coordinate, as the side length would be a divisor of zero.
    if (z1 == z2) {  // a boundary of one corner
      if (std::abs(z - z1) <= DTINY()) return true;
      continue;
    }
    cdouble Z;
    CMAPLOC(Z, z, z1, z2);
    // At a corner the angle is undefined, so the point counts as inside.
    if (std::abs(Z - 1.0) <= DTINY() || std::abs(Z + 1.0) <= DTINY()) return true;
    sum += std::arg((Z - 1.0) / (Z + 1.0));
  }
  // The corners must run counter-clockwise: the centre of a square then sums four angles of pi/2
  // to 2 pi, while clockwise corners give -2 pi and fail.
  return sum >= WINDING;
}

void WMSIDEVALUE(cdouble& out, const cdouble& z, int j, int i) {
  const WmData& d = WMDATA;
  out = 0.0;
  if (!isTrue(d.LACTIVE[i][j])) return;
  cdouble Z;
  CMAPLOC(Z, z, d.ZA[i][j], d.ZB[i][j]);
  const cdouble A = poly(WMNEAR, d.ALFA1[i][j], Z);
  const cdouble B = poly(WMNEAR, d.BETA[i][j], Z);
  cdouble u = Z - d.POLE[i][j], v = Z - std::conj(d.POLE[i][j]);
  // A small stand-off replaces a zero distance from the pole, so the logarithms below stay finite.
  if (std::abs(u) < RTINY()) u = 1e-10;
  if (std::abs(v) < RTINY()) v = 1e-10;
  out = B + A * std::log(u * v) - d.DOFF[i][j] * (std::log(u) - std::log(v));
}

cdouble WMOMEGA(int layer, const cdouble& z) {
  WmData& d = WMDATA;
  cdouble out = 0.0;
  for (int i = 1; i <= d.NWM; ++i) {
    // The order matters: the cache is cleared for this element, the sides may then mark the point
    // as on their line, and WMAREATERM reads that mark afterwards.
    WMCLEARINSIDE(i);
    if (!present(i, layer)) continue;
    cdouble S = 0.0;
    for (int j = 1; j <= d.NCORNER[i]; ++j)
      if (isTrue(d.LACTIVE[i][j])) S += sidePotential(z, j, i);
    const double r = std::abs(z - d.ZWELL[i]);
    const double rw = d.RWELL[i];
    const bool inScreen = r < rw;
    const double A = WMAREATERM(z, i);
    cdouble G = 0.0;
    // Within the well radius the logarithm is held at its real value on the radius, so the real
    // part is continuous there: OMEGA = 0.01 and a radius of 0.5 give ln 0.005, about -5.3.
    if (isTrue(d.LINSIDE[i]))
      G = inScreen ? cdouble{std::log(d.OMEGA[i] * rw), 0.0} : std::log(d.OMEGA[i] * (z - d.ZWELL[i]));
    out += d.STRENGTH[i] * (S + G + A);
  }
  return out;
}

cfloat WMOMEGAR4(int layer, const cfloat& z) {
  const cdouble w = WMOMEGA(layer, cdouble{z.real(), z.imag()});
  return {static_cast<float>(w.real()), static_cast<float>(w.imag())};
}

void WMSIDEDISCH(cdouble& v, const cdouble& zIn, int j, int i) {
  const WmData& d = WMDATA;
  v = 0.0;
  if (!isTrue(d.LACTIVE[i][j])) return;
  const cdouble zA = d.ZA[i][j], zB = d.ZB[i][j];
  cdouble z = zIn, Z;
  CMAPLOC(Z, z, zA, zB);
  // dZ/dz of the local map. It multiplies the parts differentiated in Z; the end terms are
  // differentiated in z directly and go without it.
  const cdouble dZ = 2.0 / (zB - zA);
  const cdouble c = d.CFAC;
  const cdouble cA = d.ENDA[i][j][0], cB = d.ENDB[i][j][0];
  if (std::abs(Z) > d.FARRAD) {
    cdouble ds;
    CINVSERDER(ds, d.NFAR, d.QFAR[i][j], Z);
    v = dZ * ds - c * (cA / (z - zA) + cB / (z - zB));
    return;
  }
  // The derivative is infinite at an end, so a point within 0.0001 of one is moved to 0.0002
  // beyond it, off the side. z has to move with Z because the end terms use the global coordinate.
  if (std::abs(Z + 1.0) < 0.0001) {
    Z = -1.0002;
    CMAPGLOB(z, Z, zA, zB);
  } else if (std::abs(Z - 1.0) < 0.0001) {
    Z = 1.0002;
    CMAPGLOB(z, Z, zA, zB);
  }
  const cdouble a1 = poly(WMNEAR, d.ALFA1[i][j], Z);
  const cdouble be = poly(WMNEAR, d.BETA[i][j], Z);
  const double dj = d.DOFF[i][j];
  cdouble S1, S2;
  // Relies on both end flags being down, as sidePotential leaves them.
  WMSIDEKERNEL(S1, 1, Z, j, i);
  WMSIDEKERNEL(S2, 2, Z, j, i);
  // Product rule on the bracket of sidePotential; the offset dj is constant, so just a1
  // contributes a derivative in front of the kernels.
  const cdouble bracket = polyDer(WMNEAR, d.BETA[i][j], Z) * (std::log(Z - 1.0) - std::log(Z + 1.0)) +
                          be * (1.0 / (Z - 1.0) - 1.0 / (Z + 1.0)) -
                          polyDer(WMNEAR, d.ALFA1[i][j], Z) * (S1 + S2) -
                          (a1 - dj) * kernelDer(1, Z, j, i) - (a1 + dj) * kernelDer(2, Z, j, i);
  v = dZ * (polyDer(WMNEAR - 1, d.ALFA2[i][j], Z) + c * bracket) -
      c * (cA / (z - zA) + cB / (z - zB));
}

cdouble WMDOMEGA(int layer, const cdouble& z) {
  const WmData& d = WMDATA;
  cdouble out = 0.0;
  for (int i = 1; i <= d.NWM; ++i) {
    if (!present(i, layer)) continue;
    cdouble S = 0.0;
    for (int j = 1; j <= d.NCORNER[i]; ++j) {
      cdouble v;
      WMSIDEDISCH(v, z, j, i);
      S += v;
    }
    const cdouble dz = z - d.ZWELL[i];
    cdouble area, G = 0.0;
    WMAREAGRAD(area, z, i);
    // Within the well radius the logarithm in WMOMEGA is constant, so its derivative is left at
    // zero.
    if (std::abs(dz) >= d.RWELL[i] && isTrue(d.LINSIDE[i])) G = 1.0 / dz;
    out += d.STRENGTH[i] * (S + area + G);
  }
  return out;
}

cdouble WMDISCH(int layer, const cdouble& z) { return -WMDOMEGA(layer, z); }

cfloat WMDISCHR4(int layer, const cfloat& z) {
  const cdouble w = WMDISCH(layer, cdouble{z.real(), z.imag()});
  return {static_cast<float>(w.real()), static_cast<float>(w.imag())};
}

namespace {

double leakSum(int layer, int b, const cdouble& z) {
  const WmData& d = WMDATA;
  double sum = 0;
  for (int i = 1; i <= d.NWM; ++i) {
    // b - layer + 1 is 1 for the layer's top and 2 for its bottom: layer 3 with boundary 4 selects
    // code 2. Another boundary number matches no stored code and gives a sum of zero.
    if (!present(i, layer) || d.LAYCODE[i][layer] != b - layer + 1) continue;
    const double term = d.STRENGTH[i] * WMAREALAPL(z, i);
    // Flux through the bottom is counted with the opposite sign to flux through the top.
    sum += b == layer ? term : -term;
  }
  return sum;
}

}  // namespace

double WMLEAK(int layer, int boundary, const cdouble& z, double /*elevation*/) {
  return leakSum(layer, boundary, z);
}

}  // namespace core
