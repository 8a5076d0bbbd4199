// Derived values of the manual well-area elements, computed from the element table and the
// settings whenever the module changed the elements.
#include <cmath>

#include "core/numerics/cmap.h"
#include "core/numerics/dilog.h"
#include "core/output/plotwin.h"
#include "core/warel/bessel.h"
#include "core/warel/waseries.h"
#include "core/warel/wmdata.h"

namespace core {

namespace {

constexpr double TWOPI = 6.283185307179586;

void setConstants(WmData& d) {
  d.CZERO = 0.0;
  d.HALF = 0.5;
  // This is -i/(2 pi), the factor that sideRecords puts on the regular polynomial and, with its
  // sign turned, on the far-field coefficients.
  d.CFAC = cdouble{0.0, -0.15915494309189535};
  d.ZERO = 0.0;
  d.THREE = 3.0;
  d.SIX = 6.0;
}

// Clips side j of element i to the circle of influence; false when the circle misses it.
bool clipSide(WmData& d, int i, int j, double& X1, double& X2) {
  const double L = d.SIDELEN[i][j];
  if (!(L > 0.0)) return false;  // a side of one corner
  // The side runs from -1 to 1 in local coordinates, so a length r becomes 2r/L, and the circle of
  // radius R0/omega becomes rho. With R0 = 8, omega = 0.01 and L = 2000, rho is 0.8. For a pole at
  // 0.5 + 0.48i, e is 0.64, the circle cuts the line at -0.14 and 1.14, and the active part is
  // -0.14 to 1.
  const double rho = 2.0 * d.R0 / (d.OMEGA[i] * L);
  const double Y = d.POLE[i][j].imag();
  if (std::fabs(Y) >= rho) return false;
  const double e = std::sqrt(rho * rho - Y * Y);
  const double x1 = d.POLE[i][j].real() - e, x2 = d.POLE[i][j].real() + e;
  // The circle may cut the line of the side and still lie wholly beyond one of its ends.
  if (x1 >= 1.0 || x2 <= -1.0) return false;
  X1 = x1 <= -1.0 ? -1.0 : x1;
  X2 = x2 >= 1.0 ? 1.0 : x2;
  return true;
}

void poleLogs(WmData& d, int i, int j) {
  const cdouble P = d.POLE[i][j], Pc = std::conj(P);
  // Logarithms of opposite arguments differ by plus or minus i pi on the principal branch, so both
  // signs are kept. sideRecords relies on entries 0 and 1 being those of the start and the end of
  // the side.
  const cdouble logs[4] = {std::log(-1.0 - P), std::log(1.0 - P), std::log(1.0 + P), std::log(P - 1.0)};
  const cdouble logsc[4] = {std::log(-1.0 - Pc), std::log(1.0 - Pc), std::log(1.0 + Pc),
                            std::log(Pc - 1.0)};
  for (int k = 0; k < 4; ++k) {
    d.POLELOG[i][j][k] = logs[k];
    d.POLELOGC[i][j][k] = logsc[k];
  }
}

// ALFA1, BETA and d of an active side: the truncated Bessel function along the side.
void sideSeries(WmData& d, int i, int j) {
  const double half = d.HALF;
  const cdouble P = d.POLE[i][j];
  // The side's length measured in lambdas. A local distance times a/2 is omega times the true
  // distance, so the powers of a/7.5 and a/4 below are powers of that argument over 3.75 and over
  // 2. With a = 3 and k = 2, A is 0.4 to the fourth, 0.0256.
  const double a = d.OMEGA[i] * d.SIDELEN[i][j];
  d.HDIST[i][j] = P.imag() * d.SIDELEN[i][j] / 2.0;
  const double sigma = d.OMEGA[i] * d.HDIST[i][j];
  const double l = std::log(a / 4.0);
  double T1[WARHOTERMS], T2[WARHOTERMS], T3[WARHOTERMS], T4[WARHOTERMS];
  for (int k = 0; k < WARHOTERMS; ++k) {
    const double A = RPOWI(a / 7.5, 2 * k), B = RPOWI(a / 4.0, 2 * k);
    T1[k] = half * BESSELI0TAB[k] * A;
    T2[k] = d.K0MOD[k] * B - l * BESSELI0TAB[k] * A;
    T3[k] = (a / 4.0) * BESSELI1TAB[k] * A;
    // The last entry is zero because the formula would need K1MOD at index WARHOTERMS.
    T4[k] = k < WARHOTERMS - 1 ? half * (d.K1MOD[k + 1] * (a / 4.0) * B + a * l * BESSELI1TAB[k] * A)
                               : 0.0;
  }
  // W1 and W2 are read over all WMNEAR entries below, so they start at zero in case the polynomial
  // product leaves some unfilled.
  double W1[WMNEAR] = {}, W2[WMNEAR] = {}, W3[WAPOLYTERMS], W4[WAPOLYTERMS];
  WARHOPOLY(P, T3, W3);
  WARHOPOLY(P, T4, W4);
  WARHOPOLY(P, T1, W1);
  WARHOPOLY(P, T2, W2);
  cdouble F;
  double D[WAPOLYTERMS];
  WAINTPOLY(P, W3, F);
  WADIVPOLY(P, W3, D);
  double G[WMNEAR], H[WMNEAR];
  G[0] = -sigma * F.real();
  for (int k = 1; k <= WAPOLYTERMS; ++k) {
    // Integration term by term: the coefficient of power k-1 is divided by k and moves to k. H[0]
    // is the constant of integration and is left to the WMSIDEBVAL call, which therefore has to
    // follow this loop.
    G[k] = sigma * W3[k - 1] / k;
    H[k] = sigma * (W4[k - 1] - D[k - 1]) / k;
  }
  const double dj = -half - sigma * F.imag();
  d.DOFF[i][j] = dj;
  WMSIDEBVAL(-1.0, G, H, dj, P);  // the imaginary part vanishes at the start
  for (int k = 0; k < WMNEAR; ++k) {
    d.ALFA1[i][j][k] = {W1[k], G[k]};
    d.BETA[i][j][k] = {-W2[k], H[k]};
  }
}

// Regular polynomial, far-field coefficients and end records of an active side.
void sideRecords(WmData& d, int i, int j) {
  const cdouble P = d.POLE[i][j], Pc = std::conj(P);
  const cdouble c = d.CFAC;
  const double dj = d.DOFF[i][j];
  cdouble M[WMMOMENTS], Mc[WMMOMENTS], E[WMMOMENTS];
  WMLOGMOMENTS(M, P, -1.0, 1.0);
  WMLOGMOMENTS(Mc, Pc, -1.0, 1.0);
  // These are minus the integrals of the powers over the side: -2 for k = 1, 0 for k = 2, -2/3 for
  // k = 3.
  for (int k = 1; k <= WMMOMENTS; ++k) E[k - 1] = ((k % 2 == 0 ? 1.0 : -1.0) - 1.0) / k;
  cdouble Am[WMNEAR], Ap[WMNEAR];
  for (int k = 0; k < WMNEAR; ++k) Am[k] = Ap[k] = d.ALFA1[i][j][k];
  // The two copies differ only in the constant term, by the offset that sideSeries left in DOFF.
  // The lowered one goes with the pole, the raised one with its conjugate.
  Am[0] -= dj;
  Ap[0] += dj;
  cdouble X1[WMNEAR - 1], X2[WMNEAR - 1], X3[WMNEAR - 1];
  WMCORR13(X1, Am, M);
  WMCORR13(X2, Ap, Mc);
  WMCORR13(X3, d.BETA[i][j], E);
  for (int k = 0; k < WMNEAR - 1; ++k) d.ALFA2[i][j][k] = c * (X1[k] + X2[k] - X3[k]);
  cdouble Y1[WMNEAR], Y2[WMNEAR], Y3[WMNEAR];
  WMCORR14(Y1, Am, M);
  WMCORR14(Y2, Ap, Mc);
  WMCORR14(Y3, d.BETA[i][j], E);
  // Stored negated: the far series then continues the near field at the FAR radius; with the
  // other sign the side's potential jumps there.
  for (int k = 0; k < WMNEAR; ++k) d.QFAR[i][j][k] = -c * (Y1[k] + Y2[k] - Y3[k]);
  // The logarithm of half the active side as a complex number, so it carries both its scale and
  // its direction.
  d.LOGC[i][j] = std::log((d.ZB[i][j] - d.ZA[i][j]) / 2.0);
  const cdouble* l = d.POLELOG[i][j];
  const cdouble* lc = d.POLELOGC[i][j];
  const cdouble LA = -(l[0] + lc[0]), LB = l[1] + lc[1];
  cdouble SA[WMNEAR], SB[WMNEAR];
  for (int k = 0; k < WMNEAR; ++k) {
    SA[k] = LA * d.ALFA1[i][j][k] - d.BETA[i][j][k];
    SB[k] = LB * d.ALFA1[i][j][k] + d.BETA[i][j][k];
  }
  SA[0] += dj * (l[0] - lc[0]);
  SB[0] -= dj * (l[1] - lc[1]);
  // The two series are moved to the ends of the side, -1 and 1, where the logarithms used above
  // belong.
  WMTAYLORSHIFT(d.ENDA[i][j], -1.0, SA);
  WMTAYLORSHIFT(d.ENDB[i][j], 1.0, SB);
}

// Imaginary part of side k's value at the end of its active part.
double endValue(int k, int i) {
  cdouble v;
  WMSIDEVALUE(v, WMDATA.ZB[i][k], k, i);
  return v.imag();
}

}  // namespace

// Works in an order that must be kept: geometry and clipping first, then the truncated Bessel
// coefficients, then the series of the sides, their continuity constants and last their records.
// sideSeries needs K0MOD and K1MOD, and sideRecords needs BETA with its constant already added.
void WMSETUP() {
  WmData& d = WMDATA;
  DILOGTABINIT();
  setConstants(d);
  WMDILOGTABINIT();
  d.ONE = 1.0;
  d.TWO = 2.0;
  for (int i = 1; i <= d.NWM; ++i) {
    const int nc = d.NCORNER[i];
    // With the first corner repeated, side nc runs from the last corner back to the first without
    // a special case.
    d.CORNER[i][nc + 1] = d.CORNER[i][1];
    for (int k = 1; k <= nc; ++k) {
      const cdouble z1 = d.CORNER[i][k], z2 = d.CORNER[i][k + 1];
      d.SIDELEN[i][k] = std::abs(z2 - z1);
      // Coinciding corners give no mapping. Their zero length makes clipSide refuse the side
      // before it looks at the pole.
      if (z1 != z2) CMAPLOC(d.POLE[i][k], d.ZWELL[i], z1, z2);
    }
    WMCLEARINSIDE(0);
    d.LINSIDE[i] = LF(WMINSIDE(d.ZWELL[i], i));
    for (int j = 1; j <= nc; ++j) {
      double X1 = -1.0, X2 = 1.0;
      const bool active = clipSide(d, i, j, X1, X2);
      d.LACTIVE[i][j] = LF(active);
      if (!active) continue;
      const cdouble z1 = d.CORNER[i][j], z2 = d.CORNER[i][j + 1];
      d.X1[i][j] = X1;
      d.X2[i][j] = X2;
      d.ZA[i][j] = z1;
      d.ZB[i][j] = z2;
      // An end that was not clipped keeps its corner exactly, free of rounding from the mapping.
      if (X1 > -1.0) CMAPGLOB(d.ZA[i][j], X1, z1, z2);
      if (X2 < 1.0) CMAPGLOB(d.ZB[i][j], X2, z1, z2);
    }
    for (int j = 1; j <= nc; ++j) {
      if (!isTrue(d.LACTIVE[i][j])) continue;
      // From here on POLE and SIDELEN refer to the active part and no longer to the whole side. In
      // the example at clipSide the length of 2000 becomes 1.14/2 times 2000, or 1140.
      CMAPLOC(d.POLE[i][j], d.ZWELL[i], d.ZA[i][j], d.ZB[i][j]);
      d.SIDELEN[i][j] = std::abs(d.ZB[i][j] - d.ZA[i][j]);
      poleLogs(d, i, j);
    }
  }
  BESSELTRUNCATE(d.R0, d.POWM, d.POWN, d.C0, d.C1, d.C2, d.K0MOD, d.K1MOD);
  for (int i = 1; i <= d.NWM; ++i) {
    const int nc = d.NCORNER[i];
    for (int j = 1; j <= nc; ++j)
      if (isTrue(d.LACTIVE[i][j])) sideSeries(d, i, j);
    // Continuity of the imaginary part from each active side to the next.
    d.JCONT[i][1] = 0.0;
    int last = 0;
    for (int j = 1; j <= nc; ++j) {
      if (!isTrue(d.LACTIVE[i][j])) continue;
      if (j >= 2) {
        // The imaginary part of a side starts at zero, so adding the end value of the previous
        // active side joins the two. That side must already carry its own constant, which is why
        // the sides go in ascending order and inactive ones are passed over.
        d.JCONT[i][j] = last > 0 ? endValue(last, i) : 0.0;
        d.BETA[i][j][0] += cdouble{0.0, d.JCONT[i][j]};
      }
      last = j;
    }
    if (last > 0) d.CLOSEVAL[i] = endValue(last, i);
    for (int j = 1; j <= nc; ++j)
      if (isTrue(d.LACTIVE[i][j])) sideRecords(d, i, j);
    const double x = d.OMEGA[i] * static_cast<double>(d.RWELL[i]);
    // The discharge through the screen fixes the factor. For a small x the product x K1(x) tends
    // to 1, so a Q of 100 gives about -15.9.
    d.STRENGTH[i] = -static_cast<double>(d.QWELL[i]) / (TWOPI * x * WMBESSELK1(x));
  }
}

}  // namespace core
