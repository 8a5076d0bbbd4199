// The automatic doublets graded towards the elements beside a property polygon's side, as a user
// grades an outline by hand: a piece of a side that a well, a line-sink's end, a double root's
// end or a curvilinear string's node of its layer lies closer to than the piece is long is
// halved, and its halves again, until each piece is no longer than its distance to those points
// (a well's radius at least) or is 1/256 of the piece it came from; one piece gives at most 96.
// Line-sinks end to end make one run: where two meet in a line (within 30 degrees), no piece
// along them (within 30 degrees) is made shorter than the shorter of them for that point; its
// free ends, bends and branches are points as a single line-sink's ends are.
// The halving is done from the piece's lower-left end whichever way the side is walked, so two
// polygons sharing a side get the same pieces, which are then stored once.
//
// Within a budget: where the pieces would pass the most the equations leave room for, the
// halvings are made in the order of need, the greatest first (a piece's length over its
// distance to a point, to the power order + 1, times the point's given strength), until the
// budget is spent; the grading then says where it stopped short.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/numerics/cmap.h"

namespace core {

// What the last grading did: the pieces it wanted and made (each shared piece once), and where
// the budget stopped it, the place of the greatest need left unmet.
struct AqGradeReport {
  bool limited = false;
  std::size_t wanted = 0, made = 0, ungraded = 0;
  cdouble at;
  int layer = 0;
};
// Written by AqGrading::grade; read by the early equation count.
const AqGradeReport& aqLastGrading();
// The most automatic doublets of the order that the equations leave room for beside the other
// elements' (and a few more of theirs).
std::size_t aqDoubletRoom(int order);
// Where the last grading stopped short of its need, a line that says so and where.
void aqSayGradingLimited();

class AqGrading {
 public:
  // The points of every layer from the element tables as they are now.
  void build();
  // A digest of the points, their layers and reaches: equal digests, equal grading.
  std::uint64_t digest() const { return digest_; }

  // The points inside the piece a -> b of the layer where it is cut, in order from a to b;
  // empty where nothing lies near it.
  void cuts(int layer, const cdouble& a, const cdouble& b, std::vector<cdouble>& out) const;

  // Replaces pieces[from..] (anything with z1, z2 and layer) by their graded pieces, in order,
  // at most `most` distinct pieces in all where the grading can keep to that; halvings beyond it
  // go where the need is greatest for doublets of the order given.
  template <class Piece>
  void grade(std::vector<Piece>& pieces, std::size_t from,
             std::size_t most = std::numeric_limits<std::size_t>::max(), int order = 1) const;

  // Puts back the pieces grade cut, each whole (graded pieces that would not fit the table).
  template <class Piece>
  void ungrade(std::vector<Piece>& pieces) const;

  // Whether grade cut any piece since build.
  bool cutAny() const { return !cutRuns_.empty(); }

 private:
  struct Point {
    cdouble z;
    double reach;  // no piece is made shorter for this point than this distance
    int layer;
    double weight;  // its given strength; 0 unknown (taken as the strongest)
    cdouble along;  // a run's direction at its junction: its reach holds for sides along it only
  };
  // A point near a piece, and its reach for that piece.
  struct Close {
    const Point* pt;
    double reach;
  };
  // A distinct piece: its layer and ends, the lower-left end first.
  struct Side {
    int layer;
    cdouble a, b;
  };
  // The cuts of each side (out: as each side alone has them), graded within `room` cuts in all.
  void cutAll(const std::vector<Side>& sides, std::size_t room, int order,
              std::vector<std::vector<cdouble>>& out) const;
  // Keeps the first of equal sides, in order; sideOf[k] the place of side k's among them.
  static void distinct(std::vector<Side>& sides, std::vector<std::size_t>& sideOf);
  // The last grading took each piece alone: n pieces and their cuts.
  static void reportWhole(std::size_t n, std::size_t cuts);
  // The points nearer the piece a -> b (lower-left first) than it is long.
  void closeTo(int layer, const cdouble& a, const cdouble& b, std::vector<Close>& close) const;
  void near(int layer, const cdouble& lo, const cdouble& hi, std::vector<int>& found) const;
  int column(double x) const;
  int row(double y) const;

