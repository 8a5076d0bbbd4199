/*
 * Cuts the aquifer polygons of one layer into an arrangement of edges, in which points within a
 * tolerance of each other are one point and a stretch shared by several sides is one edge with a
 * polygon number on its left and right. Builder does this in a fixed order: read polygons from
 * AQDATA and BNSTORE, merge nodes and element ends, add crossing points, split sides at the points
 * on them, then choose the faces. Grid narrows the geometric searches and EdgeTable finds an edge
 * again from its two points. aqArrangementOf keeps a result per layer in g_kept and rebuilds it
 * when the digest of the layer's geometry changes; aqForgetArrangements forces a rebuild.
 */
#include "core/aquifer/aqarrange.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqsides.h"
#include "core/aquifer/aqsnap.h"
#include "core/aquifer/bnstore.h"
#include "core/shell/modelcounter.h"

namespace core {

namespace {

// Positive when v points to the left of u: u = (1, 0) and v = (0, 1) give 1. Divided by |u| it is
// the signed distance of v from the line along u, which crossing relies on.
double cross(const cdouble& u, const cdouble& v) { return (std::conj(u) * v).imag(); }
double dot(const cdouble& u, const cdouble& v) { return (std::conj(u) * v).real(); }

// Items filed by the cells their boxes cover, over a fixed box: a list per cell, the entries of
// all lists in one pool.
class Grid {
 public:
  // About perCell items a cell where they spread over the box, never finer than the cell asked.
  void init(const cdouble& lo, const cdouble& hi, double cell, std::size_t expected,
            double perCell = 4.0) {
    lo_ = lo;
    const double w = hi.real() - lo.real(), h = hi.imag() - lo.imag();
    const double n = std::max<double>(static_cast<double>(expected), 1.0);
    // A box of 100 x 100 with 400 items and perCell 4 gives side sqrt(4 * 10000 / 400) = 10, so 10
    // x 10 cells.
    double side = std::max(cell, std::sqrt(perCell * std::max(w * h, 0.0) / n));
    // Reached with a box of no area and a cell of zero; the divisions below need a positive side.
    if (!(side > 0.0)) side = 1.0;
    nx_ = static_cast<int>(std::clamp(std::ceil(w / side), 1.0, n));
    ny_ = static_cast<int>(std::clamp(std::ceil(h / side), 1.0, n));
    // Cells per unit length. A box without width gets 0, which puts everything in column 0 instead
    // of dividing by zero.
    sx_ = w > 0.0 ? nx_ / w : 0.0;
    sy_ = h > 0.0 ? ny_ / h : 0.0;
    head_.assign(static_cast<std::size_t>(nx_) * ny_, -1);
    pool_.clear();
    pool_.reserve(2 * expected);
  }
  // Files the item in each cell its box covers, so a look-up needs just the cells of its own box.
  // Boxes reaching past the grid are held to the border cells, as they are in visit, so they are
  // still found there.
  void add(int id, const cdouble& lo, const cdouble& hi) {
    const int i0 = col(lo.real()), i1 = col(hi.real()), j0 = row(lo.imag()), j1 = row(hi.imag());
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        int& first = head_[at(i, j)];
        // The new entry goes in front of the cell's list, so visit meets the latest item first.
        // Callers that need a fixed order sort the ids or take the lowest.
        pool_.push_back({id, first});
        first = static_cast<int>(pool_.size()) - 1;
      }
  }
  // f(id) for the items of the cells the box covers; an item may come more than once.
  template <class F>
  void visit(const cdouble& lo, const cdouble& hi, F&& f) const {
    const int i0 = col(lo.real()), i1 = col(hi.real()), j0 = row(lo.imag()), j1 = row(hi.imag());
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
        for (int k = head_[at(i, j)]; k >= 0; k = pool_[static_cast<std::size_t>(k)].next)
          f(pool_[static_cast<std::size_t>(k)].id);
  }

 private:
  int col(double x) const { return cell((x - lo_.real()) * sx_, nx_); }
  int row(double y) const { return cell((y - lo_.imag()) * sy_, ny_); }
  // floor(t) held to 0 .. n - 1, without the call to floor.
  static int cell(double t, int n) {
    // Written as a negated test so that a NaN lands in cell 0 too and never reaches the cast. For
    // positive t the cast cuts off the fraction, as floor does; t = n, the upper edge of the box,
    // belongs to the last cell.
    if (!(t > 0.0)) return 0;
    return t >= n ? n - 1 : static_cast<int>(t);
  }
  std::size_t at(int i, int j) const { return static_cast<std::size_t>(j) * nx_ + i; }

