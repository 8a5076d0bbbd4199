#include "core/solver/mlequations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/arel/arcontrib.h"
#include "core/arel/atinterp.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/superposition.h"
#include "core/elements/wlinfluence.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/solver/condmeasure.h"
#include "core/solver/convergence.h"
#include "core/solver/lawheads.h"
#include "core/solver/module_state.h"
#include "core/solver/solver.h"
#include "core/solver/wellsnear.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlcptrans.h"
#include "core/varel/mlfitcheck.h"
#include "core/varel/mldisch.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

using namespace detail::mlequations;

namespace detail::mlequations {
MlEquations g_eq;
}  // namespace detail::mlequations

namespace {

// Kind of the condition on the total strength of a constant's elements.
constexpr int kConstantTotal = SOKIND_FAMILY;

constexpr std::string_view kDry = "+++Error constructing equations for varel elements; rho=0+++";

constexpr std::string_view kTitles[4] = {"resistance ml-elements with given head:",
                                         "multi-resistance ml-elements with given head:",
                                         "leaky elements :", "transient storage elements :"};
constexpr std::string_view kRatioLines[4] = {
    "(diff in head/resistance-leakage)/average leakage=",
    "(diff in head/resistance-leakage)/average leakage=",
    "(diff in head/resistance-leakage)/average leakage=",
    "(diff in head/eq. resistance-(storage-given extr)="};

int layers(int n) { return std::clamp(n, 0, MAXMLLAYER); }

cdouble zctrl(int e) {
  cdouble z;
  MLGETZCTRL(z, e);
  return z;
}

// The time step whose storage conditions are set up: 1..MAXMLSTEP, else 0 (none).
int storageStep() {
  const int n = GETISTEP();
  return n >= 1 && n <= MAXMLSTEP ? n : 0;
}

int storageCount(int L) { return std::clamp(MLSTOR.NSTORL[L], 0, MAXMLSTORLAYER); }
int storageIndex(int L, int i) {
  return i <= MAXMLSTOR ? std::clamp(MLSTOR.STORINDEX[L][i], 0, MAXMLSTOR) : 0;
}

// A list of elements: the lists by (layer, boundary), by bed, and the storage list of a layer.
struct List {
  int n = 0;
  const std::int32_t* e = nullptr;
  const std::int32_t* index = nullptr;  // storage indices, parallel to e
};
List listOf(const MlList<MAXMLELEM>& l) { return {std::clamp<int>(l.n, 0, MAXMLELEM), l.e}; }
List storageList(int L) { return {storageCount(L), MLSTOR.STORELEM[L], MLSTOR.STORINDEX[L]}; }

// One section of the walk: a kind with its list, layer and boundary (leaky: the bed in
// `layer`, boundary 0).
struct Section {
  int kind, layer, boundary;
  List list;
};

// Calls f(Section) in the order of the members: resistance and multi-resistance sections of
// layers first..last, leaky ones of beds bed1..bed2, storage ones of layers first..last when
// `storage`.
template <class F>
void eachSection(int first, int last, int bed1, int bed2, bool storage, F&& f) {
  const MlData& d = MLDATA;
  for (int kind : {MLK_RES, MLK_MRES})
    for (int L = std::max(first, 1); L <= layers(last); ++L)
      for (int b = 1; b <= 2; ++b)
        f(Section{kind, L, b, listOf(kind == MLK_RES ? d.PTRR[L][b] : d.PTRMR[L][b])});
  for (int lb = std::max(bed1, 1); lb <= std::min(bed2, MAXMLBED); ++lb)
    f(Section{MLK_LEAKY, lb, 0, listOf(d.PTRL[lb])});
  if (!storage) return;
  for (int L = std::max(first, 1); L <= layers(last); ++L)
    f(Section{MLK_STOR, L, 1, storageList(L)});
}

// The layer whose contours a section takes, and whether contour c belongs to the section.
bool sectionContour(const Section& s, int c) {
  if (MLGETCONTTYPE(c) != s.kind) return false;
  if (s.kind == MLK_LEAKY) return MLGETCONTBOUND(c) == s.layer;
  if (s.kind == MLK_STOR) return MLGETCONTLAY(c) == s.layer;
  return MLGETCONTLAY(c) == s.layer && MLGETCONTBOUND(c) == s.boundary;
}

// One control point of the family.
enum PointKind { PT_ELEMENT, PT_MEASURED, PT_CONTOUR };
struct Point {
  PointKind what;
  const Section* s;
  int c, e;  // contour; element (PT_ELEMENT), measured point (PT_MEASURED)
  int m;     // storage index
};

// Calls point(Point) per control point and close(Section, c, found) after each contour, in
// the order of MLPZC.
template <class P, class C>
void eachPoint(int first, int nlayers, P&& point, C&& close) {
  int bed1 = 0, bed2 = 0;
  soLeakyBeds(first, nlayers, bed1, bed2);
  eachSection(first, nlayers, bed1, bed2, storageStep() > 0, [&](const Section& s) {
    if (s.list.n == 0) return;
    for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c) {
      if (!sectionContour(s, c)) continue;
      bool found = false;
      for (int i = 1; i <= s.list.n; ++i) {
        const int e = s.list.e[i];
        if (MLGETCONT(e) != c) continue;
        found = true;
        if (s.kind != MLK_MRES && s.kind != MLK_STOR && isTrue(LFMLCONTPAREST(c))) {
          for (int j = 1; j <= MLGETPAIND(c); ++j)
            point(Point{PT_MEASURED, &s, c, MLGETPAPTR(j, c), 0});
          break;
        }
        point(Point{PT_ELEMENT, &s, c, e, s.list.index ? storageIndex(s.layer, i) : 0});
      }
      if (found) close(s, c);
    }
  });
}

