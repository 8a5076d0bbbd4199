// The private state of the numerics modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/numerics/rootcheb.h"

namespace core {

// chebls.cpp
namespace detail::chebls {
inline constexpr int MAXN = QRLD;                  // order of the bordered system
inline constexpr int MAXT = MAXCHEBAPPROX + 1;     // T_0 .. T_40
struct ChebApproxState {
  double inv[MAXN * MAXN]{};   // stored inverse, by columns
  int keyL = 0, keyR = 0, keyM = 0, keyN = 0;
  double power[MAXT][MAXT]{};  // power[k][j]: coefficient of x^j in T_k, for T_0 .. T_keyM
  double G[MAXN * MAXN]{};     // system matrix, overwritten by Q
  double Rt[MAXN * MAXN]{};    // upper triangle R
  double S[MAXN * MAXN]{};     // inverse of R
  double b[MAXN]{};            // right-hand side
  double T[MAXT]{};            // T_0 .. T_m at one node

  ChebApproxState() { power[0][0] = 1.0; }  // the table of the empty key, order 0
};
// Written and read by CHEBAPPROX alone.
extern ChebApproxState g_cheb;
}  // namespace detail::chebls

// rootcheb.cpp
namespace detail::rootcheb {
// Written and read by NEWTONRAPHSON alone.
extern double g_nrStart;
}  // namespace detail::rootcheb

// matsolve.cpp
namespace detail::matsolve {
// The row update of the elimination: one width of it (see matsolve.cpp).
using UpdateKernel = void (*)(double* dst, double* old, int f, const double* newest, int len,
                              double* acc, double a);
// The widest update the machine has: 4 (AVX2), 2 (SSE2) or 1.
int widestUpdate();
// The update of width 4, 2 or 1.
UpdateKernel updateOfWidth(int width);
// Chosen once for the machine at start-up (and by tests); read by MATSOLVE.
extern UpdateKernel g_update;
}  // namespace detail::matsolve

}  // namespace core