  // next is an index into pool_, -1 at the end of a list; an index stays right when pool_ moves in
  // memory.
  struct Entry {
    int id, next;
  };
  cdouble lo_;
  double sx_ = 0.0, sy_ = 0.0;
  int nx_ = 1, ny_ = 1;
  std::vector<int> head_;  // [cell] first entry, -1 for none
  std::vector<Entry> pool_;
};

// Edges by their two points (either way round): open addressing over a power of two, at most
// half full.
class EdgeTable {
 public:
  explicit EdgeTable(std::size_t expected) {
    std::size_t size = 16;
    while (size < 2 * expected) size *= 2;
    keys_.assign(size, kEmpty);
    values_.assign(size, -1);
  }
  // The edge of points r1, r2, made as next when new (added then true).
  int find(int r1, int r2, int next, bool& added) {
    // Has to come before slot(), since growing moves the entries. Keeping half the slots empty
    // also guarantees that the probing in slot() ends.
    if (2 * (count_ + 1) > keys_.size()) grow();
    // The smaller point goes in the upper half, so (7, 3) and (3, 7) give the same key. Point
    // numbers are never negative, so no key equals kEmpty.
    const std::uint64_t key = (static_cast<std::uint64_t>(std::min(r1, r2)) << 32) |
                              static_cast<std::uint32_t>(std::max(r1, r2));
    const std::size_t at = slot(key);
    added = keys_[at] == kEmpty;
    if (added) {
      keys_[at] = key;
      values_[at] = next;
      ++count_;
    }
    return values_[at];
  }

 private:
  std::size_t slot(std::uint64_t key) const {
    // Linear probing from the hashed position, up to the key itself or the first empty slot. The
    // mask stands for a modulo and works because the size is a power of two.
    std::size_t at = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> 20) & (keys_.size() - 1);
    while (keys_[at] != kEmpty && keys_[at] != key) at = (at + 1) & (keys_.size() - 1);
    return at;
  }
  void grow() {
    std::vector<std::uint64_t> keys(2 * keys_.size(), kEmpty);
    std::vector<int> values(keys.size(), -1);
    // After the swap the members are the larger, empty tables and the locals hold the old entries,
    // so slot() below probes the new table.
    keys.swap(keys_);
    values.swap(values_);
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (keys[k] != kEmpty) {
        const std::size_t at = slot(keys[k]);
        keys_[at] = keys[k];
        values_[at] = values[k];
      }
  }

  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  std::vector<std::uint64_t> keys_;
  std::vector<int> values_;
  std::size_t count_ = 0;
};

// Node k (1 .. BNNSIDES(bn)) of polygon bn, as BNGETNODE gives it.
cdouble nodeOf(const BnStore& b, int bn, int k) {
  const int at = b.IBNNODE[bn][k];
  return at > 0 ? b.ZBNNODE[at] : cdouble{};
}

// One polygon of the layer; c is its number in AQDATA, whereas Seg and Source refer to it by its
// index in polys_. lo and hi bound the offsets w, not the stored nodes z.
struct Poly {
  int c;
  std::vector<cdouble> z, w;  // nodes as stored, and as offsets from the origin
  double area;
  cdouble lo, hi;
};

// w inside the closed outline (winding number); a point on it may go either way.
bool inside(const cdouble& w, const std::vector<cdouble>& v) {
  int wind = 0;
  const std::size_t n = v.size();
  for (std::size_t k = 0; k < n; ++k) {
    const cdouble& a = v[k];
    const cdouble& b = v[(k + 1) % n];
    // A side counts when it includes its lower end but not its upper one, so a corner level with w
    // is not counted twice and a level side counts not at all. For the square (0,0) (2,0) (2,2)
    // (0,2) and w = (1,1), just the upward side at x = 2 has w on its left, and wind becomes 1.
    if (a.imag() <= w.imag()) {
      if (b.imag() > w.imag() && cross(b - a, w - a) > 0.0) ++wind;
    } else if (b.imag() <= w.imag() && cross(b - a, w - a) < 0.0) {
      --wind;
    }
  }
  // Nonzero rather than positive, so outlines running either way round are accepted.
  return wind != 0;
}

// A quarter of an item per cell is four cells per item: 400 points over 100 x 100 give a side of
// 2.5 and 40 x 40 cells.
constexpr double kRepsPerCell = 0.25;

// Serves one run: reps_ and edgeReps_ start empty and are just added to, and their indices must
// match the other lists. aqArrange therefore makes a new Builder for each call.
class Builder {
 public:
  explicit Builder(AqArrangement& out) : out_(out) {}

