#include "core/warel/maqeigen.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

#include "core/warel/bessel.h"

namespace core {

namespace {

using cplx = std::complex<double>;

// 2 pi as a single-precision constant: the mode strengths and flows are scaled by it.
constexpr double TWOPI4 = 6.2831854820251465;

double viaFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

cplx cbrtc(const cplx& z) { return std::pow(z, 1.0 / 3.0); }

// Roots of mu^3 + k2 mu^2 + k1 mu + k0 by Cardano's formula, each cube root principal; for three
// real roots in the order largest, smallest, middle.
void cardano(double k2, double k1, double k0, cplx* mu) {
  const double q = k2 * k1 / 6.0 - k2 * k2 * k2 / 27.0 - k0 / 2.0;
  const double g = k1 / 3.0 - k2 * k2 / 9.0;
  const cplx s = std::sqrt(cplx(q * q + g * g * g, 0.0));
  const cplx Y = cbrtc(q + s);
  const cplx Z = cbrtc(q - s);
  const cplx sum = Y + Z;
  const cplx rot = cplx(0.0, std::sqrt(3.0) / 2.0) * (Y - Z);
  mu[0] = sum - k2 / 3.0;
  mu[1] = -sum / 2.0 - k2 / 3.0 + rot;  // real part: ... - (sqrt3/2) Im(Y - Z)
  mu[2] = -sum / 2.0 - k2 / 3.0 - rot;
}

double det2(const Mat44& M, int i1, int i2, int j1, int j2) {
  return M(i1, j1) * M(i2, j2) - M(i1, j2) * M(i2, j1);
}

double det3(const Mat44& M, const int* r, const int* c) {
  return M(r[0], c[0]) * det2(M, r[1], r[2], c[1], c[2]) -
         M(r[0], c[1]) * det2(M, r[1], r[2], c[0], c[2]) +
         M(r[0], c[2]) * det2(M, r[1], r[2], c[0], c[1]);
}

// Sum of the principal minors of order k of the leading m x m block.
double principalMinors(const Mat44& M, int m, int k) {
  double s = 0.0;
  for (int mask = 0; mask < (1 << m); ++mask) {
    int idx[4], cnt = 0;
    for (int i = 0; i < m; ++i)
      if (mask & (1 << i)) idx[cnt++] = i + 1;
    if (cnt != k) continue;
    if (k == 1) s += M(idx[0], idx[0]);
    else if (k == 2) s += det2(M, idx[0], idx[1], idx[0], idx[1]);
    else if (k == 3) s += det3(M, idx, idx);
  }
  return s;
}

double det4(const Mat44& M) {
  double s = 0.0;
  for (int j = 1; j <= 4; ++j) {
    int r[3] = {2, 3, 4}, c[3], n = 0;
    for (int q = 1; q <= 4; ++q)
      if (q != j) c[n++] = q;
    s += ((j % 2) ? 1.0 : -1.0) * M(1, j) * det3(M, r, c);
  }
  return s;
}

// Roots of mu^4 + b mu^3 + c mu^2 + d mu + e through the resolvent cubic of the depressed quartic.
void quartic(double b, double c, double d, double e, cplx* mu) {
  const double p = c - 3.0 * b * b / 8.0;
  const double q = d - b * c / 2.0 + b * b * b / 8.0;
  const double r = e - b * d / 4.0 + b * b * c / 16.0 - 3.0 * b * b * b * b / 256.0;
  cplx y[3];
  cardano(2.0 * p, p * p - 4.0 * r, -q * q, y);
  cplx Y = y[0];
  for (const cplx& v : y)
    if (std::abs(v) > std::abs(Y)) Y = v;
  const cplx s = std::sqrt(Y);
  cplx u[4];
  if (std::abs(s) == 0.0) {  // biquadratic
    const cplx w = std::sqrt(cplx(p * p - 4.0 * r, 0.0));
    const cplx u1 = std::sqrt((-p + w) / 2.0), u2 = std::sqrt((-p - w) / 2.0);
    u[0] = u1, u[1] = -u1, u[2] = u2, u[3] = -u2;
  } else {
    const cplx t = (p + Y - q / s) / 2.0, v = (p + Y + q / s) / 2.0;
    const cplx w1 = std::sqrt(s * s - 4.0 * t), w2 = std::sqrt(s * s - 4.0 * v);
    u[0] = (-s + w1) / 2.0, u[1] = (-s - w1) / 2.0, u[2] = (s + w2) / 2.0, u[3] = (s - w2) / 2.0;
  }
  for (int i = 0; i < 4; ++i) mu[i] = u[i] - b / 4.0;
}

// Eigenvalues of the leading m x m block in the stored order.
void eigenvalues(const Mat44& M, int m, double* mu) {
  cplx z[4];
  if (m == 1) {
    mu[0] = M(1, 1);
    return;
  }
  if (m == 2) {
    const double t = M(1, 1) + M(2, 2), dl = det2(M, 1, 2, 1, 2);
    const cplx s = std::sqrt(cplx(t * t - 4.0 * dl, 0.0));
    mu[0] = ((t + s) / 2.0).real();
    mu[1] = ((t - s) / 2.0).real();
    return;
  }
  if (m == 3) {
    const int idx[3] = {1, 2, 3};
    cardano(-principalMinors(M, 3, 1), principalMinors(M, 3, 2), -det3(M, idx, idx), z);
    for (int i = 0; i < 3; ++i) mu[i] = z[i].real();
    return;
  }
  quartic(-principalMinors(M, 4, 1), principalMinors(M, 4, 2), -principalMinors(M, 4, 3),
          det4(M), z);
  for (int i = 0; i < 4; ++i) mu[i] = z[i].real();
  std::sort(mu, mu + 4, std::greater<double>());
}

// A few Newton steps on det(B - mu I) of the tridiagonal n x n matrix B, in the ratio form
// q_k = B(k,k) - mu - B(k,k-1) B(k-1,k) / q_{k-1}: the closed formulas lose relative accuracy
// in the small eigenvalues when the couplings differ by orders of magnitude.
double polish(const Mat44& B, int n, double mu) {
  for (int it = 0; it < 3; ++it) {
    double q = 0.0, dq = 0.0, sum = 0.0;
    for (int k = 1; k <= n; ++k) {
      const double e = k > 1 ? B(k, k - 1) * B(k - 1, k) : 0.0;
      const double qn = B(k, k) - mu - (k > 1 ? e / q : 0.0);
      const double dqn = -1.0 + (k > 1 ? e * dq / (q * q) : 0.0);
      q = qn;
      dq = dqn;
      if (q == 0.0) return mu;
      sum += dq / q;
    }
    const double step = 1.0 / sum;
    if (!std::isfinite(step) || std::fabs(step) > 0.5 * std::fabs(mu)) return mu;
    mu -= step;
    if (std::fabs(step) <= 1e-15 * std::fabs(mu)) break;
  }
  return mu;
}

// Solves G s = e (order m) by division, Cramer's rule or cofactors; the reciprocal of the
// determinant passes through single precision.
void solveSmall(const Mat44& G, int m, const double* e, double* s) {
  if (m == 1) {
    s[0] = e[0] / G(1, 1);
    return;
  }
  if (m == 2) {
    const double rd = viaFloat(1.0 / det2(G, 1, 2, 1, 2));
    s[0] = (e[0] * G(2, 2) - G(1, 2) * e[1]) * rd;
    s[1] = (G(1, 1) * e[1] - e[0] * G(2, 1)) * rd;
    return;
  }
  const int all[4] = {1, 2, 3, 4};
  const double dt = m == 3 ? det3(G, all, all) : det4(G);
  const double rd = viaFloat(1.0 / dt);
  // s_j = sum_i e_i * cofactor(i, j) / det.
  for (int j = 1; j <= m; ++j) {
    double sum = 0.0;
    for (int i = 1; i <= m; ++i) {
      if (e[i - 1] == 0.0) continue;
      int r[3], c[3], nr = 0, nc = 0;
      for (int q = 1; q <= m; ++q) {
        if (q != i) r[nr++] = q;
        if (q != j) c[nc++] = q;
      }
      const double minor = m == 3 ? det2(G, r[0], r[1], c[0], c[1]) : det3(G, r, c);
      sum += (((i + j) % 2) ? -1.0 : 1.0) * e[i - 1] * minor;
    }
    s[j - 1] = sum * rd;
  }
}

}  // namespace

void MAQEIGEN(int n, int a, LOGICAL closedTop, double Q, double r, double /*x*/, double /*y*/,
              const double* k, const double* H, const double* c, double* lambda, Mat44& P,
              Mat44& Qb) {
  const bool closed = isTrue(closedTop);
  const int m = closed ? n - 1 : n;
  if (n < 1 || n > 4 || m < 1) return;

  double T[4], alpha[4] = {}, beta[4] = {};
  for (int p = 0; p < n; ++p) {
    T[p] = k[p] * H[p];
    if (p > 0 || !closed) alpha[p] = 1.0 / (T[p] * c[p]);
    if (p < n - 1) beta[p] = 1.0 / (T[p] * c[p + 1]);
  }

  // B couples the discharge potentials; with a closed top alpha_1 is absent (B°).
  Mat44 B{};
  for (int p = 1; p <= n; ++p) {
    B(p, p) = alpha[p - 1] + (p < n ? beta[p - 1] : 0.0);
    if (p < n) {
      B(p, p + 1) = -alpha[p];
      B(p + 1, p) = -beta[p - 1];
    }
  }
  Mat44 M{};
  double tau[4] = {};
  if (closed) {
    for (int p = 1; p <= m; ++p)
      for (int q = 1; q <= m; ++q) M(p, q) = B(p, q) - B(p, n);
    // T_p / T_1 = beta_1..beta_{p-1} / (alpha_2..alpha_p).
    double ratio = 1.0, sum = 0.0;
    for (int p = 0; p < n; ++p) {
      if (p > 0) ratio *= beta[p - 1] / alpha[p];
      tau[p] = ratio;
      sum += ratio;
    }
    for (int p = 0; p < n; ++p) tau[p] /= sum;
  } else {
    M = B;
  }

  double mu[4];
  eigenvalues(M, m, mu);
  for (int j = 0; j < m; ++j) mu[j] = polish(B, n, mu[j]);

  // Eigenvectors, one per column of V.
  Mat44 V{};
  for (int j = 1; j <= m; ++j) {
    const double u = mu[j - 1];
    double v[4] = {1.0, 0.0, 0.0, 0.0};
    if (m >= 2) v[1] = (u - M(1, 1)) / M(1, 2);
    if (m >= 3) v[2] = ((u - M(2, 2)) * v[1] - M(2, 1)) / M(2, 3);
    // From row 3, not row 4: the same vector, and M(3,4) = -alpha_4 is never 0.
    if (m >= 4) v[3] = ((u - M(3, 3)) * v[2] - M(3, 2) * v[1] - M(3, 1)) / M(3, 4);
    for (int i = 1; i <= m; ++i) V(i, j) = v[i - 1];
  }

  double lam[4], K[4];
  for (int j = 0; j < m; ++j) {
    lam[j] = std::sqrt(mu[j]);
    K[j] = BESSELK1(r * lam[j]);
  }

  // Strengths: the well's row asks for its discharge at the screen, the others for the share of
  // each aquifer (zero with a leaky top, the transmissivity fraction of Q with a closed top).
  const double omega = Q / (TWOPI4 * r);
  Mat44 G{};
  double e[4] = {};
  int wellRow;
  if (closed) {
    wellRow = (a >= 1 && a <= n - 1) ? a : 0;
    for (int i = 1; i <= m; ++i) e[i - 1] = tau[i - 1] * Q / TWOPI4;
  } else {
    wellRow = (a >= 1 && a <= 3) ? a : 4;
    if (wellRow > n) wellRow = 0;
  }
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j)
      G(i, j) = i == wellRow ? lam[j - 1] * K[j - 1] * V(i, j) : V(i, j);
  if (wellRow > 0) e[wellRow - 1] = closed ? (tau[wellRow - 1] - 1.0) * omega : -omega;
  double sigma[4];
  solveSmall(G, m, e, sigma);

  for (int j = 1; j <= m; ++j) {
    double C[4];
    double below = 0.0;
    for (int i = 1; i <= m; ++i) {
      C[i - 1] = -TWOPI4 * sigma[j - 1] * V(i, j);
      below -= C[i - 1];
    }
    if (closed) C[n - 1] = below;
    lambda[j - 1] = lam[j - 1];
    P(n, j) = C[n - 1];
    for (int i = n - 1; i >= 1; --i) {
      P(i, j) = C[i - 1] + P(i + 1, j);
      Qb(i, j) = -P(i + 1, j);
    }
  }
}

}  // namespace core