// One variable column: element e of contour c (e = 0: the contour's constant).
struct Column {
  const Section* s;
  int c, e;
  bool constantKernel() const { return e == 0 || isTrue(LFMLELINDEX(e)); }
};

// Calls f(Column) in column order for the layers 1..nlayers.
template <class F>
void eachColumn(int nlayers, F&& f) {
  eachSection(1, nlayers, 1, std::min(nlayers, AQGETNLAYERS()) - 1, storageStep() > 0,
              [&](const Section& s) {
                if (s.list.n == 0) return;
                for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c) {
                  if (!sectionContour(s, c)) continue;  // as the control points
                  bool taken = false;
                  for (int i = 1; i <= s.list.n; ++i) {
                    const int e = s.list.e[i];
                    if (MLGETCONT(e) != c || isTrue(LFMLPAREST(e))) continue;
                    taken = true;
                    f(Column{&s, c, e});
                  }
                  if (taken && MLGETCONTNEQ(c) > 1) f(Column{&s, c, 0});
                }
              });
}

// Sign of a column's functions in layer l: top +, bottom -; leaky + below the bed, - above it;
// 0 where the column does not act.
double columnSign(const Section& s, int l) {
  if (s.kind == MLK_LEAKY) return l == s.layer + 1 ? 1.0 : l == s.layer ? -1.0 : 0.0;
  if (l != s.layer) return 0.0;
  return s.boundary == 2 ? -1.0 : 1.0;
}

// Variable density at a condition: whether it applies, the elevations of the faces (the
// element's boundary; for a leaky element the base of the layer above the bed and the top of
// the layer below it) and the density term v of the head difference.
struct Density {
  bool on = false;
  double e1 = 0.0, e2 = 0.0, v = 0.0;
  static double face(int L, const cdouble& z, bool top) {
    double k, H, base, por;
    AQPROPERTIES(L, z, k, H, base, por);
    return top ? base + H : base;
  }
  static double rho(int L, const cdouble& z, double elevation) {
    return VDDENSREL(L, z.real(), z.imag(), elevation);
  }
  Density(const Section& s, int e, const cdouble& z) {
    if (s.kind == MLK_LEAKY) {
      const int lb = s.layer, ll = lb + 1;
      on = isTrue(LFVDACTIVE(lb)) || isTrue(LFVDACTIVE(ll));
      if (!on) return;
      e1 = face(lb, z, false);
      e2 = face(ll, z, true);
      v = (rho(lb, z, e1) + rho(ll, z, e2)) / 2.0 * (e1 - e2);
      return;
    }
    on = isTrue(LFVDACTIVE(s.layer));
    if (!on) return;
    e1 = face(s.layer, z, s.boundary == 1);
    v = MLGETTHICK(e) * 0.5 * rho(s.layer, z, e1);
  }
};

// Potential of head h in layer L at z, at the elevation under variable density.
double potential(int L, double h, const cdouble& z, bool vd, double elevation) {
  if (!vd) return AQHEADTOPOT(L, h, z);
  double k, H, base, por;
  AQPROPERTIES(L, z, k, H, base, por);
  return VDPOTFROMHEAD(L, z.real(), z.imag(), elevation, h, k, H, base);
}

double headAt(int L, const cdouble& z, bool vd, double elevation) {
  return vd ? SPHEADZD(L, z, elevation) : SPHEADD(L, z);
}

double phiGiven(int L, const cdouble& z) { return SPOMEGAGIVEND(L, z).real(); }

// Resistivity and given head of a resistance or multi-resistance condition.
double resistivity(const Section& s, int e, const cdouble& z) {
  return s.kind == MLK_MRES ? ATMRES(s.layer, s.layer + s.boundary - 1, z) : MLGETRESIST(e, 1);
}
double givenHead(const Section& s, int e, const cdouble& z) {
  return s.kind == MLK_MRES ? ATMFHEAD(s.layer, s.layer + s.boundary - 1, z) : MLGETHEAD(e, 1);
}

double halfStepOverYield(int m, int n) {
  const double Y = (MLSTOR.STORSY[m][n - 1] + MLSTOR.STORSY[m][n]) / 2.0;
  return GETTSTEP() / (2.0 * Y);
}

// Twice the time derivative of the transient wells' potential at the middle of the step.
double twiceWellRate(int L, const cdouble& z) {
  return 2.0 * WLDPOTDT(L, z, GETTIME() - GETTSTEP() / 2.0);
}

// The storage law's terms of step n at storage entry m that do not change within the step: the
// strength at its start less both extraction rates, and the transient wells' rate.
double storageKnownTerms(int L, int m, int n, const cdouble& z) {
  return MLSTOR.STORSTRHIST[m][n - 1] - MLSTOR.STOREXTR[m][n - 1] - MLSTOR.STOREXTR[m][n] +
         twiceWellRate(L, z);
}

// A storage point in a dry aquifer: its head stands at the base whatever the strengths, so the
// potential row cannot be met and the solution would repeat itself. Its row then fixes the
// strength at the point at the storage law's strength at the base. Once that water has wetted
// the point, the potential row holds for the rest of the step (fixing it again each time it
// dries would swing between the two).
struct StorageDry {
  bool fixed = false;     // a row of this step fixed the strength
  bool released = false;  // the point was wet after that: potential rows from now on
  double sigma = 0;       // the fixed strength of this iteration
};
StorageDry g_storage[MAXMLSTOR + 1];

