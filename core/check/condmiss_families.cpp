#include "core/check/condmiss_families.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/arel/arel.h"
#include "core/arel/arcontrib.h"
#include "core/arel/atinterp.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/droot.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

struct Sink {
  const CondHeadAt& head;
  std::vector<CondCandidate>& misses;
  std::vector<double>& held;
  void add(const std::string& element, int L, const char* quantity, const CondLargest& m,
           const char* remedy, std::function<void(CondMiss&)> dense) {
    if (m.miss > 0.0)
      misses.push_back({{element, L, quantity, m.at, m.miss, remedy}, std::move(dense)});
  }
};

// The transmissivity at z for head h.
double trans(int L, const cdouble& z, double h) {
  return AQTRANS(L, std::max(h, AQBASE(L, z)), z);
}

// ---- A law's residual as the head change it makes ----

// An element that leaks by a law (leakage = head difference / resistance c) meets it at its
// control points only; elsewhere it misses it by rho, the head difference less c times the
// leakage. Had it met the law everywhere it would leak rho / c more there, and its heads (across
// a bed: their difference) would differ by e, where
//   lap e - e / lambda^2 = rho / lambda^2   over the element  (lambda^2 = T c),
//   lap e = 0 beyond it, and e = 0 at the reference point;
// across a bed T is T1 T2 / (T1 + T2), and each layer's head moves by its share of e (the other
// layer's transmissivity over both). Near a well rho runs up like a logarithm but e only over a
// leakage factor lambda: e, not rho, is the head a user can compare.
struct LawValue {
  double rho = 0.0;      // the law's miss, as a head
  double lambda2 = 0.0;  // T c
  double share = 1.0;    // across a bed: the share of e in the layer that moves more
  bool lower = false;    // that layer is the one below the bed
};
struct LawCell {
  cdouble z;  // centre
  double area = 0.0;
  LawValue v;
};

// The mean of ln r over a square of area a from its centre: ln(side) - 1.0612.
double meanLogOver(double a) { return 0.5 * std::log(a) - 1.0611974; }

// Solves e over the cells from e_i = sum_j G_ij (rho_j + e_j) a_j / lambda_j^2, with G the
// plane's Green's function ln(|z_i - z_j| / |zref - z_j|) / 2 pi (over a cell's own area, its
// mean). Returns e at each cell; empty when the system is singular.
std::vector<double> lawHeads(const std::vector<LawCell>& cells, const cdouble& zref) {
  const std::size_t n = cells.size();
  std::vector<double> K(n * n), e(n, 0.0);
  for (std::size_t j = 0; j < n; ++j) {
    const LawCell& c = cells[j];
    const double w = c.area / std::max(c.v.lambda2, 1e-6 * c.area) / (2.0 * std::numbers::pi);
    const double far = std::log(std::max(std::abs(zref - c.z), std::sqrt(c.area)));
    for (std::size_t i = 0; i < n; ++i) {
      const double g = i == j ? meanLogOver(c.area) : std::log(std::abs(cells[i].z - c.z));
      K[i * n + j] = w * (g - far);
    }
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
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = K[i * n + k] / K[k * n + k];
      if (f == 0.0) continue;
      for (std::size_t j = k; j < n; ++j) K[i * n + j] -= f * K[k * n + j];
      e[i] -= f * e[k];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    for (std::size_t j = k + 1; j < n; ++j) e[k] -= K[k * n + j] * e[j];
    e[k] /= K[k * n + k];
  }
  return e;
}

// A law met in layer L alone (one transmissivity), or across the bed between layers lb and lb + 1.
struct LawLayers {
  int L = 0;        // the layer whose heads e moves; 0: a bed
  int lb = 0;       // the layer above the bed
};

// The law's miss at z.
using LawAt = std::function<LawValue(const cdouble& z)>;

// The law's value across a bed whose layers above and below have transmissivities T1 and T2.
LawValue acrossBed(double rho, double T1, double T2, double R) {
  if (!(T1 + T2 > 0.0)) return {rho, 0.0, 1.0, false};
  return {rho, T1 * T2 / (T1 + T2) * R, std::max(T1, T2) / (T1 + T2), T2 < T1};
}

// The reference point of layer L, or a point far from z0 where none is set.
cdouble referenceOf(int L, const cdouble& z0, double size) {
  if (L >= 1 && L <= nRfMxL && isTrue(RFDATA.RFSET[L]))
    return {RFDATA.RFPOINT[L].real(), RFDATA.RFPOINT[L].imag()};
  return z0 + 1000.0 * std::max(size, 1.0);
}

