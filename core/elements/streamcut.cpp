#include "core/elements/streamcut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/aquifer/aqdata.h"
#include "core/arel/arel.h"
#include "core/arel/arinfl.h"
#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cupotential.h"
#include "core/elements/drinfluence.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/numerics/precision.h"
#include "core/varel/mlcontrib.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"
#include "core/aquifer/bnmarks.h"

namespace core {

namespace {

// The whole number of jumps by which the change of principal values, raw, exceeds the
// continuous change cont, as an amount to add to raw.
double turns(double raw, double cont, double jump) {
  if (!(jump > 0.0)) return 0.0;
  return -std::round((raw - cont) / jump) * jump;
}

// (z + 1) log(z + 1) - (z - 1) log(z - 1) with the logarithms of a and b given.
cdouble ends(const cdouble& z, const cdouble& la, const cdouble& lb) {
  return (z + 1.0) * la - (z - 1.0) * lb;
}

double cross(const cdouble& a, const cdouble& b) { return (std::conj(a) * b).imag(); }

// Whether the segments a-b and c-d have a point in common.
bool segmentsMeet(const cdouble& a, const cdouble& b, const cdouble& c, const cdouble& d) {
  const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
  const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
  return ((d1 <= 0.0 && d2 >= 0.0) || (d1 >= 0.0 && d2 <= 0.0)) &&
         ((d3 <= 0.0 && d4 >= 0.0) || (d3 >= 0.0 && d4 <= 0.0));
}

// Distance from p to the segment a-b.
double toSegment(const cdouble& p, const cdouble& a, const cdouble& b) {
  const cdouble d = b - a;
  const double n = std::norm(d);
  const double t = n > 0.0 ? std::clamp((std::conj(d) * (p - a)).real() / n, 0.0, 1.0) : 0.0;
  return std::abs(p - (a + t * d));
}

// Whether the total discharge of string s is given (drains of given total, given strengths) or,
// unless givenOnly, solved for.
bool cuTotalOf(int s, bool givenOnly) {
  const int type = CUGETSTRTYPE(s);
  const bool given = type == CUTYPE_QDRAIN || type == CUTYPE_GIVEN;
  return given || (!givenOnly && (type == CUTYPE_HEAD || type >= CUTYPE_LDIS));
}

// The whole jumps to add to arg(w) - arg(w2) for the continuous turn of w along a straight path
// from w2 to w that misses 0; 0 when either lies within rim of 0.
double logCut(const cdouble& w, const cdouble& w2, double rim) {
  if (std::abs(w) <= rim || std::abs(w2) <= rim) return 0.0;
  return turns(std::arg(w) - std::arg(w2), std::arg(w / w2), 2.0 * std::numbers::pi);
}

}  // namespace

double WASTREAMCUT(int layer, const cdouble& z, const cdouble& z2) {
  if (isTrue(WASETTINGS.LWAGENFAILED) || layer < 1 || layer > MAXWABND) return 0.0;
  double sum = 0.0;
  // The end sinks of the sides: -sinkEnd log(Z - 1) + sinkStart log(Z + 1) over 2 pi in the
  // side's frame, cut back along the side from its end and beyond its start; past the start
  // the cut is all that a segment clear of the side can cross.
  for (int i = 1; i <= std::min(WASIDELISTS.NSIDEBND[layer], MAXWABNDSIDES); ++i) {
    const int p = WASIDELISTS.ISIDEBND[layer][i];
    cdouble z1, z2e, Z, Z2;
    BNSIDESTART(z1, p, layer);
    BNSIDEEND(z2e, p, layer);
    if (z1 == z2e) continue;
    // Across a side the flow is continuous: the side's whole jump there, end sinks' cuts along
    // it included, is no water crossing the segment.
    if (segmentsMeet(z1, z2e, z, z2)) {
      const cdouble d = z - z2, s = z2e - z1;
      const double den = cross(d, s);
      if (den == 0.0) continue;
      const cdouble at = z2 + cross(z1 - z2, s) / den * d, u = 1.0e-7 * d;
      sum -= WASIDEOMEGA(layer, p, at + u).imag() - WASIDEOMEGA(layer, p, at - u).imag();
      continue;
    }
    WASIDEFETCH(BNSIDEINDEX(p, layer));
    const WaEval& ev = WAEVAL;
    CMAPLOC(Z, z, z1, z2e);
    CMAPLOC(Z2, z2, z1, z2e);
    const double tol = WASETTINGS.WATOL;
    if (isTrue(ev.hasEnd)) sum -= ev.sinkEnd / WATWOPI * logCut(Z - 1.0, Z2 - 1.0, tol);
    if (isTrue(ev.hasStart)) sum += ev.sinkStart / WATWOPI * logCut(Z + 1.0, Z2 + 1.0, tol);
  }
  // The Bessel kernels inside the polygons have no stream function: their flow is integrated.
  sum += WAKERNELFLOW(layer, z, z2);
  // The point sinks of the elements on the top (+) or bottom (-) of the layer whose well lies
  // in their polygon: log(lambda (z - zw)), cut along -x from the well; none within its radius.
  const WaElements& el = WAELEMENTS;
  for (int k = 1; k <= std::min(WASETTINGS.NWAREL, MAXWAREL); ++k) {
    const int b = el.WAIBND[k];
    const double sk = b == layer ? 1.0 : (b == layer + 1 ? -1.0 : 0.0);
    if (sk == 0.0 || !isTrue(el.LWAINPOLY[k]) || el.WACOEF[k] == 0.0) continue;
    sum += sk * el.WACOEF[k] * logCut(z - el.WAZWELL[k], z2 - el.WAZWELL[k], el.WARWELL[k]);
  }
  return sum;
}

double WLSTREAMCUT(int slot, const cdouble& z, const cdouble& z2) {
  if (slot < 1 || slot > MAXWELLS) return 0.0;
  const WlData& d = WLDATA;
  const cdouble c = wide(d.ZW[slot]);
  const double rw = d.RW[slot];
  if (std::abs(z - c) <= rw || std::abs(z2 - c) <= rw) return 0.0;
  cfloat a, b;
  WLOMEGACOEF(a, z, slot);
  WLOMEGACOEF(b, z2, slot);
  const double twoPiInv = d.RTWOPI;
  // A straight segment that misses the centre turns round it by less than half a turn.
  const double cont = twoPiInv * std::arg((z - c) / (z2 - c));
  return turns(static_cast<double>(a.imag()) - b.imag(), cont,
               twoPiInv * 2.0 * std::numbers::pi);
}

double LSSTREAMCUT(const cfloat& z1, const cfloat& z2e, const cdouble& z, const cdouble& z2) {
  const cdouble e1 = wide(z1), e2 = wide(z2e);
  const cdouble d = e2 - e1;
  const double length = std::abs(d);
  if (length == 0.0) return 0.0;
  // Local coordinates: the element from -1 to 1.
  const cdouble Z = (2.0 * z - e1 - e2) / d, Z2 = (2.0 * z2 - e1 - e2) / d;
  const double y = Z.imag(), y2 = Z2.imag();
  if ((y == 0.0 && std::fabs(Z.real()) <= 1.0) || (y2 == 0.0 && std::fabs(Z2.real()) <= 1.0))
    return 0.0;
  const double s = static_cast<double>(LSDATA.LSTWOPIINV) * 0.5 * length;
  // The change of the stream function along a straight path from A to B that meets the element
  // at most at B, the logarithms continued from their principal values at A.
  const auto along = [](const cdouble& A, const cdouble& B) {
    const cdouble pa = std::log(A + 1.0), pb = std::log(A - 1.0);
    return (ends(B, pa + std::log((B + 1.0) / (A + 1.0)), pb + std::log((B - 1.0) / (A - 1.0))) -
            ends(A, pa, pb))
        .imag();
  };
  cfloat a, b;
  LSOMEGACOEF(a, z, z1, z2e);
  LSOMEGACOEF(b, z2, z1, z2e);
  const double raw = static_cast<double>(a.imag()) - b.imag();
  if ((y < 0.0) != (y2 < 0.0) && y != 0.0 && y2 != 0.0) {
    const double x = Z2.real() + (Z.real() - Z2.real()) * y2 / (y2 - y);
    if (std::fabs(x) < 1.0) {
      // Across the element: the flow on either side of the crossing, without the element's own
      // jump there (the water it takes up, which depends on the end it is counted from). Each
      // piece ends on the element from its own side (the sign of a zero imaginary part).
      const double flow = along(Z2, cdouble(x, std::copysign(0.0, y2))) -
                          along(Z, cdouble(x, std::copysign(0.0, y)));
      return -(raw - s * flow);
    }
  }
  // The segment misses the element: the logarithms at z continued from z2 along it.
  return turns(raw, s * along(Z2, Z), 4.0 * std::numbers::pi * s);
}

namespace {

// The whole turns for a segment clear of area element e (neither end inside, no side met).
double arClearCut(int e, const cdouble& z, const cdouble& z2) {
  const ArData& d = ARDATA;
  double size = 0.0, gap = std::numeric_limits<double>::infinity();
  for (int k = 2; k <= 5; ++k) {
    const cdouble a = wide(d.ARZ[e][k]), b = wide(d.ARZ[e][k == 5 ? 2 : k + 1]);
    size = std::max(size, std::abs(b - a));
    gap = std::min({gap, toSegment(a, z2, z), toSegment(z, a, b), toSegment(z2, a, b)});
  }
  // The cut runs from the first corner and from the centre towards -x of the element's frame,
  // and round the centre at the far-field radius between the two: a segment clear of that band
  // and of what lies left of it crosses none of it.
  {
    const cdouble e1 = wide(d.ARZ[e][2]), base = wide(d.ARZ[e][3]) - e1;
    const cdouble c = wide(d.ARZETA[e][1]);
    const double r = static_cast<double>(ARSET.ARFARRAD) * 1.01;
    const cdouble u = (z - e1) / base, u2 = (z2 - e1) / base;
    const double lo = std::min(0.0, c.imag()) - r, hi = std::max(0.0, c.imag()) + r;
    const double right = std::max(0.0, c.real()) + r;
    if (std::max(u.imag(), u2.imag()) < lo || std::min(u.imag(), u2.imag()) > hi ||
        std::min(u.real(), u2.real()) > right)
      return 0.0;
  }
  const double jump = 2.0 * std::numbers::pi *
                      std::fabs(static_cast<double>(d.ARVAL[e][ARV_SCALE]) *
                                (static_cast<double>(d.ARAREAPART[e][1]) + d.ARAREAPART[e][2]));
  if (!(jump > 0.0)) return 0.0;
  cfloat a, b;
  ARINFL(a, narrow(z), e);
  ARINFL(b, narrow(z2), e);
  // Panels no longer than a fraction of the segment's distance from the element and of the
  // element's size.
  const double length = std::abs(z - z2);
  const double step = std::max(0.25 * std::min(gap, size), 1.0e-6 * length);
  const int panels = std::clamp(static_cast<int>(std::ceil(length / step)), 4, 4096);
  const double cont = spFlowAcross(z2, z, panels, [&](const cdouble& at) {
    cfloat w;
    ARQINFL(w, narrow(at), e);
    return wide(w);
  });
  return turns(static_cast<double>(a.imag()) - b.imag(), cont, jump);
}

}  // namespace

double ARSTREAMCUT(int e, const cdouble& z, const cdouble& z2) {
  const ArData& d = ARDATA;
  if (e < 1 || e > d.NAREL || e > MAXAREL || z == z2) return 0.0;
  // Where the segment crosses the element's sides, as parameters from z2.
  double t[6] = {0.0};
  int n = 1;
  bool meets = false;
  const cdouble dz = z - z2;
  for (int k = 2; k <= 5; ++k) {
    const cdouble a = wide(d.ARZ[e][k]), b = wide(d.ARZ[e][k == 5 ? 2 : k + 1]);
    if (!segmentsMeet(a, b, z, z2)) continue;
    meets = true;
    const cdouble s = b - a;
    const double den = cross(dz, s);
    if (den == 0.0) continue;
    const double u = cross(a - z2, s) / den;
    if (u > 1.0e-9 && u < 1.0 - 1.0e-9) t[n++] = u;
  }
  const bool inside = isTrue(LFARINELEM(narrow(z), e)) || isTrue(LFARINELEM(narrow(z2), e));
  if (!meets && !inside) return arClearCut(e, z, z2);
  // Inside the element the stream function is no harmonic one: the flow across the pieces
  // inside is the quadrature of the discharge, outside the difference of the stream function
  // with its whole turns; the difference of the principal values over the whole segment is
  // taken out.
  std::sort(t + 1, t + n);
  t[n] = 1.0;
  double size = 0.0;
  for (int k = 2; k <= 5; ++k)
    size = std::max(size, std::abs(wide(d.ARZ[e][k == 5 ? 2 : k + 1]) - wide(d.ARZ[e][k])));
  const auto psi = [&](const cdouble& at) {
    cfloat w;
    ARINFL(w, narrow(at), e);
    return static_cast<double>(w.imag());
  };
  const double step = 1.0e-6 * std::abs(dz);
  const cdouble u = dz / std::abs(dz);
  double flow = 0.0;
  for (int i = 0; i < n; ++i) {
    const cdouble a = z2 + t[i] * dz + (i > 0 ? step : 0.0) * u;
    const cdouble b = z2 + t[i + 1] * dz - (i + 1 < n ? step : 0.0) * u;
    if (isTrue(LFARINELEM(narrow((a + b) / 2.0), e))) {
      const double length = std::abs(b - a);
      const int panels = std::clamp(static_cast<int>(std::ceil(8.0 * length / size)), 4, 256);
      flow += spFlowAcross(a, b, panels, [&](const cdouble& at) {
        cfloat w;
        ARQINFL(w, narrow(at), e);
        return wide(w);
      });
    } else {
      flow += psi(b) - psi(a) + arClearCut(e, b, a);
    }
  }
  return flow - (psi(z) - psi(z2));
}

double DRSTREAMCUT(int i, const cdouble& z, const cdouble& z2) {
  const DrData& d = DRDATA;
  if (i < 1 || i > d.NDR || i > MAXDR || d.DRKIND[i] != DRCANAL) return 0.0;
  const int n = d.DRNSER[i];
  const cfloat z1e = d.DRZ1[i], z2e = d.DRZ2[i];
  const cdouble e1 = wide(z1e), e2 = wide(z2e);
  if (n < 1 || e1 == e2 || segmentsMeet(e1, e2, z, z2)) return 0.0;
  // The cut lies beyond the first end: a segment that does not cross that ray keeps the
  // principal values.
  {
    const cdouble Z = (2.0 * z - e1 - e2) / (e2 - e1), Z2 = (2.0 * z2 - e1 - e2) / (e2 - e1);
    const double y = Z.imag(), y2 = Z2.imag();
    if ((y > 0.0 && y2 > 0.0) || (y < 0.0 && y2 < 0.0)) return 0.0;
    const double x = y2 == y ? std::min(Z.real(), Z2.real())
                             : Z2.real() + (Z.real() - Z2.real()) * y2 / (y2 - y);
    if (x > -1.0 + 1.0e-6) return 0.0;
  }
  cfloat a, b, zeta;
  DRCOEF(a, 0, i, n, z, z1e, z2e, zeta, LFALSE);
  DRCOEF(b, 0, i, n, z2, z1e, z2e, zeta, LFALSE);
  const double gap = std::min({toSegment(e1, z2, z), toSegment(e2, z2, z), toSegment(z, e1, e2),
                               toSegment(z2, e1, e2)});
  const double length = std::abs(z - z2);
  const double step = std::max(0.25 * std::min(gap, std::abs(e2 - e1)), 1.0e-6 * length);
  const int panels = std::clamp(static_cast<int>(std::ceil(length / step)), 4, 4096);
  const double cont = spFlowAcross(z2, z, panels, [&](const cdouble& at) {
    cfloat w, zt;
    DRCOEF(w, 1, i, n, at, z1e, z2e, zt, LFALSE);
    return wide(w);
  });
  return turns(static_cast<double>(a.imag()) - b.imag(), cont,
               2.0 * std::numbers::pi * static_cast<double>(DRRTWOPI));
}

namespace {

// Point of element e at its parameter lambda in [-1, 1], whose BIGZ solves
// LAMBDA = BIGZ + G (BIGZ^2 - 1).
cdouble cuPointAt(int e, double lambda) {
  const cdouble a = CUGETNODEZ(e), b = CUGETNODEZ(e + 1);
  const cdouble G = isTrue(LFCUTIP(e)) ? cdouble() : CUGETBIGG(e);
  const cdouble Z = 2.0 * (G + lambda) / (1.0 + std::sqrt(1.0 + 4.0 * G * (G + lambda)));
  return 0.5 * (a + b) + 0.5 * (b - a) * Z;
}

constexpr int kCuPieces = 16;  // straight pieces per element of the string as a polyline

// The points where the segment from z2 to z crosses string s strictly between its ends, as
// fractions of the way from z2, in order; a crossing at a node counts once.
int cuCrossings(int s, const cdouble& z, const cdouble& z2, double* t, int max) {
  const cdouble d = z - z2;
  const double len2 = std::norm(d);
  if (!(len2 > 0.0)) return 0;
  const int f = CUGETFIRSTELT(s), nelt = CUGETNELT(s);
  int n = 0;
  for (int e = f; e < f + nelt; ++e) {
    cdouble prevAt = CUGETNODEZ(e);
    for (int j = 1; j <= kCuPieces; ++j) {
      const double l0 = -1.0 + 2.0 * (j - 1) / kCuPieces, l1 = -1.0 + 2.0 * j / kCuPieces;
      const cdouble at = j == kCuPieces ? CUGETNODEZ(e + 1) : cuPointAt(e, l1);
      if (segmentsMeet(prevAt, at, z, z2)) {
        // The crossing on the curve itself, by bisection on the side of the segment's line.
        const auto side = [&](double l) { return cross(d, cuPointAt(e, l) - z2); };
        double lo = l0, hi = l1, slo = side(lo);
        cdouble x;
        if ((slo <= 0.0) != (side(hi) <= 0.0)) {
          for (int it = 0; it < 60; ++it) {
            const double mid = 0.5 * (lo + hi), sm = side(mid);
            if ((sm <= 0.0) == (slo <= 0.0)) lo = mid, slo = sm;
            else hi = mid;
          }
          x = cuPointAt(e, 0.5 * (lo + hi));
        } else {
          const double c0 = cross(d, prevAt - z2), c1 = cross(d, at - z2);
          x = c0 == c1 ? prevAt : prevAt + (at - prevAt) * (c0 / (c0 - c1));
        }
        const double tx = (std::conj(d) * (x - z2)).real() / len2;
        bool known = !(tx > 1.0e-9 && tx < 1.0 - 1.0e-9);
        for (int k = 0; k < n && !known; ++k) known = std::fabs(t[k] - tx) < 1.0e-9;
        if (!known && n < max) t[n++] = tx;
      }
      prevAt = at;
    }
  }
  std::sort(t, t + n);
  return n;
}

constexpr int kCuMaxCrossings = 64;

// Half the gap left at a crossing, as a fraction of the segment: the flow across it is
// negligible, and the string's terms are well apart from their values on it.
constexpr double kCuGap = 1.0e-8;

double cuStreamCut(int s, const cdouble& z, const cdouble& z2, bool split);

}  // namespace

double CUSTREAMCUT(int s, const cdouble& z, const cdouble& z2) {
  return cuStreamCut(s, z, z2, true);
}

int CUSTRINGCROSSINGS(int s, const cdouble& z, const cdouble& z2, cdouble* before,
                      cdouble* after, int max) {
  if (s < 1 || s > CUGETNSTR()) return 0;
  double t[kCuMaxCrossings];
  const int n = cuCrossings(s, z, z2, t, std::min(max, kCuMaxCrossings));
  const cdouble d = z - z2;
  for (int k = 0; k < n; ++k) {
    before[k] = z2 + (t[k] - kCuGap) * d;
    after[k] = z2 + (t[k] + kCuGap) * d;
  }
  return n;
}

double CUSTRINGJUMPS(int layer, const cdouble& z, const cdouble& z2, bool givenOnly) {
  double sum = 0.0;
  cdouble before[kCuMaxCrossings], after[kCuMaxCrossings];
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (CUGETSTRLAYER(s) != layer || CUGETNELT(s) < 1 || cuDoublet(CUGETFIRSTELT(s))) continue;
    const int n = CUSTRINGCROSSINGS(s, z, z2, before, after, kCuMaxCrossings);
    for (int k = 0; k < n; ++k)
      sum += givenOnly ? (SPOMEGAGIVEND(layer, after[k]) - SPOMEGAGIVEND(layer, before[k])).imag()
                       : (SPOMEGAD(layer, after[k]) - SPOMEGAD(layer, before[k])).imag();
  }
  return sum;
}

