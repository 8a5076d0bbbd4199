#include "core/warel/bessel.h"

#include <algorithm>
#include <cmath>

#include "core/numerics/cmap.h"
#include "core/output/plotwin.h"
#include "core/warel/module_state.h"
#include "core/warel/wmdata.h"

namespace core {

using namespace detail::bessel;

namespace {

// ln(max(x/2, DTINY)).
double halfLog(double x) { return std::log(std::max(0.5 * x, DTINY())); }
double tArg(double x) {
  const double u = x / 3.75;
  return u * u;
}
double yArg(double x) {
  const double h = 0.5 * x;
  return h * h;
}

constexpr void copyTable(const BesselTable& from, double* to) {
  std::copy(from, from + NBESSELCOEF, to);
}

// A constant: the table starts in the program image.
constexpr WaKernel kernelStart() {
  WaKernel k{};
  copyTable(BESSELK0TAB, k.WAK0COEF);
  copyTable(BESSELK1TAB, k.WAK1COEF);
  copyTable(BESSELI0TAB, k.WAI0COEF);
  copyTable(BESSELI1TAB, k.WAI1COEF);
  // Until the first WASETKERNEL the working pair equals the plain tables, so the kernel starts
  // untruncated although XREACH is already set.
  copyTable(BESSELK0TAB, k.WAK0TRUNC);
  copyTable(BESSELK1TAB, k.WAK1TRUNC);
  k.XREACH = 4.0;
  k.WAPOWM = 6;
  k.WAPOWN = 5;
  return k;
}

}  // namespace

namespace detail::bessel {
WaKernel kernelAtStart() { return kernelStart(); }
}  // namespace detail::bessel

constinit WaKernel WAKERNEL = kernelStart();

double BESSELI0(double x) { return RPOLY(NBESSELCOEF, BESSELI0TAB, tArg(x)); }

double BESSELI1(double x) { return x * RPOLY(NBESSELCOEF, BESSELI1TAB, tArg(x)); }

double BESSELK0(double x) {
  return RPOLY(NBESSELCOEF, BESSELK0TAB, yArg(x)) - halfLog(x) * BESSELI0(x);
}

double BESSELK1(double x) {
  return halfLog(x) * x * RPOLY(NBESSELCOEF, BESSELI1TAB, tArg(x)) +
         RPOLY(NBESSELCOEF, BESSELK1TAB, yArg(x)) / x;
}

double WMBESSELK0(double x) {
  return RPOLY(NBESSELCOEF, WMDATA.K0MOD, yArg(x)) -
         halfLog(x) * RPOLY(NBESSELCOEF, BESSELI0TAB, tArg(x));
}

double WMBESSELK1(double x) {
  return halfLog(x) * x * RPOLY(NBESSELCOEF, BESSELI1TAB, tArg(x)) +
         RPOLY(NBESSELCOEF, WMDATA.K1MOD, yArg(x)) / x;
}

void BESSELTRUNCATE(double R0, int m, int n, double& B, double& D, double& A, double* k0mod,
                    double* k1mod) {
  const double a = 0.5 * R0;
  const double a2 = a * a;
  const double pm = RPOWI(a2, m - 1) * a;  // a^(2m-1)
  const double pn = RPOWI(a2, n - 1) * a;
  const double k0 = BESSELK0(R0);
  const double k1 = BESSELK1(R0);
  // D and A make both K1 and its slope vanish at the reach: m D pm + n A pn = k1 and m^2 D pm +
  // n^2 A pn = -a k0. For R0 = 4, m = 6, n = 5: a = 2, pm = 2048, pn = 512, so D = -(5 k1 + 2
  // k0)/12288.
  D = (n * k1 + a * k0) / (m * (n - m) * pm);
  A = (a * k0 + m * k1) / (-n * (n - m) * pn);
  B = -a * (pm * D + pn * A) - k0;
  // Rebuilt from the plain tables, so corrections at former powers never survive.
  copyTable(BESSELK0TAB, k0mod);
  copyTable(BESSELK1TAB, k1mod);
  k0mod[m] += D;
  k0mod[n] += A;
  k0mod[0] += B;
  // Since dy/dx = 2y/x, minus the derivative of D y^m is -2m D y^m / x; the constant B has none,
  // so entry 0 stays.
  k1mod[m] -= 2.0 * m * D;
  k1mod[n] -= 2.0 * n * A;
}

void WASETKERNEL() {
  WaKernel& k = WAKERNEL;
  BESSELTRUNCATE(k.XREACH, k.WAPOWM, k.WAPOWN, k.WATRUNCB, k.WATRUNCD, k.WATRUNCA, k.WAK0TRUNC,
                 k.WAK1TRUNC);
}

// Nothing here cuts the value to 0 beyond XREACH; a caller that wants 0 there must test x itself.
double BESSELK0A(double x) {
  return RPOLY(NBESSELCOEF, WAKERNEL.WAK0TRUNC, yArg(x)) - halfLog(x) * BESSELI0(x);
}

double BESSELK1A(double x) {
  return RPOLY(NBESSELCOEF, WAKERNEL.WAK1TRUNC, yArg(x)) / x + halfLog(x) * BESSELI1(x);
}

}  // namespace core
