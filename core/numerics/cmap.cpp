/*
 * Maps points between world coordinates and the -1..1 coordinate of a segment, and evaluates
 * polynomials, inverse-power series and their derivatives at real or complex points. Most of the
 * complex evaluators are thin wrappers that pick a coefficient range and a term weight for one
 * shared Horner loop; CPOLYRC runs its own recurrence instead. The routines share no state and
 * need no call order, and the complex ones store their result last, after all inputs are read.
 */
#include "core/numerics/cmap.h"

#include <type_traits>

#include "core/numerics/complexops.h"

namespace core {

namespace {

template <class T>
T realPart(T a) { return a; }
// Partial ordering prefers this overload for complex arguments, so horner reads real and complex
// coefficients with one expression.
template <class T>
T realPart(const std::complex<T>& a) { return a.real(); }

// Horner's scheme at z over the coefficients c[last], c[last - 1], ..., c[first], each taken
// weight(j) times (1 for a value, the power for a derivative). A real coefficient adds nothing
// to the imaginary part. Double and single precision alike: every step rounds in T.
template <class T, class C, class Weight>
std::complex<T> horner(const C* c, int last, int first, const std::complex<T>& z, Weight weight) {
  constexpr bool complexCoefficients = !std::is_arithmetic_v<C>;
  const T x = z.real(), y = z.imag();
  T sr = weight(last) * realPart(c[last]), si = 0;
  if constexpr (complexCoefficients) si = weight(last) * c[last].imag();
  for (int j = last - 1; j >= first; --j) {
    // The new real part waits in tr because the imaginary update below still needs the old sr.
    T tr = sr * x - si * y + weight(j) * realPart(c[j]);
    if constexpr (complexCoefficients)
      si = sr * y + si * x + weight(j) * c[j].imag();
    else
      si = sr * y + si * x;
    sr = tr;
  }
  return {sr, si};
}

template <class T>
auto unit() {
  return [](int) { return T(1); };
}
// Term j of a derivative carries its power j.
template <class T>
auto power() {
  return [](int j) { return static_cast<T>(j); };
}
// Term j of an inverse-series derivative carries j + 1.
template <class T>
auto powerPlusOne() {
  return [](int j) { return static_cast<T>(j + 1); };
}

// Derivative of the n-term polynomial, 0 for n = 1.
template <class T, class C>
std::complex<T> polyDerivative(int n, const C* c, const std::complex<T>& z) {
  if (n == 1) return {};
  // Stopping at c[1] leaves the power one lower: for coefficients 5, 3, 2 the loop starts with 2*2
  // = 4 and ends with 4z + 3.
  return horner(c, n - 1, 1, z, power<T>());
}

// d/dz of the n-term inverse-power series, evaluated in w = 1/z.
template <class T, class C>
std::complex<T> invSeriesDerivative(int n, const C* c, const std::complex<T>& w) {
  // For coefficients 3, 4 at w = 0.5, Horner gives 2*4*0.5 + 3 = 7, times w^2 = 0.25 and negated
  // -1.75, the slope of 3/z + 4/z^2 at z = 2.
  const std::complex<T> t = cx::mul(cx::sqr(w), horner(c, n - 1, 0, w, powerPlusOne<T>()));
  return {-t.real(), -t.imag()};
}

}  // namespace

void CMAPLOC(cdouble& Z, const cdouble& z, const cdouble& z1, const cdouble& z2) {
  // With z1 = 2, z2 = 6 and z = 5 this gives (10 - 8)/4 = 0.5; CMAPGLOB returns (4*0.5 + 8)/2 = 5.
  cdouble num{2.0 * z.real() - z1.real() - z2.real(), 2.0 * z.imag() - z1.imag() - z2.imag()};
  cdouble den{z2.real() - z1.real(), z2.imag() - z1.imag()};
  Z = cx::div(num, den);
}

void CMAPGLOB(cdouble& z, const cdouble& Z, const cdouble& z1, const cdouble& z2) {
  cdouble d{z2.real() - z1.real(), z2.imag() - z1.imag()};
  cdouble p = cx::mul(d, Z);
  z = {(p.real() + z1.real() + z2.real()) / 2.0, (p.imag() + z1.imag() + z2.imag()) / 2.0};
}

void CMAPLOCR4(cfloat& Z, const cfloat& z, const cfloat& z1, const cfloat& z2) {
  float nx = 2.0f * z.real() - z1.real() - z2.real();
  float ny = 2.0f * z.imag() - z1.imag() - z2.imag();
  float dx = z2.real() - z1.real();
  float dy = z2.imag() - z1.imag();
  // The squared modulus of the denominator is formed in double, where squares of single-precision
  // values neither overflow nor underflow.
  cdouble q = cx::div(cdouble{nx, ny}, cdouble{dx, dy});
  Z = {static_cast<float>(q.real()), static_cast<float>(q.imag())};
}

double RPOLY(int n, const double* a, double x) {
  double s = a[n - 1];
  for (int k = n - 2; k >= 0; --k) s = s * x + a[k];
  return s;
}

void CPOLYRC(cdouble& out, int n, const double* a, const cdouble& z) {
  const double x = z.real(), y = z.imag();
  // A single coefficient has no a[n - 2] to start the recurrence from.
  if (n == 1) {
    out = {a[0], 0.0};
    return;
  }
  // Since z^2 = p z - q, the terms taken so far always reduce to c z + r. For coefficients 1, 2, 3
  // at z = i: p = 0, q = 1, c = 3, r = 2, then c = 2, r = 1 - 3 = -2, giving -2 + 2i.
  const double p = 2.0 * x;
  const double q = x * x + y * y;
  double c = a[n - 1];
  double r = a[n - 2];
  for (int k = n - 3; k >= 0; --k) {
    // Both updates use the old c, hence the temporary.
    double cNew = p * c + r;
    r = a[k] - q * c;
    c = cNew;
  }
  out = {c * x + r, c * y};
}

void CPOLYRCDER(cdouble& out, int n, const double* a, const cdouble& z) {
  out = polyDerivative(n, a, z);
}

void CPOLY(cdouble& out, int n, const cdouble* c, const cdouble& z) {
  out = horner(c, n - 1, 0, z, unit<double>());
}

void CPOLYDER(cdouble& out, int n, const cdouble* c, const cdouble& z) {
  out = polyDerivative(n, c, z);
}

void CINVSERRCDER(cdouble& out, int n, const double* a, const cdouble& z) {
  out = invSeriesDerivative(n, a, cx::inv(z));
}

void CINVSERDER(cdouble& out, int n, const cdouble* c, const cdouble& z) {
  out = invSeriesDerivative(n, c, cx::inv(z));
}

double RPOWI(double x, int n) {
  if (n == 0) return 1.0;
  if (n == 1) return x;
  const double x2 = x * x;
  double r = x2;
  // An odd n takes its extra factor first; n/2 - 1 multiplications by x^2 remain. For n = 7, r
  // runs x^3, x^5, x^7.
  if (n % 2 == 1) r = x * r;
  for (int k = 1; k < n / 2; ++k) r = r * x2;
  return r;
}

void CPOLYR4(cfloat& out, int n, const cfloat* c, const cfloat& z) {
  out = horner(c, n - 1, 0, z, unit<float>());
}

void CPOLYRCR4(cfloat& out, int n, const float* a, const cfloat& z) {
  // Uses the shared Horner loop, not the quadratic recurrence of CPOLYRC, so rounding can differ
  // in more than precision.
  out = horner(a, n - 1, 0, z, unit<float>());
}

void CINVSERDERR4(cfloat& out, int n, const cfloat* c, const cfloat& w) {
  // No reciprocal is taken here, unlike in CINVSERDER: the caller has already inverted z.
  out = invSeriesDerivative(n, c, w);
}

void CINVSERRCDERR4(cfloat& out, int n, const float* a, const cfloat& w) {
  out = invSeriesDerivative(n, a, w);
}

}  // namespace core
