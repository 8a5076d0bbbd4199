// Reads of existing curvilinear storage values through the installed callback table, as the
// influence functions and the row builder make them.
#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "core/curel/cudata.h"
#include "gui/storage/custorage.h"

namespace {

constexpr int kSlots = 3000;      // pool positions in use
constexpr int kReads = 1000000;   // reads per iteration
constexpr int kBlock = 30;        // values per vector read

void installStorage() {
  if (!aem::TheCUStorage) {
    aem::TheCUStorage = new aem::CUStorage_c(10);
    core::setCUStorageCallbacks(aem::cuStorageCallbacks());
    for (int p = 1; p <= kSlots; ++p) {
      core::CUPUTREAL(p, 1.0 / p);
      core::CUPUTCOMPLEX(p, core::cdouble(p, -p));
    }
  }
}

void BM_CuGetReal(benchmark::State& state) {
  installStorage();
  for (auto _ : state) {
    double sum = 0.0;
    for (int k = 0; k < kReads; ++k) sum += core::CUGETREAL(1 + k % kSlots);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_CuGetReal)->Unit(benchmark::kMillisecond);

void BM_CuGetComplex(benchmark::State& state) {
  installStorage();
  for (auto _ : state) {
    core::cdouble sum{};
    for (int k = 0; k < kReads; ++k) sum += core::CUGETCOMPLEX(1 + k % kSlots);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_CuGetComplex)->Unit(benchmark::kMillisecond);

void BM_CuGetRealV(benchmark::State& state) {
  installStorage();
  double block[kBlock];
  for (auto _ : state) {
    double sum = 0.0;
    for (int k = 0; k < kReads / kBlock; ++k) {
      core::CUGETREALV(kBlock, 1 + (k * kBlock) % (kSlots - kBlock), block, kBlock);
      sum += block[k % kBlock];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (kReads / kBlock) * kBlock);
}
BENCHMARK(BM_CuGetRealV)->Unit(benchmark::kMillisecond);

// A fresh storage's complex pool written slot by slot up to n, as a string's coefficient blocks
// are entered (260 elements at DOF 12 reach some millions): time linear in n.
void BM_CuFillComplexPool(benchmark::State& state) {
  installStorage();
  const int n = static_cast<int>(state.range(0));
  aem::CUStorage_c* const kept = aem::TheCUStorage;
  for (auto _ : state) {
    aem::TheCUStorage = new aem::CUStorage_c(10);
    for (int p = 1; p <= n; ++p) core::CUPUTCOMPLEX(p, core::cdouble(p, -p));
    benchmark::DoNotOptimize(core::CUGETCOMPLEX(n));
    delete aem::TheCUStorage;
    aem::TheCUStorage = kept;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CuFillComplexPool)->Arg(1 << 17)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A member of n complex slots copied into a fresh array, as the kept copy of the storage is
// made; the same values copied as a std::vector for reference.
void BM_CuCopyMember(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  aem::InfArray<std::complex<double>> member(10, {});
  member.ExtendTo(n - 1);
  for (int p = 0; p < n; ++p) member.Data()[p] = {1.0 * p, -1.0 * p};
  for (auto _ : state) {
    aem::InfArray<std::complex<double>> copy;
    copy = member;
    benchmark::DoNotOptimize(copy.Data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CuCopyMember)->Arg(1 << 14)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_CuCopyMemberVectorReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::complex<double>> member;
  for (int p = 0; p < n; ++p) member.push_back({1.0 * p, -1.0 * p});
  for (auto _ : state) {
    std::vector<std::complex<double>> copy;
    copy = member;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CuCopyMemberVectorReference)
    ->Arg(1 << 14)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
