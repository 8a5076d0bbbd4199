#include "core/varel/mlzm.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

// Point, side and contour of the pair that the fit samples.
struct SamplePair {
  int i = 0, j = 0, c = 0;
} g_sample;

// ln|v|, and 0 for v = 0 (only reached on a side's line, where the factor of the logarithm is 0).
double lnAbs(double v) { return v == 0.0 ? 0.0 : std::log(std::abs(v)); }

cdouble pzm(int k) {
  cdouble Z;
  MLGETPZM(Z, k);
  return Z;
}

double sideCoef3(int j, int c) { return MLGETSIDECOEF3(MLGETSUMOFSIDES(c - 1) + j); }

// b + s with s = sqrt(b^2 + Y^2), without the cancellation where b is negative.
cdouble bPlusS(const cdouble& b, const cdouble& s, double Y) {
  return b.real() < 0.0 ? Y * Y / (s - b) : b + s;
}
double bPlusS(double b, double s, double Y) { return b < 0.0 ? Y * Y / (s - b) : b + s; }

}  // namespace

void MLZMXI(const cdouble& zeta, int k, cdouble& xi, cdouble& R) {
  const cdouble Z = pzm(k);
  const double Y = Z.imag();
  const cdouble b = zeta - Z.real();
  const cdouble i(0.0, 1.0);
  if (MLGETROOTPLUS(k) == 1)
    R = std::sqrt(b * b + Y * Y);
  else
    R = i * std::sqrt(Y - i * b) * std::sqrt(-Y - i * b);
  xi = b + R;
}

cdouble MLSIDEFUNC(const cdouble& zeta, int k, int j, int c) {
  const cdouble Z = pzm(k);
  const double Y = Z.imag();
  const cdouble b = zeta - Z.real();
  const cdouble i(0.0, 1.0);
  const cdouble s = std::sqrt(b * b + Y * Y);
  cdouble f = s * (b * b + Y * Y + 1.5 * i * Y * b);
  if (Y != 0.0) f += 1.5 * i * (Y * Y * Y) * std::log(bPlusS(b, s, Y));
  return sideCoef3(j, c) * f;
}

cdouble MLSIDEFUNCAUX(const cdouble& zeta, int k, int j, int c) {
  return MLSIDEFUNC(zeta, k, j, c) + cdouble(0.0, MLGETZMAUX2(k));
}

void mlSetSamplePair(int i, int j, int c) { g_sample = {i, j, c}; }

void mlSideFuncSample(cdouble& w, const cdouble& zeta) {
  const auto [i, j, c] = g_sample;
  const int k = MLGETCONTPROD(c - 1) + (i - 1) * MLGETNCONTSIDE(c) + j;
  w = MLSIDEFUNCAUX(zeta, k, j, c);
}

void MLZMCOEFPIECE(int k, int, int, const cdouble&, const cdouble&, double xia, double xib) {
  const double Y = pzm(k).imag();
  const double Y2 = Y * Y;
  const cdouble i(0.0, 1.0);
  // 1/xi and ln|xi| at an end of 0 only occur with Y = 0, where their factors vanish.
  const auto inv = [](double v) { return v == 0.0 ? 0.0 : 1.0 / v; };
  const double h = lnAbs(xib) - lnAbs(xia);
  // A negative xi takes its logarithm below the cut, as the side kernels do; with +pi the
  // exact side term would carry a constant stream-function offset against its far series.
  const cdouble La(lnAbs(xia), xia < 0.0 ? -M_PI : 0.0);
  const cdouble Lb(lnAbs(xib), xib < 0.0 ? -M_PI : 0.0);
  const double t = (xib - xia) + Y2 * (inv(xib) - inv(xia));
  const double B = -(xib * xib - xia * xia - Y2 * Y2 * (inv(xib) * inv(xib) - inv(xia) * inv(xia))) / 8.0 -
                   (Y2 / 2.0) * h;
  const double wb = (xib + Y2 * inv(xib)) / 2.0, wa = (xia + Y2 * inv(xia)) / 2.0;
  const cdouble d[4] = {
      -h,
      -t / 2.0 - 1.5 * i * Y * h,
      (B - Y2 * h) - 0.75 * i * Y * t,
      -(wb * wb * wb - wa * wa * wa) / 3.0 + 1.5 * i * Y * B -
          (Y2 / 2.0) * (t - 1.5 * i * Y * (Lb * Lb - La * La)),
  };
  const double sign = xia >= 0.0 ? 1.0 : -1.0;
  cdouble v;
  MLGETZMCOEF1(v, k);
  LFMLSETZMCOEF1(k, v + sign * d[0]);
  MLGETZMCOEF2(v, k);
  LFMLSETZMCOEF2(k, v + sign * d[1]);
  MLGETZMCOEF3(v, k);
  LFMLSETZMCOEF3(k, v + sign * d[2]);
  MLGETZMCOEF4(v, k);
  LFMLSETZMCOEF4(k, v + sign * d[3]);
}