// The largest head change of the law's miss over the cells and where, in layer L or, across a
// bed, in the layer it moves more; `layer` is set to that layer. A miss that is no number misses
// by all.
CondLargest lawLargest(std::vector<LawCell> cells, const LawLayers& on, int& layer) {
  CondLargest m;
  layer = on.L > 0 ? on.L : on.lb;
  if (cells.empty()) return m;
  for (const LawCell& c : cells)
    if (!std::isfinite(c.v.rho) || !std::isfinite(c.v.lambda2)) {
      m.take(HUGE_VAL, c.z);
      return m;
    }
  cdouble centre = 0.0;
  double size = 0.0;
  for (const LawCell& c : cells) centre += c.z / static_cast<double>(cells.size()), size += c.area;
  const int refLayer = on.L > 0 ? on.L : on.lb + 1;
  const std::vector<double> e = lawHeads(cells, referenceOf(refLayer, centre, std::sqrt(size)));
  if (e.empty()) return m;
  std::size_t worst = 0;
  for (std::size_t i = 1; i < e.size(); ++i)
    if (condOutdoes(std::fabs(e[i]), cells[i].z, std::fabs(e[worst]), cells[worst].z)) worst = i;
  const LawValue& v = cells[worst].v;
  if (on.L == 0) layer = v.lower ? on.lb + 1 : on.lb;
  m.take(std::fabs(e[worst]) * v.share, cells[worst].z);
  return m;
}

// The first scan's head change for a law's misses at a few points of an element of area a (per
// control point), to rank it for the cells (it is not the amount named): their mean, leaked over
// the area, moves the heads by up to a / (2 pi lambda^2) times the logarithm out to the reference
// point `far` away; their departures from it, of no mean, by about a / (12 lambda^2) as a linear
// spread does; each at most the miss itself.
CondLargest firstScan(const std::vector<cdouble>& points, const LawAt& law, double area,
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
      return m;
    }
    rho.emplace_back(r, z);
    mean += r;
    lambda2 = std::min(lambda2, l2);
    if (std::fabs(r) > top) top = std::fabs(r), at = z;
  }
  if (rho.empty()) return m;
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
  return m;
}

