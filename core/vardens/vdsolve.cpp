// Variable density: the fit of a layer's representation and the family's section of a record
// stream (density data file and solution file).
#include <cmath>
#include <cstring>
#include <limits>

#include "core/numerics/matsolve.h"
#include "core/output/solsections.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

// Slots of the active points of the layer being fitted, in list order; VDSOLVE's alone.
int g_active[MAXVDPT + 1];

// The table a read fills before it is taken over; VDIOSOL's alone.
constinit VdData g_scratch;

// Reals of a stream that typed input could have given, each within the bound its command
// reads it with: coordinates and lengths (HSCALE, DELTA) within the coordinate bound and their
// squares within its square, elevations within the level bound, densities (and the reference
// densities, above zero) within the density bound, the constants and coefficients of a fit
// within the strength bound (a manual fit types them). The rest have no typed counterpart and
// stay within the single range.
constexpr double kSingleBound = static_cast<double>(std::numeric_limits<float>::max());

bool within(const double* v, int n, double bound) {
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(v[i]) <= bound)) return false;
  return true;
}

bool soundReals(const VdData& t) {
  const int n = t.NVDPT;
  for (int L = 1; L <= MAXVDLAY; ++L)
    if (!(t.VDRHOREF[L] > 0.0)) return false;
  constexpr double kSquareBound = kMaxCoordinate * kMaxCoordinate;
  return within(&t.VDX[1], n, kMaxCoordinate) && within(&t.VDY[1], n, kMaxCoordinate) &&
         within(&t.VDZ[1], n, kMaxLevel) && within(&t.VDDENS[1], n, kMaxDensity) &&
         within(&t.VDREL[1], n, kSingleBound) && within(&t.VDCOEF[1], n, kMaxStrength) &&
         within(&t.VDRHOREF[1], MAXVDLAY, kMaxDensity) &&
         within(&t.VDHSCALE[1], MAXVDLAY, kMaxCoordinate) &&
         within(&t.VDHSCALE2[1], MAXVDLAY, kSquareBound) &&
         within(&t.VDDELTA[1], MAXVDLAY, kMaxCoordinate) &&
         within(&t.VDDELTA2[1], MAXVDLAY, kSquareBound) &&
         within(&t.VDCONST[1], MAXVDLAY, kMaxStrength) && within(&t.VDACCURACY, 1, kSingleBound) &&
         within(&t.VDDBLETOL, 1, kSingleBound);
}

// Every count and index of a table read from a stream lies within the pool, and its reals are
// sound.
bool consistent(const VdData& t) {
  const int n = t.NVDPT;
  if (n < 0 || n > MAXVDPT) return false;
  for (int L = 1; L <= MAXVDLAY; ++L) {
    if (t.NVDLAY[L] < 0 || t.NVDLAY[L] > n) return false;
    for (int i = 1; i <= t.NVDLAY[L]; ++i)
      if (t.IVDPT[L][i] < 1 || t.IVDPT[L][i] > n) return false;
  }
  return soundReals(t);
}

void transfer(sol::Items& io, VdData& t) {
  if (!io.count(t.NVDPT, MAXVDPT)) return;
  const int n = t.NVDPT;
  io.i4(&t.NVDLAY[1], MAXVDLAY);
  io.i4(&t.IVDFLAG[1], n);
  for (int L = 1; L <= MAXVDLAY; ++L) io.i4(&t.IVDPT[L][1], n);
  io.i4(t.VDLINEAR);
  io.r8(&t.VDRHOREF[1], MAXVDLAY);
  io.r8(&t.VDDENS[1], n);
  io.r8(&t.VDREL[1], n);
  io.r8(&t.VDX[1], n);
  io.r8(&t.VDY[1], n);
  io.r8(&t.VDZ[1], n);
  io.r8(&t.VDCOEF[1], n);
  io.r8(&t.VDHSCALE[1], MAXVDLAY);
  io.r8(&t.VDHSCALE2[1], MAXVDLAY);
  io.r8(&t.VDDELTA[1], MAXVDLAY);
  io.r8(&t.VDDELTA2[1], MAXVDLAY);
  io.r8(&t.VDCONST[1], MAXVDLAY);
  io.i4(t.VDMAXITER);
  io.r8(t.VDACCURACY);
  io.r8(t.VDDBLETOL);
}

