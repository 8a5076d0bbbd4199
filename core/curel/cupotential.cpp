#include "core/curel/cupotential.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cukept.h"
#include "core/curel/cupools.h"
#include "core/numerics/complexops.h"
#include "core/shell/bridge.h"
#include "core/shell/modelcounter.h"

namespace core {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr cdouble kTwoPiI(0.0, 2.0 * std::numbers::pi);

// Point caches, each written and read by its own routine alone.
CuPointCache g_logz;    // CULOGZ: flags start, end
CuPointCache g_tiplog;  // CUTIPLOG: flags second, node

// The common final step.
cdouble finish(const cdouble& g, int i) {
  const cdouble omega = g * CUINV2PI;
  return cuDoublet(i) ? cdouble(omega.imag(), -omega.real()) : omega;
}

cdouble lambdaOf(const cdouble& Z, int i) { return Z + CUGETBIGG(i) * (Z * Z - 1.0); }

// log A + i alpha of element e.
cdouble logChord(int e) { return cdouble(std::log(CUGETSTRAIGHTLEN(e)), CUGETSLOPE(e)); }

// sum a[j] x^-j, j = 1..n (0 for an empty block).
template <class T>
cdouble series(const T* a, int n, const cdouble& x) {
  if (n <= 0) return 0.0;
  const cdouble w = 1.0 / x;
  cdouble p;
  if constexpr (std::is_same_v<T, double>)
    CPOLYRC(p, n, a, w);
  else
    CPOLY(p, n, a, w);
  return w * p;
}
cdouble poly(const cdouble* a, int n, const cdouble& x) {
  cdouble p;
  CPOLY(p, n, a, x);
  return p;
}
cdouble poly(const double* a, int n, const cdouble& x) {
  cdouble p;
  CPOLYRC(p, n, a, x);
  return p;
}

// |Z| > r and |Z| <= r by the squared modulus (r >= 0).
bool beyond(const cdouble& Z, double r) { return cx::norm2(Z) > r * r; }
bool within(const cdouble& Z, double r) { return cx::norm2(Z) <= r * r; }

bool curvedFar(const cdouble& Z) { return beyond(Z, CUFARRADIUS); }
bool tipFar(const cdouble& chi) { return beyond(2.0 * chi - 1.0, CUTIPSWITCH); }

}  // namespace

bool cuZoneKeepsOwnLog(int i, LOGICAL start, LOGICAL end) {
  if (isTrue(start)) {
    const int p = CUGETELTPREV(i);
    return !(p != 0 && isTrue(LFCUTIP(p)));
  }
  if (isTrue(end)) {
    const int q = CUGETELTNEXT(i + 1);
    return !(q != 0 && isTrue(LFCUTIP(q)));
  }
  return false;
}

