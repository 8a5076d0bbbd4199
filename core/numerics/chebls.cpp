/*
 * Fits a polynomial to sampled values by solving bordered normal equations in the Chebyshev basis.
 * CHEBAPPROX samples the callback, sums the products T_i T_j over the nodes, adds two rows and
 * columns for the end conditions and has QRINVERT invert the result. The inverse times the
 * right-hand side gives c, and the power table turns c into a. Inverse, table and key stay in
 * g_cheb and are replaced only after a successful factorisation, so a refused call leaves the
 * previous state usable.
 */
#include "core/numerics/chebls.h"

#include <cmath>
#include <cstdio>
#include "core/numerics/module_state.h"

namespace core {

using namespace detail::chebls;

namespace {

constexpr double PI = 3.141592653589793;

}  // namespace

namespace detail::chebls {
constinit ChebApproxState g_cheb;
}  // namespace detail::chebls

namespace {

inline double& at(double* M, int i, int j) { return M[j * MAXN + i]; }

// T_0 .. T_m at x as cos(j arccos x).
void chebRow(double x, int m, double* T) {
  const double theta = std::acos(x);
  for (int j = 0; j <= m; ++j) T[j] = std::cos(static_cast<double>(j) * theta);
}

double selected(const cdouble& w, int part) { return part == 1 ? w.real() : w.imag(); }

double valueAt(ChebFunction f, double x, int part) {
  cdouble w{0.0, 0.0};
  f(w, cdouble{x, 0.0});
  return selected(w, part);
}

// Power coefficients of T_0 .. T_m by T_(k+1) = 2x T_k - T_(k-1).
void buildPowerTable(int m) {
  // Entries above the degree must be zero: the recurrence reads power[k - 1][j] up to j = k + 1.
  for (int k = 0; k <= m; ++k)
    for (int j = 0; j < MAXT; ++j) g_cheb.power[k][j] = 0.0;
  g_cheb.power[0][0] = 1.0;
  if (m >= 1) g_cheb.power[1][1] = 1.0;
  for (int k = 1; k < m; ++k) {
    g_cheb.power[k + 1][0] = -g_cheb.power[k - 1][0];
    for (int j = 1; j <= k + 1; ++j)
      g_cheb.power[k + 1][j] = 2.0 * g_cheb.power[k][j - 1] - g_cheb.power[k - 1][j];
  }
}

}  // namespace

// Factorises A = QR and forms R^-1 Q^T. B is filled last, from S and the Q left in A, so no
// failure touches it and it must not overlap A.
void QRINVERT(double* A, double* B, int N, int& ok) {
  if (N <= 0) {
    ok = 1;
    return;
  }
  if (N > MAXN) {
    ok = 0;
    return;
  }
  double* R = g_cheb.Rt;
  double* S = g_cheb.S;
  for (int j = 0; j < N; ++j) {
    double s = 0.0;
    for (int i = 0; i < N; ++i) s += at(A, i, j) * at(A, i, j);
    const double rjj = std::sqrt(s);
    if (rjj < 1e-50) {
      ok = 0;
      return;
    }
    at(R, j, j) = rjj;
    for (int i = 0; i < N; ++i) at(A, i, j) = at(A, i, j) / rjj;
    for (int l = j + 1; l < N; ++l) {
      double r = 0.0;
      for (int i = 0; i < N; ++i) r += at(A, i, j) * at(A, i, l);
      at(R, j, l) = r;
      for (int i = 0; i < N; ++i) at(A, i, l) = at(A, i, l) - r * at(A, i, j);
    }
  }
  for (int col = 0; col < N; ++col) {
    for (int i = N - 1; i >= 0; --i) {
      const double rii = at(R, i, i);
      if (std::fabs(rii) < 1e-50) {
        ok = 0;
        return;
      }
      double s = i == col ? 1.0 : 0.0;
      for (int l = i + 1; l < N; ++l) s -= at(R, i, l) * at(S, l, col);
      at(S, i, col) = s / rii;
    }
  }
  for (int i = 0; i < N; ++i)
    for (int r = 0; r < N; ++r) {
      double s = 0.0;
      for (int j = 0; j < N; ++j) s += at(S, i, j) * at(A, r, j);
      at(B, i, r) = s;
    }
  ok = 1;
}

void CHEBAPPROX(double* a, double* c, double* x, double* y, int& m, int n, int L, int R, int& ok,
                int part, ChebFunction f) {
  if (m > MAXCHEBAPPROX) {
    std::fprintf(stdout, " Order was set to %11d\n", MAXCHEBAPPROX);
    std::fflush(stdout);
    m = MAXCHEBAPPROX;
  }
  if (m < 0) {
    ok = 0;
    return;
  }
  for (int k = 1; k <= n; ++k) {
    x[k - 1] = std::cos(((static_cast<double>(k) - 0.5) / static_cast<double>(n)) * PI);
    y[k - 1] = valueAt(f, x[k - 1], part);
  }
  const double fMinus = L == 1 ? valueAt(f, -1.0, part) : 0.0;
  const double fPlus = R == 1 ? valueAt(f, 1.0, part) : 0.0;

  const int oldM = g_cheb.keyM;
  // The matrix depends on the nodes and end flags alone, so part and f are not in the key: real
  // and imaginary fits of one size share an inverse.
  const bool reuse = L == g_cheb.keyL && R == g_cheb.keyR && m == g_cheb.keyM && n == g_cheb.keyN;
  double* T = g_cheb.T;
  if (!reuse) {
    // Fewer conditions than coefficients leave the system singular, whatever rounding makes of it.
    const int ends = (L != 0 ? 1 : 0) + (R != 0 ? 1 : 0);
    // With m = 3 and both ends forced, n = 2 is enough and n = 1 is refused. For m = 0 both end
    // rows would fix c[0], giving two equal rows.
    if (n + ends < m + 1 || (m == 0 && ends == 2)) {
      ok = 0;
      return;
    }
    const int N = m + 3;
    double* G = g_cheb.G;
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) at(G, i, j) = 0.0;
    for (int k = 0; k < n; ++k) {
      chebRow(x[k], m, T);
      for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= m; ++i) at(G, i, j) += T[i] * T[j];
    }
    // T_i(-1) alternates between 1 and -1 and T_i(1) is 1, so the extra rows state P(-1) and P(1),
    // while the extra columns carry their multipliers.
    for (int i = 0; i <= m; ++i) {
      const double alt = i % 2 == 0 ? 1.0 : -1.0;
      at(G, i, m + 1) = 0.5 * alt;
      at(G, i, m + 2) = 0.5;
      at(G, m + 1, i) = alt;
      at(G, m + 2, i) = 1.0;
    }
    // A free end turns its row into "multiplier = 0", which keeps the size at m + 3.
    if (L == 0) {
      for (int j = 0; j < N; ++j) at(G, m + 1, j) = 0.0;
      at(G, m + 1, m + 1) = 1.0;
    }
    if (R == 0) {
      for (int j = 0; j < N; ++j) at(G, m + 2, j) = 0.0;
      at(G, m + 2, m + 2) = 1.0;
    }
    int factored = 0;
    QRINVERT(G, g_cheb.inv, N, factored);
    if (factored == 0) {
      ok = 0;
      return;
    }
    ok = 1;
  }

  double* b = g_cheb.b;
  for (int i = 0; i <= m + 2; ++i) b[i] = 0.0;
  for (int k = 0; k < n; ++k) {
    chebRow(x[k], m, T);
    for (int i = 0; i <= m; ++i) b[i] += T[i] * y[k];
  }
  b[m + 1] = L != 0 ? fMinus : 0.0;
  b[m + 2] = R != 0 ? fPlus : 0.0;
  for (int i = 0; i <= m; ++i) {
    double s = 0.0;
    for (int j = 0; j <= m + 2; ++j) s += at(g_cheb.inv, i, j) * b[j];
    c[i] = s;
  }
  if (m != oldM) buildPowerTable(m);
  for (int j = 0; j <= m; ++j) {
    double s = 0.0;
    // T_k holds only powers of its own parity, hence the step of 2. For c = (1, 0, 1), a = (1 - 1,
    // 0, 2), that is 2x^2.
    for (int k = j; k <= m; k += 2) s += c[k] * g_cheb.power[k][j];
    a[j] = s;
  }
  g_cheb.keyL = L;
  g_cheb.keyR = R;
  g_cheb.keyM = m;
  g_cheb.keyN = n;
}

}  // namespace core
