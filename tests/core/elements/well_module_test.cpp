/*
 * Drives the well input module with scripted lines and checks what reaches the well table, the
 * console and the error list. The run helper clears the host's output, queues the script and calls
 * WELL(), so errors and console counts cover the latest run alone. Wells and settings stay in
 * WLDATA between the runs of one test, and several tests build on that. The scripts end with RETU,
 * which leaves the module.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinput.h"
#include "core/shell/modelstate.h"
#include "core/solver/solver.h"
#include "sp_fixture.h"

using namespace core;

namespace {

const std::string kParams = "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++";
const std::string kIllegal = "+++ILLEGAL COMMAND IN WELL+++";
const std::string kMenuTop =
    "\\\\\\  Module=WELL; Layer=     1  Level=1    Routine=INPUT             ///";
const std::string kGivePrompt = "(XW,YW,Q),[RADIUS][[LABEL]]<COMMAND>";
using Lines = std::vector<std::string>;

struct Given {
  int layer;
  cdouble centre;
  double radius, rate;
  std::string label;
};

// WLGETGIVEN fills its arguments by reference. The label keeps its blank padding, so expected
// labels must be written out to 16 characters.
Given given(int i) {
  Given g{};
  int index = i, length = 0;
  int codes[WLLABELCODES];
  WLGETGIVEN(g.layer, index, g.centre, g.radius, g.rate, codes, length);
  for (int c : codes) g.label += static_cast<char>(c);
  return g;
}

}  // namespace

class WellModuleTest : public SpTest {
 protected:
  void run(std::initializer_list<std::string> lines) {
    host().clearOutput();
    script(lines);
    WELL();
  }
  // Whole lines are compared, so a prompt with other text around it is not counted.
  int count(const std::string& line) const {
    const auto& c = host::headless().console;
    return static_cast<int>(std::count(c.begin(), c.end(), line));
  }
};

TEST_F(WellModuleTest, GivenWellsWithAndWithoutRadiusAndLabel) {
  // Five data lines give four wells: "abc" is neither a radius nor a bracketed label, so that line
  // is refused whole and the loop goes on.
  run({"GIVE", "100 200 50", "100 200 50 [P1]", "100 200 50 abc", "1 2 3 0.5 [Q_2]",
       "7 8 9 1.5", "RETU"});
  EXPECT_EQ(host().menuPath, "well#");
  EXPECT_EQ(host().errors, Lines{kParams});
  ASSERT_EQ(WLNUMGIVEN(), 4);
  const Given a = given(1), b = given(2), c = given(3), d = given(4);
  EXPECT_EQ(a.centre, cdouble(100, 200));
  // The table holds radii as floats, and 0.3 is not exact in binary, so the comparison is made in
  // float. The radii 0.5 and 1.5 below are exact and compare directly.
  EXPECT_FLOAT_EQ(static_cast<float>(a.radius), 0.3f);
  EXPECT_EQ(a.rate, 50.0);
  EXPECT_EQ(a.label, std::string(16, ' '));
  EXPECT_FLOAT_EQ(static_cast<float>(b.radius), 0.3f);
  EXPECT_EQ(b.label, "[P1]            ");
  EXPECT_EQ(c.radius, 0.5);
  // An underscore typed in a label is stored as a blank.
  EXPECT_EQ(c.label, "[Q 2]           ");
  EXPECT_EQ(d.radius, 1.5);
  EXPECT_TRUE(isTrue(LFWLCHANGED()));
}

TEST_F(WellModuleTest, HeadWellNeedsItsRadius) {
  // Cleared first, so that finding it set at the end proves the stored head well raised it.
  SOLVCOM.LCOINCHK[0] = LFALSE;
  run({"HEAD", "100 200 12.5", "100 200 12.5 0.4 [H]", "RETU"});
  EXPECT_EQ(host().errors, Lines{kParams});
  ASSERT_EQ(WLNUMHEAD(), 1);
  EXPECT_EQ(WLDATA.HW[1], 12.5f);
  EXPECT_EQ(WLDATA.RW[1], 0.4f);
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[0]));
}

TEST_F(WellModuleTest, MultiAquiferWellsStayWithinTheLayersInUse) {
  AQCHKLAYER(2);
  // From layer 1, MULT 3 would reach layer 3 with two in use. MULT 0 and a bare MULT fail as
  // parameters instead. The accepted well fills two slots, one per layer.
  run({"MULT 3", "MULT 0", "MULT", "MULT 2", "0 0 100 0.3", "RETU"});
  EXPECT_EQ(host().errors,
            Lines({"+++ATTEMPT TO ACCESS LAYER    3 MAXIMUM NUMBER IS    2 ENTRY VOID+++",
                   kParams, kParams}));
  EXPECT_EQ(WLNUMMULTI(), 1);
  EXPECT_EQ(WLNUMBER(), 2);
  EXPECT_EQ(WLDATA.WLLAYER[2], 2);
  // From layer 2 one layer is all there is.
  run({"LAYE 2", "MULT 2", "MULT 1", "5 5 10 0.3", "RETU"});
  EXPECT_EQ(host().errors,
            Lines{"+++ATTEMPT TO ACCESS LAYER    3 MAXIMUM NUMBER IS    2 ENTRY VOID+++"});
  // The two slots of the first run are still there, and MULT 1 adds one more.
  EXPECT_EQ(WLNUMBER(), 3);
  EXPECT_EQ(WLDATA.NMAQTOP[2], 1);
  EXPECT_EQ(GETCURLAYER(), 2);
}

TEST_F(WellModuleTest, TransientWellAndRateChange) {
  // The "/" line reuses the centre of the well before it. Its own radius 0.7 is ignored, and the
  // missing specific yield becomes the SYIE value 0.15.
  run({"SYIE 0.15", "TWEL", "0 0 [T1]", "100 0.3 0 0.2", "/", "-50 0.7 10", "RETU"});
  EXPECT_TRUE(host().errors.empty());
  ASSERT_EQ(WLNUMTRANS(), 2);
  int layer, index = 2, length;
  cdouble c;
  double r, q, t, sy;
  int codes[WLLABELCODES];
  WLGETTRANS(layer, index, c, r, q, t, sy, codes, length);
  EXPECT_EQ(c, cdouble(0, 0));
  EXPECT_FLOAT_EQ(static_cast<float>(r), 0.3f);  // the radius of the well it changes
  EXPECT_EQ(q, -50.0);
  EXPECT_EQ(t, 10.0);
  EXPECT_EQ(sy, 0.15);  // the default
  // Both wells share layer and centre, so conductivity and thickness cancel and only the specific
  // yields remain: 0.15 / 0.2 = 0.75.
  EXPECT_DOUBLE_EQ(WLDATA.THEISFAC[2] / WLDATA.THEISFAC[1], 0.15 / 0.2);
  EXPECT_EQ(count("(DISCHARGE,RADIUS,STARTING TIME, SPECIFIC YIELD)"), 2);
}

// A "/" needs a transient well stored just before; its second line is still read.
TEST_F(WellModuleTest, RateChangeWithoutItsWellIsRefused) {
  run({"TWEL", "/", "-50 0.3 10 0.2", "RETU"});
  EXPECT_EQ(host().errors, Lines{kParams});
  EXPECT_EQ(WLNUMBER(), 0);
  // A stored well is not enough: the last one here is a given well, so there is no transient well
  // whose rate could change.
  run({"GIVE", "0 0 10", "TWEL", "/", "-50 0.3 10 0.2", "RETU"});
  EXPECT_EQ(host().errors, Lines{kParams});
  EXPECT_EQ(WLNUMBER(), 1);
  EXPECT_EQ(WLNUMTRANS(), 0);
}

TEST_F(WellModuleTest, UnreadableTransientCentreIsNotTakenAsZero) {
  // The line after the bad centre is consumed with it, giving one error rather than two. The
  // second pair has a good centre but no starting time, which is the other error.
  run({"TWEL", "--1 5", "100 0.3 0 0.2", "3 4", "100 0.3", "RETU"});
  EXPECT_EQ(host().errors, Lines({kParams, kParams}));
  EXPECT_EQ(WLNUMBER(), 0);
}

TEST_F(WellModuleTest, CommandAtADataPromptSwitchesLoops) {
  run({"GIVE", "0 0 10", "HEAD", "1 1 12 0.3", "HELLO", "RETU"});
  EXPECT_EQ(count(kMenuTop), 2);  // on entry and after the unknown command
  EXPECT_EQ(host().errors, Lines{kIllegal});
  EXPECT_EQ(WLNUMGIVEN(), 1);
  EXPECT_EQ(WLNUMHEAD(), 1);
}

TEST_F(WellModuleTest, EmptyAndCommentLinesOnlyRepeatThePrompt) {
  run({"GIVE", "", "* note", "0 0 10", "RETU"});
  EXPECT_TRUE(host().errors.empty());
  // Prompts appear on entering GIVE, after the empty line, after the comment line and after the
  // stored well.
  EXPECT_EQ(count(kGivePrompt), 4);
  EXPECT_EQ(WLNUMGIVEN(), 1);
}

TEST_F(WellModuleTest, DischargeFactor) {
  run({"FACT 2", "GIVE", "0 0 10", "RETU"});
  // The table holds the rate times the factor, 10 * 2 = 20, while the getter returns the 10 that
  // was typed.
  EXPECT_EQ(WLDATA.QW[1], 20.0f);
  EXPECT_EQ(given(1).rate, 10.0);
  // Zero, unreadable and missing factors keep the factor.
  run({"FACT 0", "FACT x", "FACT", "RETU"});
  EXPECT_EQ(host().errors, Lines(3, kParams));
  EXPECT_EQ(WLDATA.QFACTOR, 2.0f);
  EXPECT_EQ(given(1).rate, 10.0);
  run({"FACT -1.5", "RETU"});
  EXPECT_EQ(WLDATA.QFACTOR, -1.5f);
}

TEST_F(WellModuleTest, FarFieldFactorAndReset) {
  run({"SBFA 1", "FACT 2", "GIVE", "0 0 10", "RETU"});
  // One SBFA unit stands for 200 here, so the 2 in the next run gives 400.
  EXPECT_EQ(WLDATA.WLSBFAR, 200.0f);
  run({"SBFA 2", "RETU"});
  EXPECT_EQ(WLDATA.WLSBFAR, 400.0f);
  // SBFA 1 moves the value off 400 again, so the 400 found after the confirmed reset must come
  // from the reset.
  run({"SBFA 1", "RESE", "no", "RETU"});
  EXPECT_EQ(WLNUMBER(), 1);
  run({"RESE", "yes", "RETU"});
  EXPECT_EQ(WLNUMBER(), 0);
  EXPECT_EQ(WLDATA.WLSBFAR, 400.0f);
  EXPECT_EQ(WLDATA.QFACTOR, 1.0f);
}

TEST_F(WellModuleTest, SettingsDrawAndSpecificYield) {
  run({"DRAW OFF", "SYIE 0.25", "DRAW maybe", "RETU"});
  // "DRAW maybe" comes after "DRAW OFF" and leaves the switch as it was.
  EXPECT_FALSE(isTrue(WLDATA.LWLDRAW));
  EXPECT_EQ(WLDATA.SYDEFAULT, 0.25);
  run({"DRAW ON", "RETU"});
  EXPECT_TRUE(isTrue(WLDATA.LWLDRAW));
}

TEST_F(WellModuleTest, CapacityThroughTheModule) {
  // Leaves exactly one free slot.
  for (int i = 0; i < MAXWELLS - 1; ++i) {
    const int none[WLLABELCODES] = {};
    WLADDWELL(1, 1, WLKIND_GIVEN, cdouble(i, 0), 0.3, 1, none);
  }
  AQCHKLAYER(2);
  WLSETCHANGED(LFALSE);
  // The two-layer well does not fit and is refused without using the last slot. The first given
  // well then takes it, and the second is the other error.
  run({"MULT 2", "0 0 10 0.3", "GIVE", "1 1 1", "2 2 2", "RETU"});
  EXPECT_EQ(host().errors, Lines(2, "+++MAXIMUM NUMBER OF WELLS ( 1500 ) EXCEEDED+++"));
  EXPECT_EQ(WLNUMBER(), 1500);
  EXPECT_EQ(WLNUMMULTI(), 0);
}
