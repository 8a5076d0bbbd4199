// Filling a grid: 500 x 500 heads over 100 discharge-specified wells in uniform flow, against the
// same fill with a trivial point function (the cost of the loop itself).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>

#include "core/elements/given.h"
#include "core/elements/gridpoint.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"
#include "core/output/gridstore.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/testreset.h"

namespace {

constexpr int kSide = 500;

float trivial(const core::cfloat& z) { return z.real() + 2.0f * z.imag(); }

// Uniform flow towards -x (the potential grows with x, so the aquifer is wet over the window)
// and 10 x 10 pumping wells spread over the window; a lattice of 500 x 500 points.
int setUp() {
  core::resetCoreForTest();
  core::GVSETUNIFORM(1, 1.0f, 180.0f);
  const int label[core::WLLABELCODES] = {};
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      core::WLADDWELL(1, 1, core::WLKIND_GIVEN, {1100.0 + 200.0 * i, -900.0 + 200.0 * j}, 0.1, 1.0,
                      label);
  core::PLSETWINDOW(1000.0f, -1000.0f, 3000.0f, 1000.0f);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kSide, core::MAXGRIDSIDE);
  return ld;
}

void fill(benchmark::State& state, core::GridPointFunction f) {
  const int ld = setUp();
  if (core::WLNUMBER() != 100) state.SkipWithError("the wells were not stored");
  for (auto _ : state) {
    core::GRFILL(core::GRIDVALUES, ld, f);
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * core::GRIDWIN.NX * core::GRIDWIN.NY);
  state.counters["points"] = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
}

// The limit the head fill is measured against: the plain sum 0.5 Q / (2 pi) log(dx^2 + dy^2)
// over the same wells at the same lattice points, in double, one well after another.
void BM_GridLimitWells(benchmark::State& state) {
  const int ld = setUp();
  double wx[100], wy[100], q[100];
  for (int k = 0; k < 100; ++k) {
    wx[k] = core::WLDATA.ZW[k + 1].real();
    wy[k] = core::WLDATA.ZW[k + 1].imag();
    q[k] = 0.5 * core::WLDATA.QW[k + 1] / (2.0 * 3.141592653589793);
  }
  const int nx = core::GRIDWIN.NX, ny = core::GRIDWIN.NY;
  for (auto _ : state) {
    for (int i = 0; i < nx; ++i) {
      const double x = core::GRIDXY.X[i];
      for (int j = 0; j < ny; ++j) {
        const double y = core::GRIDXY.Y[j];
        double sum = 0.0;
        for (int k = 0; k < 100; ++k) {
          const double dx = x - wx[k], dy = y - wy[k];
          sum += q[k] * std::log(dx * dx + dy * dy);
        }
        core::GRIDVALUES[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld] +=
            static_cast<float>(sum);
      }
    }
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * nx * ny);
}

void BM_GridFillHeads(benchmark::State& state) { fill(state, core::GRHEAD); }

// 200 x 200 heads over 100 given line-sinks (length 50, strength 0.01, on the wells' lattice,
// turned by 30 degrees) in the same uniform flow and window.
constexpr int kLsSide = 200;

int setUpLineSinks() {
  core::resetCoreForTest();
  core::GVSETUNIFORM(1, 1.0f, 180.0f);
  const float v[5] = {0.01f, 0.0f, 0.0f, 0.0f, 0.0f};
  const core::LabelText label;
  const core::cfloat half(21.650635f, 12.5f);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const core::cfloat c(1100.0f + 200.0f * i, -900.0f + 200.0f * j);
      core::lsStore(1, core::LSKIND_GIVEN, c - half, c + half, v, label, false);
    }
  core::PLSETWINDOW(1000.0f, -1000.0f, 3000.0f, 1000.0f);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kLsSide, core::MAXGRIDSIDE);
  return ld;
}

void BM_GridFillHeadsLineSinks(benchmark::State& state) {
  const int ld = setUpLineSinks();
  if (core::LSNUMBER() != 100) state.SkipWithError("the line-sinks were not stored");
  for (auto _ : state) {
    core::GRFILL(core::GRIDVALUES, ld, core::GRHEAD);
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * core::GRIDWIN.NX * core::GRIDWIN.NY);
}

// The limit: a plain real-part line-sink kernel in double over the same elements and points,
//   sigma L / (4 pi) Re[(Z + 1) log(Z + 1) - (Z - 1) log(Z - 1) + 2 log(L / 2) - 2],
// Z = (2z - z1 - z2) / (z2 - z1), with the element's constants computed once.
void BM_GridLimitLineSinks(benchmark::State& state) {
  const int ld = setUpLineSinks();
  struct Element {
    double x1, y1, x2, y2, rdx, rdy, f, c;
  } e[100];
  for (int k = 0; k < 100; ++k) {
    const core::cfloat z1 = core::LSDATA.LSZ1[k + 1], z2 = core::LSDATA.LSZ2[k + 1];
    const double dx = z2.real() - z1.real(), dy = z2.imag() - z1.imag();
    const double d2 = dx * dx + dy * dy, length = std::sqrt(d2);
    e[k] = {z1.real(), z1.imag(), z2.real(), z2.imag(), dx / d2, -dy / d2,
            core::LSDATA.LSSIGMA[k + 1] * length / (4.0 * 3.141592653589793),
            2.0 * std::log(0.5 * length) - 2.0};
  }
  const int nx = core::GRIDWIN.NX, ny = core::GRIDWIN.NY;
  for (auto _ : state) {
    for (int i = 0; i < nx; ++i) {
      const double x = core::GRIDXY.X[i];
      for (int j = 0; j < ny; ++j) {
        const double y = core::GRIDXY.Y[j];
        double sum = 0.0;
        for (const Element& el : e) {
          const double ax = 2.0 * x - el.x1 - el.x2, ay = 2.0 * y - el.y1 - el.y2;
          const double X = ax * el.rdx - ay * el.rdy, Y = ax * el.rdy + ay * el.rdx;
          const double xp = X + 1.0, xm = X - 1.0;
          const double p = 0.5 * xp * std::log(xp * xp + Y * Y) - Y * std::atan2(Y, xp);
          const double m = 0.5 * xm * std::log(xm * xm + Y * Y) - Y * std::atan2(Y, xm);
          sum += el.f * (p - m + el.c);
        }
        core::GRIDVALUES[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld] +=
            static_cast<float>(sum);
      }
    }
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * nx * ny);
}
void BM_GridFillTrivial(benchmark::State& state) { fill(state, trivial); }

}  // namespace

BENCHMARK(BM_GridFillHeads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLimitWells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFillHeadsLineSinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLimitLineSinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFillTrivial)->Unit(benchmark::kMillisecond);
