// Chebyshev polynomials as power series, their near- and far-field line-integral tables, and the
// coefficient transformations built on them (moments, logarithmic expansions, re-expansions).
//
// For P(x) = sum c_j x^j on -1..1:
//   near coefficients B_m = 2 sum_{j>m, j-m odd} c_j/(j - m):  int (P(x) - P(Z))/(x - Z) dx = sum B_m Z^m
//   far moments     E_k = -2 sum_{j-k even} c_j/(k + j + 1):  int P(x)/(x - Z) dx = sum E_k Z^(-k-1)
// Arrays are pointers to their first element (entry 1 of the 1-based arrays); "order n" means
// T_(n-1) with n power coefficients. The tables are filled on first use and kept for the run.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXCHEBORDER = 100;  // highest order n (T_99)
inline constexpr int MAXCHEBFAR = 1050;   // far-field terms kept per order

struct ChebTab {
  double prev[MAXCHEBORDER + 1];  // recurrence work rows
  double cur[MAXCHEBORDER + 1];
  double power[MAXCHEBORDER][MAXCHEBORDER];  // [n-1][j]: coefficient of x^j of T_(n-1)
  double nearRow[MAXCHEBORDER][MAXCHEBORDER];  // [n-1][m]: B_m, m = 0..n-2
  double farRow[MAXCHEBORDER][MAXCHEBFAR];  // [n-1][k]: E_k, k = 0..1049
  LOGICAL built[MAXCHEBORDER];
};
// Written by the table builders on first use of an order; read by the Chebyshev evaluators.
extern ChebTab CHEBTAB;

// coef[0..n-1] = power coefficients of T_(n-1); an order above 100 stops the program.
void tpolycoef(double* coef, int n);
// Builds the tables of order n once. Orders above 100 build order 100 and far-field counts above
// 1050 are reduced in nfar, each with a message on the error channel.
void CHEBTABLES(int n, int& nfar);
// T_(n-1)(Z).
void CHEBTVAL(cdouble& out, int n, const cdouble& Z);
// F(Z) = int_{-1}^{1} T_(n-1)(x)/(x - Z) dx: from the near tables for |Z| <= R (the logarithm
// taken at Z + 4i tol within tol of an end point), else the first nfar terms of the far series.
void CHEBLINEPOT(cdouble& out, int n, const cdouble& Z, double tol, double R, int nfar);
// F'(Z), the same way.
void CHEBLINEDER(cdouble& out, int n, const cdouble& Z, double tol, double R, int nfar);
// Entry k (1-based) of the power, near or far row of order n; 0 outside the tables.
void CHEBPOWGET(int n, int k, double& value);
void CHEBNEARGET(int n, int k, double& value);
void CHEBFARGET(int n, int k, double& value);

// B[0..N-2] of the N coefficients c; B[0] = 0 for N = 1.
void NEARCOEF(int N, const double* c, double* B);
// E[0..K-1] of the real polynomial with N coefficients.
void FARCOEF(int N, int K, const double* c, double* E);
// E[0..K-1] for complex coefficients.
void CPOLYMOMENTS(int N, int K, const cdouble* c, cdouble* E);

// With u = (c - b)/x, v = (d - b)/x: out1(k) = (u^k - v^k)/k, k = 1..n; out2(1) = out2(2) = 0 and
// out2(p) = s sum_{i=0}^{m-1} out1(p - 2 + i) a(i+1), p = 3..n (out1 read up to n + m - 3, the
// entries beyond n from the caller). The fourth argument is not read.
void LOGEXPCOEF(int n, int m, const cdouble* a, const cdouble& unused, const cdouble& s,
                const cdouble& b, const cdouble& c, const cdouble& d, cdouble* out2, double x,
                cdouble* out1);

}  // namespace core
