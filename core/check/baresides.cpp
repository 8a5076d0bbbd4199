#include "core/check/baresides.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/aqsidewalk.h"
#include "core/aquifer/aqsnap.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/doublets.h"
#include "core/numerics/cmap.h"
#include "core/shell/lines.h"

namespace core {

namespace {

// Places sampled along each uncovered stretch of a side.
constexpr int kSamples = 3;

// The doublets of one layer filed in a lattice of cells over their boxes (about one a cell), so
// that a side looks only at the doublets near it.
class LayerDoublets {
 public:
  explicit LayerDoublets(int layer) {
    const DbData& d = DBDATA;
    for (int i = 1; i <= std::min<int>(d.NDB, MAXDB); ++i) {
      const cdouble z1 = d.DBZ1[i], z2 = d.DBZ2[i];
      if (d.DBLAYER[i] != layer || !std::isfinite(std::abs(z1)) || !std::isfinite(std::abs(z2)))
        continue;
      if (ids_.empty()) lo_ = hi_ = z1;
      for (const cdouble& z : {z1, z2}) {
        lo_ = {std::min(lo_.real(), z.real()), std::min(lo_.imag(), z.imag())};
        hi_ = {std::max(hi_.real(), z.real()), std::max(hi_.imag(), z.imag())};
      }
      ids_.push_back(i);
    }
    const double w = hi_.real() - lo_.real(), h = hi_.imag() - lo_.imag();
    const double count = std::max<double>(static_cast<double>(ids_.size()), 1.0);
    const double side = w > 0.0 && h > 0.0 ? std::sqrt(w * h / count) : std::max(w, h) / count;
    nx_ = side > 0.0 ? static_cast<int>(std::clamp(w / side, 1.0, count)) : 1;
    ny_ = side > 0.0 ? static_cast<int>(std::clamp(h / side, 1.0, count)) : 1;
    cells_.assign(static_cast<std::size_t>(nx_) * ny_, {});
    for (const int i : ids_) {
      const cdouble z1 = d.DBZ1[i], z2 = d.DBZ2[i];
      forCells({std::min(z1.real(), z2.real()), std::min(z1.imag(), z2.imag())},
               {std::max(z1.real(), z2.real()), std::max(z1.imag(), z2.imag())},
               [&](std::vector<int>& cell) { cell.push_back(i); });
    }
    seen_.assign(static_cast<std::size_t>(MAXDB) + 1, 0);
  }

  // The doublets whose boxes meet the box from a to b (a below and left of b), each once.
  void inBox(const cdouble& a, const cdouble& b, std::vector<int>& found) {
    found.clear();
    if (ids_.empty() || b.real() < lo_.real() || b.imag() < lo_.imag() || a.real() > hi_.real() ||
        a.imag() > hi_.imag())
      return;
    ++visit_;
    forCells(a, b, [&](std::vector<int>& cell) {
      for (const int i : cell)
        if (seen_[static_cast<std::size_t>(i)] != visit_) {
          seen_[static_cast<std::size_t>(i)] = visit_;
          found.push_back(i);
        }
    });
  }

 private:
  static int slot(double v, double lo, double hi, int n) {
    if (!(v > lo) || !(hi > lo)) return 0;
    if (!(v < hi)) return n - 1;
    return std::min(static_cast<int>((v - lo) / (hi - lo) * n), n - 1);
  }
  template <typename F>
  void forCells(const cdouble& a, const cdouble& b, F f) {
    const int i0 = slot(a.real(), lo_.real(), hi_.real(), nx_);
    const int i1 = slot(b.real(), lo_.real(), hi_.real(), nx_);
    const int j0 = slot(a.imag(), lo_.imag(), hi_.imag(), ny_);
    const int j1 = slot(b.imag(), lo_.imag(), hi_.imag(), ny_);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) f(cells_[static_cast<std::size_t>(j) * nx_ + i]);
  }