namespace {

double cuStreamCut(int s, const cdouble& z, const cdouble& z2, bool split) {
  if (s < 1 || s > CUGETNSTR() || !isTrue(LFCUSTRKIND(s, 2)) || isTrue(LFCUSTRKIND(s, 1)))
    return 0.0;
  const int q = CUGETIQELT(s), f = CUGETFIRSTELT(s), nelt = CUGETNELT(s);
  if (q < f || q >= f + nelt) return 0.0;
  // The cut: a ray from the start node of element q, along -x, or of an open string back along
  // the element ending there.
  const cdouble z1 = CUGETNODEZ(q);
  const int prev = CUGETELTPREV(q);
  const double angle = prev != 0 && isTrue(LFCUSTROPEN(s)) ? CUGETSLOPE(prev) + std::numbers::pi
                                                           : std::numbers::pi;
  {
    const cdouble dir = std::polar(1.0, -angle);
    const cdouble u = (z - z1) * dir, u2 = (z2 - z1) * dir;
    // A point on the ray within rounding of the turn counts as on it.
    const double tol = 1.0e-9 * (std::abs(u) + std::abs(u2));
    const double y = u.imag(), y2 = u2.imag();
    if ((y > tol && y2 > tol) || (y < -tol && y2 < -tol)) return 0.0;
    const double x = y2 == y ? std::max(u.real(), u2.real())
                             : u2.real() + (u.real() - u2.real()) * y2 / (y2 - y);
    if (x < -1.0e-6 * std::abs(z - z2)) return 0.0;
  }
  // The string as a polyline: curved elements at points of their parameter LAMBDA, whose BIGZ
  // solves LAMBDA = BIGZ + G (BIGZ^2 - 1).
  constexpr int kPieces = 16;
  double gap = std::numeric_limits<double>::infinity(), size = 0.0;
  for (int e = f; e < f + nelt; ++e) {
    const cdouble a = CUGETNODEZ(e), b = CUGETNODEZ(e + 1);
    const cdouble G = isTrue(LFCUTIP(e)) ? cdouble() : CUGETBIGG(e);
    size = std::max(size, std::abs(b - a));
    cdouble prevAt = a;
    for (int j = 1; j <= kPieces; ++j) {
      const double lambda = -1.0 + 2.0 * j / kPieces;
      const cdouble Z = 2.0 * (G + lambda) / (1.0 + std::sqrt(1.0 + 4.0 * G * (G + lambda)));
      const cdouble at = j == kPieces ? b : 0.5 * (a + b) + 0.5 * (b - a) * Z;
      // Across the string: the cuts the pieces between its crossings pass. A piece ends just
      // off the string, where it may still meet the polyline.
      if (split && segmentsMeet(prevAt, at, z, z2)) {
        cdouble before[kCuMaxCrossings], after[kCuMaxCrossings];
        const int m = CUSTRINGCROSSINGS(s, z, z2, before, after, kCuMaxCrossings);
        double sum = 0.0;
        cdouble from = z2;
        for (int k = 0; k < m; ++k) {
          sum += cuStreamCut(s, before[k], from, false);
          from = after[k];
        }
        return sum + cuStreamCut(s, z, from, false);
      }
      gap = std::min({gap, toSegment(at, z2, z), toSegment(z, prevAt, at),
                      toSegment(z2, prevAt, at)});
      prevAt = at;
    }
  }
  cdouble a, b;
  CUPOTQTOT(a, z, q, 1);
  CUPOTQTOT(b, z2, q, 1);
  const double length = std::abs(z - z2);
  const double step = std::max(0.25 * std::min(gap, size), 1.0e-6 * length);
  const int panels = std::clamp(static_cast<int>(std::ceil(length / step)), 4, 4096);
  const double cont = spFlowAcross(z2, z, panels, [&](const cdouble& at) {
    cdouble w;
    CUDISCHQTOT(w, at, q, 1);
    return w;
  });
  return turns(a.imag() - b.imag(), cont, 1.0);
}

}  // namespace

