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
#include <map>
#include <tuple>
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
  // The cuts of each side, graded within `room` cuts in all.
  void cutAll(const std::vector<Side>& sides, std::size_t room, int order,
              std::vector<std::vector<cdouble>>& out) const;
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
  mutable std::vector<cdouble> scratch_;
};

template <class Piece>
void AqGrading::grade(std::vector<Piece>& pieces, std::size_t from, std::size_t most,
                      int order) const {
  // Each distinct piece once, as a shared side is stored once.
  std::map<std::tuple<int, double, double, double, double>, std::size_t> index;
  std::vector<Side> sides;
  std::vector<std::size_t> sideOf;
  std::vector<bool> reversed;
  for (std::size_t k = from; k < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    const bool back = p.z2.real() < p.z1.real() ||
                      (p.z2.real() == p.z1.real() && p.z2.imag() < p.z1.imag());
    const cdouble a = back ? p.z2 : p.z1, b = back ? p.z1 : p.z2;
    const auto [at, added] =
        index.try_emplace({p.layer, a.real(), a.imag(), b.real(), b.imag()}, sides.size());
    if (added) sides.push_back({p.layer, a, b});
    sideOf.push_back(at->second);
    reversed.push_back(back);
  }
  std::vector<std::vector<cdouble>> cut;
  cutAll(sides, most > sides.size() ? most - sides.size() : 0, order, cut);
  std::vector<Piece> graded;
  for (std::size_t k = from; k < pieces.size(); ++k) {
    const Piece p = pieces[k];
    scratch_ = cut[sideOf[k - from]];
    if (reversed[k - from]) std::reverse(scratch_.begin(), scratch_.end());
    if (scratch_.empty() && graded.empty()) continue;
    if (graded.empty()) graded.assign(pieces.begin() + from, pieces.begin() + k);
    if (!scratch_.empty())
      cutRuns_.push_back({from + graded.size(), scratch_.size() + 1, p.z1, p.z2});
    cdouble at = p.z1;
    for (const cdouble& z : scratch_) {
      graded.push_back(Piece{at, z, p.layer});
      at = z;
    }
    graded.push_back(Piece{at, p.z2, p.layer});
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
