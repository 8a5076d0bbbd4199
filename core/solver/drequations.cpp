#include "core/solver/drequations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqsides.h"
#include "core/aquifer/aqsnap.h"
#include "core/elements/drinfluence.h"
#include "core/elements/droot.h"
#include "core/shell/format.h"
#include "core/elements/streamcut.h"
#include "core/elements/superposition.h"
#include "core/numerics/precision.h"
#include "core/output/plotwin.h"
#include "core/shell/lines.h"
#include "core/solver/condmeasure.h"
#include "core/solver/headpair.h"
#include "core/solver/solver.h"
#include "core/solver/wellsnear.h"
#include "core/solver/wlequations.h"

namespace core {

namespace {

// Fraction of the spacing of its control points by which an end point shared with another
// element moves inward: at a fifth, two canals joined end to end give the heads of one canal
// around them (a point just past the coincidence distance leaves 1e-2 m there).
constexpr double kJointInset = 0.2;

bool isWall(int i) { return DRDATA.DRKIND[i] == DRLEAKY || DRDATA.DRKIND[i] == DRIMPERM; }

// Canals and drains hold a head at their control points.
bool holdsHead(int i) { return DRDATA.DRKIND[i] == DRCANAL || DRDATA.DRKIND[i] == DRDRAIN; }

// A point within the snapping length of a property polygon's side lies on it; an element whose
// direction differs from the side's by less than kAlongSide (a sine) lies along it, and its
// points on it move off by kSideOffset of its length. The check takes the heads either side of a
// side 2 kSideProbe of the element's length off it.
constexpr double kAlongSide = 1e-3, kSideOffset = 1e-3, kSideProbe = 1e-4;
// A point where the element meets a side moves along it by this share of the spacing (a canal
// from a polygon's corner holds its head 0.3 m from it within 0.02 m; at kJointInset, 0.07 m).
constexpr double kSideInset = 0.05;

// The head each drain's condition was last taken about (soHeadPair), and whether any of its
// points needs the iteration for it. Written by DRPZC; read by DRKNOWN and DRITERCHK.
struct Held {
  double head = 0.0;
  bool iterate = false;
};
constinit Held g_held[MAXDR + 1] = {};

// Calls f(I, L) for every element in the family order: layers from first to the last in use,
// kinds 1 to 5, elements of each kind in table order. f returns false to stop.
template <class F>
void eachElement(int first, int nlayers, F&& f) {
  const DrData& d = DRDATA;
  const int last = std::min(nlayers, MAXDRLAYERS);
  for (int L = std::max(first, 1); L <= last; ++L)
    for (int k = 1; k <= NDRKINDS; ++k) {
      const int i0 = d.DRFIRST[k][L];
      for (int i = i0; i < i0 + d.DRCOUNT[k][L]; ++i) {
        if (i < 1 || i > d.NDR || i > MAXDR) continue;
        if (!f(i, L)) return;
      }
    }
}

// Unit vector from z1 to z2 of element i.
cfloat direction(int i) {
  const cfloat dz = DRDATA.DRZ2[i] - DRDATA.DRZ1[i];
  const double sq = static_cast<double>(dz.real()) * dz.real() +
                    static_cast<double>(dz.imag()) * dz.imag();
  return dz / static_cast<float>(std::sqrt(sq));
}

// The parameter (0 at z1, 1 at z2) of control point f (1-based) of element i with n points,
// as controlPoint places it.
double controlParameter(int i, int f, int n) {
  const int kind = DRDATA.DRKIND[i];
  if (kind == DRDRAIN || kind == DRIMPERM) return static_cast<double>(f) / n;
  const double u = kind == DRCRACK || kind == DRLEAKY ? static_cast<double>(DRDATA.DRTOL) : 0.0;
  if (n == 1) return 0.5;
  return u + (static_cast<double>(f - 1) / (n - 1)) * (1.0 - 2.0 * u);
}

// Control point f (1-based) of element i with n points, on the element in double precision.
cdouble controlPoint(int i, int f, int n) {
  const DrData& d = DRDATA;
  const cdouble z1 = wide(d.DRZ1[i]), z2 = wide(d.DRZ2[i]);
  const int kind = d.DRKIND[i];
  if (kind == DRDRAIN || kind == DRIMPERM)
    return z1 + static_cast<double>(f) * (z2 - z1) / static_cast<double>(n);
  const double u = kind == DRCRACK || kind == DRLEAKY ? static_cast<double>(d.DRTOL) : 0.0;
  const cdouble a = z1 + u * (z2 - z1), b = z2 - u * (z2 - z1);
  if (n == 1) return a + (b - a) / 2.0;
  return a + static_cast<double>(f - 1) * (b - a) / static_cast<double>(n - 1);
}

// Condition kind of element i's control points (the solver's KINDCP).
int conditionKind(int i) {
  switch (DRDATA.DRKIND[i]) {
    case DRCRACK: return SOKIND_ALONG;
    case DRLEAKY: return SOKIND_ACROSS;
    case DRDRAIN: return soDifference(SOKIND_POTENTIAL);
    case DRIMPERM: return soDifference(SOKIND_STREAM);
    default: return SOKIND_POTENTIAL;
  }
}

// The distance within which two control points count as one (the coincidence check's).
double jointDistance() {
  const double d = SOLVCOM.COINDIST;
  return d == -1.0 ? static_cast<double>(PLWINDIAG()) * SOLVCOM.COINFACT : d;
}

// True when control point f of element i lies on a control point of another element of layer L
// whose condition is the same (drains, walls and cracks; canals of one head): ends joined end
// to end, and any point where the two cross or meet in a T. Elements lying on one line that
// share an inner point overlap, which no placement mends: their points stay for the check.
bool sharedPoint(int i, int f, int n, int L) {
  const DrData& d = DRDATA;
  const cdouble p = controlPoint(i, f, n);
  const double dist = jointDistance();
  const bool end = n >= 2 && (f == 1 || f == n);
  bool shared = false;
  eachElement(L, L, [&](int j, int) {
    const int m = d.DRNCP[j];
    if (j == i || m < 1 || conditionKind(j) != conditionKind(i)) return true;
    if (d.DRKIND[i] == DRCANAL && d.DRHEAD[i] != d.DRHEAD[j]) return true;
    const double across =
        std::fabs((cdouble(direction(i)) * std::conj(cdouble(direction(j)))).imag());
    for (int g = 1; g <= m && !shared; ++g) {
      if (std::abs(p - controlPoint(j, g, m)) > dist) continue;
      shared = (end && m >= 2 && (g == 1 || g == m)) || across > 1.0e-3;
    }
    return !shared;
  });
  return shared;
}

// Control point f of element i of layer L. A point shared with another element of the same
// condition would give the system two equal equations: it is moved along its own element
// towards its neighbour (an end point inward, an inner point towards z2; a lone point towards
// z1) by kJointInset of the spacing, at least past the coincidence distance and at most half
// way to the neighbour. The point, and its parameter along the element.
struct Placed {
  cdouble z;
  double t;
};
Placed placedControlPoint(int i, int f, int n, int L) {
  const cdouble p = controlPoint(i, f, n);
  const double t = controlParameter(i, f, n);
  bool moved = sharedPoint(i, f, n, L), side = false;
  cdouble off;  // off the side, for a point of an element along it
  if (holdsHead(i)) {
    // On a property polygon's side the potential jumps: a point of an element lying along the
    // side moves off it, to the element's left; one where the element meets a side (an end on
    // it) moves along the element as a shared point does, by kSideInset of the spacing.
    const cdouble z1 = wide(DRDATA.DRZ1[i]), z2 = wide(DRDATA.DRZ2[i]);
    const double len = std::abs(z2 - z1);
    cdouble along;
    if (aqOnSide(L, p, aqSnapTolerance(), &along)) {
      const cdouble dir = (z2 - z1) / len;
      if (std::fabs((dir * std::conj(along)).imag()) <= kAlongSide) {
        off = cdouble(0.0, kSideOffset * len) * dir;
        // A joint with the next piece along the side moves along it too, as a shared point
        // does: the two pieces' points never fall together off the side.
        if (!moved) return {p + off, t};
      } else {
        side = true;
        moved = true;
      }
    }
  }
  if (!moved) return {p, t};
  const int g = n == 1 ? 0 : f < n ? f + 1 : n - 1;
  const cdouble inner = g == 0 ? wide(DRDATA.DRZ1[i]) : controlPoint(i, g, n);
  const double tInner = g == 0 ? 0.0 : controlParameter(i, g, n);
  const double spacing = std::abs(inner - p);
  if (spacing == 0.0) return {p + off, t};
  const double frac = side ? kSideInset : kJointInset;
  const double inset = std::min(std::max(frac * spacing, 2.0 * jointDistance()),
                                0.5 * spacing);
  return {p + (inset / spacing) * (inner - p) + off, t + (inset / spacing) * (tInner - t)};
}

}  // namespace

void DRPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK) {
  if (DRDATA.NDR == 0) return;
  const int start = ncp;
  bool failed = false;
  eachElement(first, nlayers, [&](int i, int L) {
    const int n = DRDATA.DRNCP[i];
    if (n <= 0) {
      writeLines(3, {"ILLEGAL NR OF CONTROL POINTS IN DRPZC"});
      failed = true;
      return false;
    }
    const int kind = conditionKind(i);
    // The direction of a flux condition, or the point whose value a drain or wall repeats.
    cfloat z2(0.0f, 0.0f);
    double fac2 = 0.0;
    switch (DRDATA.DRKIND[i]) {
      case DRCRACK:
      case DRLEAKY: z2 = direction(i); break;
      case DRDRAIN:
      case DRIMPERM: z2 = DRDATA.DRZ1[i]; fac2 = 1.0; break;
      default: break;
    }
    // A drain holds the head at its start: the factors of each point's aquifer.
    const bool drain = DRDATA.DRKIND[i] == DRDRAIN;
    if (drain) g_held[i] = {std::numeric_limits<double>::quiet_NaN(), false};
    for (int f = 1; f <= n; ++f) {
      const cdouble z = placedControlPoint(i, f, n, L).z;
      double fac1 = 1.0;
      if (drain) {
        const SoHeadPair h = soHeadPair(L, z, L, cdouble(z2), g_held[i].head);
        fac1 = h.fac1;
        fac2 = h.fac2;
        g_held[i].iterate = g_held[i].iterate || !h.exact;
      }
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, L, fac1,
                 cdouble(z2), L, fac2, kind);
    }
    return true;
  });
  if (failed) return;
  soCloseBlock(ncp, ncp - start, BLKCP, BLKEQ, NBLK);
}

void DRKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn, SoRealsIn,
             SoPointsIn ZCP2, SoIntsIn, SoRealsIn, SoIntsIn) {
  if (DRDATA.NDR == 0) return;
  eachElement(1, nlayers, [&](int i, int L) {
    const DrData& d = DRDATA;
    for (int f = 1; f <= d.DRNCP[i]; ++f) {
      const int c = ncp + 1;
      double value = 0.0;
      if (soHas(ZCP, c)) {
        const cdouble z = soGet(ZCP, c), z2 = soGet(ZCP2, c);
        switch (d.DRKIND[i]) {
          case DRCRACK: value = -(SPDISCHGIVEND(L, z) * z2).real(); break;
          case DRCANAL:
            // The canal's head in the aquifer at the point, on whichever side of a polygon.
            value = AQHEADTOPOTR4(L, d.DRHEAD[i], narrow(z)) - SPOMEGAGIVEND(L, z).real();
            break;
          case DRLEAKY: value = -(SPDISCHGIVEND(L, z) * z2).imag(); break;
          case DRDRAIN:
            value = soHeadPairKnown(soHeadPair(L, z, L, z2, g_held[i].head),
                                    SPOMEGAGIVEND(L, z).real(), SPOMEGAGIVEND(L, z2).real());
            break;
          case DRIMPERM:
            // The flow between the points, whatever cuts of the given elements lie between,
            // and not the water of a given string the wall crosses.
            value = SPOMEGAGIVEND(L, z2).imag() - SPOMEGAGIVEND(L, z).imag() -
                    SPSTREAMCUTS(L, z, z2, true) + CUSTRINGJUMPS(L, z, z2, true);
            break;
          default: break;
        }
      }
      soPutKnown(ncp, BKNOWN, value);
    }
    return true;
  });
}

void DRROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double&,
           SoInts CPFLAG, SoInts UNFLAG) {
  if (DRDATA.NDR == 0) return;
  soSet(CPFLAG, icp, LFALSE);
  const SoPoint p = soReadPoint(icp, ZCP, ZCP2, LAYCP1, LAYCP2, KINDCP);
  const cdouble z = p.z, z2 = p.z2;
  const int kind = p.cond.kind, lay1 = p.lay1, lay2 = p.lay2;
  const bool potentialOrStream = kind == SOKIND_POTENTIAL || kind == SOKIND_STREAM;
  const bool flow = kind == SOKIND_ACROSS || kind == SOKIND_ALONG;
  const float R = DRDATA.DRRADIUS;
  // A point of the condition with its zeta for the element at hand.
  struct At {
    cdouble z;
    cfloat zeta;
  };
  eachElement(1, nlayers, [&](int i, int L) {
    const DrData& d = DRDATA;
    const cfloat z1e = d.DRZ1[i], z2e = d.DRZ2[i];
    const cfloat wall = isWall(i) ? cfloat(0.0f, -1.0f) : cfloat(1.0f, 0.0f);
    // zeta of the two points for this element, computed once.
    At a1{z, {}}, a2{z2, {}};
    bool onElement = false;
    if (L == lay1) {
      DRZETA(a1.zeta, z, z1e, z2e);
      onElement = std::fabs(static_cast<double>(std::abs(a1.zeta)) - R) <=
                  static_cast<double>(R) * static_cast<double>(1.0e-5f);
    }
    if (L == lay2 && p.cond.difference && potentialOrStream) DRZETA(a2.zeta, z2, z1e, z2e);
    cfloat zp = a1.zeta.imag() < 0.0f ? std::conj(a1.zeta) : a1.zeta;
    cfloat zm = std::conj(zp);
    float k0 = 0.0f;  // the aquifer's conductivity at a point on the element
    if (onElement && flow) k0 = AQCONDR4(L, narrow(z));
    const float s1 = L == lay1 ? 1.0f : 0.0f, s2 = L == lay2 ? 1.0f : 0.0f;
    for (int k = 1; k <= d.DRNCP[i]; ++k) {
      double r1 = 0.0, r2 = 0.0;
      // The term's complex potential (the wall's turned by -i) and its discharge.
      const auto omega = [&](const At& at) {
        cfloat v, zeta = at.zeta;
        DRCOEF(v, 0, i, k, at.z, z1e, z2e, zeta, LTRUE);
        v *= wall;
        return v;
      };
      soConditionRow(
          p.cond, s1, s2, a1, a2, narrow(z2) * wall, [&](const At& at) { return omega(at).real(); },
          [&](const At& at) { return omega(at).imag(); },
          [&](const At& at) {
            cfloat v, zeta = at.zeta;
            DRCOEF(v, 1, i, k, at.z, z1e, z2e, zeta, LTRUE);
            return v;
          },
          r1, r2);
      // A canal's discharge: the flow between two points, not the jump on its cut.
      if (k == d.DRNSER[i] && kind == SOKIND_STREAM && p.cond.difference && L == lay1 &&
          L == lay2)
        r2 -= DRSTREAMCUT(i, p.z, p.z2);
      if (flow && L == lay1 && onElement) {
        cfloat a, b;
        DRCOEF(a, 0, i, k, z, z1e, z2e, zp, LTRUE);
        DRCOEF(b, 0, i, k, z, z1e, z2e, zm, LTRUE);
        const float jump = a.imag() - b.imag();
        const float r = static_cast<float>(r1);
        // Only an element with a resistance (3) or transmissivity (4) has a jump term.
        r1 = soWallLaw(kind, r, jump, k0, d.DRRESIST[i], d.DRTRANS[i]);
      }
      soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
    }
    return true;
  });
}

void DRSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  if (DRDATA.NDR == 0) return;
  eachElement(1, nlayers, [&](int i, int) {
    DrData& d = DRDATA;
    const int n = d.DRNSER[i], np = d.DRNPOLE[i], m = d.DRORDER[i];
    auto take = [&] { return static_cast<float>(soTakeValue(ncol, ROWSOL)); };
    auto put = [&](int slot, const cfloat& c) {
      if (slot >= 1 && slot <= MAXDRCOEF) d.DRC[slot] = c;
    };
    for (int k = 1; k <= n; ++k) {
      const float a = take();
      const int slot = d.DRIPTR[i] + k - 1;
      if (slot >= 1 && slot <= MAXDRCOEF) d.DRRC[slot] = a;
    }
    if (np >= 2 && m >= 1) {
      const int j0 = d.DRJPTR[i];
      for (int k = 1; k <= m; ++k) put(j0 + k - 1, cfloat(take(), 0.0f));
      for (int j = 2; j <= np - 1; ++j)
        for (int k = 1; k <= m; ++k) {
          const float re = take();
          const float im = take();
          put(j0 + (j - 1) * m + k - 1, cfloat(re, im));
        }
      for (int k = 1; k <= m; ++k) put(j0 + (np - 1) * m + k - 1, cfloat(take(), 0.0f));
    }
    return true;
  });
}

