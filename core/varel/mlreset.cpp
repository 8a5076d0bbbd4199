/*
 * Empties the shared tables of the family, counts and zeroes the strengths the solver determines,
 * and exports resistances to the aquitard data. Both resets run clearTables first and then the
 * contour, element and constant steps, whose loops depend on which counters are already 0. MLNEQ
 * and MLZEROSTRENGTH walk the same resistance, multi-resistance and leaky lists, so a change to
 * one usually concerns the other. MLPUTATARD relies on the FIRSTEXPORT flag that MLMARKFIRSTEXPORT
 * raises.
 */
#include "core/varel/mlreset.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/arel/aquitard.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/shell/chars.h"
#include "core/solver/solver.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

// Counters, lists and per-element defaults: what both resets clear.
void clearTables() {
  MlData& d = MLDATA;
  mlForgetInContour();
  mlInvalidateGeneration();
  mlHoldStorage();
  MLFLAGS.HEADITER = LFALSE;
  // Zeroing a count empties its list, but the old numbers in e[] stay, so readers must stop at n.
  // NCONT and NCONST keep their values here because later loops still need them.
  d.NELEM = d.NGIVEN = d.NHEADDEP = 0;
  d.NSTOR = 0;
  for (int l = 1; l <= MAXMLLAYER; ++l) {
    for (int b = 1; b <= 2; ++b)
      d.PTRSC[l][b].n = d.PTRS[l][b].n = d.PTRR[l][b].n = d.PTRMR[l][b].n = 0;
    MLSTOR.NSTORL[l] = 0;
  }
  for (int s = 1; s <= MAXMLBED; ++s) d.PTRL[s].n = 0;
}

void clearElements() {
  MlData& d = MLDATA;
  const std::int32_t blanks = CHAR4TOINT("    ");
  // NELEM is already 0 after clearTables, so the loop covers the whole table.
  for (int e = 1; e <= MAXMLELEM; ++e) {
    d.CONT[e] = 1;
    LFMLSETCPHEAD(e, 1, 0.0);
    LFMLSETCPHEAD(e, 2, 0.0);
    d.LABEL[e].fill(blanks);
  }
}

void clearConstants() {
  MlData& d = MLDATA;
  for (int i = 1; i <= std::min(d.NCONST, MAXMLCONST); ++i) d.CONTC[i] = 1;
  d.NCONST = 0;
}

// Counts one list for MLNEQ: every element that is not extra, and one contour strength per
// contour of more than one element, met in list order.
template <int N>
int countList(const MlList<N>& list) {
  // A contour strength is added when the contour differs from the last one counted, so the
  // elements of a contour must stand together in the list. Contours 4, 4, 4, 7, none extra and
  // only the last with ELINDEX set, give 3 + 1 + 1 = 5.
  int sum = 0, lastContour = 0;
  for (int i = 1; i <= std::min(list.n, N); ++i) {
    const int e = list.e[i];
    if (isTrue(LFMLPAREST(e))) continue;
    ++sum;
    const int c = MLGETCONT(e);
    if (!isTrue(LFMLELINDEX(e)) && c != lastContour) {
      ++sum;
      lastContour = c;
    }
  }
  return sum;
}

template <int N>
void zeroList(const MlList<N>& list) {
  for (int i = 1; i <= std::min(list.n, N); ++i) {
    const int e = list.e[i];
    LFMLSETSTRENGTH(e, 0.0);
    LFMLSETCONTSTR(MLGETCONT(e), 0.0);
  }
}

// Head, vertical flux and head difference at a control point of a parameter-estimation
// contour, as the export turns them into a resistance.
double exportResistance(int kind, int layer, int b, const cdouble& z) {
  double d = 0.0, q = 0.0;
  // For a leaky contour b is the bed between layers b and b + 1. Heads 10 above and 12 below with
  // q = 0.01 give 2 / 0.01 = 200.
  if (kind == MLK_LEAKY) {
    const double hu = SPHEADD(b, z), hl = SPHEADD(b + 1, z);
    q = SPLEAKD(b + 1, b + 1, z, 0.0);
    d = hl - hu;
  } else {
    const int l2 = b == 1 ? layer : layer + 1;
    const double ha = SPATFHEADD(layer, l2, z, 0.0);
    const double hq = SPHEADD(layer, z);
    q = SPLEAKD(layer, l2, z, 0.0);
    d = b == 1 ? hq - ha : ha - hq;
  }
  // A flux of practically 0 would make the quotient useless, so 1e30 stands in for it.
  return std::abs(q) <= DTINY() ? 1e30 : d / q;
}

}  // namespace

