// Taylor coefficients of a side term of a polygon element about a box centre:
//   FAC [p(z) log((z - ZB)/(z - ZA)) + q(z)],  p(z) = sum_j pc[j] (z - ZC)^j,
//   q(z) = qc[0] + qc[1] (z - ZC),
// as out[k] = coefficient of ((z - ZC)/R)^k, k = 0..n - 1, with the principal logarithm of the
// quotient at ZC. The series holds within the distance from ZC to the segment ZA..ZB.
#pragma once

#include <complex>
#include <span>

namespace core {

void SBSIDETAYLOR(int n, std::span<const std::complex<double>> pc,
                  std::span<const std::complex<double>> qc, const std::complex<double>& fac,
                  const std::complex<double>& zc, const std::complex<double>& za,
                  const std::complex<double>& zb, std::span<std::complex<double>> out, double R);

}  // namespace core
