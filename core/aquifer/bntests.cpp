#include "core/aquifer/bntests.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>

#include "core/aquifer/aqsnap.h"
#include "core/aquifer/bnstore.h"
#include "core/output/plotwin.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

namespace {

// Winding limits: the single-precision and the double-precision constant 6.2.
constexpr double kFullTurnR4 = static_cast<double>(6.2f);
constexpr double kFullTurn = 6.2;

int sidesOf(int p) { return p >= 1 && p <= MAXBNPOLY ? BNSTORE.NBNSIDES[p] : 0; }

// Node j of p for 1 <= j <= n + 1 (n + 1 is node 1).
const cdouble& nodeOf(int j, int p, int n) {
  return BNSTORE.ZBNNODE[BNSTORE.IBNNODE[p][j > n ? j - n : j]];
}

// arg((Z - 1)/(Z + 1)) in (-pi, pi]: the angle under which side -1..+1 is seen from Z.
// (Z - 1) conj(Z + 1) = (x^2 + y^2 - 1) + 2iy has the same argument.
double sideAngle(const cdouble& z) {
  const double x = z.real(), y = z.imag();
  const double a = std::atan2(2.0 * y, x * x + y * y - 1.0);
  return a == -std::numbers::pi ? std::numbers::pi : a;
}

float sideAngleR4(const cfloat& z) {
  const cfloat q = (z - 1.0f) / (z + 1.0f);
  const float a = std::arg(q);
  return a == -std::numbers::pi_v<float> ? std::numbers::pi_v<float> : a;
}

double imLoc(const cdouble& z, const cdouble& z1, const cdouble& z2) {
  cdouble w;
  CMAPLOC(w, z, z1, z2);
  return w.imag();
}

bool outsideBox(const cdouble& z, int p) {
  const BnStore& b = BNSTORE;
  const double x = z.real(), y = z.imag();
  return (x < b.RBNXMIN[p] && y < b.RBNYMIN[p]) || (x > b.RBNXMAX[p] && y > b.RBNYMAX[p]);
}

// Crossing of side a1 -> a2 with side k of b. acceptEnd: a crossing at the end node of side k
// counts, judged like one at the start node of side k + 1.
bool sideCross(const cdouble& a1, const cdouble& a2, const cdouble& a0, const cdouble& a3, int k,
               int b, cdouble& out, bool acceptEnd) {
  out = {};
  if (sidesOf(b) < 1) return false;
  cdouble b0, b1, b2, b3;
  BNGETNODE(b0, k - 1, b);
  BNGETNODE(b1, k, b);
  BNGETNODE(b2, k + 1, b);
  BNGETNODE(b3, k + 2, b);
  const double tol = BNSTATE.BNTOL;
  if (a1 == b1 && a2 == b2) return false;  // the same side
  cdouble z1, z2;
  CMAPLOC(z1, a1, b1, b2);
  CMAPLOC(z2, a2, b1, b2);
  const double x1 = z1.real(), y1 = z1.imag(), x2 = z2.real(), y2 = z2.imag();

  if (std::abs(y1) >= tol || std::abs(y2) >= tol) {
    if (std::abs(y2) < tol && std::abs(x2) < 1.0) {  // a2 on T: crossing where a1, a3 part
      if (imLoc(a1, b1, b2) * imLoc(a3, b1, b2) < 0.0) {
        out = a2;
        return true;
      }
      return false;
    }
    if ((x1 < -1.0 && x2 < -1.0) || (x1 > 1.0 && x2 > 1.0) || std::abs(y2 - y1) < tol ||
        (y1 > 0.0 && y2 > 0.0) || (y1 < 0.0 && y2 < 0.0))
      return false;
    const double x = x1 - y1 * (x2 - x1) / (y2 - y1);
    CMAPGLOB(out, cdouble{x, 0.0}, b1, b2);
    bool tentative = std::abs(x) <= 1.0;
    // A crossing at a node of b counts only where b's boundary passes S's line there.
    auto atNode = [&](const cdouble& before, const cdouble& after) {
      tentative = true;
      const double yp = imLoc(before, a1, a2), yq = imLoc(after, a1, a2);
      if (yp * yq > 0.0) return false;
      if (std::abs(yp) < tol || std::abs(yq) < tol) tentative = yq >= 0.0;
      return true;
    };
    if (std::abs(x - 1.0) <= tol && std::abs(x + 1.0) > tol) {  // at b2
      if (!acceptEnd) return false;  // it belongs to side k + 1
      if (!atNode(b1, b3)) return false;
    } else if (std::abs(x + 1.0) <= tol) {  // at b1
      if (!atNode(b0, b2)) return false;
    }
    cdouble v;
    CMAPLOC(v, out, a1, a2);
    if (std::abs(v.real() + 1.0) <= tol && std::abs(v.imag()) <= tol)
      return tentative && imLoc(a0, b1, b2) * imLoc(a2, b1, b2) <= 0.0;
    if (std::abs(v.real() - 1.0) <= tol && std::abs(v.imag()) <= tol)
      return tentative && imLoc(a1, b1, b2) * imLoc(a3, b1, b2) <= 0.0;
    return tentative;
  }

  // S lies on T's line.
  if ((x1 > 1.0 && x2 > 1.0) || (x1 < -1.0 && x2 < -1.0)) return false;
  const bool counted = x2 <= 1.0 ? imLoc(a3, a1, a2) <= 0.0 : imLoc(b3, b1, b2) > 0.0;
  if (!counted) return false;
  out = x1 >= -1.0 ? (a1 + b2) / 2.0 : b1;
  return true;
}

// Polygon p's nodes' box and its longest side squared; no box where a side has no length.
struct Shape {
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL, side2 = 0.0;
  bool box = false;
};

Shape shapeOf(int p, int n) {
  const BnStore& b = BNSTORE;
  const auto& index = b.IBNNODE[p];
  Shape s;
  cdouble last = b.ZBNNODE[index[n]];
  for (int j = 1; j <= n; ++j) {
    const cdouble a = b.ZBNNODE[index[j]];
    const double dx = a.real() - last.real(), dy = a.imag() - last.imag();
    if (dx == 0.0 && dy == 0.0) return {};
    s.x0 = std::min(s.x0, a.real()), s.x1 = std::max(s.x1, a.real());
    s.y0 = std::min(s.y0, a.imag()), s.y1 = std::max(s.y1, a.imag());
    s.side2 = std::max(s.side2, dx * dx + dy * dy);
    last = a;
  }
  s.box = true;
  return s;
}

// The shapes kept while a BnKeepShapes lives: each polygon's from its first test in the scope.
struct KeptShapes {
  int depth = 0;
  std::uint32_t scope = 0;  // the outermost scope's number
  std::uint32_t taken[MAXBNPOLY + 1] = {};
  Shape shape[MAXBNPOLY + 1];
};
// Written by BnKeepShapes (depth, scope) and keptShapeOf; read by clearOf through keptShapeOf.
constinit KeptShapes g_shapes;

const Shape& keptShapeOf(int p, int n, Shape& own) {
  KeptShapes& k = g_shapes;
  if (k.depth == 0) return own = shapeOf(p, n);
  if (k.taken[p] != k.scope) k.shape[p] = shapeOf(p, n), k.taken[p] = k.scope;
  return k.shape[p];
}

// True where z lies clear of polygon p's box by more than the reach of its nodes' tolerance t
// (t in a side's local units: half the side times t in metres) and to the right of one of its
// sides beyond rounding: there the local coordinates below make some side's imaginary part
// negative, no node is within t, and the winding sum stays near 0, so the test below would say
// outside. It decides without a division or an arc tangent for points away from the polygon.
// Polygons with a side of no length, points or nodes that are not finite: never clear.
bool clearOf(const cdouble& z, int p, int n, double t) {
  Shape own;
  const Shape& s = keptShapeOf(p, n, own);
  if (!s.box) return false;
  const double x = z.real(), y = z.imag();
  const double scale = std::max({std::fabs(s.x0), std::fabs(s.x1), std::fabs(s.y0),
                                 std::fabs(s.y1), std::fabs(x), std::fabs(y)});
  const double reach = t > 0.0 ? 0.5 * t * std::sqrt(s.side2) : 0.0;
  const double margin = reach * (1.0 + 1e-6) + 1e-8 * scale;
  if (!std::isfinite(margin)) return false;
  if (!(x < s.x0 - margin || x > s.x1 + margin || y < s.y0 - margin || y > s.y1 + margin))
    return false;
  const BnStore& b = BNSTORE;
  const auto& index = b.IBNNODE[p];
  for (int j = 1; j <= n; ++j) {
    const cdouble& a = b.ZBNNODE[index[j]];
    const cdouble& c = b.ZBNNODE[index[j < n ? j + 1 : 1]];
    const double dx = c.real() - a.real(), dy = c.imag() - a.imag();
    const double ux = x - a.real(), uy = y - a.imag();
    const double cross = dx * uy - dy * ux;
    const double size = (std::fabs(dx) + std::fabs(dy)) *
                        (std::fabs(ux) + std::fabs(uy) + std::fabs(dx) + std::fabs(dy) + 1e-4 * scale);
    if (cross < -1e-8 * size) return true;
  }
  return false;
}

}  // namespace

