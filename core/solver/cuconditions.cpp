// The strings' conditions as the check after a solve measures them (CUCONDITIONS): each string's
// condition, as a head, between the control points CUPZC places and, for a head condition, on
// to its joints and free ends:
//   - a head (head strings), or the head at the string's first control point (drain strings):
//     the head there less that head (within a thousandth of an element from a node, the node's
//     own head);
//   - a flow condition of a crack string: the flow the condition leaves over along the element
//     from a control point to there, over the transmissivity, at most the head jump that flow
//     calls for across its own length;
//   - a flow condition of a no-flow, leaky or left-discharge string: the head the flow it leaves
//     over between two control points (2/3 of the miss times their spacing) moves beside the
//     element, that flow over pi times the transmissivity times the logarithm of the element's
//     length over the spacing; at least the flow from a control point over the transmissivity,
//     and for a leaky string at most the head jump that flow calls for across it (the wall law
//     soWallLaw, as CUROW writes it);
//   - a resistance (resistance strings): the head there less the head the leakage calls for
//     (the leakage as CUITERCHK sums it, cuStringLeakage), scaled by the share of it that
//     leakage can move (two thirds of width times spacing over 2 pi times transmissivity times
//     resistance; at most 1).
// A string is measured as a whole: first midway between neighbouring control points (and at its
// free ends; a crack's also opposite each near well and that well's distance either side), then,
// near the bound, densely along each element between its control points (and
// on to its ends for a head condition) whose own first misses come near it; the string's largest
// miss is named once. The elements' dense scans stay apart: each element's search runs beside its
// own largest sample.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/shell/modelcounter.h"
#include "core/aquifer/aqsides.h"
#include "core/aquifer/aqsnap.h"
#include "core/solver/condmeasure.h"
#include "core/solver/contract.h"
#include "core/solver/cuequations.h"
#include "core/solver/module_state.h"
#include "core/solver/wellsnear.h"

