/*
 * Expands the logarithm of a side term about zc in powers of t/R, multiplies it by the polynomial
 * pc, adds the linear part qc and scales by fac.
 */
#include "core/numerics/sbside.h"

#include <algorithm>
#include <array>

namespace core {

void SBSIDETAYLOR(int n, std::span<const std::complex<double>> pc,
                  std::span<const std::complex<double>> qc, const std::complex<double>& fac,
                  const std::complex<double>& zc, const std::complex<double>& za,
                  const std::complex<double>& zb, std::span<std::complex<double>> out, double R) {
  using cd = std::complex<double>;
  constexpr int kMax = 64;
  // Entries of out beyond this limit are left untouched.
  n = std::min({n, static_cast<int>(out.size()), kMax});
  if (n < 1) return;
  const int np = std::min(static_cast<int>(pc.size()), n);
  // log((z - zb)/(z - za)) = log((zc - zb)/(zc - za)) + log(1 + t/(zc - zb)) - log(1 + t/(zc - za))
  // with t = z - zc, in powers of t/R.
  std::array<cd, kMax> a{};
  a[0] = std::log((zc - zb) / (zc - za));
  const cd ub = R / (zc - zb), ua = R / (zc - za);
  cd pb = 1.0, pa = 1.0;
  for (int k = 1; k < n; ++k) {
    pb *= ub;
    pa *= ua;
    const double sign = k % 2 == 1 ? 1.0 : -1.0;
    // Series of log(1 + x): k = 2 gives -(ub^2 - ua^2)/2.
    a[k] = sign / k * (pb - pa);
  }
  std::array<cd, kMax> p{};
  double Rj = 1.0;
  for (int j = 0; j < np; ++j, Rj *= R) p[j] = pc[j] * Rj;
  for (int k = 0; k < n; ++k) {
    cd s = 0.0;
    // Cauchy product, cut at the np coefficients of p that were loaded.
    for (int j = 0; j <= std::min(k, np - 1); ++j) s += p[j] * a[k - j];
    if (k == 0 && !qc.empty()) s += qc[0];
    // t equals R times t/R, hence the factor R.
    if (k == 1 && qc.size() > 1) s += qc[1] * R;
    out[k] = fac * s;
  }
}

}  // namespace core