BnKeepShapes::BnKeepShapes() {
  if (g_shapes.depth++ == 0 && ++g_shapes.scope == 0) {
    std::fill(std::begin(g_shapes.taken), std::end(g_shapes.taken), 0u);
    g_shapes.scope = 1;
  }
}

BnKeepShapes::~BnKeepShapes() { --g_shapes.depth; }

LOGICAL LFBNINPOLY(const cdouble& z, int p, double t) {
  const int n = sidesOf(p);
  if (n < 1 || outsideBox(z, p)) return LFALSE;
  if (clearOf(z, p, n, t)) return LFALSE;
  struct Local {
    double x, y;
  } local[MAXBNSIDES + 1];  // plain parts: nothing to clear per call
  bool allLeft = true;
  for (int j = 1; j <= n; ++j) {
    cdouble Z;
    CMAPLOC(Z, z, nodeOf(j, p, n), nodeOf(j + 1, p, n));
    local[j] = {Z.real(), Z.imag()};
    if (Z.imag() < 0.0) allLeft = false;
  }
  if (allLeft) return LTRUE;
  // Within t of a node of the side: the squared distance against t^2 (no hypot).
  const auto nearEnd = [t](double dx, double y) { return t >= 0.0 && dx * dx + y * y <= t * t; };
  double w = 0.0;
  for (int j = 1; j <= n; ++j) {
    const double x = local[j].x, y = local[j].y;
    if (nearEnd(x - 1.0, y) || nearEnd(x + 1.0, y)) return LTRUE;
    w += sideAngle(cdouble(x, y));
  }
  return LF(std::abs(w) > kFullTurnR4);
}