// The storage law's strength at storage entry m of layer L at z, with its head at the base.
double storageLawAtBase(int L, int m, const cdouble& z) {
  const int n = storageStep();
  return (AQBASE(L, z) - MLSTOR.STORHEADHIST[m][n - 1]) / halfStepOverYield(m, n) -
         storageKnownTerms(L, m, n, z);
}

// Whether storage entry m's row fixes its strength this iteration (at g_storage[m].sigma).
bool fixedStorage(int L, int m, const cdouble& z) {
  if (m < 1 || m > MAXMLSTOR || !isTrue(MLFLAGS.HEADITER)) return false;
  StorageDry& d = g_storage[m];
  if (d.released) return false;
  if (SPPHID(L, z) > SPPHIZEROD(L, z)) {
    d.released = d.fixed;
    return false;
  }
  d.fixed = true;
  d.sigma = storageLawAtBase(L, m, z);
  return true;
}

}  // namespace

bool mlRegenerateForSolve() {
  if (MLGETNHEADDEP() == 0 || !isTrue(MLFLAGS.REGEN)) return false;
  GENVARELSTORAGE();
  MLFLAGS.REGEN = LFALSE;
  return true;
}

void MLPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoReals AUXCPR1, SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoReals AUXCPR2,
           SoInts KINDCP, SoInts BLKCP, SoInts BLKEQ, int& NBLK) {
  if (MLGETNHEADDEP() == 0) return;
  MlEquations& q = g_eq;
  q.MLCPFIRST = ncp + 1;
  q.MLCPLASTHD = q.MLCPFIRSTSTOR = q.MLCPLAST = ncp;
  if (!mlGenerationValid()) {
    writeLines(3, {"+++THE VAREL ELEMENTS MUST BE GENERATED AGAIN; NO SOLUTION+++"});
    SOLVEFAIL = LTRUE;
    return;
  }
  bool dry = false, dryPoint = false;
  // 1/T of a control point; a dry one refuses the solve (once) and stands in as 1.
  auto checked = [&](double T) {
    if (T > 0.0) return T;
    if (!dry) writeLines(3, {kDry});
    dry = true;
    SOLVEFAIL = LTRUE;
    return 1.0;
  };
  auto markRow = [&](int k, bool measured, bool dryRow = false) {
    const int r = k - q.MLCPFIRST + 1;
    if (k >= 1 && r >= 1 && r <= MAXCP) {
      q.paRow[r] = measured;
      q.dryRow[r] = dryRow;
    }
  };
  const int n = GETISTEP();
  if (n > MAXMLSTEP) {
    for (int L = std::max(first, 1); L <= layers(nlayers); ++L)
      if (storageCount(L) > 0) SOLVEFAIL = LTRUE;  // MLSOLVESTORAGE reported the step
  }
  cdouble lastZ;
  bool storageStarted = false;
  // The first solve of a command (each step of TSOL is one) starts the dry points afresh.
  const bool freshStorage = ITERCOM.ITERNO <= ITERCOM.ITSTART + 1;

  eachPoint(
      first, nlayers,
      [&](const Point& p) {
        const Section& s = *p.s;
        if (s.kind == MLK_STOR && !storageStarted) {
          storageStarted = true;
          q.MLCPLASTHD = ncp;
          q.MLCPFIRSTSTOR = ncp + 1;
        }
        if (p.what == PT_MEASURED) {
          cdouble z;
          MLGETZPA(z, p.e);
          lastZ = z;
          const int k = soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z,
                                   MLGETPALAYER(p.e), 1.0, cdouble(),
                                   s.kind == MLK_LEAKY ? 3 : s.boundary, 1.0, SOKIND_POTENTIAL);
          soSet(AUXCPR1, k, 1.0);
          markRow(k, true);
          return;
        }
        const int e = p.e;
        const cdouble z = zctrl(e);
        lastZ = z;
        int k = 0;
        if (s.kind == MLK_LEAKY) {
          const int lb = s.layer;
          const double tl = checked(MLCPTRANS(lb + 1, lb, e, MLK_LEAKY, 2, z, dryPoint));
          const double tu = checked(MLCPTRANS(lb, lb, e, MLK_LEAKY, 1, z, dryPoint));
          const double R = MLGETRESIST(e, 1);
          k = soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, lb + 1,
                         1.0 / tl, z, lb, 1.0 / tu, soDifference(SOKIND_POTENTIAL));
          soSet(AUXCPR1, k, R * tl);
          soSet(AUXCPR2, k, R * tu);
        } else if (s.kind == MLK_STOR) {
          const double T = checked(MLCPTRANS(s.layer, s.layer, e, MLK_STOR, p.m, z, dryPoint));
          if (freshStorage && p.m >= 1 && p.m <= MAXMLSTOR) g_storage[p.m] = StorageDry{};
          if (fixedStorage(s.layer, p.m, z)) {
            // The strength at the point alone: -dt/(2Y) sigma = -dt/(2Y) times the fixed one.
            k = soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, s.layer,
                           1.0, cdouble(), 1, 1.0, kConstantTotal);
            soSet(AUXCPR1, k, halfStepOverYield(p.m, n));
            soSet(AUXCPR2, k, 1.0);
            markRow(k, false, true);
            return;
          }
          k = soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, s.layer,
                         1.0 / T, cdouble(), 1, 1.0, SOKIND_POTENTIAL);
          soSet(AUXCPR1, k, T * halfStepOverYield(p.m, n));
          soSet(AUXCPR2, k, 1.0);
        } else {
          const int L = s.layer, b = s.boundary;
          const double T = MLCPTRANS(L, L + b - 1, e, s.kind, b, z, dryPoint);
          const double R = s.kind == MLK_MRES ? ATMRES(L, L + b - 1, z) : MLGETRESIST(e, 1);
          if (dryPoint) {
            // No potential: the leakage alone, -R gamma = the law's right side at the base.
            k = soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, L, 1.0,
                           cdouble(), b, 1.0, kConstantTotal);
            soSet(AUXCPR1, k, R);
            markRow(k, false, true);
            return;
          }
          const double sg = b == 1 ? 1.0 : -1.0;
          const double Tc = checked(T);
          k = soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, L, sg / Tc,
                         cdouble(), b, 1.0, SOKIND_POTENTIAL);
          soSet(AUXCPR1, k, sg * R * Tc);
        }
        markRow(k, false);
      },
      [&](const Section& s, int c) {
        const int m = MLGETCONTNEQ(c);
        if (m < 2) {
          soCloseBlock(ncp, m, BLKCP, BLKEQ, NBLK);
          return;
        }
        soCloseBlock(ncp, m - 1, BLKCP, BLKEQ, NBLK);
        const int l1 = s.kind == MLK_LEAKY ? s.layer + 1 : s.layer;
        const int l2 = s.kind == MLK_LEAKY ? s.layer : s.kind == MLK_STOR ? s.layer : 0;
        const int k = soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP,
                                 cdouble(), l1, 1.0, lastZ, l2, 1.0, kConstantTotal);
        LFMLSETCONTROW(ncp - q.MLCPFIRST + 1, c);
        markRow(k, false);
        soCloseBlock(ncp, 1, BLKCP, BLKEQ, NBLK);
      });
  if (!storageStarted) {
    q.MLCPLASTHD = ncp;
    q.MLCPFIRSTSTOR = ncp + 1;
  }

  q.MLCPLAST = ncp;
}

void MLKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn LAYCP1,
             SoRealsIn FACCP1, SoPointsIn, SoIntsIn, SoRealsIn FACCP2) {
  if (MLGETNHEADDEP() == 0) return;
  const int n = storageStep();
  eachPoint(
      1, nlayers,
      [&](const Point& p) {
        const Section& s = *p.s;
        const int i = ncp + 1;
        const cdouble z = soGet(ZCP, i);
        double value = 0.0;
        if (p.what == PT_MEASURED) {
          const int l1 = soGet(LAYCP1, i);
          value = AQHEADTOPOT(l1, MLGETPAHEAD(p.e), z) - phiGiven(l1, z);
        } else if (s.kind == MLK_STOR) {
          // Linearised about the recorded head c1: c2 is its potential (the potential
          // recorded beside it belongs to another head while the given head stands in).
          const int L = s.layer, m = p.m;
          const int r = i - g_eq.MLCPFIRST + 1;
          const double c1 = MLGETCPHEAD(p.e, 1), c2 = AQHEADTOPOT(L, c1, z);
          if (r >= 1 && r <= MAXCP && g_eq.dryRow[r])
            value = -halfStepOverYield(m, n) * g_storage[m].sigma;
          else
            value = (MLSTOR.STORHEADHIST[m][n - 1] - c1) +
                    std::fabs(soGet(FACCP1, i)) * (c2 - phiGiven(L, z)) +
                    halfStepOverYield(m, n) * storageKnownTerms(L, m, n, z);
        } else if (s.kind == MLK_LEAKY) {
          const int lb = s.layer, ll = lb + 1;
          const Density vd(s, p.e, z);
          const double hA = MLGETCPHEAD(p.e, 1), hB = MLGETCPHEAD(p.e, 2);
          const double yA =
              soGet(FACCP2, i) * (phiGiven(lb, z) - potential(lb, hA, z, vd.on, vd.e1)) + hA;
          const double yB =
              soGet(FACCP1, i) * (phiGiven(ll, z) - potential(ll, hB, z, vd.on, vd.e2)) + hB;
          const double G = (SPLEAKGIVEND(lb, ll, z, 0.0) + SPLEAKGIVEND(ll, ll, z, 0.0)) / 2.0;
          value = vd.v + yA - yB + MLGETRESIST(p.e, 1) * G;
        } else {
          const int L = s.layer, b = s.boundary;
          const Density vd(s, p.e, z);
          const double hc = MLGETCPHEAD(p.e, 1);
          const int r = i - g_eq.MLCPFIRST + 1;
          const bool dryRow = r >= 1 && r <= MAXCP && g_eq.dryRow[r];
          const double y =
              dryRow ? hc
                     : std::fabs(soGet(FACCP1, i)) *
                               (phiGiven(L, z) - potential(L, hc, z, vd.on, vd.e1)) +
                           hc;
          const double h1 = givenHead(s, p.e, z), R = resistivity(s, p.e, z);
          const double G = SPLEAKGIVEND(L, L + b - 1, z, 0.0);
          value = b == 1 ? vd.v + h1 - y + R * G : vd.v - h1 + y + R * G;
        }
        soPutKnown(ncp, BKNOWN, value);
      },
      [&](const Section&, int c) {
        if (MLGETCONTNEQ(c) >= 2) soPutKnown(ncp, BKNOWN, 0.0);
      });
}

void MLROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoRealsIn AUXCPR1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoRealsIn,
           SoIntsIn KINDCP, double&, SoInts CPFLAG, SoInts UNFLAG) {
  if (MLGETNHEADDEP() == 0) return;
  const MlEquations& q = g_eq;
  soSet(CPFLAG, icp, LFALSE);
  const SoPoint p = soReadPoint(icp, ZCP, ZCP2, LAYCP1, LAYCP2, KINDCP);
  const int l1 = p.lay1, l2 = p.lay2;
  const int kind = p.cond.kind;
  const bool family = icp >= q.MLCPFIRST && icp <= q.MLCPLAST;
  const int row = icp - q.MLCPFIRST + 1;
  const bool measured = family && row >= 1 && row <= MAXCP && q.paRow[row];
  const bool headDepRow = family && icp <= q.MLCPLASTHD && !measured;
  const bool storageRow = family && icp >= q.MLCPFIRSTSTOR && !measured;
  const bool dryRow = (headDepRow || storageRow) && row <= MAXCP && q.dryRow[row];
  const double aux = soGet(AUXCPR1, icp);

  eachColumn(nlayers, [&](const Column& col) {
    const Section& s = *col.s;
    const double s1 = columnSign(s, l1), s2 = columnSign(s, l2);
    double r1 = 0.0, r2 = 0.0;
    if (s1 == 0.0 && s2 == 0.0) {
      soPutColumn(ncol, ROW1, ROW2, UNFLAG, 0.0, 0.0, LFALSE);
      return;
    }
    const bool cont = col.constantKernel();
    auto omega = [&](const cdouble& at) {
      cdouble w;
      if (cont)
        MLOMEGACONT(w, at, col.c);
      else
        MLOMEGAEL(w, at, col.e);
      return w;
    };
    if (dryRow) {
      // A dry point: the leakage through its face alone, as the own term of a wet one.
      const bool own = s.kind == MLK_STOR ? storageRow
                                          : s.kind != MLK_LEAKY && !storageRow &&
                                                l2 == s.boundary && l1 == s.layer;
      if (own) r1 = -(cont ? MLCONSTBASIS(p.z, col.c) : MLVARBASIS(p.z, col.e)) * aux;
    } else if (kind == kConstantTotal) {
      if (family && col.e != 0 && MLGETCONT(col.e) == MLGETCONTROW(row)) r1 = 1.0;
    } else {
      soConditionRow(
          p.cond, s1, s2, p.z, p.z2, p.z2, [&](const cdouble& at) { return omega(at).real(); },
          [&](const cdouble& at) { return omega(at).imag(); },
          [&](const cdouble& at) {
            cdouble Q;
            if (cont)
              MLDISCHCONT(Q, at, col.c);
            else
              MLDISCHEL(Q, at, col.e);
            return Q;
          },
          r1, r2);
      // The flow between two points, not the jump on the point sink's cut between them.
      if (kind == SOKIND_STREAM && p.cond.difference && l1 == l2 && s2 != 0.0)
        r2 -= s2 * (cont ? MLSTREAMCUTCONT(col.c, p.z, p.z2) : MLSTREAMCUTEL(col.e, p.z, p.z2));
    }
    if (kind == SOKIND_POTENTIAL || kind == SOKIND_STREAM) {
      // The element's own head-dependent condition: its leakage through the resistance.
      bool own = false;
      if (s.kind == MLK_STOR)
        own = storageRow;
      else if (s.kind == MLK_LEAKY)
        own = headDepRow && l1 == s.layer + 1;
      else
        own = headDepRow && l2 == s.boundary && l1 == s.layer;
      if (own) {
        const double sigma1 =
            s1 == 0.0 ? 0.0 : cont ? MLCONSTBASIS(p.z, col.c) : MLVARBASIS(p.z, col.e);
        r1 -= sigma1 * aux;
      }
    }
    soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
  });
}

void MLSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  if (MLGETNHEADDEP() == 0) return;
  eachColumn(nlayers, [&](const Column& col) {
    const double x = soTakeValue(ncol, ROWSOL);
    if (col.e == 0) {
      LFMLSETCONTSTR(col.c, x);
    } else if (isTrue(LFMLELINDEX(col.e))) {
      LFMLSETCONTSTR(col.c, x);
      LFMLSETSTRENGTH(col.e, 0.0);
    } else {
      LFMLSETSTRENGTH(col.e, x);
    }
  });
  if (isTrue(MLSET.APPROX)) MLAPPRSUMDEP();
}

