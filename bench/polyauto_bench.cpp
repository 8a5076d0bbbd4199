// Property polygons entered one POLYGON and one AQUIFER block each, with automatic doublets on
// (every AQUIFER exit makes them again along all the polygons so far, each side cut at the other
// polygons' nodes on it) beside the same script with them off: squares of side 100 with 25 nodes
// a side, 8 a row, sharing their sides. Arguments: the number of squares, and 1 for AUTO ON.
#include <benchmark/benchmark.h>

#include <string>

#include "core/aquifer/aqdata.h"
#include "core/elements/doublets.h"
#include "core/host/headless.h"
#include "core/shell/mainloop.h"
#include "core/shell/units.h"
#include "core/testreset.h"

namespace {

void squaresScript(int squares, bool autoOn) {
  auto& lines = host::headless().script;
  lines.clear();
  for (int p = 0; p < squares; ++p) {
    const int x0 = 100 * (p % 8), y0 = 100 * (p / 8);
    lines.push_back("POLY");
    lines.push_back("INPUT P" + std::to_string(p));
    auto node = [&](int x, int y) { lines.push_back(std::to_string(x) + " " + std::to_string(y)); };
    for (int k = 0; k < 25; ++k) node(x0 + 4 * k, y0);
    for (int k = 0; k < 25; ++k) node(x0 + 100, y0 + 4 * k);
    for (int k = 0; k < 25; ++k) node(x0 + 100 - 4 * k, y0 + 100);
    for (int k = 0; k < 25; ++k) node(x0, y0 + 100 - 4 * k);
    for (const std::string& line :
         {std::string("RETU"), std::string("AQUI"), std::string("ORDE 2"), std::string("OVER 1"),
          std::string(autoOn ? "AUTO ON" : "AUTO OFF"), "POLY P" + std::to_string(p),
          "PERM " + std::to_string(x0 + 50) + " " + std::to_string(y0 + 50) + " " +
              std::to_string(1 + p % 7),
          std::string("RETU")})
      lines.push_back(line);
  }
}

void BM_EnterSquaresAuto(benchmark::State& state) {
  const int squares = static_cast<int>(state.range(0));
  const bool autoOn = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    core::resetCoreForTest();
    host::installHeadless(false);
    squaresScript(squares, autoOn);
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
    ->Unit(benchmark::kMillisecond);

}  // namespace
