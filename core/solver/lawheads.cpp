#include "core/solver/lawheads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>

#include "core/aquifer/refpoint.h"
#include "core/elements/wells.h"
#include "core/solver/wellsnear.h"

namespace core {

namespace {

// The mean of ln r over a square of area a from its centre: ln(side) - 1.0612.
double meanLogOver(double a) { return 0.5 * std::log(a) - 1.0611974; }

// The rows of the elimination at each vector width.
#if defined(__x86_64__)
#define LH_NS sse2
#define LH_W 2
#include "core/solver/lawheads_kernels.inc"
#undef LH_NS
#undef LH_W
#pragma GCC push_options
#pragma GCC target("avx2")
#define LH_NS avx2
#define LH_W 4
#include "core/solver/lawheads_kernels.inc"
#undef LH_NS
#undef LH_W
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f")
#define LH_NS avx512
#define LH_W 8
#include "core/solver/lawheads_kernels.inc"
#undef LH_NS
#undef LH_W
#pragma GCC pop_options
#else
#define LH_NS generic
#define LH_W 2
#include "core/solver/lawheads_kernels.inc"
#undef LH_NS
#undef LH_W
#endif

struct RowKernels {
  void (*rows4x2)(double* const* a, const double* f, const double* p, const double* g,
                  const double* q, std::size_t from, std::size_t n);
  void (*row1x2)(double* a, double f, const double* p, double g, const double* q,
                 std::size_t from, std::size_t n);
  void (*row1)(double* a, double f, const double* p, std::size_t from, std::size_t n);
};

// The widest kernels the machine runs.
RowKernels widestRowKernels() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return {avx512::rows4x2, avx512::row1x2, avx512::row1};
  if (__builtin_cpu_supports("avx2")) return {avx2::rows4x2, avx2::row1x2, avx2::row1};
  return {sse2::rows4x2, sse2::row1x2, sse2::row1};
#else
  return {generic::rows4x2, generic::row1x2, generic::row1};
#endif
}

// Brings the row of the largest |M[i][k]|, i >= k (the first of equals), up to row k with its
// e and f; false when that is no number or 0 (the system is singular).
bool pivotUp(double* M, std::size_t n, std::size_t k, std::vector<double>& e,
             std::vector<double>& f) {
  std::size_t pivot = k;
  double largest = std::fabs(M[k * n + k]);
  for (std::size_t i = k + 1; i < n; ++i)
    if (const double v = std::fabs(M[i * n + k]); v > largest) largest = v, pivot = i;
  if (!(largest > 0.0)) return false;
  if (pivot != k) {
    std::swap_ranges(M + k * n, M + k * n + n, M + pivot * n);
    std::swap(e[k], e[pivot]);
    std::swap(f[k], f[pivot]);
  }
  return true;
}

}  // namespace

LawValue lawAcrossBed(double rho, double T1, double T2, double R) {
  if (!(T1 + T2 > 0.0)) return {rho, 0.0, 1.0, false};
  return {rho, T1 * T2 / (T1 + T2) * R, std::max(T1, T2) / (T1 + T2), T2 < T1};
}

cdouble lawReference(int L, const cdouble& z0, double size) {
  if (L >= 1 && L <= nRfMxL && isTrue(RFDATA.RFSET[L]))
    return {RFDATA.RFPOINT[L].real(), RFDATA.RFPOINT[L].imag()};
  return z0 + 1000.0 * std::max(size, 1.0);
}