// Points towards centre c from each well within `reach` of it, where a law's miss runs up
// (the first scan's few points an element would pass them by): beside the screen and a fiftieth,
// a tenth and a third of the way to c.
std::vector<cdouble> besideWells(const cdouble& c, double reach) {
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

// n x n cells of the quadrilateral of corners q (in order round it), by its bilinear map.
std::vector<LawCell> quadCells(const std::array<cdouble, 4>& q, int n, const LawAt& law) {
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

// The cells of an n x n lattice over contour c's box whose centres lie inside its polygon.
std::vector<LawCell> polygonCells(int c, int n, const LawAt& law) {
  std::vector<LawCell> cells;
  const int p = MLGETBNPTRCONT(c), nv = BNNSIDES(p);
  if (nv < 3) return cells;
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (int i = 1; i <= nv; ++i) {
    cdouble z;
    BNGETNODE(z, i, p);
    x0 = std::min(x0, z.real()), x1 = std::max(x1, z.real());
    y0 = std::min(y0, z.imag()), y1 = std::max(y1, z.imag());
  }
  const double hx = (x1 - x0) / n, hy = (y1 - y0) / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const cdouble z(x0 + (i + 0.5) * hx, y0 + (j + 0.5) * hy);
      if (!isTrue(MLINCONT(z, c))) continue;
      cells.push_back({z, hx * hy, law(z)});
    }
  return cells;
}

constexpr int kLawCells = 8;  // a side of an area element's cells
constexpr int kLawLattice = 16;  // a side of the lattice over a VAREL polygon's box

// ---- Area elements ----

// An area element of a head-dependent kind holds one leakage over its whole area, which meets
// its condition at the control point only: the law's miss is the head (across a bed: the head
// difference) less the one at the control point. The first scan takes it halfway to each corner,
// where a gradient of the head in any direction shows.
double polygonArea(const std::vector<cdouble>& z) {
  double area = 0.0;
  for (std::size_t k = 0; k < z.size(); ++k)
    area += (std::conj(z[k]) * z[(k + 1) % z.size()]).imag() / 2.0;
  return std::fabs(area);
}

// z inside the quadrilateral of corners q (crossings of a ray to its right).
bool inside(const std::array<cdouble, 4>& q, const cdouble& z) {
  bool in = false;
  for (std::size_t k = 0; k < 4; ++k) {
    const cdouble a = q[k], b = q[(k + 1) % 4];
    if ((a.imag() > z.imag()) != (b.imag() > z.imag()) &&
        z.real() < a.real() + (z.imag() - a.imag()) * (b.real() - a.real()) / (b.imag() - a.imag()))
      in = !in;
  }
  return in;
}

void areaElements(Sink& s) {
  const ArData& d = ARDATA;
  const int nlayers = std::min(AQGETNLAYERS(), MAXARLAYER);
  for (int e = 1; e <= std::min<int>(d.NAREL, MAXAREL); ++e) {
    const int kind = d.ARTYPE[e];
    if (kind != ARK_RES && kind != ARK_MRES && kind != ARK_LEAKY) continue;
    const int L = d.ARLAYER[e];
    const float* v = d.ARVAL[e];
    const cdouble zc(d.ARZ[e][1]);
    const std::array<cdouble, 4> corner = {cdouble(d.ARZ[e][2]), cdouble(d.ARZ[e][3]),
                                           cdouble(d.ARZ[e][4]), cdouble(d.ARZ[e][5])};
    const double area = polygonArea({corner.begin(), corner.end()});
    LawAt law;
    LawLayers on;
    const CondHeadAt& head = s.head;
    if (kind == ARK_LEAKY) {
      const int lb = d.ARBOUND[e], ll = lb + 1;
      if (lb < 1 || ll > nlayers) continue;
      const double R = v[ARV_RES1];
      const double at = head(ll, zc) - head(lb, zc);
      on.lb = lb;
      law = [&head, lb, ll, R, at](const cdouble& z) {
        const double hu = head(lb, z), hl = head(ll, z);
        return acrossBed(hl - hu - at, trans(lb, z, hu), trans(ll, z, hl), R);
      };
    } else {
      if (L < 1 || L > nlayers) continue;
      const double hc = head(L, zc);
      const bool second = kind == ARK_MRES && v[ARV_SEPHEAD] < hc;
      const double R = second ? v[ARV_RES2] : v[ARV_RES1];
      s.held.push_back(second ? v[ARV_HEAD2] : v[ARV_HEAD1]);
      on.L = L;
      law = [&head, L, R, hc](const cdouble& z) {
        const double h = head(L, z);
        return LawValue{h - hc, trans(L, z, h) * R};
      };
    }
    const double far =
        std::abs(referenceOf(on.L > 0 ? on.L : on.lb + 1, zc, std::sqrt(area)) - zc);
    // First: halfway to every corner, whichever is typed first.
    std::vector<cdouble> first;
    for (const cdouble& k : corner) first.push_back((zc + k) / 2.0);
    for (const cdouble& z : besideWells(zc, 3.0 * std::sqrt(area)))
      if (inside(corner, z)) first.push_back(z);
    const CondLargest m = firstScan(first, law, area, far);
    s.add("AREA ELEMENT " + std::to_string(e), on.L > 0 ? L : on.lb, "HEAD OVER IT", m,
          "SMALLER AREA ELEMENTS", [corner, law, on](CondMiss& out) {
            const CondLargest cells = lawLargest(quadCells(corner, kLawCells, law), on, out.layer);
            out.miss = cells.miss, out.at = cells.at;
          });
  }
}

// ---- VAREL polygons of resistance, multi-resistance and leaky elements ----

// The first scan's points of contour c's polygon: an n x n lattice over its box, its vertices a
// twentieth of the way to the centroid, and the points beside wells near it; those inside.
std::vector<cdouble> polygonPoints(int c, int n) {
  std::vector<cdouble> out;
  const int p = MLGETBNPTRCONT(c), nv = BNNSIDES(p);
  if (nv < 3) return out;
  std::vector<cdouble> node(static_cast<std::size_t>(nv));
  cdouble centre = 0.0;
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (int i = 1; i <= nv; ++i) {
    BNGETNODE(node[static_cast<std::size_t>(i - 1)], i, p);
    const cdouble z = node[static_cast<std::size_t>(i - 1)];
    centre += z / static_cast<double>(nv);
    x0 = std::min(x0, z.real()), x1 = std::max(x1, z.real());
    y0 = std::min(y0, z.imag()), y1 = std::max(y1, z.imag());
  }
  const auto sample = [&](const cdouble& z) {
    if (isTrue(MLINCONT(z, c))) out.push_back(z);
  };
  double size = 0.0;
  for (const cdouble& z : node) {
    sample(z + 0.05 * (centre - z));
    size = std::max(size, std::abs(z - centre));
  }
  for (const cdouble& z : besideWells(centre, 3.0 * size)) sample(z);
  const double hx = (x1 - x0) / n, hy = (y1 - y0) / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) sample(cdouble(x0 + (i + 0.5) * hx, y0 + (j + 0.5) * hy));
  return out;
}