  void run(int layer) {
    out_.layer = layer;
    out_.tol = tol_ = aqSnapTolerance();
    out_.origin = origin_ = aqSnapOrigin();
    tol2_ = tol_ * tol_;
    out_.edges.clear();
    out_.byEnds.clear();
    // Grows by one entry per side, so sideStart[i] to sideStart[i + 1] spans the edges that side i
    // was the first to make. An edge it shares with an earlier side is in that side's span.
    out_.sideStart.assign(1, 0);
    out_.meets = false;
    // Indexed by polygon number, which starts at 1; entry 0 stays unused.
    out_.crosses.assign(static_cast<std::size_t>(std::max(AQDATA.NAQPOLY, 0)) + 1, 0);
    out_.moved.assign(out_.crosses.size(), 0);
    out_.outline.assign(out_.crosses.size(), {});
    readPolygons(layer);
    // The results are already emptied at this point, so a layer without polygons yields a valid
    // arrangement with no edges, and edgeHolding skips the empty byEnds.
    if (polys_.empty()) return;
    const std::vector<cdouble> ends = aqHeadElementEnds(layer);
    // A polygon without nodes has the box 0 to 0, which can widen the total box but not shrink it.
    cdouble lo = polys_.front().lo, hi = polys_.front().hi;
    std::size_t count = 0;
    for (const Poly& p : polys_) {
      lo = {std::min(lo.real(), p.lo.real()), std::min(lo.imag(), p.lo.imag())};
      hi = {std::max(hi.real(), p.hi.real()), std::max(hi.imag(), p.hi.imag())};
      count += p.w.size();
    }
    const cdouble pad(2.0 * tol_, 2.0 * tol_);
    lo -= pad;
    hi += pad;
    // The points lie along the sides: finer cells, fewer points looked at a side. Which cells
    // hold a point or polygon changes no result: the look-ups take the lowest or sort what they
    // find (not so the sides' cells, whose order makes the crossing points').
    repGrid_.init(lo, hi, 2.0 * tol_, count + ends.size(), kRepsPerCell);
    // Nodes first, so that a node keeps its coordinates where an element's end lies on it.
    nodeRep_.clear();
    for (const Poly& p : polys_)
      for (std::size_t k = 0; k < p.w.size(); ++k) nodeRep_.push_back(repOf(p.w[k], p.z[k]));
    for (std::size_t k = 0; k < ends.size(); ++k) {
      const cdouble w = ends[k] - origin_;
      // An element's end outside the padded box is too far from every side to cut one, so it makes
      // no point.
      if (within(w, lo, hi)) repOf(w, ends[k]);
    }
    makeSegments();
    segGrid_.init(lo, hi, 2.0 * tol_, segs_.size());
    for (std::size_t i = 0; i < segs_.size(); ++i)
      segGrid_.add(static_cast<int>(i), segs_[i].lo - pad, segs_[i].hi + pad);
    // All crossing points have to be in reps_ before splitSegments, which is not handed the cuts
    // but finds them by searching for points close to a side.
    crossSegments();
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2) crossElement(ends[k], ends[k + 1]);
    splitSegments();
    polyGrid_.init(lo, hi, 2.0 * tol_, polys_.size(), kRepsPerCell);
    for (std::size_t i = 0; i < polys_.size(); ++i)
      if (!polys_[i].w.empty()) polyGrid_.add(static_cast<int>(i), polys_[i].lo - pad, polys_[i].hi + pad);
    assignFaces();
    // A power of two at least twice the number of edges: 20 edges get 64 slots. An entry with
    // second below 0 is empty, and there is always one to end a probe.
    std::size_t size = 16;
    while (size < 2 * out_.edges.size()) size *= 2;
    out_.byEnds.assign(size, {0, -1});
    for (std::size_t e = 0; e < out_.edges.size(); ++e) {
      const std::uint64_t key = AqArrangement::key(out_.edges[e].z1, out_.edges[e].z2);
      std::size_t at = AqArrangement::slotOf(key, size);
      while (out_.byEnds[at].second >= 0) at = (at + 1) & (size - 1);
      out_.byEnds[at] = {key, static_cast<int>(e)};
    }
  }

 private:
  // The coordinates are those of the first point met and do not shift when later points join it.
  struct Rep {
    cdouble w, z;  // offset from the origin; the point as written
    int poly = 0;  // the first polygon whose outline passes through it
  };
  // A polygon side between merged points; lo and hi bound those points rather than the nodes as
  // stored.
  struct Seg {
    int a, b;  // reps
    int poly;  // index into polys_
    std::size_t node;  // the polygon's node it starts at
    cdouble lo, hi;
  };

  static bool within(const cdouble& w, const cdouble& lo, const cdouble& hi) {
    return w.real() >= lo.real() && w.real() <= hi.real() && w.imag() >= lo.imag() &&
           w.imag() <= hi.imag();
  }

  void readPolygons(int layer) {
    const AqData& a = AQDATA;
    polys_.clear();
    for (int c = 1; c <= a.NAQPOLY && c <= MAXAQPOLY; ++c) {
      if (a.AQPOLYLAYER[c] != layer) continue;
      const int bn = a.AQPOLYBN[c];
      Poly p{c, {}, {}, BNGETAREA(bn), {}, {}};
      const int n = BNNSIDES(bn);
      p.z.reserve(static_cast<std::size_t>(std::max(n, 0)));
      p.w.reserve(p.z.capacity());
      const BnStore& b = BNSTORE;
      for (int k = 1; k <= n; ++k) {
        const cdouble z = nodeOf(b, bn, k);
        p.z.push_back(z);
        p.w.push_back(z - origin_);
      }
      if (p.w.empty()) {
        // Kept in polys_ with empty lists; the later steps pass over it because it has no nodes.
        polys_.push_back(p);  // no sides, holds nothing
        continue;
      }
      p.lo = p.hi = p.w.front();
      for (const cdouble& w : p.w) {
        p.lo = {std::min(p.lo.real(), w.real()), std::min(p.lo.imag(), w.imag())};
        p.hi = {std::max(p.hi.real(), w.real()), std::max(p.hi.imag(), w.imag())};
      }
      polys_.push_back(std::move(p));
    }
  }

  // The point within tol of w met first, or w as a new point.
  int repOf(const cdouble& w, const cdouble& z) {
    // Distance is measured to the point that was made first, so merging does not run along a
    // chain. With tol 1 and points at 0, 0.8 and 1.6 in that order, 0.8 joins 0 while 1.6 becomes
    // a point of its own. The order of calls therefore matters.
    int found = -1;
    const cdouble r(tol_, tol_);
    repGrid_.visit(w - r, w + r, [&](int id) {
      // Where several points are within reach the lowest number wins, which makes the result
      // independent of the cells' order.
      if ((found < 0 || id < found) && std::norm(reps_[static_cast<std::size_t>(id)].w - w) <= tol2_)
        found = id;
    });
    if (found >= 0) return found;
    reps_.push_back({w, z, 0});
    const int id = static_cast<int>(reps_.size()) - 1;
    repGrid_.add(id, w, w);
    return id;
  }

  void makeSegments() {
    segs_.clear();
    // first is where polygon i's nodes begin in nodeRep_, so it must advance in step with i by the
    // number of nodes.
    for (std::size_t i = 0, first = 0; i < polys_.size(); first += polys_[i].w.size(), ++i) {
      const std::size_t n = polys_[i].w.size();
      for (std::size_t k = 0; k < n; ++k) {
        const int a = nodeRep_[first + k];
        const int b = nodeRep_[first + (k + 1) % n];
        const cdouble& wa = reps_[static_cast<std::size_t>(a)].w;
        const cdouble& wb = reps_[static_cast<std::size_t>(b)].w;
        // A side whose two nodes merged is kept with a == b. It makes no edges, but sideStart
        // still gets its entry and the numbering of the sides stays whole.
        segs_.push_back({a, b, static_cast<int>(i), k,
                         {std::min(wa.real(), wb.real()), std::min(wa.imag(), wb.imag())},
                         {std::max(wa.real(), wb.real()), std::max(wa.imag(), wb.imag())}});
      }
    }
  }

  // Where segments p-q and r-s cross, the point: each has its ends either side of the other's
  // line by more than tol. An end within tol of the other's line cuts it as a point on it, and
  // segments within tol of each other run along each other: no crossing.
  bool crossing(const cdouble& p, const cdouble& q, const cdouble& r, const cdouble& s,
                cdouble& at) const {
    const cdouble d = q - p, e = s - r;
    const double ld = std::abs(d), le = std::abs(e);
    if (!(ld > 0.0) || !(le > 0.0)) return false;
    // Signed distances of r and s from the line p-q; opposite signs mean that r-s passes through
    // that line.
    const double dr = cross(d, r - p) / ld, ds = cross(d, s - p) / ld;
    if (std::fabs(dr) <= tol_ || std::fabs(ds) <= tol_ || (dr > 0.0) == (ds > 0.0)) return false;
    const double dp = cross(e, p - r) / le, dq = cross(e, q - r) / le;
    if (std::fabs(dp) <= tol_ || std::fabs(dq) <= tol_ || (dp > 0.0) == (dq > 0.0)) return false;
    // dp and dq differ in sign, so the divisor cannot be zero. For p = (0,0), q = (10,0), r =
    // (4,-3), s = (4,3), dp is 4 and dq is -6, giving 4 / 10 of the way: (4, 0).
    at = p + (dp / (dp - dq)) * d;
    return true;
  }

  void crossSegments() {
    // seen[j] holds the last i that was tested against j. A long side shares several cells with
    // another and would otherwise be tested again in each of them.
    std::vector<int> seen(segs_.size(), -1);
    const cdouble pad(tol_, tol_);
    for (std::size_t i = 0; i < segs_.size(); ++i) {
      const Seg& s = segs_[i];
      if (s.a == s.b) continue;
      segGrid_.visit(s.lo - pad, s.hi + pad, [&](int j) {
        if (static_cast<std::size_t>(j) <= i) return;
        const Seg& t = segs_[static_cast<std::size_t>(j)];
        // An outline that crosses itself is refused at entry.
        if (t.poly == s.poly || t.lo.real() > s.hi.real() + tol_ || t.hi.real() < s.lo.real() - tol_ ||
            t.lo.imag() > s.hi.imag() + tol_ || t.hi.imag() < s.lo.imag() - tol_)
          return;
        if (seen[static_cast<std::size_t>(j)] == static_cast<int>(i)) return;
        seen[static_cast<std::size_t>(j)] = static_cast<int>(i);
        // Sides with a common point meet there already, and a collapsed side has no direction to
        // cross with.
        if (t.a == t.b || t.a == s.a || t.a == s.b || t.b == s.a || t.b == s.b) return;
        cdouble at;
        if (!crossing(w(s.a), w(s.b), w(t.a), w(t.b), at)) return;
        // May move reps_ in memory and so end the references that w() returned; the distances
        // below call w() again for that reason.
        repOf(at, origin_ + at);
        if (std::norm(at - w(s.a)) > tol2_ && std::norm(at - w(s.b)) > tol2_ &&
            std::norm(at - w(t.a)) > tol2_ && std::norm(at - w(t.b)) > tol2_) {
          out_.crosses[static_cast<std::size_t>(polys_[static_cast<std::size_t>(s.poly)].c)] = 1;
          out_.crosses[static_cast<std::size_t>(polys_[static_cast<std::size_t>(t.poly)].c)] = 1;
        }
      });
    }
  }

  // An element from z1 to z2 cuts the sides it crosses.
  void crossElement(const cdouble& z1, const cdouble& z2) {
    // The element's own ends are used, not the points they merged into. Its crossings cut the
    // sides but do not mark the polygons in crosses, which is for polygons crossing each other.
    const cdouble p = z1 - origin_, q = z2 - origin_;
    const cdouble lo(std::min(p.real(), q.real()) - tol_, std::min(p.imag(), q.imag()) - tol_);
    const cdouble hi(std::max(p.real(), q.real()) + tol_, std::max(p.imag(), q.imag()) + tol_);
    std::vector<int> near;
    segGrid_.visit(lo, hi, [&](int j) { near.push_back(j); });
    // Points are made in the order of the sides, so their numbers do not depend on how the grid
    // lists them.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (const int j : near) {
      const Seg& t = segs_[static_cast<std::size_t>(j)];
      cdouble at;
      if (t.a != t.b && crossing(p, q, w(t.a), w(t.b), at)) repOf(at, origin_ + at);
    }
  }

  const cdouble& w(int rep) const { return reps_[static_cast<std::size_t>(rep)].w; }

  // Cuts each side at the points lying on it and files the pieces as edges. With cuts at 0.7 and
  // 0.3 the sorted list is 0, 0.3, 0.7, 1 and the side yields three pieces.
  void splitSegments() {
    struct Cut {
      double s;
      int rep;
    };
    std::vector<Cut> cuts;
    EdgeTable edgeOf(2 * segs_.size());
    sources_.clear();
    more_.clear();
    const cdouble pad(tol_, tol_);
    for (std::size_t i = 0; i < segs_.size(); ++i) {
      const Seg& sg = segs_[i];
      const int c = polys_[static_cast<std::size_t>(sg.poly)].c;
      if (sg.a != sg.b) {
        const cdouble a = w(sg.a), d = w(sg.b) - a;
        const double len2 = std::norm(d);
        cuts.clear();
        cuts.push_back({0.0, sg.a});
        repGrid_.visit(sg.lo - pad, sg.hi + pad, [&](int r) {
          if (r == sg.a || r == sg.b) return;
          const cdouble v = w(r) - a;
          // Position of the point's foot along the side, 0 at a and 1 at the other end; v - s * d
          // is then its offset from the line.
          const double s = dot(d, v) / len2;
          if (!(s > 0.0 && s < 1.0)) return;
          if (std::norm(v - s * d) > tol2_) return;
          if (std::norm(v) <= tol2_ || std::norm(w(r) - w(sg.b)) <= tol2_) return;
          cuts.push_back({s, r});
        });
        // The start stays out of the sort and the end is appended after it, so the list runs from
        // a to b.
        std::sort(cuts.begin() + 1, cuts.end(),
                  [](const Cut& x, const Cut& y) { return x.s < y.s || (x.s == y.s && x.rep < y.rep); });
        cuts.erase(std::unique(cuts.begin(), cuts.end(),
                               [](const Cut& x, const Cut& y) { return x.rep == y.rep; }),
                   cuts.end());
        cuts.push_back({1.0, sg.b});
        for (std::size_t k = 0; k < cuts.size(); ++k) touch(cuts[k].rep, c);
        // The polygon's outline as the arrangement draws it: the side's points but its end.
        std::vector<cdouble>& drawn = out_.outline[static_cast<std::size_t>(c)];
        const Poly& poly = polys_[static_cast<std::size_t>(sg.poly)];
        if (drawn.empty()) drawn.reserve(poly.w.size() + 4);
        // The nodes before merging; the moved flag compares the drawn outline with these.
        const cdouble exactA = poly.w[sg.node], exactB = poly.w[(sg.node + 1) % poly.w.size()];
        double len = -1.0;  // |exactB - exactA|, once a point off the line needs it
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
          const cdouble& at = w(cuts[k].rep);
          drawn.push_back(at);
          // The start of a side is a node, so it counts as moved when it took over the coordinates
          // of another point. The cuts after it are judged by their distance from the original
          // line instead.
          if (k == 0 && reps_[static_cast<std::size_t>(cuts[k].rep)].z != poly.z[sg.node]) {
            out_.moved[static_cast<std::size_t>(c)] = 1;
            continue;
          }
          const double side = std::fabs(cross(exactB - exactA, at - exactA));
          if (side == 0.0) continue;  // on the line: not moved
          if (len < 0.0) len = std::abs(exactB - exactA);
          const double off = len > 0.0 ? side / len : 0.0;
          // The bound scales with the size of the numbers, to let rounding pass: a side of 100
          // with a point 900 from the origin allows 1e-6.
          if (off > 1e-9 * (len + std::abs(at))) out_.moved[static_cast<std::size_t>(c)] = 1;
        }
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
          const int r1 = cuts[k].rep, r2 = cuts[k + 1].rep;
          bool added = false;
          const int found = edgeOf.find(r1, r2, static_cast<int>(out_.edges.size()), added);
          if (added) {
            // The side that makes an edge sets its direction. edges, edgeReps_ and sources_ must
            // grow together, as one index serves all three; the faces stay 0 until assignFaces.
            out_.edges.push_back({reps_[static_cast<std::size_t>(r1)].z,
                                  reps_[static_cast<std::size_t>(r2)].z, 0, 0});
            edgeReps_.push_back({r1, r2});
            sources_.emplace_back();
          }
          const std::size_t e = static_cast<std::size_t>(found);
          // A side running against the edge's direction gets forward false, and its polygon then
          // counts for the right instead of the left.
          addSource(e, {sg.poly, edgeReps_[e].first == r1});
        }
      }
      out_.sideStart.push_back(static_cast<int>(out_.edges.size()));
    }
  }

  // A polygon's outline passes through rep r: two polygons through one point meet there.
  void touch(int r, int c) {
    Rep& rep = reps_[static_cast<std::size_t>(r)];
    // 0 means no polygon yet, as polygon numbers start at 1. Remembering the first is enough,
    // since one different polygon already proves a meeting.
    if (rep.poly == 0) rep.poly = c;
    else if (rep.poly != c) out_.meets = true;
  }

  // Gives each side of an edge the smallest polygon covering it, judged at the edge's midpoint. On
  // an edge of a polygon of area 10 inside one of area 100, the large one is taken for both sides
  // and the small one then replaces it on its own side. A polygon is taken to lie left of its
  // sides, which means nodes running counterclockwise.
  void assignFaces() {
    std::vector<int> near;
    for (std::size_t e = 0; e < out_.edges.size(); ++e) {
      const cdouble w1 = w(edgeReps_[e].first), w2 = w(edgeReps_[e].second);
      const cdouble mid = 0.5 * (w1 + w2);
      int left = -1, right = -1;
      const auto take = [this](int i, int& best) {
        if (best < 0 || polys_[static_cast<std::size_t>(i)].area <
                            polys_[static_cast<std::size_t>(best)].area)
          best = i;
      };
      near.clear();
      polyGrid_.visit(mid, mid, [&](int i) { near.push_back(i); });
      // With ids in rising order and the strict comparison in take, polygons of equal area go to
      // the lowest index.
      std::sort(near.begin(), near.end());
      near.erase(std::unique(near.begin(), near.end()), near.end());
      for (const int k : near) {
        const std::size_t i = static_cast<std::size_t>(k);
        const Poly& p = polys_[i];
        if (p.w.empty()) continue;
        bool along = false;
        eachSource(e, [&](const Source& src) {
          if (src.poly != static_cast<int>(i)) return;
          along = true;
          take(static_cast<int>(i), src.forward ? left : right);
        });
        // The midpoint lies on the outline of a polygon that runs along the edge, where inside()
        // may answer either way; such a polygon was placed by its direction above.
        if (along || !within(mid, p.lo - cdouble(tol_, tol_), p.hi + cdouble(tol_, tol_)))
          continue;
        if (inside(mid, p.w)) {
          take(static_cast<int>(i), left);
          take(static_cast<int>(i), right);
        }
      }
      // Face 0 stands for the ground outside the layer's polygons.
      out_.edges[e].left = left < 0 ? 0 : polys_[static_cast<std::size_t>(left)].c;
      out_.edges[e].right = right < 0 ? 0 : polys_[static_cast<std::size_t>(right)].c;
    }
  }

  AqArrangement& out_;
  double tol_ = 0.0, tol2_ = 0.0;
  cdouble origin_;
  std::vector<Poly> polys_;
  std::vector<Rep> reps_;
  std::vector<int> nodeRep_;  // the point of each node, in polygon then node order
  std::vector<Seg> segs_;
  Grid repGrid_, segGrid_, polyGrid_;
  struct Source {
    int poly;
    bool forward;
  };
  // The sides an edge lies along: two held with the edge, more (sides of three polygons or
  // more on one edge) in more_.
  struct Sources {
    Source first[2];
    int count = 0;
  };
  std::vector<Sources> sources_;
  std::vector<std::pair<std::size_t, Source>> more_;
  void addSource(std::size_t e, const Source& src) {
    Sources& s = sources_[e];
    // Comparing with the first source is enough: any later side of a different polygon differs
    // from it, or the flag was already set.
    if (s.count > 0 && s.first[0].poly != src.poly) out_.meets = true;
    if (s.count < 2) s.first[s.count] = src;
    else more_.push_back({e, src});
    ++s.count;
  }
  template <class F>
  void eachSource(std::size_t e, F&& f) const {
    const Sources& s = sources_[e];
    for (int k = 0; k < std::min(s.count, 2); ++k) f(s.first[k]);
    // more_ mixes the surplus of all edges and is searched from end to end, so the search is kept
    // to edges that have more than two sources.
    if (s.count > 2)
      for (const auto& [edge, src] : more_)
        if (edge == e) f(src);
  }
  // [edge] the numbers of its two points, in the order of z1 and z2.
  std::vector<std::pair<int, int>> edgeReps_;
};

}  // namespace

