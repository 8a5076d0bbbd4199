// Composite 10-point Gauss-Legendre quadrature: the independent reference of the numerics tests.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace testquad {

// Nodes and weights on [-1, 1]. The nodes are the roots of the Legendre polynomial of degree 10,
// found by Newton steps from a cosine guess; for i = 0 the guess is cos(0.75 pi / 10.5), about
// 0.975, close to the root 0.974.
struct Rule {
  std::array<double, 10> x{}, w{};
  Rule() {
    const int n = 10;
    for (int i = 0; i < n; ++i) {
      double t = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
      double dp = 0.0;
      for (int it = 0; it < 100; ++it) {
        double p0 = 1.0, p1 = t;
        for (int k = 2; k <= n; ++k) {
          const double p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        // After the recurrence p1 holds P_n(t) and p0 holds P_(n-1)(t), which together give the
        // derivative.
        dp = n * (t * p1 - p0) / (t * t - 1.0);
        const double dt = p1 / dp;
        t -= dt;
        if (std::fabs(dt) < 1e-16) break;
      }
      x[i] = t;
      w[i] = 2.0 / ((1.0 - t * t) * dp * dp);
    }
  }
};

inline const Rule& rule() {
  static const Rule r;
  return r;
}

// Integral of f over [a, b] split into `pieces` equal parts.
template <class F>
auto integrate(F f, double a, double b, int pieces) -> decltype(f(a)) {
  const Rule& r = rule();
  decltype(f(a)) sum{};
  const double h = (b - a) / pieces;
  for (int p = 0; p < pieces; ++p) {
    const double mid = a + (p + 0.5) * h;
    // The nodes lie strictly inside each piece, so f is not evaluated at a or b.
    for (int i = 0; i < 10; ++i) sum += f(mid + 0.5 * h * r.x[i]) * (0.5 * h * r.w[i]);
  }
  return sum;
}

}  // namespace testquad