namespace {

// The leakage through boundary J of layer L at a control point as the VAREL's law counts it:
// area elements of a solved strength on that boundary leak beside it, not through its
// resistance, and its rows leave them out.
double ownLeak(int L, int J, const cdouble& z) {
  return SPLEAKD(L, J, z, 0.0) - ARLEAKDEPD(L, J, z, 0.0f);
}

// A condition's law at z: the head difference across its boundary (less the density term v),
// the resistance R and the leakage through it.
struct Law {
  double difference, resistance, leak;
  // The law's miss as a head.
  double miss() const { return difference - resistance * leak; }
  // As a leakage, as the convergence test takes it.
  double misfit() const { return difference / resistance - leak; }
};
// Through boundary b of layer L with head h there and the given head hg.
Law resistanceLaw(int L, int b, const cdouble& z, double h, double hg, double R, double v) {
  return {(b == 1 ? h - hg : hg - h) - v, R, ownLeak(L, L + b - 1, z)};
}
// Across the bed below layer lb with heads hU above it and hL below: the leakage, the mean of
// the two faces'.
Law leakyLaw(int lb, const cdouble& z, double hU, double hL, double R, double v) {
  return {hL - hU - v, R, (ownLeak(lb, lb + 1, z) + ownLeak(lb + 1, lb + 1, z)) / 2.0};
}

// The storage elements' starting head and strength: those of the steady solve (step 0), taken
// after it has solved, so the first step starts from its heads and its strengths.
void recordStorageStart(int nlayers) {
  for (int L = 1; L <= layers(nlayers); ++L)
    for (int i = 1; i <= storageCount(L); ++i) {
      const int e = MLSTOR.STORELEM[L][i], m = storageIndex(L, i);
      const int c = MLGETCONT(e);
      if (m < 1 || c < 1 || c > MLDATA.NCONT || MLGETCONTTYPE(c) != MLK_STOR ||
          MLGETCONTLAY(c) != L)
        continue;
      const cdouble z = zctrl(e);
      MLSTOR.STORHEADHIST[m][0] = SPHEADD(L, z);
      MLSTOR.STORSTRHIST[m][0] = MLSTRENGTHAT(L, z);
    }
}

}  // namespace

void MLITERCHK(LOGICAL& ok, double accuracy) {
  ok = LTRUE;
  if (MLGETNHEADDEP() == 0) return;
  MLFLAGS.HEADITER = LTRUE;
  const int nl = layers(AQGETNLAYERS());
  const int n = storageStep();
  if (n == 0) recordStorageStart(nl);
  double largest[4] = {0.0, 0.0, 0.0, 0.0}, sum[4] = {0.0, 0.0, 0.0, 0.0};
  double floor[4] = {0.0, 0.0, 0.0, 0.0};  // the leakage of the heads the solve cannot resolve
  int tested[4] = {0, 0, 0, 0};
  eachSection(1, nl, 1, nl - 1, n > 0, [&](const Section& s) {
    for (int i = 1; i <= s.list.n; ++i) {
      const int e = s.list.e[i];
      const int c = MLGETCONT(e);
      if (s.kind != MLK_MRES && isTrue(LFMLCONTPAREST(c))) continue;
      const cdouble z = zctrl(e);
      double misfit = 0.0, flux = 0.0, held = 0.0, resistance = 1.0;
      double scale = -1.0;  // of the misfit, where not the flux itself
      int slot = 0;
      if (s.kind == MLK_STOR) {
        if (!sectionContour(s, c)) continue;
        const int L = s.layer, m = storageIndex(L, i);
        const double h = SPHEADD(L, z), hp = MLSTOR.STORHEADHIST[m][n - 1];
        MLSTOR.STORHEADHIST[m][n] = h;
        MLSTOR.STORSTRHIST[m][n] = MLSTRENGTHAT(L, z);
        flux = MLSTOR.STORSTRHIST[m][n] + storageKnownTerms(L, m, n, z);
        // The law's terms, not their sum: an extraction that turns within the step cancels
        // its two ends, and a misfit at rounding would stand against that nothing.
        scale = std::fabs(MLSTOR.STORSTRHIST[m][n]) + std::fabs(MLSTOR.STORSTRHIST[m][n - 1]) +
                std::fabs(MLSTOR.STOREXTR[m][n]) + std::fabs(MLSTOR.STOREXTR[m][n - 1]) +
                std::fabs(twiceWellRate(L, z));
        resistance = halfStepOverYield(m, n);
        misfit = (h - hp) / resistance - flux;
        // Each head holds its own solve's constant.
        held = heldHead(L, z, h) + heldHead(L, z, hp);
        slot = 3;
      } else if (s.kind == MLK_LEAKY) {
        const int lb = s.layer, ll = lb + 1;
        const Density vd(s, e, z);
        const double hU = headAt(lb, z, vd.on, vd.e1), hL = headAt(ll, z, vd.on, vd.e2);
        const Law law = leakyLaw(lb, z, hU, hL, MLGETRESIST(e, 1), vd.v);
        flux = law.leak;
        resistance = law.resistance;
        misfit = law.misfit();
        held = heldHead(lb, z, hU) + heldHead(ll, z, hL);
        slot = 2;
      } else {
        const int L = s.layer, b = s.boundary;
        const Density vd(s, e, z);
        const double h = headAt(L, z, vd.on, vd.e1);
        const double hg = givenHead(s, e, z);
        const Law law = resistanceLaw(L, b, z, h, hg, resistivity(s, e, z), vd.v);
        resistance = law.resistance;
        flux = law.leak;
        misfit = law.misfit();
        held = heldHead(L, z, h) + 64.0 * std::numeric_limits<double>::epsilon() * std::fabs(hg);
        slot = s.kind == MLK_RES ? 0 : 1;
      }
      largest[slot] = std::max(largest[slot], beyondHeld(misfit, held, resistance));
      sum[slot] += scale >= 0.0 ? scale : std::fabs(flux);
      floor[slot] += noFlowLeak(held, resistance);
      ++tested[slot];
    }
  });
  for (int s = 0; s < 4; ++s) {
    if (tested[s] == 0) {
      g_eq.ratio[s] = 0.0;  // a kind no longer present never blocks convergence
      continue;
    }
    // No leakage at all (the heads stand at the given ones) is measured against the least
    // leakage the heads can tell from none. Skipping the kind would keep an earlier
    // iteration's ratio and never let it converge.
    g_eq.ratio[s] = convergenceRatio(largest[s], sum[s] / tested[s], floor[s] / tested[s]);
    writeLines(2, {kTitles[s], std::string(kRatioLines[s]) + fmtE(g_eq.ratio[s], 13, 5)});
  }
  const double worst = *std::max_element(g_eq.ratio, g_eq.ratio + 4);
  ok = LF(!(worst > accuracy));
}

