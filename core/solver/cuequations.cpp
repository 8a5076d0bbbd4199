#include "core/solver/cuequations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqsides.h"
#include "core/aquifer/aqsnap.h"
#include "core/arel/aquitard.h"
#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/culdis.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupools.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/elements/streamcut.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/contract.h"
#include "core/solver/convergence.h"
#include "core/solver/headpair.h"
#include "core/solver/module_state.h"
#include "core/solver/solver.h"

namespace core {

using namespace detail::cuequations;

namespace detail::cuequations {
CuEquations g_eq;
}  // namespace detail::cuequations

namespace {

bool drain(int type) { return type == CUTYPE_DRAIN || type == CUTYPE_QDRAIN; }
bool resistance(int type) { return type == CUTYPE_RES || type == CUTYPE_MRES; }

int freeCount(int n) {
  return (isTrue(LFCUNODEFREE(1, n)) ? 1 : 0) + (isTrue(LFCUNODEFREE(2, n)) ? 1 : 0);
}

// A string's total discharge is taken up alike by the elements of its span (from the element
// that holds the total to the last element that is no tip; a ring's every element): its column
// is the total's basis plus the value parameter of every inner node of the span times the share
// of the total still to come there. Typed the other way round, or a ring from another node, the
// column is the same function, so the heads do not depend on which end or node comes first.
struct TotalSpan {
  int first, last;
};
TotalSpan totalSpan(int s) {
  const int p = CUGETIQELT(s);
  int l = CUGETFIRSTELT(s) + CUGETNELT(s) - 1;
  if (l > p && isTrue(LFCUTIP(l))) --l;
  return {p, l};
}
// The coefficient of node n's value parameter in the total's column (0 off the span's inner nodes).
double totalShare(int s, int n) {
  const TotalSpan t = totalSpan(s);
  if (n <= t.first || n > t.last || !isTrue(LFCUNODEFREE(1, n))) return 0.0;
  return 1.0 - static_cast<double>(n - t.first) / static_cast<double>(t.last - t.first + 1);
}
// The elements whose control points the total's block holds: every element of the span, or
// only its two end elements where the span has more points than a block may hold.
struct TotalRows {
  TotalSpan span;
  bool all;
  bool operator()(int e) const {
    return all ? e >= span.first && e <= span.last : e == span.first || e == span.last;
  }
};
TotalRows totalRows(int s) {
  const TotalSpan t = totalSpan(s);
  int count = 0;
  for (int c = CUGETFIRSTCP(s); c < CUGETFIRSTCP(s) + CUGETNCP(s); ++c) {
    const int x = CUGETCPELT(c);
    if (x >= t.first && x <= t.last) ++count;
  }
  return {t, count <= MAXOVER};
}

// The string's groups in block order: visit(vars, on) with on(element) true for the elements
// whose control points the group holds.
template <class Visit>
void eachGroup(int s, Visit&& visit) {
  const int f = CUGETFIRSTELT(s), nn = CUGETNNODE(s);
  const bool open = isTrue(LFCUSTROPEN(s));
  for (int l = 1; l <= nn; ++l) {
    const int n = f + l - 1;
    const int v = freeCount(n);
    if (v == 0 || (!open && l == nn)) continue;
    const int prev = CUGETELTPREV(n), next = CUGETELTNEXT(n);
    visit(v, [&](int e) { return e == prev || e == next; });
  }
  if (isTrue(LFCUSTRFREEQ(s))) visit(1, totalRows(s));
  for (int e = f; e < f + CUGETNELT(s); ++e) {
    const int d = CUGETDOF(e);
    if (d > 0) visit(d, [&](int x) { return x == e; });
  }
}

// The control points of string s on the elements the group holds, in order.
template <class On, class F>
void eachPoint(int s, const On& on, F&& f) {
  const int c0 = CUGETFIRSTCP(s);
  for (int c = c0; c < c0 + CUGETNCP(s); ++c)
    if (on(CUGETCPELT(c))) f(c);
}

// Whether string s takes part: layer within first..last and not of given discharge.
bool taken(int s, int first, int last) {
  const int L = CUGETSTRLAYER(s);
  return L >= first && L <= last && CUGETSTRTYPE(s) != 7;
}

bool hasRow(int s, int c) { return !(drain(CUGETSTRTYPE(s)) && c == CUGETFIRSTCP(s)); }

// A closed impermeable wall in one layer, or in layers no aquitard data join: a constant added to
// its jump moves no water, only the level inside, which the flow rows leave to the rounding. The level row (in the first node's
// block, marked by AUXCPI -s) asks the jump's mean over the wall's length to be zero, so the
// level inside is the length-weighted mean of the potentials just outside; it is weighted to
// prevail over the flow rows' own small grip on the level. Where a condition of the solve sees
// the level (a potential inside) the row stays empty.
bool layersApart() {
  return AQGETNLAYERS() == 1 ||
         ATGETNRES() + ATGETNLEAKY() + ATGETNHEAD() + ATGETNMRES() + ATGETNMHEAD() == 0;
}
bool levelRow(int s) {
  return layersApart() && CUGETSTRTYPE(s) == CUTYPE_IMPERM && !isTrue(LFCUSTROPEN(s)) &&
         CUGETNELT(s) > 1 && isTrue(LFCUNODEFREE(1, CUGETFIRSTELT(s)));
}
constexpr double kLevelWeight = 1.0e3;

// The potential of closed string s at z for a unit jump at every free node: 1 (or -1) inside,
// 0 outside.
double unitLevel(int s, const cdouble& z) {
  double sum = 0.0;
  const int f = CUGETFIRSTELT(s);
  for (int n = f; n < f + CUGETNNODE(s); ++n) {
    if (!isTrue(LFCUNODEFREE(1, n))) continue;
    cdouble w;
    CUPOTNODE(w, z, n, 1, LFALSE);
    sum += w.real();
  }
  return sum;
}

// Whether a condition of the collection fixes the level inside string s: a potential at a point
// inside, or a difference of potentials across the wall.
bool levelFixed(int s, SoPointsIn ZCP, SoPointsIn ZCP2, SoIntsIn KINDCP) {
  const int ncp = soCollectedPoints();
  for (int i = 1; i <= ncp && static_cast<std::size_t>(i) < KINDCP.size(); ++i) {
    const SoCondition c = soCondition(KINDCP[i]);
    if (c.kind != SOKIND_POTENTIAL) continue;
    double r = unitLevel(s, ZCP[i]);
    if (c.difference) r -= unitLevel(s, ZCP2[i]);
    if (std::fabs(r) > 0.5) return true;
  }
  return false;
}

// The level row's entry of one column: the column's mean jump over the wall (Gauss points in the
// element parameter) over the mean element length, as the flow rows are about a jump over an
// element's length, times the weight.
template <class Strength>
double levelEntry(int s, Strength&& strength) {
  static constexpr double x[5] = {0.0, 0.5384693101056831, -0.5384693101056831,
                                  0.9061798459386640, -0.9061798459386640};
  static constexpr double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                  0.2369268850561891, 0.2369268850561891};
  const int f = CUGETFIRSTELT(s);
  double sum = 0.0, length = 0.0;
  for (int e = f; e < f + CUGETNELT(s); ++e)
    for (int h = 0; h < 2; ++h)  // each half of the element
      for (int q = 0; q < 5; ++q) {
        cdouble t = 0.5 * (x[q] + (h == 0 ? -1.0 : 1.0));
        const cdouble z = CUPOINTAT(t, e);
        // dLAMBDA/ds = |1 + 2 G BIGZ| 2 / chord.
        const double dsdl =
            CUGETSTRAIGHTLEN(e) / (2.0 * std::abs(1.0 + 2.0 * CUGETBIGG(e) * cuBigZ(z, e)));
        const double dl = 0.5 * w[q] * dsdl;
        sum += dl * strength(z, e);
        length += dl;
      }
  return length > 0.0 ? kLevelWeight * sum / (length * length) * CUGETNELT(s) : 0.0;
}

// One column's kernels at the row's point: potential at z and at the second point, discharge.
struct Kernels {
  cdouble omega, omega2, W;
};

// The linearised law of control point c as the known value takes it: potential lin + fac times
// the leakage.
void recordLaw(int c, double lin, double fac) {
  if (c < 1) return;
  const std::size_t n = static_cast<std::size_t>(c) + 1;
  if (g_eq.lin.size() < n) {
    g_eq.lin.resize(n, 0.0);
    g_eq.fac.resize(n, 0.0);
  }
  g_eq.lin[static_cast<std::size_t>(c)] = lin;
  g_eq.fac[static_cast<std::size_t>(c)] = fac;
}

// The leakage the last solve's linearised law asks at control point c for the potential phi
// there; false where none was recorded or the law was a head alone.
bool solvedLeakage(int c, double phi, double& leakage) {
  const std::size_t i = static_cast<std::size_t>(c);
  if (c < 1 || i >= g_eq.fac.size() || g_eq.fac[i] == 0.0) return false;
  leakage = (phi - g_eq.lin[i]) / g_eq.fac[i];
  return true;
}

}  // namespace

