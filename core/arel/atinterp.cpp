/*
 * Fits and evaluates aquitard fields over polygons. A solve runs from ATSOLVEWRK through ATSOLVE
 * and the per-kind functions to solveList, which builds one linear system per polygon entry of a
 * list and leaves the weights in ATW and the constant in ATGCONST. The field functions then go
 * through planeField or bedField to evaluate, which sums those weights times distances, so a solve
 * has to come first. Evaluation shares the scratch array ATSUM and the solve the integer arrays
 * below, so neither may run in two threads at once.
 */
#include "core/arel/atinterp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/arel/aquitard.h"
#include "core/elements/superposition.h"
#include "core/numerics/matsolve.h"
#include "core/numerics/precision.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

namespace {

// Written and read by the interpolation's evaluation alone.
double ATSUM[MAXATPOLY + 1];

// Integer work of ATSOLVEWRK (a group holds at most MAXATPT points), written and read by it alone.
int g_colAtPos[MAXATPT + 2];
int g_posOfCol[MAXATPT + 2];


// The list of (LAYER, IBL) for the layer kinds.
const AtList* planeList(int kind, int LAYER, int IBL) {
  // An IBL other than LAYER counts as the bottom: for LAYER 3, plane 3 selects list 1 and plane 4
  // list 2.
  return atList(kind, LAYER, IBL == LAYER ? 1 : 2);
}

// The field of one list at z: the innermost entry containing z governs.
double evaluate(const AtList* list, const std::complex<double>& z) {
  const AtData& d = ATDATA;
  if (!list || list->n == 0) return 0.0;
  for (int q = 1; q <= d.NATPOLY; ++q) ATSUM[q] = 0.0;
  bool first = true;
  double smallest = 0.0;
  int chosen = 0, previous = 0;
  for (int i = 0; i < list->n; ++i) {
    const int k = list->pt[i];
    const int q = d.ATPOLY[k];
    if (q < 1 || q > d.NATPOLY) continue;
    if (!isTrue(LFBNINPOLY(z, d.ATPOLYBN[q], d.ATTOL))) continue;
    const double area = BNGETAREA(d.ATPOLYBN[q]);
    // Strictly smaller wins, so of two containing entries with equal area the one met first keeps
    // governing.
    if (first || smallest > area) {
      smallest = area;
      chosen = q;
    }
    // Every point of a group carries the same constant, so it is added when the entry changes.
    // This counts it once as long as a group's points follow one another; points of entries that
    // do not contain z were skipped above and do not break the run.
    if (first || q != previous) ATSUM[q] += d.ATGCONST[k];
    ATSUM[q] += d.ATW[k] * ATMQBASIS(z, k);
    previous = q;
    first = false;
  }
  return chosen ? ATSUM[chosen] : 0.0;
}

double planeField(int kind, int LAYER, int IBL, const std::complex<double>& Z) {
  if (atKindTotal(kind) == 0) return 0.0;
  return evaluate(planeList(kind, LAYER, IBL), Z);
}

double bedField(int IBL, const std::complex<double>& Z) {
  // Beds lie between layers, so with 3 layers IBL 2 and 3 read beds 1 and 2, while 1 and 4 give 0.
  if (ATDATA.NATLRES == 0 || IBL < 2 || IBL > AQGETNLAYERS()) return 0.0;
  return evaluate(atList(ATK_LRES, 0, IBL - 1), Z);
}

double table(const double (*pool)[2], int off, int n, double H) {
  if (n <= 0) return 0.0;
  const double(*t)[2] = pool + off + 1;
  if (H < t[0][1]) return t[0][0];
  // The first level above H closes the interval, so t[i - 1][1] <= H < t[i][1] and the divisor is
  // positive even with repeated levels. Rows {100, 5} and {200, 10}, value first, give 100 + 100 /
  // 5 * 2 = 140 at H = 7.
  for (int i = 1; i < n; ++i)
    if (t[i][1] > H)
      return t[i - 1][0] + (t[i][0] - t[i - 1][0]) / (t[i][1] - t[i - 1][1]) * (H - t[i - 1][1]);
  return t[n - 1][0];
}

// Right-hand side of point j for a list kind; layer for the table kinds' heads.
double rhs(int kind, int j, int layer) {
  const AtData& d = ATDATA;
  switch (kind) {
    case ATK_RRES:
    case ATK_LRES: return d.ATRES[j];
    case ATK_FHEA: return d.ATHEAD[j];
    // The head is taken at solve time, so the weights of MRES and MFHE groups reflect the heads of
    // that moment and do not follow later changes until the next solve.
    case ATK_MRES: return ATMRESTAB(j, SPHEADD(layer, d.ATZ[j]));
    default: return ATMFHEADTAB(j, SPHEADD(layer, d.ATZ[j]));
  }
}

const char* literal(int kind) {
  switch (kind) {
    case ATK_RRES: return "solving for rresistivity data points; ";
    case ATK_LRES: return "solving for lresistivity data points; ";
    case ATK_FHEA: return "solving for fixed head data points; ";
    case ATK_MRES: return "solving for mresistivity data points; ";
    default: return "solving for mresis-head data points; ";
  }
}

// Largest system the caller's arrays hold.
int fitLimit(int NMAX, std::span<double> A, std::span<double> ROW, std::span<double> WK1,
             std::span<int> WK2, std::span<int> WK3) {
  int n = std::min<int>(NMAX, MAXATPT + 1);
  const auto small = std::min({ROW.size(), WK1.size(), WK2.size(), WK3.size()});
  // A row needs its n coefficients and the right-hand side, so a work array of 50 allows 49
  // equations, and an empty one ends as 0 through the max below.
  n = std::min<long long>(n, static_cast<long long>(small) - 1);
  while (n > 0 && matsolveSize(n) > static_cast<std::int64_t>(A.size())) --n;
  return std::max(n, 0);
}

void solveList(int kind, const AtList* list, int layer, int NMAX, std::span<double> A,
               std::span<double> ROW, std::span<double> WK1, std::span<int> WK2,
               std::span<int> WK3, int& IERR, int FIRSTNEW) {
  AtData& d = ATDATA;
  IERR = 0;
  if (!list || list->n == 0) return;
  int newest = 0;
  for (int i = 0; i < list->n; ++i) newest = std::max(newest, list->pt[i]);
  // One new point makes all groups of its list be solved again; a list of older points keeps its
  // weights.
  if (newest < FIRSTNEW) return;
  const int limit = std::min(NMAX, fitLimit(NMAX, A, ROW, WK1, WK2, WK3));
  for (int q = 1; q <= d.NATPOLY; ++q) {
    if (d.ATNPTPOLY[q] == 0) continue;
    int m = 0;
    // ATNPTPOLY counts an entry's points over all kinds, so those of this list are counted
    // separately.
    for (int i = 0; i < list->n; ++i) m += d.ATPOLY[list->pt[i]] == q;
    if (m == 0) continue;
    const int n = m + 1;
    if (limit < n) {
      writeLines(3, {"+++maximum number of aquitard eqs, " + fmtI(limit, 6) + " exceeded+++"});
      IERR = 1;
      return;
    }
    writeLines(4, {std::string(literal(kind)) + fmtI(n, 6) + " equations"});
    int row = 0, status = MATSOLVE_OK;
    // Row j states that the weighted distances plus the constant reproduce the value at point j.
    // Two points 5 apart with values 10 and 20 give 5 w2 + c = 10, 5 w1 + c = 20 and w1 + w2 = 0,
    // hence w1 = 1, w2 = -1 and c = 15.
    for (int a = 0; a < list->n; ++a) {
      const int j = list->pt[a];
      if (d.ATPOLY[j] != q) continue;
      int c = 0;
      for (int b = 0; b < list->n; ++b) {
        const int k = list->pt[b];
        if (d.ATPOLY[k] == q) ROW[c++] = ATMQBASIS(d.ATZ[j], k);
      }
      ROW[c++] = 1.0;
      ROW[c] = rhs(kind, j, layer);
      status = MATSOLVE(A, n, ROW, ++row, WK2, WK1, WK3);
      PROGRESSDOT(10);
    }
    // The closing row makes the weights sum to zero, which keeps the field bounded far from the
    // points; a single point gets weight 0 and its own value as constant.
    for (int c = 0; c < m; ++c) ROW[c] = 1.0;
    ROW[m] = 0.0;
    ROW[m + 1] = 0.0;
    status = MATSOLVE(A, n, ROW, n, WK2, WK1, WK3);
    LOGICAL cancel = LFALSE;
    PROGRESSINIT(cancel);
    if (status == MATSOLVE_SINGULAR || status == MATSOLVE_BADCALL) {
      IERR = 1;  // the group keeps its previous weights
      continue;
    }
    // After the last row ROW holds the solution in the column order of the loop above, so this
    // walk must visit the points in the same order.
    int c = 0;
    for (int a = 0; a < list->n; ++a) {
      const int k = list->pt[a];
      if (d.ATPOLY[k] == q) {
        d.ATW[k] = ROW[c++];
        d.ATGCONST[k] = ROW[m];
      }
    }
    // If entry q occurs in several lists, this keeps the constant solved last; evaluate reads
    // ATGCONST, which stays separate for each group.
    d.ATCONST[q] = ROW[m];
  }
}

}  // namespace

