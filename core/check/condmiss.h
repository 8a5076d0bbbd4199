// The check after a solve command: every element's condition measured between its control
// points and on to its ends, with the strengths the command left.
//
// An element meets its condition exactly only at its control points. Each solver family lists
// its elements' conditions through its CONDITIONS member (core/solver/contract.h, SoMeasured):
// the parameters of the control points as its PZC member places them (one placement function
// serves both), the residual at any parameter by the law its ROW member writes, as a head, the
// heads it holds, and where to scan. The check scans every list alike (soConditionMisses):
//   - a first scan at a few parameters an element (midpoints between control points, ends,
//     points opposite wells within a few lengths of a line-sink, canal, drain or wall, and a
//     well's distance either side of them along a crack, points round a well's screen);
//   - where that reaches the record's share of the bound, a dense scan along its knots
//     (condDenseAlong, core/solver/condmeasure.h) that finds the largest miss, its place and
//     remedy.
// A string is one record over the whole string (CUCONDITIONS): its first scan crosses its
// joints and its dense scan searches each element apart. A law of leakage over an area (area
// elements, ARCONDITIONS; VAREL polygons, MLCONDITIONS) is one record over the element as a
// whole: the law's residual at a few points to rank it, then on cells over the element, each
// turned into the head change it makes (core/solver/lawheads.h).
// The heads come from CondHeads. The VAREL fit check (core/varel/mlfitcheck.h) runs in the same
// pass. An element whose largest miss exceeds kMissShare of the range of the heads the
// conditions of its layer hold (the model's where the layer holds one head at most; at least
// kMissFloor) is named once per solve command, with where, how much
// and the remedy, on the messages channel (a warning, not an error line): the largest
// kMissNamed misses, each in four lines of which the first opens with kMissPrefix, then one line
// counting the others. Nothing in the model changes.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/elements/linesinks.h"
#include "core/numerics/cmap.h"
#include "core/solver/condmeasure.h"
#include "core/solver/contract.h"

namespace core {

inline constexpr double kMissShare = 0.01;  // share of the head range a miss may reach
inline constexpr double kMissFloor = 1.0;   // the smallest head range a miss is measured against
inline constexpr const char* kMissPrefix = "+++WARNING: CONDITION MISSED: ";
inline constexpr std::size_t kMissNamed = 10;  // elements named by one solve; the rest counted

// One element whose condition misses between its control points.
struct CondMiss {
  std::string element;   // "DRAIN 1", "DOUBLET 4", ...
  int layer = 0;
  std::string quantity;  // what is off: "HEAD", "HEAD ACROSS THE SIDE", ...
  cdouble at;            // where the miss is largest
  double miss = 0.0;     // how much, in metres of head
  std::string remedy;
  double range = 0.0;    // the heads the conditions of its layer hold: largest less smallest
  double bound = 0.0;    // the miss a message starts at in its layer
};

struct CondMissReport {
  std::vector<CondMiss> misses;
  double range = 0.0;  // the heads the conditions of the whole model hold
  double bound = 0.0;  // the bound of that range, the largest of any layer
};

// The heads the check measures with, set up once for a pass over the model as it stands (the
// last solve's strengths; no strength may change while it lives). With superblocks on they are
// the superposition's; without them the line-sinks and steady wells are gathered into cells whose expansions
// serve points far from them (condmiss.cpp says how far and how exact).
class CondHeads {
 public:
  CondHeads();
  ~CondHeads();
  CondHeads(const CondHeads&) = delete;
  CondHeads& operator=(const CondHeads&) = delete;
  // The head in layer L at z.
  double head(int L, const cdouble& z) const;

 private:
  struct Source;
  struct Cell;
  struct Layer {
    std::vector<Source> sources;  // by cell
    // Their centres, A, B, s and near2 field by field, two at a time for the sums.
    std::vector<double> x, y, ar, ai, br, bi, s, near2;
    std::vector<Cell> cells;
    // A point's far and near cells, and the far ones' expansions by cell (a head's scratch).
    mutable std::vector<int> far, near;
    mutable std::vector<double> farPhi;
  };
  static Layer cells(const std::vector<Source>& all);
  static double others(int L, const cdouble& z);
  static double expansion(const Cell& cell, double zx, double zy, double r2);
  static void expansions(const Cell& c0, const Cell& c1, double zx, double zy, double r2_0,
                         double r2_1, double out[2]);
  double sources(int L, const cdouble& z) const;

  bool own_ = false;    // the line-sinks and steady wells summed here (superblocks off)
  bool cells_ = false;  // far cells by their expansions
  Layer layers_[MAXLSLAYERS + 1];
};

// How the check sums the heads without superblocks (tests compare the three): far cells by their
// expansions; every line-sink and well one by one; or all by the superposition.
enum class CondSum { Cells, Elements, Superposition };
extern CondSum condMissSum;

// The misses of the model as it stands (the last solve's strengths).
CondMissReport soConditionMisses();
// A solve command's solution stands (ITERATE): the next soReportConditionMisses measures it.
void soConditionCheckDue();
// When a check is due: the messages of soConditionMisses(), of the VAREL fit check and of the
// property polygons' bare sides (core/check/baresides.h), and the check is no longer due; false
// when there was none. MAIN calls it after each time step and
// after a solve command's superblock set-up, whose series then serve the heads.
bool soReportConditionMisses();

}  // namespace core
