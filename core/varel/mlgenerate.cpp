/*
 * Derives the tables behind the side functions from the entered contours and control points, then
 * solves for the given strengths. MLGENERATE runs its steps in a fixed order because later ones
 * read what earlier ones stored: cumulative side counts give the global side number, the point
 * loop numbers the point-side pairs, and the point totals build on both. In approximate mode two
 * fits of each pair follow, with the matrix storage as scratch before the solve takes it over. A
 * generation that stops at a limit or a refused fit leaves the validity flag false, with tables
 * possibly half rewritten.
 */
#include "core/varel/mlgenerate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"
#include "core/numerics/dilog.h"
#include "core/numerics/rootcheb.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/mlzm.h"
#include "core/varel/module_state.h"

namespace core {

using namespace detail::mlgenerate;

namespace {

// The dilogarithm table has not been filled by a generation yet.
}  // namespace

namespace detail::mlgenerate {
// True until the first exact generation fills the dilogarithm table; later generations reuse that
// table.
bool g_dilogMark = true;
bool g_valid = false;
}  // namespace detail::mlgenerate

namespace {

constexpr double ONE_OVER_TWO_PI = 0.15915494309189535;
constexpr int FIT_WORK = 1251;

// A zero argument gives 0 instead of minus infinity, so the stored logarithms stay finite.
double lnAbsOr0(double v) { return v == 0.0 ? 0.0 : std::log(std::abs(v)); }

cdouble node(int i, int bn) {
  cdouble z;
  BNGETNODE(z, i, bn);
  return z;
}

// Steps 2 and 3: side counts and side coefficients; false after the side limit.
bool sides(int ncont, int& status) {
  for (int c = 1; c <= ncont; ++c) {
    // All counts are stored before any coefficient, and SUMOFSIDES(c - 1) is the offset of contour
    // c: its side j has the global number SUMOFSIDES(c - 1) + j.
    LFMLSETNCONTSIDE(c, BNNSIDES(MLGETBNPTRCONT(c)));
    LFMLSETSUMOFSIDES(c, MLGETSUMOFSIDES(c - 1) + MLGETNCONTSIDE(c));
  }
  for (int c = 1; c <= ncont; ++c) {
    const int bn = MLGETBNPTRCONT(c);
    const double P = BNPERIMETER(bn);
    for (int j = 1; j <= MLGETNCONTSIDE(c); ++j) {
      const int g = MLGETSUMOFSIDES(c - 1) + j;
      if (g > MAXMLTOTSIDES) {
        writeLines(3, {"+++the total number of sides is larger than the maximum of ",
                       fmtI(MAXMLTOTSIDES, 8) + "+++"});
        status = -1;
        return false;
      }
      const double h = BNSIDELENGTH(j, bn) / 2.0;
      // With h half the side's length, a side of 6 in a perimeter of 18 gives -27 / 162 = -0.1667
      // here and -9 / 4 = -2.25 for the second coefficient. A zero perimeter gives 0 rather than a
      // division by zero.
      LFMLSETSIDECOEF3(g, P != 0.0 ? -(h * h * h) / (9.0 * P) : 0.0);
      LFMLSETSIDECOEF2(g, -(h * h) / 4.0);
    }
  }
  return true;
}

// Step 4: the parameter-estimation points of every contour.
void paLists(int ncont) {
  const int npa = std::clamp(MLDATA.NPATOT(), 0, MAXMLPA);
  for (int c = 1; c <= ncont; ++c) {
    int n = 0;
    for (int q = 1; q <= npa; ++q)
      if (MLGETPACONT(q) == c) LFMLSETPAPTR(++n, q, c);
    LFMLSETPAIND(n, c);
  }
}

// Step 5: zm points; false after the zm-point limit.
bool zmPoints(int ncont, bool exact, int& status) {
  const MlData& d = MLDATA;
  const MlSettings& s = MLSET;
  // k numbers the point-side pairs over all contours, sides running fastest, and t numbers the
  // control points. pointTotals sums the same products into CONTPROD, so a change of loop order
  // here would break the pair numbers.
  int k = 0, t = 0;
  for (int c = 1; c <= ncont; ++c) {
    // A contour with a constant-strength element gets no control points and takes no pair numbers,
    // so its share of the cumulative tables is zero.
    if (MLGETADCONSTCONT(c) != 0) {
      LFMLSETNCONTPT(c, 0);
      continue;
    }
    const int bn = MLGETBNPTRCONT(c), ns = MLGETNCONTSIDE(c);
    int npts = 0, npa = 0;
    for (int e = 1; e <= std::min(d.NELEM, MAXMLELEM); ++e) {
      if (MLGETCONT(e) != c) continue;
      ++npts;
      ++t;
      if (isTrue(LFMLPAREST(e))) ++npa;
      cdouble zc;
      MLGETZCTRL(zc, e);
      for (int j = 1; j <= ns; ++j) {
        if (++k > MAXMLPROD) {
          writeLines(3, {"+++the product of the number of control points per polygon and the number",
                         "   of sides summed over all polygons is larger than the maximum of",
                         "  " + fmtI(MAXMLPROD, 8) + "+++"});
          status = -2;
          return false;
        }
        LFMLSETZMPTRPTR(e, npts);
        LFMLSETADDELCONT(t, e);
        cdouble Z;
        CMAPLOC(Z, zc, node(j, bn), node(j + 1, bn));
        // MLZMXI is told the pair by its number k alone, so the local point must be stored before
        // the calls below.
        LFMLSETPZM(k, Z);
        if (!exact) continue;
        const double Y = std::abs(Z.imag());
        LFMLSETROOTPLUS(k, s.ROOT1 < Y && Y < s.ROOT2 ? 1 : 0);
        cdouble xi1, xi2, R;
        MLZMXI(-1.0, k, xi1, R);
        MLZMXI(1.0, k, xi2, R);
        LFMLSETDKSI1(k, xi1.real());
        LFMLSETDKSI2(k, xi2.real());
        // Set when the real parts at the two ends of the side differ in sign: -0.5 and 2 give
        // -0.25 and a 1, 0.5 and 2 give a 0.
        LFMLSETSPLIT(k, xi1.real() / xi2.real() < 0.0 ? 1 : 0);
        LFMLSETDLOGKSI1(k, lnAbsOr0(xi1.real()));
        LFMLSETDLOGKSI2(k, lnAbsOr0(xi2.real()));
        LFMLSETZMLOG3(k, lnAbsOr0(Y));
      }
    }
    LFMLSETCONTAUXN(c, npa);
    LFMLSETNCONTPT(c, npts);
  }
  return true;
}

// Steps 6 to 8: one-point marks, cumulative tables, point totals (and expansions when exact).
void pointTotals(int ncont, bool exact) {
  const MlData& d = MLDATA;
  for (int e = 1; e <= std::min(d.NELEM, MAXMLELEM); ++e)
    LFMLSETELINDEX(e, MLGETNCONTPT(MLGETCONT(e)) == 1 ? LTRUE : LFALSE);
  for (int c = 1; c <= ncont; ++c) {
    // Entry c includes contour c, so entry c - 1 is its offset. Contours of 2 points by 4 sides
    // and 3 points by 5 sides give 8 and 23 here, 2 and 5 for the points. The loop below needs
    // both tables finished.
    LFMLSETCONTPROD(c, MLGETCONTPROD(c - 1) + MLGETNCONTPT(c) * MLGETNCONTSIDE(c));
    LFMLSETSUMOFPOINTS(c, MLGETSUMOFPOINTS(c - 1) + MLGETNCONTPT(c));
  }
  for (int c = 1; c <= ncont; ++c) {
    const int ns = MLGETNCONTSIDE(c);
    for (int i = 1; i <= MLGETNCONTPT(c); ++i) {
      double T = 0.0;
      for (int j = 1; j <= ns; ++j) {
        const int k = mlPairNumber(i, j, c);
        LFMLSETZMAUX1(k, T);
        // Shifts the side function so that its imaginary part runs on from the previous side. With
        // T = 5 and imaginary parts 2 at the start and 7 at the end, the shift is 3 and the next
        // side starts at 10. The sum left after the last side is stored, negated, as the point's
        // GVAL.
        LFMLSETZMAUX2(k, T - MLSIDEFUNC(-1.0, k, j, c).imag());
        T = MLGETZMAUX2(k) + MLSIDEFUNC(1.0, k, j, c).imag();
        if (exact) MLZMEXPAND(k, j, c);
      }
      LFMLSETGVAL(MLGETSUMOFPOINTS(c - 1) + i, -T);
    }
  }
}

// Step 9: the constant strength's side series and the signed areas.
void sideSeries(int ncont) {
  const int nf = MLSET.FTER;
  std::vector<cdouble> work(static_cast<std::size_t>(std::max(nf, 3)) + 4);
  std::vector<cdouble> b(static_cast<std::size_t>(std::max(nf, 0)));
  for (int c = 1; c <= ncont; ++c) {
    const int bn = MLGETBNPTRCONT(c);
    cdouble zcen;
    MLGETZCONTCEN(zcen, c);
    double S = 0.0;
    for (int j = 1; j <= MLGETNCONTSIDE(c); ++j) {
      const int g = MLGETSUMOFSIDES(c - 1) + j;
      cdouble w;
      CMAPLOC(w, zcen, node(j, bn), node(j + 1, bn));
      LFMLSETZSIDECEN(g, w);
      const double C2 = MLGETSIDECOEF2(g);
      LFMLSETSIDEAUX(g, S);
      // C2 is -h * h / 4, so this subtracts the signed area of the triangle between the side and
      // the centre. For h = 2 and an imaginary part of 1.5 that is 6, and -S ends as the polygon's
      // signed area.
      S += 4.0 * C2 * w.imag();
      // The imaginary part of the constant term makes the polynomial's imaginary part equal
      // SIDEAUX at -1 and the updated S at 1, so it is continuous from side to side.
      const cdouble a[3] = {cdouble(C2 * std::norm(w), 2.0 * C2 * w.imag() + MLGETSIDEAUX(g)),
                            -2.0 * C2 * std::conj(w), C2};
      LFMLSETSIDESERAS(1, g, 3, a);
      // Exact mode does not check FTER, so too few terms must be caught here before nf - 2 is used
      // as a length.
      if (nf < 3) continue;
      MLSIDESERIES(1, g, nf, 3, 0.0, cdouble(0.0, -ONE_OVER_TWO_PI), 0.0, -1.0, 1.0, 1.0,
                   work.data());
      MLGETSIDESERBS(3, g, nf - 2, b);
      LFMLSETSIDESERBS(1, g, nf - 2, std::span<const cdouble>(b.data(), nf - 2));
    }
    LFMLSETSIDEVAL(c, -S);
  }
}

// Step 10.3: both fits of every pair into the pair tables; false when a fit is refused.
bool fits(int ncont, std::span<double> A, int& status) {
  const MlSettings& s = MLSET;
  // The largest square that fits into A, capped at FIT_WORK: 10000 entries give 100.
  const int nw = std::min(FIT_WORK, static_cast<int>(std::sqrt(static_cast<double>(A.size()))));
  for (int c = 1; c <= ncont; ++c)
    for (int i = 1; i <= MLGETNCONTPT(c); ++i)
      for (int j = 1; j <= MLGETNCONTSIDE(c); ++j) {
        // The sampling callback has no argument for the pair, so the pair is set before the fits
        // call it.
        mlSetSamplePair(i, j, c);
        for (const int part : {1, 0}) {
          int n = s.M, ok = 0, iC = 0, nC = 0, iB = 0, nB = 0, iE = 0;
          CHEBFITINT(A.data(), nw, n, s.FTER, s.OVERSPEC, ok, part, iC, nC, iB, nB, iE,
                     mlSideFuncSample);
          // A fit that comes back with another degree counts as refused, because the tables are
          // filled with lengths that follow from M.
          if (ok == 0 || n != s.M) {
            writeLines(3, {"+++THE APPROXIMATION OF SIDE " + fmtI(j, 4) + " OF CONTOUR " +
                           fmtI(c, 4) + " FAILED+++"});
            status = -4;
            return false;
          }
          // iC, iB and iE are positions counted from 1 in A. The results are copied out at once,
          // since the next fit overwrites A.
          MLAPPRPUT(1, i, j, c, A.data() + iC - 1, s.M + 1, part);
          MLAPPRPUT(2, i, j, c, A.data() + iB - 1, s.M, part);
          MLAPPRPUT(3, i, j, c, A.data() + iE - 1, s.FTER, part);
        }
      }
  return true;
}

void solveGiven(std::span<double> A, int maxeq, std::span<double> row, std::span<double> rwork,
                std::span<int> iwork1, std::span<int> iwork2, int& status) {
  const int nl = std::clamp(AQGETNLAYERS(), 0, MAXMLLAYER);
  for (int l = 1; l <= nl; ++l)
    for (int b = 1; b <= 2; ++b) {
      int st = 0;
      MLSOLVEGIVEN(l, b, maxeq, A, row, rwork, iwork1, iwork2, st);
      // A later success does not clear an earlier failure; the remaining layers and boundaries are
      // still solved, and the last failure is the one reported.
      if (st != 0) status = st;
    }
}

}  // namespace

bool mlGenerationValid() { return g_valid; }
void mlInvalidateGeneration() { g_valid = false; }

void MLGENERATE(std::span<double> A, int maxeq, std::span<double> row, std::span<double> rwork,
                std::span<int> iwork1, std::span<int> iwork2, int& status, LOGICAL& loaded) {
  mlForgetInContour();
  g_valid = false;
  const bool exact = !isTrue(MLSET.APPROX);
  if (!exact && (MLSET.M < 2 || MLSET.M > MLAPPRMAXB)) {
    writeLines(3, {"+++THE DEGREE OF THE APPROXIMATION (APTE) MUST LIE BETWEEN 2 AND 10+++"});
    status = -3;
    return;
  }
  if (!exact && (MLSET.FTER < 3 || MLSET.FTER > MLAPPRMAXF)) {
    writeLines(3, {"+++THE NUMBER OF FAR-FIELD TERMS (FTER) MUST LIE BETWEEN 3 AND 50+++"});
    status = -3;
    return;
  }
  if (exact && g_dilogMark) {
    DILOGTABINIT();
    g_dilogMark = false;
  }
  const int ncont = std::clamp(MLDATA.NCONT, 0, MAXMLCONT);
  if (!sides(ncont, status)) return;
  paLists(ncont);
  if (!zmPoints(ncont, exact, status)) return;
  pointTotals(ncont, exact);
  sideSeries(ncont);
  if (!exact) {
    // The fits and strengths came with the solution file, so only the derived members above had to
    // be rebuilt. Clearing the flag makes the next generation fit and solve again.
    if (isTrue(loaded)) {
      loaded = LFALSE;
      g_valid = true;
      return;
    }
    int alloc = 0;
    MLAPPRALLOC(alloc);
    if (alloc != 0) {
      status = alloc;
      DUMPMODELANDSTOP("+++insufficient memory to store all requested varels+++");
    }
    if (!fits(ncont, A, status)) return;
    solveGiven(A, maxeq, row, rwork, iwork1, iwork2, status);
    // Sums the given strengths, so it has to follow their solve.
    MLAPPRSUMGIVEN();
  } else if (!isTrue(loaded)) {
    solveGiven(A, maxeq, row, rwork, iwork1, iwork2, status);
  }
  g_valid = true;
}

}  // namespace core
