// MATSOLVE against a plain in-memory LU with partial pivoting on the same dense system.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "core/numerics/matsolve.h"
#include "support/matsolve_unblocked.h"

#if ORVIK_BENCH_OPENBLAS
extern "C" {
// Times several ways of solving the same dense random system and reports how closely their answers
// agree. Each benchmark takes its matrix from systemOf, which builds one per size and shares it,
// so the solvers copy the coefficients into buffers of their own before overwriting them.
// RowSolver hands the rows one by one to an elimination routine, while plainLU and dgesv work on
// the whole matrix at once. Where maxdiff is reported, it is computed after the timed loop from
// the solution left by the last iteration.
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
            const int* ldb, int* info);
void openblas_set_num_threads(int n);
}
#endif

namespace {

// n rows of n coefficients and a right-hand side, fixed per n.
const std::vector<double>& systemOf(int n) {
  // Adding another size to a std::map leaves references to existing entries valid, so callers can
  // hold the result while other systems are created.
  static std::map<int, std::vector<double>> cache;
  auto& m = cache[n];
  if (m.empty()) {
    std::mt19937 gen(1234 + n);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Each row takes n + 1 values with the right-hand side last, so n = 500 gives 500 * 501 =
    // 250,500 values. The cast makes the product a size_t rather than an int.
    m.resize(static_cast<std::size_t>(n) * (n + 1));
    for (auto& v : m) v = u(gen);
  }
  return m;
}

using Eliminate = int (*)(std::span<double>, int, std::span<double>, int, std::span<int>,
                          std::span<double>, std::span<int>);

// The buffers are allocated once and reused by each solve, which keeps allocation out of the timed
// loops. After the last row, the first n entries of row are read as the solution.
struct RowSolver {
  int n;
  std::vector<double> work, row, rowBuf;
  std::vector<int> colAtPos, posOfCol;
  explicit RowSolver(int n_)
      : n(n_), work(static_cast<std::size_t>(core::matsolveSize(n_))), row(n_ + 1),
        rowBuf(n_ + 1), colAtPos(n_ + 1), posOfCol(n_ + 1) {}
  // Row numbers passed to eliminate start at 1, hence the L - 1 in the source offset. The row is
  // copied because the routine gets a writable span and m is shared. The status returned is that
  // of the last call.
  int solve(const std::vector<double>& m, Eliminate eliminate = core::MATSOLVE) {
    int status = core::MATSOLVE_OK;
    for (int L = 1; L <= n; ++L) {
      const double* src = m.data() + static_cast<std::size_t>(L - 1) * (n + 1);
      std::copy(src, src + n + 1, row.begin());
      status = eliminate(work, n, row, L, colAtPos, rowBuf, posOfCol);
    }
    return status;
  }
};

// Row-major LU with row interchanges, then the two triangular solves. x receives the solution.
void plainLU(const std::vector<double>& m, int n, std::vector<double>& a, std::vector<double>& b,
             std::vector<double>& x) {
  for (int i = 0; i < n; ++i) {
    const double* src = m.data() + static_cast<std::size_t>(i) * (n + 1);
    std::copy(src, src + n, a.begin() + static_cast<std::size_t>(i) * n);
    b[i] = src[n];
  }
  auto at = [&](int i) { return a.data() + static_cast<std::size_t>(i) * n; };
  for (int k = 0; k < n; ++k) {
    int p = k;
    // The strict comparison keeps the uppermost row when magnitudes tie.
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(at(i)[k]) > std::fabs(at(p)[k])) p = i;
    if (p != k) {
      // Whole rows are swapped, including the multipliers already stored left of column k, and b
      // moves with them, so no permutation has to be recorded.
      std::swap_ranges(at(k), at(k) + n, at(p));
      std::swap(b[k], b[p]);
    }
    // Row i is always below row k, so the two never overlap and __restrict holds.
    const double* __restrict rk = at(k);
    for (int i = k + 1; i < n; ++i) {
      double* __restrict ri = at(i);
      const double l = ri[k] / rk[k];
      // The multiplier takes the place of the entry it eliminates. Updating b in the same pass
      // completes the forward substitution along with the factorization.
      ri[k] = l;
      int j = k + 1;
      // With n = 10 and k = 0, this handles j = 1 to 4 and 5 to 8, leaving j = 9 to the loop
      // below.
      for (; j + 4 <= n; j += 4) {  // unrolled like MATSOLVE's loops, so both vectorize at -O2
        double r0 = ri[j] - l * rk[j], r1 = ri[j + 1] - l * rk[j + 1];
        double r2 = ri[j + 2] - l * rk[j + 2], r3 = ri[j + 3] - l * rk[j + 3];
        ri[j] = r0;
        ri[j + 1] = r1;
        ri[j + 2] = r2;
        ri[j + 3] = r3;
      }
      for (; j < n; ++j) ri[j] -= l * rk[j];
      b[i] -= l * b[k];
    }
  }
  // Runs from the bottom up because x[i] needs every x[j] with j > i. Only the upper triangle is
  // read, so the stored multipliers don't interfere.
  for (int i = n - 1; i >= 0; --i) {
    double s = b[i];
    const double* ri = at(i);
    for (int j = i + 1; j < n; ++j) s -= ri[j] * x[j];
    x[i] = s / ri[i];
  }
}

