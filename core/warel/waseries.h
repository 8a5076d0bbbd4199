// Fixed-length series kernels of the well-area side expansions: a series in the squared distance
// from a point turned into a polynomial along a side, its antiderivative and divided difference,
// and the moment, correlation and shift kernels of the manual set-up. Pure functions: no state,
// no allocation, arrays of the lengths stated (constant term first).
#pragma once

#include "core/numerics/cmap.h"

namespace core {

inline constexpr int WARHOTERMS = 7;   // sum a_j rho^(2j), j = 0..6
inline constexpr int WAPOLYTERMS = 13; // real polynomial c_0..c_12 along a side
inline constexpr int WMSERTERMS = 14;  // complex series b_0..b_13
inline constexpr int WMMOMENTS = 27;   // logarithmic moments M_0..M_26

// c[0..12]: sum_j a_j ((X - x)^2 + y^2)^j as a polynomial in real X, z = x + iy.
void WARHOPOLY(const cdouble& z, const double* a, double* c);
// sum_k c_k z^(k+1)/(k+1).
void WAINTPOLY(const cdouble& z, const double* c, cdouble& out);
// The same sum at conj(z).
void WAINTPOLYC(const cdouble& z, const double* c, cdouble& out);
// e_m = Re sum_{j>=m} c_j (2/(j+1)) z^(j-m): the divided difference 2(A(X) - A(z))/(X - z) of the
// antiderivative A.
void WADIVPOLY(const cdouble& z, const double* c, double* e);
// M_n = int_p^q t^n log(t - z) dt, n = 0..26, principal logarithm.
void WMLOGMOMENTS(cdouble* M, const cdouble& z, double p, double q);
// out_k = sum_{j=0}^{12-k} A_{k+1+j} B_j, k = 0..12 (A of 14, B of 13).
void WMCORR13(cdouble* out, const cdouble* A, const cdouble* B);
// out_k = sum_{i=0}^{13} A_i B_{i+k}, k = 0..13 (A of 14, B of 27).
void WMCORR14(cdouble* out, const cdouble* A, const cdouble* B);
// Coefficients of P(Z + s) for P(Z) = sum b_j Z^j, 14 terms.
void WMTAYLORSHIFT(cdouble* out, double s, const cdouble* b);

}  // namespace core