double SPSTREAMCUTS(int layer, const cdouble& z, const cdouble& z2, bool givenOnly) {
  double sum = 0.0;
  if (ARDATA.NAREL > 0 && layer >= 1 && layer <= MAXARLAYER) {
    const ArData& a = ARDATA;
    const auto areas = [&](const ArList& list, double sign) {
      if (!list.e) return;
      for (int k = 1; k <= *list.n; ++k) {
        const int e = list.e[k];
        if (e >= 1 && e <= MAXAREL && a.ARVAL[e][ARV_SIGMA] != 0.0f)
          sum += sign * a.ARVAL[e][ARV_SIGMA] * ARSTREAMCUT(e, z, z2);
      }
    };
    if (givenOnly) {
      areas(arList(ARK_GIVEN, layer, 1), 1.0);
      areas(arList(ARK_GIVEN, layer, 2), -1.0);
    } else {
      for (int kind : {ARK_GIVEN, ARK_RES, ARK_MRES}) {
        areas(arList(kind, layer, 1), 1.0);
        areas(arList(kind, layer, 2), -1.0);
      }
      const int beds = std::min(AQGETNLAYERS(), MAXARLAYER) - 1;
      if (layer >= 2) areas(arList(ARK_LEAKY, 0, layer - 1), 1.0);
      if (layer <= beds) areas(arList(ARK_LEAKY, 0, layer), -1.0);
    }
  }
  if (layer >= 1 && layer <= MAXWLLAYERS) {
    const WlData& w = WLDATA;
    const auto wells = [&](const std::int32_t* list, int n) {
      for (int i = 1; i <= std::min(n, MAXWELLS); ++i) {
        const int k = list[i];
        if (k >= 1 && k <= MAXWELLS && w.QW[k] != 0.0f)
          sum += static_cast<double>(w.QW[k]) * WLSTREAMCUT(k, z, z2);
      }
    };
    wells(w.LSTGIVEN[layer], w.NGIVEN[layer]);
    if (!givenOnly) {
      wells(w.LSTHEAD[layer], w.NHEAD[layer]);
      wells(w.LSTMAQPIECE[layer], w.NMAQPIECE[layer]);
    }
  }
  if (layer >= 1 && layer <= MAXLSLAYERS) {
    const LsData& s = LSDATA;
    const auto sinks = [&](const std::int32_t* list, int n) {
      for (int i = 1; i <= std::min(n, MAXLS); ++i) {
        const int k = list[i];
        if (k >= 1 && k <= MAXLS && s.LSSIGMA[k] != 0.0f)
          sum += static_cast<double>(s.LSSIGMA[k]) * LSSTREAMCUT(s.LSZ1[k], s.LSZ2[k], z, z2);
      }
    };
    sinks(s.LSGIVLIST[layer], s.LSNGIV[layer]);
    if (!givenOnly) {
      sinks(s.LSHEADLIST[layer], s.LSNHEAD[layer]);
      sinks(s.LSRESLIST[layer], s.LSNRES[layer]);
      sinks(s.LSMRESLIST[layer], s.LSNMRES[layer]);
    }
  }
  if (!givenOnly) {
    const DrData& d = DRDATA;
    for (int i = 1; i <= std::min(d.NDR, MAXDR); ++i) {
      if (d.DRKIND[i] != DRCANAL || d.DRLAYER[i] != layer || d.DRNSER[i] < 1) continue;
      const int slot = d.DRIPTR[i] + d.DRNSER[i] - 1;
      if (slot < 1 || slot > MAXDRCOEF || d.DRRC[slot] == 0.0f) continue;
      sum += static_cast<double>(d.DRRC[slot]) * DRSTREAMCUT(i, z, z2);
    }
  }
  sum += MLSTREAMCUTGIVEN(layer, z, z2);
  sum += WASTREAMCUT(layer, z, z2);
  if (!givenOnly) sum += MLSTREAMCUTDEP(layer, z, z2);
  for (int s = 1; s <= CUGETNSTR(); ++s)
    if (CUGETSTRLAYER(s) == layer && cuTotalOf(s, givenOnly) && CUGETQTOT(s) != 0.0)
      sum += CUGETQTOT(s) * CUSTREAMCUT(s, z, z2);
  return sum;
}

}  // namespace core
