// Variable-density discharge and head conversion at one point, as the grid functions and the
// tracer call them: a layer of 200 active density points.
#include <benchmark/benchmark.h>

#include <complex>

#include "core/aquifer/aqdata.h"
#include "core/elements/given.h"
#include "core/testreset.h"
#include "core/vardens/vardens.h"

namespace {

// Layer 1 (base 0, thickness 20, k 10) under uniform flow, 200 points on a 20 x 10 lattice over
// 100 x 50 at elevations 2 to 18, coefficients of alternating sign summing to 0.
void densityLayer() {
  core::resetCoreForTest();
  core::AQPUTLAYER(1, 0.0, 10.0, 20.0, 0.3, core::LTRUE);
  core::GVSETUNIFORM(1, 1.0f, 20.0f);
  core::VdData& d = core::VDDATA;
  d.VDHSCALE[1] = d.VDHSCALE2[1] = d.VDDELTA[1] = d.VDDELTA2[1] = 1.0;
  for (int i = 0; i < 200; ++i) {
    const double x = 5.0 * (i % 20), y = 5.0 * (i / 20), z = 2.0 + 16.0 * ((i * 7) % 11) / 10.0;
    core::VDPUT(1, core::cdouble(x, y), 1000.0 + i % 25, z, 0);
    d.VDCOEF[d.NVDPT] = (i % 2 == 0 ? 1e-4 : -1e-4) * (1 + i % 3);
  }
  d.VDCONST[1] = 0.01;
}

// The evaluation point walks across the lattice.
void next(double& x, double& y) {
  x = x < 99.0 ? x + 1.37 : 0.11;
  y = y < 49.0 ? y + 0.53 : 0.07;
}

void BM_VdDisch3D(benchmark::State& state) {
  densityLayer();
  double x = 0.11, y = 0.07, qx, qy, qz, sum = 0.0;
  for (auto _ : state) {
    core::VDDISCH3D(1, x, y, 9.5, qx, qy, qz);
    sum += qx + qy + qz;
    next(x, y);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_VdDisch3D);

void BM_VdHeadFromPot(benchmark::State& state) {
  densityLayer();
  double x = 0.11, y = 0.07, sum = 0.0;
  for (auto _ : state) {
    sum += core::VDHEADFROMPOT(1, x, y, 20.0, 4000.0, 10.0, 20.0, 0.0);
    next(x, y);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_VdHeadFromPot);

}  // namespace