namespace {

// Near curved form: c(BIGZ) + r(LAMBDA) CULOGZ. In a node zone CULOGZ takes log|z - node| out
// whole; of r(LAMBDA) log|z - node| only the node's own r goes, which the neighbour's cancels at a
// joint and which is 0 at a free end: the rest vanishes at the node and stays, so the form runs on
// into the zone without a step.
template <class Sets>
cdouble curvedNear(const cdouble& Z, int i, const Sets& f) {
  const cdouble L = lambdaOf(Z, i);
  cdouble logz;
  LOGICAL start, end;
  CULOGZ(logz, i, L, Z, start, end);
  const cdouble P = poly(f.r, f.nr, L);
  cdouble value = poly(f.c, f.nc, Z) + P * logz;
  if (!isTrue(start) && !isTrue(end)) return value;
  const double node = isTrue(start) ? -1.0 : 1.0;
  const double d = std::abs(Z - node) * CUGETSTRAIGHTLEN(i) / 2.0;
  if (d <= 0.0) return value;
  if (cuZoneKeepsOwnLog(i, start, end)) {
    const cdouble kept = (P - poly(f.r, f.nr, cdouble(node))) * std::log(d);
    return value + (isTrue(start) ? -kept : kept);
  }
  // Beside a tip element, whose own form drops its share at the node alike: the whole logarithm
  // less the node's own r log|z - node|.
  const cdouble own = poly(f.r, f.nr, cdouble(node)) * std::log(d);
  return poly(f.c, f.nc, Z) + P * cuCurvedLog(i, L, Z) + (isTrue(start) ? own : -own);
}

// Raw curved form: far series beyond 1.3 (its terms that matter there), else the near form.
cdouble curvedRaw(const cdouble& z, int i, const CuCurvedView& f) {
  cdouble Z;
  CMAPLOC(Z, z, f.z1, f.z2);
  if (curvedFar(Z)) return series(f.d, f.nd > 0 ? cuFarTerms(f.reach, f.nd, cx::norm2(Z)) : 0, Z);
  return curvedNear(Z, i, f);
}

// Near tip form: reg(CHI) + L root(CHI) s.
template <class Sets>
cdouble tipNear(const cdouble& chi, int i, const Sets& f) {
  LOGICAL second, node;
  const cdouble L = CUTIPLOG(chi, i, second, node);
  const cdouble s = CUTIPROOT(chi, i);
  const cdouble root = poly(f.root, f.nroot, chi);
  if (isTrue(node) && chi != 1.0) {
    // In the zone of the inner node: the whole logarithm less the node's own root(1)
    // log|z - node| (s is 1 there), which the neighbour's, curved or tip, cancels.
    return poly(f.reg, f.nreg, chi) + cuTipZoneLog(chi, s) * root * s -
           poly(f.root, f.nroot, cdouble(1.0)) * std::log(std::abs(chi - 1.0) * CUGETSTRAIGHTLEN(i));
  }
  return poly(f.reg, f.nreg, chi) + L * root * s;
}

// Raw tip form: far series beyond 3.5, else the near form.
cdouble tipRaw(const cdouble& z, int i, const CuTipSets& f) {
  const cdouble chi = CUTIPCHI(z, i);
  if (tipFar(chi)) return series(f.far, f.nfar, chi);
  return tipNear(chi, i, f);
}

cdouble curvedBasisRaw(const cdouble& z, int i, bool basisF, int m) {
  return curvedRaw(z, i, cuKeptBasis(i, basisF, m));
}
cdouble tipTableRaw(const cdouble& z, int i, int table) {
  CuTipSets f;
  cuTipTable(table, f);
  return tipRaw(z, i, f);
}

struct Blocks {
  int nearPtr, nearCnt, corPtr, corCnt, expPtr, expCnt;
};
Blocks blocksOf(int i, int k) {
  if (k == 0)
    return {CUGETNEARPTR(i), CUGETNEARCNT(i), CUGETFCORPTR(i),
            CUGETFCORCNT(i), CUGETFEXPPTR(i), CUGETFEXPCNT(i)};
  return {CUGETONEARPTR(k, i), CUGETONEARCNT(k, i), CUGETOFCORPTR(k, i),
          CUGETOFCORCNT(k, i), CUGETOFEXPPTR(k, i), CUGETOFEXPCNT(k, i)};
}

// Element i's blocks of order k (0: its total blocks), the far or the near ones as z needs.
cdouble curvedBlocksRaw(const cdouble& z, int i, int k) {
  const cdouble Z = cuBigZ(z, i);
  const Blocks b = blocksOf(i, k);
  CuCurvedSets f;
  if (curvedFar(Z)) {
    CUGETCOMPLEXV(b.expCnt, b.expPtr, f.d, CUWORK);
    return series(f.d, b.expCnt, Z);
  }
  f.nr = b.nearCnt;
  f.nc = b.corCnt;
  CUGETREALV(b.nearCnt, b.nearPtr, f.r, CUWORK);
  CUGETCOMPLEXV(b.corCnt, b.corPtr, f.c, CUWORK);
  return curvedNear(Z, i, f);
}
cdouble tipBlocksRaw(const cdouble& z, int i, int k) {
  const cdouble chi = CUTIPCHI(z, i);
  const Blocks b = blocksOf(i, k);
  CuTipSets f;
  if (tipFar(chi)) {
    CUGETREALV(b.expCnt, b.expPtr, f.far, CUWORK);
    return series(f.far, b.expCnt, chi);
  }
  f.nroot = b.nearCnt;
  f.nreg = b.corCnt;
  CUGETREALV(b.nearCnt, b.nearPtr, f.root, CUWORK);
  CUGETREALV(b.corCnt, b.corPtr, f.reg, CUWORK);
  return tipNear(chi, i, f);
}

// Tip element i of its present strengths, raw, from its kept blocks.
cdouble tipTotalRaw(const cdouble& z, int i) {
  if (i < 1 || i > CUMAXNODE) return tipBlocksRaw(z, i, 0);
  const CuTipView f = cuKeptTipTotal(i);
  const cdouble chi = CUTIPCHI(z, i);
  if (tipFar(chi)) return series(f.far, f.nfar, chi);
  return tipNear(chi, i, f);
}

}  // namespace