void DRITERCHK(LOGICAL& ok, double accuracy) {
  ok = LTRUE;
  if (DRDATA.NDR == 0) return;
  eachElement(1, AQGETNLAYERS(), [&](int i, int L) {
    if (DRDATA.DRKIND[i] != DRDRAIN || !g_held[i].iterate) return true;
    const double h = SPHEADD(L, wide(DRDATA.DRZ1[i]));
    if (std::fabs(h - g_held[i].head) > accuracy) ok = LFALSE;
    return true;
  });
}

namespace {

// The flow through a no-flow wall of layer L from z1 to z, as a head: the stream function's
// change between them (the jumps on the cuts of wells, line-sinks, area elements and canals
// between them added, the water of the strings crossed left out) over the transmissivity at z.
// The change is formed before the division: at map coordinates the stream function itself is
// large, and a quotient of each by its own transmissivity would differ by far more than the flow.
double flowThrough(int L, const cdouble& z, const cdouble& z1, double psi1) {
  const double h = SPHEADD(L, z);
  const double T = condTrans(L, z, h);
  const double flow = SPOMEGAD(L, z).imag() - psi1 + SPSTREAMCUTS(L, z, z1, false) -
                      CUSTRINGJUMPS(L, z, z1, false);
  return T > 0.0 ? flow / T : 0.0;
}

// The jump of element i's own function across it at z: the potential for a leaky wall, the
// stream function for a crack; the side taken first is the one whose zeta lies above the
// circle's axis, as the row takes it.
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

// The flow law's miss of crack or leaky wall i at z, as a head, for control points `spacing`
// apart; at most the head jump the miss calls for across the element.
double flowMiss(const SoHeadAt& head, int i, int L, const cdouble& z, double spacing) {
  const DrData& d = DRDATA;
  const cdouble z1(d.DRZ1[i]), z2(d.DRZ2[i]), dir = (z2 - z1) / std::abs(z2 - z1);
  const double k = AQCOND(L, z), T = condTrans(L, z, head(L, z));
  const cdouble wd = SPDISCHD(L, z) * dir;
  const int kind = conditionKind(i);
  const double c = d.DRRESIST[i], Tc = d.DRTRANS[i];
  const bool leaky = kind == SOKIND_ACROSS;
  if (leaky ? !(c * k > 0.0) : !(Tc > 0.0)) return 0.0;
  const double r = soWallLaw(kind, leaky ? wd.imag() : wd.real(), ownJump(i, z), k, c, Tc);
  return condFlowAsHead(r, std::min(spacing, condWallSpacing(kind, k, c, Tc)), T);
}

// Not at the tips, where the element's own terms branch (a share of its length).
constexpr double kTip = 1e-3;

// The heads either side of a property polygon's side at z, of an element `len` long that
// touches one (condSideHeads); the head at z twice for one that touches none.
std::pair<double, double> sideHeads(const SoHeadAt& head, int L, const cdouble& z, double len,
                                    bool touches) {
  if (touches) return condSideHeads(head, L, z, kSideProbe * len);
  const double h = head(L, z);
  return {h, h};
}

}  // namespace

