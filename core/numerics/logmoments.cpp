#include "core/numerics/logmoments.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numerics/complexops.h"

namespace core {

namespace {

constexpr int NPOW = NLOGMOMENTS + 1;  // powers 0..27

// Working storage of the kernel, rewritten by every call.
struct LogMomentWork {
  cdouble zp[NPOW];  // Z^n
  double pp[NPOW];   // p^n
  double qp[NPOW];   // q^n
  cdouble Lp, Lq;    // log(p - Z), log(q - Z)
};
// Written and read by CLOGMOMENTS alone.
constinit LogMomentWork g_work{};

// The factors 1/K and 1/(K j), K = 1..27, j = 1..K, as seven-significant-digit decimals.
struct LogMomentCoef {
  double invK[NPOW];
  double invKj[NPOW][NPOW];
  bool filled;
};
// Filled once by fillCoef; read by CLOGMOMENTS.
LogMomentCoef g_coef{};

double sevenDigits(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", v);
  return std::strtod(text, nullptr);
}

void fillCoef() {
  for (int K = 1; K < NPOW; ++K) {
    g_coef.invK[K] = sevenDigits(1.0 / K);
    for (int j = 1; j <= K; ++j) g_coef.invKj[K][j] = sevenDigits(1.0 / (K * j));
  }
  g_coef.filled = true;
}

// Largest power of two not above n (n >= 1).
int highBit(int n) {
  int h = 1;
  while (h * 2 <= n) h *= 2;
  return h;
}

}  // namespace

void CLOGMOMENTS(cdouble* W, const cdouble& Z, double p, double q) {
  if (!g_coef.filled) fillCoef();
  LogMomentWork& s = g_work;
  s.zp[0] = {1.0, 0.0};
  s.zp[1] = Z;
  s.pp[0] = s.qp[0] = 1.0;
  s.pp[1] = p;
  s.qp[1] = q;
  for (int n = 2; n < NPOW; ++n) {
    const int h = highBit(n);
    const int lo = h == n ? h / 2 : h;  // squares for the powers of two
    s.zp[n] = cx::mul(s.zp[lo], s.zp[n - lo]);
    s.pp[n] = s.pp[lo] * s.pp[n - lo];
    s.qp[n] = s.qp[lo] * s.qp[n - lo];
  }
  const cdouble dp{p - Z.real(), 0.0 - Z.imag()};
  const cdouble dq{q - Z.real(), 0.0 - Z.imag()};
  const bool atP = dp.real() == 0.0 && dp.imag() == 0.0;
  const bool atQ = dq.real() == 0.0 && dq.imag() == 0.0;
  s.Lp = atP ? cdouble{0.0, 0.0} : std::log(dp);
  s.Lq = atQ ? cdouble{0.0, 0.0} : std::log(dq);

  for (int k = 0; k < NLOGMOMENTS; ++k) {
    const int K = k + 1;
    const cdouble zK = s.zp[K];
    cdouble logPart{0.0, 0.0};
    if (!atP) logPart += cx::mul(cdouble{zK.real() - s.pp[K], zK.imag()}, s.Lp);
    if (!atQ) logPart += cx::mul(cdouble{s.qp[K] - zK.real(), 0.0 - zK.imag()}, s.Lq);
    cdouble M = K == 1 ? logPart : logPart * g_coef.invK[K];
    for (int j = 1; j <= K; ++j) {
      const cdouble term = s.zp[K - j] * (s.pp[j] - s.qp[j]);
      M += K == 1 ? term : term * g_coef.invKj[K][j];
    }
    W[k] = k < NLOGMOMENTS - 1 ? -M : M;
  }
}

}  // namespace core
