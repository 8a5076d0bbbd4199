#include "core/aquifer/aqgrade.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"

namespace core {

namespace {

// A piece is halved while it is longer than its distance to a point near it; no piece is made
// shorter than 1/2^kDepth of the piece it came from, nor more than kMost of one piece.
constexpr int kDepth = 8;
constexpr std::size_t kMost = 96;

bool finite(const cdouble& z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// Distance from z to the segment p -> q.
double segmentDistance(const cdouble& z, const cdouble& p, const cdouble& q) {
  const cdouble s = q - p;
  const double ss = std::norm(s);
  const double t = ss > 0.0 ? std::clamp(((z - p) * std::conj(s)).real() / ss, 0.0, 1.0) : 0.0;
  return std::abs(z - (p + t * s));
}

std::uint64_t mix(std::uint64_t h, double v) {
  h ^= std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v);
  h *= 0x100000001b3ULL;
  return h ^ (h >> 29);
}

int slot(double v, double lo, double hi, int n) {
  if (!(v > lo) || !(hi > lo)) return 0;
  if (!(v < hi)) return n - 1;
  return std::min(static_cast<int>((v - lo) / (hi - lo) * n), n - 1);
}

}  // namespace

int AqGrading::column(double x) const { return slot(x, lo_.real(), hi_.real(), nx_); }
int AqGrading::row(double y) const { return slot(y, lo_.imag(), hi_.imag(), ny_); }

void AqGrading::build() {
  points_.clear();
  cutRuns_.clear();
  const auto add = [this](const cdouble& z, double reach, int layer) {
    if (finite(z)) points_.push_back({z, std::isfinite(reach) ? std::max(reach, 0.0) : 0.0, layer});
  };
  const WlData& w = WLDATA;
  for (int L = 1; L <= MAXWLLAYERS; ++L) {
    const auto wells = [&](const std::int32_t (&list)[MAXWLLAYERS + 1][MAXWELLS + 1],
                           const std::int32_t (&count)[MAXWLLAYERS + 1]) {
      for (int i = 1; i <= std::min<int>(count[L], MAXWELLS); ++i) {
        const int s = list[L][i];
        if (s >= 1 && s <= MAXWELLS) add(cdouble(w.ZW[s]), w.RW[s], L);
      }
    };
    wells(w.LSTGIVEN, w.NGIVEN);
    wells(w.LSTHEAD, w.NHEAD);
    wells(w.LSTMAQPIECE, w.NMAQPIECE);
    wells(w.LSTTRANS, w.NTRANS);
  }
  const LsData& l = LSDATA;
  for (int L = 1; L <= MAXLSLAYERS; ++L) {
    const auto ends = [&](const LsList& list, const LsCount& count) {
      for (int i = 1; i <= std::min<int>(count[L], MAXLS); ++i) {
        const int e = list[L][i];
        if (e < 1 || e > MAXLS) continue;
        add(cdouble(l.LSZ1[e]), 0.0, L);
        add(cdouble(l.LSZ2[e]), 0.0, L);
      }
    };
    ends(l.LSGIVLIST, l.LSNGIV);
    ends(l.LSHEADLIST, l.LSNHEAD);
    ends(l.LSRESLIST, l.LSNRES);
    ends(l.LSMRESLIST, l.LSNMRES);
  }
  const DrData& d = DRDATA;
  for (int L = 1; L <= MAXDRLAYERS; ++L)
    for (int k = 1; k <= NDRKINDS; ++k)
      for (int i = d.DRFIRST[k][L]; i < d.DRFIRST[k][L] + d.DRCOUNT[k][L]; ++i) {
        if (i < 1 || i > d.NDR || i > MAXDR) continue;
        add(cdouble(d.DRZ1[i]), 0.0, L);
        add(cdouble(d.DRZ2[i]), 0.0, L);
      }
  for (int n = 1; n <= CUGETNSTR(); ++n) {
    const int g = CUGETSTRGEOM(n), first = STRGETFIRSTNODE(g);
    for (int i = first; i < first + STRGETNNODES(g); ++i) {
      cdouble z;
      STRGETNODE(z, i);
      add(z, 0.0, CUGETSTRLAYER(n));
    }
  }

  digest_ = 0xcbf29ce484222325ULL;
  for (const Point& p : points_)
    digest_ = mix(mix(mix(mix(digest_, p.z.real()), p.z.imag()), p.reach), p.layer);

  // About one point a cell, the cells as square as the box allows.
  lo_ = hi_ = points_.empty() ? cdouble() : points_.front().z;
  for (const Point& p : points_) {
    lo_ = {std::min(lo_.real(), p.z.real()), std::min(lo_.imag(), p.z.imag())};
    hi_ = {std::max(hi_.real(), p.z.real()), std::max(hi_.imag(), p.z.imag())};
  }
  const double wide = hi_.real() - lo_.real(), high = hi_.imag() - lo_.imag();
  const double count = std::max<double>(static_cast<double>(points_.size()), 1.0);
  const double side =
      wide > 0.0 && high > 0.0 ? std::sqrt(wide * high / count) : std::max(wide, high) / count;
  nx_ = side > 0.0 ? static_cast<int>(std::clamp(wide / side, 1.0, count)) : 1;
  ny_ = side > 0.0 ? static_cast<int>(std::clamp(high / side, 1.0, count)) : 1;
  start_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
  const auto cellOf = [this](const cdouble& z) {
    return static_cast<std::size_t>(row(z.imag())) * nx_ + column(z.real());
  };
  for (const Point& p : points_) ++start_[cellOf(p.z) + 1];
  for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
  filed_.resize(points_.size());
  std::vector<int> next(start_.begin(), start_.end() - 1);
  for (std::size_t i = 0; i < points_.size(); ++i)
    filed_[static_cast<std::size_t>(next[cellOf(points_[i].z)]++)] = static_cast<int>(i);
}

void AqGrading::near(int layer, const cdouble& lo, const cdouble& hi,
                     std::vector<int>& found) const {
  found.clear();
  for (int j = row(lo.imag()); j <= row(hi.imag()); ++j)
    for (int i = column(lo.real()); i <= column(hi.real()); ++i) {
      const std::size_t cell = static_cast<std::size_t>(j) * nx_ + i;
      for (int f = start_[cell]; f < start_[cell + 1]; ++f) {
        const Point& p = points_[static_cast<std::size_t>(filed_[static_cast<std::size_t>(f)])];
        if (p.layer == layer && p.z.real() >= lo.real() && p.z.real() <= hi.real() &&
            p.z.imag() >= lo.imag() && p.z.imag() <= hi.imag())
          found.push_back(filed_[static_cast<std::size_t>(f)]);
      }
    }
}

void AqGrading::cuts(int layer, const cdouble& a, const cdouble& b,
                     std::vector<cdouble>& out) const {
  out.clear();
  if (points_.empty() || !finite(a) || !finite(b) || a == b) return;
  // From the lower-left end, so that the side walked either way gives the same points.
  const bool reversed = b.real() < a.real() || (b.real() == a.real() && b.imag() < a.imag());
  const cdouble p = reversed ? b : a, s = (reversed ? a : b) - p;
  const double length = std::abs(s);
  std::vector<int>& found = found_;
  near(layer, {std::min(a.real(), b.real()) - length, std::min(a.imag(), b.imag()) - length},
       {std::max(a.real(), b.real()) + length, std::max(a.imag(), b.imag()) + length}, found);
  // The points closer to the piece than it is long, in the order they were filed.
  std::sort(found.begin(), found.end());
  std::vector<const Point*>& close = close_;
  close.clear();
  for (const int f : found) {
    const Point& pt = points_[static_cast<std::size_t>(f)];
    if (length > std::max(segmentDistance(pt.z, p, p + s), pt.reach)) close.push_back(&pt);
  }
  if (close.empty()) return;

  const auto tooLong = [&](const Span& span) {
    const cdouble z0 = p + span.t0 * s, z1 = p + span.t1 * s;
    const double l = length * (span.t1 - span.t0);
    for (const Point* pt : close)
      if (l > std::max(segmentDistance(pt->z, z0, z1), pt->reach)) return true;
    return false;
  };
  std::vector<Span>& spans = spans_;
  std::vector<Span>& next = next_;
  spans.assign(1, {0.0, 1.0, 0});
  for (bool halved = true; halved;) {
    halved = false;
    next.clear();
    std::size_t total = spans.size();
    for (const Span& span : spans) {
      if (span.depth < kDepth && total < kMost && tooLong(span)) {
        const double mid = 0.5 * (span.t0 + span.t1);
        next.push_back({span.t0, mid, span.depth + 1});
        next.push_back({mid, span.t1, span.depth + 1});
        ++total;
        halved = true;
      } else {
        next.push_back(span);
      }
    }
    spans.swap(next);
  }
  for (std::size_t k = 1; k < spans.size(); ++k) out.push_back(p + spans[k].t0 * s);
  if (reversed) std::reverse(out.begin(), out.end());
}

}  // namespace core
