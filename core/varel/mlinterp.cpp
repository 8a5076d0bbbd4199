/*
 * Finds, contour by contour, the weights and the constant that make an area strength pass through
 * the values given at its control points. The strength is a sum of weights times distance to each
 * control point, scaled by the polygon's perimeter, plus the constant. MLSOLVEGIVEN and
 * MLSOLVESTORAGE choose the element list and say where values come from and results go;
 * interpolate builds and solves the equations through MLVARBASIS. That function rests on MLINCONT,
 * whose one-entry cache is shared state and must be dropped with mlForgetInContour when outlines
 * or contours change.
 */
#include "core/varel/mlinterp.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/numerics/matsolve.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

// The last point-in-contour answer.
struct InContourCache {
  // A contour number far above the limit keeps the first question from matching the empty cache.
  std::complex<double> z{1e15, 1e15};
  int c = 100000;
  LOGICAL answer = LFALSE;
} g_cache;

// One interpolation: the elements of a list (in list order), the value given at each, and where
// the weights and the constant of a contour go.
struct Interpolation {
  std::span<const std::int32_t> elements;
  std::function<double(int e)> value;
  std::function<void(int e, double w)> storeWeight;
  std::function<void(int c, double constant)> storeConstant;
  const char* line;
};

// Solves every contour with elements in the list; status as MLSOLVEGIVEN.
void interpolate(const Interpolation& in, int maxeq, std::span<double> A, std::span<double> row,
                 std::span<int> colAtPos, std::span<double> rowbuf, std::span<int> posOfCol,
                 int& status) {
  const MlData& d = MLDATA;
  status = 0;
  if (in.elements.empty() || d.NCONT == 0) return;
  std::int32_t members[MAXMLELEM];
  for (int c = 1; c <= std::min(d.NCONT, MAXMLCONT); ++c) {
    if (d.NCONTPT[c] == 0) continue;
    int m = 0;
    for (const std::int32_t e : in.elements)
      if (MLGETCONT(e) == c && m < MAXMLELEM) members[m++] = e;
    if (m == 0) continue;
    // There are m weights and one constant. Three control points give 4 equations, and the row
    // needs 5 places because the right-hand side follows the coefficients.
    const int n = m + 1;
    if (n > maxeq || static_cast<std::size_t>(n) + 1 > row.size()) {
      writeLines(3, {"+++maximum number of varel eqs, " + fmtI(maxeq, 6) + " exceeded+++"});
      // Ends the whole run, so later contours are not solved either; a singular contour below is
      // passed over and the rest still go on.
      status = 1;
      return;
    }
    writeLines(4, {std::string(in.line) + fmtI(n, 6) + " equations"});
    int result = MATSOLVE_OK;
    // Rows are handed over one at a time in the same buffer, which holds the solution after the
    // last call. Take two points 10 apart, perimeter 100, values 2 and 5: 0.1 w2 + C = 2, 0.1 w1 +
    // C = 5 and w1 + w2 = 0 give w1 = 15, w2 = -15, C = 3.5.
    for (int r = 1; r <= n; ++r) {
      if (r <= m) {
        cdouble z;
        MLGETZCTRL(z, members[r - 1]);
        for (int j = 0; j < m; ++j) row[static_cast<std::size_t>(j)] = MLVARBASIS(z, members[j]);
        row[static_cast<std::size_t>(m)] = 1.0;
        row[static_cast<std::size_t>(m) + 1] = in.value(members[r - 1]);
      } else {
        // The closing equation makes the weights sum to zero, which fixes the extra unknown, the
        // constant.
        std::fill(row.begin(), row.begin() + m, 1.0);
        row[static_cast<std::size_t>(m)] = 0.0;
        row[static_cast<std::size_t>(m) + 1] = 0.0;
      }
      result = MATSOLVE(A, n, row, r, colAtPos, rowbuf, posOfCol);
      if (r <= m) PROGRESSDOT(10);
    }
    LOGICAL cancel = LFALSE;
    PROGRESSINIT(cancel);
    // Two control points at one place give a singular system: the contour keeps its values.
    if (result == MATSOLVE_SINGULAR || result == MATSOLVE_BADCALL) {
      status = 1;
      continue;
    }
    for (int j = 0; j < m; ++j) in.storeWeight(members[j], row[static_cast<std::size_t>(j)]);
    in.storeConstant(c, row[static_cast<std::size_t>(m)]);
  }
}

