/*
 * Drives the GIVEN module with scripted command lines and checks what uniform flow, rain and ponds
 * leave in the model. The lines go into the host's script, GIVEN consumes them until RETU, and the
 * tests then read the values back through the GVGET functions or straight from GVDATA. Refusals
 * are judged by the exact list and order of recorded errors, and prompts by counting console
 * lines. Stored values survive from one run to the next within a test, so a later run can show
 * what a command overwrites or clears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/given.h"
#include "core/elements/givinput.h"
#include "core/shell/modelstate.h"
#include "sp_fixture.h"

using namespace core;

namespace {

const std::string kParams = "+++ILLEGAL OR MISSING PARAMETERS IN GIVEN+++";
const std::string kPondParams = "+++ILLEGAL OR MISSING PARAMETERS IN POND+++";
const std::string kPondPrompt = "(XC,YC,RAD,EXTRACTION RATE)";

}  // namespace

class GivenModuleTest : public SpTest {
 protected:
  // The script has to end in RETU, which is what makes GIVEN return to the test.
  void run(std::initializer_list<std::string> lines) {
    script(lines);
    GIVEN();
  }
  // Counts whole lines that match exactly, padding included, so a change of spacing in a prompt
  // gives 0.
  int count(const std::string& line) const {
    const auto& c = host::headless().console;
    return static_cast<int>(std::count(c.begin(), c.end(), line));
  }
};

TEST_F(GivenModuleTest, UniformFlowAndRainAreStoredOnlyWhenComplete) {
  run({"UNIF 5 90", "RAIN 0.001 1 2 3 4 30", "RAIN 0.5 0 0 1", "UNIF", "RETU"});
  EXPECT_EQ(host().menuPath, "given#");
  double q0, angle;
  GVGETUNIFORM(1, q0, angle);
  EXPECT_EQ(q0, 5.0);
  EXPECT_EQ(angle, 90.0);
  double n, a, b;
  cdouble c;
  GVGETRAINAREA(n, c, a, b, angle);
  EXPECT_FLOAT_EQ(static_cast<float>(n), 0.001f);  // the short RAIN changed nothing
  EXPECT_EQ(c, cdouble(1, 2));
  EXPECT_EQ(a, 3.0);
  EXPECT_EQ(b, 4.0);
  EXPECT_NEAR(angle, 30.0, 1e-4);
  EXPECT_EQ(host().errors, std::vector<std::string>({kParams, kParams}));
  // A rain angle is optional; so is a uniform-flow angle.
  run({"RAIN 0.002 0 0 1 1", "UNIF 2", "RETU"});
  // Leaving the angle out stores 0 instead of keeping the earlier one: the rain's 30 and the
  // uniform flow's 90 are both replaced.
  GVGETRAINAREA(n, c, a, b, angle);
  EXPECT_EQ(angle, 0.0);
  GVGETUNIFORM(1, q0, angle);
  EXPECT_EQ(q0, 2.0);
  EXPECT_EQ(angle, 0.0);
}

TEST_F(GivenModuleTest, RainWithoutAxesIsRefused) {
  run({"RAIN 0.001 1 2 3 4", "RAIN 0.5 0 0 0 0", "RETU"});
  EXPECT_EQ(host().errors, std::vector<std::string>({kParams}));
  EXPECT_FLOAT_EQ(GVDATA.RAINN, 0.001f);
  // RAINA2 holds the square of the first axis, 3 * 3 = 9, so the refused line has not touched the
  // shape either.
  EXPECT_EQ(GVDATA.RAINA2, 9.0f);
  // A single zero axis still has a shape.
  run({"RAIN 0.5 0 0 0 2", "RETU"});
  EXPECT_EQ(GVDATA.RAINN, 0.5f);
}

TEST_F(GivenModuleTest, PondLoop) {
  run({"POND", "0 0 10 0.001", "5 5 0 0.1", "5 5 -2 0.1", "7,8,2,0.5", "RETU"});
  ASSERT_EQ(GVGETNPOND(), 2);
  cdouble c;
  double r, rate;
  GVGETPOND(2, c, r, rate);
  EXPECT_EQ(c, cdouble(7, 8));
  EXPECT_EQ(r, 2.0);
  EXPECT_EQ(rate, 0.5);
  // The refused radii leave the loop running: RETU typed at the prompt leaves the module.
  EXPECT_EQ(host().errors, std::vector<std::string>({kPondParams, kPondParams}));
  // One prompt on entering the loop and one after each of the four entries, refused or stored;
  // RETU answers the fifth.
  EXPECT_EQ(count(kPondPrompt), 5);
}

TEST_F(GivenModuleTest, ShortPondLineEndsTheLoopWithBothMessages) {
  run({"POND", "1 2 3", "RETU"});
  EXPECT_EQ(GVGETNPOND(), 0);
  // The pond loop reports the three-value line first, then the module adds its own message as the
  // loop ends, so the order matters.
  EXPECT_EQ(host().errors, std::vector<std::string>({kPondParams, kParams}));
  EXPECT_EQ(count(kPondPrompt), 1);
}

TEST_F(GivenModuleTest, TwentyFirstPondIsRefused) {
  std::vector<std::string> lines = {"POND"};
  // The bound is inclusive, which gives MAXPONDS + 1 entries: numbers 0 to 19 fill the table and
  // number 20 is refused.
  for (int i = 0; i <= MAXPONDS; ++i) lines.push_back(std::to_string(i) + " 0 1 0.1");
  lines.push_back("UNIF 3");  // a command at the pond prompt runs in the module
  lines.push_back("RETU");
  script({});
  // run() takes only an initializer list, so lines built in a loop are appended to the host's
  // script directly.
  for (const auto& l : lines) host().script.push_back(l);
  GIVEN();
  EXPECT_EQ(GVGETNPOND(), MAXPONDS);
  EXPECT_EQ(host().errors,
            std::vector<std::string>({"+++MAX. NUMBER OF PONDS,   20 EXCEEDED+++"}));
  EXPECT_EQ(GVDATA.UNIFQ0[1], 3.0f);
}

TEST_F(GivenModuleTest, LayerAndReset) {
  run({"LAYE 2", "UNIF 4 45", "POND", "0 0 1 1", "RESE", "NO", "RETU"});
  EXPECT_EQ(GETLAYER(), 2);
  // UNIFQ0 is indexed by layer: LAYE 2 sends the flow to entry 2 and leaves entry 1 at 0.
  EXPECT_EQ(GVDATA.UNIFQ0[2], 4.0f);
  EXPECT_EQ(GVDATA.UNIFQ0[1], 0.0f);
  EXPECT_EQ(GVGETNPOND(), 1);
  EXPECT_EQ(count("\\\\\\  Module=GIVEN; Layer=   2   Level=1    Routine=INPUT             ///"),
            3);  // after LAYE, UNIF and RESE (typed at the pond prompt)
  run({"RESE", "YES", "RETU"});
  EXPECT_EQ(GVDATA.UNIFQ0[2], 0.0f);
  EXPECT_EQ(GVGETNPOND(), 0);
}
