// Time steps of storage elements: the first step starts from the steady solve's heads, whatever
// the state before that solve was.
#include <algorithm>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/varel/mlstore.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

const cdouble kProbes[] = {{-105, -386}, {-86, -367}, {-109.5, -443}, {-150, -330}};

// A storage polygon of two points far from a drain string of given total discharge, whose
// strengths before the first solve depend on the order its points are typed in.
std::vector<std::string> model(bool reversed, int solves) {
  std::vector<std::string> drain = {"-97.53952901 241.696936", "-90.0326696 326.8090829",
                                    "-117.6290625 407.67236", "-175.6024758 470.4379065",
                                    "-254.024228 504.3563274"};
  if (reversed) std::reverse(drain.begin(), drain.end());
  std::vector<std::string> m = {
      "poly", "input S1", "-195 -443", "-24 -443", "-24 -323", "-195 -323", "retu",
      "aqui", "perm 14", "thic 16", "base -51", "poro 0.25", "retu",
      "refe", "4985.5 379.9 21", "retu",
      "give", "unif 0.4 306", "retu",
      "nste 2", "tste 3",
      "vare", "poly S1", "stor",
      "-105 -386", "0.2 0.0006", "0.2 0.0004", "0.2 0.0009",
      "-86 -367", "0.2 0.0006", "0.2 -0.0007", "0.2 -0.0001",
      "retu", "retu",
      "stri", "open", "input O8", "cu", drain[0], drain[1], drain[2], "cu", drain[3], drain[4],
      "return", "retu",
      "cure", "laye 1", "stri O8", "qdra 196", "boundary condition", "-97.53952901 241.696936 1",
      "return", "retu",
      "well", "give", "-48 28 184 0.3", "-686 269 141 0.3", "retu",
      "wind -1000 -1000 1000 1000"};
  for (int k = 0; k < solves; ++k) m.push_back("solv");
  return m;
}

class TransientStorageTest : public CoreTest {
 protected:
  std::vector<double> heads() {
    std::vector<double> h;
    for (const cdouble& z : kProbes) h.push_back(SPHEADD(1, z));
    return h;
  }
  // Heads after the steps of the model, solved in a program started afresh.
  std::vector<double> stepped(bool reversed, int solves) {
    TearDown();
    SetUp();
    runMain(model(reversed, solves));
    runMain({"tsol 0 10"});
    return heads();
  }
};

TEST_F(TransientStorageTest, FirstStepStartsFromTheSteadyHeads) {
  runMain(model(false, 1));
  const std::vector<double> steady = heads();
  runMain({"tsol 0 10"});
  ASSERT_EQ(MLSTOR.NSTORL[1], 2);
  for (int i = 1; i <= 2; ++i)
    EXPECT_NEAR(MLSTOR.STORHEADHIST[MLSTOR.STORINDEX[1][i]][0], steady[i - 1], 1e-9) << i;
  // The extraction drew the heads down over the steps.
  const std::vector<double> after = heads();
  EXPECT_LT(after[0], steady[0] - 1e-3);
}

// The steps' heads do not depend on what stood before the steady solve: the string typed the
// other way starts its solve from other strengths (1.6 cm at the storage points when the start
// was taken before the solve), and a second solve starts from the first's.
TEST_F(TransientStorageTest, StepsDoNotDependOnTheStateBeforeTheSteadySolve) {
  const std::vector<double> base = stepped(false, 1);
  struct Case {
    const char* what;
    bool reversed;
    int solves;
    double tolerance;  // the reversed string's own representation moves the steady heads
  } cases[] = {{"string typed the other way", true, 1, 2e-4}, {"solved twice", false, 2, 1e-7}};
  for (const Case& c : cases) {
    const std::vector<double> h = stepped(c.reversed, c.solves);
    for (std::size_t k = 0; k < h.size(); ++k)
      EXPECT_NEAR(h[k], base[k], c.tolerance) << c.what << ", point " << k;
  }
}

}  // namespace
