#include "core/solver/arequations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/arel/arcontrib.h"
#include "core/arel/arel.h"
#include "core/arel/arinfl.h"
#include "core/elements/streamcut.h"
#include "core/elements/superposition.h"
#include "core/numerics/precision.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/condmeasure.h"
#include "core/solver/convergence.h"
#include "core/solver/lawheads.h"
#include "core/solver/module_state.h"
#include "core/solver/solver.h"
#include "core/solver/wellsnear.h"
#include "core/vardens/vardens.h"

namespace core {

using namespace detail::arequations;

namespace detail::arequations {
ArEquations g_eq;
}  // namespace detail::arequations

namespace {

constexpr std::string_view kRatioTitles[3] = {"RESISTANCE ELEMENTS WITH GIVEN HEAD:",
                                              "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD:",
                                              "LEAKY ELEMENTS :"};

int layersInUse(int nlayers) { return std::min(nlayers, MAXARLAYER); }

// One head-dependent element as the members see it: kind, its layer (leaky: the bed lb) and its
// boundary (1 top, 2 bottom; leaky: 0).
struct Unknown {
  int kind, layer, boundary, e;
};

// Calls f(Unknown) in column order: resistance and multi-resistance elements of layers
// first..last, then leaky elements of beds bed1..bed2.
template <class F>
void eachUnknown(int first, int last, int bed1, int bed2, F&& f) {
  for (int kind : {ARK_RES, ARK_MRES})
    for (int L = std::max(first, 1); L <= layersInUse(last); ++L)
      for (int b = 1; b <= 2; ++b) {
        const ArList list = arList(kind, L, b);
        for (int k = 1; k <= *list.n; ++k) f(Unknown{kind, L, b, list.e[k]});
      }
  for (int lb = std::max(bed1, 1); lb <= std::min(bed2, MAXARBED); ++lb) {
    const ArList list = arList(ARK_LEAKY, 0, lb);
    for (int k = 1; k <= *list.n; ++k) f(Unknown{ARK_LEAKY, lb, 0, list.e[k]});
  }
}

template <class F>
void eachUnknown(int nlayers, F&& f) {
  eachUnknown(1, nlayers, 1, layersInUse(nlayers) - 1, f);
}

// Resistance in force and its given head: a multi-resistance element takes RES2 and HEAD2 when
// its separating head lies below h.
float resistance(int e, float h, float& head) {
  const float* v = ARDATA.ARVAL[e];
  if (ARDATA.ARTYPE[e] == ARK_MRES && v[ARV_SEPHEAD] < h) {
    head = v[ARV_HEAD2];
    return v[ARV_RES2];
  }
  head = v[ARV_HEAD1];
  return v[ARV_RES1];
}

// Elevation of a face of layer L at z: its top (top = true) or its base.
double faceElevation(int L, const cdouble& z, bool top) {
  double k, H, base, por;
  AQPROPERTIES(L, z, k, H, base, por);
  return top ? base + H : base;
}

float density(int L, const cdouble& z, double elevation) {
  return static_cast<float>(VDDENSREL(L, z.real(), z.imag(), elevation));
}

// Variable density at an element's condition: whether it applies, the elevations of the faces
// (the element's boundary; for a leaky element the base of the layer above the bed and the top
// of the layer below it) and the density term v of the head difference.
struct Density {
  bool on = false;
  double e1 = 0.0, e2 = 0.0;
  float v = 0.0f;
  Density(const Unknown& u, const cdouble& z) {
    if (u.kind != ARK_LEAKY) {
      on = isTrue(LFVDACTIVE(u.layer));
      if (!on) return;
      e1 = faceElevation(u.layer, z, u.boundary == 1);
      v = ARDATA.ARVAL[u.e][ARV_THICK] * 0.5f * density(u.layer, z, e1);
      return;
    }
    const int lb = u.layer, ll = lb + 1;
    on = isTrue(LFVDACTIVE(lb)) || isTrue(LFVDACTIVE(ll));
    if (!on) return;
    e1 = faceElevation(lb, z, false);
    e2 = faceElevation(ll, z, true);
    v = (density(lb, z, e1) + density(ll, z, e2)) / 2.0f * static_cast<float>(e1 - e2);
  }
};

// Potential of head h in layer L at z, at the elevation under variable density.
double potential(int L, double h, const cdouble& z, bool density, double elevation) {
  if (!density) return AQHEADTOPOT(L, h, z);
  double k, H, base, por;
  AQPROPERTIES(L, z, k, H, base, por);
  return VDPOTFROMHEAD(L, z.real(), z.imag(), elevation, h, k, H, base);
}

// Head at a face under variable density, the ordinary head otherwise.
double headAt(int L, const cdouble& z, bool vd, double elevation) {
  if (!vd) return SPHEADD(L, z);
  return SPHEADZD(L, z, elevation);
}

}  // namespace

void ARPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK) {
  g_eq.ARCPFIRST = ncp + 1;
  g_eq.ARCOLFIRST = soGet(BLKEQ, NBLK);
  if (ARDATA.NAREL == 0) return;
  // Beds of the leaky elements; never beyond the beds between the layers in use, so that the
  // points match the equation count.
  int bed1 = 0, bed2 = 0;
  soLeakyBeds(first, nlayers, bed1, bed2);

  const int start = ncp;
  eachUnknown(first, nlayers, bed1, bed2, [&](const Unknown& u) {
    const cdouble z = arControlPoint(u.e);
    float t1 = 0.0f, t2 = 0.0f;
    bool dry1 = false, dry2 = false;
    if (u.kind == ARK_LEAKY) {
      t1 = ARCTRLEQ(u.layer + 1, u.e, ARK_LEAKY, 2, dry1);
      t2 = ARCTRLEQ(u.layer, u.e, ARK_LEAKY, 1, dry2);
    } else {
      t1 = ARCTRLEQ(u.layer, u.e, u.kind, u.boundary == 1 ? 2 : 1, dry1);
    }
    if ((!dry1 && t1 <= 0.0f) || (u.kind == ARK_LEAKY && !dry2 && t2 <= 0.0f)) {
      // 1/T would be infinite: no solve with a control point dry at its entered head.
      writeLines(3, {"+++AREA ELEMENT " + std::to_string(u.e) +
                     " HAS A DRY CONTROL POINT; NO SOLUTION+++"});
      SOLVEFAIL = LTRUE;
      t1 = t2 = 1.0f;
    }
    // A side the solution leaves dry takes no potential: its head is the base (factor 0).
    const auto factor = [](bool dry, float t) { return dry ? 0.0 : 1.0 / static_cast<double>(t); };
    if (u.kind == ARK_LEAKY)
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, u.layer + 1,
                 factor(dry1, t1), z, u.layer, factor(dry2, t2), soDifference(SOKIND_POTENTIAL));
    else  // the factor's sign tells the boundary, a zero's too (-0 on the bottom)
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, u.layer,
                 std::copysign(factor(dry1, t1), u.boundary == 1 ? 1.0 : -1.0), cdouble(),
                 u.layer, 1.0, SOKIND_POTENTIAL);
  });
  soCloseBlock(ncp, ncp - start, BLKCP, BLKEQ, NBLK);
}

void ARKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn,
             SoRealsIn FACCP1, SoPointsIn, SoIntsIn, SoRealsIn FACCP2) {
  if (ARDATA.NAREL == 0) return;
  // In double precision: the head differences across a resistance are small beside the
  // potentials they come from, and single precision would round the leakage by 1e-4.
  eachUnknown(nlayers, [&](const Unknown& u) {
    const int i = ncp + 1;
    const cdouble z = soGet(ZCP, i);
    const float* v = ARDATA.ARVAL[u.e];
    const Density vd(u, z);
    double value = 0.0;
    if (u.kind != ARK_LEAKY) {
      const int L = u.layer;
      const bool top = u.boundary == 1;
      const double hu = v[ARV_HUSED1];
      const double y = std::fabs(soGet(FACCP1, i)) *
                           (SPOMEGAGIVEND(L, z).real() - potential(L, hu, z, vd.on, vd.e1)) +
                       hu;
      float h1 = 0.0f;
      const double c = resistance(u.e, v[ARV_HUSED1], h1);
      const double G = SPLEAKGIVEND(L, top ? L : L + 1, z, 0.0);
      value = top ? vd.v + h1 - y + c * G : vd.v - h1 + y + c * G;
    } else {
      const int lb = u.layer, ll = lb + 1;
      const double hA = v[ARV_HUSED1], hB = v[ARV_HUSED2];
      const double yA = soGet(FACCP2, i) *
                            (SPOMEGAGIVEND(lb, z).real() - potential(lb, hA, z, vd.on, vd.e1)) +
                        hA;
      const double yB = soGet(FACCP1, i) *
                            (SPOMEGAGIVEND(ll, z).real() - potential(ll, hB, z, vd.on, vd.e2)) +
                        hB;
      const double G = (SPLEAKGIVEND(lb, ll, z, 0.0) + SPLEAKGIVEND(ll, ll, z, 0.0)) / 2.0;
      value = vd.v + yA - yB + v[ARV_RES1] * G;
    }
    soPutKnown(ncp, BKNOWN, value);
  });
}

void ARROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoInts CPFLAG, SoInts UNFLAG) {
  if (ARDATA.NAREL == 0) return;
  soSet(CPFLAG, icp, LFALSE);
  const SoPoint p = soReadPoint(icp, ZCP, ZCP2, LAYCP1, LAYCP2, KINDCP);

  eachUnknown(nlayers, [&](const Unknown& u) {
    // Sign of the element's unit function in layer l: top +, bottom -; leaky: + in the layer
    // below the bed, - in the layer above; 0 where it does not act.
    auto sign = [&](int l) {
      if (u.kind == ARK_LEAKY) return l == u.layer + 1 ? 1.0f : l == u.layer ? -1.0f : 0.0f;
      return l != u.layer ? 0.0f : u.boundary == 1 ? 1.0f : -1.0f;
    };
    double r1 = 0.0, r2 = 0.0;
    soConditionRow(
        p.cond, sign(p.lay1), sign(p.lay2), p.z, p.z2, narrow(p.z2),
        [&](const cdouble& z) { return ARPHIINFL(z, u.e); },
        [&](const cdouble& z) {
          cfloat w;
          ARINFL(w, z, u.e);
          return w.imag();
        },
        [&](const cdouble& z) {
          cfloat q;
          ARQINFL(q, z, u.e);
          return q;
        },
        r1, r2);
    // The flow between two points, not the jump on the element's cut between them.
    if (p.cond.kind == SOKIND_STREAM && p.cond.difference && p.lay1 == p.lay2 &&
        sign(p.lay2) != 0.0f)
      r2 -= sign(p.lay2) * ARSTREAMCUT(u.e, p.z, p.z2);
    const int j = ncol + 1;
    if (icp - g_eq.ARCPFIRST == j - g_eq.ARCOLFIRST) {
      float head = 0.0f;
      DIAGCP = -static_cast<double>(resistance(u.e, ARDATA.ARVAL[u.e][ARV_HUSED1], head));
    }
    soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
  });
}

void ARSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  if (ARDATA.NAREL == 0) return;
  eachUnknown(nlayers, [&](const Unknown& u) {
    ARDATA.ARVAL[u.e][ARV_SIGMA] = static_cast<float>(soTakeValue(ncol, ROWSOL));
  });
}