void BM_Matsolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& m = systemOf(n);
  RowSolver s(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.solve(m));
    benchmark::ClobberMemory();
  }
  // Agreement with the LU solution, outside the timing.
  std::vector<double> a(static_cast<std::size_t>(n) * n), b(n), x(n);
  plainLU(m, n, a, b, x);
  double diff = 0.0;
  for (int j = 0; j < n; ++j) diff = std::max(diff, std::fabs(s.row[j] - x[j]));
  state.counters["maxdiff"] = diff;
  state.counters["store_MB"] = static_cast<double>(s.work.size()) * 8.0 / 1e6;
}

// The unblocked row-by-row elimination (every earlier row brought up to date by each new row), on
// the same system; `maxdiff` is the largest difference from MATSOLVE's solution.
void BM_MatsolveUnblocked(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& m = systemOf(n);
  RowSolver s(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.solve(m, unblocked::matsolve));
    benchmark::ClobberMemory();
  }
  RowSolver t(n);
  t.solve(m);
  double diff = 0.0;
  for (int j = 0; j < n; ++j) diff = std::max(diff, std::fabs(s.row[j] - t.row[j]));
  state.counters["maxdiff"] = diff;
}

#if ORVIK_BENCH_OPENBLAS
// LAPACK dgesv (OpenBLAS, one thread) on the same system, copied into column-major order in
// each iteration.
void BM_Dgesv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& m = systemOf(n);
  openblas_set_num_threads(1);
  std::vector<double> a(static_cast<std::size_t>(n) * n), b(n);
  std::vector<int> ipiv(n);
  int info = 0;
  for (auto _ : state) {
    // dgesv overwrites a with its factors and b with the solution, so both are refilled before
    // every call, and that copying is part of the measured time.
    for (int i = 0; i < n; ++i) {
      const double* src = m.data() + static_cast<std::size_t>(i) * (n + 1);
      for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(j) * n + i] = src[j];
      b[i] = src[n];
    }
    const int one = 1;
    dgesv_(&n, &one, a.data(), &n, ipiv.data(), b.data(), &n, &info);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  RowSolver s(n);
  s.solve(m);
  double diff = 0.0;
  for (int j = 0; j < n; ++j) diff = std::max(diff, std::fabs(s.row[j] - b[j]));
  state.counters["maxdiff"] = diff;
  // A nonzero info means b doesn't hold a solution, so the run is reported as an error.
  if (info != 0) state.SkipWithError("dgesv failed");
}
#endif

void BM_PlainLU(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& m = systemOf(n);
  std::vector<double> a(static_cast<std::size_t>(n) * n), b(n), x(n);
  for (auto _ : state) {
    // Each call reloads a and b from m, so every iteration factors the original system.
    plainLU(m, n, a, b, x);
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  state.counters["store_MB"] = static_cast<double>(a.size()) * 8.0 / 1e6;
}

}  // namespace

BENCHMARK(BM_Matsolve)->Arg(500)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatsolveUnblocked)->Arg(500)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond);
#if ORVIK_BENCH_OPENBLAS
BENCHMARK(BM_Dgesv)->Arg(500)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_PlainLU)->Arg(500)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond);