int cuFirstCP() { return g_eq.CUCPFIRST; }
int cuLastCP() { return g_eq.CUCPLAST; }

namespace {

// A given-head string's point on a property polygon's side (within the snapping length), where
// the potential jumps, of an element lying along the side moves off it to the element's left by
// a thousandth of the element's length (as a canal's does): its head is held in the aquifer there.
cdouble offSide(int s, int e, const cdouble& z) {
  const int L = CUGETSTRLAYER(s);
  const double len = CUGETARCLEN(e);
  if (!(len > 0.0)) return z;
  cdouble along;
  if (!aqOnSide(L, z, aqSnapTolerance(), &along)) return z;
  const cdouble dir = CUUNITTAN(z, e);
  if (std::fabs((dir * std::conj(along)).imag()) > 1e-3) return z;
  return z + cdouble(0.0, 1e-3 * len) * dir;
}

}  // namespace

CuPlaced cuPlacedPoint(int s, int c) {
  cdouble z = CUGETCPZ(c);
  const int e = CUGETCPELT(c);
  if (CUGETSTRTYPE(s) == CUTYPE_HEAD) z = offSide(s, e, z);
  return {z, e, hasRow(s, c)};
}

void CUPZCCP(int s, int c, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1, SoPoints ZCP2,
             SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts AUXCPI) {
  const int type = CUGETSTRTYPE(s);
  if (type == CUTYPE_GIVEN || !hasRow(s, c)) return;
  const int L = CUGETSTRLAYER(s);
  const cdouble z = cuPlacedPoint(s, c).z;
  cdouble z2 = 0.0;
  int kind = SOKIND_POTENTIAL;
  switch (type) {
    case CUTYPE_LEAKY:
    case CUTYPE_IMPERM:
    case CUTYPE_LDIS:
      z2 = CUUNITTAN(z, CUGETCPELT(c));
      kind = SOKIND_ACROSS;
      break;
    case CUTYPE_CRACK:
      z2 = CUUNITTAN(z, CUGETCPELT(c));
      kind = SOKIND_ALONG;
      break;
    case CUTYPE_DRAIN:
    case CUTYPE_QDRAIN:
      z2 = CUGETCPZ(CUGETFIRSTCP(s));
      kind = soDifference(SOKIND_POTENTIAL);
      break;
    default:
      break;
  }
  // A drain holds the head at its first point: the factors of each point's aquifer.
  double fac1 = 1.0, fac2 = 1.0;
  if (drain(type) && s >= 1 && s <= CUMAXSTR) {
    const SoHeadPair h = soHeadPair(L, z, L, z2, g_eq.heldHead[s]);
    fac1 = h.fac1;
    fac2 = h.fac2;
    g_eq.heldIterate[s] = g_eq.heldIterate[s] || !h.exact;
  }
  const int k =
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, L, fac1, z2, L, fac2,
                 kind);
  soSet(AUXCPI, k, c);
}

void CUPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts AUXCPI,
           SoInts BLKCP, SoInts BLKEQ, int& NBLK) {
  if (CUGETNSTR() == 0) return;
  g_eq.CUCPFIRST = soGet(BLKCP, NBLK);
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (!taken(s, first, nlayers)) continue;
    if (drain(CUGETSTRTYPE(s)) && s <= CUMAXSTR) {
      g_eq.heldHead[s] = std::numeric_limits<double>::quiet_NaN();
      g_eq.heldIterate[s] = false;
    }
    bool level = levelRow(s);
    eachGroup(s, [&](int vars, const auto& on) {
      eachPoint(s, on, [&](int c) {
        CUPZCCP(s, c, ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, AUXCPI);
      });
      if (level) {
        const cdouble z = CUGETNODEZ(CUGETFIRSTELT(s));
        const int L = CUGETSTRLAYER(s);
        const int k = soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, L,
                                 1.0, z, L, 1.0, SOKIND_FAMILY);
        soSet(AUXCPI, k, -s);
        level = false;
      }
      soCloseBlock(ncp, vars, BLKCP, BLKEQ, NBLK);
    });
  }
  g_eq.CUCPLAST = soGet(BLKCP, NBLK) - 1;
}

void CUKNOWNCP(int s, int c, int& ncp, SoReals BKNOWN) {
  const int type = CUGETSTRTYPE(s);
  if (type == CUTYPE_GIVEN || !hasRow(s, c)) return;
  const int L = CUGETSTRLAYER(s);
  const cdouble z = CUGETCPZ(c);
  const auto phiGiven = [L](const cdouble& p) { return SPOMEGAGIVEND(L, p).real(); };
  const auto uQg = [&] { return CUUNITTAN(z, CUGETCPELT(c)) * SPDISCHGIVEND(L, z); };
  double value = 0.0;
  switch (type) {
    case CUTYPE_LEAKY:
    case CUTYPE_IMPERM:
      value = -uQg().imag();
      break;
    case CUTYPE_CRACK:
      value = -uQg().real();
      break;
    case CUTYPE_DRAIN:
    case CUTYPE_QDRAIN: {
      const cdouble z2 = CUGETCPZ(CUGETFIRSTCP(s));
      double none = std::numeric_limits<double>::quiet_NaN();
      double& h0 = s <= CUMAXSTR ? g_eq.heldHead[s] : none;
      value = soHeadPairKnown(soHeadPair(L, z, L, z2, h0), phiGiven(z), phiGiven(z2));
      break;
    }
    case CUTYPE_HEAD: {
      const cdouble p = cuPlacedPoint(s, c).z;
      value = AQHEADTOPOT(L, CUGETCPHEAD(c), p) - phiGiven(p);
      break;
    }
    case CUTYPE_LDIS:
      value = -CUGETCPQ(c) - uQg().imag();
      break;
    default: {
      // The head condition linearised about the head last used, with slope T = F/R taken
      // directly (no division by the resistance).
      const double F = CUCPRESIST(z, L, type, c, 1);
      const double h = CUGETCPHEAD(c), hu = CUGETCPHUSED(c);
      const double Ng = SPLEAKGIVEND(L, L, z, SPSURFD(L, z));
      const double lin = AQHEADTOPOT(L, hu, z) + AQTRANS(L, hu, z) * (h - hu);
      value = lin - phiGiven(z) + F * Ng;
      recordLaw(c, lin, F);
      break;
    }
  }
  soPutKnown(ncp, BKNOWN, value);
}

