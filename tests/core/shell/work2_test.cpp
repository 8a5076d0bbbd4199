// WORK2 seen as doubles and as single-precision words: both kinds share the same bytes.
#include <array>
#include <bit>

#include "core/shell/entry.h"
#include "support/core_fixture.h"

using namespace core;

using Work2Test = CoreTest;

namespace {
using Pair = std::array<float, 2>;
Pair halves(double v) { return std::bit_cast<Pair>(v); }
Pair at(const float* f, int i) { return Pair{f[i], f[i + 1]}; }
}  // namespace

TEST_F(Work2Test, WordsAndDoublesShareTheirBytes) {
  double* d = WORK2;
  d[0] = 1.5;
  d[NWORK2 - 1] = -2.25;
  float* f = WORK2.words();
  EXPECT_EQ(static_cast<void*>(f), static_cast<void*>(d));
  EXPECT_TRUE(WORK2.holds(f + 2 * NWORK2 - 1));
  EXPECT_FALSE(WORK2.holds(f + 2 * NWORK2));
  EXPECT_EQ(at(f, 0), halves(1.5));
  EXPECT_EQ(at(f, 2 * NWORK2 - 2), halves(-2.25));
  // Words written are the bytes of the doubles afterwards, and the other way round.
  const Pair pair = halves(6.0e10);
  f[2] = pair[0];
  f[3] = pair[1];
  d = WORK2;
  EXPECT_EQ(d[1], 6.0e10);
  EXPECT_EQ(d[0], 1.5);
  d[1] = 0.5;
  float* kept = f + 2;
  kept = WORK2.words(kept);
  EXPECT_EQ(at(kept, 0), halves(0.5));
}

// The TRACE copy takes WORK2's bytes whichever kind is live.
TEST_F(Work2Test, TraceCopyTakesTheBytes) {
  double* d = WORK2;
  d[7] = 3.0;
  COPYTRACEWORK();
  EXPECT_EQ(at(TRSCRATCH, 14), halves(3.0));
  WORK2.words()[20] = 9.0f;
  COPYTRACEWORK();
  EXPECT_EQ(TRSCRATCH[20], 9.0f);
}
