// Property polygons entered one POLYGON and one AQUIFER block each, with automatic doublets on
// (every AQUIFER exit makes them again along all the polygons so far, each side cut at the other
// polygons' nodes on it) beside the same script with them off: squares of side 100 with 25 nodes
// a side, 8 a row, sharing their sides. Arguments: the number of squares, and 1 for AUTO ON (2:
// AUTO ON with a well beside each square's side, which its doublets are graded towards).
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/elements/doublets.h"
#include "bench/script.h"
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

// An 8-sided zone of radius 270 m and 84 wells of 50 to 200 m3/d 0.3 to 6 m either side of its
// sides: the automatic doublets made again at order 4, where all the grading wants fits the
// equations (the reference), and at order 6, where the room stops it and the halvings go in
// the order of need.
void BM_GradeWellField(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  core::resetCoreForTest();
  host::installHeadless(false);
  std::deque<std::string> lines = {"POLY", "INPUT Z"};
  std::complex<double> corner[8];
  for (int k = 0; k < 8; ++k) {
    corner[k] = std::polar(270.0, 0.3 + k * M_PI / 4);
    lines.push_back(bench::numbers({corner[k].real(), corner[k].imag()}));
  }
  for (const char* l : {"RETU", "AQUI", "PERM 10", "THIC 20", "BASE 0", "POLY Z", "PERM 0 0 50",
                        "RETU", "REFE", "5000 0 40", "RETU", "WELL", "GIVE"})
    lines.push_back(l);
  const auto fraction = [](double v) { return v - std::floor(v); };
  for (int k = 0; k < 84; ++k) {
    const std::complex<double> a = corner[k % 8], b = corner[(k + 1) % 8];
    const std::complex<double> n = (b - a) / std::abs(b - a) * std::complex<double>(0, 1);
    const double t = 0.1 + 0.8 * fraction(k * 0.6180339887);
    const double d = (0.3 + 5.7 * fraction(k * 0.7548776662)) * ((k / 8) % 2 ? 1 : -1);
    const std::complex<double> w = a + t * (b - a) + d * n;
    lines.push_back(bench::numbers({w.real(), w.imag(), 50 + 150 * fraction(k * 0.5698402910), 0.2}));
  }
  lines.push_back("RETU");
  bench::run(std::move(lines));
  for (auto _ : state) core::AQMAKEDOUBLETS(order, 4);
  state.counters["doublets"] = core::DBGETNUMBER();
  core::IODELCONSOLE();
}
BENCHMARK(BM_GradeWellField)->ArgNames({"order"})->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
