// Variable density: the basis function, the relative density and the closed-form vertical
// integrals of the basis function with their horizontal derivatives.
#include <algorithm>
#include <cmath>

#include "core/vardens/vardens.h"

namespace core {

namespace {

// The geometry of one point pair.
struct Pair {
  double S;   // squared horizontal scale
  double d;   // DELTA
  double d2;  // DELTA squared
  double a2, a, w;
  double ox, oy;  // horizontal offset from the point
  bool line;
};

Pair pair(int L, double x, double y, double z, double xn, double yn, double zn) {
  const VdData& t = VDDATA;
  Pair p;
  p.line = isTrue(t.VDLINEAR);
  p.S = t.VDHSCALE2[L];
  p.d = t.VDDELTA[L];
  p.d2 = t.VDDELTA2[L];
  p.ox = x - xn;
  p.oy = y - yn;
  p.a2 = std::max(1e-5, p.S * (p.ox * p.ox + p.oy * p.oy) + (p.line ? p.d2 : 0.0));
  p.a = std::sqrt(p.a2);
  p.w = z - zn;
  return p;
}

// Which closed form holds along the vertical through the pair.
enum class Form { R, Core, Crossing };

Form form(const Pair& p) {
  if (p.line || p.d == 0.0 || p.d2 < p.a2) return Form::R;
  return p.a2 + p.w * p.w <= p.d2 ? Form::Core : Form::Crossing;
}

// Elevation (relative to the point) where the vertical leaves the cubic core.
double coreExit(const Pair& p) { return std::copysign(std::sqrt(p.d2 - p.a2), p.w); }

// u = w/a, A = sqrt(1 + u^2), lam = asinh(u).
struct U {
  double u, A, lam;
};
U uvars(const Pair& p, double w) {
  const double u = w / p.a;
  return {u, std::sqrt(1.0 + u * u), std::asinh(u)};
}

// The pieces of each form at the relative elevation w: F1, F2, their gradient factors g1, g2
// (dF/dx = S (x - xn) g) and the horizontal Laplacians of F1 and F2.
struct Piece {
  double F1, F2, g1, g2, lap1, lap2;
};

Piece rForm(const Pair& p, double w) {
  const U v = uvars(p, w);
  const double a = p.a, a2 = p.a2, a3 = a2 * a;
  Piece r;
  r.F1 = 0.5 * a2 * (v.u * v.A + v.lam);
  r.F2 = 0.5 * a3 * (v.u * v.lam + (v.u * v.u - 2.0) * v.A / 3.0 + 2.0 / 3.0);
  r.g1 = v.lam;
  r.g2 = a * (v.u * v.lam - v.A + 1.0);
  // Share of the horizontal offset in a2: 1 - DELTA^2/a2 in the LINE form, 1 in the CUBI form.
  const double share = p.line ? 1.0 - p.d2 / a2 : 1.0;
  r.lap1 = p.S * (2.0 * v.lam - share * v.u / v.A);
  r.lap2 = p.S * a * (2.0 + 2.0 * (v.u * v.lam - v.A) - (v.A - 1.0) * share);
  return r;
}

Piece coreForm(const Pair& p, double w) {
  const U v = uvars(p, w);
  const double a = p.a, a2 = p.a2, a3 = a2 * a, d = p.d, d2 = p.d2, w2 = w * w;
  const double u2 = v.u * v.u;
  Piece c;
  c.F1 = w * (a2 + (w2 + d2) / 3.0) / d - (a2 * a2 / 8.0) * (v.lam + v.u * (5.0 + 2.0 * u2) * v.A / 3.0) / d2;
  c.F2 = w2 * (d2 / 6.0 + a2 / 2.0 + w2 / 12.0) / d -
         (a3 * a2 / 8.0) * (v.u * v.lam + 8.0 / 15.0 + ((0.4 * u2 + 1.8) * u2 - 1.6) * v.A / 3.0) / d2;
  c.g1 = 2.0 * w / d - 0.5 * a2 * (v.u * v.A + v.lam) / d2;
  c.g2 = w2 / d - (a3 / 6.0) * (3.0 * v.u * v.lam + (u2 - 2.0) * v.A + 2.0) / d2;
  c.lap1 = p.S * (2.0 * c.g1 - a2 * v.lam / d2);
  c.lap2 = -p.S * ((a3 / 3.0) * (5.0 + (u2 - 5.0) * v.A + 6.0 * v.u * v.lam) / d2 - 2.0 * w2 / d);
  return c;
}

// The vertical integrals of one pair in the form that holds for it.
Piece integrals(const Pair& p) {
  switch (form(p)) {
    case Form::R: return rForm(p, p.w);
    case Form::Core: return coreForm(p, p.w);
    case Form::Crossing: break;
  }
  // Core up to the exit elevation ws, the r-form beyond; the joint is smooth to second order, so
  // the pieces combine with ws held fixed, also in the derivatives.
  const double ws = coreExit(p);
  const Piece c = coreForm(p, ws), rs = rForm(p, ws), rw = rForm(p, p.w);
  const double dw = p.w - ws;
  Piece x;
  x.F1 = c.F1 + rw.F1 - rs.F1;
  x.F2 = c.F2 + dw * (c.F1 - rs.F1) + rw.F2 - rs.F2;
  x.g1 = c.g1 + rw.g1 - rs.g1;
  x.g2 = c.g2 + dw * (c.g1 - rs.g1) + rw.g2 - rs.g2;
  x.lap1 = c.lap1 + rw.lap1 - rs.lap1;
  x.lap2 = c.lap2 + dw * (c.lap1 - rs.lap1) + rw.lap2 - rs.lap2;
  return x;
}

// Sum over the active points of the layer of coefficient times fn(pair).
template <class Fn>
void forActive(int L, Fn fn) {
  if (L < 1 || L > MAXVDLAY) return;
  const VdData& t = VDDATA;
  for (int i = 1; i <= t.NVDLAY[L]; ++i) {
    const int n = t.IVDPT[L][i];
    if (n < 1 || n > MAXVDPT || (t.IVDFLAG[n] & 1) != 0) continue;
    fn(n);
  }
}

bool layerOk(int L) { return L >= 1 && L <= MAXVDLAY; }

}  // namespace

double VDBASIS(int layer, double x, double y, double z, double xn, double yn, double zn) {
  if (!layerOk(layer)) return 0.0;
  const Pair p = pair(layer, x, y, z, xn, yn, zn);
  const double r2 = p.a2 + p.w * p.w;
  const double r = std::sqrt(r2);
  if (p.line || r2 > p.d2 || p.d == 0.0) return r;
  return p.d / 3.0 + r2 / p.d - r * r2 / (3.0 * p.d2);
}

double VDDENSREL(int layer, double x, double y, double z) {
  if (!layerOk(layer)) return 0.0;
  const VdData& t = VDDATA;
  double nu = t.VDCONST[layer];
  forActive(layer, [&](int n) { nu += t.VDCOEF[n] * VDBASIS(layer, x, y, z, t.VDX[n], t.VDY[n], t.VDZ[n]); });
  return nu;
}

double VDDENSITY(int layer, double x, double y, double z) {
  return VDGETRHOREF(layer) * (1.0 + VDDENSREL(layer, x, y, z));
}

double VDF1(int layer, double x, double y, double z, double xn, double yn, double zn) {
  if (!layerOk(layer)) return 0.0;
  return integrals(pair(layer, x, y, z, xn, yn, zn)).F1;
}

double VDF2(int layer, double x, double y, double z, double xn, double yn, double zn) {
  if (!layerOk(layer)) return 0.0;
  return integrals(pair(layer, x, y, z, xn, yn, zn)).F2;
}

double VDSUMF1(int layer, double x, double y, double z) {
  const VdData& t = VDDATA;
  double s = 0.0;
  forActive(layer, [&](int n) { s += t.VDCOEF[n] * VDF1(layer, x, y, z, t.VDX[n], t.VDY[n], t.VDZ[n]); });
  return s;
}

double VDSUMF2(int layer, double x, double y, double z) {
  const VdData& t = VDDATA;
  double s = 0.0;
  forActive(layer, [&](int n) { s += t.VDCOEF[n] * VDF2(layer, x, y, z, t.VDX[n], t.VDY[n], t.VDZ[n]); });
  return s;
}

void vdSumDerivatives(int layer, double x, double y, double z, VdDerivatives& s) {
  const VdData& t = VDDATA;
  s = VdDerivatives{};
  forActive(layer, [&](int n) {
    const Pair p = pair(layer, x, y, z, t.VDX[n], t.VDY[n], t.VDZ[n]);
    const Piece q = integrals(p);
    const double c = t.VDCOEF[n] * p.S;
    s.f1x += c * p.ox * q.g1;
    s.f1y += c * p.oy * q.g1;
    s.f2x += c * p.ox * q.g2;
    s.f2y += c * p.oy * q.g2;
    s.lap2 += t.VDCOEF[n] * q.lap2;
  });
}

}  // namespace core