std::uint64_t AqArrangement::key(const cdouble& a, const cdouble& b) {
  const auto mix = [](const cdouble& z) {
    // -0.0 and 0.0 compare equal but differ in their bits; they are made one here so that equal
    // points get equal keys.
    std::uint64_t h = std::bit_cast<std::uint64_t>(z.real() == 0.0 ? 0.0 : z.real()) * 0x9e3779b97f4a7c15ULL;
    h ^= std::bit_cast<std::uint64_t>(z.imag() == 0.0 ? 0.0 : z.imag()) + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
  };
  // A sum does not depend on the order of its terms. Different edges can still share a key, so
  // edgeHolding compares the coordinates as well.
  return mix(a) + mix(b);  // either way round
}

bool AqArrangement::holds(int c, const cdouble& z) const {
  const std::vector<cdouble>& v = outline[static_cast<std::size_t>(c)];
  // outline holds offsets, so z is shifted by the origin first. A polygon of another layer has an
  // empty outline and holds nothing.
  return !v.empty() && inside(z - origin, v);
}

int AqArrangement::edgeHolding(const cdouble& a, const cdouble& b) const {
  // Tries the edge with exactly these two ends first. Failing that, the scan below accepts the
  // first edge that a-b lies along within tol, so a part of an edge is found too; -1 means none.
  if (!byEnds.empty()) {
    const std::uint64_t k = key(a, b);
    const std::size_t size = byEnds.size();
    for (std::size_t at = slotOf(k, size); byEnds[at].second >= 0; at = (at + 1) & (size - 1)) {
      if (byEnds[at].first != k) continue;
      const Edge& e = edges[static_cast<std::size_t>(byEnds[at].second)];
      if ((e.z1 == a && e.z2 == b) || (e.z1 == b && e.z2 == a)) return byEnds[at].second;
    }
  }
  const auto near = [this](const cdouble& z, const Edge& e) {
    const cdouble d = e.z2 - e.z1, v = z - e.z1;
    const double len2 = std::norm(d);
    if (!(len2 > 0.0)) return false;
    // Held to 0 .. 1 so that the distance is to the edge itself and not to its line beyond the
    // ends.
    const double s = std::clamp(dot(d, v) / len2, 0.0, 1.0);
    return std::abs(v - s * d) <= tol;
  };
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const Edge& e = edges[k];
    // Boxes further apart than tol cannot match; this spares the square roots in near for most of
    // a long scan.
    if (std::min(a.real(), b.real()) > std::max(e.z1.real(), e.z2.real()) + tol ||
        std::max(a.real(), b.real()) < std::min(e.z1.real(), e.z2.real()) - tol ||
        std::min(a.imag(), b.imag()) > std::max(e.z1.imag(), e.z2.imag()) + tol ||
        std::max(a.imag(), b.imag()) < std::min(e.z1.imag(), e.z2.imag()) - tol)
      continue;
    if (near(a, e) && near(b, e) && near(0.5 * (a + b), e)) return static_cast<int>(k);
  }
  return -1;
}