namespace {

// Far branch: FFCOEF, ANCOEF and BNCOEF from the series of F_k/C3 in zeta/|Z|.
void expandFar(int k, double X, double Y, double absZ, const cdouble& a) {
  const MlSettings& s = MLSET;
  const int nzm = s.FZMT;
  if (nzm < 1) return;
  const int nt = std::max(s.FTER + 4, 2);
  const double x = X / absZ, y = Y / absZ;
  const cdouble i(0.0, 1.0);
  const cdouble D = 1.0 - 1.5 * i * x * y, E = 2.0 * x - 1.5 * i * y, H = 1.5 * i * (y * y * y);
  const double three[3] = {1.0, -2.0 * x, 1.0};
  MLFARVEC1DILOG(0.5, nt, 3, three);
  std::vector<double> f1(nt + 1), f2(nt + 1), f3(nt + 1, 0.0);
  MLGETFARVEC1S(nt, f1);
  // ln(b + s) in powers of zeta/|Z|; with y = 0 its factor H is 0 and it is left at 0 (on the
  // side's line beyond its end 1 - x is 0).
  if (y != 0.0) {
    f2[0] = 0.0;
    f2[1] = (1.0 + f1[1]) / (1.0 - x);
    for (int m = 3; m <= nt; ++m) f2[m - 1] = f1[m - 1] / (1.0 - x);
    LFMLSETFARVEC2S(nt, f2);
    MLFARVECDILOG(nt);
    MLGETFARVEC3S(nt, f3);
    f3[0] = std::log(bPlusS(-X, absZ, Y));
  } else {
    std::fill(f2.begin(), f2.end(), 0.0);
    LFMLSETFARVEC2S(nt, f2);
  }
  LFMLSETFARVEC3S(nt, f3);
  const auto F1 = [&](int m) { return f1[m - 1]; };
  const auto F3 = [&](int m) { return f3[m - 1]; };
  std::vector<cdouble> zfar(std::max(nt, nzm) + 1, 0.0);  // 1-based; 0 beyond nt
  zfar[1] = std::pow(absZ, 3) * (F1(1) * D + F3(1) * H);
  zfar[2] = absZ * absZ * (-F1(1) * E + F1(2) * D + F3(2) * H);
  for (int m = 2; m <= nt - 1; ++m)
    zfar[m + 1] = std::pow(absZ, 3 - m) * (F1(m - 1) - F1(m) * E + F1(m + 1) * D + F3(m + 1) * H);
  for (int m = 1; m <= nt; ++m) LFMLSETZFAR(m, zfar[m]);
  std::vector<cdouble> an(nzm + 1);
  for (int n = 1; n <= nzm; ++n) {
    an[n] = zfar[n] + (n == 1 ? a : 0.0);
    LFMLSETANCOEF(n, k, an[n]);
    cdouble ff = n % 2 == 1 ? (2.0 / n) * a : 0.0;
    for (int m = 2 - n % 2; m <= nzm; m += 2) ff += 2.0 * zfar[m] / double(m + n - 1);
    LFMLSETFFCOEF(n, k, ff);
  }
  for (int n = 1; n <= nzm - 1; ++n) {
    cdouble bn = 0.0;
    for (int m = n + 1; m <= nzm; m += 2) bn += 2.0 * an[m] / double(m - n);
    LFMLSETBNCOEF(n, k, bn);
  }
}

// Near branch: FFCOEF by exact moments of sqrt((t - X)^2 + Y^2) and its logarithm.
void expandNear(int k, double X, double Y, double Z2, const cdouble& a) {
  const int nf = MLSET.FTER;
  if (nf < 1) return;
  const double sp = std::sqrt(1.0 - 2.0 * X + Z2), sm = std::sqrt(1.0 + 2.0 * X + Z2);
  // With Y = 0 the logarithms end in ln 0 and enter with the factor Y^2 or Y^3 only.
  const bool onLine = Y == 0.0;
  const double lp = onLine ? 0.0 : std::log(bPlusS(1.0 - X, sp, Y));
  const double lm = onLine ? 0.0 : std::log(bPlusS(-1.0 - X, sm, Y));
  std::vector<double> p1(nf + 3), p2(nf + 1), p3(nf + 2);  // 1-based
  p1[1] = ((Z2 - X * X) * (lp - lm) + (1.0 - X) * sp + (1.0 + X) * sm) / 2.0;
  p1[2] = (sp * sp * sp - sm * sm * sm) / 3.0 + X * p1[1];
  for (int n = 2; n <= nf + 1; ++n) {
    const double sgn = (n - 1) % 2 == 0 ? 1.0 : -1.0;
    p1[n + 1] = (sp * sp * sp - sgn * sm * sm * sm) / (n + 2) + X * p1[n] * (2 * n + 1) / (n + 2) -
                Z2 * p1[n - 1] * (n - 1) / (n + 2);
  }
  if (!onLine) {
    p3[1] = lp - lm;
    p3[2] = sp - sm + X * p3[1];
    for (int n = 2; n <= nf; ++n) {
      const double sgn = (n - 1) % 2 == 0 ? 1.0 : -1.0;
      p3[n + 1] = (sp - sgn * sm) / n + X * p3[n] * (2 * n - 1) / n - Z2 * p3[n - 1] * (n - 1) / n;
    }
    for (int n = 1; n <= nf; ++n)
      p2[n] = ((n % 2 == 1 ? lp + lm : lp - lm) - p3[n + 1]) / n;
  }
  for (int n = 1; n <= nf + 2; ++n) LFMLSETFARPAR1(n, p1[n]);
  for (int n = 1; n <= nf; ++n) LFMLSETFARPAR2(n, p2[n]);
  for (int n = 1; n <= nf + 1; ++n) LFMLSETFARPAR3(n, p3[n]);
  const cdouble i(0.0, 1.0);
  for (int n = 1; n <= nf; ++n) {
    cdouble ff = p1[n + 2] - 2.0 * X * p1[n + 1] + Z2 * p1[n] +
                 i * (1.5 * Y * p1[n + 1] - 1.5 * X * Y * p1[n] + 1.5 * Y * Y * Y * p2[n]);
    if (n % 2 == 1) ff += (2.0 / n) * a;
    LFMLSETFFCOEF(n, k, ff);
  }
}

}  // namespace

