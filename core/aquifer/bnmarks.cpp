/*
 * Remembers, per polygon in BNSTATE, one point at a node and one on a side, and collects distinct
 * sides by group in BNSIDESTORE. Marks come either from a geometric test over the whole store,
 * which also locks them, or from a direct set for one polygon. The queries measure no distance:
 * they compare the point with the marked one by exact value, so a caller has to pass the same
 * coordinates that were marked. Sides go into one shared list, and each group reaches its own
 * through an index table.
 */
#include "core/aquifer/bnmarks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bnstore.h"
#include "core/output/plotprim.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

// Constant initialisation, so the store is ready before any run-time initialiser of another global
// could use it.
constinit BnSideStore BNSIDESTORE{};

namespace {

bool validPoly(int p) { return p >= 1 && p <= MAXBNPOLY; }

// Store index of side i of group g; 0 when either is out of range.
int sideIndex(int i, int g) {
  if (g < 1 || g > MAXBNGROUPS || i < 1 || i > MAXBNGSIDES) return 0;
  return BNSIDESTORE.IBNGSIDE[g][i];
}

bool anyLock(const LOGICAL* locks) {
  for (int p = 1; p <= BNSTORE.NBNPOLY; ++p)
    if (isTrue(locks[p])) return true;
  return false;
}

// The first polygon p and side j from a to b within d (see BNSETONSIDEBYENDS).
void findSideByEnds(const cdouble& a, const cdouble& b, int& j, int& p, double d) {
  // j and p are the caller's variables and serve as the loop counters, so the early return leaves
  // the match in them.
  const int polygons = BNSTORE.NBNPOLY;
  for (p = 1; p <= polygons; ++p) {
    const int n = BNNSIDES(p);
    for (j = 1; j <= n; ++j) {
      cdouble start, end;
      BNGETNODE(start, j, p);
      // BNGETNODE counts cyclically: for j = n this is node 1, so the closing side is tested too.
      BNGETNODE(end, j + 1, p);
      if (std::abs(a - start) < d && std::abs(b - end) < d) return;
    }
  }
  p = polygons + 1;
  j = 0;
}

}  // namespace

// Each polygon's old marks and locks are dropped first, so marks from an earlier point do not
// survive. The side loop does not stop at a hit: when several nodes or sides qualify, the one with
// the highest number is kept.
void BNMARKPOINT(const cdouble& z) {
  BnState& s = BNSTATE;
  for (int p = 1; p <= BNSTORE.NBNPOLY; ++p) {
    s.LBNATNODE[p] = s.LBNATLOCK[p] = s.LBNONSIDE[p] = s.LBNONLOCK[p] = LFALSE;
    const int n = BNNSIDES(p);
    for (int j = 1; j <= n; ++j) {
      cdouble node, next, local;
      BNGETNODE(node, j, p);
      BNGETNODE(next, j + 1, p);
      if (std::abs(z - node) < s.RBNTOLNODE[p]) {
        s.LBNATNODE[p] = s.LBNATLOCK[p] = LTRUE;
        s.ZBNATPOINT[p] = z;
        s.IBNATNODE[p] = j;
      }
      CMAPLOC(local, z, node, next);
      // In local coordinates the side runs from -1 to 1 on the real axis. On a side from 0 to 10,
      // the point 5 + 0.1i becomes 0.02i: the real part 0 is within the side, and 0.02 is compared
      // with the tolerance. The ends themselves (real part -1 or 1) do not count as on the side.
      if (std::abs(local.real()) < 1.0 && std::abs(local.imag()) < s.RBNTOLSIDE[p]) {
        s.LBNONSIDE[p] = s.LBNONLOCK[p] = LTRUE;
        s.ZBNONPOINT[p] = z;
        s.IBNONSIDE[p] = j;
      }
    }
  }
}

void BNCLEARMARKS() {
  BnState& s = BNSTATE;
  for (int p = 1; p <= BNSTORE.NBNPOLY; ++p)
    s.LBNATNODE[p] = s.LBNATLOCK[p] = s.LBNONSIDE[p] = s.LBNONLOCK[p] = LFALSE;
}

// One locked polygon is enough to keep the node marks of all polygons; side locks play no part
// here.
void BNCLEARATNODE() {
  BnState& s = BNSTATE;
  if (anyLock(s.LBNATLOCK)) return;
  for (int p = 1; p <= BNSTORE.NBNPOLY; ++p) s.LBNATNODE[p] = LFALSE;
}

void BNCLEARONSIDE() {
  BnState& s = BNSTATE;
  if (anyLock(s.LBNONLOCK)) return;
  for (int p = 1; p <= BNSTORE.NBNPOLY; ++p) s.LBNONSIDE[p] = LFALSE;
}

// The lock is left as it is, so a mark set here can be removed by BNCLEARATNODE as long as no node
// lock is set. Node n + 1 is stored as node 1, the form LFBNATNODE compares with.
void BNSETATNODE(const cdouble& z, LOGICAL mark, int i, int p) {
  if (!validPoly(p)) return;
  BnState& s = BNSTATE;
  s.LBNATNODE[p] = mark;
  s.IBNATNODE[p] = BNWRAPNODE(i, p);
  s.ZBNATPOINT[p] = z;
}

void BNSETONSIDE(const cdouble& z, int j, int p) {
  if (!validPoly(p)) return;
  BnState& s = BNSTATE;
  s.LBNONSIDE[p] = LTRUE;
  s.IBNONSIDE[p] = j;
  s.ZBNONPOINT[p] = z;
}

