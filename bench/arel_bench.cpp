// Heads over area elements: a 200 x 200 grid over 10 x 10 given area elements in uniform flow.
#include <benchmark/benchmark.h>

#include "core/arel/arel.h"
#include "core/elements/given.h"
#include "core/elements/gridpoint.h"
#include "core/output/gridstore.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/testreset.h"

namespace {

constexpr int kSide = 200;

// Squares of side 20, 100 apart, over the window (0, 0, 1000, 1000): a grid point within 30 of a
// centre takes that element's near form, every other element's far series.
int setUp() {
  core::resetCoreForTest();
  core::GVSETUNIFORM(1, 1.0f, 180.0f);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const double x = 40.0 + 100.0 * i, y = 40.0 + 100.0 * j;
      core::ARPUT(core::ARK_GIVEN, 1, 1, 0, {}, {x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20},
                  0, 0, 0, 0, 0, 0, 0, -0.001, nullptr);
    }
  core::ARSETGEOM(1);
  core::PLSETWINDOW(0.0f, 0.0f, 1000.0f, 1000.0f);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kSide, core::MAXGRIDSIDE);
  return ld;
}

void BM_GridHeadsAreaElements(benchmark::State& state) {
  const int ld = setUp();
  if (core::ARGETN() != 100) state.SkipWithError("the elements were not stored");
  for (auto _ : state) {
    core::GRFILL(core::GRIDVALUES, ld, core::GRHEAD);
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * core::GRIDWIN.NX * core::GRIDWIN.NY);
  state.counters["points"] = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
}

}  // namespace

BENCHMARK(BM_GridHeadsAreaElements)->Unit(benchmark::kMillisecond);
