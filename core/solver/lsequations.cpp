#include "core/solver/lsequations.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqsides.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/linesinks.h"
#include "core/elements/streamcut.h"
#include "core/elements/superposition.h"
#include "core/numerics/precision.h"
#include "core/output/plotwin.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/convergence.h"
#include "core/solver/module_state.h"
#include "core/solver/solver.h"
#include "core/solver/wellsnear.h"
#include "core/solver/wlequations.h"

namespace core {

using namespace detail::lsequations;

namespace detail::lsequations {
LsEquations g_eq;
}  // namespace detail::lsequations

namespace {

int lastLayer(int nlayers) { return std::min(nlayers, MAXLSLAYERS); }

// Calls f(kind, element) for the layer's line-sinks of solved strength, in column order.
template <class F>
void eachUnknown(int layer, F&& f) {
  const LsData& d = LSDATA;
  for (int i = 1, n = std::min(d.LSNHEAD[layer], MAXLS); i <= n; ++i)
    f(LSKIND_HEAD, d.LSHEADLIST[layer][i]);
  for (int i = 1, n = std::min(d.LSNRES[layer], MAXLS); i <= n; ++i)
    f(LSKIND_RES, d.LSRESLIST[layer][i]);
  for (int i = 1, n = std::min(d.LSNMRES[layer], MAXLS); i <= n; ++i)
    f(LSKIND_MRES, d.LSMRESLIST[layer][i]);
}

// Vertical flux of the given-strength elements at the centre, at the saturated surface.
float givenLeak(int layer, const LsCentre& zc) {
  return static_cast<float>(SPLEAKGIVEND(layer, layer, zc.z8, SPSURFD(layer, zc.z8)));
}
float givenLeak(int layer, int n) { return givenLeak(layer, LsCentre(n)); }

// The potential and head at the centre.
double phiAt(int layer, const LsCentre& zc) { return lsPhiAt(layer, zc); }
float headFromPot(int layer, double phi, const LsCentre& zc) {
  return static_cast<float>(lsPotToHead(layer, phi, zc));
}

// A resistance line-sink whose centre lies in a dry aquifer while iterating: its head there
// stands at the base whatever its strength, so its row fixes its strength (kind kFixed) instead
// of a potential the solution cannot meet: first at the law's leakage at that head. That water
// may wet the centre, and the potential row may then dry it again. So once a line-sink has been
// dry, its strength is fixed where the law meets the potential's response to the strength as
// the last two solves show it (linear in the strength; the head from it is not).
constexpr int kFixed = SOKIND_FAMILY;

struct Response {
  bool wasDry = false;
  int count = 0;
  double s[2] = {0, 0}, phi[2] = {0, 0};  // the last two solves' strengths and potentials
  int side[2] = {0, 0};  // multi-resistance: the head above (1) or not above (-1) the separation
  float sigma = 0;       // the fixed strength of this iteration
  bool held = false, released = false;  // at the separating head (below)
  bool atStep = false;  // the fixed strength lies within the law's step at the separating head
};
// Written and read by the line-sinks' rows and law checks over a solve command's iterations.
Response g_response[MAXLS + 1];

bool dryCentre(int layer, int n) {
  return isTrue(LSDATA.LSITFLAG) && !(phiAt(layer, LsCentre(n)) > 0.0);
}

// The law's strength at head h of the centre: sigma / width = (h - head) / c - lambda.
float lawStrength(int layer, int n, int kind, float h);

// Whether line-sink n's row fixes its strength this iteration, and at what (set in g_response).
bool fixedStrength(int layer, int n, int kind) {
  if (kind == LSKIND_HEAD) return false;
  Response& m = g_response[n];
  const bool dry = dryCentre(layer, n);
  m.wasDry = m.wasDry || dry;
  const LsCentre zc(n);
  const auto head = [&](double phi) { return headFromPot(layer, phi, zc); };
  const auto law = [&](double phi) {
    return static_cast<double>(lawStrength(layer, n, kind, head(phi)));
  };
  // The strength where the law meets the potential A - B sigma: sigma - law(A - B sigma) rises
  // with sigma; it is not above 0 at the law's strength of a dry centre and not below 0 at the
  // law's strength at that strength's potential. Where it steps over 0 at a multi-resistance
  // line-sink's separating head, the strength lies within that step.
  const auto fit = [&](double A, double B) {
    double lo = law(0.0), hi = std::max(lo, law(A - B * lo));
    for (int k = 0; k < 60 && hi - lo > 1e-7 * std::max(1.0, std::fabs(hi)); ++k) {
      const double mid = (lo + hi) / 2.0;
      (mid - law(A - B * mid) > 0.0 ? hi : lo) = mid;
    }
    const float sep = LSDATA.LSSEPHEAD[n];
    m.atStep = kind == LSKIND_MRES && (sep >= head(A - B * lo)) != (sep >= head(A - B * hi));
    m.sigma = static_cast<float>((lo + hi) / 2.0);
  };
  m.atStep = false;
  if (m.wasDry && m.count == 2 && m.s[0] != m.s[1]) {
    const double B = -(m.phi[1] - m.phi[0]) / (m.s[1] - m.s[0]);
    if (B > 0.0) {
      fit(m.phi[1] + B * m.s[1], B);
      return true;
    }
  }
  if (!dry) return false;
  if (m.count == 1) {
    // One solve so far: the potential's response is taken as the element's own, less that at
    // the reference point, whose constant follows the strength.
    double h0 = 0.0;
    cdouble zr;
    LOGICAL set = LFALSE;
    GetRfPoint(layer, h0, zr, set);
    double B = -LSPHICOEF(zc.z8, n);
    if (isTrue(set)) B += LSPHICOEF(zr, n);
    if (B > 0.0) {
      fit(m.phi[0] + B * m.s[0], B);
      return true;
    }
  }
  m.sigma = static_cast<float>(law(phiAt(layer, zc)));
  return true;
}

// After a solve: line-sink n's strength, the potential at its centre and the side of its
// separating head the head there lies on.
void recordResponse(int n, double sigma, double phi, int side) {
  Response& m = g_response[n];
  if (m.count == 2) m.s[0] = m.s[1], m.phi[0] = m.phi[1], m.side[0] = m.side[1];
  const int k = m.count == 2 ? 1 : m.count++;
  m.s[k] = sigma, m.phi[k] = phi, m.side[k] = side;
}

// A multi-resistance line-sink's law jumps at its separating head: where the resistance below
// it drives the head above it and the one above drives it below, no head meets the law and the
// passes swing between the two. The law then holds as the jump's whole range at that head: the
// row holds the head at the separation, and the strength counts as met between the two
// resistances' strengths there. A strength beyond that range releases the line-sink to its law
// for the rest of the command.
bool heldAtSeparation(int n, int kind) {
  Response& m = g_response[n];
  if (kind != LSKIND_MRES || m.released || m.wasDry) return m.held = false;
  if (!m.held && m.count == 2 && m.side[0] * m.side[1] < 0) m.held = true;
  return m.held;
}

// Resistance in force for the known value: a multi-resistance line-sink compares its separating
// head with the current head once iterating, with its entered head before.
float resistanceInForce(int layer, int n, int kind) {
  const LsData& d = LSDATA;
  if (kind == LSKIND_RES) return d.LSRES1[n];
  const LsCentre zc(n);
  const float h =
      !isTrue(d.LSITFLAG) ? d.LSHEAD[n] : static_cast<float>(SPHEADD(layer, zc.z8));
  return d.LSSEPHEAD[n] >= h ? d.LSRES1[n] : d.LSRES2[n];
}

// Right-hand side of a resistance condition less the given-strength potential.
double resistanceKnown(int layer, int n, int kind) {
  const LsCentre zc(n);
  const LsData& d = LSDATA;
  float slope = 0.0f;
  const float f = lsResFactor(layer, n, kind, 1, slope);
  const float H = d.LSHLIN[n];
  const float c = resistanceInForce(layer, n, kind);
  const float lambda = givenLeak(layer, zc);
  const float dh = d.LSHEAD[n] - H;
  // f / c is the slope of the linearisation; without resistance it is taken directly.
  const float shift = c != 0.0f ? f * dh / c : slope * dh;
  const double rhs = lsHeadToPot(layer, H, zc) + f * lambda + shift;
  return rhs - SPOMEGAGIVEND(layer, zc.z8).real();
}

float lawStrength(int layer, int n, int kind, float h) {
  const LsData& d = LSDATA;
  float c = d.LSRES1[n];
  if (kind == LSKIND_MRES && !(d.LSSEPHEAD[n] >= h)) c = d.LSRES2[n];
  return c != 0.0f ? d.LSWIDTH[n] * ((h - d.LSHEAD[n]) / c - givenLeak(layer, n)) : 0.0f;
}

// The head about hc that the check cannot resolve: a few single-precision spacings of hc and
// of the line-sink's head, and what the solve cannot resolve there. A line-sink whose head is
// the aquifer's own carries nothing, and that rounding would otherwise stand against a mean
// flux that is rounding too.
double held(int layer, const cdouble& z, float hc, float head) {
  return 4.0 * std::numeric_limits<float>::epsilon() * (std::fabs(hc) + std::fabs(head)) +
         heldHead(layer, z, hc);
}

// The distance within which two control points count as one (the coincidence check's).
double jointDistance() {
  const double d = SOLVCOM.COINDIST;
  return d == -1.0 ? static_cast<double>(PLWINDIAG()) * SOLVCOM.COINFACT : d;
}

// Share of its length by which a head line-sink's control point moves off a shared centre.
constexpr double kSharedCentreShift = 0.1;

// Control point of a line-sink, and its parameter from z1 (0) to z2 (1): its centre. Two head
// line-sinks of one head crossing at their centres would give the system one equation twice: the
// later one's point moves along its own element, as a canal's shared point does.
struct Placed {
  cdouble z;
  double t;
};

// The control points of layer l's head line-sinks, by their place in its list. A line-sink's
// point moves where one before its first place in the list has its head and a centre within the
// joint distance of its own; those are sought among the line-sinks of its head by their centres'
// x, whose distance alone bounds theirs.
std::vector<Placed> headPoints(int l) {
  const LsData& d = LSDATA;
  const int count = std::max(0, std::min<int>(d.LSNHEAD[l], MAXLS));
  const auto& list = d.LSHEADLIST[l];
  std::vector<Placed> out(static_cast<std::size_t>(count));
  struct Entry {
    float head;
    cdouble c;
    int at;     // place in the list, from 0
    int first;  // the first place of its line-sink
  };
  std::vector<Entry> byHead;
  byHead.reserve(out.size());
  std::vector<int> firstAt(MAXLS + 1, -1);
  for (int i = 0; i < count; ++i) {
    const int n = list[i + 1];
    if (n < 1 || n > MAXLS) continue;
    if (firstAt[n] < 0) firstAt[n] = i;
    out[i] = {LsCentre(n).z8, 0.5};
    const float h = d.LSHEAD[n];
    // A head or a centre that equals none: its point stays and moves none.
    if (h != h || out[i].z.real() != out[i].z.real()) continue;
    byHead.push_back({h, out[i].z, i, firstAt[n]});
  }
  std::sort(byHead.begin(), byHead.end(), [](const Entry& a, const Entry& b) {
    return a.head != b.head ? a.head < b.head : a.c.real() < b.c.real();
  });
  const double dist = jointDistance();
  const std::size_t size = byHead.size();
  for (std::size_t e = 0; e < size; ++e) {
    const Entry& me = byHead[e];
    const auto shares = [&](const Entry& o) {
      return o.at < me.first && std::abs(o.c - me.c) <= dist;
    };
    bool shared = false;
    for (std::size_t o = e; o-- > 0 && !shared;) {
      if (byHead[o].head != me.head || !(me.c.real() - byHead[o].c.real() <= dist)) break;
      shared = shares(byHead[o]);
    }
    for (std::size_t o = e + 1; o < size && !shared; ++o) {
      if (byHead[o].head != me.head || !(byHead[o].c.real() - me.c.real() <= dist)) break;
      shared = shares(byHead[o]);
    }
    if (!shared) continue;
    const int n = list[me.at + 1];
    out[me.at] = {me.c + kSharedCentreShift * (cdouble(d.LSZ2[n]) - cdouble(d.LSZ1[n])),
                  0.5 + kSharedCentreShift};
  }
  return out;
}

// Calls f(kind, element, placed) for the layer's line-sinks of solved strength, in column order,
// with their control points.
template <class F>
void eachPlaced(int layer, F&& f) {
  const std::vector<Placed> head = headPoints(layer);
  std::size_t h = 0;
  eachUnknown(layer, [&](int kind, int n) {
    f(kind, n, kind == LSKIND_HEAD ? head[h++] : Placed{LsCentre(n).z8, 0.5});
  });
}

}  // namespace

int LSNEQ() {
  const LsData& d = LSDATA;
  const int last = lastLayer(AQGETNLAYERS());
  int n = 0;
  for (int l = 1; l <= last; ++l) n += d.LSNHEAD[l] + d.LSNRES[l] + d.LSNMRES[l];
  return n;
}

void LSPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK) {
  g_eq.LSFIRSTCP = ncp + 1;
  g_eq.LSFIRSTCOL = soGet(BLKEQ, NBLK);
  const int start = ncp;
  const int last = lastLayer(nlayers);
  // The first solve of a command starts the brackets afresh.
  const bool fresh = !isTrue(LSDATA.LSITFLAG) || ITERCOM.ITERNO <= ITERCOM.ITSTART + 1;
  for (int l = std::max(first, 1); l <= last; ++l) {
    eachPlaced(l, [&](int kind, int n, const Placed& p) {
      if (fresh) g_response[n] = Response{};
      const bool fixed = fixedStrength(l, n, kind);
      if (!fixed) heldAtSeparation(n, kind);
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, p.z, l, 1.0, cdouble(),
                 l, 1.0, fixed ? kFixed : SOKIND_POTENTIAL);
    });
  }
  soCloseBlock(ncp, ncp - start, BLKCP, BLKEQ, NBLK);
}

void LSKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn, SoRealsIn, SoPointsIn,
             SoIntsIn, SoRealsIn, SoIntsIn KINDCP) {
  const LsData& d = LSDATA;
  const int last = lastLayer(nlayers);
  for (int l = 1; l <= last; ++l) {
    eachUnknown(l, [&](int kind, int n) {
      double value;
      if (soGet(KINDCP, ncp + 1) == kFixed) {
        value = g_response[n].sigma;
      } else if (kind == LSKIND_HEAD || (kind == LSKIND_MRES && g_response[n].held)) {
        // The entered head, or a held multi-resistance line-sink's separating head.
        const float h = kind == LSKIND_HEAD ? d.LSHEAD[n] : d.LSSEPHEAD[n];
        const cdouble cp = soHas(ZCP, ncp + 1) ? soGet(ZCP, ncp + 1) : LsCentre(n).z8;
        value = AQHEADTOPOT(l, h, cp) - SPOMEGAGIVEND(l, cp).real();
      } else {
        value = resistanceKnown(l, n, kind);
      }
      soPutKnown(ncp, BKNOWN, value);
    });
  }
}

void LSROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double&,
           SoInts CPFLAG, SoInts UNFLAG) {
  const LsData& d = LSDATA;
  const SoPoint cp = soReadPoint(icp, ZCP, ZCP2, LAYCP1, LAYCP2, KINDCP);

  const int last = lastLayer(nlayers);
  for (int l = 1; l <= last; ++l) {
    eachUnknown(l, [&](int lskind, int n) {
      const int j = ncol + 1;
      double r1 = 0.0, r2 = 0.0;
      // The points in double precision; a discharge condition's direction as before.
      soConditionRow(
          cp.cond, cp.lay1 == l ? 1.0 : 0.0, cp.lay2 == l ? 1.0 : 0.0, cp.z, cp.z2,
          narrow(cp.z2), [&](const cdouble& z) { return LSPHICOEF(z, n); },
          [&](const cdouble& z) {
            cfloat c;
            LSOMEGACOEF(c, z, d.LSZ1[n], d.LSZ2[n]);
            return c.imag();
          },
          [&](cdouble z) {  // the end-point guard moves only this copy
            cfloat c;
            LSDISCHCOEF(c, z, d.LSZ1[n], d.LSZ2[n]);
            return c;
          },
          r1, r2);
      // The flow between two points, not the jump on the element's cut between them.
      if (cp.cond.kind == SOKIND_STREAM && cp.cond.difference && cp.lay1 == l && cp.lay2 == l)
        r2 -= LSSTREAMCUT(d.LSZ1[n], d.LSZ2[n], cp.z, cp.z2);
      const bool own = icp - g_eq.LSFIRSTCP == j - g_eq.LSFIRSTCOL;
      if (cp.cond.kind == kFixed)
        r1 = own ? 1.0 : 0.0;
      else if (lskind != LSKIND_HEAD && own && !(lskind == LSKIND_MRES && g_response[n].held))
        r1 -= LSRESFACTOR(l, n, lskind, 2) / d.LSWIDTH[n];
      soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
    });
  }
  soSet(CPFLAG, icp, LFALSE);
}

void LSSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  LsData& d = LSDATA;
  const int last = lastLayer(nlayers);
  for (int l = 1; l <= last; ++l)
    eachUnknown(l, [&](int, int n) { d.LSSIGMA[n] = static_cast<float>(soTakeValue(ncol, ROWSOL)); });
}

void LSITERCHK(LOGICAL& ok, double accuracy) {
  LsData& d = LSDATA;
  d.LSITFLAG = LTRUE;
  ok = LTRUE;
  double e = 0.0;
  bool any = false;
  static float lambda[MAXLS + 1];
  const int last = lastLayer(AQGETNLAYERS());
  for (int l = 1; l <= last; ++l) {
    const int m = d.LSNRES[l] + d.LSNMRES[l];
    if (m <= 0) continue;
    any = true;
    float sum = 0.0f;
    eachUnknown(l, [&](int kind, int n) {
      if (kind == LSKIND_HEAD) return;
      lambda[n] = givenLeak(l, n);
      sum += std::fabs(d.LSSIGMA[n] / d.LSWIDTH[n] + lambda[n]);
    });
    const float a = sum / static_cast<float>(m);
    double largest = 0.0, floor = 0.0;  // floor: the flux of the heads the solve cannot resolve
    int measured = 0;
    eachUnknown(l, [&](int kind, int n) {
      if (kind == LSKIND_HEAD) return;
      const LsCentre zc(n);
      const double phi = phiAt(l, zc);
      const float hc = headFromPot(l, phi, zc);
      const bool above = !(d.LSSEPHEAD[n] >= hc);
      recordResponse(n, d.LSSIGMA[n], phi, kind == LSKIND_MRES ? (above ? 1 : -1) : 0);
      float c = d.LSRES1[n];
      if (kind == LSKIND_MRES && above) c = d.LSRES2[n];
      if (c == 0.0f) return;  // a head condition: nothing crosses a bed
      const double rounding = held(l, zc.z8, hc, d.LSHEAD[n]);
      double r = beyondHeld((hc - d.LSHEAD[n]) / c - d.LSSIGMA[n] / d.LSWIDTH[n] - lambda[n],
                            rounding, c);
      Response& m = g_response[n];
      if (kind == LSKIND_MRES && (m.held || m.atStep) && d.LSRES1[n] != 0.0f &&
          d.LSRES2[n] != 0.0f) {
        // Met anywhere within the jump at the separating head.
        const float q = d.LSSIGMA[n] / d.LSWIDTH[n] + lambda[n];
        const float q1 = (hc - d.LSHEAD[n]) / d.LSRES1[n], q2 = (hc - d.LSHEAD[n]) / d.LSRES2[n];
        const float lo = std::min(q1, q2), hi = std::max(q1, q2);
        const float outside = q < lo ? lo - q : q > hi ? q - hi : 0.0f;
        r = beyondHeld(outside, rounding, std::min(d.LSRES1[n], d.LSRES2[n]));
        if (r != 0.0) m.released = true;
      }
      largest = std::max(largest, r);
      floor += noFlowLeak(rounding, c);
      ++measured;
    });
    // No flux at all is measured against the least flux the heads can tell from none.
    if (measured > 0) e = std::max(e, convergenceRatio(largest, a, floor / measured));
  }
  if (e > accuracy) ok = LFALSE;
  if (any)
    writeLines(4, {"LS REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH" + fmtE(accuracy, 13, 5) +
                   fmtE(e, 13, 5)});
}

}  // namespace core