std::vector<double> lawHeads(const std::vector<LawCell>& cells, const cdouble& zref) {
  // Written once, at the first call; read by every call.
  static const RowKernels kernels = widestRowKernels();
  const std::size_t n = cells.size();
  // The system's matrix I - K, row by row, from a 64-byte bound (the vector loops' loads of a
  // row then take whole cache lines); every element is written below.
  const auto held = std::make_unique_for_overwrite<double[]>(n * n + 8);
  double* const M = reinterpret_cast<double*>(
      (reinterpret_cast<std::uintptr_t>(held.get()) + 63) & ~std::uintptr_t{63});
  std::vector<double> e(n, 0.0), w(n), far(n), x(n), y(n), rho(n), g(n);
  for (std::size_t j = 0; j < n; ++j) {
    const LawCell& c = cells[j];
    w[j] = c.area / std::max(c.v.lambda2, 1e-6 * c.area) / (2.0 * std::numbers::pi);
    far[j] = std::log(std::max(std::abs(zref - c.z), std::sqrt(c.area)));
    x[j] = c.z.real(), y[j] = c.z.imag(), rho[j] = c.v.rho;
  }
  // Column j below the diagonal and row j beyond it take ln |z_i - z_j| once for both. e = K rho
  // takes its terms in the order of the columns: e_j its own row's from j on, every e_i below
  // its term of column j.
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = j + 1; i < n; ++i) {
      const double dx = x[i] - x[j], dy = y[i] - y[j];
      g[i] = 0.5 * std::log(dx * dx + dy * dy);
    }
    double* const row = M + j * n;
    const double kjj = w[j] * (meanLogOver(cells[j].area) - far[j]);
    row[j] = 1.0 - kjj;
    double ej = e[j] + kjj * rho[j];
    for (std::size_t i = j + 1; i < n; ++i) {
      const double kji = w[i] * (g[i] - far[i]);
      row[i] = 0.0 - kji;
      ej += kji * rho[i];
    }
    e[j] = ej;
    for (std::size_t i = j + 1; i < n; ++i) {
      const double kij = w[j] * (g[i] - far[j]);
      M[i * n + j] = 0.0 - kij;
      e[i] += kij * rho[j];
    }
  }
  // (I - K) e = K rho, two pivots at a time: pivot row k reduces column k + 1 alone, which
  // picks pivot row k + 1, then each row below takes both reductions in one pass (in the order
  // of the pivots, as one at a time would). A row whose multiple of a pivot row is 0 skips it.
  std::vector<double> f(n, 0.0);
  double* rows[4];
  double fs[4], gs[4];
  std::size_t k = 0;
  for (; k + 1 < n; k += 2) {
    if (!pivotUp(M, n, k, e, f)) return {};
    const double* const p = M + k * n;
    for (std::size_t i = k + 1; i < n; ++i) {
      const double fi = M[i * n + k] / p[k];
      f[i] = fi;
      if (fi == 0.0) continue;
      e[i] -= fi * e[k];
      M[i * n + k + 1] -= fi * p[k + 1];
    }
    if (!pivotUp(M, n, k + 1, e, f)) return {};
    double* const q = M + (k + 1) * n;
    if (f[k + 1] != 0.0) kernels.row1(q, f[k + 1], p, k + 2, n);
    int waiting = 0;
    for (std::size_t i = k + 2; i < n; ++i) {
      double* const a = M + i * n;
      const double gi = a[k + 1] / q[k + 1];
      if (gi != 0.0) e[i] -= gi * e[k + 1];
      if (f[i] == 0.0) {
        if (gi != 0.0) kernels.row1(a, gi, q, k + 2, n);
      } else if (gi == 0.0) {
        kernels.row1(a, f[i], p, k + 2, n);
      } else {
        rows[waiting] = a, fs[waiting] = f[i], gs[waiting] = gi;
        if (++waiting == 4) kernels.rows4x2(rows, fs, p, gs, q, k + 2, n), waiting = 0;
      }
    }
    for (int r = 0; r < waiting; ++r) kernels.row1x2(rows[r], fs[r], p, gs[r], q, k + 2, n);
  }
  if (k < n && !(std::fabs(M[k * n + k]) > 0.0)) return {};
  for (std::size_t i = n; i-- > 0;) {
    const double* const row = M + i * n;
    double ei = e[i];
    for (std::size_t j = i + 1; j < n; ++j) ei -= row[j] * e[j];
    e[i] = ei / row[i];
  }
  return e;
}

