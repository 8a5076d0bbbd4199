#include "core/numerics/dilog.h"

#include <array>
#include <cmath>
#include <iterator>

#include "core/numerics/complexops.h"
#include "core/output/plotwin.h"

namespace core {

DilogTab DILOGTAB{};

namespace {

constexpr double PI = 3.141592653589793;
constexpr double PI2_6 = 1.6449340668482264;  // pi^2/6
constexpr double PI2_3 = 3.289868133696453;   // pi^2/3
constexpr double PI_R4 = 3.1415927410125732;  // pi in single precision
constexpr cdouble TWOPI_I{0.0, 6.283185307179586};

// 1/k, k = 1..20: the series of -log(1 - t)/t.
constexpr std::array<double, 20> makeRecip() {
  std::array<double, 20> r{};
  for (int k = 1; k <= 20; ++k) r[k - 1] = 1.0 / k;
  return r;
}
constexpr std::array<double, 20> RECIP = makeRecip();

double modulus(const cdouble& u) { return std::sqrt(u.real() * u.real() + u.imag() * u.imag()); }

// The table series at v with m = floor(n |v|^8) + 10 terms, kept within the table.
cdouble series(const cdouble& v, int n) {
  if (!isTrue(DILOGTAB.filled)) DILOGTABINIT();
  const double q = v.real() * v.real() + v.imag() * v.imag();
  const double q4 = q * q;
  const double t = std::floor(static_cast<double>(n) * (q4 * q4)) + 10.0;
  int m = MAXDILOGTERMS;
  if (t < 1.0)
    m = 1;
  else if (t <= static_cast<double>(MAXDILOGTERMS))
    m = static_cast<int>(t);
  cdouble out;
  CPOLYRC(out, m, DILOGTAB.coef, v);
  return out;
}

// B_k/(k + 1)! for k = 0, 1, 2, 4, .., 38: Li2(v) = sum over k of them times z^(k + 1), z = -log(1 - v),
// for |z| < 2 pi.
constexpr double BERNOULLI[] = {
    1.0,                     -0.25,
    0.027777777777777776,    -0.0002777777777777778,
    4.72411186696901e-06,    -9.185773074661964e-08,
    1.8978869988971e-09,     -4.0647616451442256e-11,
    8.921691020456452e-13,   -1.9939295860721074e-14,
    4.518980029619918e-16,   -1.0356517612181247e-17,
    2.395218621026187e-19,   -5.581785874325009e-21,
    1.3091507554183213e-22,  -3.0874198024267403e-24,
    7.315975652702203e-26,   -1.740845657234001e-27,
    4.1576356446139e-29,     -9.962148488284622e-31,
    2.3940344248961652e-32};

cdouble bernoulliSeries(const cdouble& z) {
  const cdouble z2 = z * z;
  cdouble sum = 0.0;
  for (int k = static_cast<int>(std::size(BERNOULLI)) - 1; k >= 2; --k) sum = sum * z2 + BERNOULLI[k];
  return z * (1.0 + z * (BERNOULLI[1] + z * sum));
}

// Li2(v) for 0.5 <= |v| <= 1 to full precision, where the series converges slowly (as 1/m on
// the unit circle).
cdouble nearCircle(const cdouble& v) {
  if (v.real() <= 0.5) return bernoulliSeries(-std::log(1.0 - v));
  return cdouble{PI2_6, 0.0} - std::log(v) * std::log(1.0 - v) - bernoulliSeries(-std::log(v));
}

// Below the design's term count the series of |v| < 0.5 leaves up to a few 1e-6 of Li2 (11 terms
// at |v| = 0.5, precision factor 500). The exact VAREL kernels add the dilogarithms of clustered
// control points with strengths that cancel by orders of magnitude, which turns that into
// decimetres of head; so the sum runs at least until |v|^m is below 1e-17.
cdouble fullSeries(const cdouble& v, int n) {
  const double r = modulus(v);
  if (r < 1e-17) return series(v, n);
  const double full = std::ceil(std::log(1e-17) / std::log(r)) + 1.0;  // |v| < 0.5: at most 58
  const double q4 = r * r * r * r;
  const double design = std::floor(static_cast<double>(n) * (q4 * q4)) + 10.0;
  if (design >= full) return series(v, n);
  if (!isTrue(DILOGTAB.filled)) DILOGTABINIT();
  cdouble out;
  CPOLYRC(out, static_cast<int>(full), DILOGTAB.coef, v);
  return out;
}

// Li2 of |v| <= 1 to full precision, whatever the precision factor n.
cdouble inner(const cdouble& v, int n) {
  return modulus(v) >= 0.5 ? nearCircle(v) : fullSeries(v, n);
}

// Li2(u); above: a point on the cut u > 1 is taken from above.
cdouble li2(const cdouble& u, int n, bool above) {
  const double tiny = static_cast<double>(RTINY());
  const cdouble v{1.0 - u.real(), 0.0 - u.imag()};
  if (modulus(v) < tiny) return cdouble{PI2_6, 0.0} - series(v, n);
  if (modulus(u) <= 1.0) return inner(u, n);
  const cdouble w = cx::inv(u);
  const cdouble l = std::log(u);
  double s = above ? PI : -PI;
  // On the negative axis Li2 has no cut: s follows the branch the logarithm took.
  if (u.imag() == 0.0 && u.real() < 0.0) s = l.imag() > 0.0 ? PI : -PI;
  return cx::mul(l, cdouble{-l.real() / 2.0, -l.imag() / 2.0 + s}) + cdouble{PI2_3, 0.0} -
         inner(w, n);
}

// The two dilogarithms of a side kernel.
void kernelPair(cdouble& D1, cdouble& D2, const cdouble& z, const cdouble& a, double r1, double r2,
                int n, LOGICAL& flag, double tol) {
  LI2LOCAL(D1, z, r1, a, n, flag, tol);
  LI2LOCAL(D2, z, r2, a, n, flag, tol);
}

cdouble halfSquareDiff(const cdouble& c3, const cdouble& c4) {
  const cdouble d = cx::sqr(c4) - cx::sqr(c3);
  return {d.real() / 2.0, d.imag() / 2.0};
}

}  // namespace

void DILOGTABINIT() {
  DILOGTAB.coef[0] = 0.0;
  for (int k = 1; k < MAXDILOGTERMS; ++k) {
    const double q = 1.0 / static_cast<double>(k);
    DILOGTAB.coef[k] = q * q;
  }
  DILOGTAB.filled = LTRUE;
}

void LI2SERIES(cdouble& out, const cdouble& z, int n) { out = series(z, n); }

void CLI2(cdouble& out, const cdouble& z, int n) { out = li2(z, n, z.imag() > 0.0); }

void LI2LOCAL(cdouble& out, const cdouble& z, double r, const cdouble& a, int n, LOGICAL& flag,
              double tol) {
  const cdouble zeta = cx::div(z - a, cdouble{r - a.real(), 0.0 - a.imag()});
  const bool above = r <= 0.0 ? zeta.imag() > 0.0 : zeta.imag() >= 0.0;
  cdouble D = li2(zeta, n, above);
  double y = z.imag();
  if (std::fabs(y) < tol && isTrue(flag)) y = 0.0;
  if (y == 0.0) flag = LTRUE;
  if (a.imag() >= 0.0) {
    const bool add = r <= 0.0 ? (y < 0.0 && zeta.imag() < 0.0) : (y <= 0.0 && zeta.imag() <= 0.0);
    if (add) D += cx::mul(TWOPI_I, std::log(zeta));
  } else if (y >= 0.0 && zeta.imag() >= 0.0) {
    D -= cx::mul(TWOPI_I, std::log(zeta));
  }
  out = D;
}

void LI2KERNEL(cdouble& out, const cdouble& z, const cdouble& a, double r1, double r2,
               const cdouble& c1, const cdouble& c2, const cdouble& c3, const cdouble& c4,
               double R, int n, LOGICAL& flag, double tol) {
  cdouble D1, D2;
  kernelPair(D1, D2, z, a, r1, r2, n, flag, tol);
  const cdouble d1{z.real() - r1, z.imag()};
  const cdouble d2{z.real() - r2, z.imag()};
  const cdouble s3 = cx::sqr(c3), s4 = cx::sqr(c4);
  cdouble A1{-s3.real() / 2.0, -s3.imag() / 2.0};
  cdouble A2{-s4.real() / 2.0, -s4.imag() / 2.0};
  const bool near1 = modulus(d1) < R;
  if (!near1) A1 += cx::mul(c1, std::log(d1));
  if (near1 || modulus(d2) >= R) A2 += cx::mul(c2, std::log(d2));
  out = D1 - D2 - A1 + A2;
}

void LI2KERNELA(cdouble& out, const cdouble& z, const cdouble& a, double r1, double r2,
                const cdouble& c1, const cdouble& c2, const cdouble& c3, const cdouble& c4,
                int n, LOGICAL& flag, double tol, double L, double theta) {
  cdouble D1, D2;
  kernelPair(D1, D2, z, a, r1, r2, n, flag, tol);
  const double dist2 = modulus(cdouble{z.real() - r2, z.imag()});
  out = D1 - D2 - halfSquareDiff(c3, c4) - cx::mul(c1, cdouble{std::log(L), theta / 2.0}) +
        cx::mul(c2, cdouble{std::log(dist2), PI_R4});
}

void LI2KERNELB(cdouble& out, const cdouble& z, const cdouble& a, double r1, double r2,
                const cdouble& c1, const cdouble& c2, const cdouble& c3, const cdouble& c4,
                int n, LOGICAL& flag, double tol, double L, double theta) {
  cdouble D1, D2;
  kernelPair(D1, D2, z, a, r1, r2, n, flag, tol);
  const double dist1 = modulus(cdouble{z.real() - r1, z.imag()});
  out = D1 - D2 - halfSquareDiff(c3, c4) - c1 * std::log(dist1) +
        cx::mul(c2, cdouble{std::log(L), PI_R4 - theta / 2.0});
}

void LI2KERNELDER(cdouble& out, const cdouble& z, const cdouble& a, double r1, double r2,
                  const cdouble& c1, const cdouble& c2) {
  const cdouble za = z - a;
  const cdouble d1{z.real() - r1, z.imag()};
  const cdouble d2{z.real() - r2, z.imag()};
  cdouble t = cx::div(c1, d1) - cx::div(c2, d2);
  if (modulus(za) >= 0.01) {
    t += cx::div(std::log(cx::div(d1, d2)) - c1 + c2, za);
  } else {
    const cdouble ra1{r1 - a.real(), 0.0 - a.imag()};
    const cdouble ra2{r2 - a.real(), 0.0 - a.imag()};
    cdouble F1, F2;
    CPOLYRC(F1, 20, RECIP.data(), cx::div(za, ra1));
    CPOLYRC(F2, 20, RECIP.data(), cx::div(za, ra2));
    t = t - cx::div(F1, ra1) + cx::div(F2, ra2);
  }
  out = -t;
}

void DILOGSERIESA(double a, int n, int m, const double* c, double* g) {
  if (n < 1) return;
  g[0] = 1.0;
  for (int j = 1; j < n; ++j) {
    const int top = j < m - 1 ? j : m - 1;
    double s = 0.0;
    for (int i = 1; i <= top; ++i)
      s += ((a + 1.0) * static_cast<double>(i) / static_cast<double>(j) - 1.0) * c[i] * g[j - i];
    g[j] = s;
  }
}

void DILOGSERIESB(int n, const double* c, double* g) {
  if (n < 1) return;
  g[0] = 0.0;
  if (n < 2) return;
  g[1] = c[1];
  for (int j = 2; j < n; ++j) {
    double s = 0.0;
    for (int i = 1; i < j; ++i)
      s += (1.0 - static_cast<double>(i) / static_cast<double>(j)) * g[j - i] * c[i];
    g[j] = c[j] - s;
  }
}

}  // namespace core