void CUKNOWN(int nlayers, SoReals BKNOWN, int& ncp) {
  std::fill(g_eq.fac.begin(), g_eq.fac.end(), 0.0);  // laws of an earlier model count no more
  if (CUGETNSTR() == 0) return;
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (!taken(s, 1, nlayers)) continue;
    bool level = levelRow(s);
    eachGroup(s, [&](int, const auto& on) {
      eachPoint(s, on, [&](int c) { CUKNOWNCP(s, c, ncp, BKNOWN); });
      if (level) soPutKnown(ncp, BKNOWN, 0.0);
      level = false;
    });
  }
}

LOGICAL CUOWNCP(int auxcpi, int icp, int i, int& c, int& e) {
  if (icp < g_eq.CUCPFIRST || icp > g_eq.CUCPLAST || auxcpi < 1 || auxcpi > CUMAXCP)
    return LFALSE;
  c = auxcpi;
  e = CUGETCPELT(c);
  return LF(e != 0 && (e == CUGETELTPREV(i) || e == CUGETELTNEXT(i)));
}

void CUROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double&,
           SoIntsIn AUXCPI, SoInts CPFLAG, SoInts UNFLAG) {
  if (CUGETNSTR() == 0) return;
  soSet(CPFLAG, icp, LFALSE);
  const SoPoint p = soReadPoint(icp, ZCP, ZCP2, LAYCP1, LAYCP2, KINDCP);
  const cdouble z = p.z;
  const int k = p.cond.kind;
  const int aux = soGet(AUXCPI, icp);

  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (!taken(s, 1, nlayers)) continue;
    const int L = CUGETSTRLAYER(s), type = CUGETSTRTYPE(s);
    // A flow between two points leaves out the water the string takes up where the segment
    // between them crosses it: the jump of each column's stream function there.
    constexpr int kMaxCross = 64;
    cdouble before[kMaxCross], after[kMaxCross];
    const bool flowRow = k == SOKIND_STREAM && p.cond.difference && L == p.lay1 && L == p.lay2;
    const int ncross = flowRow && CUGETNELT(s) >= 1 && !cuDoublet(CUGETFIRSTELT(s))
                           ? CUSTRINGCROSSINGS(s, p.z, p.z2, before, after, kMaxCross)
                           : 0;
    // One column: the kernels, the adjacency node and the corrections of the own law.
    enum class Col { Node, Total, Cheb };
    const bool fixedLevel = k == SOKIND_FAMILY && aux == -s && levelFixed(s, ZCP, ZCP2, KINDCP);
    // The total's column adds add1, add2: its share of the node columns (totalShare).
    const auto column = [&](Col col, int idx, int par, int node, double add1 = 0.0,
                            double add2 = 0.0) {
      double r1 = 0.0, r2 = 0.0;
      if (k == SOKIND_FAMILY) {
        // The level row of a closed wall: its mean jump (nothing of other strings).
        if (aux == -s && !fixedLevel && col != Col::Total)
          r1 = levelEntry(s, [&](const cdouble& at, int e) {
            return col == Col::Node ? CUSTRNODE(at, e, idx, par) : CUSTRCHEB(at, e, idx, par);
          });
        r1 += add1;
        r2 += add2;
        soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
        return std::pair{r1, r2};
      }
      const auto potential = [&](const cdouble& at) {
        cdouble w;
        if (col == Col::Cheb)
          CUPOTCHEB(w, at, idx, par);
        else
          CUPOTNODE(w, at, idx, par, LF(col == Col::Total));
        return w;
      };
      soUnitRow(
          p.cond, L, p.lay1, p.lay2, p.z, p.z2,
          [&](const cdouble& at) { return potential(at).real(); },
          [&](const cdouble& at) { return potential(at).imag(); },
          [&](const cdouble& at) {
            cdouble W;
            if (col == Col::Cheb)
              CUDISCHCHEB(W, at, idx, par);
            else
              CUDISCHNODE(W, at, idx, par, LF(col == Col::Total));
            return W;
          },
          r1, r2);
      // A total discharge: the flow between two points, not the jump on its cut.
      if (col == Col::Total && flowRow) r2 -= CUSTREAMCUT(s, p.z, p.z2);
      for (int x = 0; x < ncross; ++x)
        r2 += potential(after[x]).imag() - potential(before[x]).imag();
      int c = 0, e = 0;
      if (L == p.lay1 && isTrue(CUOWNCP(aux, icp, node, c, e))) {
        const double kc =
            type == CUTYPE_LEAKY || type == CUTYPE_CRACK ? AQCOND(L, CUGETCPZ(c)) : 0.0;
        if (k == SOKIND_POTENTIAL && resistance(type)) {
          const double S = col == Col::Node    ? CURESNODE(z, e, idx, par, c)
                           : col == Col::Total ? CURESQTOT(z, e, idx, par, c)
                                               : CURESCHEB(z, e, idx, par, c);
          r1 -= S * CUCPRESIST(z, L, type, c, 2);
        } else if (k == SOKIND_ACROSS && type == CUTYPE_LEAKY && col != Col::Total) {
          const double S = col == Col::Node ? CUSTRNODE(z, e, idx, par)
                                            : CUSTRCHEB(z, e, idx, par);
          r1 = soWallLaw<double>(k, r1, S, kc, CUGETCPRES(c, 1), 0.0);
        } else if (k == SOKIND_ALONG && type == CUTYPE_CRACK && col != Col::Total) {
          const double S = col == Col::Node ? CUSTRNODE(z, e, idx, par)
                                            : CUSTRCHEB(z, e, idx, par);
          r1 = soWallLaw<double>(k, r1, S, kc, 0.0, CUGETCPTRANS(c));
        } else if (k == SOKIND_ACROSS && type == CUTYPE_LDIS) {
          LOGICAL flag = LFALSE;
          const double v = col == Col::Node    ? CULDISNODE(z, e, idx, par, flag)
                           : col == Col::Total ? CULDISQTOT(z, e, idx, par, flag)
                                               : CULDISCHEB(z, e, idx, par, flag);
          if (isTrue(flag)) r1 = v;
        }
      }
      r1 += add1;
      r2 += add2;
      soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
      return std::pair{r1, r2};
    };

    const int f = CUGETFIRSTELT(s);
    const bool freeQ = isTrue(LFCUSTRFREEQ(s));
    double share1 = 0.0, share2 = 0.0;
    for (int n = f; n < f + CUGETNNODE(s); ++n)
      for (int m = 1; m <= 2; ++m) {
        if (!isTrue(LFCUNODEFREE(m, n))) continue;
        const auto [r1, r2] = column(Col::Node, n, m, n);
        const double a = freeQ && m == 1 ? totalShare(s, n) : 0.0;
        share1 += a * r1;
        share2 += a * r2;
      }
    if (freeQ) {
      const int p = CUGETIQELT(s);
      column(Col::Total, p, 1, p, share1, share2);
    }
    for (int e = f; e < f + CUGETNELT(s); ++e)
      for (int t = 1; t <= CUGETDOF(e); ++t) column(Col::Cheb, e, t, e);
  }
}

void CUSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  if (CUGETNSTR() == 0) return;
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (!taken(s, 1, nlayers)) continue;
    const int f = CUGETFIRSTELT(s), last = f + CUGETNNODE(s) - 1;
    for (int n = f; n <= last; ++n)
      for (int m = 1; m <= 2; ++m)
        CUPUTSTRENGTH(m, n, isTrue(LFCUNODEFREE(m, n)) ? soTakeValue(ncol, ROWSOL) : 0.0);
    if (!isTrue(LFCUSTROPEN(s)) && last > f)
      for (int m = 1; m <= 2; ++m) CUPUTSTRENGTH(m, last, CUGETSTRENGTH(m, f));
    if (isTrue(LFCUSTRFREEQ(s))) {
      const double Q = soTakeValue(ncol, ROWSOL);
      CUPUTQTOT(s, Q);
      for (int n = f + 1; n < last; ++n) CUPUTSTRENGTH(1, n, CUGETSTRENGTH(1, n) + totalShare(s, n) * Q);
    }
    for (int e = f; e < f + CUGETNELT(s); ++e)
      for (int t = 1; t <= CUGETDOF(e); ++t) CUPUTCHEB(t, e, soTakeValue(ncol, ROWSOL));
  }
  for (int s = 1; s <= CUGETNSTR(); ++s)
    if (taken(s, 1, nlayers)) CUCOEFS(s);
}

