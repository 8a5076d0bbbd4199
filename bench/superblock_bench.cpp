// A regional model of 569 elements in superblock mode and without: 144 given wells and 425 head
// line-sinks at deterministic positions in uniform flow, a 10 x 10 box window of 8000 m. The
// first case solves the model (always by direct summation; with superblocks the series are
// built after it) and fills a 150 x 150 grid of heads over a window 20 % wider than the box
// window on every side, so that 30 % of the points lie in a ring outside the boxes, where the
// series about the window centre does not converge. The second fills the grid alone, over that
// window or over the box window. First argument 0: direct summation; 1: superblocks. The third
// fills the grid of the same model with 16 transient wells added (their Theis terms enter both
// sums whole), at time 100; the fourth with 36 area elements of given infiltration added, which
// lie across box lines and hold box corners, so that their near terms are taken whole.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/arel/arel.h"
#include "core/check/condmiss.h"
#include "core/elements/linesinks.h"
#include "core/elements/superblock.h"
#include "core/elements/wells.h"
#include "core/elements/gridpoint.h"
#include "core/host/headless.h"
#include "core/output/gridstore.h"
#include "core/output/plotwin.h"
#include "core/shell/mainloop.h"
#include "core/solver/solver.h"
#include "bench/script.h"
#include "core/testreset.h"

namespace {

constexpr int kGridSide = 150;

using bench::numbers;
using bench::run;

// Wells on a 12 x 12 lattice, line-sinks of 50 m on a 25 x 17 lattice, turned by an angle that
// varies from one to the next, with heads that fall towards the east as the uniform flow does;
// with transient, 16 transient wells on a 4 x 4 lattice between them and the time 100.
std::deque<std::string> model(bool transient = false, bool areas = false) {
  std::deque<std::string> l = {"AQUI", "PERM 10", "THIC 20", "BASE -100", "RETU", "REFE",
                               "-8000 0 30", "RETU", "GIVE", "UNIF 0.5 0", "RETU", "WELL", "GIVE"};
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      l.push_back(numbers({-3800.0 + 690.0 * i + 37.0 * (j % 3), -3750.0 + 680.0 * j + 23.0 * (i % 4),
                           20.0 + 5.0 * ((i + j) % 7), 0.3}));
  if (transient) {
    l.push_back("TWEL");
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        l.push_back(numbers({-3000.0 + 2000.0 * i + 110.0, -3000.0 + 2000.0 * j + 70.0}));
        l.push_back(numbers({30.0 + 10.0 * ((i + j) % 3), 0.3, 10.0 * (i % 2), 0.2}));
      }
  }
  l.insert(l.end(), {"RETU", "LINE", "HEAD"});
  for (int i = 0; i < 25; ++i)
    for (int j = 0; j < 17; ++j) {
      const double x = -3900.0 + 320.0 * i + 90.0, y = -3900.0 + 465.0 * j + 150.0;
      const double a = 0.37 * (i * 17 + j);
      const double dx = 25.0 * std::cos(a), dy = 25.0 * std::sin(a);
      l.push_back(numbers({x - dx, y - dy, x + dx, y + dy, 26.0 - 0.0008 * x}));
    }
  l.push_back("RETU");
  if (areas) {
    l.push_back("AREL");
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const double x = -3500.0 + 1310.0 * i, y = -3450.0 + 1290.0 * j, s = 180.0 + 20.0 * ((i + j) % 3);
        l.insert(l.end(), {"GIVE", numbers({x, y}), numbers({x + s, y}), numbers({x + s, y + s}),
                           numbers({x, y + s}), numbers({0.0005 * (1 + (i + j) % 3)})});
      }
    l.push_back("RETU");
  }
  l.insert(l.end(), {"SUPE", "BWIN -4000 -4000 4000 4000", "XBOX 10", "TERM 20", "RETU"});
  if (transient) l.push_back("TIME 100");
  return l;
}

// The grid of heads over the box window and the ring around it, or over the box window alone.
void gridOver(bool ring = true) {
  const float w = ring ? 4800.0f : 4000.0f;
  core::PLSETWINDOW(-w, -w, w, w);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kGridSide, core::MAXGRIDSIDE);
  core::GRFILL(core::GRIDVALUES, ld, core::GRHEAD);
  benchmark::DoNotOptimize(core::GRIDVALUES[0]);
}