LOGICAL LFBNOUTPOLY(const cdouble& z, int p, double t) {
  const int n = sidesOf(p);
  if (n >= 1 && outsideBox(z, p)) return LTRUE;
  const cdouble shift{0.0, 10.0 * t};
  double w = 0.0;
  for (int j = 1; j <= n; ++j) {
    cdouble local;
    CMAPLOC(local, z, nodeOf(j, p, n), nodeOf(j + 1, p, n));
    w += sideAngle(local + shift);
  }
  return LF(std::abs(w) < 0.1);
}

bool bnOnOutline(const cdouble& z, int p, double t) {
  const int n = sidesOf(p);
  if (n < 1 || outsideBox(z, p)) return false;
  for (int j = 1; j <= n; ++j) {
    cdouble Z;
    CMAPLOC(Z, z, nodeOf(j, p, n), nodeOf(j + 1, p, n));
    if (std::abs(Z.imag()) <= t && std::abs(Z.real()) <= 1.0 + t) return true;
  }
  return false;
}

LOGICAL LFBNINLIST(const cdouble& z, int n, const cdouble* v) {
  if (n < 1 || n > MAXBNSIDES) return LFALSE;
  cdouble local[MAXBNSIDES];
  bool zero[MAXBNSIDES];
  bool allLeft = true;
  for (int j = 0; j < n; ++j) {
    const cdouble& a = v[j];
    const cdouble& b = v[j + 1 < n ? j + 1 : 0];
    zero[j] = a == b;
    if (zero[j]) local[j] = {std::abs(z - a), 0.0};
    else CMAPLOC(local[j], z, a, b);
    if (local[j].imag() < 0.0) allLeft = false;
  }
  if (allLeft) return LTRUE;
  const double tol = BNSTATE.BNTOL;
  double w = 0.0;
  for (int j = 0; j < n; ++j) {
    if (zero[j]) continue;  // a repeated vertex adds no side
    if (std::abs(local[j] - 1.0) < tol || std::abs(local[j] + 1.0) < tol) return LTRUE;
    w += sideAngle(local[j]);
  }
  return LF(std::abs(w) > kFullTurn);
}

