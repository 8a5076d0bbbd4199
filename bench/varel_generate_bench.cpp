// Variable-strength area elements on 10 given contours of 20 sides with 20 control points each
// (4000 zm points, 8000 fits): the generation, and the heads over a grid from the contour tables
// (approximate mode) and from the unit potentials (both modes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/testreset.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlomega.h"
#include "core/aquifer/bnmarks.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "gui/storage/mlstorage.h"

namespace {

struct TenContours {
  std::vector<double> A = std::vector<double>(1251 * 1251 + 2);
  std::vector<double> row = std::vector<double>(100), rwork = std::vector<double>(100);
  std::vector<int> i1 = std::vector<int>(100), i2 = std::vector<int>(100);

  TenContours() {
    core::resetCoreForTest();
    if (!aem::TheMLStorage) {
      aem::TheMLStorage = new aem::MLStorage_c(10);
      core::setMLStorageCallbacks(aem::mlStorageCallbacks());
    }
    const double pi = 3.141592653589793;
    for (int c = 0; c < 10; ++c) {
      const core::cdouble centre(300.0 * c, 0.0);
      std::vector<core::cdouble> nodes;
      for (int i = 0; i < 20; ++i) nodes.push_back(centre + std::polar(100.0, 2.0 * pi * i / 20));
      const int key[2] = {'C', 'A' + c};
      core::BNADDPOLYGON(nodes.data(), 20, key, 2);
      const int contour = core::MLADDCONTOUR(1, core::BNGETNPOLY(), 1, core::MLK_GIVEN);
      const int label[16] = {};
      for (int e = 0; e < 20; ++e) {
        int kind = 1;
        double resist = 0.0;
        const core::cdouble z = centre + std::polar(10.0 + 4.0 * e, 0.7 * e);
        core::MLADDELEMENT(kind, 1, 1, 1, 0, contour, z, core::LFALSE, 0.0, 0.0, resist, -1.0,
                           -1.0, 0.0, -1.0, 1.0 + 0.01 * e, label);
      }
    }
  }
};

void BM_MlGenerateApprox(benchmark::State& state) {
  TenContours model;  // each run builds its own model
  for (auto _ : state) {
    int status = 0;
    core::LOGICAL loaded = core::LFALSE;
    core::MLGENERATE(model.A, 60, model.row, model.rwork, model.i1, model.i2, status, loaded);
    if (status != 0) state.SkipWithError("generation failed");
  }
}
BENCHMARK(BM_MlGenerateApprox)->Unit(benchmark::kMillisecond);

// f(z) at the 200 x 200 points of the grid over the model, marks cleared per point.
template <class F>
void overGrid(F f) {
  for (int iy = 0; iy < 200; ++iy)
    for (int ix = 0; ix < 200; ++ix) {
      const core::cdouble z(-150.0 + 3000.0 * ix / 199.0, -150.0 + 300.0 * iy / 199.0);
      core::BNCLEARMARKS();
      f(z);
    }
}

// The potential of all 10 contours from their contour tables (constant strength and cones) at
// the 200 x 200 points of a grid over the model.
void BM_MlGridApprox(benchmark::State& state) {
  TenContours model;  // each run builds its own model
  int status = 0;
  core::LOGICAL loaded = core::LFALSE;
  core::MLGENERATE(model.A, 60, model.row, model.rwork, model.i1, model.i2, status, loaded);
  if (status != 0) state.SkipWithError("generation failed");
  for (auto _ : state) {
    core::cdouble sum{};
    overGrid([&](const core::cdouble& z) {
      for (int c = 1; c <= 10; ++c) {
        core::cdouble omega;
        core::MLOMEGACONTAPPROX(omega, z, c);
        sum += omega;
      }
    });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MlGridApprox)->Unit(benchmark::kMillisecond);

// The same grid from the unit potentials: per contour its constant strength and its 20 cones,
// each weighted by its strength, as the solver's rows and the exact mode evaluate them.
void gridFromUnits(benchmark::State& state, bool approximate) {
  TenContours model;  // each run builds its own model
  core::MLSET.APPROX = approximate ? core::LTRUE : core::LFALSE;
  int status = 0;
  core::LOGICAL loaded = core::LFALSE;
  core::MLGENERATE(model.A, 60, model.row, model.rwork, model.i1, model.i2, status, loaded);
  if (status != 0) state.SkipWithError("generation failed");
  for (auto _ : state) {
    double sum = 0.0;
    overGrid([&](const core::cdouble& z) {
      for (int c = 1; c <= 10; ++c) {
        core::cdouble omega;
        core::MLOMEGACONT(omega, z, c);
        sum += core::MLGETCONTSTR(c) * omega.real();
        for (int i = 1; i <= 20; ++i) {
          const int e = core::MLCONTELEM(i, c);
          core::MLOMEGAEL(omega, z, e);
          sum += core::MLGETSTRENGTH(e) * omega.real();
        }
      }
    });
    benchmark::DoNotOptimize(sum);
  }
  core::MLSET.APPROX = core::LTRUE;
}
void BM_MlGridUnitsApprox(benchmark::State& state) { gridFromUnits(state, true); }
void BM_MlGridUnitsExact(benchmark::State& state) { gridFromUnits(state, false); }
BENCHMARK(BM_MlGridUnitsApprox)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MlGridUnitsExact)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
