// Well-area kernels that run per evaluation point, element and mode.
#include <benchmark/benchmark.h>

#include "core/warel/bessel.h"
#include "core/warel/maqeigen.h"

namespace {

void BM_BesselK0A(benchmark::State& state) {
  core::WASETKERNEL();
  double x = 0.01, sum = 0.0;
  for (auto _ : state) {
    sum += core::BESSELK0A(x);
    x = x < 3.99 ? x + 0.01 : 0.01;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BesselK0A);

void BM_BesselK1A(benchmark::State& state) {
  core::WASETKERNEL();
  double x = 0.01, sum = 0.0;
  for (auto _ : state) {
    sum += core::BESSELK1A(x);
    x = x < 3.99 ? x + 0.01 : 0.01;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BesselK1A);

// Four aquifers under a leaky top, well in the second.
void BM_MaqEigen4(benchmark::State& state) {
  const double k[4] = {10.0, 30.0, 5.0, 20.0}, H[4] = {10.0, 5.0, 40.0, 8.0},
               c[4] = {50.0, 200.0, 80.0, 1000.0};
  double lambda[4];
  core::Mat44 P{}, Qb{};
  for (auto _ : state) {
    core::MAQEIGEN(4, 2, core::LFALSE, 100.0, 0.1, 0.0, 0.0, k, H, c, lambda, P, Qb);
    benchmark::DoNotOptimize(P.v[0]);
  }
}
BENCHMARK(BM_MaqEigen4);

}  // namespace