namespace core {

namespace detail::cuconditions {
CornerCache g_corners;
}  // namespace detail::cuconditions

namespace {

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

// The real parameter of z on element e, and the point of e at parameter t (held to the element).
double parameterOn(const cdouble& z, int e) { return cuElementParameter(z, e); }
cdouble pointOn(int e, double t) { return cuElementPoint(e, std::clamp(t, -1.0, 1.0)); }

// Control point c of string n where CUPZC places it, with its parameter on its element (-1 at
// the element's first node, 1 at its last).
struct Placed {
  cdouble z;
  int element;
  double t;
};
Placed placed(int n, int c) {
  const CuPlaced p = cuPlacedPoint(n, c);
  return {p.z, p.element, parameterOn(p.z, p.element)};
}

// The point of string n midway between neighbouring control points a and b: midway in parameter
// on one element, else the chord's middle placed on the nearer element e.
cdouble between(const Placed& a, const Placed& b, int& e) {
  if (a.element == b.element) {
    e = a.element;
    return pointOn(e, (a.t + b.t) / 2.0);
  }
  const int ea = a.element, eb = b.element;
  const cdouble m = (a.z + b.z) / 2.0;
  const cdouble pa = pointOn(ea, parameterOn(m, ea)), pb = pointOn(eb, parameterOn(m, eb));
  const bool first = std::abs(pa - m) <= std::abs(pb - m);
  e = first ? ea : eb;
  return first ? pa : pb;
}

// The own strength of string n at z on its element e, the jump of a doublet string, as CUROW's
// columns of its free nodes and coefficients sum it.
double ownStrength(int n, const cdouble& z, int e) {
  const int f = CUGETFIRSTELT(n);
  double S = 0.0;
  for (int i = f; i < f + CUGETNNODE(n); ++i)
    for (int m = 1; m <= 2; ++m)
      if (isTrue(LFCUNODEFREE(m, i))) S += CUGETSTRENGTH(m, i) * CUSTRNODE(z, e, i, m);
  for (int t = 1; t <= CUGETDOF(e); ++t) S += CUGETCHEB(t, e) * CUSTRCHEB(z, e, e, t);
  return S;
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

// The corners of layer L's property polygons, for the model as it stands.
const std::vector<cdouble>& polygonCorners(int L) {
  detail::cuconditions::CornerCache& k = detail::cuconditions::g_corners;
  std::vector<cdouble>& corners = k.corners;
  if (k.layer == L && k.stamp == MODELCOUNTER()) return corners;
  corners.clear();
  const AqData& a = AQDATA;
  for (int c = 1; c <= std::min<int>(a.NAQPOLY, MAXAQPOLY); ++c) {
    if (a.AQPOLYLAYER[c] != L) continue;
    for (int i = 1; i <= BNNSIDES(a.AQPOLYBN[c]); ++i) {
      cdouble z;
      BNGETNODE(z, i, a.AQPOLYBN[c]);
      corners.push_back(z);
    }
  }
  k.layer = L;
  k.stamp = MODELCOUNTER();
  return corners;
}

// The distance from z to the nearest corner of a property polygon of layer L (HUGE_VAL: none).
double cornerDistance(int L, const cdouble& z) {
  double d = HUGE_VAL;
  for (const cdouble& c : polygonCorners(L)) d = std::min(d, std::abs(z - c));
  return d;
}

// A flow miss r at distance d from a polygon's corner, as a head: where the doublets' jumps
// differ at a corner, the water circles it (a flow r = C / d at distance d through a string
// there), which moves the heads round it by at most half its turn, pi C / T. Near the corner
// leakAsHead, which takes r over the spacing, grows without bound; that bound holds instead.
double cornerAsHead(double r, double d, double T) {
  if (!(d < HUGE_VAL)) return HUGE_VAL;  // no polygon in the layer
  return T > 0.0 ? M_PI * std::fabs(r) * d / T : 0.0;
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

// The heads either side of a side are taken 2 kSideProbe of the element's length off it.
constexpr double kSideProbe = 1e-4;

// Whether a node of string n, of a head condition, lies on a side of a property polygon of its
// layer (as where a solve cut it there): its heads are then taken either side of a side.
bool headOnSides(int n) {
  if (!headCondition(CUGETSTRTYPE(n))) return false;
  const int f = CUGETFIRSTELT(n), L = CUGETSTRLAYER(n);
  for (int e = f; e < f + CUGETNELT(n); ++e)
    for (const int i : {e, e + 1})
      if (aqOnSide(L, CUGETNODEZ(i))) return true;
  return false;
}

// The miss of string n (of type `type` in layer L) at z on its element e, with the values of
// control point c and control points `spacing` apart round z. `sides`: a head condition whose
// string has a node on a property polygon's side, where the head is taken on both sides.
double stringMiss(const SoHeadAt& head, int n, int type, int L, const cdouble& z, int e, int c,
                  double spacing, double arc, double drainHead, bool sides) {
  if (headCondition(type)) {
    const double target = type == CUTYPE_HEAD ? dataHead(n, arc) : drainHead;
    const auto [a, b] = sides ? condSideHeads(head, L, z, kSideProbe * CUGETARCLEN(e))
                              : std::pair{head(L, z), head(L, z)};
    return std::max(std::fabs(a - target), std::fabs(b - target));
  }
  const double h = head(L, z);
  const double T = condTrans(L, z, h), k = AQCOND(L, z);
  const cdouble tan = CUUNITTAN(z, e);
  if (resistanceType(type)) {
    const bool second = type == CUTYPE_MRES && CUGETCPSEPHEAD(c) < h;
    const double R = second ? CUGETCPRES(c, 2) : CUGETCPRES(c, 1);
    const double target = second ? CUGETCPHEAD(c) : dataHead(n, arc);
    if (R == 0.0) return std::fabs(h - target);
    // The surface as SPSURFD takes it, from the head already summed.
    const double top = AQTOP(L, z), surface = top < h ? top : h;
    const double flux = cuStringLeakage(n, z, e, c) + SPLEAKGIVEND(L, L, z, surface);
    const double w = CUGETCPWIDTH(c);
    // The head a leakage miss over the strip moves: a line-sink of that strength over the
    // spacing, sigma s / (2 pi T) at its middle, the miss a lobe from nil at the control points
    // (a parabola: 2/3 of its largest value on average).
    const double share =
        T > 0.0 ? std::min(1.0, 2.0 * w * spacing / (3.0 * 2.0 * M_PI * T * R)) : 1.0;
    return std::fabs(h - target - R * flux) * share;
  }
  if (type == CUTYPE_LDIS) {
    // The discharge to the left, just left of the string.
    const cdouble left = z + cdouble(0.0, 1.0) * tan * (1e-7 * std::max(spacing, 1.0));
    const double q = -(SPDISCHD(L, left) * tan).imag();
    return std::min(leakAsHead(q - CUGETCPQ(c), spacing, CUGETARCLEN(e), T),
                    cornerAsHead(q - CUGETCPQ(c), cornerDistance(L, z), T));
  }
  const cdouble wd = SPDISCHD(L, z) * tan;
  if (type == CUTYPE_IMPERM)
    return std::min(leakAsHead(wd.imag(), spacing, CUGETARCLEN(e), T),
                    cornerAsHead(wd.imag(), cornerDistance(L, z), T));
  if (type == CUTYPE_LEAKY) {
    const double R = CUGETCPRES(c, 1);
    if (!(R * k > 0.0)) return 0.0;
    const double r = soWallLaw(SOKIND_ACROSS, wd.imag(), ownStrength(n, z, e), k, R, 0.0);
    // At most the head jump the miss calls for across the wall's own resistance.
    return std::min({leakAsHead(r, spacing, CUGETARCLEN(e), T),
                     condFlowAsHead(r, condWallSpacing(SOKIND_ACROSS, k, R, 0.0), T),
                     cornerAsHead(r, cornerDistance(L, z), T)});
  }
  if (type == CUTYPE_CRACK) {
    const double Tc = CUGETCPTRANS(c);
    if (!(Tc > 0.0)) return 0.0;
    const double r = soWallLaw(SOKIND_ALONG, wd.real(), ownStrength(n, z, e), k, 0.0, Tc);
    return condFlowAsHead(r, std::min(spacing, condWallSpacing(SOKIND_ALONG, k, 0.0, Tc)), T);
  }
  return 0.0;
}

// A share of an element's parameter (-1 to 1) from a node.
constexpr double kNodeHold = 1e-3;

// The parameters within (lo, hi) on element e of the points opposite the wells within
// kWellReach of its length, where a well bends a flow condition most; with `flanks`, those the
// well's distance on either side too, where the flow along a crack that the well draws is
// largest (and nil opposite it).
std::vector<double> oppositeWells(int e, double lo, double hi, bool flanks) {
  std::vector<double> out;
  const double length = CUGETARCLEN(e);
  if (!(length > 0.0) || !(hi > lo)) return out;
  const WlData& w = WLDATA;
  const cdouble a = pointOn(e, -1.0), b = pointOn(e, 1.0), mid = pointOn(e, 0.0);
  const double reach = kWellReach * length + std::max({std::abs(a - mid), std::abs(b - mid)});
  for (int k = 1; k <= std::min<int>(w.NWELL, MAXWELLS); ++k) {
    if (!wlBends(w, k)) continue;
    const cdouble zw(w.ZW[k].real(), w.ZW[k].imag());
    if (!(std::abs(zw - mid) <= reach)) continue;
    const double t = parameterOn(zw, e), d = std::abs(pointOn(e, t) - zw);
    if (!(d <= kWellReach * length)) continue;
    if (t > lo && t < hi) out.push_back(t);
    if (!flanks) continue;
    for (const double f : {t - 2.0 * d / length, t + 2.0 * d / length})
      if (f > lo && f < hi) out.push_back(f);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The first scan of string n: midway between neighbouring control points (across a closed
// string's closing node too; a flow condition only within one element, where the tangent
// holds), and an open string's free ends for a head condition, with the control point beside
// each.
CondLargest stringFirst(const SoHeadAt& head, int n, double drainHead,
                        std::vector<double>& byElement) {
  const int type = CUGETSTRTYPE(n), L = CUGETSTRLAYER(n);
  const bool sides = headOnSides(n);
  const int c0 = CUGETFIRSTCP(n), ncp = CUGETNCP(n), f = CUGETFIRSTELT(n);
  const int cl = c0 + ncp - 1;
  // Arc length before each element of the string.
  std::vector<double> before(1, 0.0);
  for (int j = f; j < f + CUGETNELT(n); ++j) before.push_back(before.back() + CUGETARCLEN(j));
  const auto arcAt = [&](const cdouble& z, int e) {
    return arcMatters(n, type) ? before[static_cast<std::size_t>(e - f)] + CUARCDIST(z, e) : 0.0;
  };
  CondLargest m;
  // Each element's largest first miss; none yet: no number.
  byElement.assign(static_cast<std::size_t>(CUGETNELT(n)), std::nan(""));
  const auto take = [&](double d, const cdouble& z, int e) {
    m.take(d, z);
    double& own = byElement[static_cast<std::size_t>(e - f)];
    if (!(own >= d)) own = d;
  };
  const auto interval = [&](int c, int next) {
    const Placed a = placed(n, c), b = placed(n, next);
    int e = 0;
    const cdouble z = between(a, b, e);
    if (e < f || e >= f + CUGETNELT(n)) return;
    take(stringMiss(head, n, type, L, z, e, c, std::abs(b.z - a.z), arcAt(z, e), drainHead, sides),
         z, e);
  };
  for (int c = c0; c + 1 < c0 + ncp; ++c)
    if (headCondition(type) || CUGETCPELT(c) == CUGETCPELT(c + 1)) interval(c, c + 1);
  // A crack's flow beside a near well, opposite it and the well's distance either side, as a
  // straight crack's (between the element's own control points, where its tangent holds).
  if (type == CUTYPE_CRACK) {
    for (int e = f; e < f + CUGETNELT(n); ++e) {
      struct Own {
        double t;
        cdouble z;
        int c;
      };
      std::vector<Own> own;
      for (int c = c0; c < c0 + ncp; ++c)
        if (CUGETCPELT(c) == e) {
          const Placed p = placed(n, c);
          own.push_back({p.t, p.z, c});
        }
      std::sort(own.begin(), own.end(), [](const Own& x, const Own& y) { return x.t < y.t; });
      if (own.size() < 2) continue;
      for (const double u : oppositeWells(e, own.front().t, own.back().t, true)) {
        const auto b = std::upper_bound(own.begin(), own.end(), u,
                                        [](double v, const Own& x) { return v < x.t; });
        const Own &hi = *b, &lo = *(b - 1);
        const int c = u - lo.t <= hi.t - u ? lo.c : hi.c;
        const cdouble z = pointOn(e, u);
        take(stringMiss(head, n, type, L, z, e, c, std::abs(hi.z - lo.z), arcAt(z, e), drainHead,
                        sides),
             z, e);
      }
    }
  }
  if (headCondition(type) && ncp > 1 && !isTrue(LFCUSTROPEN(n))) interval(cl, c0);
  if (headCondition(type) && isTrue(LFCUSTROPEN(n))) {
    const int last = f + CUGETNELT(n) - 1;
    for (const auto& [e, t, c] : {std::tuple{f, -1.0, c0}, std::tuple{last, 1.0, cl}}) {
      const cdouble z = pointOn(e, t);
      take(stringMiss(head, n, type, L, z, e, c, std::abs(z - CUGETCPZ(c)), arcAt(z, e),
                      drainHead, sides),
           z, e);
    }
  }
  return m;
}

// The largest miss of string n along each of its elements: between the element's control
// points and, for a head condition, on to the element's ends (free ends and joints); a flow
// condition only between its control points, where the tangent holds. An element whose first
// miss (byElement) stays below `from` keeps it, as an element of its own would.
CondLargest stringDense(const SoHeadAt& head, int n, double drainHead,
                        const std::vector<double>& byElement, double from) {
  const int type = CUGETSTRTYPE(n), L = CUGETSTRLAYER(n);
  const bool sides = headOnSides(n);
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
      if (CUGETCPELT(c) == e) knots.push_back({placed(n, c).t, c});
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
    if (knots.size() < 2 || byElement[static_cast<std::size_t>(e - f)] < from) continue;
    std::vector<double> t;
    for (const Knot& k : knots) t.push_back(k.t);
    // A crack's search also from the points opposite near wells (its spacing stays its control
    // points').
    std::vector<double> scan = t;
    if (type == CUTYPE_CRACK) {
      const std::vector<double> wells = oppositeWells(e, t.front(), t.back(), false);
      scan.insert(scan.end(), wells.begin(), wells.end());
      std::sort(scan.begin(), scan.end());
      scan.erase(std::unique(scan.begin(), scan.end()), scan.end());
    }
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
      return std::pair{stringMiss(head, n, type, L, z, e, c, spacing, arc, drainHead, sides), z};
    };
    const CondLargest me = condDenseAlong(scan, at);
    if (me.miss > m.miss || me.miss != me.miss) m = me;
  }
  return m;
}

// A well nearer an element than this share of its length draws a peak of strength narrower than
// the highest order follows (about a tenth of the element at DOF 12): only shorter elements there
// meet the condition beside it, and a higher order may miss it by more (a river's bend 5 m from a
// well: 0.048 m at DOF 8, 0.098 m at DOF 12, silent with an element of 10 m at the bend).
constexpr double kWellNearShare = 0.05;

// Where a property polygon of layer L has a corner on element e, or a side crosses it, within
// the element (not at its nodes) and within half its length of z, the heads bend there and no
// order follows the bend: a node there does. That remedy, or null.
const char* polygonCut(int L, int e, const cdouble& z) {
  const double length = CUGETARCLEN(e), hold = 1e-6 * length;
  const auto within = [&](const cdouble& x) {
    const double t = parameterOn(x, e);
    return std::fabs(t) < 1.0 - kNodeHold && std::abs(pointOn(e, t) - x) <= hold &&
           std::abs(x - z) <= 0.5 * length;
  };
  for (const cdouble& c : polygonCorners(L))
    if (within(c)) return "A NODE AT THE PROPERTY POLYGON'S CORNER ON IT";
  const cdouble a = pointOn(e, -1.0), b = pointOn(e, 1.0);
  const AqData& q = AQDATA;
  for (int c = 1; c <= std::min<int>(q.NAQPOLY, MAXAQPOLY); ++c) {
    if (q.AQPOLYLAYER[c] != L) continue;
    const int p = q.AQPOLYBN[c], ns = BNNSIDES(p);
    for (int i = 1; i <= ns; ++i) {
      cdouble u, v;
      BNGETNODE(u, i, p);
      BNGETNODE(v, i + 1, p);
      // The crossing of the side u-v with the element's chord a-b (an arc's crossing lies off
      // its chord and is left out).
      const cdouble d1 = b - a, d2 = v - u;
      const double den = d1.real() * d2.imag() - d1.imag() * d2.real();
      if (std::fabs(den) <= 1e-12 * std::abs(d1) * std::abs(d2)) continue;
      const cdouble w0 = u - a;
      const double s1 = (w0.real() * d2.imag() - w0.imag() * d2.real()) / den;
      const double s2 = (w0.real() * d1.imag() - w0.imag() * d1.real()) / den;
      if (s1 <= 0.0 || s1 >= 1.0 || s2 < 0.0 || s2 > 1.0) continue;
      if (within(a + s1 * d1)) return "A NODE WHERE IT CROSSES THE PROPERTY POLYGON'S SIDE";
    }
  }
  return nullptr;
}

// The remedy for a miss of string n at z: shorter elements beside a well that near the element
// there; else a tip end segment toward a free end; else a node where a property polygon bends
// the heads on the element; else a higher order where the element is not at the highest; else
// shorter elements.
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
    if (!wlBends(w, k)) continue;
    const cdouble zw(w.ZW[k].real(), w.ZW[k].imag());
    if (std::abs(zw - z) <= reach) return "SHORTER ELEMENTS NEXT TO THE WELL BESIDE IT";
  }
  // Toward a free end the strength grows as one over the root of the distance, which only a tip
  // element follows (a resistance's tip is straight: it sets a finite inflow there; a lone
  // element has no inner end for a tip).
  const int last = f + CUGETNELT(n) - 1;
  const double u = parameterOn(z, e);
  if (isTrue(LFCUSTROPEN(n)) && last > f && !isTrue(LFCUTIP(e)) &&
      !resistanceType(CUGETSTRTYPE(n)) && ((e == f && u < 0.0) || (e == last && u > 0.0)))
    return "A TIP END SEGMENT AT THE FREE END (TIP IN PLACE OF CU)";
  if (const char* cut = polygonCut(CUGETSTRLAYER(n), e, z)) return cut;
  return CUGETDOF(e) < CUMAXDOF ? "A HIGHER ORDER (DOF), OR SHORTER ELEMENTS" : "SHORTER ELEMENTS";
}

}  // namespace

// One record a string, measured over the string as a whole (firstOver, denseOver): its first
// scan crosses its joints and its dense scan searches each element apart, which one parameter
// along the string would merge into one search beside the string's largest sample. The points
// are the string's parameter of each control point CUPZC places: element k of the string (from
// 1) runs from k - 1 to k.
void CUCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out) {
  for (int n = 1; n <= CUGETNSTR(); ++n) {
    const int type = CUGETSTRTYPE(n), L = CUGETSTRLAYER(n);
    if (type == CUTYPE_GIVEN || L < 1 || L > nlayers) continue;
    const int c0 = CUGETFIRSTCP(n), ncp = CUGETNCP(n), f = CUGETFIRSTELT(n);
    if (ncp < 1) continue;
    SoMeasured m;
    m.element = typeName(type) + std::to_string(n);
    m.layer = L;
    m.quantity = headCondition(type) || resistanceType(type) ? "HEAD ALONG IT"
                 : type == CUTYPE_CRACK                      ? "FLOW ALONG IT (AS A HEAD)"
                                                             : "FLOW THROUGH IT (AS A HEAD)";
    const bool drain = type == CUTYPE_DRAIN || type == CUTYPE_QDRAIN;
    const double drainHead = drain ? head(L, CUGETCPZ(c0)) : 0.0;
    if (drain) m.held.push_back(drainHead);
    if (type == CUTYPE_HEAD || resistanceType(type))
      for (int c = c0; c < c0 + ncp; ++c) m.held.push_back(CUGETCPHEAD(c));
    for (int c = c0; c < c0 + ncp; ++c) {
      if (!cuPlacedPoint(n, c).row) continue;
      const Placed p = placed(n, c);
      m.points.push_back(p.element - f + (p.t + 1.0) / 2.0);
    }
    // The first scan's largest miss stands unless the dense scan finds more.
    struct First {
      CondLargest largest;
      std::vector<double> byElement;
    };
    const auto first = std::make_shared<First>();
    m.firstOver = [&head, n, drainHead, first] {
      first->largest = stringFirst(head, n, drainHead, first->byElement);
      return SoMiss{first->largest.miss, first->largest.at};
    };
    m.denseOver = [&head, n, drainHead, first](double from) {
      CondLargest largest = first->largest;
      const CondLargest dense = stringDense(head, n, drainHead, first->byElement, from);
      if (condOutdoes(dense.miss, dense.at, largest.miss, largest.at)) largest = dense;
      return SoMiss{largest.miss, largest.at, 0, stringRemedy(n, largest.at)};
    };
    m.remedyAt = [n](const cdouble& at) { return stringRemedy(n, at); };
    out.push_back(std::move(m));
  }
}

}  // namespace core
