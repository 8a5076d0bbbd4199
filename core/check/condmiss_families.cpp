#include "core/check/condmiss_families.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "core/aquifer/aqdata.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/elements/droot.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"

namespace core {

namespace {

struct Sink {
  const CondHeadAt& head;
  std::vector<CondCandidate>& misses;
  std::vector<double>& held;
  void add(const std::string& element, int L, const char* quantity, const CondLargest& m,
           const char* remedy, std::function<void(CondMiss&)> dense) {
    if (m.miss > 0.0)
      misses.push_back({{element, L, quantity, m.at, m.miss, remedy}, std::move(dense)});
  }
};

// Sets the miss's amount and place from a dense scan that found more.
void takeDense(CondMiss& miss, const CondLargest& m) {
  if (condOutdoes(m.miss, m.at, miss.miss, miss.at)) miss.miss = m.miss, miss.at = m.at;
}

// The transmissivity at z for head h.
double trans(int L, const cdouble& z, double h) {
  return AQTRANS(L, std::max(h, AQBASE(L, z)), z);
}

// A flow miss r (per length) midway between control points `spacing` apart, as a head: the flow
// through (or along) the element from a control point to there, r spacing / 3 for a miss that
// grows from 0 at both points as a parabola, over the transmissivity. The caps of leaky and crack
// strings pass 3 x their own length (resistance x conductivity, transmissivity / conductivity)
// as the spacing: the head jump the miss calls for (as DRCONDITIONS caps cracks and leaky walls).
double flowAsHead(double r, double spacing, double T) {
  return T > 0.0 ? std::fabs(r) * spacing / (3.0 * T) : 0.0;
}

constexpr const char* kFlowThrough = "FLOW THROUGH IT (AS A HEAD)";
constexpr const char* kFlowAlong = "FLOW ALONG IT (AS A HEAD)";

// ---- Curvilinear strings ----

bool resistanceType(int t) { return t == CUTYPE_RES || t == CUTYPE_MRES; }
// A head condition holds along the whole string, across its joints and to its free ends; a
// resistance or flow condition, which takes the element's own leakage or tangent, only between
// the element's control points (at a joint or free end an element's terms alone stand for a
// leakage or flow that the next element or the end bends).
bool headCondition(int t) { return t == CUTYPE_HEAD || t == CUTYPE_DRAIN || t == CUTYPE_QDRAIN; }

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

// Whether string n's miss takes the arc position (a walk along the element): data points of
// more than one head give a head that varies along it.
bool arcMatters(int n, int type) {
  return (type == CUTYPE_HEAD || resistanceType(type)) && CUGETNBC(n) > 1;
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

// A flow miss r (per length) of a string's element `length` long, midway between control points
// `spacing` apart, as the head it moves beside the element: the lobe of flow between the control
// points, 2 r spacing / 3 for a parabola, leaks through the element as a source on the edge of a
// half-plane, whose head falls off as its flow over pi T times the logarithm of the distance; the
// element's other lobes take it back within its length. Never less than the flow from a control
// point to there over T (r spacing / 3 T), where an element holds only a few control points.
double leakAsHead(double r, double spacing, double length, double T) {
  if (!(T > 0.0) || !(spacing > 0.0)) return 0.0;
  const double reach = std::max(std::log(length / spacing), 0.5 * M_PI);
  return std::fabs(r) * 2.0 * spacing / (3.0 * M_PI * T) * reach;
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

// The miss of string n (of type `type` in layer L) at z on its element e, with the values of
// control point c and control points `spacing` apart round z.
double stringMiss(const CondHeadAt& head, int n, int type, int L, const cdouble& z, int e, int c,
                  double spacing, double arc, double drainHead) {
  const double h = head(L, z);
  if (type == CUTYPE_HEAD) return std::fabs(h - dataHead(n, arc));
  if (type == CUTYPE_DRAIN || type == CUTYPE_QDRAIN) return std::fabs(h - drainHead);
  const double T = trans(L, z, h), k = AQCOND(L, z);
  const cdouble tan = CUUNITTAN(z, e);
  if (resistanceType(type)) {
    const bool second = type == CUTYPE_MRES && CUGETCPSEPHEAD(c) < h;
    const double R = second ? CUGETCPRES(c, 2) : CUGETCPRES(c, 1);
    const double target = second ? CUGETCPHEAD(c) : dataHead(n, arc);
    if (R == 0.0) return std::fabs(h - target);
    const double flux = ownLeakage(n, z, e, c) + SPLEAKGIVEND(L, L, z, SPSURFD(L, z));
    const double w = CUGETCPWIDTH(c);
    // The head a leakage miss over the strip moves: a line-sink of that strength over the
    // spacing, sigma s / (2 pi T) at its middle.
    const double share = T > 0.0 ? std::min(1.0, w * spacing / (2.0 * M_PI * T * R)) : 1.0;
    return std::fabs(h - target - R * flux) * share;
  }
  if (type == CUTYPE_LDIS) {
    // The discharge to the left, just left of the string.
    const cdouble left = z + cdouble(0.0, 1.0) * tan * (1e-7 * std::max(spacing, 1.0));
    const double q = -(SPDISCHD(L, left) * tan).imag();
    return leakAsHead(q - CUGETCPQ(c), spacing, CUGETARCLEN(e), T);
  }
  const cdouble wd = SPDISCHD(L, z) * tan;
  if (type == CUTYPE_IMPERM) return leakAsHead(wd.imag(), spacing, CUGETARCLEN(e), T);
  if (type == CUTYPE_LEAKY) {
    const double R = CUGETCPRES(c, 1);
    if (!(R * k > 0.0)) return 0.0;
    const double r = soWallLaw(SOKIND_ACROSS, wd.imag(), ownStrength(n, z, e), k, R, 0.0);
    // At most the head jump the miss calls for across the wall's own resistance.
    return std::min(leakAsHead(r, spacing, CUGETARCLEN(e), T), flowAsHead(r, 3.0 * R * k, T));
  }
  if (type == CUTYPE_CRACK) {
    const double Tc = CUGETCPTRANS(c);
    if (!(Tc > 0.0)) return 0.0;
    const double r = soWallLaw(SOKIND_ALONG, wd.real(), ownStrength(n, z, e), k, 0.0, Tc);
    return flowAsHead(r, std::min(spacing, 3.0 * Tc / k), T);
  }
  return 0.0;
}

// A share of an element's parameter (-1 to 1) from a node.
constexpr double kNodeHold = 1e-3;

// The largest miss of string n along each of its elements: between the element's control
// points and, for a head condition, on to the element's ends (free ends and joints); a flow
// condition only between its control points, where the tangent holds.
CondLargest stringDense(const CondHeadAt& head, int n, double drainHead) {
  const int type = CUGETSTRTYPE(n), L = CUGETSTRLAYER(n);
  const int c0 = CUGETFIRSTCP(n), ncp = CUGETNCP(n), f = CUGETFIRSTELT(n);
  CondLargest m;
  double before = 0.0;
  for (int e = f; e < f + CUGETNELT(n); ++e) {
    struct Knot {
      double t;
      int c;
    };
    std::vector<Knot> knots;
    for (int c = c0; c < c0 + ncp; ++c)
      if (CUGETCPELT(c) == e) knots.push_back({parameterOn(CUGETCPZ(c), e), c});
    std::sort(knots.begin(), knots.end(), [](const Knot& a, const Knot& b) { return a.t < b.t; });
    if (headCondition(type)) {
      int nearest = knots.empty() ? c0 : knots.front().c;
      if (knots.empty()) {
        double best = HUGE_VAL;
        for (int c = c0; c < c0 + ncp; ++c) {
          const double d = std::abs(CUGETCPZ(c) - pointOn(e, 0.0));
          if (d < best) best = d, nearest = c;
        }
      }
      const int last = knots.empty() ? nearest : knots.back().c;
      // On to the element's ends: joints and free ends alike (the head must hold to the end of
      // a river, whatever the strength there).
      if (knots.empty() || knots.front().t > -1.0) knots.insert(knots.begin(), {-1.0, nearest});
      if (knots.back().t < 1.0) knots.push_back({1.0, last});
    }
    const double arc0 = before;
    before += CUGETARCLEN(e);
    if (knots.size() < 2) continue;
    std::vector<double> t;
    for (const Knot& k : knots) t.push_back(k.t);
    const auto at = [&](double u) {
      const auto hi = std::clamp<std::ptrdiff_t>(std::upper_bound(t.begin(), t.end(), u) - t.begin(), 1,
                                                 static_cast<std::ptrdiff_t>(t.size()) - 1);
      const Knot &a = knots[static_cast<std::size_t>(hi - 1)], &b = knots[static_cast<std::size_t>(hi)];
      // The values of the nearer control point (an end takes its neighbour's).
      const bool nearA = u - a.t <= b.t - u;
      const int c = nearA ? a.c : b.c;
      const double spacing = std::abs(pointOn(e, b.t) - pointOn(e, a.t));
      // Within kNodeHold of a node the node's own head stands for the element's: a ring of
      // rounding lies there (a hundredth of a millimetre to centimetres, by the element's length).
      if (std::fabs(u) < 1.0 && std::fabs(u) > 1.0 - kNodeHold)
        u = std::copysign(1.0 - kNodeHold, u);
      const cdouble z = pointOn(e, u);
      const double arc = arcMatters(n, type) ? arc0 + CUARCDIST(z, e) : 0.0;
      return std::pair{stringMiss(head, n, type, L, z, e, c, spacing, arc, drainHead),
                       z};
    };
    const CondLargest me = condDenseAlong(t, at);
    if (me.miss > m.miss || me.miss != me.miss) m = me;
  }
  return m;
}

// A well nearer an element than this share of its length draws a peak of strength narrower than
// the highest order follows (about a tenth of the element at DOF 12): only shorter elements there
// meet the condition beside it, and a higher order may miss it by more (a river's bend 5 m from a
// well: 0.048 m at DOF 8, 0.098 m at DOF 12, silent with an element of 10 m at the bend).
constexpr double kWellNearShare = 0.05;

// The remedy for a miss of string n at z: shorter elements beside a well that near the element
// there; else a higher order where the element is not at the highest; else shorter elements.
const char* stringRemedy(int n, const cdouble& z) {
  const int f = CUGETFIRSTELT(n);
  int e = f;
  double best = HUGE_VAL;
  for (int i = f; i < f + CUGETNELT(n); ++i) {
    const double d = std::abs(pointOn(i, parameterOn(z, i)) - z);
    if (d < best) best = d, e = i;
  }
  const double reach = kWellNearShare * CUGETARCLEN(e);
  const WlData& w = WLDATA;
  for (int k = 1; k <= std::min<int>(w.NWELL, MAXWELLS); ++k) {
    if (w.QW[k] == 0.0f && w.HW[k] == 0.0f) continue;
    const cdouble zw(w.ZW[k].real(), w.ZW[k].imag());
    if (std::abs(zw - z) <= reach) return "SHORTER ELEMENTS NEXT TO THE WELL BESIDE IT";
  }
  return CUGETDOF(e) < CUMAXDOF ? "A HIGHER ORDER (DOF), OR SHORTER ELEMENTS" : "SHORTER ELEMENTS";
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
      if (headCondition(type) || CUGETCPELT(c) == CUGETCPELT(c + 1))
        iv.push_back({CUGETCPZ(c), CUGETCPZ(c + 1), c});
    const int cl = c0 + ncp - 1;
    if (headCondition(type) && ncp > 1 && !isTrue(LFCUSTROPEN(n)))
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
      const double arc =
          arcMatters(n, type) ? before[static_cast<std::size_t>(e - f)] + CUARCDIST(z, e) : 0.0;
      m.take(stringMiss(s.head, n, type, L, z, e, v.c, std::abs(v.b - v.a), arc, drainHead), z);
    }
    // An open string's free ends, measured with the control point beside each.
    if (headCondition(type) && isTrue(LFCUSTROPEN(n))) {
      const int last = f + CUGETNELT(n) - 1;
      for (const auto& [e, t, c] : {std::tuple{f, -1.0, c0}, std::tuple{last, 1.0, cl}}) {
        const cdouble z = pointOn(e, t);
        const double arc =
            arcMatters(n, type) ? before[static_cast<std::size_t>(e - f)] + CUARCDIST(z, e) : 0.0;
        m.take(stringMiss(s.head, n, type, L, z, e, c, std::abs(z - CUGETCPZ(c)), arc, drainHead),
               z);
      }
    }
    const bool flow = !potential;
    const CondHeadAt& head = s.head;
    const std::size_t count = s.misses.size();
    s.add(typeName(type) + std::to_string(n), L,
          flow ? (type == CUTYPE_CRACK ? kFlowAlong : kFlowThrough) : "HEAD ALONG IT", m,
          "", [&head, n, drainHead](CondMiss& miss) {
            takeDense(miss, stringDense(head, n, drainHead));
            miss.remedy = stringRemedy(n, miss.at);
          });
    if (s.misses.size() > count) s.misses.back().miss.remedy = stringRemedy(n, m.at);
  }
}

}  // namespace

void soFamilyConditionMisses(const CondHeadAt& head, std::vector<CondCandidate>& misses,
                             std::vector<double>& held) {
  Sink s{head, misses, held};
  strings(s);
}

}  // namespace core