cdouble cuBigZ(const cdouble& z, int i) {
  cdouble Z;
  CMAPLOC(Z, z, CUGETNODEZ(i), CUGETNODEZ(i + 1));
  return Z;
}

bool cuDoublet(int i) { return isTrue(LFCUSTRKIND(CUGETISTRING(i), 1)); }

int cuTipNeighbour(int e) { return CUGETELTPREV(e) != 0 ? CUGETELTPREV(e) : CUGETELTNEXT(e + 1); }

bool cuTipJoinsTip(int e) {
  const int n = cuTipNeighbour(e);
  return n != 0 && isTrue(LFCUTIP(n));
}

namespace {

// The basis that spreads a string's total discharge over element i from its start node: curved
// F, or on a tip element (the last element of a string of tip elements) its inner-node basis.
cdouble totalBasisRaw(const cdouble& z, int i, int m) {
  if (!isTrue(LFCUTIP(i))) return curvedBasisRaw(z, i, true, m);
  const cdouble g = tipTableRaw(z, i, 1);
  return CUGETELTPREV(i) != 0 ? -g : g;
}

}  // namespace

void cuBasisSets(int i, bool basisF, int m, CuCurvedSets& f) {
  f.nr = CUREALTERMS;
  f.nc = CUNEARTERMS;
  f.nd = CUFARTERMS;
  if (basisF) {
    CUGETBFRV(f.nr, m, i, f.r, CUWORK);
    CUGETBFC1V(f.nc, m, i, f.c, CUWORK);
    CUGETBFC2V(f.nd, m, i, f.d, CUWORK);
  } else {
    CUGETBGRV(f.nr, m, i, f.r, CUWORK);
    CUGETBGC1V(f.nc, m, i, f.c, CUWORK);
    CUGETBGC2V(f.nd, m, i, f.d, CUWORK);
  }
}

void cuCurvedBlocks(int i, int k, CuCurvedSets& f) {
  const Blocks b = blocksOf(i, k);
  f.nr = b.nearCnt;
  f.nc = b.corCnt;
  f.nd = b.expCnt;
  CUGETREALV(b.nearCnt, b.nearPtr, f.r, CUWORK);
  CUGETCOMPLEXV(b.corCnt, b.corPtr, f.c, CUWORK);
  CUGETCOMPLEXV(b.expCnt, b.expPtr, f.d, CUWORK);
}

void cuTipTable(int table, CuTipSets& f) {
  f.nroot = f.nreg = CUTIPTERMS;
  f.nfar = CUTIPFARTERMS;
  std::copy_n(CUTIPROOTPOLY[table], CUTIPTERMS, f.root);
  std::copy_n(CUTIPREGPOLY[table], CUTIPTERMS, f.reg);
  std::copy_n(CUTIPFARCOEF[table], CUTIPFARTERMS, f.far);
}

void cuTipBlocks(int i, int k, CuTipSets& f) {
  const Blocks b = blocksOf(i, k);
  f.nroot = b.nearCnt;
  f.nreg = b.corCnt;
  f.nfar = b.expCnt;
  CUGETREALV(b.nearCnt, b.nearPtr, f.root, CUWORK);
  CUGETREALV(b.corCnt, b.corPtr, f.reg, CUWORK);
  CUGETREALV(b.expCnt, b.expPtr, f.far, CUWORK);
}

