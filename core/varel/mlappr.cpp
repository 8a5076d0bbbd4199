/*
 * Builds the coefficient tables that let the approximate sums evaluate a whole contour at once
 * instead of element by element. MLAPPRALLOC sizes the pair tables and MLAPPRPUT fills them;
 * MLAPPRSUMGIVEN and MLAPPRSUMDEP then weight them by strength into the contour tables, while
 * MLAPPRLOAD copies one element's blocks for single-element use. All of it lives in the global
 * MLAPPR, with block strides taken from the current MLSET.M and MLSET.FTER, so the orders must not
 * change between filling and reading. MLAPPRSUMGIVEN clears head-dependent contours too, so
 * MLAPPRSUMDEP has to run after it.
 */
#include "core/varel/mlappr.h"

#include <algorithm>
#include <new>

#include "core/aquifer/aqdata.h"
#include "core/numerics/chebyshev.h"
#include "core/shell/binrec.h"
#include "core/shell/lines.h"
#include "core/varel/mlvalues.h"
#include "core/varel/module_state.h"

namespace core {

using namespace detail::mlappr;

MlApprData MLAPPR;

namespace {

using cvec = std::vector<cdouble>;

// Swapping with an empty vector gives the memory back, which clear() would not. A table not marked
// allocated leaves status untouched.
void release(cvec& table, bool& allocated, int& status) {
  if (!allocated) return;
  cvec().swap(table);
  allocated = false;
  status = 0;
}

}  // namespace

namespace detail::mlappr {
void releaseAll(int& status) {
  release(MLAPPR.pairA, MLAPPR.allocA, status);
  release(MLAPPR.pairB, MLAPPR.allocB, status);
  release(MLAPPR.pairF, MLAPPR.allocF, status);
}
}  // namespace detail::mlappr

namespace {

// Allocates the three tables with the given lengths (1-based, zero-filled).
void allocate(int na, int nb, int nf, int& status) {
  MlApprData& t = MLAPPR;
  const std::pair<cvec*, bool*> tables[3] = {
      {&t.pairA, &t.allocA}, {&t.pairB, &t.allocB}, {&t.pairF, &t.allocF}};
  const int sizes[3] = {std::max(na, 0), std::max(nb, 0), std::max(nf, 0)};
  for (int n = 0; n < 3; ++n) {
    try {
      // One entry more than the length, because entry 0 is unused. If a later table fails, the
      // earlier ones stay allocated and flagged.
      tables[n].first->assign(static_cast<std::size_t>(sizes[n]) + 1, cdouble(0.0));
      *tables[n].second = true;
      status = 0;
    } catch (const std::bad_alloc&) {
      status = 1;
      writeLines(3, {"+++error: required storage could not be allocated", "insufficient memory+++"});
      return;
    }
  }
}

// Adds n values of a pair table from entry from, times s, to a contour table from entry to;
// entries outside the pair table count as 0.
void addScaled(cdouble* to, const cvec& pair, int from, int n, double s) {
  for (int j = 0; j < n; ++j) {
    const int src = from + j;
    if (src >= 1 && static_cast<std::size_t>(src) < pair.size()) to[j] += s * pair[src];
  }
}

// One build of the contour tables: the contour part once per contour, the element part per
// element.
struct SumBuild {
  // Guards only the contour part. Nothing guards the element part, so an element passed to add()
  // twice counts twice.
  bool contourDone[MAXMLCONT + 1] = {};

  void add(int e) {
    MlApprData& t = MLAPPR;
    const int M = MLSET.M, nf = MLSET.FTER;
    const int c = MLGETCONT(e), i = MLGETZMPTRPTR(e);
    if (c < 1 || c > MAXMLCONT) return;
    const double s = MLGETSTRENGTH(e), cs = MLGETCONTSTR(c);
    const int ns = MLGETNCONTSIDE(c), before = MLGETSUMOFSIDES(c - 1);
    for (int k = 1; k <= ns; ++k) {
      const int g = before + k;
      if (g > MAXMLTOTSIDES) return;
      // Side blocks lie end to end: with M = 4, side g = 3 has its A block at entries 11 to 15 and
      // its B block at 9 to 12.
      cdouble* A = t.contA + (M + 1) * (g - 1) + 1;
      cdouble* B = t.contB + M * (g - 1) + 1;
      cdouble* F = t.contF + nf * (g - 1) + 1;
      if (!contourDone[c]) {
        cdouble sa[3];
        MLGETSIDESERAS(1, g, 3, sa);
        for (int m = 0; m < 3; ++m) A[m] += cs * sa[m];
        cdouble w;
        MLGETZSIDECEN(w, g);
        const double c2 = MLGETSIDECOEF2(g);
        // The contour constant reaches only the first two B terms and the first three A terms, so
        // M must be at least 2.
        B[0] -= 4.0 * cs * c2 * std::conj(w);
        B[1] += 2.0 * cs * c2;
        cdouble mom[MLAPPRMAXF];
        CPOLYMOMENTS(3, nf, sa, mom);
        for (int m = 0; m < nf; ++m) F[m] += cs * mom[m];
        // Set only at the last side, so the first element carries the constant to every side. On a
        // four-sided contour, the second element then adds pair values only.
        if (k == ns) {
          contourDone[c] = true;
          t.SINKCOEF[c] += cs * MLGETSIDEVAL(c);
        }
      }
      const int p = mlPairNumber(i, k, c);
      addScaled(A, t.pairA, (M + 1) * (p - 1) + 1, M + 1, s);
      addScaled(B, t.pairB, M * (p - 1) + 1, M, s);
      addScaled(F, t.pairF, nf * (p - 1) + 1, nf, s);
    }
    // Point values are numbered through all contours, so position i is offset by the points of the
    // contours before c.
    t.SINKCOEF[c] += s * MLGETGVAL(MLGETSUMOFPOINTS(c - 1) + i);
  }

