/*
 * Evaluates, for order n, T_(n-1)(Z) and the integral of T_(n-1)(t)/(t - Z) over t from -1 to 1,
 * with its derivative. Each order's power, near and far coefficients are built in CHEBTAB on first
 * use through buildOrder and then reused. Inside radius R the integral is P log((Z - 1)/(Z + 1)) +
 * Q, with Q from the near row; outside it is a series in 1/Z from the far row. The coefficient
 * routines at the end also work on arrays supplied by the caller.
 */
#include "core/numerics/chebyshev.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/numerics/complexops.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

ChebTab CHEBTAB{};

namespace {

// Power coefficients of T_(n-1), 1 <= n <= 100, by T_(k+1) = 2x T_k - T_(k-1) in the two work rows.
void chebPower(double* coef, int n) {
  if (n == 1) {
    coef[0] = 1.0;
    return;
  }
  if (n == 2) {
    coef[0] = 0.0;
    coef[1] = 1.0;
    return;
  }
  double* prev = CHEBTAB.prev;
  double* cur = CHEBTAB.cur;
  // The in-place step subtracts prev[j] beyond the degree of T_(k-1), so leftovers from an earlier
  // order would corrupt the result. For n = 3 one step gives (-1, 0, 2).
  for (int j = 0; j <= MAXCHEBORDER; ++j) prev[j] = cur[j] = 0.0;
  prev[0] = 1.0;
  cur[1] = 1.0;
  // cur holds T_k (k + 1 coefficients); T_(k+1) replaces T_(k-1) in place.
  for (int k = 1; k < n - 1; ++k) {
    prev[0] = -prev[0];
    for (int j = 1; j <= k + 1; ++j) prev[j] = 2.0 * cur[j - 1] - prev[j];
    std::swap(prev, cur);
  }
  for (int j = 0; j < n; ++j) coef[j] = cur[j];
}

// The near and far rows are derived from the power row, so that comes first and the flag last. The
// far row is filled to its full length, which lets one build serve any nfar.
void buildOrder(int n) {
  const int i = n - 1;
  if (isTrue(CHEBTAB.built[i])) return;
  chebPower(CHEBTAB.power[i], n);
  NEARCOEF(n, CHEBTAB.power[i], CHEBTAB.nearRow[i]);
  FARCOEF(n, MAXCHEBFAR, CHEBTAB.power[i], CHEBTAB.farRow[i]);
  CHEBTAB.built[i] = LTRUE;
}

// Order and far-field count within the tables; false when there is nothing to evaluate.
bool tableArgs(int& n, int& nfar) {
  if (n < 1) return false;
  if (n > MAXCHEBORDER) n = MAXCHEBORDER;
  if (nfar > MAXCHEBFAR) nfar = MAXCHEBFAR;
  buildOrder(n);
  return true;
}

// log((Z - 1)/(Z + 1)) at Z, or at Z + 4i tol when Z lies within tol of an end point.
cdouble endShift(const cdouble& Z, double tol) {
  // The test along the real axis is strict, so tol = 0 shifts nothing. With tol = 0.001, Z = 1
  // becomes 1 + 0.004i.
  if (std::fabs(Z.imag()) <= tol &&
      (std::fabs(Z.real() - 1.0) < tol || std::fabs(Z.real() + 1.0) < tol))
    return {Z.real(), Z.imag() + 4.0 * tol};
  return Z;
}

cdouble logRatio(const cdouble& Z) {
  return std::log(cx::div(cdouble{Z.real() - 1.0, Z.imag()}, cdouble{Z.real() + 1.0, Z.imag()}));
}

}  // namespace

void tpolycoef(double* coef, int n) {
  if (n > MAXCHEBORDER) {
    FText<200> text("tschebyshev polynomial order is too large in tpolycoef");
    DUMPMODELANDSTOP(text.view());
  }
  if (n < 1) return;
  chebPower(coef, n);
}

// The caller's nfar is reduced in place, but a reduced n stays local. Calling this first is
// optional, since the evaluators build a missing order themselves.
void CHEBTABLES(int n, int& nfar) {
  if (nfar > MAXCHEBFAR) {
    writeLines(3, {"+++THE ORDER OF THE FAR-FIELD EXPANSION OF THE CHEBYCHEV POLYNOMIALS",
                   "IS TOO LARGE; IT HAS BEEN REDUCED TO " + fmtI(MAXCHEBFAR, 6) + "+++"});
    nfar = MAXCHEBFAR;
  }
  int order = n;
  if (order > MAXCHEBORDER) {
    writeLines(3, {"+++THE ORDER OF THE CHEBYCHEV POLYNOMIAL REQUESTED IS TOO HIGH;",
                   "IT HAS BEEN REDUCED TO " + fmtI(MAXCHEBORDER, 6) + "+++"});
    order = MAXCHEBORDER;
  }
  if (order < 1) return;
  buildOrder(order);
}

void CHEBTVAL(cdouble& out, int n, const cdouble& Z) {
  int nfar = 0;
  if (!tableArgs(n, nfar)) {
    out = {0.0, 0.0};
    return;
  }
  CPOLYRC(out, n, CHEBTAB.power[n - 1], Z);
}