double ATRRES(int LAYER, int IBL, const std::complex<double>& Z) {
  return planeField(ATK_RRES, LAYER, IBL, Z);
}
double ATLRES(int, int IBL, const std::complex<double>& Z) { return bedField(IBL, Z); }
double ATFHEAD(int LAYER, int IBL, const std::complex<double>& Z) {
  return planeField(ATK_FHEA, LAYER, IBL, Z);
}
double ATMRES(int LAYER, int IBL, const std::complex<double>& Z) {
  return planeField(ATK_MRES, LAYER, IBL, Z);
}
double ATMFHEAD(int LAYER, int IBL, const std::complex<double>& Z) {
  return planeField(ATK_MFHE, LAYER, IBL, Z);
}
float ATRRES4(int LAYER, int IBL, const std::complex<float>& Z) {
  if (ATDATA.NATPT == 0) return 0.0f;
  return static_cast<float>(ATRRES(LAYER, IBL, wide(Z)));
}
float ATLRES4(int ANY, int IBL, const std::complex<float>& Z) {
  if (ATDATA.NATPT == 0) return 0.0f;
  return static_cast<float>(ATLRES(ANY, IBL, wide(Z)));
}
float ATFHEAD4(int LAYER, int IBL, const std::complex<float>& Z) {
  if (ATDATA.NATPT == 0) return 0.0f;
  return static_cast<float>(ATFHEAD(LAYER, IBL, wide(Z)));
}

