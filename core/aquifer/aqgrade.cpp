#include "core/aquifer/aqgrade.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>

#include "core/aquifer/aqsnap.h"
#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/solver.h"

namespace core {

namespace {

// A piece is halved while it is longer than its distance to a point near it; no piece is made
// shorter than 1/2^kDepth of the piece it came from, nor more than kMost of one piece.
constexpr int kDepth = 8;
constexpr std::size_t kMost = 96;
// Equations left beside the elements' when the doublets are graded: for those a solve adds.
constexpr int kRoomForElements = 50;
// Directions within 30 degrees of each other (the sine of the angle between them).
constexpr double kRunSine = 0.5;
// A run whose junction lies on the side at more than 10 degrees to it crosses the side there.
constexpr double kCrossSine = 0.17;

// Written by AqGrading::cutAll; read through aqLastGrading.
constinit AqGradeReport g_report;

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

const AqGradeReport& aqLastGrading() { return g_report; }

std::size_t aqDoubletRoom(int order) {
  const int left = MAXEQ - kRoomForElements - soEquationsBesideDoublets();
  return left > 0 ? static_cast<std::size_t>(left / std::max(order, 1)) : 0;
}

void aqSayGradingLimited() {
  const AqGradeReport& g = g_report;
  if (!g.limited) return;
  // Within 78 columns, the place's layer where there are more.
  const std::string layer = g.layer > 1 ? " (LAYER " + std::to_string(g.layer) + ")" : "";
  writeLines(3, {g.made > g.ungraded
                     ? "+++NOTE: THE EQUATIONS HOLD " + std::to_string(g.made) + " OF THE " +
                           std::to_string(g.wanted) + " GRADED DOUBLETS WANTED" + layer + ";"
                     : "+++NOTE: THE EQUATIONS LEAVE NO ROOM TO GRADE THE DOUBLETS" + layer + ";",
                 "   HEADS MAY MISS WHERE SIDES STAY COARSE, MOST NEAR (" +
                     fmtPlace(g.at.real()) + ", " + fmtPlace(g.at.imag()) + ")+++"});
}

int AqGrading::column(double x) const { return slot(x, lo_.real(), hi_.real(), nx_); }
int AqGrading::row(double y) const { return slot(y, lo_.imag(), hi_.imag(), ny_); }

void AqGrading::build() {
  points_.clear();
  cutRuns_.clear();
  const auto add = [this](const cdouble& z, double reach, int layer, double weight = 0.0,
                          cdouble along = {}) {
    if (finite(z))
      points_.push_back({z, std::isfinite(reach) ? std::max(reach, 0.0) : 0.0, layer,
                         std::isfinite(weight) ? std::fabs(weight) : 0.0, along});
  };
  const WlData& w = WLDATA;
  for (int L = 1; L <= MAXWLLAYERS; ++L) {
    const auto wells = [&](const std::int32_t (&list)[MAXWLLAYERS + 1][MAXWELLS + 1],
                           const std::int32_t (&count)[MAXWLLAYERS + 1], bool given) {
      for (int i = 1; i <= std::min<int>(count[L], MAXWELLS); ++i) {
        const int s = list[L][i];
        if (s >= 1 && s <= MAXWELLS) add(cdouble(w.ZW[s]), w.RW[s], L, given ? w.QW[s] : 0.0);
      }
    };
    wells(w.LSTGIVEN, w.NGIVEN, true);
    wells(w.LSTHEAD, w.NHEAD, false);
    wells(w.LSTMAQPIECE, w.NMAQPIECE, false);
    wells(w.LSTTRANS, w.NTRANS, false);
  }
  // Line-sinks' ends; where ends meet, the line-sinks run on and the point is a junction.
  struct End {
    cdouble z;
    int layer;
    double length, weight;
    cdouble along;  // the line-sink's direction
  };
  std::vector<End> ends;
  const LsData& l = LSDATA;
  for (int L = 1; L <= MAXLSLAYERS; ++L) {
    const auto list = [&](const LsList& list, const LsCount& count, bool given) {
      for (int i = 1; i <= std::min<int>(count[L], MAXLS); ++i) {
        const int e = list[L][i];
        if (e < 1 || e > MAXLS) continue;
        const cdouble z1(l.LSZ1[e]), z2(l.LSZ2[e]);
        const double length = std::abs(z2 - z1);
        const double q = given ? static_cast<double>(l.LSSIGMA[e]) * length : 0.0;
        if (!finite(z1) || !finite(z2) || !std::isfinite(length)) continue;
        const cdouble along = length > 0.0 ? (z2 - z1) / length : cdouble();
        ends.push_back({z1, L, length, q, along});
        ends.push_back({z2, L, length, q, along});
      }
    };
    list(l.LSGIVLIST, l.LSNGIV, true);
    list(l.LSHEADLIST, l.LSNHEAD, false);
    list(l.LSRESLIST, l.LSNRES, false);
    list(l.LSMRESLIST, l.LSNMRES, false);
  }
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) {
    return std::tuple(a.layer, a.z.real(), a.z.imag()) < std::tuple(b.layer, b.z.real(), b.z.imag());
  });
  for (std::size_t i = 0; i < ends.size();) {
    // The ends within a millionth of the shortest line-sink of each other are one.
    const End& e = ends[i];
    std::size_t j = i + 1;
    double shortest = e.length, weight = e.weight;
    const auto meets = [&](const End& f) {
      const double tol = 1e-6 * std::min(shortest, f.length);
      return f.layer == e.layer && f.z.real() - e.z.real() <= tol &&
             std::fabs(f.z.imag() - e.z.imag()) <= tol;
    };
    for (; j < ends.size() && meets(ends[j]); ++j) {
      shortest = std::min(shortest, ends[j].length);
      weight = std::max(weight, ends[j].weight);
    }
    // Two in a line run on; a bend or a branch is a point as an end is.
    const bool run = j - i == 2 && std::fabs((std::conj(e.along) * ends[i + 1].along).imag()) <= kRunSine;
    add(e.z, run ? shortest : 0.0, e.layer, weight, run ? e.along : cdouble());
    i = j;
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
    digest_ = mix(mix(mix(mix(mix(mix(mix(digest_, p.z.real()), p.z.imag()), p.reach), p.layer),
                          p.weight), p.along.real()), p.along.imag());
  // A point of no given strength counts as the strongest.
  double strongest = 0.0;
  for (const Point& p : points_) strongest = std::max(strongest, p.weight);
  for (Point& p : points_)
    if (!(p.weight > 0.0)) p.weight = strongest > 0.0 ? strongest : 1.0;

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

void AqGrading::closeTo(int layer, const cdouble& a, const cdouble& b,
                        std::vector<Close>& close) const {
  close.clear();
  const cdouble s = b - a;
  const double length = std::abs(s);
  std::vector<int>& found = found_;
  near(layer, {std::min(a.real(), b.real()) - length, std::min(a.imag(), b.imag()) - length},
       {std::max(a.real(), b.real()) + length, std::max(a.imag(), b.imag()) + length}, found);
  // In the order they were filed.
  std::sort(found.begin(), found.end());
  for (const int f : found) {
    const Point& pt = points_[static_cast<std::size_t>(f)];
    // A run's reach holds along it only: a run across the side, or crossing it at its
    // junction, is cut there.
    const double sine = std::fabs((std::conj(pt.along) * s).imag());
    const bool crosses =
        sine > kCrossSine * length && segmentDistance(pt.z, a, b) <= aqSnapTolerance();
    const bool along = pt.along == cdouble() || (sine <= kRunSine * length && !crosses);
    const double reach = along ? pt.reach : 0.0;
    if (length > std::max(segmentDistance(pt.z, a, b), reach)) close.push_back({&pt, reach});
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
  std::vector<Close>& close = close_;
  closeTo(layer, p, p + s, close);
  if (close.empty()) return;

  const auto tooLong = [&](const Span& span) {
    const cdouble z0 = p + span.t0 * s, z1 = p + span.t1 * s;
    const double l = length * (span.t1 - span.t0);
    for (const Close& c : close)
      if (l > std::max(segmentDistance(c.pt->z, z0, z1), c.reach)) return true;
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

void AqGrading::distinct(std::vector<Side>& sides, std::vector<std::size_t>& sideOf) {
  const auto hash = [](const Side& s) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(s.layer + 1);
    for (const double v : {s.a.real(), s.a.imag(), s.b.real(), s.b.imag()}) h = mix(h, v);
    return h;
  };
  std::size_t size = 16;
  while (size < 2 * sides.size()) size *= 2;
  constexpr std::size_t kEmpty = ~std::size_t{0};
  std::vector<std::size_t> filed(size, kEmpty);  // open addressing: places among the kept
  std::vector<Side> kept;
  kept.reserve(sides.size());
  sideOf.resize(sides.size());
  for (std::size_t k = 0; k < sides.size(); ++k) {
    const Side& s = sides[k];
    std::size_t at = static_cast<std::size_t>(hash(s)) & (size - 1);
    for (; filed[at] != kEmpty; at = (at + 1) & (size - 1)) {
      const Side& o = kept[filed[at]];
      if (o.layer == s.layer && o.a == s.a && o.b == s.b) break;
    }
    if (filed[at] == kEmpty) {
      filed[at] = kept.size();
      kept.push_back(s);
    }
    sideOf[k] = filed[at];
  }
  sides.swap(kept);
}

void AqGrading::reportWhole(std::size_t n, std::size_t cuts) {
  g_report = {};
  g_report.ungraded = n;
  g_report.wanted = g_report.made = n + cuts;
}

void AqGrading::cutAll(const std::vector<Side>& sides, std::size_t room, int order,
                       std::vector<std::vector<cdouble>>& out) const {
  AqGradeReport& report = g_report;
  report = {};
  report.ungraded = sides.size();
  std::size_t wanted = 0;
  for (const std::vector<cdouble>& c : out) wanted += c.size();
  report.wanted = report.made = sides.size() + wanted;
  if (wanted <= room) return;

  // Within the room: the halvings in the order of need, the greatest first. A span's need is
  // the most of its close points' strength times (length / distance)^(order + 1), kept as a
  // logarithm; a span as long as its distance (or its point's reach) needs nothing.
  // Only the sides the grading cuts at all.
  struct Piece {
    std::size_t side;
    cdouble p, s;
    double length;
    std::vector<Close> close;
    std::size_t count = 1;
    std::vector<double> at;  // where it is cut
  };
  std::vector<Piece> pieces;
  for (std::size_t k = 0; k < sides.size(); ++k) {
    if (out[k].empty()) continue;
    Piece& q = pieces.emplace_back();
    q.side = k;
    q.p = sides[k].a;
    q.s = sides[k].b - sides[k].a;
    q.length = std::abs(q.s);
    if (!finite(q.p) || !finite(q.s) || !(q.length > 0.0)) continue;
    closeTo(sides[k].layer, sides[k].a, sides[k].b, q.close);
  }
  const double power = std::max(order, 1) + 1.0;
  struct Span {
    double need;
    std::size_t piece;
    double t0, t1;
    int depth;
    const Point* most;
    // The greatest need first; ties by piece and place, so that the order is the same each time.
    bool operator<(const Span& o) const {
      return std::tie(need, o.piece, o.t0) < std::tie(o.need, piece, t0);
    }
  };
  const auto span = [&](std::size_t k, double t0, double t1, int depth) {
    const Piece& q = pieces[k];
    Span out{-std::numeric_limits<double>::infinity(), k, t0, t1, depth, nullptr};
    const cdouble z0 = q.p + t0 * q.s, z1 = q.p + t1 * q.s;
    const double l = q.length * (t1 - t0);
    const double least = std::ldexp(q.length, -(kDepth + 1));
    for (const Close& c : q.close) {
      const double d = std::max(segmentDistance(c.pt->z, z0, z1), c.reach);
      if (!(l > d)) continue;
      const double need = std::log(c.pt->weight) + power * std::log(l / std::max(d, least));
      if (need > out.need) out.need = need, out.most = c.pt;
    }
    return out;
  };
  std::vector<Span> heap;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (pieces[k].close.empty()) continue;
    const Span first = span(k, 0.0, 1.0, 0);
    if (first.most) heap.push_back(first);
  }
  std::make_heap(heap.begin(), heap.end());
  std::size_t made = 0;
  while (!heap.empty() && made < room) {
    std::pop_heap(heap.begin(), heap.end());
    const Span top = heap.back();
    heap.pop_back();
    Piece& q = pieces[top.piece];
    if (top.depth >= kDepth || q.count >= kMost) continue;
    const double mid = 0.5 * (top.t0 + top.t1);
    q.at.push_back(mid);
    ++q.count;
    ++made;
    for (const Span& half : {span(top.piece, top.t0, mid, top.depth + 1),
                             span(top.piece, mid, top.t1, top.depth + 1)})
      if (half.most && half.depth < kDepth) {
        heap.push_back(half);
        std::push_heap(heap.begin(), heap.end());
      }
  }
  // The greatest need left unmet: where the heads may miss.
  while (!heap.empty() && !report.limited) {
    const Span& top = heap.front();
    if (top.depth < kDepth && pieces[top.piece].count < kMost) {
      report.limited = true;
      report.at = top.most->z;
      report.layer = top.most->layer;
    } else {
      std::pop_heap(heap.begin(), heap.end());
      heap.pop_back();
    }
  }
  report.made = sides.size() + made;
  for (Piece& q : pieces) {
    std::sort(q.at.begin(), q.at.end());
    std::vector<cdouble>& cut = out[q.side];
    cut.clear();
    for (const double t : q.at) cut.push_back(q.p + t * q.s);
  }
}

}  // namespace core
