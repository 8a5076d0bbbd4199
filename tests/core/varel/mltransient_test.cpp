// Time steps of storage elements: the first step starts from the steady solve's heads, whatever
// the state before that solve was; the steps converge where points are dry, wetted or dried,
// and where the extraction turns within a step.
#include <algorithm>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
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

// A storage polygon in an unconfined aquifer near or below its base (reference head rh far
// off): extraction rates of steps 0, 1 and 2 at both points.
std::vector<std::string> dryModel(double rh, double e0, double e1, double e2) {
  const auto num = [](double v) { return std::to_string(v); };
  std::vector<std::string> m = {
      "poly", "input S1", "198.68 252.21", "153.26 322.89", "215.45 376.01", "retu",
      "aqui", "perm 6", "thic 40", "base -4", "poro 0.25", "retu",
      "refe", "3384.080145 -3680.761004 " + num(rh), "retu",
      "give", "unif 0.3 126", "retu",
      "nste 2", "tste 8",
      "vare", "poly S1", "stor"};
  for (const char* point : {"193 325", "195 280"})
    m.insert(m.end(), {point, "0.21 " + num(e0), "0.21 " + num(e1), "0.21 " + num(e2)});
  m.insert(m.end(), {"retu", "retu", "wind -1000 -1000 1000 1000", "solv", "tsol 0 20"});
  return m;
}

// A dry point's head stands at the base whatever the strengths: its potential row cannot be
// met, and the steps repeated themselves or ran to their maximum (all three cases before).
TEST_F(TransientStorageTest, StepsConvergeWhereStoragePointsAreDry) {
  struct Case {
    const char* what;
    double rh, e0, e1, e2;
  } cases[] = {{"dry throughout, extracting", 17, 0.001, 0.001, 0.001},
               {"dry at the start, wetted by recharge", 18.5, 0, -0.003, -0.003},
               {"a dry point beside a wet one", 18.6, 0, 0.003, -0.003},
               {"wetted, then dried", 18.3, 0, -0.02, 0.01}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    runMain(dryModel(c.rh, c.e0, c.e1, c.e2));
    const std::string text = console();
    EXPECT_EQ(text.find("ACCURACY NOT REACHED"), std::string::npos) << c.what;
    EXPECT_EQ(text.find("MAXIMUM ITERATIONS"), std::string::npos) << c.what;
    EXPECT_NE(text.find("transient storage elements"), std::string::npos) << c.what;
    for (const cdouble z : {cdouble(193, 325), cdouble(195, 280)})
      EXPECT_GE(SPHEADD(1, z), AQBASE(1, z) - 1e-9) << c.what;
  }
}

// Extraction 0.001 and -0.0001 at step 0 turning to -0.001 and 0.0001 at step 1: the law's two
// ends cancel, and a misfit at rounding stood against that nothing ("REPEATS ITSELF").
TEST_F(TransientStorageTest, ExtractionThatTurnsWithinAStepConverges) {
  runMain({"poly", "input S1", "-112.98 -584.99", "-236.36 -662.45", "-430.18 -564.41",
           "-385.21 -371.8", "-273.92 -317.87", "-121.58 -481.23", "retu",
           "aqui", "perm 41", "thic 51", "base -7", "poro 0.25", "retu",
           "refe", "3839.351202 3203.02706 24", "retu",
           "give", "unif 0.3 162", "retu",
           "nste 2", "tste 2",
           "vare", "poly S1", "stor",
           "-320 -437", "0.11 0.001", "0.11 -0.001", "0.11 -0.0003",
           "-262 -476", "0.11 -0.0001", "0.11 0.0001", "0.11 0.0008", "retu", "retu",
           "well", "give", "-184 631 107 0.3", "retu",
           "wind -1000 -1000 1000 1000", "solv", "tsol 0 10"});
  EXPECT_EQ(console().find("ACCURACY NOT REACHED"), std::string::npos);
  EXPECT_EQ(console().find("MAXIMUM ITERATIONS"), std::string::npos);
}

}  // namespace
