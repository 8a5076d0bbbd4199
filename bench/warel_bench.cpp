// Well-area kernels that run per evaluation point, element and mode.
#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/shell/entry.h"
#include "core/testreset.h"
#include "core/warel/bessel.h"
#include "core/warel/maqeigen.h"
#include "core/warel/warel.h"
#include "core/warel/wmdata.h"

namespace {

// The truncated pair at arguments stepping through (0, 4).
void besselA(benchmark::State& state, double (*f)(double)) {
  core::WASETKERNEL();
  double x = 0.01, sum = 0.0;
  for (auto _ : state) {
    sum += f(x);
    x = x < 3.99 ? x + 0.01 : 0.01;
  }
  benchmark::DoNotOptimize(sum);
}

void BM_BesselK0A(benchmark::State& state) { besselA(state, core::BESSELK0A); }
BENCHMARK(BM_BesselK0A);
void BM_BesselK1A(benchmark::State& state) { besselA(state, core::BESSELK1A); }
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

namespace {

// Two aquifers under a leaky top, well in the first, one 12-sided polygon on both boundaries:
// 4 elements; WAOMEGA in layer 1 near the well and far from it.
struct TwoAquiferSystem {
  TwoAquiferSystem() {
    core::resetCoreForTest();
    core::AQDATA.NLAYERS = 2;
    for (int L = 1; L <= 2; ++L) {
      core::AQDATA.KLAYER[L] = 10.0;
      core::AQDATA.HLAYER[L] = 20.0;
    }
    std::vector<core::cdouble> nodes;
    for (int i = 0; i < 12; ++i) nodes.push_back(std::polar(300.0, 2.0 * 3.141592653589793 * i / 12));
    const int key[1] = {'W'};
    core::BNADDPOLYGON(nodes.data(), 12, key, 1);
    core::WAPUT(core::LTRUE, 1, 1, 200.0);
    core::WAPUT(core::LFALSE, 2, 1, 500.0);
    core::LOGICAL confined = core::LFALSE;
    core::WAPUTWELL(1, 1, confined, {20.0, 10.0}, 500.0, 0.2, nullptr);
    core::GUIALLOCWARELS();
  }
};

void waOmegaAt(benchmark::State& state, core::cdouble z) {
  const TwoAquiferSystem system;  // each run builds its own model
  core::cdouble sum{};
  for (auto _ : state) sum += core::WAOMEGA(1, z);
  benchmark::DoNotOptimize(sum);
}

void BM_WaOmegaNear(benchmark::State& state) { waOmegaAt(state, {40.0, 30.0}); }
BENCHMARK(BM_WaOmegaNear);
void BM_WaOmegaFar(benchmark::State& state) { waOmegaAt(state, {3000.0, -2000.0}); }
BENCHMARK(BM_WaOmegaFar);

// One manual element (omega 0.1, reach 40) whose boundary is the segment (-10, -5)-(20, 5);
// WMOMEGA near the start of a side (end expansion), next to the segment (dilogarithm
// kernels) and far from it (far-field series).
struct ManualElement {
  ManualElement() {
    core::resetCoreForTest();
    core::WmData& d = core::WMDATA;
    d.NWM = 1;
    d.ZWELL[1] = {2.0, 8.0};
    d.QWELL[1] = 100.0f;
    d.RWELL[1] = 0.2f;
    d.OMEGA[1] = 0.1;
    d.NCORNER[1] = 2;
    d.CORNER[1][1] = {-10.0, -5.0};
    d.CORNER[1][2] = {20.0, 5.0};
    d.LAYCODE[1][1] = 1;
    d.LAYPRESENT[1][1] = core::LTRUE;
    core::WMSETUP();
  }
};

void wmOmegaAt(benchmark::State& state, core::cdouble z) {
  const ManualElement element;  // each run builds its own model
  core::cdouble sum{};
  for (auto _ : state) sum += core::WMOMEGA(1, z);
  benchmark::DoNotOptimize(sum);
}

void BM_WmOmegaEnd(benchmark::State& state) { wmOmegaAt(state, {-9.8, -4.7}); }
BENCHMARK(BM_WmOmegaEnd);
void BM_WmOmegaNear(benchmark::State& state) { wmOmegaAt(state, {6.0, 1.5}); }
BENCHMARK(BM_WmOmegaNear);
void BM_WmOmegaFar(benchmark::State& state) { wmOmegaAt(state, {200.0, -150.0}); }
BENCHMARK(BM_WmOmegaFar);

}  // namespace
