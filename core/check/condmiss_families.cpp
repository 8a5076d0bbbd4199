#include "core/check/condmiss_families.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/arel/arel.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/elements/droot.h"
#include "core/elements/superposition.h"

namespace core {

namespace {

struct Sink {
  const CondHeadAt& head;
  std::vector<CondMiss>& misses;
  std::vector<double>& held;
  void add(const std::string& element, int L, const char* quantity, const CondLargest& m,
           const char* remedy) {
    if (m.miss > 0.0) misses.push_back({element, L, quantity, m.at, m.miss, remedy});
  }
};

// The transmissivity at z for head h.
double trans(int L, const cdouble& z, double h) {
  return AQTRANS(L, std::max(h, AQBASE(L, z)), z);
}

// A flow miss r (per length) midway between control points `spacing` apart, as a head: the flow
// through (or along) the element from a control point to there, r spacing / 3 for a miss that
// grows from 0 at both points as a parabola, over the transmissivity. The caps of leaky walls
// and cracks pass 3 x their own length (resistance x conductivity, transmissivity / conductivity)
// as the spacing: the head jump the miss calls for.
double flowAsHead(double r, double spacing, double T) {
  return T > 0.0 ? std::fabs(r) * spacing / (3.0 * T) : 0.0;
}

constexpr const char* kFlowThrough = "FLOW THROUGH IT (AS A HEAD)";
constexpr const char* kFlowAlong = "FLOW ALONG IT (AS A HEAD)";

// ---- Double roots: cracks and leaky walls ----

// The jump of element i's own function across it at z: the potential for a wall, the stream
// function for a crack; the side taken first is the one whose zeta lies above the circle's axis,
// as the solver's row takes it.
double ownJump(int i, const cdouble& z) {
  const DrData& d = DRDATA;
  const cdouble z1(d.DRZ1[i]), z2(d.DRZ2[i]), s = z2 - z1;
  const cdouble off = cdouble(0.0, 1.0) * s * 1e-4;
  const cfloat up(z + off), down(z - off);
  cfloat zeta, wup, wdown;
  DRZETA(zeta, up, d.DRZ1[i], d.DRZ2[i]);
  CFDRDL(wup, 0, i, up);
  CFDRDL(wdown, 0, i, down);
  const bool wall = d.DRKIND[i] == DRLEAKY;
  const double a = wall ? wup.real() : wup.imag(), b = wall ? wdown.real() : wdown.imag();
  return zeta.imag() >= 0.0f ? a - b : b - a;
}

void cracksAndLeakyWalls(Sink& s) {
  const DrData& d = DRDATA;
  const int last = std::min(AQGETNLAYERS(), MAXDRLAYERS);
  for (int L = 1; L <= last; ++L) {
    for (int kind : {DRCRACK, DRLEAKY}) {
      const int i0 = d.DRFIRST[kind][L];
      for (int i = i0; i < i0 + d.DRCOUNT[kind][L]; ++i) {
        if (i < 1 || i > d.NDR || i > MAXDR) continue;
        const int n = d.DRNCP[i];
        if (n < 1) continue;
        const cdouble z1(d.DRZ1[i]), z2(d.DRZ2[i]);
        const double u = d.DRTOL, len = std::abs(z2 - z1);
        if (!(len > 0.0)) continue;
        const cdouble a = z1 + u * (z2 - z1), b = z2 - u * (z2 - z1), dir = (z2 - z1) / len;
        std::vector<cdouble> cp;
        if (n == 1) {
          cp = {a, (a + b) / 2.0, b};
        } else {
          for (int f = 0; f < n; ++f)
            cp.push_back(a + (static_cast<double>(f) / (n - 1)) * (b - a));
        }
        CondLargest m;
        for (std::size_t f = 0; f + 1 < cp.size(); ++f) {
          const cdouble z = (cp[f] + cp[f + 1]) / 2.0;
          const double spacing = std::abs(cp[f + 1] - cp[f]);
          const double k = AQCOND(L, z), T = trans(L, z, s.head(L, z));
          const cdouble wd = SPDISCHD(L, z) * dir;
          if (kind == DRLEAKY) {
            const double R = d.DRRESIST[i];
            if (!(R * k > 0.0)) continue;
            const double r = wd.imag() - ownJump(i, z) / (R * k);
            m.take(flowAsHead(r, std::min(spacing, 3.0 * R * k), T), z);
          } else {
            const double Tc = d.DRTRANS[i];
            if (!(Tc > 0.0)) continue;
            const double r = wd.real() + ownJump(i, z) * k / Tc;
            m.take(flowAsHead(r, std::min(spacing, 3.0 * Tc / k), T), z);
          }
        }
        s.add((kind == DRCRACK ? "CRACK " : "LEAKY WALL ") + std::to_string(i), L,
              kind == DRCRACK ? kFlowAlong : kFlowThrough, m,
              "MORE CONTROL POINTS (CONT), OR SHORTER ELEMENTS");
      }
    }
  }
}

// ---- Curvilinear strings ----

bool resistanceType(int t) { return t == CUTYPE_RES || t == CUTYPE_MRES; }

// The head string n's data points give at arc position a, as its control points take theirs.
double dataHead(int n, double a) {
  const int nb = CUGETNBC(n), b1 = CUGETFIRSTBC(n), bN = b1 + nb - 1;
  if (nb < 1) return 0.0;
  if (nb == 1) return CUGETBCHEAD(b1);
  const double a1 = CUGETBCARC(b1), aN = CUGETBCARC(bN);
  if (a <= a1 || a >= aN) {
    if (isTrue(LFCUSTROPEN(n))) return CUGETBCHEAD(a <= a1 ? b1 : bN);
    const int first = CUGETFIRSTELT(n);
    double total = 0.0;
    for (int e = first; e < first + CUGETNELT(n); ++e) total += CUGETARCLEN(e);
    const double gap = a1 + total - aN, past = a <= a1 ? a + total - aN : a - aN;
    if (!(gap > 0.0)) return CUGETBCHEAD(bN);
    return CUGETBCHEAD(bN) + (past / gap) * (CUGETBCHEAD(b1) - CUGETBCHEAD(bN));
  }
  for (int j = b1; j < bN; ++j) {
    const double aj = CUGETBCARC(j), ak = CUGETBCARC(j + 1);
    if (aj <= a && a <= ak && ak > aj)
      return CUGETBCHEAD(j) + (a - aj) / (ak - aj) * (CUGETBCHEAD(j + 1) - CUGETBCHEAD(j));
  }
  return CUGETBCHEAD(bN);
}

// The real parameter of z on element e, and the point of e at parameter t (held to the element),
// as the family places its points.
double parameterOn(const cdouble& z, int e) { return cuElementParameter(z, e); }
cdouble pointOn(int e, double t) { return cuElementPoint(e, std::clamp(t, -1.0, 1.0)); }

// The point of string n midway between neighbouring control points a (on element ea) and b (on
// eb): midway in parameter on one element, else the chord's middle placed on the nearer element.
cdouble between(const cdouble& a, int ea, const cdouble& b, int eb, int& e) {
  if (ea == eb) {
    e = ea;
    return pointOn(ea, (parameterOn(a, ea) + parameterOn(b, ea)) / 2.0);
  }
  const cdouble m = (a + b) / 2.0;
  const cdouble pa = pointOn(ea, parameterOn(m, ea)), pb = pointOn(eb, parameterOn(m, eb));
  const bool first = std::abs(pa - m) <= std::abs(pb - m);
  e = first ? ea : eb;
  return first ? pa : pb;
}

// The own strength of string n at z on its element e: the potential jump of a doublet string.
double ownStrength(int n, const cdouble& z, int e) {
  const int f = CUGETFIRSTELT(n);
  double S = 0.0;
  for (int i = f; i < f + CUGETNNODE(n); ++i)
    for (int m = 1; m <= 2; ++m)
      if (isTrue(LFCUNODEFREE(m, i))) S += CUGETSTRENGTH(m, i) * CUSTRNODE(z, e, i, m);
  for (int t = 1; t <= CUGETDOF(e); ++t) S += CUGETCHEB(t, e) * CUSTRCHEB(z, e, e, t);
  return S;
}

// The leakage of resistance string n at z on its element e (control point c gives the width), as
// the solver's accuracy check sums it, but over the string's own elements only: the others add
// nothing there.
double ownLeakage(int n, const cdouble& z, int e, int c) {
  const int f = CUGETFIRSTELT(n), last = f + CUGETNELT(n) - 1;
  const int count = isTrue(LFCUSTROPEN(n)) ? CUGETNNODE(n) : CUGETNELT(n);
  double sum = 0.0;
  for (int q = 1; q <= count; ++q) {
    const int i = f + q - 1;
    if (i != e && i != e + 1 && !(i == f && e == last)) continue;  // nodes of other elements
    const bool tip = (q == 1 && isTrue(LFCUTIP(i))) || (q == count && isTrue(LFCUTIP(last)));
    if (!tip) sum += CUGETSTRENGTH(1, i) * CURESNODE(z, e, i, 1, c);
    sum += CUGETSTRENGTH(2, i) * CURESNODE(z, e, i, 2, c);
  }
  if (CUGETIQELT(n) == e) sum += CUGETQTOT(n) * CURESQTOT(z, e, e, 1, c);
  for (int k = 1; k <= CUGETDOF(e); ++k) sum += CUGETCHEB(k, e) * CURESCHEB(z, e, e, k, c);
  return sum;
}

const char* typeName(int t) {
  switch (t) {
    case CUTYPE_LEAKY: return "LEAKY STRING ";
    case CUTYPE_IMPERM: return "NO-FLOW STRING ";
    case CUTYPE_CRACK: return "CRACK STRING ";
    case CUTYPE_DRAIN: return "DRAIN STRING ";
    case CUTYPE_QDRAIN: return "QDRAIN STRING ";
    case CUTYPE_HEAD: return "HEAD STRING ";
    case CUTYPE_LDIS: return "DISCHARGE STRING ";
    case CUTYPE_RES: return "RESISTANCE STRING ";
    default: return "MULTI-RESISTANCE STRING ";
  }
}

void strings(Sink& s) {
  const int nlayers = AQGETNLAYERS();
  for (int n = 1; n <= CUGETNSTR(); ++n) {
    const int type = CUGETSTRTYPE(n), L = CUGETSTRLAYER(n);
    if (type == CUTYPE_GIVEN || L < 1 || L > nlayers) continue;
    const int c0 = CUGETFIRSTCP(n), ncp = CUGETNCP(n);
    if (ncp < 1) continue;
    const bool potential = type == CUTYPE_HEAD || type == CUTYPE_DRAIN ||
                           type == CUTYPE_QDRAIN || resistanceType(type);
    const double drainHead = s.head(L, CUGETCPZ(c0));
    if (type == CUTYPE_DRAIN || type == CUTYPE_QDRAIN) s.held.push_back(drainHead);
    if (type == CUTYPE_HEAD || resistanceType(type))
      for (int c = c0; c < c0 + ncp; ++c) s.held.push_back(CUGETCPHEAD(c));
    // The intervals between neighbouring control points, across a closed string's closing node
    // too; a flow condition only within one element, where the tangent holds.
    struct Interval {
      cdouble a, b;
      int c;  // the control point whose values serve
    };
    std::vector<Interval> iv;
    for (int c = c0; c + 1 < c0 + ncp; ++c)
      if (potential || CUGETCPELT(c) == CUGETCPELT(c + 1))
        iv.push_back({CUGETCPZ(c), CUGETCPZ(c + 1), c});
    const int cl = c0 + ncp - 1;
    if (potential && ncp > 1 && !isTrue(LFCUSTROPEN(n)))
      iv.push_back({CUGETCPZ(cl), CUGETCPZ(c0), cl});
    // Arc length before each element of the string.
    const int f = CUGETFIRSTELT(n);
    std::vector<double> before(1, 0.0);
    for (int j = f; j < f + CUGETNELT(n); ++j) before.push_back(before.back() + CUGETARCLEN(j));
    CondLargest m;
    for (const Interval& v : iv) {
      int e = 0;
      const int next = v.c == cl ? c0 : v.c + 1;
      const cdouble z = between(v.a, CUGETCPELT(v.c), v.b, CUGETCPELT(next), e);
      if (e < f || e >= f + CUGETNELT(n)) continue;
      const double arc = before[e - f] + CUARCDIST(z, e);
      const double spacing = std::abs(v.b - v.a);
      const double h = s.head(L, z);
      if (type == CUTYPE_HEAD) {
        m.take(std::fabs(h - dataHead(n, arc)), z);
        continue;
      }
      if (type == CUTYPE_DRAIN || type == CUTYPE_QDRAIN) {
        m.take(std::fabs(h - drainHead), z);
        continue;
      }
      const double T = trans(L, z, h), k = AQCOND(L, z);
      const cdouble tan = CUUNITTAN(z, e);
      if (resistanceType(type)) {
        const double R = type == CUTYPE_MRES && CUGETCPSEPHEAD(v.c) < h ? CUGETCPRES(v.c, 2)
                                                                         : CUGETCPRES(v.c, 1);
        const double target = type == CUTYPE_MRES && CUGETCPSEPHEAD(v.c) < h
                                  ? CUGETCPHEAD(v.c)
                                  : dataHead(n, arc);
        if (R == 0.0) {
          m.take(std::fabs(h - target), z);
          continue;
        }
        const double flux = ownLeakage(n, z, e, v.c) + SPLEAKGIVEND(L, L, z, SPSURFD(L, z));
        const double w = CUGETCPWIDTH(v.c);
        const double share = T > 0.0 ? std::min(1.0, w * spacing / (T * R)) : 1.0;
        m.take(std::fabs(h - target - R * flux) * share, z);
        continue;
      }
      if (type == CUTYPE_LDIS) {
        // The discharge to the left, just left of the string.
        const cdouble left = z + cdouble(0.0, 1.0) * tan * (1e-7 * std::max(spacing, 1.0));
        const double q = -(SPDISCHD(L, left) * tan).imag();
        m.take(flowAsHead(q - CUGETCPQ(v.c), spacing, T), z);
        continue;
      }
      const cdouble wd = SPDISCHD(L, z) * tan;
      if (type == CUTYPE_IMPERM) {
        m.take(flowAsHead(wd.imag(), spacing, T), z);
      } else if (type == CUTYPE_LEAKY) {
        const double R = CUGETCPRES(v.c, 1);
        if (!(R * k > 0.0)) continue;
        const double r = wd.imag() - ownStrength(n, z, e) / (R * k);
        m.take(flowAsHead(r, std::min(spacing, 3.0 * R * k), T), z);
      } else if (type == CUTYPE_CRACK) {
        const double Tc = CUGETCPTRANS(v.c);
        if (!(Tc > 0.0)) continue;
        const double r = wd.real() + ownStrength(n, z, e) * k / Tc;
        m.take(flowAsHead(r, std::min(spacing, 3.0 * Tc / k), T), z);
      }
    }
    const bool flow = !potential;
    s.add(typeName(type) + std::to_string(n), L,
          flow ? (type == CUTYPE_CRACK ? kFlowAlong : kFlowThrough) : "HEAD ALONG IT", m,
          "A HIGHER ORDER (DOF), OR SHORTER ELEMENTS");
  }
}

// ---- Area elements ----

// An area element of a head-dependent kind holds one leakage over its whole area, which meets
// its condition at the control point only: measured at the points halfway to two neighbouring
// corners, which see a gradient of the head in any direction (three heads an element). There
// the head (across a bed: the head difference) less the one at the control point is a leakage
// miss of that over the resistance, spread across the element with no mean; such a spread of
// size a moves the head by about its range times a^2 / 12 T (a linear spread over a strip), so
// the head miss is taken as the head's departure times area / (12 T c), at most 1.
constexpr double kSpreadShare = 1.0 / 12.0;
double spread(double area, double T, double R) {
  return T > 0.0 && R > 0.0 ? std::min(1.0, kSpreadShare * area / (T * R)) : 1.0;
}

void areaElements(Sink& s) {
  const ArData& d = ARDATA;
  const int nlayers = std::min(AQGETNLAYERS(), MAXARLAYER);
  for (int e = 1; e <= std::min<int>(d.NAREL, MAXAREL); ++e) {
    const int kind = d.ARTYPE[e];
    if (kind != ARK_RES && kind != ARK_MRES && kind != ARK_LEAKY) continue;
    const int L = d.ARLAYER[e];
    const float* v = d.ARVAL[e];
    const cdouble zc(d.ARZ[e][1]);
    // The area, from the corners.
    double area = 0.0;
    for (int k = 2; k <= 5; ++k) {
      const cdouble p(d.ARZ[e][k]), q(d.ARZ[e][k == 5 ? 2 : k + 1]);
      area += (std::conj(p) * q).imag() / 2.0;
    }
    area = std::fabs(area);
    CondLargest m;
    if (kind == ARK_LEAKY) {
      const int lb = d.ARBOUND[e], ll = lb + 1;
      if (lb < 1 || ll > nlayers) continue;
      const double R = v[ARV_RES1];
      const double at = s.head(ll, zc) - s.head(lb, zc);
      for (int k = 2; k <= 3; ++k) {
        const cdouble z = (zc + cdouble(d.ARZ[e][k])) / 2.0;
        const double hu = s.head(lb, z), hl = s.head(ll, z);
        const double T1 = trans(lb, z, hu), T2 = trans(ll, z, hl);
        const double T = T1 + T2 > 0.0 ? T1 * T2 / (T1 + T2) : 0.0;
        m.take(std::fabs(hl - hu - at) * spread(area, T, R), z);
      }
    } else {
      if (L < 1 || L > nlayers) continue;
      const double hc = s.head(L, zc);
      const bool second = kind == ARK_MRES && v[ARV_SEPHEAD] < hc;
      const double R = second ? v[ARV_RES2] : v[ARV_RES1];
      s.held.push_back(second ? v[ARV_HEAD2] : v[ARV_HEAD1]);
      for (int k = 2; k <= 3; ++k) {
        const cdouble z = (zc + cdouble(d.ARZ[e][k])) / 2.0;
        const double h = s.head(L, z), T = trans(L, z, h);
        m.take(std::fabs(h - hc) * spread(area, T, R), z);
      }
    }
    s.add("AREA ELEMENT " + std::to_string(e), kind == ARK_LEAKY ? d.ARBOUND[e] : L,
          kind == ARK_LEAKY ? "HEAD ACROSS THE BED" : "HEAD OVER IT", m,
          "SMALLER AREA ELEMENTS");
  }
}

}  // namespace

void soFamilyConditionMisses(const CondHeadAt& head, std::vector<CondMiss>& misses,
                             std::vector<double>& held) {
  Sink s{head, misses, held};
  cracksAndLeakyWalls(s);
  strings(s);
  areaElements(s);
}

}  // namespace core
