// Local coordinates of a segment and the small evaluators of polynomials and inverse-power series.
//
// Coefficient arrays are passed as pointers to their first element and hold the constant term
// first: for n coefficients a[0..n-1] the polynomial is a[0] + a[1] z + ... + a[n-1] z^(n-1); an
// inverse-power series of n terms is a[0]/z + a[1]/z^2 + ... + a[n-1]/z^n. Complex results are
// written into the first argument. The R4 routines compute in single precision throughout (apart
// from the quotient inside CMAPLOCR4), each routine with the same steps as its double twin.
// Nothing is checked: callers guarantee n >= 1, z1 != z2 for the maps and z != 0 for the
// inverse series.
#pragma once

#include <complex>

namespace core {

using cdouble = std::complex<double>;
using cfloat = std::complex<float>;

// Whether single precision holds the point: there the single-precision forms read it as it is.
inline bool heldInSingle(const cdouble& z) {
  return static_cast<double>(static_cast<float>(z.real())) == z.real() &&
         static_cast<double>(static_cast<float>(z.imag())) == z.imag();
}

// Local coordinate Z = (2z - z1 - z2)/(z2 - z1): z1 -> -1, z2 -> +1.
void CMAPLOC(cdouble& Z, const cdouble& z, const cdouble& z1, const cdouble& z2);
// World point z = ((z2 - z1) Z + z1 + z2)/2, the inverse of CMAPLOC.
void CMAPGLOB(cdouble& z, const cdouble& Z, const cdouble& z1, const cdouble& z2);
// CMAPLOC with single-precision numerator and denominator and a double-precision quotient.
void CMAPLOCR4(cfloat& Z, const cfloat& z, const cfloat& z1, const cfloat& z2);

// Real polynomial at a real point, Horner.
double RPOLY(int n, const double* a, double x);
// Real coefficients at a complex point: two-term recurrence in 2 Re z and |z|^2.
void CPOLYRC(cdouble& out, int n, const double* a, const cdouble& z);
// Derivative of the real-coefficient polynomial; 0 for n = 1.
void CPOLYRCDER(cdouble& out, int n, const double* a, const cdouble& z);
// Complex coefficients, Horner, and the derivative (0 for n = 1).
void CPOLY(cdouble& out, int n, const cdouble* c, const cdouble& z);
void CPOLYDER(cdouble& out, int n, const cdouble* c, const cdouble& z);
// d/dz of the inverse-power series, evaluated in w = 1/z: -w^2 sum k a[k-1] w^(k-1).
void CINVSERRCDER(cdouble& out, int n, const double* a, const cdouble& z);
void CINVSERDER(cdouble& out, int n, const cdouble* c, const cdouble& z);
// x^n for n >= 0 by repeated products; RPOWI(0, 0) = 1.
double RPOWI(double x, int n);

// Single precision.
void CPOLYR4(cfloat& out, int n, const cfloat* c, const cfloat& z);
void CPOLYRCR4(cfloat& out, int n, const float* a, const cfloat& z);
// The inverse-series derivatives of single precision take w = 1/z itself.
void CINVSERDERR4(cfloat& out, int n, const cfloat* c, const cfloat& w);
void CINVSERRCDERR4(cfloat& out, int n, const float* a, const cfloat& w);

}  // namespace core