void markActive() {
  VdData& d = VDDATA;
  for (int L = 1; L <= MAXVDLAY; ++L)
    if (d.NVDLAY[L] > 0) d.LVDACTIVE[L] = LTRUE;
}

}  // namespace

void VDSOLVE(int layer, int maxeq, std::span<double> matrix, std::span<double> row,
             std::span<int> colAtPos, std::span<double> rowBuf, std::span<int> posOfCol,
             int& ierr) {
  ierr = 0;
  if (layer < 1 || layer > MAXVDLAY) return;
  VdData& d = VDDATA;
  const int n = d.NVDLAY[layer];
  if (maxeq <= n + 1) {
    ierr = 1;
    return;
  }
  writeLines(4, {"solving for density distribution; " + fmtI(n + 1, 4) + " equations"});
  int m = 0;
  for (int j = 1; j <= n; ++j) {
    const int a = d.IVDPT[layer][j];
    if (a >= 1 && a <= MAXVDPT && (d.IVDFLAG[a] & 1) == 0) g_active[++m] = a;
  }
  if (m == 0) {
    d.VDCONST[layer] = 0.0;  // nothing to fit: the reference density holds
    return;
  }
  const int neq = m + 1;
  int status = MATSOLVE_OK;
  for (int r = 1; r <= m; ++r) {
    const int a = g_active[r];
    for (int c = 1; c <= m; ++c) {
      const int b = g_active[c];
      row[static_cast<std::size_t>(c - 1)] =
          VDBASIS(layer, d.VDX[a], d.VDY[a], d.VDZ[a], d.VDX[b], d.VDY[b], d.VDZ[b]);
    }
    row[static_cast<std::size_t>(m)] = 1.0;
    row[static_cast<std::size_t>(m + 1)] = d.VDREL[a];
    status = MATSOLVE(matrix, neq, row, r, colAtPos, rowBuf, posOfCol);
    PROGRESSDOT(10);
  }
  // The coefficients sum to zero.
  for (int c = 0; c < m; ++c) row[static_cast<std::size_t>(c)] = 1.0;
  row[static_cast<std::size_t>(m)] = 0.0;
  row[static_cast<std::size_t>(m + 1)] = 0.0;
  status = MATSOLVE(matrix, neq, row, neq, colAtPos, rowBuf, posOfCol);
  LOGICAL cancel = LFALSE;
  PROGRESSINIT(cancel);
  // A fit without a solution, or one too poorly conditioned to give usable densities, is no fit:
  // the previous one stands.
  if (status != MATSOLVE_OK) {
    ierr = VDFIT_FAILED;
    return;
  }
  for (int r = 1; r <= m; ++r) d.VDCOEF[g_active[r]] = row[static_cast<std::size_t>(r - 1)];
  d.VDCONST[layer] = row[static_cast<std::size_t>(m)];
}

void VDIOSOL(int mode, int unit, int& status) {
  if (status != 0) return;
  sol::Items io{mode, unit, status};
  if (!io.reading()) {
    transfer(io, VDDATA);
    markActive();
    return;
  }
  g_scratch = VDDATA;
  transfer(io, g_scratch);
  if (status != 0) return;
  if (!consistent(g_scratch)) {
    status = -2;
    return;
  }
  VDDATA = g_scratch;
  // The read family holds density where its points are, as a fresh one would.
  for (int L = 1; L <= MAXVDLAY; ++L) VDDATA.LVDACTIVE[L] = VDDATA.NVDLAY[L] > 0 ? LTRUE : LFALSE;
}

}  // namespace core
