// An element typed after a solve, or another TIME, leaves the model unsolved: the solve state
// goes back to none, so that the next solve starts afresh and the window, which learns of these
// families from the core alone (no store of its own holds them), no longer takes the old
// solution for the model's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/mainloop.h"
#include "core/solver/solver.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Two layers, a uniform flow, a head well and a polygon the area families can take.
const std::vector<std::string> kSolvedModel = {
    "AQUI", "LAYE 1", "PERM 10", "THIC 10", "BASE 0", "POR 0.3", "LAYE 2", "PERM 5", "THIC 10",
    "BASE -20", "POR 0.3", "RETU", "REFE", "LAYE 1", "1000 0 20", "LAYE 2", "1000 0 20", "RETU",
    "GIVE", "UNIF 1 0", "RETU", "WELL", "HEAD", "0 0 15 0.3", "RETU",
    "POLY", "INPUT SQ", "100 100", "300 100", "300 250", "100 250", "RETU", "SOLV"};

class ChangedAfterSolveTest : public CoreTest {};

TEST_F(ChangedAfterSolveTest, AnElementTypedAfterASolveLeavesTheModelUnsolved) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"given line-sink", {"LINE", "GIVE", "-150 -100 -150 -40 0.5", "RETU"}},
      {"head line-sink", {"LINE", "HEAD", "-150 -100 -150 -40 18", "RETU"}},
      {"resistance line-sink", {"LINE", "RESI", "-150 -100 -150 -40 2 18 4", "RETU"}},
      {"multi-resistance line-sink", {"LINE", "MRES", "-150 -100 -150 -40 2 8 14 18 4", "RETU"}},
      {"head line-sink moved", {"LINE", "HEAD", "-150 -100 -150 -40 18", "RETU", "SOLV", "LINE",
                                "FCHA 1", "-150 -100 -150 -40 17", "RETU"}},
      {"drain double root", {"DROO", "DRAI", "-200 -50 -150 -50", "RETU"}},
      {"crack double root", {"DROO", "CRAC", "-200 -50 -150 -50 5 0.1 0.3", "RETU"}},
      {"given area element", {"AREL", "GIVE", "-300 -350 -150 -350 -150 -200 -300 -200 -0.002",
                              "RETU"}},
      {"resistance area element", {"AREL", "RESI",
                                   "-300 -350 -150 -350 -150 -200 -300 -200 100 20", "RETU"}},
      {"uniform flow", {"GIVE", "UNIF 0.5 0", "RETU"}},
      {"rain", {"GIVE", "RAIN 0.001 0 0 100 100", "RETU"}},
      {"pond", {"GIVE", "POND", "-200 200 20 50", "RETU"}},
      {"another time", {"TIME 50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    runMain(kSolvedModel);
    ASSERT_GT(ISOLSTATE, 0) << console();
    runMain(c.lines);
    EXPECT_EQ(ISOLSTATE, 0) << console();
  }
}

// TIME that shows the time, or names the time the model was solved for, keeps the solution.
TEST_F(ChangedAfterSolveTest, TheSameTimeKeepsTheModelSolved) {
  runMain(kSolvedModel);
  ASSERT_GT(ISOLSTATE, 0) << console();
  runMain({"TIME", "TIME 0"});
  EXPECT_GT(ISOLSTATE, 0) << console();
}

}  // namespace