void aqArrange(int layer, AqArrangement& out) { Builder(out).run(layer); }

namespace {

// stamp is the model counter at the last check and digest the geometry the arrangement was built
// from; both count for nothing while known is false.
struct Kept {
  AqArrangement arrangement;
  std::uint64_t stamp = 0, digest = 0;
  bool known = false;
};
Kept g_kept[MAXAQLAYERS + 1];  // [layer]; written by aqArrangementOf and aqForgetArrangements

// Condenses the geometry an arrangement is built from into one number; the order of the values
// matters. If Builder comes to depend on further input, that has to be mixed in here too, or
// aqArrangementOf would go on returning the earlier result.
std::uint64_t geometryDigest(int layer) {
  std::uint64_t h = 1469598103934665603ULL;
  const auto mix = [&h](double v) {
    h ^= std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v);
    h *= 1099511628211ULL;
    h ^= h >> 29;
  };
  const AqData& a = AQDATA;
  for (int c = 1; c <= a.NAQPOLY && c <= MAXAQPOLY; ++c) {
    if (a.AQPOLYLAYER[c] != layer) continue;
    const int bn = a.AQPOLYBN[c];
    mix(static_cast<double>(c));
    const int n = BNNSIDES(bn);
    const BnStore& b = BNSTORE;
    for (int k = 1; k <= n; ++k) {
      const cdouble z = nodeOf(b, bn, k);
      mix(z.real());
      mix(z.imag());
    }
  }
  for (const cdouble& z : aqHeadElementEnds(layer)) {
    mix(z.real());
    mix(z.imag());
  }
  mix(aqSnapTolerance());
  return h;
}

}  // namespace

const AqArrangement& aqArrangementOf(int layer) {
  Kept& kept = g_kept[std::clamp(layer, 0, MAXAQLAYERS)];
  // An unchanged counter answers without reading the geometry. When it has moved, the digest
  // decides, so a model change that leaves this layer's outlines alone costs a digest and no
  // rebuild.
  if (kept.known && kept.stamp == MODELCOUNTER()) return kept.arrangement;
  const std::uint64_t digest = geometryDigest(layer);
  if (!kept.known || digest != kept.digest) aqArrange(layer, kept.arrangement);
  kept.digest = digest;
  kept.stamp = MODELCOUNTER();
  kept.known = true;
  // The reference stays valid, as g_kept is static, but a later call for the same layer may
  // replace what it refers to.
  return kept.arrangement;
}

void aqForgetArrangements() {
  // Just the flags are cleared; the old arrangements remain in memory until the next request for
  // their layer rebuilds them.
  for (Kept& kept : g_kept) kept.known = false;
  aqSnapForget();
}

}  // namespace core