namespace {

// log((BIGZ - 1)/(BIGZ + 1)) with its cut moved onto curved element i.
cdouble curvedLog(int i, const cdouble& LAMBDA, const cdouble& BIGZ) {
  const cdouble plus = BIGZ + 1.0;
  cdouble value = cuLog((BIGZ - 1.0) * std::conj(plus) / std::norm(plus));
  if (BIGZ.real() > -1.0 && BIGZ.real() < 1.0) {
    const double h = CUGETDYMIMA(i);
    if (LAMBDA.imag() < 0.0 && value.imag() >= 0.0 && BIGZ.imag() <= h + CUNODETOL)
      value -= kTwoPiI;
    else if (LAMBDA.imag() >= 0.0 && value.imag() < 0.0 && BIGZ.imag() >= h - CUNODETOL)
      value += kTwoPiI;
  }
  return value;
}

}  // namespace

cdouble cuCurvedLog(int i, const cdouble& LAMBDA, const cdouble& BIGZ) {
  return curvedLog(i, LAMBDA, BIGZ);
}

void CULOGZ(cdouble& value, int i, const cdouble& LAMBDA, const cdouble& BIGZ, LOGICAL& start,
            LOGICAL& end) {
  if (g_logz.hit(BIGZ, i)) {
    value = g_logz.value;
    start = g_logz.flag1;
    end = g_logz.flag2;
    return;
  }
  const double alpha = CUGETSLOPE(i);
  start = end = LFALSE;
  // Off the node itself, in the zone of a node that joins no tip element, only the modulus of
  // log(z - node) is taken out: its angle stays, so a wall keeps its two sides up to the node.
  if (within(BIGZ + 1.0, CUNODETOL) && within(BIGZ + 1.0, cuNodeZoneLocal(i, i))) {
    start = LTRUE;
    const int p = CUGETELTPREV(i);
    const bool tip = p != 0 && isTrue(LFCUTIP(p));
    if (!tip && cx::norm2(BIGZ + 1.0) > 0.0) {
      value = curvedLog(i, LAMBDA, BIGZ) + std::log(std::abs(BIGZ + 1.0) * CUGETSTRAIGHTLEN(i) / 2.0);
    } else {
      value = cdouble(std::log(CUGETSTRAIGHTLEN(i)), alpha <= 0.0 ? alpha + kPi : alpha - kPi);
      if (tip) value -= (std::log(4.0) + logChord(p)) / 2.0;
    }
  } else if (within(BIGZ - 1.0, CUNODETOL) && within(BIGZ - 1.0, cuNodeZoneLocal(i + 1, i))) {
    end = LTRUE;
    const int q = CUGETELTNEXT(i + 1);
    const bool tip = q != 0 && isTrue(LFCUTIP(q));
    if (!tip && cx::norm2(BIGZ - 1.0) > 0.0) {
      value = curvedLog(i, LAMBDA, BIGZ) - std::log(std::abs(BIGZ - 1.0) * CUGETSTRAIGHTLEN(i) / 2.0);
    } else {
      value = -logChord(i);
      if (tip) {
        value += cdouble(0.0, alpha <= 0.0 ? kPi : -kPi);
        value += (std::log(4.0) + logChord(q)) / 2.0;
      }
    }
  } else {
    value = curvedLog(i, LAMBDA, BIGZ);
  }
  g_logz.store(BIGZ, i, value, start, end);
}

namespace {

// The zone an element at a node would take alone, in metres.
double ownZone(int e) {
  return CUNODETOL * CUGETSTRAIGHTLEN(e) * (isTrue(LFCUTIP(e)) ? 1.0 : 0.5);
}

}  // namespace

double cuNodeZone(int n) {
  // A millionth inside, so that a point typed at the zone's round distance from a joint of two
  // equal elements lies outside for both whatever their rounding.
  constexpr double kInside = 1.0 - 1.0e-6;
  const int p = CUGETELTPREV(n), q = CUGETELTNEXT(n);
  double r = 0.0;
  if (p != 0) r = ownZone(p);
  if (q != 0) r = p != 0 ? std::min(r, ownZone(q)) : ownZone(q);
  return r * kInside;
}

double cuNodeZoneLocal(int n, int e) {
  const double scale = isTrue(LFCUTIP(e)) ? CUGETSTRAIGHTLEN(e) : 0.5 * CUGETSTRAIGHTLEN(e);
  return cuNodeZone(n) / scale;
}

int cuTipInner(int e) { return CUGETELTPREV(e) != 0 ? e : e + 1; }

