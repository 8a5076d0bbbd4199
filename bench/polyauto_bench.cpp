// Property polygons entered one POLYGON and one AQUIFER block each, with automatic doublets on
// (every AQUIFER exit makes them again along all the polygons so far, each side cut at the other
// polygons' nodes on it) beside the same script with them off: squares of side 100 with 25 nodes
// a side, 8 a row, sharing their sides. Arguments: the number of squares, and 1 for AUTO ON (2:
// AUTO ON with a well beside each square's side, which its doublets are graded towards).
#include <benchmark/benchmark.h>

#include <string>

#include "core/aquifer/aqdata.h"
#include "core/elements/doublets.h"
#include "bench/squares.h"
#include "core/host/headless.h"
#include "core/shell/mainloop.h"
#include "core/shell/units.h"
#include "core/testreset.h"

namespace {


void BM_EnterSquaresAuto(benchmark::State& state) {
  const int squares = static_cast<int>(state.range(0));
  const bool autoOn = state.range(1) != 0, wells = state.range(1) == 2;
  for (auto _ : state) {
    state.PauseTiming();
    core::resetCoreForTest();
    host::installHeadless(false);
    host::headless().script = bench::squaresScript(squares, autoOn, wells);
    state.ResumeTiming();
    try {
      core::MAIN();
    } catch (const host::EndOfInput&) {
    }
    if (core::AQDATA.NAQPOLY != squares || (core::DBGETNUMBER() > 0) != autoOn)
      state.SkipWithError("the polygons were not entered");
  }
  state.counters["doublets"] = core::DBGETNUMBER();
  core::IODELCONSOLE();
}
BENCHMARK(BM_EnterSquaresAuto)
    ->ArgNames({"squares", "auto"})
    ->Args({40, 0})
    ->Args({40, 1})
    ->Args({80, 0})
    ->Args({80, 1})
    ->Args({80, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