// Storage index of element e in the storage list of a layer; 0 when it is not there.
int storageIndex(int layer, int e) {
  const MlStorageData& s = MLSTOR;
  for (int i = 1; i <= std::min(s.NSTORL[layer], MAXMLSTOR); ++i)
    if (s.STORELEM[layer][i] == e) return s.STORINDEX[layer][i];
  return 0;
}

}  // namespace

LOGICAL MLINCONT(const std::complex<double>& z, int c) {
  // While a row is built, the same point and contour are asked for once per member, so the polygon
  // test runs once for the row.
  if (z == g_cache.z && c == g_cache.c) return g_cache.answer;
  g_cache.answer = LFBNINPOLY(z, MLGETBNPTRCONT(c), ML_NODE_TOL);
  g_cache.z = z;
  g_cache.c = c;
  return g_cache.answer;
}

void mlForgetInContour() { g_cache = InContourCache{}; }

// Zero outside the element's contour and at its own control point; inside it grows linearly with
// distance. Dividing by the perimeter makes it independent of the length unit.
double MLVARBASIS(const std::complex<double>& z, int e) {
  const int c = MLGETCONT(e);
  if (!isTrue(MLINCONT(z, c))) return 0.0;
  cdouble zc;
  MLGETZCTRL(zc, e);
  return std::abs(z - zc) / BNPERIMETER(MLGETBNPTRCONT(c));
}

double MLCONSTBASIS(const std::complex<double>& z, int c) {
  return isTrue(MLINCONT(z, c)) ? 1.0 : 0.0;
}

void MLSOLVEGIVEN(int layer, int boundary, int maxeq, std::span<double> A, std::span<double> row,
                  std::span<double> rwork, std::span<int> iwork1, std::span<int> iwork2,
                  int& status) {
  status = 0;
  if (layer < 1 || layer > MAXMLLAYER || boundary < 1 || boundary > 2) return;
  const MlList<MAXMLELEM>& list = MLDATA.PTRS[layer][boundary];
  const Interpolation in{
      std::span<const std::int32_t>(list.e + 1, static_cast<std::size_t>(std::clamp(list.n, 0, MAXMLELEM))),
      [](int e) { return MLGETGIVENSTR(e); },
      [](int e, double w) { LFMLSETSTRENGTH(e, w); },
      [](int c, double constant) { LFMLSETCONTSTR(c, constant); },
      "solving for given varel strengths; "};
  interpolate(in, maxeq, A, row, iwork1, rwork, iwork2, status);
}

void MLSOLVESTORAGE(int layer, int maxeq, std::span<double> A, SoReals row,
                    std::span<double> /*rwork*/, std::span<double> rowbuf, std::span<int> iwork,
                    int& status) {
  status = 0;
  if (layer < 1 || layer > MAXMLLAYER) return;
  MlStorageData& s = MLSTOR;
  const int count = std::clamp(s.NSTORL[layer], 0, MAXMLSTORLAYER);
  if (count == 0 || MLDATA.NCONT == 0) return;
  // The step is the second index into STOREXTR, so one outside 0..MAXMLSTEP must stop here, before
  // a value is read.
  const int step = GETISTEP();
  if (step < 0 || step > MAXMLSTEP) {
    writeLines(3, {"+++TIME STEP " + fmtI(step, 6) + " BEYOND THE " + fmtI(MAXMLSTEP, 3) +
                   " STEPS OF THE STORAGE ELEMENTS; NOT SOLVED+++"});
    status = 1;
    return;
  }
  auto index = [layer](int e) { return std::clamp(storageIndex(layer, e), 0, MAXMLSTOR); };
  const Interpolation in{
      std::span<const std::int32_t>(s.STORELEM[layer] + 1, static_cast<std::size_t>(count)),
      [&](int e) { return s.STOREXTR[index(e)][step]; },
      [&](int e, double w) { s.STORWEIGHT[index(e)] = w; },
      [&](int c, double constant) { s.STORCONST[c] = constant; },
      "solving for given storage varel strengths; "};
  // One integer array serves as both permutation lists of the solver, a half for each.
  const std::size_t half = iwork.size() / 2;
  // The first entry of row is left out. The minimum keeps subspan valid for an empty row, which
  // interpolate then refuses as too short.
  interpolate(in, maxeq, A, row.subspan(std::min<std::size_t>(1, row.size())), iwork.first(half),
              rowbuf, iwork.subspan(half), status);
}

}  // namespace core