cdouble CUTIPCHI(const cdouble& z, int e) {
  cdouble a = CUGETNODEZ(e), b = CUGETNODEZ(e + 1);
  if (CUGETELTPREV(e) != 0) std::swap(a, b);
  return (z - a) / (b - a);
}

cdouble cuTipZoneLog(const cdouble& chi, const cdouble& s) {
  const cdouble plus = s + 1.0;
  return cuLog((chi - 1.0) / (plus * plus));
}

cdouble CUTIPROOT(const cdouble& CHI, int /*e*/) {
  cdouble s = cuSqrt(CHI);
  const bool strip = std::fabs(CHI.imag()) <= CUNODETOL && CHI.real() > -CUNODETOL;
  if (!strip && s.imag() <= 0.0) s = -s;
  return s;
}

cdouble CUTIPLOG(const cdouble& CHI, int e, LOGICAL& second, LOGICAL& node) {
  if (g_tiplog.hit(CHI, e)) {
    second = g_tiplog.flag1;
    node = g_tiplog.flag2;
    return g_tiplog.value;
  }
  cdouble L;
  if (within(CHI - 1.0, CUNODETOL) && within(CHI - 1.0, cuNodeZoneLocal(cuTipInner(e), e))) {
    // What remains at the inner node once log(z - node) is taken out: a curved neighbour
    // carries half of its real part, so a tip neighbour, which carries its own, leaves this
    // element the whole. The imaginary parts of two tip elements meet at the mean of the sides.
    L = -(std::log(4.0) + logChord(e)) / 2.0;
    if (cuTipJoinsTip(e)) L -= std::log(4.0 * CUGETSTRAIGHTLEN(e)) / 2.0;
    node = LTRUE;
  } else {
    const cdouble s = CUTIPROOT(CHI, e);
    L = cuLog((s - 1.0) / (s + 1.0));
    node = LFALSE;
  }
  second = LFALSE;
  g_tiplog.store(CHI, e, L, second, node);
  return L;
}

void PFCUBF(cdouble& omega, const cdouble& z, int i, int m) {
  omega = finish(curvedBasisRaw(z, i, true, m), i);
}

void PFCUBG(cdouble& omega, const cdouble& z, int i, int m) {
  omega = finish(curvedBasisRaw(z, i, false, m), i);
}

void PFTPBF(cdouble& omega, const cdouble& z, int i, int m) {
  if (m == 1) DUMPMODELANDSTOP("PFTPBF ERROR:  IMU = " + std::to_string(m));
  omega = finish(tipTableRaw(z, i, 0), i);
}

void PFTPBG(cdouble& omega, const cdouble& z, int i, int m) {
  cdouble g = tipTableRaw(z, i, m == 1 ? 1 : 2);
  if (m == 1) {
    if (CUGETELTPREV(i) != 0) g = -g;
  } else {
    g *= CUGETSTRAIGHTLEN(i);
  }
  omega = finish(g, i);
}

void CUPOTNODE(cdouble& omega, const cdouble& z, int p, int m, LOGICAL total) {
  if (isTrue(total)) {
    CUPOTQTOT(omega, z, p, m);
    return;
  }
  // Basis of node p on element e: curved F (p starts e) or G, tip G where p joins two elements,
  // tip F at the open end.
  auto basis = [&](int e, bool starts, bool joined) {
    cdouble part;
    if (!isTrue(LFCUTIP(e)))
      (starts ? PFCUBF : PFCUBG)(part, z, e, m);
    else
      (joined ? PFTPBG : PFTPBF)(part, z, e, m);
    return part;
  };
  const int e1 = CUGETELTPREV(p), e2 = CUGETELTNEXT(p);
  omega = 0.0;
  if (e1 != 0) omega = basis(e1, false, e2 != 0);
  if (e2 != 0) omega += basis(e2, true, e1 != 0);
}

bool cuInStartZone(const cdouble& z, int i) {
  if (isTrue(LFCUTIP(i))) {
    if (cuTipInner(i) != i) return false;
    const cdouble chi = CUTIPCHI(z, i);
    return within(chi - 1.0, CUNODETOL) && within(chi - 1.0, cuNodeZoneLocal(i, i));
  }
  const cdouble Z = cuBigZ(z, i);
  return within(Z + 1.0, CUNODETOL) && within(Z + 1.0, cuNodeZoneLocal(i, i));
}

