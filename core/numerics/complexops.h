// Complex arithmetic written out on the parts, for the kernels of core/numerics: products and
// quotients in a fixed order of operations (quotients as numerator times the conjugate of the
// denominator over its squared modulus), without the library's special-value handling.
#pragma once

#include <complex>

namespace core::cx {

template <class T>
inline std::complex<T> mul(const std::complex<T>& a, const std::complex<T>& b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// a / b = a * conj(b) / |b|^2.
template <class T>
inline std::complex<T> div(const std::complex<T>& a, const std::complex<T>& b) {
  T q = b.real() * b.real() + b.imag() * b.imag();
  return {(a.real() * b.real() + a.imag() * b.imag()) / q,
          (a.imag() * b.real() - a.real() * b.imag()) / q};
}

// a / b of single-precision operands formed in double precision and rounded back.
inline std::complex<float> divWide(const std::complex<float>& a, const std::complex<float>& b) {
  const std::complex<double> q = div(std::complex<double>(a), std::complex<double>(b));
  return {static_cast<float>(q.real()), static_cast<float>(q.imag())};
}

// 1 / z = conj(z) / |z|^2.
template <class T>
inline std::complex<T> inv(const std::complex<T>& z) {
  T q = z.real() * z.real() + z.imag() * z.imag();
  return {z.real() / q, -z.imag() / q};
}

// |z|^2 as x^2 + y^2 (std::norm squares std::abs, a hypot call, unless fast math is on).
template <class T>
inline T norm2(const std::complex<T>& z) {
  return z.real() * z.real() + z.imag() * z.imag();
}

// z^2 as (x^2 - y^2) + i 2xy.
template <class T>
inline std::complex<T> sqr(const std::complex<T>& z) {
  return {z.real() * z.real() - z.imag() * z.imag(), T(2) * z.real() * z.imag()};
}

}  // namespace core::cx
