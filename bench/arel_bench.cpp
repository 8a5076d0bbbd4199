// Heads over area elements: a 200 x 200 grid over 10 x 10 given area elements in uniform flow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "core/arel/arel.h"
#include "core/elements/given.h"
#include "core/elements/gridpoint.h"
#include "core/output/gridstore.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/testreset.h"

namespace {

constexpr int kSide = 200;

// Squares of side 20, 100 apart, over the window (0, 0, 1000, 1000): a grid point within 30 of a
// centre takes that element's near form, every other element's far series.
int setUp() {
  core::resetCoreForTest();
  core::GVSETUNIFORM(1, 1.0f, 180.0f);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const double x = 40.0 + 100.0 * i, y = 40.0 + 100.0 * j;
      core::ARPUT(core::ARK_GIVEN, 1, 1, 0, {}, {x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20},
                  0, 0, 0, 0, 0, 0, 0, -0.001, nullptr);
    }
  core::ARSETGEOM(1);
  core::PLSETWINDOW(0.0f, 0.0f, 1000.0f, 1000.0f);
  int ld = 0;
  core::GRLATTICE(core::GRIDVALUES, ld, kSide, core::MAXGRIDSIDE);
  return ld;
}

void BM_GridHeadsAreaElements(benchmark::State& state) {
  const int ld = setUp();
  if (core::ARGETN() != 100) state.SkipWithError("the elements were not stored");
  for (auto _ : state) {
    core::GRFILL(core::GRIDVALUES, ld, core::GRHEAD);
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * core::GRIDWIN.NX * core::GRIDWIN.NY);
  state.counters["points"] = static_cast<double>(core::GRIDWIN.NX) * core::GRIDWIN.NY;
}

// The limit: the real part of the far series of every element at every point in double,
//   s [R log|d| + Re(t P(t))], d = (z - z1) / (z2 - z1) - c, t = 1 / d, P of degree 9,
// with the element's constants read once.
void BM_GridLimitAreaElements(benchmark::State& state) {
  const int ld = setUp();
  struct Element {
    std::complex<double> z1, rd, c, coef[10];
    double s, R;
  };
  std::vector<Element> e(100);
  for (int k = 0; k < 100; ++k) {
    const int i = k + 1;
    const core::ArData& d = core::ARDATA;
    Element& el = e[k];
    el.z1 = {d.ARZ[i][2].real(), d.ARZ[i][2].imag()};
    const std::complex<double> z2(d.ARZ[i][3].real(), d.ARZ[i][3].imag());
    el.rd = 1.0 / (z2 - el.z1);
    el.c = {d.ARZETA[i][1].real(), d.ARZETA[i][1].imag()};
    for (int j = 0; j < 10; ++j) el.coef[j] = {d.ARFARCOEF[i][j].real(), d.ARFARCOEF[i][j].imag()};
    el.s = d.ARVAL[i][core::ARV_SCALE] * d.ARVAL[i][core::ARV_SIGMA];
    el.R = d.ARAREAPART[i][1] + d.ARAREAPART[i][2];
  }
  const int nx = core::GRIDWIN.NX, ny = core::GRIDWIN.NY;
  for (auto _ : state) {
    for (int i = 0; i < nx; ++i) {
      const double x = core::GRIDXY.X[i];
      for (int j = 0; j < ny; ++j) {
        const std::complex<double> z(x, core::GRIDXY.Y[j]);
        double sum = 0.0;
        for (const Element& el : e) {
          const std::complex<double> dc = (z - el.z1) * el.rd - el.c;
          const double n = dc.real() * dc.real() + dc.imag() * dc.imag();
          const double tr = dc.real() / n, ti = -dc.imag() / n;
          double pr = el.coef[9].real(), pi = el.coef[9].imag();
          for (int m = 8; m >= 0; --m) {
            const double r = pr * tr - pi * ti + el.coef[m].real();
            pi = pr * ti + pi * tr + el.coef[m].imag();
            pr = r;
          }
          sum += el.s * (el.R * 0.5 * std::log(n) + (tr * pr - ti * pi));
        }
        core::GRIDVALUES[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ld] +=
            static_cast<float>(sum);
      }
    }
    benchmark::DoNotOptimize(core::GRIDVALUES[0]);
  }
  state.SetItemsProcessed(state.iterations() * nx * ny);
}

}  // namespace

BENCHMARK(BM_GridHeadsAreaElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLimitAreaElements)->Unit(benchmark::kMillisecond);