namespace {

// The head about h that the check cannot resolve: a few single-precision spacings of h and
// what the solve cannot resolve there. An element whose head is the model's own leaks nothing,
// and that rounding would otherwise stand against a strength that is rounding too.
double held(int L, const cdouble& z, double h) {
  return 4.0 * std::numeric_limits<float>::epsilon() * std::fabs(h) + heldHead(L, z, h);
}

// The leakage through boundary J of layer L at z as an element's own law counts it: its
// strength and the given leakage there. Other head-dependent elements on that boundary (an
// overlapping area element, a VAREL) leak beside it, not through its resistance; the rows hold
// only these two, and the checks measure what they impose.
double ownLeak(int L, int J, const cdouble& z, double strength) {
  return strength + SPLEAKGIVEND(L, J, z, 0.0);
}

// Element u's law at z, as its rows write it: the head difference across its boundary (less the
// density term), the resistance c in force and the leakage through it. h1 is the head in its
// layer (leaky: the layer above the bed), h2 the head below the bed, `given` the head its
// resistance holds to. Through a bed the given leakage is the mean of its two faces', once, as
// ARKNOWN takes it.
struct Law {
  double difference, resistance, leak;
  // The law's miss as a head.
  double miss() const { return difference - resistance * leak; }
  // As a leakage, as the convergence test takes it.
  double misfit() const { return difference / resistance - leak; }
};
Law lawAt(const Unknown& u, const cdouble& z, const Density& vd, double h1, double h2, double c,
          double given) {
  const double sigma = ARDATA.ARVAL[u.e][ARV_SIGMA];
  if (u.kind == ARK_LEAKY) {
    const int lb = u.layer, ll = lb + 1;
    const double G = (SPLEAKGIVEND(lb, ll, z, 0.0) + SPLEAKGIVEND(ll, ll, z, 0.0)) / 2.0;
    return {h2 - h1 - vd.v, c, sigma + G};
  }
  const double d = u.boundary == 1 ? h1 - given : -(h1 - given);
  return {d - vd.v, c, ownLeak(u.layer, u.layer + u.boundary - 1, z, sigma)};
}

}  // namespace

void ARITERCHK(LOGICAL& ok, double accuracy) {
  ok = LTRUE;
  if (ARDATA.NAREL == 0) return;
  ARSET.ARITERFLAG = LTRUE;
  const int nl = layersInUse(AQGETNLAYERS());
  double largest[3] = {0.0, 0.0, 0.0}, sum[3] = {0.0, 0.0, 0.0};
  double floor[3] = {0.0, 0.0, 0.0};  // the leakage of the heads the solve cannot resolve
  int tested[3] = {0, 0, 0};
  eachUnknown(nl, [&](const Unknown& u) {
    const float* v = ARDATA.ARVAL[u.e];
    const cdouble z = arControlPoint(u.e);
    const Density vd(u, z);
    double misfit = 0.0, c = 1.0;
    double rounding = 0.0;
    int slot = 2;
    if (u.kind != ARK_LEAKY) {
      const int L = u.layer;
      const double h = headAt(L, z, vd.on, vd.e1);
      float head = 0.0f;
      c = resistance(u.e, static_cast<float>(h), head);
      misfit = lawAt(u, z, vd, h, 0.0, c, head).misfit();
      rounding = held(L, z, h) + 4.0 * std::numeric_limits<float>::epsilon() * std::fabs(head);
      slot = u.kind == ARK_RES ? 0 : 1;
    } else {
      const int lb = u.layer, ll = lb + 1;
      const double hU = headAt(lb, z, vd.on, vd.e1), hL = headAt(ll, z, vd.on, vd.e2);
      c = v[ARV_RES1];
      misfit = lawAt(u, z, vd, hU, hL, c, 0.0).misfit();
      rounding = held(lb, z, hU) + held(ll, z, hL);
    }
    largest[slot] = std::max(largest[slot], beyondHeld(misfit, rounding, c));
    sum[slot] += std::fabs(v[ARV_SIGMA]);
    floor[slot] += noFlowLeak(rounding, c);
    ++tested[slot];
  });
  for (int s = 0; s < 3; ++s) {
    if (tested[s] == 0) {
      g_eq.ratio[s] = 0.0f;  // a kind no longer present never blocks convergence
      continue;
    }
    // No leakage at all (the heads stand at the given ones) is measured against the least
    // leakage the heads can tell from none. Skipping the kind would keep an earlier
    // iteration's ratio and never let it converge.
    g_eq.ratio[s] = static_cast<float>(
        convergenceRatio(largest[s], sum[s] / tested[s], floor[s] / tested[s]));
    writeLines(4, {kRatioTitles[s], "(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE=" +
                                        fmtE(g_eq.ratio[s], 13, 5)});
  }
  const float worst = std::max({g_eq.ratio[0], g_eq.ratio[1], g_eq.ratio[2]});
  ok = LF(!(worst > accuracy));
}