void BM_SuperblockModelSolveAndGrid(benchmark::State& state) {
  const bool boxes = state.range(0) == 1;
  core::resetCoreForTest();
  host::installHeadless(false);
  run(model());
  if (core::WLNUMBER() != 144 || core::LSNUMBER() != 425)
    state.SkipWithError("the model was not stored");
  if (!boxes) run({"SUPE", "OFF", "RETU"});
  for (auto _ : state) {
    run({"SOLV"});
    if (core::isTrue(core::LFSBON()) != boxes) state.SkipWithError("superblocks not as asked");
    gridOver();
  }
  state.counters["elements"] = core::WLNUMBER() + core::LSNUMBER();
  state.counters["points"] = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
}

// The grid alone, on the solved model; second argument 1: with the ring, 0: the box window.
void BM_SuperblockModelGrid(benchmark::State& state) {
  const bool boxes = state.range(0) == 1, ring = state.range(1) == 1;
  core::resetCoreForTest();
  host::installHeadless(false);
  run(model());
  run({"SOLV"});
  if (!boxes) core::SBSETOFF();
  if (core::isTrue(core::LFSBON()) != boxes) state.SkipWithError("superblocks not as asked");
  for (auto _ : state) gridOver(ring);
  state.counters["points"] = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
}

// The grid over the box window and the ring with the transient wells present.
void BM_SuperblockModelGridTransient(benchmark::State& state) {
  const bool boxes = state.range(0) == 1;
  core::resetCoreForTest();
  host::installHeadless(false);
  run(model(true));
  run({"SOLV"});
  if (core::WLNUMTRANS() != 16 || core::WLNUMBER() != 160)
    state.SkipWithError("the transient wells were not stored");
  if (!boxes) core::SBSETOFF();
  if (core::isTrue(core::LFSBON()) != boxes) state.SkipWithError("superblocks not as asked");
  for (auto _ : state) gridOver();
  state.counters["points"] = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
}

// The grid over the box window and the ring with the area elements present.
void BM_SuperblockModelGridAreas(benchmark::State& state) {
  const bool boxes = state.range(0) == 1;
  core::resetCoreForTest();
  host::installHeadless(false);
  run(model(false, true));
  run({"SOLV"});
  if (core::WLNUMBER() != 144 || core::ARDATA.NAREL != 36)
    state.SkipWithError("the area elements were not stored");
  if (!boxes) core::SBSETOFF();
  if (core::isTrue(core::LFSBON()) != boxes) state.SkipWithError("superblocks not as asked");
  for (auto _ : state) gridOver();
  state.counters["points"] = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
}

// One solve of the model (argument 0, by direct summation as in the solve command) beside the
// check that follows it: 1 with the boxes' series set up, as a solve command leaves them before
// its check; 2 without them, as after a time step (far cells of line-sinks and wells by their
// expansions); 3 the same with every line-sink and well summed one by one, as the check did
// before it took cells.
void BM_SuperblockModelConditionCheck(benchmark::State& state) {
  const int what = static_cast<int>(state.range(0));
  core::resetCoreForTest();
  host::installHeadless(false);
  run(model());
  run({"SOLV"});
  if (core::WLNUMBER() != 144 || core::LSNUMBER() != 425)
    state.SkipWithError("the model was not stored");
  if (what != 1) core::SBSETOFF();
  if (core::isTrue(core::LFSBON()) != (what == 1)) state.SkipWithError("superblocks not as asked");
  std::size_t named = 0;
  core::condMissSum = what == 3 ? core::CondSum::Elements : core::CondSum::Cells;
  for (auto _ : state) {
    if (what == 0) {
      core::LOGICAL iterr = core::LFALSE;
      core::SOLUT(iterr);
      if (core::isTrue(iterr) || core::isTrue(core::SOLVEFAIL)) state.SkipWithError("no solve");
    } else {
      named = core::soConditionMisses().misses.size();
    }
  }
  core::condMissSum = core::CondSum::Cells;
  if (what != 0) state.counters["missed"] = static_cast<double>(named);
}

}  // namespace

BENCHMARK(BM_SuperblockModelConditionCheck)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuperblockModelSolveAndGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuperblockModelGrid)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuperblockModelGridTransient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuperblockModelGridAreas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