// Canals (a head), drains (the head at their start) and no-flow walls (no flow through them from
// their start) are measured between their control points and on to their ends; cracks and leaky
// walls, by their flow law, between their control points (from DRTOL to 1 - DRTOL). Their few
// terms do not follow what a near well draws better with more control points (a canal beside a
// well misses by 0.46 to 1.20 m at CONT 5 to 9, by 0.08 m as four canals): the remedy is shorter
// elements; a crack's or leaky wall's is more control points (a wall split into shorter ones
// holds its condition at points set in from the joints, and misses more between them).
void DRCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out) {
  if (DRDATA.NDR == 0) return;
  eachElement(1, nlayers, [&](int i, int L) {
    const DrData& d = DRDATA;
    const int n = d.DRNCP[i], kind = d.DRKIND[i];
    const cdouble z1(d.DRZ1[i]), z2(d.DRZ2[i]);
    if (n < 1 || !(std::abs(z2 - z1) > 0.0)) return true;
    SoMeasured m;
    for (int f = 1; f <= n; ++f) m.points.push_back(placedControlPoint(i, f, n, L).t);
    const double u = kind == DRCRACK || kind == DRLEAKY ? static_cast<double>(d.DRTOL) : 0.0;
    std::vector<double> cp = m.points;
    cp.push_back(u);
    cp.push_back(1.0 - u);
    std::sort(cp.begin(), cp.end());
    cp.erase(std::unique(cp.begin(), cp.end()), cp.end());
    for (std::size_t f = 0; f + 1 < cp.size(); ++f) m.first.push_back((cp[f] + cp[f + 1]) / 2.0);
    m.layer = L;
    static const char* const kName[NDRKINDS + 1] = {"", "CRACK ", "CANAL ", "LEAKY WALL ",
                                                     "DRAIN ", "WALL "};
    m.element = kName[kind] + std::to_string(i);
    // A well near the element bends its condition most opposite itself: both scans take there.
    // The flow along a crack that the well draws is largest the well's distance on either side
    // of that point (and nil at it): the first scan takes those flanks too, and the dense scan
    // keeps their miss where it finds no larger.
    std::vector<double> flanks;
    const std::vector<double> wells =
        wlOppositeWells(z1, z2, std::max(u, kTip), std::min(1.0 - u, 1.0 - kTip), kWellReach,
                        kind == DRCRACK ? &flanks : nullptr);
    if (kind == DRCRACK || kind == DRLEAKY) {
      const double len = std::abs(z2 - z1);
      m.quantity = kind == DRCRACK ? "FLOW ALONG IT (AS A HEAD)" : "FLOW THROUGH IT (AS A HEAD)";
      m.remedy = "MORE CONTROL POINTS (CONT)";
      // The miss at t, with the spacing of the control points round it.
      m.miss = [&head, cp, i, L, z1, z2, len](double t) {
        const auto hi = std::upper_bound(cp.begin(), cp.end() - 1, t);
        const double spacing = (*hi - *(hi == cp.begin() ? hi : hi - 1)) * len;
        const cdouble z = z1 + t * (z2 - z1);
        return std::pair{flowMiss(head, i, L, z, spacing), z};
      };
      m.first.insert(m.first.end(), wells.begin(), wells.end());
      m.first.insert(m.first.end(), flanks.begin(), flanks.end());
      m.knots = cp;
      m.knots.insert(m.knots.end(), wells.begin(), wells.end());
      std::sort(m.knots.begin(), m.knots.end());
      m.knots.erase(std::unique(m.knots.begin(), m.knots.end()), m.knots.end());
      out.push_back(std::move(m));
      return true;
    }
    const bool wall = kind == DRIMPERM, repeat = kind != DRCANAL;
    // Whether a head is ever taken on a property polygon's side: an element that crosses one,
    // ends on one or lies along one.
    const double len = std::abs(z2 - z1);
    const bool touches = !wall && (!aqSideCrossings(L, z1, z2, 0.0).empty() ||
                                   aqOnSide(L, z1) || aqOnSide(L, z2) ||
                                   aqOnSide(L, (z1 + z2) / 2.0));
    const auto drainStart = [&] {
      const auto [a, b] = sideHeads(head, L, z1, len, touches);
      return (a + b) / 2.0;
    };
    // A wall's stream function at its start; a drain's head there; a canal's own head.
    const double target = wall     ? SPOMEGAD(L, z1).imag()
                          : repeat ? drainStart()
                                   : static_cast<double>(d.DRHEAD[i]);
    if (!wall) m.held = {target};
    m.quantity = wall ? "FLOW THROUGH IT (AS A HEAD)" : "HEAD ALONG IT";
    m.remedy = "SHORTER ELEMENTS";
    // A canal still across a side was not cut there for want of room (DRCUTATSIDES).
    if (kind == DRCANAL && !aqSideCrossings(L, z1, z2, aqSnapShare(z1, z2)).empty())
      m.remedy = d.NDR >= MAXDR ? "FEWER DOUBLE ROOTS, SO THAT IT IS CUT AT THE SIDE (THEY HOLD AT MOST" +
                                      fmtI(MAXDR, 3) + ")"
                                : std::string("COORDINATES FROM A NEARER ORIGIN, SO THAT IT IS CUT AT THE SIDE");
    m.miss = [&head, wall, touches, len, L, z1, z2, target](double t) {
      const cdouble z = z1 + t * (z2 - z1);
      if (wall) return std::pair{std::fabs(flowThrough(L, z, z1, target)), z};
      const auto [a, b] = sideHeads(head, L, z, len, touches);
      return std::pair{std::max(std::fabs(a - target), std::fabs(b - target)), z};
    };
    m.first.insert(m.first.end(), wells.begin(), wells.end());
    m.knots = cp;
    m.knots.front() = std::max(m.knots.front(), kTip);
    m.knots.back() = std::min(m.knots.back(), 1.0 - kTip);
    m.knots.insert(m.knots.end(), wells.begin(), wells.end());
    std::sort(m.knots.begin(), m.knots.end());
    m.knots.erase(std::unique(m.knots.begin(), m.knots.end()), m.knots.end());
    out.push_back(std::move(m));
    return true;
  });
}

}  // namespace core
