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
  if (std::fabs(Z.imag()) <= tol &&
      (std::fabs(Z.real() - 1.0) < tol || std::fabs(Z.real() + 1.0) < tol))
    return {Z.real(), Z.imag() + 4.0 * tol};
  return Z;
}

cdouble logRatio(const cdouble& Z) {
  return std::log(cx::div(cdouble{Z.real() - 1.0, Z.imag()}, cdouble{Z.real() + 1.0, Z.imag()}));
}

// Entry k of the moment vector: -(integral of x^(k-1) over -1..1).
double minusTwoOverK(int k) { return k % 2 == 1 ? -2.0 / k : 0.0; }

}  // namespace

void tpolycoef(double* coef, int n) {
  if (n > MAXCHEBORDER) {
    FText<200> text("tschebyshev polynomial order is too large in tpolycoef");
    DUMPMODELANDSTOP(text.view());
  }
  if (n < 1) return;
  chebPower(coef, n);
}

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
  const cdouble Zs = endShift(Z, tol);
  const cdouble L = logRatio(Zs);
  const cdouble dL = cx::inv(cdouble{Zs.real() - 1.0, Zs.imag()}) -
                     cx::inv(cdouble{Zs.real() + 1.0, Zs.imag()});
  out = dQ + cx::mul(P, dL) + cx::mul(dP, L);
}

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
  for (int m = 0; m <= N - 2; ++m) {
    double s = 0.0;
    for (int j = m + 1; j < N; j += 2) s += c[j] / static_cast<double>(j - m);
    B[m] = 2.0 * s;
  }
}

void NEARCOEFV(int N, const double* c, double* B, double* work) {
  for (int k = 1; k <= N - 1; ++k) work[k - 1] = minusTwoOverK(k);
  for (int j = 0; j < N; ++j) {
    double s = 0.0;
    for (int k = 1; j + k < N; ++k) s += c[j + k] * work[k - 1];
    B[j] = -s;
  }
}

void FARCOEF(int N, int K, const double* c, double* E) {
  for (int k = 0; k < K; ++k) {
    double s = 0.0;
    for (int j = k % 2; j < N; j += 2) s += c[j] / static_cast<double>(k + j + 1);
    E[k] = -2.0 * s;
  }
}

void FARCOEFV(int N, int K, const double* c, double* E, double* work) {
  for (int k = 1; k <= K; ++k) work[k - 1] = minusTwoOverK(k);
  for (int j = 0; j < K; ++j) {
    double s = 0.0;
    for (int k = 0; k < N; ++k) s += c[k] * work[j + k];
    E[j] = s;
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

void CPOLYMOMENTSV(int N, int K, const cdouble* c, cdouble* E, double* work) {
  for (int k = 1; k <= K; ++k) work[k - 1] = minusTwoOverK(k);
  for (int j = 0; j < K; ++j) {
    double sr = 0.0, si = 0.0;
    for (int k = 0; k < N; ++k) {
      sr += c[k].real() * work[j + k];
      si += c[k].imag() * work[j + k];
    }
    E[j] = {sr, si};
  }
}

void LOGEXPCOEF(int n, int m, const cdouble* a, const cdouble& /*unused*/, const cdouble& s,
                const cdouble& b, const cdouble& c, const cdouble& d, cdouble* out2, double x,
                cdouble* out1) {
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

void SIDEFARCOEF(int n, int m, const cdouble* c, const cdouble* v, const cdouble& s,
                 const cdouble& zc, const cdouble& a, const cdouble& b, cdouble* out, double x,
                 cdouble* work) {
  const cdouble ia = cx::inv(a - zc), ib = cx::inv(b - zc);
  cdouble pa = ia, pb = ib;
  for (int i = 1; i <= n; ++i) {
    const double di = static_cast<double>(i);
    work[i - 1] = {(pa.real() - pb.real()) / di, (pa.imag() - pb.imag()) / di};
    pa = cx::mul(pa, ia);
    pb = cx::mul(pb, ib);
  }
  cdouble Z;
  CMAPLOC(Z, zc, a, b);
  const cdouble L0 = logRatio(Z);
  const cdouble L{static_cast<double>(static_cast<float>(L0.real())),
                  static_cast<double>(static_cast<float>(L0.imag()))};
  if (n < 1) return;
  cdouble t{0.0, 0.0};
  if (m >= 1) t = v[0] + cx::mul(c[0], L);
  out[0] = cx::mul(s, t);
  double xp = 1.0;
  for (int j = 1; j < n; ++j) {
    xp *= x;
    t = {0.0, 0.0};
    if (j < m) t = v[j] + cx::mul(c[j], L);
    for (int k = 0; k < j && k < m; ++k) t += cx::mul(c[k], work[j - k - 1]);
    out[j] = cx::mul(s * xp, t);
  }
}

void CPOLYSHIFT(int n, const cdouble& z1, const cdouble& z0, cdouble* b, const cdouble* c) {
  CPOLY(b[0], n, c, z1);
  const cdouble h = z1 - z0;
  for (int j = 1; j <= n; ++j) {
    cdouble sum{0.0, 0.0}, pw{1.0, 0.0};
    double binom = 1.0;
    for (int k = 1; k <= n + 1; ++k) {
      sum += cx::mul(c[j + k - 1] * binom, pw);
      binom = binom * static_cast<double>(j + k) / static_cast<double>(k);
      pw = cx::mul(pw, h);
    }
    b[j] = sum;
  }
}

void CPOLYRCSHIFT(int n, const cdouble& z1, const cdouble& z0, cdouble* b, const double* c) {
  CPOLYRC(b[0], n, c, z1);
  const cdouble h = z1 - z0;
  for (int j = 1; j <= n - 1; ++j) {
    cdouble sum{0.0, 0.0}, pw{1.0, 0.0};
    double binom = 1.0;
    for (int k = 1; k <= n + 1; ++k) {
      sum += (c[j + k - 1] * binom) * pw;
      binom = binom * static_cast<double>(j + k) / static_cast<double>(k);
      pw = cx::mul(pw, h);
    }
    b[j] = sum;
  }
}

void LOGEXPSHIFT(int n, const cdouble* c, const cdouble& a, const cdouble& b, const cdouble& d,
                 cdouble* out, cdouble* work) {
  const cdouble ba = b - a, da = d - a;
  cdouble pb = ba, pd = da;
  for (int i = 1; i <= n; ++i) {
    const double di = static_cast<double>(i);
    work[i - 1] = {(pb.real() - pd.real()) / di, (pb.imag() - pd.imag()) / di};
    pb = cx::mul(pb, ba);
    pd = cx::mul(pd, da);
  }
  if (n >= 1) out[0] = {0.0, 0.0};
  for (int J = 2; J <= n; ++J) {
    cdouble sum{0.0, 0.0};
    for (int k = 1; k <= n - J + 1; ++k) sum += cx::mul(work[k - 1], c[J + k - 1]);
    out[J - 1] = -sum;
  }
}

}  // namespace core
