// A solve command that fails in any of its iterations leaves the model's strengths and heads as
// they were before it: the wells of the model, and a test family whose second iteration fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "solver_fixture.h"

using namespace core;

namespace {

class FailedSolveTest : public SolverTest {
 protected:
  std::vector<double> heads() const {
    std::vector<double> h;
    for (const cdouble z : {cdouble(-30.0, 20.0), cdouble(0.0, 0.0), cdouble(25.0, -35.0),
                            cdouble(200.0, 150.0)})
      h.push_back(SPHEADD(1, z));
    return h;
  }
};

struct Case {
  const char* name;
  double coef;   // the test family's coefficient from the second iteration on
  double known;  // and its known value
  const char* error;
};

const std::vector<Case> kCases = {
    {"singular", 0.0, 1.0, "+++SINGULAR SYSTEM OF EQUATIONS!+++"},
    {"ill-conditioned", 1e-12, 1.0, "+++ILL-CONDITIONED MATRIX!+++"},
    {"beyond the single range", 1.0, 1e300,
     "+++THE SOLUTION OF THE SYSTEM OF EQUATIONS IS NOT FINITE+++"},
};

TEST_F(FailedSolveTest, LaterIterationThatFailsKeepsTheHeadsBefore) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    g_fam.blocks = {{1, 1}};
    plug();
    runMain({"well", "head", "30 40 18 0.3", "give", "-40 -20 50 0.3", "retu", "solv"});
    ASSERT_NE(WLDATA.QW[1], 0.0f);  // the head well is solved
    // A new well, unsolved: its strength is still zero.
    runMain({"well", "head", "-60 10 16 0.3", "retu"});
    const std::vector<double> before = heads();
    const float kept[3] = {WLDATA.QW[1], WLDATA.QW[2], WLDATA.QW[3]};
    const int first = g_fam.iterchkCalls;
    g_fam.convergeAfter = first + 10;
    g_fam.coef = [first, c](int, int) { return g_fam.iterchkCalls > first ? c.coef : 1.0; };
    g_fam.known = [first, c](int) { return g_fam.iterchkCalls > first ? c.known : 0.0; };
    runMain({"solv"});
    EXPECT_EQ(g_fam.iterchkCalls, first + 1);  // the second iteration failed
    EXPECT_TRUE(hasLine(c.error));
    EXPECT_EQ(heads(), before);
    EXPECT_EQ(WLDATA.QW[3], kept[2]);
    EXPECT_EQ(WLDATA.QW[1], kept[0]);
    // The next command that succeeds solves the model again.
    g_fam.coef = [](int, int) { return 1.0; };
    g_fam.known = [](int) { return 0.0; };
    g_fam.convergeAfter = 0;
    runMain({"solv"});
    EXPECT_NE(WLDATA.QW[3], 0.0f);
  }
}

}  // namespace
