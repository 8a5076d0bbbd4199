// The private state of the numerics modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include <cstddef>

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

  constexpr ChebApproxState() { power[0][0] = 1.0; }  // the table of the empty key, order 0
};
// Written and read by CHEBAPPROX alone.
extern constinit ChebApproxState g_cheb;
}  // namespace detail::chebls

// rootcheb.cpp
namespace detail::rootcheb {
// Written and read by NEWTONRAPHSON alone.
extern double g_nrStart;
}  // namespace detail::rootcheb

// matsolve.cpp
namespace detail::matsolve {
// The two loops of the elimination at one vector width (see matsolve.cpp).
struct Kernels {
  void (*axpy)(double* acc, const double* x, double a, int len);
  void (*flushRow)(double* dst, const double* src, const double* U, int m, const double* e0,
                   std::ptrdiff_t estride, int len, double* acc, double a);
  void (*flushRows4)(double* out, std::ptrdiff_t ostride, const double* const* src,
                     const double* U, int m, const double* e0, std::ptrdiff_t estride, int len,
                     double* acc, const double* a);
};
// The widest loops the machine has: 8 (AVX-512), 4 (AVX2), 2 (SSE2) or 1.
int widestKernels();
// The loops of width 8, 4, 2 or 1.
Kernels kernelsOfWidth(int width);
// Chosen once for the machine at start-up; only the tests' width hook changes it.
extern Kernels g_kernels;
// Most waiting rows taken into the store at once; only the tests' block hook changes it.
extern int g_blockLimit;
}  // namespace detail::matsolve

}  // namespace core