LOGICAL LFBNINLISTR4(const cfloat& z, int n, const cfloat* v) {
  const float tol = BNSTATE.BNTOL4;
  float w = 0.0f;
  for (int j = 0; j < n; ++j) {
    const cfloat& a = v[j];
    const cfloat& b = v[j + 1 < n ? j + 1 : 0];
    if (a == b) continue;  // a repeated vertex adds no side
    cfloat local;
    CMAPLOCR4(local, z, a, b);
    if (std::abs(local - 1.0f) < tol || std::abs(local + 1.0f) < tol) return LTRUE;
    w += sideAngleR4(local);
  }
  return LF(std::abs(w) > 6.2f);
}

LOGICAL LFBNPOLYINPOLY(int a, int b, LOGICAL& crossed) {
  crossed = LFALSE;
  if (a == b) return LFALSE;
  const double t = BNSTATE.RBNTOLNODE[0];
  const int na = sidesOf(a), nb = sidesOf(b);
  cdouble first;
  BNGETNODE(first, 1, a);
  if (isTrue(LFBNINPOLY(first, b, t))) {
    for (int i = 1; i <= na; ++i) {
      cdouble a0, a1, a2, a3, out;
      BNGETNODE(a0, i - 1, a);
      BNGETNODE(a1, i, a);
      BNGETNODE(a2, i + 1, a);
      BNGETNODE(a3, i + 2, a);
      if (isTrue(LFBNOUTPOLY(a1, b, t))) return LFALSE;
      for (int k = 1; k <= nb; ++k) {
        if (isTrue(LFBNSIDECROSS(a1, a2, a0, a3, k, b, out))) {
          crossed = LTRUE;
          return LFALSE;
        }
      }
    }
    return LTRUE;
  }
  for (int i = 1; i <= na; ++i) {
    cdouble a1, a2;
    BNGETNODE(a1, i, a);
    BNGETNODE(a2, i + 1, a);
    for (int k = 1; k <= nb; ++k) {
      cdouble b1, b2, out;
      BNGETNODE(b1, k, b);
      BNGETNODE(b2, k + 1, b);
      if (isTrue(BNSEGINTERSECT(a1, a2, b1, b2, out))) {
        crossed = LTRUE;
        return LFALSE;
      }
    }
  }
  return LFALSE;
}

LOGICAL LFBNSIDECROSS(const cdouble& a1, const cdouble& a2, const cdouble& a0, const cdouble& a3,
                      int k, int b, cdouble& out) {
  return LF(sideCross(a1, a2, a0, a3, k, b, out, false));
}

LOGICAL bnSideCrossEnds(const cdouble& a1, const cdouble& a2, const cdouble& a0,
                        const cdouble& a3, int k, int b, cdouble& out) {
  return LF(sideCross(a1, a2, a0, a3, k, b, out, true));
}

LOGICAL BNSEGINTERSECT(const cdouble& p, const cdouble& q, const cdouble& r, const cdouble& s,
                       cdouble& out) {
  out = {};
  const double tol = BNSTATE.BNTOL;
  cdouble zp, zq;
  CMAPLOC(zp, p, r, s);
  CMAPLOC(zq, q, r, s);
  const double xp = zp.real(), yp = zp.imag(), xq = zq.real(), yq = zq.imag();
  if (std::abs(yp) < tol && std::abs(yq) < tol) return LFALSE;  // on the line of r-s
  if ((xp < -1.0 && xq < -1.0) || (xp > 1.0 && xq > 1.0) || (yp > 0.0 && yq > 0.0) ||
      (yp < 0.0 && yq < 0.0) || std::abs(yq - yp) < DTINY())
    return LFALSE;
  const double x = xp - yp * (xq - xp) / (yq - yp);
  CMAPGLOB(out, cdouble{x, 0.0}, r, s);
  cdouble w;
  CMAPLOC(w, out, p, q);
  if (std::abs(x + 1.0) <= tol || std::abs(x - 1.0) <= tol) return LFALSE;
  if ((std::abs(w.real() + 1.0) <= tol && std::abs(w.imag()) <= tol) ||
      (std::abs(w.real() - 1.0) <= tol && std::abs(w.imag()) <= tol))
    return LFALSE;
  return LF(std::abs(x) <= 1.0);
}

namespace {

// The last fault BNCROSSESITSELF found, so that its text names the kind.
struct LastFault {
  OutlineFault kind = OutlineFault::None;
  cdouble at;
  double tol = 0.0;
};
LastFault g_lastFault;

}  // namespace

