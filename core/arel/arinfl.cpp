#include "core/arel/arinfl.h"

#include <cmath>
#include <limits>

#include "core/aquifer/bntests.h"
#include "core/arel/arel.h"
#include "core/numerics/complexops.h"
#include "core/numerics/kernellog.h"

namespace core {

namespace {

// Distance from a corner (normalised frame) within which the discharge is taken just inside.
constexpr float kCornerStep = 1e-4f;
// Distance from a corner (normalised frame) within which the potential takes the corner's form:
// a few spacings of single-precision zeta, which cannot tell a point there from the corner (the
// general form would take the logarithm of 0). About 7 cm at an element 100 km across.
constexpr float kCornerZeta = 8.0f * std::numeric_limits<float>::epsilon();

using Point = ArPoint;

cfloat reciprocal(const cfloat& z) { return cx::divWide(cfloat(1.0f, 0.0f), z); }

// |z| >= r, |z| <= r and |z| < r by the squared modulus in double (the products of the
// single-precision parts are exact): no hypot for a comparison.
double norm2Wide(const cfloat& z) {
  const double x = z.real(), y = z.imag();
  return x * x + y * y;
}
bool atLeast(const cfloat& z, float r) {
  const double n = norm2Wide(z);
  return r <= 0.0f ? n == n : n >= static_cast<double>(r) * r;
}
bool within(const cfloat& z, float r) {
  return r >= 0.0f && norm2Wide(z) <= static_cast<double>(r) * r;
}
bool closerThan(const cfloat& z, float r) {
  return r > 0.0f && norm2Wide(z) < static_cast<double>(r) * r;
}

// Principal logarithm, argument in (-pi, pi]: a negative real value with imaginary part -0
// gets +pi, so that Phi is continuous across a side and only Psi jumps.
cfloat plog(const cfloat& z) {
  const float im = z.imag() == 0.0f ? 0.0f : z.imag();
  return std::log(cfloat(z.real(), im));
}

cfloat timesI(const cfloat& z) { return {-z.imag(), z.real()}; }

// plog of the far field with its real part by the kernels' logarithm.
cfloat farLog(const cfloat& z) {
  const float x = z.real(), y = z.imag() == 0.0f ? 0.0f : z.imag();
  return {0.5f * kernelLog(x * x + y * y), std::atan2(y, x)};
}

// The element's geometry, read once per evaluation.
struct Geometry {
  cfloat z1, z2;
  float s, r1, r2, R;
  cfloat c, a, b, E2, E3, E4;
  explicit Geometry(int e) {
    const ArData& d = ARDATA;
    z1 = d.ARZ[e][2];
    z2 = d.ARZ[e][3];
    s = d.ARVAL[e][ARV_SCALE];
    c = d.ARZETA[e][1];
    a = d.ARZETA[e][2];
    b = d.ARZETA[e][3];
    E2 = d.ARZETA[e][4];
    E3 = d.ARZETA[e][5];
    E4 = d.ARZETA[e][6];
    r1 = d.ARAREAPART[e][1];
    r2 = d.ARAREAPART[e][2];
    R = r1 + r2;
  }
};

// V of the discharge, W = s V / (z2 - z1), at zeta (normalised).
cfloat dischargeV(const Geometry& g, cfloat zeta) {
  const cfloat corners[4] = {cfloat(0.0f, 0.0f), cfloat(1.0f, 0.0f), g.a, g.b};
  for (const cfloat& k : corners) {
    const cfloat towardCentre = g.c - k;
    if (closerThan(zeta - k, kCornerStep)) {
      zeta = k + (kCornerStep / std::abs(towardCentre)) * towardCentre;
      break;
    }
  }
  const float xi = zeta.real(), eta = zeta.imag(), ax = g.a.real();
  const cfloat za = zeta - g.a, zb = zeta - g.b, z1 = zeta - 1.0f;
  const cfloat rz = reciprocal(zeta), rz1 = reciprocal(z1), rza = reciprocal(za),
               rzb = reciprocal(zb);
  const cfloat LA = plog(cx::mul(z1, rz));
  const cfloat LB = plog(cx::mul(za, rz1));
  const cfloat LC = plog(cx::mul(zb, rz));
  const cfloat LD = plog(cx::mul(zb, rza));
  const cfloat k1(0.0f, -eta);
  const cfloat k2 = cx::mul(g.E2, za) - (xi - ax);
  const cfloat k3 = cx::mul(g.E3, za) - (xi - ax);
  const cfloat k4 = cx::mul(g.E4, zeta) - xi;
  const cfloat zeta2 = cx::sqr(zeta), za2 = cx::sqr(za);
  const cfloat lin = 2.0f * ax * zeta - ax * ax;
  const cfloat U = -g.R - cx::mul(cx::mul(g.b, g.r2 - timesI(cx::mul(g.E4, zeta2))), rzb);
  const cfloat X = cx::mul(cx::mul(g.a - 1.0f, cx::mul(g.E2, za2) + lin), rz1) +
                   cx::mul(cx::mul(g.b - g.a, cx::mul(g.E3, za2) + lin), rzb);
  const cfloat Y = cx::mul(g.r1 + timesI(zeta2), rz);
  return -2.0f * timesI(cx::mul(LD, k3) + cx::mul(LB, k2)) +
         2.0f * timesI(cx::mul(LA, k1) + cx::mul(LC, k4)) + cx::mul(U, rz) -
         timesI(cx::mul(X, rza)) - cx::mul(Y, rz1);
}

}  // namespace

void ARINFL(cfloat& OMEGA, const cdouble& z8, int e) {
  const Geometry g(e);
  const ArData& d = ARDATA;
  const Point z(z8);
  const cfloat zeta = cx::divWide(z.from(g.z1), g.z2 - g.z1);
  const cfloat dc = zeta - g.c;
  if (atLeast(dc, ARSET.ARFARRAD)) {
    const cfloat t = reciprocal(dc);
    cfloat poly;
    CPOLYR4(poly, 10, d.ARFARCOEF[e], t);
    OMEGA = g.s * (g.R * farLog(dc) + cx::mul(t, poly));
    return;
  }

  const float xi = zeta.real(), ax = g.a.real();
  const cfloat zeta2 = cx::sqr(zeta), za = zeta - g.a, za2 = cx::sqr(za);
  const cfloat G = 2.0f * ax * zeta - xi * xi - ax * ax;
  const cfloat C1 = -g.r1 - timesI(zeta2 - xi * xi);
  const cfloat C2 = -timesI(cx::mul(g.E2, za2) + G);
  const cfloat C3 = -timesI(cx::mul(g.E3, za2) + G);
  const cfloat C4 = -g.r2 + timesI(cx::mul(g.E4, zeta2) - xi * xi);
  const cfloat twoPiI(0.0f, 2.0f * AR_PI);
  auto lA = [&] { return plog(cx::divWide(zeta, zeta - 1.0f)); };  // zeta/(zeta - 1)
  auto lB = [&] { return plog(cx::divWide(zeta - 1.0f, za)); };    // (zeta - 1)/(zeta - a)
  auto lC = [&] { return plog(cx::divWide(za, zeta - g.b)); };     // (zeta - a)/(zeta - b)
  auto lD = [&] { return plog(cx::divWide(zeta, zeta - g.b)); };   // zeta/(zeta - b)

  const float tol = ARSET.ARVERTTOL;
  const auto at = [&](const cfloat& corner, const cfloat& zetaCorner) {
    return within(z.from(corner), tol) || within(zeta - zetaCorner, kCornerZeta);
  };
  cfloat w;
  if (at(g.z1, cfloat(0.0f, 0.0f))) {
    w = g.R * cfloat(-1.5f, AR_PI) + cx::mul(C2, lB()) + cx::mul(C3, lC()) +
        g.r2 * (twoPiI + plog(cx::divWide(zeta - g.b, zeta - 1.0f)));
  } else if (at(g.z2, cfloat(1.0f, 0.0f))) {
    w = -1.5f * g.R + cx::mul(C3, lC()) + cx::mul(C4, lD()) +
        g.r1 * (twoPiI + plog(cx::divWide(za, zeta)));
  } else if (at(d.ARZ[e][4], g.a)) {
    w = g.R * (plog(g.a) - 1.5f) + cx::mul(C1, lA()) + cx::mul(C4, lD()) +
        2.0f * ax * g.a.imag() * (twoPiI + plog(cx::divWide(zeta - 1.0f, zeta - g.b)));
  } else if (at(d.ARZ[e][5], g.b)) {
    w = g.R * (plog(g.b) - 1.5f) + cx::mul(C1, lA()) + cx::mul(C2, lB()) -
        (g.r2 + g.b.real() * g.b.imag()) * (twoPiI + plog(cx::divWide(zeta, za)));
  } else {
    w = g.R * (plog(zeta) - 1.5f) + cx::mul(C1, lA()) + cx::mul(C2, lB()) + cx::mul(C3, lC()) +
        cx::mul(C4, lD());
  }
  OMEGA = g.s * w;
}

float ARPHIINFL(const cdouble& z, int e) {
  const Geometry g(e);
  const cfloat zeta = cx::divWide(Point(z).from(g.z1), g.z2 - g.z1);
  const cfloat dc = zeta - g.c;
  if (atLeast(dc, ARSET.ARFARRAD)) {
    const cfloat t = reciprocal(dc);
    cfloat poly;
    CPOLYR4(poly, 10, ARDATA.ARFARCOEF[e], t);
    const float x = dc.real(), y = dc.imag();
    const float series = t.real() * poly.real() - t.imag() * poly.imag();
    return g.s * (g.R * (0.5f * kernelLog(x * x + y * y)) + series);
  }
  cfloat w;
  ARINFL(w, z, e);
  return w.real();
}

cfloat arDischScaled(const cdouble& z, int e, float factor) {
  const Geometry g(e);
  const cfloat rec = reciprocal(g.z2 - g.z1);
  const cfloat V = dischargeV(g, cx::mul(Point(z).from(g.z1), rec));
  return cx::mul(V, (factor * g.s) * rec);
}

void ARQINFL(cfloat& W, const cdouble& z, int e) { W = arDischScaled(z, e, 1.0f); }

LOGICAL LFARINELEM(const cdouble& z, int e) {
  const cfloat* c = &ARDATA.ARZ[e][2];
  if (!isTrue(ARDATA.ARCONVEX[e])) {
    const cdouble corners[4] = {cdouble(c[0]), cdouble(c[1]), cdouble(c[2]), cdouble(c[3])};
    return LFBNINLIST(z, 4, corners);
  }
  for (int k = 0; k < 4; ++k) {
    const cdouble a(c[k]), b(c[(k + 1) % 4]);
    const cdouble u = b - a, v = z - a;
    if (u.real() * v.imag() - u.imag() * v.real() < 0.0) return LFALSE;
  }
  return LTRUE;
}

LOGICAL LFARINELEM(const cfloat& z, int e) {
  const cfloat* c = &ARDATA.ARZ[e][2];
  if (!isTrue(ARDATA.ARCONVEX[e])) return LFBNINLISTR4(z, 4, c);
  for (int k = 0; k < 4; ++k) {
    cfloat Z;
    CMAPLOCR4(Z, z, c[k], c[(k + 1) % 4]);
    if (Z.imag() < 0.0f) return LFALSE;
  }
  return LTRUE;
}

void ARINTERIORDIR(cfloat& out, const cfloat& /*z*/, int e) {
  const cfloat d = ARDATA.ARZ[e][3] - ARDATA.ARZ[e][2];
  out = cx::divWide(cfloat(std::abs(d), 0.0f), d);
}

void ARINTERIORCOORD(cfloat& out, const cfloat& z, int e) {
  cfloat dir;
  ARINTERIORDIR(dir, z, e);
  out = cx::mul(dir, z - ARDATA.ARZ[e][1]);
}

float ARINTERIOR(const cfloat& z, int e) {
  cfloat u;
  ARINTERIORCOORD(u, z, e);
  return 0.5f * u.real() * u.real();
}

void ARINTERIORDISCH(cfloat& out, const cfloat& z, int e) {
  cfloat dir, u;
  ARINTERIORDIR(dir, z, e);
  u = cx::mul(dir, z - ARDATA.ARZ[e][1]);
  out = -u.real() * dir;
}

}  // namespace core