// A VAREL contour holds its law (leakage = head difference / resistance) at its control points;
// its strength between them is interpolated, and so are the heads and resistances its points
// give (by the contour's own basis, which takes each point's value there).
std::string polygonKey(int c) {
  std::array<char, MAXBNKEY> key{};
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, MLGETBNPTRCONT(c));
  return std::string(key.data(), static_cast<std::size_t>(std::clamp(length, 0, MAXBNKEY)));
}

// The leakage through boundary J of layer L at z as the VAREL law counts it (area elements of a
// solved strength leak beside it).
double varelLeak(int L, int J, const cdouble& z) {
  return SPLEAKD(L, J, z, 0.0) - ARLEAKDEPD(L, J, z, 0.0f);
}

// Values given at a contour's control points, between them as the contour interpolates a
// strength: v(z) = C + sum_j w_j B_j(z), sum_j w_j = 0, v(z_j) = v_j.
class ContourValues {
 public:
  ContourValues(std::vector<int> elements, const std::vector<double>& values)
      : elements_(std::move(elements)) {
    if (elements_.empty()) {  // one value everywhere
      w_ = {values.empty() ? 0.0 : values.front()};
      return;
    }
    const std::size_t m = elements_.size(), n = m + 1;
    std::vector<double> A(n * n, 0.0);
    w_.assign(values.begin(), values.end());
    w_.push_back(0.0);
    for (std::size_t i = 0; i < m; ++i) {
      cdouble zi;
      MLGETZCTRL(zi, elements_[i]);
      for (std::size_t j = 0; j < m; ++j) A[i * n + j] = MLVARBASIS(zi, elements_[j]);
      A[i * n + m] = 1.0;
      A[m * n + i] = 1.0;
    }
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t pivot = k;
      for (std::size_t i = k + 1; i < n; ++i)
        if (std::fabs(A[i * n + k]) > std::fabs(A[pivot * n + k])) pivot = i;
      if (!(std::fabs(A[pivot * n + k]) > 0.0)) {
        ok_ = false;
        return;
      }
      for (std::size_t j = 0; j < n; ++j) std::swap(A[k * n + j], A[pivot * n + j]);
      std::swap(w_[k], w_[pivot]);
      for (std::size_t i = k + 1; i < n; ++i) {
        const double f = A[i * n + k] / A[k * n + k];
        for (std::size_t j = k; j < n; ++j) A[i * n + j] -= f * A[k * n + j];
        w_[i] -= f * w_[k];
      }
    }
    for (std::size_t k = n; k-- > 0;) {
      for (std::size_t j = k + 1; j < n; ++j) w_[k] -= A[k * n + j] * w_[j];
      w_[k] /= A[k * n + k];
    }
  }
  bool ok() const { return ok_; }
  double at(const cdouble& z) const {
    double v = w_.back();
    for (std::size_t j = 0; j < elements_.size(); ++j) v += w_[j] * MLVARBASIS(z, elements_[j]);
    return v;
  }

 private:
  std::vector<int> elements_;
  std::vector<double> w_;
  bool ok_ = true;
};

