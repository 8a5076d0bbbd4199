/*
 * Evaluates short fixed-length series by recurrences on arrays the caller owns. WARHOPOLY builds a
 * real polynomial in the constant-first form that WAINTPOLY and WADIVPOLY take; the WM functions
 * work on the longer complex series and moments.
 */
#include "core/warel/waseries.h"

#include <algorithm>

#include "core/numerics/complexops.h"
#include "core/numerics/logmoments.h"

namespace core {

void WARHOPOLY(const cdouble& z, const double* a, double* c) {
  // rho^2 = X^2 - 2xX + |z|^2; its powers by repeated products of real polynomials.
  const double q0 = z.real() * z.real() + z.imag() * z.imag(), q1 = -2.0 * z.real();
  double pw[WAPOLYTERMS] = {1.0};
  std::fill(c, c + WAPOLYTERMS, 0.0);
  c[0] = a[0];
  for (int j = 1; j < WARHOTERMS; ++j) {
    const int deg = 2 * j;  // degree of rho^(2j)
    // Runs downward because pw is updated in place: entry i needs the old values of entries i - 1
    // and i - 2.
    for (int i = deg; i >= 0; --i) {
      double v = q0 * pw[i];
      if (i >= 1) v += q1 * pw[i - 1];
      if (i >= 2) v += pw[i - 2];
      pw[i] = v;
    }
    for (int i = 0; i <= deg; ++i) c[i] += a[j] * pw[i];
  }
}

void WAINTPOLY(const cdouble& z, const double* c, cdouble& out) {
  // Horner's rule from the highest term down; the closing product by z makes the result zero at z
  // = 0.
  cdouble s{c[WAPOLYTERMS - 1] * (1.0 / WAPOLYTERMS), 0.0};
  for (int k = WAPOLYTERMS - 2; k >= 0; --k) s = cx::mul(s, z) + c[k] * (1.0 / (k + 1));
  out = cx::mul(s, z);
}

void WAINTPOLYC(const cdouble& z, const double* c, cdouble& out) {
  WAINTPOLY(std::conj(z), c, out);
}

void WADIVPOLY(const cdouble& z, const double* c, double* e) {
  cdouble s{0.0, 0.0};
  // Every partial sum of the Horner pass is itself one coefficient, so a single sweep fills e.
  for (int m = WAPOLYTERMS - 1; m >= 0; --m) {
    s = cx::mul(s, z) + c[m] * (2.0 / (m + 1));
    e[m] = s.real();
  }
}

void WMLOGMOMENTS(cdouble* M, const cdouble& z, double p, double q) {
  CLOGMOMENTS(M, z, p, q);
  for (int n = 0; n < WMMOMENTS - 1; ++n) M[n] = -M[n];
}

void WMCORR13(cdouble* out, const cdouble* A, const cdouble* B) {
  for (int k = 0; k <= 12; ++k) {
    cdouble s{0.0, 0.0};
    for (int j = 0; j <= 12 - k; ++j) s += cx::mul(A[k + 1 + j], B[j]);
    out[k] = s;
  }
}

void WMCORR14(cdouble* out, const cdouble* A, const cdouble* B) {
  for (int k = 0; k < WMSERTERMS; ++k) {
    cdouble s{0.0, 0.0};
    for (int i = 0; i < WMSERTERMS; ++i) s += cx::mul(A[i], B[i + k]);
    out[k] = s;
  }
}

void WMTAYLORSHIFT(cdouble* out, double s, const cdouble* b) {
  // Repeated synthetic division by (Z + s) in place: the Taylor coefficients about -s.
  cdouble w[WMSERTERMS];
  // Working on a copy lets out and b be the same array. With b = 0, 0, 1 and zeros above, s = 1
  // gives 1, 2, 1, which is (Z + 1)^2.
  std::copy(b, b + WMSERTERMS, w);
  for (int k = 0; k < WMSERTERMS - 1; ++k)
    for (int j = WMSERTERMS - 2; j >= k; --j) w[j] += s * w[j + 1];
  std::copy(w, w + WMSERTERMS, out);
}

}  // namespace core