  template <int N>
  void addList(const MlList<N>& list, bool skipExtra) {
    for (int n = 1; n <= std::min<int>(list.n, N); ++n) {
      const int e = list.e[n];
      if (e < 1 || e > MAXMLELEM) continue;
      if (skipExtra && isTrue(MLDATA.PAREST[e])) continue;
      add(e);
    }
  }
};

// Clears the three contour-table blocks and the point-sink coefficient of contour c.
void clearContour(int c) {
  MlApprData& t = MLAPPR;
  const int M = MLSET.M, nf = MLSET.FTER;
  const int first = MLGETSUMOFSIDES(c - 1) + 1;
  const int last = std::min(MLGETSUMOFSIDES(c - 1) + MLGETNCONTSIDE(c), MAXMLTOTSIDES);
  for (int g = first; g <= last; ++g) {
    std::fill_n(t.contA + (M + 1) * (g - 1) + 1, M + 1, cdouble(0.0));
    std::fill_n(t.contB + M * (g - 1) + 1, M, cdouble(0.0));
    std::fill_n(t.contF + nf * (g - 1) + 1, nf, cdouble(0.0));
  }
  t.SINKCOEF[c] = 0.0;
}

int layersInUse() { return std::clamp(AQGETNLAYERS(), 0, MAXMLLAYER); }

}  // namespace

// Callers check this before touching the fixed arrays: a larger order would run past the blocks
// and the local moment array.
bool mlApprOrdersFit() {
  return MLSET.M >= 2 && MLSET.M <= MLAPPRMAXB && MLSET.FTER >= 1 && MLSET.FTER <= MLAPPRMAXF;
}

MlSideBlocks mlWorkBlocks(int k) {
  const MlApprData& t = MLAPPR;
  const int M = MLSET.M, nf = MLSET.FTER;
  return {t.workA + (M + 1) * (k - 1) + 1, t.workB + M * (k - 1) + 1, t.workF + nf * (k - 1) + 1};
}

// No range check: g starts at 1 and must stay within MAXMLTOTSIDES.
MlSideBlocks mlContourBlocks(int g) {
  const MlApprData& t = MLAPPR;
  const int M = MLSET.M, nf = MLSET.FTER;
  return {t.contA + (M + 1) * (g - 1) + 1, t.contB + M * (g - 1) + 1, t.contF + nf * (g - 1) + 1};
}

// Sides run fastest within a position. With 12 pairs in earlier contours and 4 sides here,
// position 2, side 3 is pair 12 + 4 + 3 = 19.
int mlPairNumber(int i, int k, int c) {
  return MLGETCONTPROD(c - 1) + (i - 1) * MLGETNCONTSIDE(c) + k;
}

void MLAPPRALLOC(int& status) {
  status = 0;
  releaseAll(status);
  const int c = std::max(MLDATA.NCONT, 1);
  // The last side of the last position of the last contour has the highest pair number, which is
  // therefore the number of pairs.
  const long P = mlPairNumber(MLGETNCONTPT(c), MLGETNCONTSIDE(c), c);
  const long M = MLSET.M, nf = MLSET.FTER;
  allocate(static_cast<int>((M + 1) * P), static_cast<int>(M * P), static_cast<int>(nf * P), status);
}

void MLAPPRPUT(int table, int i, int k, int c, const double* values, int n, int pass) {
  MlApprData& t = MLAPPR;
  const int p = mlPairNumber(i, k, c);
  cvec* pair = nullptr;
  int* fill = nullptr;
  int s = 0;
  switch (table) {
    case 1: pair = &t.pairA, fill = &t.fillA, s = (MLSET.M + 1) * (p - 1) + 1; break;
    case 2: pair = &t.pairB, fill = &t.fillB, s = MLSET.M * (p - 1) + 1; break;
    case 3: pair = &t.pairF, fill = &t.fillF, s = MLSET.FTER * (p - 1) + 1; break;
    default: return;
  }
  for (int j = 0; j < n; ++j) {
    const int at = s + j;
    if (at < 1 || static_cast<std::size_t>(at) >= pair->size()) continue;
    cdouble& v = (*pair)[at];
    // Pass 1 overwrites the whole value and zeroes the imaginary part, so it must come before the
    // pass that adds imaginary parts.
    v = pass == 1 ? cdouble(values[j], 0.0) : cdouble(v.real(), v.imag() + values[j]);
  }
  *fill = n > 0 ? s + n - 1 : s - 1;
}

void MLAPPRLOAD(int i, int c) {
  if (!mlApprOrdersFit()) return;
  MlApprData& t = MLAPPR;
  const int M = MLSET.M, nf = MLSET.FTER;
  const int ns = std::min(MLGETNCONTSIDE(c), MAXMLSIDES);
  for (int k = 1; k <= ns; ++k) {
    const int p = mlPairNumber(i, k, c);
    cdouble* A = t.workA + (k - 1) * (M + 1) + 1;
    cdouble* B = t.workB + (k - 1) * M + 1;
    cdouble* F = t.workF + (k - 1) * nf + 1;
    // addScaled accumulates, so the previous element's values must go first. Blocks beyond this
    // contour's sides keep old contents.
    std::fill_n(A, M + 1, cdouble(0.0));
    std::fill_n(B, M, cdouble(0.0));
    std::fill_n(F, nf, cdouble(0.0));
    addScaled(A, t.pairA, (M + 1) * (p - 1) + 1, M + 1, 1.0);
    addScaled(B, t.pairB, M * (p - 1) + 1, M, 1.0);
    addScaled(F, t.pairF, nf * (p - 1) + 1, nf, 1.0);
  }
}

void MLAPPRSUMGIVEN() {
  const MlData& d = MLDATA;
  if (d.NELEM == 0 || !mlApprOrdersFit()) return;
  const int ncont = std::min(d.NCONT, MAXMLCONT);
  for (int c = 1; c <= ncont; ++c) clearContour(c);
  const int S = std::min(MLGETSUMOFSIDES(ncont), MAXMLTOTSIDES);
  // Set before the NGIVEN test, so the lengths are right even without given elements. M = 4 and S
  // = 10 sides give lenA = 50 and lenB = 40.
  MLAPPR.lenA = (MLSET.M + 1) * S;
  MLAPPR.lenB = MLSET.M * S;
  MLAPPR.lenF = MLSET.FTER * S;
  if (d.NGIVEN == 0) return;
  SumBuild build;
  // Top and bottom lists are added without sign; the evaluating sums apply + or - by boundary.
  for (int l = 1; l <= layersInUse(); ++l)
    for (int b = 1; b <= 2; ++b) build.addList(d.PTRS[l][b], false);
}

void MLAPPRSUMDEP() {
  const MlData& d = MLDATA;
  if (d.NHEADDEP == 0 || !mlApprOrdersFit()) return;
  // add() accumulates, so repeated calls would pile up strengths without this clearing.
  for (int c = 1; c <= std::min(d.NCONT, MAXMLCONT); ++c)
    if (d.CONTTYPE[c] != MLK_GIVEN) clearContour(c);
  SumBuild build;
  const int nl = layersInUse();
  for (int l = 1; l <= nl; ++l)
    for (int b = 1; b <= 2; ++b) build.addList(d.PTRR[l][b], true);
  for (int l = 1; l <= nl; ++l)
    for (int b = 1; b <= 2; ++b) build.addList(d.PTRMR[l][b], true);
  // Leaky lists run per bed, not per layer: a contour enters once although it acts on the layers
  // above and below, and depSide picks its sign for each.
  if (nl > 1)
    for (int s = 1; s <= std::min(nl - 1, MAXMLBED); ++s) build.addList(d.PTRL[s], true);
  for (int l = 1; l <= nl; ++l) {
    const int n = std::min(MLSTOR.NSTORL[l], MAXMLSTORLAYER);
    for (int i = 1; i <= n; ++i) {
      // Storage elements have their own list per layer, and extra ones are skipped as in the exact
      // sums.
      const int e = MLSTOR.STORELEM[l][i];
      if (e >= 1 && e <= MAXMLELEM && !isTrue(d.PAREST[e])) build.add(e);
    }
  }
}

void MLAPPRIOSOL(int unit, int mode, int& status) {
  MlApprData& t = MLAPPR;
  IOBIN4F(&t.fillA, 1, unit, mode, status);
  IOBIN4F(&t.fillB, 1, unit, mode, status);
  IOBIN4F(&t.fillF, 1, unit, mode, status);
  if (mode != 'I' || status != 0) return;
  // Fill counts beyond the pairs the tables can hold: nothing allocated, the read aborted.
  if (t.fillA < 0 || t.fillA > MAXMLPROD * MLAPPRMAXA || t.fillB < 0 ||
      t.fillB > MAXMLPROD * MLAPPRMAXB || t.fillF < 0 || t.fillF > MAXMLPROD * MLAPPRMAXF) {
    // Rejected before anything is released, so the existing tables survive a bad record.
    t.fillA = t.fillB = t.fillF = 0;
    status = -2;
    return;
  }
  // A separate status keeps the release from overwriting the caller's read status. Only lengths
  // are read here, so the new pair tables hold zeros.
  int released = 0;
  releaseAll(released);
  int alloc = 0;
  allocate(t.fillA, t.fillB, t.fillF, alloc);
}

}  // namespace core