double cuStringLeakage(int s, const cdouble& z, int e, int c) {
  const int f = CUGETFIRSTELT(s), last = f + CUGETNELT(s) - 1;
  const int count = isTrue(LFCUSTROPEN(s)) ? CUGETNNODE(s) : CUGETNELT(s);
  double sum = 0.0;
  for (int q = 1; q <= count; ++q) {
    const int i = f + q - 1;
    if (i != e && i != e + 1 && !(i == f && e == last)) continue;  // nodes of other elements
    const bool tip = (q == 1 && isTrue(LFCUTIP(i))) || (q == count && isTrue(LFCUTIP(last)));
    if (tip) {
      sum += CUGETSTRENGTH(2, i) * CURESNODE(z, e, i, 2, c);
    } else {
      sum += CUGETSTRENGTH(1, i) * CURESNODE(z, e, i, 1, c) +
             CUGETSTRENGTH(2, i) * CURESNODE(z, e, i, 2, c);
    }
  }
  if (CUGETIQELT(s) == e) sum += CUGETQTOT(s) * CURESQTOT(z, e, e, 1, c);
  for (int k = 1; k <= CUGETDOF(e); ++k) sum += CUGETCHEB(k, e) * CURESCHEB(z, e, e, k, c);
  return sum;
}

double CUACCURACY(const cdouble& z, int e, int L, int c) {
  for (int n = 1; n <= CUGETNSTR(); ++n) {
    const int f = CUGETFIRSTELT(n);
    if (e < f || e >= f + CUGETNELT(n)) continue;
    return CUGETSTRLAYER(n) == L && resistance(CUGETSTRTYPE(n)) ? cuStringLeakage(n, z, e, c)
                                                                 : 0.0;
  }
  return 0.0;
}