double ATMQBASIS(const std::complex<double>& Z, int K) {
  const std::complex<double> d = Z - ATDATA.ATZ[K];
  return std::sqrt(d.real() * d.real() + d.imag() * d.imag());
}
double ATCONSTBASIS(const std::complex<double>&) { return 1.0; }

double ATMRESTAB(int N, double H) {
  if (N < 1 || N > ATDATA.NATPT) return 0.0;
  return table(ATDATA.ATMRPOOL, ATDATA.ATMROFF[N], ATDATA.ATMRNLEV[N], H);
}
double ATMFHEADTAB(int N, double H) {
  if (N < 1 || N > ATDATA.NATPT) return 0.0;
  return table(ATDATA.ATMHPOOL, ATDATA.ATMHOFF[N], ATDATA.ATMHNLEV[N], H);
}

void ATSOLVEWRK(double* A, int NMAX, double* W, int NW, int FIRSTNEW) {
  const int n = std::max(0, std::min(NMAX, MAXATPT + 1));
  // NW = 403 gives pieces of 100, enough for 99 equations, that is 98 points and the constant. The
  // first two pieces are used; the integer work comes from the static arrays.
  const std::size_t piece = static_cast<std::size_t>(std::max(NW, 0) / 4);
  std::span<double> a(A, static_cast<std::size_t>(matsolveSize(n)));
  int ierr = 0;
  ATSOLVE(a, NMAX, std::span<double>(W, piece), std::span<double>(W + piece, piece),
          std::span<int>(g_colAtPos), std::span<int>(g_posOfCol), ierr, FIRSTNEW);
}