namespace core {

namespace {

// A line-sink's head along it is measured first a hundredth of its length from each end and
// opposite each well within kWellReach lengths, where its miss is largest (one strength holds one
// head: its own head bends most at its ends, and so does a gradient along it; a well beside it
// bends it most opposite the well); densely between those points, whose misses stand, near the
// bound only (a regional model holds hundreds).
constexpr double kDenseShareHere = 0.5;
constexpr int kSamplesHere = 2;
constexpr double kToleranceHere = 0.05;

// The miss of head h along z1 -> z2 at parameter t, and its place.
std::pair<double, cdouble> headMiss(const SoHeadAt& head, int l, double h, const cdouble& z1,
                                    const cdouble& z2, double t) {
  const cdouble z = z1 + t * (z2 - z1);
  return std::pair{std::fabs(head(l, z) - h), z};
}

}  // namespace

void LSCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out) {
  const LsData& d = LSDATA;
  const WlOpposite wells;
  out.reserve(out.size() + static_cast<std::size_t>(std::max(0, LSNEQ())));
  for (int l = 1; l <= lastLayer(nlayers); ++l) {
    eachPlaced(l, [&](int kind, int n, const Placed& placed) {
      if (n < 1 || n > MAXLS) return;
      const cdouble z1(d.LSZ1[n]), z2(d.LSZ2[n]);
      const bool fixed = kind == LSKIND_HEAD;
      const double h = fixed ? static_cast<double>(d.LSHEAD[n]) : head(l, (z1 + z2) / 2.0);
      SoMeasured m;
      m.element.reserve(32);
      m.element.append(fixed ? "HEAD" : "RESISTANCE").append(" LINE-SINK ").append(std::to_string(n));
      m.layer = l;
      m.quantity = "HEAD ALONG IT";
      m.remedy = "SHORTER SEGMENTS";
      // A head line-sink still across a side was not cut there (LSCUTATSIDES): no room, or a
      // piece too short for where it lies.
      if (fixed && !aqSideCrossings(l, z1, z2, aqSnapShare(z1, z2)).empty())
        m.remedy = d.NLS >= MAXLS ? "FEWER LINE-SINKS, SO THAT IT IS CUT AT THE SIDE (THEY HOLD AT MOST" +
                                        fmtI(MAXLS, 5) + ")"
                                  : std::string("COORDINATES FROM A NEARER ORIGIN, SO THAT IT IS CUT AT THE SIDE");
      m.held = {h};
      m.points = {placed.t};
      m.first.reserve(4);
      m.first.push_back(0.01);
      wells.along(z1, z2, 0.01, 0.99, kWellReach, m.first);
      m.first.push_back(0.99);
      m.first.erase(std::unique(m.first.begin(), m.first.end()), m.first.end());
      m.knots = m.first;
      // A head line-sink's miss reads its ends and head from the table: small enough to be held
      // in the function itself.
      if (fixed) {
        m.miss = [&head, l, n](double t) {
          const LsData& d = LSDATA;
          return headMiss(head, l, static_cast<double>(d.LSHEAD[n]), cdouble(d.LSZ1[n]),
                          cdouble(d.LSZ2[n]), t);
        };
      } else {
        m.miss = [&head, l, h, z1, z2](double t) { return headMiss(head, l, h, z1, z2, t); };
      }
      m.share = kDenseShareHere;
      m.samples = kSamplesHere;
      m.tolerance = kToleranceHere;
      out.push_back(std::move(m));
    });
  }
}

}  // namespace core