void ARITERRESET() {
  for (float& r : g_eq.ratio) r = 0.0f;
  arDryMemoryReset();
}

}  // namespace core

namespace core {

namespace {

constexpr int kLawCells = 8;  // a side of an element's cells

// z inside the quadrilateral of corners q (crossings of a ray to its right).
bool inside(const std::array<cdouble, 4>& q, const cdouble& z) {
  bool in = false;
  for (std::size_t k = 0; k < 4; ++k) {
    const cdouble a = q[k], b = q[(k + 1) % 4];
    if ((a.imag() > z.imag()) != (b.imag() > z.imag()) &&
        z.real() < a.real() + (z.imag() - a.imag()) * (b.real() - a.real()) / (b.imag() - a.imag()))
      in = !in;
  }
  return in;
}

}  // namespace

// An element holds one leakage over its whole area, which meets its law at the control point
// only: elsewhere the law's miss (lawheads.h) is the head difference less the resistance times
// that leakage. The first scan takes it halfway to each corner, where a gradient of the head in
// any direction shows, and beside wells near it; the dense scan on cells over the element.
void ARCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out) {
  if (ARDATA.NAREL == 0) return;
  eachUnknown(layersInUse(nlayers), [&](const Unknown& u) {
    const ArData& d = ARDATA;
    const int e = u.e;
    const cdouble zc = arControlPoint(e);
    const std::array<cdouble, 4> corner = {cdouble(d.ARZ[e][2]), cdouble(d.ARZ[e][3]),
                                           cdouble(d.ARZ[e][4]), cdouble(d.ARZ[e][5])};
    const double area = lawPolygonArea({corner.begin(), corner.end()});
    // The heads at the element's faces, as the convergence test takes them.
    const auto at = [&head](int L, const cdouble& z, const Density& vd, double elevation) {
      return vd.on ? SPHEADZD(L, z, elevation) : head(L, z);
    };
    SoMeasured m;
    LawLayers on;
    LawAt law;
    if (u.kind == ARK_LEAKY) {
      const int lb = u.layer, ll = lb + 1;
      const double c = d.ARVAL[e][ARV_RES1];
      on.lb = lb;
      law = [at, u, lb, ll, c](const cdouble& z) {
        const Density vd(u, z);
        const double hu = at(lb, z, vd, vd.e1), hl = at(ll, z, vd, vd.e2);
        return lawAcrossBed(lawAt(u, z, vd, hu, hl, c, 0.0).miss(), condTrans(lb, z, hu),
                            condTrans(ll, z, hl), c);
      };
    } else {
      const int L = u.layer;
      // The resistance and head the rows hold.
      float given = 0.0f;
      const double c = resistance(e, d.ARVAL[e][ARV_HUSED1], given);
      m.held = {given};
      on.L = L;
      law = [at, u, L, c, given](const cdouble& z) {
        const Density vd(u, z);
        const double h = at(L, z, vd, vd.e1);
        return LawValue{lawAt(u, z, vd, h, 0.0, c, given).miss(), condTrans(L, z, h) * c};
      };
    }
    const double far =
        std::abs(lawReference(on.L > 0 ? on.L : on.lb + 1, zc, std::sqrt(area)) - zc);
    // First: halfway to every corner, whichever is typed first.
    std::vector<cdouble> first;
    for (const cdouble& k : corner) first.push_back((zc + k) / 2.0);
    for (const cdouble& z : lawBesideWells(zc, kWellReach * std::sqrt(area)))
      if (inside(corner, z)) first.push_back(z);
    m.element = "AREA ELEMENT " + std::to_string(e);
    m.layer = u.layer;
    m.quantity = "HEAD OVER IT";
    m.remedy = "SMALLER AREA ELEMENTS";
    m.firstOver = [first, law, area, far] { return lawFirstScan(first, law, area, far); };
    m.denseOver = [corner, law, on](double) { return lawLargest(lawQuadCells(corner, kLawCells, law), on); };
    out.push_back(std::move(m));
  });
}

}  // namespace core
