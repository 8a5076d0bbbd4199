// The automatic doublets graded towards the elements beside a property polygon's side, as a user
// grades an outline by hand: a piece of a side that a well, a line-sink's end, a double root's
// end or a curvilinear string's node of its layer lies closer to than the piece is long is
// halved, and its halves again, until each piece is no longer than its distance to those points
// (a well's radius at least) or is 1/256 of the piece it came from; one piece gives at most 96.
// The halving is done from the piece's lower-left end whichever way the side is walked, so two
// polygons sharing a side get the same pieces, which are then stored once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/numerics/cmap.h"

namespace core {

class AqGrading {
 public:
  // The points of every layer from the element tables as they are now.
  void build();
  // A digest of the points, their layers and reaches: equal digests, equal grading.
  std::uint64_t digest() const { return digest_; }

  // The points inside the piece a -> b of the layer where it is cut, in order from a to b;
  // empty where nothing lies near it.
  void cuts(int layer, const cdouble& a, const cdouble& b, std::vector<cdouble>& out) const;

  // Replaces pieces[from..] (anything with z1, z2 and layer) by their graded pieces, in order.
  template <class Piece>
  void grade(std::vector<Piece>& pieces, std::size_t from) const;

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
  };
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
  mutable std::vector<const Point*> close_;
  mutable std::vector<Span> spans_, next_;
  mutable std::vector<cdouble> scratch_;
};

template <class Piece>
void AqGrading::grade(std::vector<Piece>& pieces, std::size_t from) const {
  if (points_.empty()) return;
  std::vector<Piece> graded;
  for (std::size_t k = from; k < pieces.size(); ++k) {
    const Piece p = pieces[k];
    cuts(p.layer, p.z1, p.z2, scratch_);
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