void ATSOLVE(std::span<double> A, int NMAX, std::span<double> ROW, std::span<double> WK1,
             std::span<int> WK2, std::span<int> WK3, int& IERR, int FIRSTNEW) {
  AtData& d = ATDATA;
  SHOWGUIBUSY();
  // Must precede the solves, since solveList skips an entry whose count is 0. Positions in
  // ATPOLYPTS count from 0, point numbers from 1.
  for (int q = 1; q <= d.NATPOLY; ++q) d.ATNPTPOLY[q] = 0;
  for (int k = 1; k <= d.NATPT; ++k) {
    const int q = d.ATPOLY[k];
    if (q >= 1 && q <= d.NATPOLY) d.ATPOLYPTS[q][d.ATNPTPOLY[q]++] = k;
  }
  const int nl = AQGETNLAYERS();
  for (int L = 1; L <= nl; ++L)
    for (int b = 1; b <= 2; ++b) ATSOLVERRES(L, b, NMAX, A, ROW, WK1, WK2, WK3, IERR, FIRSTNEW);
  for (int L = 1; L <= nl; ++L)
    for (int b = 1; b <= 2; ++b) ATSOLVEFHEAD(L, b, NMAX, A, ROW, WK1, WK2, WK3, IERR, FIRSTNEW);
  for (int s = 1; s <= nl - 1; ++s) ATSOLVELRES(s, NMAX, A, ROW, WK1, WK2, WK3, IERR, FIRSTNEW);
  for (int L = 1; L <= nl; ++L)
    for (int b = 1; b <= 2; ++b) {
      ATSOLVEMRES(L, b, NMAX, A, ROW, WK1, WK2, WK3, IERR, FIRSTNEW);
      ATSOLVEMFHEAD(L, b, NMAX, A, ROW, WK1, WK2, WK3, IERR, FIRSTNEW);
    }
  ENDGUIBUSY();
}

void ATSOLVERRES(int LAYER, int IBOUND, int NMAX, std::span<double> A, std::span<double> ROW,
                 std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                 int FIRSTNEW) {
  solveList(ATK_RRES, atList(ATK_RRES, LAYER, IBOUND), LAYER, NMAX, A, ROW, WK1, WK2, WK3, IERR,
            FIRSTNEW);
}
void ATSOLVEFHEAD(int LAYER, int IBOUND, int NMAX, std::span<double> A, std::span<double> ROW,
                  std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                  int FIRSTNEW) {
  solveList(ATK_FHEA, atList(ATK_FHEA, LAYER, IBOUND), LAYER, NMAX, A, ROW, WK1, WK2, WK3, IERR,
            FIRSTNEW);
}
void ATSOLVEMRES(int LAYER, int IBOUND, int NMAX, std::span<double> A, std::span<double> ROW,
                 std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                 int FIRSTNEW) {
  solveList(ATK_MRES, atList(ATK_MRES, LAYER, IBOUND), LAYER, NMAX, A, ROW, WK1, WK2, WK3, IERR,
            FIRSTNEW);
}
void ATSOLVEMFHEAD(int LAYER, int IBOUND, int NMAX, std::span<double> A, std::span<double> ROW,
                   std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                   int FIRSTNEW) {
  solveList(ATK_MFHE, atList(ATK_MFHE, LAYER, IBOUND), LAYER, NMAX, A, ROW, WK1, WK2, WK3, IERR,
            FIRSTNEW);
}
void ATSOLVELRES(int S, int NMAX, std::span<double> A, std::span<double> ROW,
                 std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                 int FIRSTNEW) {
  solveList(ATK_LRES, atList(ATK_LRES, 0, S), S, NMAX, A, ROW, WK1, WK2, WK3, IERR, FIRSTNEW);
}

}  // namespace core
