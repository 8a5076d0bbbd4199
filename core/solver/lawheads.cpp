#include "core/solver/lawheads.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/aquifer/refpoint.h"
#include "core/elements/wells.h"
#include "core/numerics/kernellog.h"

namespace core {

namespace {

// The mean of ln r over a square of area a from its centre: ln(side) - 1.0612.
double meanLogOver(double a) { return 0.5 * std::log(a) - 1.0611974; }

// a[j] -= fa p[j] and, with b, b[j] -= fb p[j], for j in [from, n): rows of an elimination
// step, two columns at a time where the machine can (the same products and differences).
void eliminate(double* a, double fa, double* b, double fb, const double* p, std::size_t from,
               std::size_t n) {
  std::size_t j = from;
#if ORVIK_KERNEL_SSE2
  const __m128d va = _mm_set1_pd(fa), vb = _mm_set1_pd(fb);
  if (b)
    for (; j + 2 <= n; j += 2) {
      const __m128d pj = _mm_loadu_pd(p + j);
      _mm_storeu_pd(a + j, _mm_sub_pd(_mm_loadu_pd(a + j), _mm_mul_pd(va, pj)));
      _mm_storeu_pd(b + j, _mm_sub_pd(_mm_loadu_pd(b + j), _mm_mul_pd(vb, pj)));
    }
  else
    for (; j + 2 <= n; j += 2)
      _mm_storeu_pd(a + j, _mm_sub_pd(_mm_loadu_pd(a + j), _mm_mul_pd(va, _mm_loadu_pd(p + j))));
#endif
  for (; j < n; ++j) {
    a[j] -= fa * p[j];
    if (b) b[j] -= fb * p[j];
  }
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
  const std::size_t n = cells.size();
  std::vector<double> K(n * n), e(n, 0.0), w(n), far(n);
  for (std::size_t j = 0; j < n; ++j) {
    const LawCell& c = cells[j];
    w[j] = c.area / std::max(c.v.lambda2, 1e-6 * c.area) / (2.0 * std::numbers::pi);
    far[j] = std::log(std::max(std::abs(zref - c.z), std::sqrt(c.area)));
    K[j * n + j] = w[j] * (meanLogOver(c.area) - far[j]);
  }
  // ln |z_i - z_j| once for both.
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = j + 1; i < n; ++i) {
      const double dx = cells[i].z.real() - cells[j].z.real();
      const double dy = cells[i].z.imag() - cells[j].z.imag();
      const double g = 0.5 * std::log(dx * dx + dy * dy);
      K[i * n + j] = w[j] * (g - far[j]);
      K[j * n + i] = w[i] * (g - far[i]);
    }
  // (I - K) e = K rho.
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) e[i] += K[i * n + j] * cells[j].v.rho;
    for (std::size_t j = 0; j < n; ++j) K[i * n + j] = (i == j ? 1.0 : 0.0) - K[i * n + j];
  }
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(K[i * n + k]) > std::fabs(K[pivot * n + k])) pivot = i;
    if (!(std::fabs(K[pivot * n + k]) > 0.0)) return {};
    if (pivot != k) {
      for (std::size_t j = 0; j < n; ++j) std::swap(K[k * n + j], K[pivot * n + j]);
      std::swap(e[k], e[pivot]);
    }
    // The rows below, two at a time; column k below the pivot is not read again.
    const double* p = &K[k * n];
    std::size_t held = n;  // a row waiting for its pair
    double fheld = 0.0;
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = K[i * n + k] / p[k];
      if (f == 0.0) continue;
      e[i] -= f * e[k];
      if (held == n) {
        held = i, fheld = f;
        continue;
      }
      eliminate(&K[held * n], fheld, &K[i * n], f, p, k + 1, n);
      held = n;
    }
    if (held != n) eliminate(&K[held * n], fheld, nullptr, 0.0, p, k + 1, n);
  }
  for (std::size_t k = n; k-- > 0;) {
    for (std::size_t j = k + 1; j < n; ++j) e[k] -= K[k * n + j] * e[j];
    e[k] /= K[k * n + k];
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
    if (w.QW[k] == 0.0f && w.HW[k] == 0.0f) continue;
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
