// Reads of the variable-strength area elements' values through the installed storage callbacks,
// as the kernels make them in their inner loops.
#include <benchmark/benchmark.h>

#include <complex>

#include "core/varel/mlvalues.h"
#include "gui/storage/mlstorage.h"

namespace {

constexpr int kSlots = 1000;
constexpr int kReads = 1000000;

// The real storage with kSlots control points and FFCOEF runs of 40 terms, installed once.
void installStorage() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!aem::TheMLStorage) {
    aem::TheMLStorage = new aem::MLStorage_c(10);
    core::setMLStorageCallbacks(aem::mlStorageCallbacks());
  }
  for (int i = 1; i <= kSlots; ++i) {
    core::LFMLSETZCTRL(i, {static_cast<double>(i), 1.0});
    for (int t = 1; t <= 40; ++t) core::LFMLSETFFCOEF(t, i, {1.0 / t, 0.5});
  }
}

void BM_GetZctrl(benchmark::State& state) {
  installStorage();
  for (auto _ : state) {
    std::complex<double> sum, z;
    for (int k = 0; k < kReads; ++k) {
      core::MLGETZCTRL(z, 1 + k % kSlots);
      sum += z;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_GetZctrl)->Unit(benchmark::kMillisecond);

void BM_GetFfcoef(benchmark::State& state) {
  installStorage();
  for (auto _ : state) {
    std::complex<double> sum, c;
    for (int k = 0; k < kReads; ++k) {
      core::MLGETFFCOEF(c, 1 + k % 40, 1 + (k / 40) % kSlots);
      sum += c;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_GetFfcoef)->Unit(benchmark::kMillisecond);

}  // namespace