void CUPOTQTOT(cdouble& omega, const cdouble& z, int i, int m) {
  const int e = CUGETELTPREV(i);
  const double rho = 1.0e-4 * (CUGETSTRAIGHTLEN(i) + (e != 0 ? CUGETSTRAIGHTLEN(e) : 0.0));
  const cdouble z1 = CUGETNODEZ(i);
  const bool isDoublet = cuDoublet(i);
  auto basisPart = [&](const cdouble& at) {
    const cdouble F = totalBasisRaw(at, i, m) * CUINV2PI;
    return isDoublet ? cdouble(F.imag(), -F.real()) : F;
  };
  // On a doublet string, whose basis turns away from the point sink, the total takes the value
  // at the shifted point over the radius rho.
  if (isDoublet && within(z - z1, rho)) {
    omega = basisPart(z1 + rho);
    return;
  }
  // The basis's logarithm at the node (curved F, or the inner-node basis of a tip element) is
  // the point sink's, of the other sign: in the node zone where the basis leaves out
  // log|z - node|, so does the point sink, and the two run on without a step.
  cdouble w = z == z1 ? cdouble(-std::log(rho), 0.0) : cuLog((z - z1) / rho);
  if (!isDoublet && z != z1 && cuInStartZone(z, i)) w -= std::log(std::abs(z - z1));
  if (e != 0 && isTrue(LFCUSTROPEN(CUGETISTRING(i)))) {
    const double alpha = CUGETSLOPE(e);
    if (alpha > w.imag() + kPi)
      w += kTwoPiI;
    else if (alpha < w.imag() - kPi)
      w -= kTwoPiI;
  }
  omega = w * CUINV2PI + basisPart(z);
  if (z == z1 && e != 0 && isTrue(LFCUTIP(e))) {
    // On the node F takes the node value it shares with the tip element, which pairs with the
    // tip's; paired with the point sink instead, F's own is the limit from its zone.
    const CuCurvedView f = cuKeptBasis(i, true, m);
    omega += poly(f.r, f.nr, cdouble(-1.0)) * (std::log(4.0) + logChord(e)) * (0.5 * CUINV2PI);
  }
}

void CUPOTCHEB(cdouble& omega, const cdouble& z, int i, int k) {
  if (isTrue(LFCUTIP(i)))
    CUPOTCHEBTP(omega, z, i, k);
  else
    CUPOTCHEBCU(omega, z, i, k);
}

void CUPOTCHEBCU(cdouble& omega, const cdouble& z, int i, int k) {
  omega = finish(curvedBlocksRaw(z, i, k), i);
}

void CUPOTCHEBTP(cdouble& omega, const cdouble& z, int i, int k) {
  omega = finish(tipBlocksRaw(z, i, k), i);
}

void CUPOTCURVE(cdouble& omega, const cdouble& z, int i) {
  if (i < 1 || i > CUMAXNODE) {
    omega = finish(curvedBlocksRaw(z, i, 0), i);
    return;
  }
  omega = finish(curvedRaw(z, i, cuKeptCurvedTotal(i)), i);
}

void CUPOTTIP(cdouble& omega, const cdouble& z, int i) {
  omega = finish(tipTotalRaw(z, i), i);
}

namespace {

cdouble elementPotential(const cdouble& z, int e) {
  cdouble omega;
  if (isTrue(LFCUTIP(e)))
    CUPOTTIP(omega, z, e);
  else
    CUPOTCURVE(omega, z, e);
  return omega;
}

cdouble unitTotal(const cdouble& z, int e) {
  cdouble omega;
  CUPOTQTOT(omega, z, e, 1);
  return omega;
}

}  // namespace

cdouble CUOMEGAGIVEN(int layer, const cdouble& z) {
  return cuFamilySum(layer, z, CuPart::Given, elementPotential, unitTotal);
}

cdouble CUOMEGADEP(int layer, const cdouble& z) {
  return cuFamilySum(layer, z, CuPart::Dependent, elementPotential, unitTotal);
}

cdouble CUOMEGASB(int /*box*/, int layer, const cdouble& z) {
  return cuFamilySum(layer, z, CuPart::SuperblockOpenTips, elementPotential, unitTotal);
}

}  // namespace core