void MLRESET() {
  MlData& d = MLDATA;
  MlSettings& s = MLSET;
  MLFLAGS.HEADITER = LFALSE;
  s.LKUPSW = LFALSE;
  s.TOPSW = LTRUE;
  clearTables();
  s.RMLT = 0.001;
  s.FAR = 1.2;
  s.CFAR = 2.0;
  s.ZMFA = 1.2;
  // Must run before NCONT is zeroed. It starts at 1 because word 0 of CONTPAREST is NPATOT,
  // cleared further down.
  for (int c = 1; c <= std::min(d.NCONT, MAXMLCONT); ++c) {
    d.ADCONSTCONT[c] = 0;
    d.CONTPAREST[c] = LFALSE;
  }
  d.NCONT = 0;
  s.NODE = 1e-5;
  s.ROOT2 = 5.0;
  s.ROOT1 = 1.0;
  s.TERM = 500;
  clearElements();
  for (int e = 1; e <= MAXMLELEM; ++e) d.PAREST[e] = LFALSE;
  clearConstants();
  s.CURPOLY = 0;
  s.FTER = 50;
  s.FZMT = 50;
  s.FCTE = 15;
  d.TOTPROD = 0;
  d.LASTKEYPOLY = 0;
  s.APPROX = LTRUE;
  s.M = 10;
  s.OVERSPEC = 2.0;
  MLFLAGS.REGEN = LFALSE;
  d.NPATOT() = 0;
  MLFLAGS.CHANGED = LTRUE;
  SOCHANGED();
}

void MLGENERATEPOLY() {
  MlData& d = MLDATA;
  clearTables();
  for (int c = 1; c <= std::min(d.NCONT, MAXMLCONT); ++c) d.ADCONSTCONT[c] = 0;
  d.NCONT = 0;
  clearElements();
  clearConstants();
  MLSET.CURPOLY = 0;
  d.TOTPROD = 0;
  d.LASTKEYPOLY = 0;
}

int MLNEQ() {
  const MlData& d = MLDATA;
  const int nl = std::min(AQGETNLAYERS(), MAXMLLAYER);
  int sum = 0;
  for (int l = 1; l <= nl; ++l) {
    sum += countList(d.PTRR[l][1]) + countList(d.PTRR[l][2]);
    sum += countList(d.PTRMR[l][1]) + countList(d.PTRMR[l][2]);
    // Bed l - 1 lies above layer l, so three layers give beds 1 and 2.
    if (l >= 2) sum += countList(d.PTRL[l - 1]);
  }
  return sum;
}

void MLZEROSTRENGTH() {
  const MlData& d = MLDATA;
  if (d.NHEADDEP == 0) return;
  const int nl = std::min(AQGETNLAYERS(), MAXMLLAYER);
  for (int l = 1; l <= nl; ++l)
    for (int b = 1; b <= 2; ++b) zeroList(d.PTRR[l][b]);
  for (int l = 1; l <= nl; ++l)
    for (int b = 1; b <= 2; ++b) zeroList(d.PTRMR[l][b]);
  for (int s = 1; s <= std::min(nl - 1, MAXMLBED); ++s) zeroList(d.PTRL[s]);
}

void MLPUTATARD() {
  const MlData& d = MLDATA;
  // A repeated export makes two passes, the first with the negative kind to remove the earlier
  // points and the second with the positive kind to add them: -4, then 4 for leaky. The first
  // export only adds.
  int passes = 2;
  if (isTrue(MLFLAGS.FIRSTEXPORT)) {
    MLFLAGS.FIRSTEXPORT = LFALSE;
    passes = 1;
  }
  // The last point handed over, for the call that ends an addition run.
  struct Point {
    cdouble z;
    double r = 0.0;
    int layer = 0, b = 0, bn = 0, action = 0;
  } last;
  for (int pass = 1; pass <= passes; ++pass) {
    LOGICAL first = LTRUE;
    for (int c = 1; c <= std::min(d.NCONT, MAXMLCONT); ++c) {
      if (!isTrue(d.CONTPAREST[c])) continue;
      for (int i = 1; i <= d.NCONTPT[c]; ++i) {
        // The points of all contours share one table: with 4 points in contour 1, point 3 of
        // contour 2 is at position 7.
        const int e = MLGETADDELCONT(d.SUMOFPOINTS[c - 1] + i);
        cdouble z;
        MLGETZCTRL(z, e);
        const int kind = d.CONTTYPE[c], layer = d.CONTLAY[c], b = d.CONTBOUND[c];
        const double r = exportResistance(kind, layer, b, z);
        const int action = passes == 2 && pass == 1 ? -kind : kind;
        ATVARELPOINT(z, r, layer, b, d.BNPTRCONT[c], action, first, LFALSE);
        first = LFALSE;
        last = {z, r, layer, b, d.BNPTRCONT[c], action};
      }
    }
  }
  // The final point goes over a second time, now with the closing flag set. Without any marked
  // contour the action is still 0 and no call is made.
  if (last.action > 0)
    ATVARELPOINT(last.z, last.r, last.layer, last.b, last.bn, last.action, LFALSE, LTRUE);
}

void MLFILLSTEPS(const std::complex<double>& step, double& twice,
                 std::span<std::complex<double>> values, int n) {
  const int count = std::min<int>(n, static_cast<int>(values.size()));
  for (int i = 1; i <= count; ++i)
    values[static_cast<std::size_t>(i - 1)] = static_cast<double>(i) * step;
  twice = 2.0 * step.real();
}

void MLMARKFIRSTEXPORT() { MLFLAGS.FIRSTEXPORT = LTRUE; }

}  // namespace core