  std::vector<int> ids_;
  std::vector<std::vector<int>> cells_;
  std::vector<unsigned> seen_;  // [doublet] the visit that found it last
  unsigned visit_ = 0;
  cdouble lo_, hi_;
  int nx_ = 1, ny_ = 1;
};

// The aquifer's values just either side of the side start -> end at local place t differ.
bool valuesDiffer(int layer, const cdouble& start, const cdouble& end, double t) {
  // As the doublets' side properties look, and beyond the snapping length that drew the side.
  const double length = std::abs(end - start);
  const double off = std::max(10.0 * AQDATA.AQTOL, 4.0 * aqSnapTolerance() / length);
  cdouble plus, minus;
  CMAPGLOB(plus, {t, off}, start, end);
  CMAPGLOB(minus, {t, -off}, start, end);
  double k1, h1, b1, p1, k2, h2, b2, p2;
  AQPROPERTIES(layer, plus, k1, h1, b1, p1);
  AQPROPERTIES(layer, minus, k2, h2, b2, p2);
  const auto differ = [](double x, double y) {
    return std::fabs(x - y) > 1e-12 * std::max({std::fabs(x), std::fabs(y), 1.0});
  };
  return differ(k1, k2) || differ(h1, h2) || differ(b1, b2);
}

// Side start -> end of a property polygon of the layer has a stretch without doublets across
// which the values differ.
bool bareSide(int layer, const cdouble& start, const cdouble& end, LayerDoublets& doublets,
              std::vector<int>& near) {
  const double length = std::abs(end - start);
  if (!(length > 0.0)) return false;
  // Local units: the snapping length the automatic doublets' ends are drawn within.
  const double tol = std::max(AQDATA.AQTOL, 2.0 * aqSnapTolerance() / length);
  const double scale = std::max({std::fabs(start.real()), std::fabs(start.imag()),
                                 std::fabs(end.real()), std::fabs(end.imag()), length});
  const double pad = tol * length + 1e-9 * scale;
  doublets.inBox(
      {std::min(start.real(), end.real()) - pad, std::min(start.imag(), end.imag()) - pad},
      {std::max(start.real(), end.real()) + pad, std::max(start.imag(), end.imag()) + pad}, near);
  // The stretches of -1..1 the doublets along the side cover.
  std::vector<std::pair<double, double>> covered;
  for (const int i : near) {
    cdouble a, b;
    CMAPLOC(a, DBDATA.DBZ1[i], start, end);
    CMAPLOC(b, DBDATA.DBZ2[i], start, end);
    if (!(std::fabs(a.imag()) <= tol && std::fabs(b.imag()) <= tol)) continue;
    const double from = std::max(std::min(a.real(), b.real()), -1.0);
    const double to = std::min(std::max(a.real(), b.real()), 1.0);
    if (to > from) covered.emplace_back(from, to);
  }
  std::sort(covered.begin(), covered.end());
  covered.emplace_back(1.0, 1.0);  // the end of the side closes the last gap
  double reached = -1.0;
  for (const auto& [from, to] : covered) {
    if (from - reached > 2.0 * tol)
      for (int k = 0; k < kSamples; ++k)
        if (valuesDiffer(layer, start, end, reached + (from - reached) * (k + 0.5) / kSamples))
          return true;
    reached = std::max(reached, to);
  }
  return false;
}

std::string keyText(int bn) {
  std::array<char, MAXBNKEY> key{};
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, bn);
  std::string s(key.data(), static_cast<std::size_t>(std::clamp(length, 0, MAXBNKEY)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s.empty() ? std::to_string(bn) : s;
}

}  // namespace

std::vector<int> aqBareSidePolygons() {
  aqEnsureTree();
  const AqData& a = AQDATA;
  const int polygons = std::min<int>(a.NAQPOLY, MAXAQPOLY);
  std::vector<int> bare;
  std::vector<int> near;
  for (int j = 1; j <= std::min<int>(a.NLAYERS, MAXAQLAYERS); ++j) {
    bool any = false;
    for (int c = 1; c <= polygons && !any; ++c) any = a.AQPOLYLAYER[c] == j;
    if (!any) continue;
    LayerDoublets doublets(j);
    // A polygon with one bare side is named once.
    aqEachSide(j, [&](int c, int, const cdouble& start, const cdouble& end) {
      if (!bareSide(j, start, end, doublets, near)) return true;
      bare.push_back(c);
      return false;
    });
  }
  std::sort(bare.begin(), bare.end());
  return bare;
}

bool aqReportBareSides() {
  std::vector<std::string> named;
  for (const int c : aqBareSidePolygons()) {
    const std::string key = keyText(AQDATA.AQPOLYBN[c]);
    if (std::find(named.begin(), named.end(), key) != named.end()) continue;
    named.push_back(key);
    writeLines(2, {"+++WARNING: PROPERTY POLYGON " + key + ":",
                   "   NO DOUBLETS ON ITS SIDES; AUTO ON OR DOUB MAKES THEM+++"});
  }
  return !named.empty();
}

}  // namespace core
