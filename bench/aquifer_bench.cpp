// Entering property polygons one AQUIFER block each, as a project with many zones is loaded:
// 300 squares on a 20 x 15 lattice, each with its own conductivity, then one head evaluation
// (which builds the nesting tree of the polygons).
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

constexpr int kPolygons = 300;

void script() {
  auto& lines = host::headless().script;
  lines.clear();
  for (int p = 0; p < kPolygons; ++p) {
    const int x = 20 * (p % 20), y = 20 * (p / 20);
    const std::string x0 = std::to_string(x), y0 = std::to_string(y);
    const std::string x1 = std::to_string(x + 10), y1 = std::to_string(y + 10);
    for (const std::string& line :
         {std::string("AQUI"), std::string("POLY"), "INPUT Z" + std::to_string(p), x0 + " " + y0,
          x1 + " " + y0, x1 + " " + y1, x0 + " " + y1, std::string("RETU"),
          "PERM " + std::to_string(x + 5) + " " + std::to_string(y + 5) + " " +
              std::to_string(1 + p % 7),
          std::string("RETU")})
      lines.push_back(line);
  }
}

void BM_EnterPropertyPolygons(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    core::resetCoreForTest();
    host::installHeadless(false);
    script();
    state.ResumeTiming();
    try {
      core::MAIN();
    } catch (const host::EndOfInput&) {
    }
    double k, H, base, por;
    core::AQPROPERTIES(1, {385.0, 285.0}, k, H, base, por);  // inside the last square
    benchmark::DoNotOptimize(k);
    if (core::AQDATA.NAQPOLY != kPolygons || k != 1 + (kPolygons - 1) % 7)
      state.SkipWithError("the polygons were not entered");
  }
  core::IODELCONSOLE();  // the console pseudo-files the command loop opened
}
BENCHMARK(BM_EnterPropertyPolygons)->Unit(benchmark::kMillisecond);

// 40 property polygons of 100 nodes (squares of side 100 on an 8 x 5 lattice sharing their
// sides, 25 nodes a side) entered with AUTO ON: each side becomes a doublet unless a doublet
// with the same end points is stored, so the shared sides give 2325 doublets of 4000 sides.

void BM_EnterPolygonsAutoDoublets(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    core::resetCoreForTest();
    host::installHeadless(false);
    host::headless().script = bench::squaresScript(40, true);
    state.ResumeTiming();
    try {
      core::MAIN();
    } catch (const host::EndOfInput&) {
    }
    if (core::DBGETNUMBER() != 2325) state.SkipWithError("the doublets were not entered");
  }
  core::IODELCONSOLE();
}
BENCHMARK(BM_EnterPolygonsAutoDoublets)->Unit(benchmark::kMillisecond);

}  // namespace
