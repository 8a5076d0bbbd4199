#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/solver/iterate.h"
#include "core/solver/solver.h"

using namespace core;

namespace {

using Verdict = StallWatch::Verdict;

// The verdicts on solutions x(n) = (s(n), 16) for n = 0 .. count - 1 (|s| < 16): the step of
// iteration n is |s(n) - s(n - 1)| / 16.
std::vector<Verdict> watch(const std::function<double(int)>& s, int count) {
  StallWatch w;
  std::vector<Verdict> out;
  for (int n = 0; n < count; ++n) {
    const std::vector<double> x = {s(n), 16.0};
    out.push_back(w.next(x));
  }
  return out;
}

// The first iteration whose verdict is not Going, or -1.
int firstStop(const std::vector<Verdict>& v) {
  for (std::size_t n = 0; n < v.size(); ++n)
    if (v[n] != Verdict::Going) return static_cast<int>(n);
  return -1;
}

// Steps of 1e-4 shrinking by a factor r each iteration (so the solution converges to a limit).
std::function<double(int)> geometric(double r) {
  return [r](int n) { return 1e-4 * (1.0 - std::pow(r, n)) / (1.0 - r); };
}

// The sum of the steps d(1) .. d(n).
std::function<double(int)> steps(std::function<double(int)> d) {
  return [d](int n) {
    double s = 0.0;
    for (int j = 1; j <= n; ++j) s += d(j);
    return s;
  };
}

constexpr double kUnit = 1.0 / 1024.0;  // steps and sums of it are exact

}  // namespace

// A steady convergence goes on however slowly it shrinks; a step that stops shrinking stalls
// after exactly kStallIterations iterations without a new smallest step.
TEST(StallWatchTest, SteadyConvergenceGoesOnAndAStallStops) {
  struct Case {
    const char* what;
    std::function<double(int)> s;
    int stop;  // first iteration that stops, -1 for none in 200
    Verdict verdict;
  };
  const int k = kStallIterations;
  const Case cases[] = {
      // Halving in 30 steps and far slower: never stopped.
      {"halving in 30 steps", geometric(std::pow(0.5, 1.0 / 30.0)), -1, Verdict::Going},
      {"shrinking 0.1 % a step", geometric(0.999), -1, Verdict::Going},
      {"shrinking 0.01 % a step", geometric(0.9999), -1, Verdict::Going},
      // Equal steps: the smallest was the first one (iteration 1); the stall comes k later.
      {"equal steps", [](int n) { return kUnit * n; }, 1 + k, Verdict::Stalled},
      // Steps alternating between two sizes: no new smallest after iteration 1.
      {"alternating steps", steps([](int j) { return j % 2 ? kUnit : 2 * kUnit; }), 1 + k,
       Verdict::Stalled},
      // Shrinking until iteration 20, then growing slowly: stalls k after the smallest.
      {"shrinking then growing",
       steps([](int j) {
         return j <= 20 ? 1e-2 * std::pow(0.8, j - 1)
                        : 1e-2 * std::pow(0.8, 19) * std::pow(1.001, j - 20);
       }),
       20 + k, Verdict::Stalled},
      // A solve that repeats the last one: settled at once.
      {"repeated solution", [](int) { return 0.25; }, 1, Verdict::Settled},
      {"repeated after progress", [](int n) { return n < 4 ? 1e-2 * n : 0.03; }, 4,
       Verdict::Settled},
  };
  for (const Case& c : cases) {
    const std::vector<Verdict> v = watch(c.s, 200);
    const int stop = firstStop(v);
    EXPECT_EQ(stop, c.stop) << c.what;
    if (stop >= 0) {
      EXPECT_EQ(v[static_cast<std::size_t>(stop)], c.verdict) << c.what;
    }
  }
}

// The first solution is never a verdict, even an empty one; a change in the number of values
// starts the watch again.
TEST(StallWatchTest, FirstSolutionAndANewSystemStartAfresh) {
  StallWatch w;
  EXPECT_EQ(w.next(std::vector<double>{}), Verdict::Going);
  EXPECT_EQ(w.next(std::vector<double>{}), Verdict::Settled);
  StallWatch u;
  EXPECT_EQ(u.next(std::vector<double>{1.0}), Verdict::Going);
  EXPECT_EQ(u.next(std::vector<double>{1.0, 2.0}), Verdict::Going);
  EXPECT_EQ(u.next(std::vector<double>{1.0, 2.0}), Verdict::Settled);
}