LOGICAL LFBNATNODE(const cdouble& z, int i, int p) {
  return LF(isTrue(LFBNANYNODE(z, p)) && BNWRAPNODE(i, p) == BNSTATE.IBNATNODE[p]);
}

// Exact equality is intended for the very point that was marked; a nearby point within the node
// tolerance answers false.
LOGICAL LFBNANYNODE(const cdouble& z, int p) {
  if (!validPoly(p)) return LFALSE;
  return LF(z == BNSTATE.ZBNATPOINT[p] && isTrue(BNSTATE.LBNATNODE[p]));
}

LOGICAL LFBNONSIDE(const cdouble& z, int j, int p) {
  return LF(isTrue(LFBNANYSIDE(z, p)) && j == BNSTATE.IBNONSIDE[p]);
}

LOGICAL LFBNANYSIDE(const cdouble& z, int p) {
  if (!validPoly(p)) return LFALSE;
  return LF(z == BNSTATE.ZBNONPOINT[p] && isTrue(BNSTATE.LBNONSIDE[p]));
}

// When no side matches, p is NBNPOLY + 1 and nothing is marked.
void BNSETONSIDEBYENDS(const cdouble& z, const cdouble& a, const cdouble& b, int& j, int& p,
                       double d) {
  findSideByEnds(a, b, j, p, d);
  if (p <= BNSTORE.NBNPOLY) BNSETONSIDE(z, j, p);
}

LOGICAL LFBNONSIDEBYENDS(const cdouble& z, const cdouble& a, const cdouble& b, int& j, int& p,
                         double d) {
  findSideByEnds(a, b, j, p, d);
  return p <= BNSTORE.NBNPOLY ? LFBNANYSIDE(z, p) : LFALSE;
}

void BNINITSIDES(int groups) {
  BnSideStore& s = BNSIDESTORE;
  s.NBNGROUPS = std::clamp(groups, 0, MAXBNGROUPS);
  for (int g = 1; g <= s.NBNGROUPS; ++g) s.NBNGSIDES[g] = 0;
}

void BNADDSIDE(const cdouble& p, const cdouble& q, LOGICAL& isNew, int& i, int g) {
  BnSideStore& s = BNSIDESTORE;
  isNew = LFALSE;
  i = 0;
  if (g < 1 || g > MAXBNGROUPS) return;
  for (int k = 1; k <= s.NBNGSIDES[g]; ++k) {
    const int t = s.IBNGSIDE[g][k];
    // Ends are compared exactly and in order, so q -> p is stored beside p -> q.
    if (s.ZBNSSTART[t] == p && s.ZBNSEND[t] == q) {
      i = k;
      return;
    }
  }
  // The new side goes right behind all sides of groups 1..g. With 3 sides in group 1 and 2 in
  // group 2, the next of group 2 gets t = 1 + 3 + 2 = 6. Adding to group 1 at that point would
  // give t = 4 and overwrite the first side of group 2.
  int t = 1;
  for (int h = 1; h <= g; ++h) t += s.NBNGSIDES[h];
  if (t > MAXBNGSIDES) {
    writeLines(3, {"+++maximum number of sides " + fmtI(MAXBNGSIDES, 6) +
                   " exceeded in bn module+++"});
    return;
  }
  isNew = LTRUE;
  i = ++s.NBNGSIDES[g];
  s.IBNGSIDE[g][i] = t;
  s.ZBNSSTART[t] = p;
  s.ZBNSEND[t] = q;
}

// Store indices start at 1, so index 0 can stand for no side, which gives the point 0.
void BNSIDESTART(cdouble& z, int i, int g) {
  const int t = sideIndex(i, g);
  z = t > 0 ? BNSIDESTORE.ZBNSSTART[t] : cdouble{};
}

void BNSIDEEND(cdouble& z, int i, int g) {
  const int t = sideIndex(i, g);
  z = t > 0 ? BNSIDESTORE.ZBNSEND[t] : cdouble{};
}

int BNSIDEINDEX(int i, int g) { return sideIndex(i, g); }

int BNNSIDESTOTAL() {
  const BnSideStore& s = BNSIDESTORE;
  int total = 0;
  for (int g = 1; g <= std::min<int>(s.NBNGROUPS, MAXBNGROUPS); ++g) total += s.NBNGSIDES[g];
  return total;
}

void BNDRAWSIDE(int i, int g) {
  cdouble a, b;
  BNSIDESTART(a, i, g);
  BNSIDEEND(b, i, g);
  const float start[2] = {static_cast<float>(a.real()), static_cast<float>(a.imag())};
  const float end[2] = {static_cast<float>(b.real()), static_cast<float>(b.imag())};
  PLMOVEDRAW(start, PLMOVE);
  PLMOVEDRAW(end, PLDRAW);
}

void BNWRITESIDES(int i, int g, int unit) {
  cdouble a, b;
  BNSIDESTART(a, i, g);
  BNSIDEEND(b, i, g);
  fioWriteLine(unit, "\"side\" \"\" " + fmtI(2, 8));
  bnWritePoint(unit, a);
  bnWritePoint(unit, b);
}

// The group number and the stored ends stay; later additions overwrite the ends from index 1 on.
void bnClearSideCounts() {
  std::fill(std::begin(BNSIDESTORE.NBNGSIDES), std::end(BNSIDESTORE.NBNGSIDES), 0);
}

}  // namespace core