  std::vector<Point> points_;
  std::vector<int> start_;  // [cell] first place in filed_, one past the end last
  std::vector<int> filed_;  // point numbers by cell
  cdouble lo_, hi_;
  int nx_ = 1, ny_ = 1;
  std::uint64_t digest_ = 0;
  // A piece grade cut: where its pieces start in the list, how many, and itself.
  struct CutRun {
    std::size_t at, count;
    cdouble z1, z2;
  };
  mutable std::vector<CutRun> cutRuns_;
  // Working storage of cuts and grade.
  struct Span {
    double t0, t1;
    int depth;
  };
  mutable std::vector<int> found_;
  mutable std::vector<Close> close_;
  mutable std::vector<Span> spans_, next_;
};

template <class Piece>
void AqGrading::grade(std::vector<Piece>& pieces, std::size_t from, std::size_t most,
                      int order) const {
  const std::size_t n = pieces.size() - std::min(from, pieces.size());
  if (points_.empty()) {
    reportWhole(n, 0);
    return;
  }
  std::vector<std::vector<cdouble>> cut(n);
  std::size_t total = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const Piece& p = pieces[from + k];
    cuts(p.layer, p.z1, p.z2, cut[k]);
    total += cut[k].size();
  }
  if (n + total <= most) {
    // It fits, shared pieces counted twice: each piece graded alone.
    reportWhole(n, total);
  } else {
    // Each distinct piece once, as a shared side is stored once, in the order they first come.
    std::vector<Side> sides;
    std::vector<std::size_t> sideOf(n);
    std::vector<bool> reversed(n);
    for (std::size_t k = 0; k < n; ++k) {
      const Piece& p = pieces[from + k];
      reversed[k] = p.z2.real() < p.z1.real() ||
                    (p.z2.real() == p.z1.real() && p.z2.imag() < p.z1.imag());
      sides.push_back({p.layer, reversed[k] ? p.z2 : p.z1, reversed[k] ? p.z1 : p.z2});
    }
    distinct(sides, sideOf);
    // Each side's cuts as its first piece had them, from its lower-left end.
    std::vector<std::vector<cdouble>> sideCuts(sides.size());
    std::vector<bool> filled(sides.size(), false);
    for (std::size_t k = 0; k < n; ++k) {
      if (filled[sideOf[k]]) continue;
      filled[sideOf[k]] = true;
      sideCuts[sideOf[k]].swap(cut[k]);
      if (reversed[k]) std::reverse(sideCuts[sideOf[k]].begin(), sideCuts[sideOf[k]].end());
    }
    cutAll(sides, most > sides.size() ? most - sides.size() : 0, order, sideCuts);
    for (std::size_t k = 0; k < n; ++k) {
      cut[k] = sideCuts[sideOf[k]];
      if (reversed[k]) std::reverse(cut[k].begin(), cut[k].end());
    }
  }
  std::vector<Piece> graded;
  for (std::size_t k = from; k < pieces.size(); ++k) {
    const Piece p = pieces[k];
    const std::vector<cdouble>& at = cut[k - from];
    if (at.empty() && graded.empty()) continue;
    if (graded.empty()) graded.assign(pieces.begin() + from, pieces.begin() + k);
    if (!at.empty()) cutRuns_.push_back({from + graded.size(), at.size() + 1, p.z1, p.z2});
    cdouble z = p.z1;
    for (const cdouble& c : at) {
      graded.push_back(Piece{z, c, p.layer});
      z = c;
    }
    graded.push_back(Piece{z, p.z2, p.layer});
  }
  if (graded.empty()) return;
  pieces.resize(from);
  pieces.insert(pieces.end(), graded.begin(), graded.end());
}

template <class Piece>
void AqGrading::ungrade(std::vector<Piece>& pieces) const {
  if (cutRuns_.empty()) return;
  std::vector<Piece> whole;
  whole.reserve(pieces.size());
  std::size_t k = 0;
  for (const CutRun& run : cutRuns_) {
    whole.insert(whole.end(), pieces.begin() + k, pieces.begin() + run.at);
    whole.push_back(Piece{run.z1, run.z2, pieces[run.at].layer});
    k = run.at + run.count;
  }
  whole.insert(whole.end(), pieces.begin() + k, pieces.end());
  pieces.swap(whole);
  cutRuns_.clear();
}

}  // namespace core