void MLITERRESET() {
  mlDryMemoryReset();
  for (double& r : g_eq.ratio) r = 0.0;
}

}  // namespace core

namespace core {

namespace {

constexpr int kLawLattice = 16;  // a side of the lattice over a contour's box

// The vertices of contour c's polygon.
std::vector<cdouble> contourNodes(int c) {
  std::vector<cdouble> nodes;
  const int p = MLGETBNPTRCONT(c);
  for (int i = 1; i <= BNNSIDES(p); ++i) {
    cdouble z;
    BNGETNODE(z, i, p);
    nodes.push_back(z);
  }
  return nodes;
}

// The first scan's points of contour c's polygon: an n x n lattice over its box, its vertices a
// twentieth of the way to the centroid, and the points beside wells near it; those inside.
std::vector<cdouble> polygonPoints(int c, int n) {
  std::vector<cdouble> out;
  const std::vector<cdouble> node = contourNodes(c);
  if (node.size() < 3) return out;
  cdouble centre = 0.0;
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (const cdouble& z : node) {
    centre += z / static_cast<double>(node.size());
    x0 = std::min(x0, z.real()), x1 = std::max(x1, z.real());
    y0 = std::min(y0, z.imag()), y1 = std::max(y1, z.imag());
  }
  const auto sample = [&](const cdouble& z) {
    if (isTrue(MLINCONT(z, c))) out.push_back(z);
  };
  double size = 0.0;
  for (const cdouble& z : node) {
    sample(z + 0.05 * (centre - z));
    size = std::max(size, std::abs(z - centre));
  }
  for (const cdouble& z : lawBesideWells(centre, kWellReach * size)) sample(z);
  const double hx = (x1 - x0) / n, hy = (y1 - y0) / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) sample(cdouble(x0 + (i + 0.5) * hx, y0 + (j + 0.5) * hy));
  return out;
}

// The cells of an n x n lattice over contour c's box whose centres lie inside its polygon.
std::vector<LawCell> polygonCells(int c, int n, const LawAt& law) {
  std::vector<LawCell> cells;
  const std::vector<cdouble> node = contourNodes(c);
  if (node.size() < 3) return cells;
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (const cdouble& z : node) {
    x0 = std::min(x0, z.real()), x1 = std::max(x1, z.real());
    y0 = std::min(y0, z.imag()), y1 = std::max(y1, z.imag());
  }
  const double hx = (x1 - x0) / n, hy = (y1 - y0) / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const cdouble z(x0 + (i + 0.5) * hx, y0 + (j + 0.5) * hy);
      if (!isTrue(MLINCONT(z, c))) continue;
      cells.push_back({z, hx * hy, law(z)});
    }
  return cells;
}

// Values given at a contour's control points, between them as the contour interpolates a
// strength: v(z) = C + sum_j w_j B_j(z), sum_j w_j = 0, v(z_j) = v_j.
class ContourValues {
 public:
  ContourValues(std::vector<int> elements, const std::vector<double>& values)
      : elements_(std::move(elements)) {
    if (elements_.empty()) {  // one value everywhere
      w_ = {values.empty() ? 0.0 : values.front()};
      return;
    }
    const std::size_t m = elements_.size(), n = m + 1;
    std::vector<double> A(n * n, 0.0);
    w_.assign(values.begin(), values.end());
    w_.push_back(0.0);
    for (std::size_t i = 0; i < m; ++i) {
      const cdouble zi = zctrl(elements_[i]);
      for (std::size_t j = 0; j < m; ++j) A[i * n + j] = MLVARBASIS(zi, elements_[j]);
      A[i * n + m] = 1.0;
      A[m * n + i] = 1.0;
    }
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t pivot = k;
      for (std::size_t i = k + 1; i < n; ++i)
        if (std::fabs(A[i * n + k]) > std::fabs(A[pivot * n + k])) pivot = i;
      if (!(std::fabs(A[pivot * n + k]) > 0.0)) {
        ok_ = false;
        return;
      }
      for (std::size_t j = 0; j < n; ++j) std::swap(A[k * n + j], A[pivot * n + j]);
      std::swap(w_[k], w_[pivot]);
      for (std::size_t i = k + 1; i < n; ++i) {
        const double f = A[i * n + k] / A[k * n + k];
        for (std::size_t j = k; j < n; ++j) A[i * n + j] -= f * A[k * n + j];
        w_[i] -= f * w_[k];
      }
    }
    for (std::size_t k = n; k-- > 0;) {
      for (std::size_t j = k + 1; j < n; ++j) w_[k] -= A[k * n + j] * w_[j];
      w_[k] /= A[k * n + k];
    }
  }
  bool ok() const { return ok_; }
  double at(const cdouble& z) const {
    double v = w_.back();
    for (std::size_t j = 0; j < elements_.size(); ++j) v += w_[j] * MLVARBASIS(z, elements_[j]);
    return v;
  }

 private:
  std::vector<int> elements_;
  std::vector<double> w_;
  bool ok_ = true;
};