OutlineFault bnOutlineFault(const cdouble* v, int n, double tol, cdouble& at) {
  at = {};
  if (n < 3) return OutlineFault::None;
  // Offsets from the first node: the tests decide alike at map coordinates.
  const cdouble o = v[0];
  const auto w = [&](int k) { return v[k % n] - o; };
  const double tol2 = tol * tol;
  for (int k = 0; k < n; ++k)
    if (std::norm(w(k + 1) - w(k)) < tol2) {
      at = v[k];
      return OutlineFault::ShortSide;
    }
  for (int i = 0; i + 2 < n; ++i)
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing node
      if (isTrue(BNSEGINTERSECT(v[i], v[i + 1], v[j], v[(j + 1) % n], at))) return OutlineFault::Crosses;
    }
  // A node within tol of a side that does not end at it: the outline touches itself there.
  for (int s = 0; s < n; ++s) {
    const cdouble a = w(s), d = w(s + 1) - a;
    const double sx0 = std::min(a.real(), a.real() + d.real()) - tol,
                 sx1 = std::max(a.real(), a.real() + d.real()) + tol,
                 sy0 = std::min(a.imag(), a.imag() + d.imag()) - tol,
                 sy1 = std::max(a.imag(), a.imag() + d.imag()) + tol;
    for (int k = 0; k < n; ++k) {
      if (k == s || k == (s + 1) % n) continue;
      const cdouble z = w(k) - a;
      if (z.real() + a.real() < sx0 || z.real() + a.real() > sx1 || z.imag() + a.imag() < sy0 ||
          z.imag() + a.imag() > sy1)
        continue;
      const double t = std::clamp((std::conj(d) * z).real() / std::norm(d), 0.0, 1.0);
      if (std::norm(z - t * d) <= tol2) {
        at = v[k];
        return OutlineFault::Touches;
      }
    }
  }
  at = {};
  return OutlineFault::None;
}

double bnOutlineTolerance(const cdouble* v, int n) {
  double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
  for (int k = 0; k < n; ++k) {
    const cdouble z = v[k] - v[0];
    x0 = std::min(x0, z.real()), x1 = std::max(x1, z.real());
    y0 = std::min(y0, z.imag()), y1 = std::max(y1, z.imag());
  }
  return std::max(aqSnapTolerance(), aqSnapToleranceFor(std::max(x1 - x0, y1 - y0)));
}

LOGICAL BNCROSSESITSELF(const cdouble* v, int n, cdouble& at) {
  const double tol = n >= 1 ? bnOutlineTolerance(v, n) : 0.0;
  const OutlineFault kind = bnOutlineFault(v, n, tol, at);
  g_lastFault = {kind, at, tol};
  return LF(kind != OutlineFault::None);
}

std::string BNCROSSESITSELFTEXT(std::string_view key, const cdouble& at) {
  const std::string who = key.empty() ? "THE POLYGON" : "POLYGON " + std::string(key);
  const std::string place = fmtE(at.real(), 13, 5, 'D') + fmtE(at.imag(), 13, 5, 'D');
  const OutlineFault kind = g_lastFault.at == at ? g_lastFault.kind : OutlineFault::Crosses;
  if (kind == OutlineFault::Touches)
    return "+++" + who + " TOUCHES ITSELF AT" + place + "; NOT STORED+++";
  if (kind == OutlineFault::ShortSide)
    return "+++" + who + " HAS A SIDE SHORTER THAN" + fmtE(g_lastFault.tol, 12, 5, 'D') + " AT" +
           place + "; NOT STORED+++";
  return "+++" + who + " CROSSES ITSELF AT" + place + "; NOT STORED+++";
}

bool crampedOutline(const cdouble* v, int n) {
  if (n < 1) return false;
  double x0 = v[0].real(), x1 = x0, y0 = v[0].imag(), y1 = y0;
  for (int k = 1; k < n; ++k) {
    x0 = std::min(x0, v[k].real());
    x1 = std::max(x1, v[k].real());
    y0 = std::min(y0, v[k].imag());
    y1 = std::max(y1, v[k].imag());
  }
  const double extent = std::max(x1 - x0, y1 - y0);
  if (!(extent < kMaxCoordinate)) return true;
  for (int k = 0; k < n; ++k)
    if (std::abs(v[(k + 1) % n] - v[k]) < kOutlineSpacing * extent) return true;
  return false;
}

}  // namespace core
