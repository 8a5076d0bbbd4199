// One solve of a leaky circle of curvilinear elements in uniform flow: SOLUT with 32 curved
// elements of DOF 6 (factor 2), entered through STRING and SD/CUREL.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

#include "core/curel/cudata.h"
#include "core/curel/cuservices.h"
#include "core/host/headless.h"
#include "core/shell/mainloop.h"
#include "core/solver/solver.h"
#include "core/testreset.h"

namespace {

constexpr int kElements = 32;

std::string point(double angle) {
  char b[64];
  const std::complex<double> z = std::polar(100.0, angle);
  // Twelve significant digits keep a number within 18 characters, as in -1.23456789012e-14, so two
  // with a space fit the 64 bytes.
  std::snprintf(b, sizeof b, "%.12g %.12g", z.real(), z.imag());
  return b;
}

void setUp() {
  core::resetCoreForTest();
  host::installHeadless(false);
  auto& lines = host::headless().script;
  lines.clear();
  for (const char* l : {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20",
                        "RETU", "GIVE", "UNIF 1 0", "RETU", "STRI", "CLOS", "INPU RING"})
    lines.push_back(l);
  const double step = 2.0 * 3.14159265358979323846 / kElements;
  // Each CU block gives a point on the arc and its end; only the first also gives a start. With 32
  // elements, j = 0 runs from 0 through 5.625 to 11.25 degrees.
  for (int j = 0; j < kElements; ++j) {
    lines.push_back("CU");
    if (j == 0) lines.push_back(point(0.0));
    lines.push_back(point((j + 0.5) * step));
    // The last end reuses angle 0, so its text matches the first node exactly; sin(2 pi) in double
    // would print about -2.4e-14.
    lines.push_back(point(j == kElements - 1 ? 0.0 : (j + 1) * step));
  }
  for (const char* l : {"RETURN", "RETU", "CURE", "DOF 6", "OVER 2", "STRI RING", "LEAK",
                        "boundary condition", "100 0 5 1 0.3", "return", "RETU"})
    lines.push_back(l);
  try {
    core::MAIN();
  } catch (const host::EndOfInput&) {
  }
}

void BM_SolveLeakyCircle(benchmark::State& state) {
  // Entry stays outside the timed loop; every iteration solves the same stored model without a
  // reset.
  setUp();
  if (core::CUGETNSTR() != 1 || core::CUGETNELT(1) != kElements)
    state.SkipWithError("the string was not entered");
  for (auto _ : state) {
    core::LOGICAL error = core::LFALSE;
    core::SOLUT(error);
    if (core::isTrue(error) || core::isTrue(core::SOLVEFAIL)) state.SkipWithError("solve failed");
    benchmark::DoNotOptimize(core::CUGETQTOT(1));
  }
  state.counters["unknowns"] = core::CUNEQ();
}

}  // namespace

BENCHMARK(BM_SolveLeakyCircle)->Unit(benchmark::kMillisecond);
