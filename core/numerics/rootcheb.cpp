/*
 * Finds a root by difference-quotient Newton steps with restarts, and fits a side function, then
 * derives its near and far coefficients in the same work array. The two jobs share no data. The
 * root finder keeps its start value in g_nrStart between calls, so modes outside 0 to 3 depend on
 * an earlier search.
 */
#include "core/numerics/rootcheb.h"

#include <climits>
#include <cmath>

#include "core/numerics/chebyshev.h"
#include "core/numerics/module_state.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/linebuf.h"

namespace core {

using namespace detail::rootcheb;

namespace detail::rootcheb {
double g_nrStart = 0.0;  // start value kept between root searches
}  // namespace detail::rootcheb

namespace {

// The failure printout: 20 values from xlo to xhi on the OUTPUT channel.
void printValues(RealFunction f, double xlo, double xhi) {
  writeLines(4, {"PRINTOUT OF 20 FUNCTION VALUES IN NEWTON-RAPHSON ROUTINE",
                 "      X          FUNCTION   "});
  for (int k = 0; k < 20; ++k) {
    // Dividing by 19 makes k = 0 land on xlo and k = 19 on xhi.
    const double x = xlo + static_cast<double>(k) * (xhi - xlo) / 19.0;
    const float v = static_cast<float>(f(x));
    OLINE(1) = fmtE0(x, 14, 6) + fmtE0(static_cast<double>(v), 14, 6);
    IOLINES(4, 1);
  }
}

// Saturates because casting an out-of-range double to int is undefined; NaN becomes INT_MIN, which
// the m < n test then refuses.
int truncToInt(double v) {
  if (v >= 2147483647.0) return INT_MAX;
  if (v > -2147483648.0) return static_cast<int>(v);
  return INT_MIN;  // also NaN
}

}  // namespace

double NEWTONRAPHSON(RealFunction f, double xlo, double xhi, double tol, double x0, int mode,
                     int maxit, int& fail) {
  fail = 0;
  if (xhi - xlo < tol) return xlo;
  if (mode == 0 || mode == 2)
    g_nrStart = x0;
  else if (mode == 1 || mode == 3)
    g_nrStart = 0.5;
  const double h = tol * (xhi - xlo);
  double x = g_nrStart;
  double r = 0.0;
  int iterations = 0, halvings = 0;
  for (;;) {
    ++iterations;
    const double f0 = f(x);
    if (f0 == 0.0) return x;  // an exact root
    double d;
    // The difference is taken backwards near xhi, so f is not sampled above it.
    if (x + h <= xhi)
      d = (f(x + h) - f0) / h;
    else
      d = (f0 - f(x - h)) / h;
    const double step = -f0 / d;
    const double xNew = x + step;
    // With r still 0 the second condition cannot hold, so the first pass never converges here.
    if (std::fabs(step) < h && std::fabs(f0) < std::fabs(r)) return xNew;
    r = f0;
    x = xNew;
    if (iterations > maxit) break;
    if (xNew > xhi) {
      if (halvings + 1 > maxit) break;
      ++halvings;
      // Halves from the last start value, not from x: start 0.5 with xhi = 1 gives 0.75, then
      // 0.875.
      g_nrStart = (g_nrStart + xhi) / 2.0;
      x = g_nrStart;
    } else if (xNew < xlo) {
      if (halvings + 1 > maxit) break;
      ++halvings;
      g_nrStart = (g_nrStart + xlo) / 2.0;
      x = g_nrStart;
    }
  }
  fail = LTRUE;
  if (mode >= 2) printValues(f, xlo, xhi);
  return x;
}

void CHEBFITINT(double* w, int nw, int& n, int K, double overspec, int& ok, int part, int& iC,
                int& nC, int& iB, int& nB, int& iE, ChebFunction fn) {
  const int m = truncToInt(overspec * static_cast<double>(n));
  // Squared in float, since nw * nw could overflow int.
  const float capacity = static_cast<float>(nw) * static_cast<float>(nw);
  const float fitNeed = 2.0f * static_cast<float>(m) + 2.0f * (static_cast<float>(n) + 1.0f);
  const float coefNeed = 2.0f * static_cast<float>(n) + 1.0f;
  const float farNeed = coefNeed + static_cast<float>(K > 0 ? K : 0);
  if (n < 1 || m < n || capacity < fitNeed || capacity < coefNeed || capacity < farNeed) {
    ok = 0;
    return;
  }
  ok = 1;  // a reused factorisation leaves ok alone
  CHEBAPPROX(w, w + n + 1, w + 2 * n + 2, w + 2 * n + 2 + m, n, m, 1, 1, ok, part, fn);
  // Positions are set after the fit, which may lower n; for n = 3 they are 1, 5 and 8.
  iC = 1;
  nC = n + 1;
  iB = n + 2;
  nB = n;
  iE = 2 * n + 2;
  if (ok == 0) return;
  NEARCOEF(n + 1, w, w + n + 1);
  if (K > 0) FARCOEF(n + 1, K, w, w + 2 * n + 1);
}

}  // namespace core