// The law of contour c (of section s) over its polygon, its elements `elements` in number order,
// as a record; false where it is not measured (the heads it holds are set all the same).
bool contourRecord(const Section& s, int c, std::vector<int> elements, const SoHeadAt& head,
                   SoMeasured& m) {
  const int kind = s.kind;
  const int nlayers = AQGETNLAYERS();
  std::sort(elements.begin(), elements.end());
  std::vector<double> heads, resists;
  for (const int e : elements) {
    resists.push_back(MLGETRESIST(e, 1));
    heads.push_back(kind == MLK_RES ? MLGETHEAD(e, 1) : 0.0);
    if (kind == MLK_RES) m.held.push_back(heads.back());
    // A multi-resistance contour holds the aquitard's head at each of its control points.
    if (kind == MLK_MRES) m.held.push_back(givenHead(s, e, zctrl(e)));
  }
  if (elements.empty()) return false;
  const auto [rlo, rhi] = std::minmax_element(resists.begin(), resists.end());
  const auto [hlo, hhi] = std::minmax_element(heads.begin(), heads.end());
  if (kind != MLK_MRES && !(*rlo > 0.0)) return false;
  // One value at every point holds everywhere; else the contour's interpolation.
  const auto values = [&elements](const std::vector<double>& v, double lo, double hi) {
    return hi - lo <= 1e-12 * (1.0 + std::fabs(hi))
               ? std::make_shared<ContourValues>(std::vector<int>{}, std::vector<double>{lo})
               : std::make_shared<ContourValues>(elements, v);
  };
  // A multi-resistance contour takes its resistance and head from its table.
  const auto Rz = kind == MLK_MRES ? values({}, 0.0, 0.0) : values(resists, *rlo, *rhi);
  const auto hz = kind == MLK_RES ? values(heads, *hlo, *hhi) : values({}, 0.0, 0.0);
  if (!Rz->ok() || !hz->ok()) return false;
  const int L = MLGETCONTLAY(c), b = MLGETCONTBOUND(c);
  const std::vector<cdouble> nodes = contourNodes(c);
  // The area each control point answers for, for the first scan.
  const double area = lawPolygonArea(nodes) / static_cast<double>(elements.size());
  LawAt law;
  LawLayers on;
  if (kind == MLK_LEAKY) {
    const int lb = b, ll = lb + 1;
    if (lb < 1 || ll > nlayers) return false;
    if (isTrue(LFVDACTIVE(lb)) || isTrue(LFVDACTIVE(ll))) return false;
    on.lb = lb;
    law = [&head, lb, ll, Rz](const cdouble& z) {
      const double R = Rz->at(z), hu = head(lb, z), hl = head(ll, z);
      return lawAcrossBed(leakyLaw(lb, z, hu, hl, R, 0.0).miss(), condTrans(lb, z, hu),
                          condTrans(ll, z, hl), R);
    };
  } else {
    if (L < 1 || L > nlayers || (b != 1 && b != 2) || isTrue(LFVDACTIVE(L))) return false;
    on.L = L;
    const Section at = s;
    law = [&head, at, L, b, Rz, hz](const cdouble& z) {
      const bool multi = at.kind == MLK_MRES;
      const double R = multi ? resistivity(at, 0, z) : Rz->at(z);
      const double g = multi ? givenHead(at, 0, z) : hz->at(z);
      const double h = head(L, z);
      return LawValue{resistanceLaw(L, b, z, h, g, R, 0.0).miss(), condTrans(L, z, h) * R};
    };
  }
  cdouble centre = 0.0;
  for (const cdouble& z : nodes) centre += z / static_cast<double>(nodes.size());
  const double far =
      std::abs(lawReference(on.L > 0 ? on.L : on.lb + 1, centre, std::sqrt(area)) - centre);
  m.element = "VAREL POLYGON " + mlPolygonKey(c);
  m.layer = on.L > 0 ? L : b;
  m.quantity = "HEAD OVER IT";
  m.remedy = "MORE CONTROL POINTS OVER THE POLYGON";
  m.firstOver = [c, law, area, far] { return lawFirstScan(polygonPoints(c, 7), law, area, far); };
  m.denseOver = [c, law, on](double) { return lawLargest(polygonCells(c, kLawLattice, law), on); };
  return true;
}

}  // namespace

// Resistance, multi-resistance and leaky contours, each by its law (lawheads.h) over its polygon
// between the control points MLPZC places. Storage contours are not measured: their law takes
// the head of the step before, which the model keeps at their control points only, so between
// them it has no value to miss; nor are contours of estimated parameters, or in layers of
// variable density.
void MLCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out) {
  if (MLGETNHEADDEP() == 0 || !mlGenerationValid()) return;
  std::vector<int> elements;
  bool measured = false;
  eachPoint(
      1, nlayers,
      [&](const Point& p) {
        if (p.what == PT_ELEMENT) elements.push_back(p.e);
        measured = measured || p.what != PT_ELEMENT;
      },
      [&](const Section& s, int c) {
        SoMeasured m;
        const bool law = s.kind == MLK_RES || s.kind == MLK_MRES || s.kind == MLK_LEAKY;
        // A contour not measured still holds its heads.
        if (law && !measured && (contourRecord(s, c, std::move(elements), head, m) ||
                                 !m.held.empty()))
          out.push_back(std::move(m));
        elements.clear();
        measured = false;
      });
}

}  // namespace core