// The far series needs |Z| > 1, so R must not be below 1. For n = 2 the near form is Z log((Z -
// 1)/(Z + 1)) + 2, whose parts nearly cancel for large Z; the far row (0, -2/3, ...) gives the
// remainder -2/(3Z^2) directly.
void CHEBLINEPOT(cdouble& out, int n, const cdouble& Z, double tol, double R, int nfar) {
  if (!tableArgs(n, nfar)) {
    out = {0.0, 0.0};
    return;
  }
  const int i = n - 1;
  if (Z.real() * Z.real() + Z.imag() * Z.imag() > R * R) {
    if (nfar < 1) {
      out = {0.0, 0.0};
      return;
    }
    const cdouble w = cx::inv(Z);
    cdouble s;
    CPOLYRC(s, nfar, CHEBTAB.farRow[i], w);
    out = cx::mul(w, s);
    return;
  }
  cdouble P, Q{0.0, 0.0};
  CPOLYRC(P, n, CHEBTAB.power[i], Z);
  if (n >= 2) CPOLYRC(Q, n - 1, CHEBTAB.nearRow[i], Z);
  const cdouble L = logRatio(endShift(Z, tol));
  out = Q + cx::mul(P, L);
}

void CHEBLINEDER(cdouble& out, int n, const cdouble& Z, double tol, double R, int nfar) {
  if (!tableArgs(n, nfar)) {
    out = {0.0, 0.0};
    return;
  }
  const int i = n - 1;
  if (Z.real() * Z.real() + Z.imag() * Z.imag() > R * R) {
    if (nfar < 1) {
      out = {0.0, 0.0};
      return;
    }
    CINVSERRCDER(out, nfar, CHEBTAB.farRow[i], Z);
    return;
  }
  cdouble P, dP, dQ{0.0, 0.0};
  CPOLYRC(P, n, CHEBTAB.power[i], Z);
  CPOLYRCDER(dP, n, CHEBTAB.power[i], Z);
  if (n >= 2) CPOLYRCDER(dQ, n - 1, CHEBTAB.nearRow[i], Z);
  // The logarithm and its derivative use the same shifted point, while the polynomials keep Z
  // itself.
  const cdouble Zs = endShift(Z, tol);
  const cdouble L = logRatio(Zs);
  const cdouble dL = cx::inv(cdouble{Zs.real() - 1.0, Zs.imag()}) -
                     cx::inv(cdouble{Zs.real() + 1.0, Zs.imag()});
  out = dQ + cx::mul(P, dL) + cx::mul(dP, L);
}

// Indices count from 1, and k = 1 is the constant term. The getters do not build anything, so
// order n must have been built before its values mean anything.
void CHEBPOWGET(int n, int k, double& value) {
  value = (n >= 1 && n <= MAXCHEBORDER && k >= 1 && k <= MAXCHEBORDER)
              ? CHEBTAB.power[n - 1][k - 1] : 0.0;
}

void CHEBNEARGET(int n, int k, double& value) {
  value = (n >= 1 && n <= MAXCHEBORDER && k >= 1 && k <= MAXCHEBORDER - 1)
              ? CHEBTAB.nearRow[n - 1][k - 1] : 0.0;
}

void CHEBFARGET(int n, int k, double& value) {
  value = (n >= 1 && n <= MAXCHEBORDER && k >= 1 && k <= MAXCHEBFAR)
              ? CHEBTAB.farRow[n - 1][k - 1] : 0.0;
}

void NEARCOEF(int N, const double* c, double* B) {
  if (N <= 1) {
    B[0] = 0.0;
    return;
  }
  // Q is the integral of (P(t) - P(Z))/(t - Z), where the odd powers of t vanish; this leaves only
  // j - m odd. For P = Z^2, B = (0, 2).
  for (int m = 0; m <= N - 2; ++m) {
    double s = 0.0;
    for (int j = m + 1; j < N; j += 2) s += c[j] / static_cast<double>(j - m);
    B[m] = 2.0 * s;
  }
}

void FARCOEF(int N, int K, const double* c, double* E) {
  // E[k] is minus the integral of t^k P(t) over -1 to 1, so only j of the parity of k contributes.
  // For P = 1, E = (-2, 0, -2/3, ...).
  for (int k = 0; k < K; ++k) {
    double s = 0.0;
    for (int j = k % 2; j < N; j += 2) s += c[j] / static_cast<double>(k + j + 1);
    E[k] = -2.0 * s;
  }
}

void CPOLYMOMENTS(int N, int K, const cdouble* c, cdouble* E) {
  for (int k = 0; k < K; ++k) {
    double sr = 0.0, si = 0.0;
    for (int j = k % 2; j < N; j += 2) {
      double d = static_cast<double>(k + j + 1);
      sr += c[j].real() / d;
      si += c[j].imag() / d;
    }
    E[k] = {-2.0 * sr, -2.0 * si};
  }
}

void LOGEXPCOEF(int n, int m, const cdouble* a, const cdouble& /*unused*/, const cdouble& s,
                const cdouble& b, const cdouble& c, const cdouble& d, cdouble* out2, double x,
                cdouble* out1) {
  // x scales the offsets from b and must not be zero. out1[k - 1] becomes (u^k - v^k)/k, the
  // coefficients of log((z - d)/(z - c)) in powers of x/(z - b).
  const cdouble u{(c.real() - b.real()) / x, (c.imag() - b.imag()) / x};
  const cdouble v{(d.real() - b.real()) / x, (d.imag() - b.imag()) / x};
  cdouble pu = u, pv = v;
  for (int k = 1; k <= n; ++k) {
    const double dk = static_cast<double>(k);
    out1[k - 1] = {(pu.real() - pv.real()) / dk, (pu.imag() - pv.imag()) / dk};
    pu = cx::mul(pu, u);
    pv = cx::mul(pv, v);
  }
  out2[0] = {0.0, 0.0};
  out2[1] = {0.0, 0.0};
  for (int p = 3; p <= n; ++p) {
    cdouble sum{0.0, 0.0};
    for (int i = 0; i < m; ++i) sum += cx::mul(out1[p - 3 + i], a[i]);
    out2[p - 1] = cx::mul(s, sum);
  }
}

}  // namespace core