void CUITERCHK(LOGICAL& ok, double accuracy) {
  CUSTATE.LCALCHEAD = LTRUE;
  ok = LTRUE;
  if (CUGETNSTR() == 0) return;
  // A drain string linearised about a head: met once the head at its first point stays there.
  bool drainsMet = true;
  for (int s = 1; s <= std::min(CUGETNSTR(), CUMAXSTR); ++s) {
    if (!drain(CUGETSTRTYPE(s)) || !g_eq.heldIterate[s]) continue;
    const double h = SPHEADD(CUGETSTRLAYER(s), CUGETCPZ(CUGETFIRSTCP(s)));
    drainsMet = drainsMet && std::fabs(h - g_eq.heldHead[s]) <= accuracy;
  }
  ok = LF(drainsMet);
  bool any = false;
  double largest = 0.0;
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    const int type = CUGETSTRTYPE(s);
    if (!resistance(type)) continue;
    any = true;
    const int L = CUGETSTRLAYER(s), c0 = CUGETFIRSTCP(s), m = CUGETNCP(s);
    if (m <= 0) continue;
    const auto flux = [&](int c) {
      const cdouble z = CUGETCPZ(c);
      return CUACCURACY(z, CUGETCPELT(c), L, c) + SPLEAKGIVEND(L, L, z, SPSURFD(L, z));
    };
    double avg = 0.0;
    for (int c = c0; c < c0 + m; ++c) avg += std::fabs(flux(c));
    avg /= m;
    double worst = 0.0, floor = 0.0;  // floor: the leakage of the heads the solve cannot resolve
    int measured = 0;
    for (int c = c0; c < c0 + m; ++c) {
      const cdouble z = CUGETCPZ(c);
      const double phi = SPPHID(L, z);
      const double h = AQPOTTOHEAD(L, phi, z);
      const double R =
          type == CUTYPE_MRES && CUGETCPSEPHEAD(c) < h ? CUGETCPRES(c, 2) : CUGETCPRES(c, 1);
      // Without resistance the condition is the head itself, which the solve meets exactly.
      if (R == 0.0) continue;
      // What the iteration leaves: the leakage the law asks at the new heads less the one the
      // solved linearisation asks. The string's leakage itself meets the latter only as well
      // as its order and control points let it (a least-squares fit), which no further solve
      // changes; the condition check measures that. Without a recorded law, the leakage.
      const double law = (h - CUGETCPHEAD(c)) / R;
      double solved = 0.0;
      const bool linear = solvedLeakage(c, phi, solved);
      const double misfit = std::fabs(law - (linear ? solved : flux(c)));
      // A misfit within what the solve resolves of the heads and potentials it compares is
      // none: a string whose head is the aquifer's own carries nothing, and its rounding would
      // stand against a mean flux that is rounding too. The recorded head holds the constant
      // of the solve before.
      const double eps = 64.0 * std::numeric_limits<double>::epsilon();
      const double heads = heldHead(L, z, h) + heldHead(L, z, CUGETCPHEAD(c));
      double rounding = heads / std::fabs(R);
      if (linear) {
        const std::size_t i = static_cast<std::size_t>(c);
        rounding += eps * (std::fabs(phi) + std::fabs(g_eq.lin[i])) / std::fabs(g_eq.fac[i]);
      }
      worst = std::max(worst, std::max(0.0, misfit - rounding));
      floor += noFlowLeak(heads, R);
      ++measured;
    }
    // No leakage at all is measured against the least leakage the heads can tell from none.
    if (measured > 0) largest = std::max(largest, convergenceRatio(worst, avg, floor / measured));
  }
  if (!any) return;
  ok = LF(drainsMet && largest <= accuracy);
  writeLines(2, {"CU REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH" + fmtE(accuracy, 13, 5) +
                     fmtE(largest, 13, 5)});
}

bool cuConditionsValid() {
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    const int type = CUGETSTRTYPE(s);
    if (type != CUTYPE_LEAKY && type != CUTYPE_CRACK && !resistance(type)) continue;
    const int c0 = CUGETFIRSTCP(s);
    for (int c = c0; c < c0 + CUGETNCP(s); ++c) {
      const double v = type == CUTYPE_LEAKY   ? CUGETCPRES(c, 1)
                       : type == CUTYPE_CRACK ? CUGETCPTRANS(c)
                                              : CUGETCPWIDTH(c);
      if (!(v > 0.0)) {
        writeLines(3, {"+++CURVILINEAR STRING" + fmtI(s, 4) +
                       " HAS A WIDTH, RESISTANCE OR TRANSMISSIVITY <= ZERO+++"});
        return false;
      }
    }
  }
  return true;
}

}  // namespace core
