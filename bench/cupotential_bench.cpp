// Potential and discharge of curvilinear strings: CUOMEGADEP and CUDISCHDEP of 100 curved
// elements of DOF 6 at 10,000 points, half of them beside the string (each within the near field
// of one element) and half far away.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/aquifer/testhooks.h"
#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cupools.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/curel/cusetup.h"
#include "core/curel/testhooks.h"
#include "gui/storage/custorage.h"

namespace {

constexpr int kElements = 100;
constexpr int kPoints = 10000;

// One head string of 100 curved segments of length 2 along the x axis, bulging alternately,
// with nonzero strengths; the evaluation points.
std::vector<core::cdouble> model() {
  using namespace core;
  if (!aem::TheCUStorage) {
    aem::TheCUStorage = new aem::CUStorage_c(10);
    setCUStorageCallbacks(aem::cuStorageCallbacks());
  }
  resetStringsForTest();
  resetCuDataForTest();
  KeyText key;
  key = "BENCH";
  strCreate(key, LTRUE);
  for (int j = 0; j < kElements; ++j) {
    cdouble start(2.0 * j, 0.0), tip(2.0 * j + 1.0, j % 2 ? -0.4 : 0.4);
    STRADDSEGMENT(LFALSE, start, cdouble(2.0 * j + 2.0, 0.0), tip);
  }
  LFCUSETSTR(1, 6, 1, 1.0);
  LFCUGENERATEELEM(6, 4.0);
  LFCUSETSTRENGTHFLAGS();
  for (int p = 1; p <= kElements + 1; ++p) {
    CUPUTSTRENGTH(1, p, std::sin(0.3 * p));
    CUPUTSTRENGTH(2, p, std::cos(0.2 * p));
  }
  for (int e = 1; e <= kElements; ++e)
    for (int k = 1; k <= 6; ++k) CUPUTCHEB(k, e, 0.1 * std::sin(e + k));
  CUCOEFS(1);
  std::vector<cdouble> points;
  for (int j = 0; j < kPoints / 2; ++j)  // beside the string
    points.emplace_back(0.04 * j + 0.013, 0.7 * std::sin(0.37 * j));
  for (int j = 0; j < kPoints / 2; ++j)  // far away
    points.push_back(cdouble(100.0, 0.0) + std::polar(3000.0, 0.0013 * j));
  return points;
}

void BM_CuOmegaDep(benchmark::State& state) {
  const std::vector<core::cdouble> points = model();
  for (auto _ : state) {
    core::cdouble sum{};
    for (const core::cdouble& z : points) sum += core::CUOMEGADEP(1, z);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints * kElements);
}
BENCHMARK(BM_CuOmegaDep)->Unit(benchmark::kMillisecond);

void BM_CuDischDep(benchmark::State& state) {
  const std::vector<core::cdouble> points = model();
  for (auto _ : state) {
    core::cdouble sum{};
    for (const core::cdouble& z : points) sum += core::CUDISCHDEP(1, z);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints * kElements);
}
BENCHMARK(BM_CuDischDep)->Unit(benchmark::kMillisecond);

}  // namespace
