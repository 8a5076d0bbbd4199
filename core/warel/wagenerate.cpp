/*
 * Cuts the polygon sides of each element down to the stretch near its well, builds a series along
 * each stretch and fits the results into the side store of a layer. WAGENERATE makes two passes:
 * the first registers the stretches to find how many there are, then the store is allocated, and
 * the second sets up each element again and adds its fits. WASIDEWORK holds one element at a time,
 * so an element's fits must be finished before the next one is set up. Within an element the order
 * is clipping, local well position, series, then continuity, since each step reads what the one
 * before left in WASIDEWORK.
 */
#include "core/warel/wagenerate.h"

#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/numerics/rootcheb.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/warel/bessel.h"
#include "core/warel/waseries.h"
#include "core/warel/wastore.h"

namespace core {

namespace {

// The logarithms in waSideFunction are infinite at zero, so an argument of almost no size is
// replaced by a small real number.
cdouble offZero(const cdouble& d) { return std::abs(d) < DTINY() ? cdouble{1e-10, 0.0} : d; }

// Step 1: the active part of every side within the reach circle.
void clipSides(int e) {
  WaSideWork& w = WASIDEWORK;
  WaElements& el = WAELEMENTS;
  const int pol = el.WAIPOL[e];
  const int n = std::min(BNNSIDES(pol), MAXWAELSIDES);
  const cdouble zw = el.WAZWELL[e];
  const double omega = el.WALAMBDA[e], R0 = WAKERNEL.XREACH;
  w.WANSIDES = n;
  el.LWASIDENEAR[e] = LFALSE;
  for (int k = 1; k <= n; ++k) {
    cdouble z1, z2;
    BNGETNODE(z1, k, pol);
    BNGETNODE(z2, k == n ? 1 : k + 1, pol);
    // Cleared before the skips below, so that a side left out keeps no flag from the element set
    // up before.
    w.WASIDEACT[k] = LFALSE;
    const double len = std::abs(z2 - z1);
    if (len == 0.0) continue;  // a repeated node has no side
    cdouble Zw;
    CMAPLOC(Zw, zw, z1, z2);
    w.WASIDEZW[k] = Zw;
    // The reach radius R0 / omega in units of the half-length. With R0 = 4, omega = 0.01 and len =
    // 200 the radius is 400, the half-length 100, and rho = 4.
    const double rho = 2.0 * R0 / (len * omega);
    if (std::fabs(Zw.imag()) >= rho) continue;
    // Half the chord that the circle cuts from the side's line. With Zw = 0.5 + 0.6i and rho = 1,
    // s = 0.8, so the chord runs from -0.3 to 1.3 and the side is kept from -0.3 to 1.
    const double s = std::sqrt(rho * rho - Zw.imag() * Zw.imag());
    const double t1 = Zw.real() - s, t2 = Zw.real() + s;
    if (t1 >= 1.0 || t2 <= -1.0) continue;
    w.WASIDEACT[k] = LTRUE;
    el.LWASIDENEAR[e] = LTRUE;
    // An end that is not cut takes the node's own coordinates, free of the rounding of a map there
    // and back.
    if (t1 <= -1.0) {
      w.WASIDET1[k] = -1.0;
      w.WASIDEZA[k] = z1;
    } else {
      w.WASIDET1[k] = t1;
      CMAPGLOB(w.WASIDEZA[k], {t1, 0.0}, z1, z2);
    }
    if (t2 >= 1.0) {
      w.WASIDET2[k] = 1.0;
      w.WASIDEZB[k] = z2;
    } else {
      w.WASIDET2[k] = t2;
      CMAPGLOB(w.WASIDEZB[k], {t2, 0.0}, z1, z2);
    }
  }
}

// Step 2: the well in the local coordinate of each active part, kept off the part's line so that
// no logarithm of the side function lies on its cut.
void localWell(int e) {
  WaSideWork& w = WASIDEWORK;
  const double tol = WASETTINGS.WATOL;
  for (int k = 1; k <= w.WANSIDES; ++k) {
    if (!isTrue(w.WASIDEACT[k])) continue;
    // From here on WASIDEZW refers to the active part, whose ends are at -1 and 1, and no longer
    // to the whole side as in clipSides.
    CMAPLOC(w.WASIDEZW[k], WAELEMENTS.WAZWELL[e], w.WASIDEZA[k], w.WASIDEZB[k]);
    // A small negative offset also becomes +tol, so a well almost on the line is always treated as
    // lying on its positive side.
    if (std::fabs(w.WASIDEZW[k].imag()) < tol) w.WASIDEZW[k].imag(tol);
  }
}

// Expands the side function in powers of the local coordinate, as two polynomials of 14
// coefficients: WASIDES1 multiplies the logarithm in waSideFunction and WASIDES2 stands alone. The
// real parts come from E and F, the imaginary parts from b and c.
void seriesOfSide(int e, int k) {
  WaSideWork& w = WASIDEWORK;
  const WaKernel& kn = WAKERNEL;
  const cdouble Zw = w.WASIDEZW[k];
  const double omega = WAELEMENTS.WALAMBDA[e];
  const double len = std::abs(w.WASIDEZB[k] - w.WASIDEZA[k]);
  w.WASIDEDIST[k] = 0.5 * len * Zw.imag();
  const double x = omega * len / 2.0;
  const double h = omega * w.WASIDEDIST[k];
  // Needs x > 0, which holds for a positive omega because clipping leaves no active part without
  // length.
  const double lam = std::log(x / 2.0);
  for (int j = 1; j <= 7; ++j) {
    const double p = RPOWI(x / 3.75, 2 * (j - 1)), q = RPOWI(x / 2.0, 2 * (j - 1));
    w.Q1[j - 1] = 0.5 * kn.WAI0COEF[j - 1] * p;
    w.Q2[j - 1] = kn.WAK0TRUNC[j - 1] * q - lam * kn.WAI0COEF[j - 1] * p;
    w.Q3[j - 1] = (x / 2.0) * kn.WAI1COEF[j - 1] * p;
    // The K1 table is read from entry 1 to entry 6, one term fewer than the others, so the seventh
    // slot is set to zero.
    w.Q4[j - 1] = j <= 6 ? (x / 4.0) * kn.WAK1TRUNC[j] * q + x * lam * kn.WAI1COEF[j - 1] * p : 0.0;
  }
  WARHOPOLY(Zw, w.Q3, w.A);
  WARHOPOLY(Zw, w.Q4, w.B);
  WARHOPOLY(Zw, w.Q1, w.E);
  // The copy loop at the end reads slots 0 to 13, so the last one must hold a defined value.
  w.E[13] = 0.0;
  WARHOPOLY(Zw, w.Q2, w.F);
  w.F[13] = 0.0;
  WAINTPOLY(Zw, w.A, w.G);
  WAINTPOLYC(Zw, w.A, w.GBAR);
  WADIVPOLY(Zw, w.A, w.H);
  w.b[0] = -h * w.G.real();
  // Term-by-term integration: A[2] belongs to the second power and gives h * A[2] / 3 for the
  // third.
  for (int n = 1; n <= 13; ++n) w.b[n] = h * w.A[n - 1] / n;
  const double alpha = -0.5 - h * w.G.imag();
  w.WASIDEALPHA[k] = alpha;
  for (int n = 1; n <= 13; ++n) w.c[n] = h * (w.B[n - 1] - w.H[n - 1]) / n;
  // c_0 makes the imaginary part vanish at the start of the active part.
  const cdouble m1 = cdouble{-1.0, 0.0} - Zw, m1c = cdouble{-1.0, 0.0} - std::conj(Zw);
  // m1c is the conjugate of m1, so the product is the squared distance from the start to the well.
  // With Zw = 2i it is 5.
  const double logDist2 = std::log(m1 * m1c).real();
  double sumB = 0.0, sumC = 0.0, sign = 1.0;
  // Evaluates both polynomials at -1, where the powers alternate in sign; c_0 is the unknown and
  // stays out of sumC.
  for (int n = 0; n <= 13; ++n, sign = -sign) {
    sumB += w.b[n] * sign;
    if (n >= 1) sumC += w.c[n] * sign;
  }
  w.c[0] = alpha * (std::log(m1) - std::log(m1c)).imag() - logDist2 * sumB - sumC;
  for (int n = 0; n <= 13; ++n) {
    w.WASIDES1[k][n] = {w.E[n], w.b[n]};
    w.WASIDES2[k][n] = {-w.F[n], w.c[n]};
  }
}

// Evaluates part p at its end, local coordinate 1. The result includes the constant already added
// to WASIDES2, so that constant must be in place before the call.
double imagAtEnd(int p) {
  const WaSideWork& w = WASIDEWORK;
  cdouble Xe;
  CMAPLOC(Xe, w.WASIDEZB[p], w.WASIDEZA[p], w.WASIDEZB[p]);
  return waSideFunction(p, Xe).imag();
}

// Steps 4 and 5.
void continuity(int e) {
  // Chains the imaginary parts along the polygon. Each part starts at zero by itself, so it is
  // raised by the end value of the active part before it: if the first ends at 0.4 and the second
  // rises by 0.3, the second runs from 0.4 to 0.7 and WACLOSE is 0.7.
  WaSideWork& w = WASIDEWORK;
  w.WASIDECONST[1] = 0.0;
  int p = 0, last = 0;
  if (w.WANSIDES >= 1 && isTrue(w.WASIDEACT[1])) last = 1;
  for (int k = 2; k <= w.WANSIDES; ++k) {
    if (!isTrue(w.WASIDEACT[k])) continue;
    // Inactive sides in between are passed over, so the value carries across a gap.
    for (int q = k - 1; q >= 1; --q)
      if (isTrue(w.WASIDEACT[q])) {
        p = q;
        break;
      }
    w.WASIDECONST[k] = p >= 1 ? imagAtEnd(p) : 0.0;
    w.WASIDES2[k][0] += cdouble{0.0, w.WASIDECONST[k]};
    last = k;
  }
  w.WACLOSE = last >= 1 ? imagAtEnd(last) : 0.0;
  w.WALASTSIDE = last;
  if (last >= 1) WAELEMENTS.WASIDEFAC[e] = (WATWOPI - w.WACLOSE) * WAELEMENTS.WACOEF[e];
}

// Returns false so that a caller can pass the abort on directly. The abort is told by LWAGENFAILED
// and not by ierr, which is still 0 at that point.
bool failGeneration(const std::string& text) {
  writeLines(3, {text});
  int status;
  WASIDEFREE(status);
  for (int L = 0; L <= MAXWABND; ++L) WASIDELISTS.NSIDEBND[L] = 0;
  WASETTINGS.LWAGENFAILED = LTRUE;
  return false;
}

// Registers the active parts of the element clipped last in group L; false after an overflow.
bool registerSides(int L) {
  const WaSideWork& w = WASIDEWORK;
  WaSideLists& lists = WASIDELISTS;
  for (int k = 1; k <= w.WANSIDES; ++k) {
    if (!isTrue(w.WASIDEACT[k])) continue;
    LOGICAL isNew;
    int i;
    BNADDSIDE(w.WASIDEZA[k], w.WASIDEZB[k], isNew, i, L);
    if (i == 0) return failGeneration("+++TOO MANY WAREL SIDES; GENERATION ABORTED+++");
    // A part shared by several elements is listed once per layer; WAOMEGA sums over the list and
    // would otherwise count it twice.
    if (!isTrue(isNew)) continue;
    if (lists.NSIDEBND[L] >= MAXWABNDSIDES)
      return failGeneration("+++MORE THAN " + fmtI(MAXWABNDSIDES, 4) + " WAREL SIDES IN LAYER " +
                            fmtI(L, 2) + "; GENERATION ABORTED+++");
    lists.ISIDEBND[L][++lists.NSIDEBND[L]] = i;
  }
  return true;
}

// Step 6: fits of every active side of element e into group L, added on the top of the layer and
// subtracted on its bottom.
void fitSides(double* work, int e, int L, bool top) {
  const WaSideWork& w = WASIDEWORK;
  for (int k = 1; k <= w.WANSIDES; ++k) {
    if (!isTrue(w.WASIDEACT[k])) continue;
    LOGICAL isNew;
    int s;
    BNADDSIDE(w.WASIDEZA[k], w.WASIDEZB[k], isNew, s, L);
    // CHEBFITINT is handed the bare function WASIDEVALUE, so the side and element to evaluate are
    // left in WAEVAL first.
    WAEVAL.WACURSIDE = k;
    WAEVAL.WACURELEM = e;
    const int r = BNSIDEINDEX(s, L);
    bool fitted = true;
    for (int part : {1, 0}) {
      int n = WASETTINGS.NTNEAR, ok = 0, iC, nC, iB, nB, iE;
      CHEBFITINT(work, MAXGRIDBASE(), n, WASETTINGS.NTFAR, WASETTINGS.WAGENFACTOR, ok, part, iC,
                 nC, iB, nB, iE, WASIDEVALUE);
      if (ok != 1) {
        writeLines(3, {"+++FIT OF WAREL " + fmtI(e, 5) + " SIDE " + fmtI(k, 5) +
                       " FAILED; SIDE LEFT OUT+++"});
        fitted = false;
        break;
      }
      // iC, iB and iE are positions counted from 1 in work, hence the -1.
      WASIDEADD(1, r, work + iC - 1, nC, part, LF(top));
      WASIDEADD(2, r, work + iB - 1, nB, part, LF(top));
      WASIDEADD(3, r, work + iE - 1, WASETTINGS.NTFAR, part, LF(top));
    }
    if (fitted) WASIDEADD(4, r, nullptr, 0, -1, LF(top));
  }
}

}  // namespace

cdouble waSideFunction(int p, const cdouble& X) {
  const WaSideWork& w = WASIDEWORK;
  const cdouble zw = w.WASIDEZW[p];
  // On the side itself X is real, so u and v are conjugates: their product is positive, its
  // logarithm is real, and the difference of their logarithms is purely imaginary. seriesOfSide
  // relies on this when it solves for c_0.
  const cdouble u = offZero(X - zw), v = offZero(X - std::conj(zw));
  cdouble p1, p2;
  CPOLY(p1, WASERIESLEN, w.WASIDES1[p], X);
  CPOLY(p2, WASERIESLEN, w.WASIDES2[p], X);
  return p2 + p1 * std::log(u * v) - w.WASIDEALPHA[p] * (std::log(u) - std::log(v));
}

void WASIDESERIES(int e) {
  for (int k = 1; k <= WASIDEWORK.WANSIDES; ++k)
    if (isTrue(WASIDEWORK.WASIDEACT[k])) seriesOfSide(e, k);
}

void WASETUPELEMENT(int e) {
  clipSides(e);
  if (!isTrue(WAELEMENTS.LWASIDENEAR[e])) {
    // Without active sides the later steps are skipped, so the values of the element before are
    // cleared here.
    WASIDEWORK.WACLOSE = 0.0;
    WASIDEWORK.WALASTSIDE = 0;
    return;
  }
  localWell(e);
  WASIDESERIES(e);
  continuity(e);
}

void WAGENERATE(double* work, int /*maxeq*/, double* /*q1*/, double* /*q2*/, double* /*q3*/,
                double* /*q4*/, int& ierr) {
  const int nb = std::min(AQGETNLAYERS(), MAXWABND);
  const int nel = WASETTINGS.NWAREL;
  WaElements& el = WAELEMENTS;
  ierr = 0;
  WASETTINGS.LWAGENFAILED = LFALSE;
  BNINITSIDES(nb);
  for (int L = 1; L <= nb; ++L) {
    WASIDELISTS.NSIDEBND[L] = 0;
    // j = 1 takes the elements on the layer's top boundary L, j = 2 those on its bottom L + 1. An
    // element on boundary 3 is thus handled in layer 3 as top and in layer 2 as bottom.
    for (int j = 1; j <= 2; ++j)
      for (int e = 1; e <= nel; ++e) {
        if (el.WAIBND[e] != L + j - 1) continue;
        clipSides(e);
        if (!isTrue(el.LWASIDENEAR[e])) continue;
        localWell(e);
        if (!registerSides(L)) return;
      }
  }
  WASIDEALLOC(ierr);
  if (ierr != 0) {
    FText<200> line("+++insufficient memory to store all requested warels+++");
    DUMPMODELANDSTOP(line.view());
  }
  // The side groups are built again from empty while ISIDEBND keeps the numbers of the first pass,
  // so the second pass must visit elements in the same order.
  BNINITSIDES(nb);
  for (int L = 1; L <= nb; ++L)
    for (int j = 1; j <= 2; ++j)
      for (int e = 1; e <= nel; ++e) {
        if (el.WAIBND[e] != L + j - 1 || !isTrue(el.LWASIDENEAR[e])) continue;
        WASETUPELEMENT(e);
        fitSides(work, e, L, j == 1);
      }
}

void WAGUIGENERATE(double* work1, int maxeq, double* work2, int n) {
  // With n = 1000 the quarters start at 0, 250, 500 and 750; a remainder of up to three values is
  // left over.
  const int q = n / 4;
  int ierr = 0;
  WAGENERATE(work1, maxeq, work2, work2 + q, work2 + 2 * q, work2 + 3 * q, ierr);
}

}  // namespace core