SoMiss lawLargest(const std::vector<LawCell>& cells, const LawLayers& on) {
  CondLargest m;
  const int layer = on.L > 0 ? on.L : on.lb;
  if (cells.empty()) return {m.miss, m.at, layer};
  for (const LawCell& c : cells)
    if (!std::isfinite(c.v.rho) || !std::isfinite(c.v.lambda2)) {
      m.take(HUGE_VAL, c.z);
      return {m.miss, m.at, layer};
    }
  cdouble centre = 0.0;
  double size = 0.0;
  for (const LawCell& c : cells) centre += c.z / static_cast<double>(cells.size()), size += c.area;
  const int refLayer = on.L > 0 ? on.L : on.lb + 1;
  const std::vector<double> e = lawHeads(cells, lawReference(refLayer, centre, std::sqrt(size)));
  if (e.empty()) return {m.miss, m.at, layer};
  std::size_t worst = 0;
  for (std::size_t i = 1; i < e.size(); ++i)
    if (condOutdoes(std::fabs(e[i]), cells[i].z, std::fabs(e[worst]), cells[worst].z)) worst = i;
  const LawValue& v = cells[worst].v;
  m.take(std::fabs(e[worst]) * v.share, cells[worst].z);
  return {m.miss, m.at, on.L == 0 ? (v.lower ? on.lb + 1 : on.lb) : layer};
}

SoMiss lawFirstScan(const std::vector<cdouble>& points, const LawAt& law, double area,
                    double far) {
  CondLargest m;
  std::vector<std::pair<double, cdouble>> rho;
  double mean = 0.0, lambda2 = HUGE_VAL, top = -1.0;
  cdouble at;
  for (const cdouble& z : points) {
    const LawValue v = law(z);
    const double r = v.rho, l2 = v.lambda2;
    if (!std::isfinite(r) || !std::isfinite(l2)) {
      m.take(HUGE_VAL, z);
      return {m.miss, m.at};
    }
    rho.emplace_back(r, z);
    mean += r;
    lambda2 = std::min(lambda2, l2);
    if (std::fabs(r) > top) top = std::fabs(r), at = z;
  }
  if (rho.empty()) return {m.miss, m.at};
  mean /= static_cast<double>(rho.size());
  double spread = 0.0;
  for (const auto& [r, z] : rho) spread = std::max(spread, std::fabs(r - mean));
  double shareMean = 1.0, shareSpread = 1.0;
  if (lambda2 > 0.0 && area > 0.0) {
    const double reach = 1.0 + std::log(std::max(1.0, far / std::sqrt(area)));
    shareMean = std::min(1.0, area * reach / (2.0 * std::numbers::pi * lambda2));
    shareSpread = std::min(1.0, area / (12.0 * lambda2));
  }
  m.take(std::min(top, std::fabs(mean) * shareMean + spread * shareSpread), at);
  return {m.miss, m.at};
}

std::vector<cdouble> lawBesideWells(const cdouble& c, double reach) {
  const WlData& w = WLDATA;
  std::vector<cdouble> out;
  for (int k = 1; k <= std::min<int>(w.NWELL, MAXWELLS); ++k) {
    if (!wlBends(w, k)) continue;
    const cdouble zw(w.ZW[k].real(), w.ZW[k].imag());
    const double d = std::abs(c - zw);
    if (!(d <= reach)) continue;
    const cdouble dir = d > 0.0 ? (c - zw) / d : cdouble(1.0, 0.0);
    out.push_back(zw + 2.0 * static_cast<double>(w.RW[k]) * dir);
    for (const double t : {0.02, 0.1, 0.3}) out.push_back(zw + t * (c - zw));
  }
  return out;
}

std::vector<LawCell> lawQuadCells(const std::array<cdouble, 4>& q, int n, const LawAt& law) {
  std::vector<LawCell> cells;
  const double h = 1.0 / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double u = (i + 0.5) * h, v = (j + 0.5) * h;
      const cdouble z =
          (1 - u) * (1 - v) * q[0] + u * (1 - v) * q[1] + u * v * q[2] + (1 - u) * v * q[3];
      const cdouble du = (1 - v) * (q[1] - q[0]) + v * (q[2] - q[3]);
      const cdouble dv = (1 - u) * (q[3] - q[0]) + u * (q[2] - q[1]);
      cells.push_back({z, std::fabs((std::conj(du) * dv).imag()) * h * h, law(z)});
    }
  return cells;
}

double lawPolygonArea(const std::vector<cdouble>& z) {
  double area = 0.0;
  for (std::size_t k = 0; k < z.size(); ++k)
    area += (std::conj(z[k]) * z[(k + 1) % z.size()]).imag() / 2.0;
  return std::fabs(area);
}

}  // namespace core