void MLZMEXPAND(int k, int j, int c) {
  for (auto set : {LFMLSETZMCOEF1, LFMLSETZMCOEF2, LFMLSETZMCOEF3, LFMLSETZMCOEF4}) set(k, 0.0);
  const cdouble Z = pzm(k);
  const double X = Z.real(), Y = Z.imag();
  const double xi1 = MLGETDKSI1(k), xi2 = MLGETDKSI2(k);
  const double ratio = xi1 / xi2;
  if (ratio >= 0.0 || std::isnan(ratio)) {
    MLZMCOEFPIECE(k, j, c, -1.0, 1.0, xi1, xi2);
  } else {
    MLZMCOEFPIECE(k, j, c, -1.0, X, xi1, -std::abs(Y));
    MLZMCOEFPIECE(k, j, c, X, 1.0, std::abs(Y), xi2);
  }
  const long double Z2l = static_cast<long double>(X) * X + static_cast<long double>(Y) * Y;
  const double absZ = static_cast<double>(std::sqrt(Z2l));
  const double C3 = sideCoef3(j, c);
  const cdouble a = C3 != 0.0 ? cdouble(0.0, MLGETZMAUX2(k) / C3) : cdouble(0.0);
  if (absZ >= MLSET.ZMFA)
    expandFar(k, X, Y, absZ, a);
  else
    expandNear(k, X, Y, static_cast<double>(Z2l), a);
}

}  // namespace core