// Storage polygons are not measured: their law takes the head of the step before, which the
// model keeps at their control points only, so between them it has no value to miss.
void varelPolygons(Sink& s) {
  if (!mlGenerationValid()) return;
  const int nlayers = AQGETNLAYERS();
  for (int c = 1; c <= std::min(MLDATA.NCONT, MAXMLCONT); ++c) {
    const int kind = MLGETCONTTYPE(c);
    if (kind != MLK_RES && kind != MLK_MRES && kind != MLK_LEAKY) continue;
    if (kind != MLK_MRES && isTrue(LFMLCONTPAREST(c))) continue;
    // The contour's control points, their heads and resistances.
    std::vector<int> elements;
    std::vector<double> heads, resists;
    for (int e = 1; e <= std::min(MLDATA.NELEM, MAXMLELEM); ++e) {
      if (MLGETCONT(e) != c) continue;
      elements.push_back(e);
      resists.push_back(MLGETRESIST(e, 1));
      heads.push_back(kind == MLK_RES ? MLGETHEAD(e, 1) : 0.0);
      if (kind == MLK_RES) s.held.push_back(heads.back());
    }
    if (elements.empty()) continue;
    const auto [rlo, rhi] = std::minmax_element(resists.begin(), resists.end());
    const auto [hlo, hhi] = std::minmax_element(heads.begin(), heads.end());
    if (kind != MLK_MRES && !(*rlo > 0.0)) continue;
    // One value at every point holds everywhere; else the contour's interpolation.
    const auto values = [&elements](const std::vector<double>& v, double lo, double hi) {
      return hi - lo <= 1e-12 * (1.0 + std::fabs(hi))
                 ? std::make_shared<ContourValues>(std::vector<int>{}, std::vector<double>{lo})
                 : std::make_shared<ContourValues>(elements, v);
    };
    // A multi-resistance contour takes its resistance and head from its table.
    const auto Rz = kind == MLK_MRES ? values({}, 0.0, 0.0) : values(resists, *rlo, *rhi);
    const auto hz = kind == MLK_RES ? values(heads, *hlo, *hhi) : values({}, 0.0, 0.0);
    if (!Rz->ok() || !hz->ok()) continue;
    const int L = MLGETCONTLAY(c), b = MLGETCONTBOUND(c);
    std::vector<cdouble> nodes;
    {
      const int p = MLGETBNPTRCONT(c);
      for (int i = 1; i <= BNNSIDES(p); ++i) {
        cdouble z;
        BNGETNODE(z, i, p);
        nodes.push_back(z);
      }
    }
    // The area each control point answers for, for the first scan.
    const double area = polygonArea(nodes) / static_cast<double>(elements.size());
    LawAt law;
    LawLayers on;
    const CondHeadAt& head = s.head;
    if (kind == MLK_LEAKY) {
      const int lb = b, ll = lb + 1;
      if (lb < 1 || ll > nlayers) continue;
      if (isTrue(LFVDACTIVE(lb)) || isTrue(LFVDACTIVE(ll))) continue;
      on.lb = lb;
      law = [&head, lb, ll, Rz](const cdouble& z) {
        const double R = Rz->at(z);
        const double flux = (varelLeak(lb, ll, z) + varelLeak(ll, ll, z)) / 2.0;
        const double hu = head(lb, z), hl = head(ll, z);
        return acrossBed(hl - hu - R * flux, trans(lb, z, hu), trans(ll, z, hl), R);
      };
    } else {
      if (L < 1 || L > nlayers || (b != 1 && b != 2) || isTrue(LFVDACTIVE(L))) continue;
      on.L = L;
      law = [&head, kind, L, b, Rz, hz](const cdouble& z) {
        const int J = L + b - 1;
        const double r = kind == MLK_MRES ? ATMRES(L, J, z) : Rz->at(z);
        const double g = kind == MLK_MRES ? ATMFHEAD(L, J, z) : hz->at(z);
        const double h = head(L, z), d = b == 1 ? h - g : g - h;
        return LawValue{d - r * varelLeak(L, J, z), trans(L, z, h) * r};
      };
    }
    cdouble centre = 0.0;
    for (const cdouble& z : nodes) centre += z / static_cast<double>(nodes.size());
    const double far =
        std::abs(referenceOf(on.L > 0 ? on.L : on.lb + 1, centre, std::sqrt(area)) - centre);
    const CondLargest m = firstScan(polygonPoints(c, 7), law, area, far);
    s.add("VAREL POLYGON " + polygonKey(c), on.L > 0 ? L : b, "HEAD OVER IT", m,
          "MORE CONTROL POINTS OVER THE POLYGON", [c, law, on](CondMiss& out) {
            const CondLargest cells = lawLargest(polygonCells(c, kLawLattice, law), on, out.layer);
            out.miss = cells.miss, out.at = cells.at;
          });
  }
}

}  // namespace

void soFamilyConditionMisses(const CondHeadAt& head, std::vector<CondCandidate>& misses,
                             std::vector<double>& held) {
  Sink s{head, misses, held};
  areaElements(s);
  varelPolygons(s);
}

}  // namespace core
