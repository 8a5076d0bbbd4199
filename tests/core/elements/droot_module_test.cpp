#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/elements/drinput.h"
#include "core/elements/droot.h"
#include "core/solver/solver.h"
#include "sp_fixture.h"

using namespace core;

namespace {

using Lines = std::vector<std::string>;
const std::string kParams = "+++ILLEGAL OR MISSING PARAMETERS IN DROOT+++";
const std::string kNotStored = "ELEMENT DATA NOT STORED+++";

}  // namespace

class DrModuleTest : public SpTest {
 protected:
  void run(std::initializer_list<std::string> lines) {
    host().clearOutput();
    script(lines);
    DOUBLEROOT();
  }
  bool consoleHas(const std::string& line) const {
    const auto& c = host::headless().console;
    return std::find(c.begin(), c.end(), line) != c.end();
  }
};

TEST_F(DrModuleTest, DefaultsControlPointsAndPoles) {
  run({"DRAI", "0 0 1 0", "CONT 5", "DRAI", "0 1 1 1", "POLE 2 1", "DRAI", "0 2 1 2 [D3]",
       "RETU"});
  const DrData& d = DRDATA;
  ASSERT_EQ(d.NDR, 3);
  EXPECT_EQ(d.DRNSER[1], 1);
  EXPECT_EQ(d.DRNSER[2], 5);
  EXPECT_EQ(d.DRNSER[3], 3);
  EXPECT_EQ(d.DRNPOLE[3] * d.DRORDER[3], 2);
  EXPECT_EQ(d.DRNRC, 9);
  EXPECT_EQ(d.DRNCC, 2);
  EXPECT_EQ(DRNEQ(), 11);
  EXPECT_EQ(d.DRIPTR[3], 7);
  EXPECT_EQ(d.DRLABEL[3][0], '[' | 'D' << 8 | '3' << 16 | ']' << 24);
  EXPECT_EQ(host().menuPath, "droot#");
}

TEST_F(DrModuleTest, PoleCountOfOneIsRaisedToTwo) {
  run({"CONT 5", "POLE 1 2", "CRAC", "0 0 1 0 5 0.1 0.3", "RETU"});
  EXPECT_EQ(host().errors, Lines{"+++THE NUMBER OF POLES MUST BE AT LEAST 2+++"});
  ASSERT_EQ(DRDATA.NDR, 1);
  EXPECT_EQ(DRDATA.DRNPOLE[1], 2);
  EXPECT_EQ(DRDATA.DRNSER[1], 1);  // 5 - 2*2*1
  EXPECT_EQ(DRINPUT.DRDEFNPOLE, 2);
}

TEST_F(DrModuleTest, PoleChecksAndRefusedSettings) {
  run({"CONT 3", "POLE 2 2", "POLE 2 11", "POLE -1 1", "POLE 3 0", "RETU"});
  EXPECT_TRUE(consoleHas("+++THE NUMBER OF CONTROL POINTS MUST BE >=     5  ; IT IS     3 +++"));
  EXPECT_EQ(host().errors,
            (Lines{"+++MAXIMUM ORDER OF POLES (10) EXCEEDED; TRY AGAIN+++",
                   "+++THE NUMBER OF POLES MUST BE AT LEAST 2+++",
                   "+++ILLEGAL OR MISSING PARAMETERS+++"}));
  // Only POLE 2 2 was taken.
  EXPECT_EQ(DRINPUT.DRDEFNPOLE, 2);
  EXPECT_EQ(DRINPUT.DRDEFORDER, 2);
}

TEST_F(DrModuleTest, RefusedElementLines) {
  struct Case {
    std::vector<std::string> lines;
    Lines errors;
  };
  const Case cases[] = {
      {{"CONT 4", "POLE 2 2", "DRAI", "0 0 1 0"},
       {"+++NUMBER*ORDER OF POLES TOO HIGH FOR GIVEN NUMBER OF CONTROL POINTS;", kNotStored}},
      {{"CONT 10", "DRAI", "0 0 1 0"},
       {"+++MAXIMUM ORDER (9) OF POLYNOMIAL EXCEEDED; ELEMENT DATA NOT STORED+++"}},
      {{"CONT 181", "POLE 10 10", "DRAI", "0 0 1 0"},
       {"+++TOTAL RESERVED STORAGE FOR POLE EXPANSION COEFFICIENTS EXCEEDED;", kNotStored}},
      {{"DRAI", "0 0 1"}, {kParams}},
      {{"DRAI", "0 0 1 0 abc"}, {kParams}},
      // Mended: a zero length, a crack without transmissivity, a wall without resistance.
      {{"DRAI", "1 1 1 1"}, {kParams}},
      {{"CRAC", "0 0 1 0 0 0.1 0.3"}, {kParams}},
      {{"LEAK", "0 0 1 0 -2 0.1 0.3"}, {kParams}},
  };
  for (const Case& c : cases) {
    resetDoubleRootForTest();
    resetDrInputForTest();
    host().clearOutput();
    for (const std::string& l : c.lines) script({l});
    script({"RETU"});
    DOUBLEROOT();
    EXPECT_EQ(host().errors, c.errors) << c.lines.back();
    EXPECT_EQ(DRDATA.NDR, 0) << c.lines.back();
  }
}

TEST_F(DrModuleTest, CapacitiesAndReset) {
  std::vector<std::string> lines{"CONT 9", "DRAI"};
  for (int i = 0; i < 11; ++i) lines.push_back("0 " + std::to_string(i) + " 1 " + std::to_string(i));
  lines.push_back("RETU");
  host().clearOutput();
  for (const std::string& l : lines) script({l});
  DOUBLEROOT();
  EXPECT_EQ(DRDATA.NDR, 10);
  EXPECT_EQ(DRDATA.DRNRC, 90);
  EXPECT_EQ(host().errors,
            (Lines{"+++MAXIMUM NUMBER (  10) OF DOUBLE ROOT ELEMENTS EXCEEDED;", kNotStored}));
  run({"RESE", "YES", "CONT 9", "DRAI", "0 0 1 0", "RETU"});
  EXPECT_EQ(DRDATA.NDR, 1);
  EXPECT_EQ(DRDATA.DRIPTR[1], 1);
  // Series storage: 10 elements of 9 fit; with 98 slots in all, 11 x 9 could not.
  resetDoubleRootForTest();
  DRDATA.NDR = 0;
  run({"CONT 5", "DRAI", "0 0 1 0", "RETU"});
  EXPECT_EQ(DRDATA.NDR, 1);
}

TEST_F(DrModuleTest, ReturnSortsByLayerThenKind) {
  run({"LAYE 2", "CANA", "0 0 1 0 5 [A]", "LAYE 1", "DRAI", "0 1 1 1 [B]", "LAYE 2", "CRAC",
       "0 2 1 2 5 0.1 0.3 [C]", "RETU"});
  const DrData& d = DRDATA;
  ASSERT_EQ(d.NDR, 3);
  EXPECT_EQ(d.DRLAYER[1], 1);
  EXPECT_EQ(d.DRKIND[1], DRDRAIN);
  EXPECT_EQ(d.DRKIND[2], DRCRACK);
  EXPECT_EQ(d.DRKIND[3], DRCANAL);
  EXPECT_EQ(d.DRLABEL[2][0], '[' | 'C' << 8 | ']' << 16 | ' ' << 24);
  EXPECT_FLOAT_EQ(d.DRTRANS[2], 5.0f);
  EXPECT_FLOAT_EQ(d.DRHEAD[3], 5.0f);
  EXPECT_EQ(d.DRFIRST[DRDRAIN][1], 1);
  EXPECT_EQ(d.DRFIRST[DRCRACK][2], 2);
  EXPECT_EQ(d.DRFIRST[DRCANAL][2], 3);
}

TEST_F(DrModuleTest, SettingsAndTheirRefusals) {
  run({"RAD 3", "RAD 0", "TOL 0.01", "DELT 1", "DELT 0.2", "RAD x", "PDRAW", "RETU"});
  EXPECT_FLOAT_EQ(DRDATA.DRRADIUS, 3.0f);
  EXPECT_FLOAT_EQ(DRDATA.DRTOL, 0.01f);
  EXPECT_FLOAT_EQ(DRINPUT.DRDELTA, 0.2f);
  EXPECT_TRUE(isTrue(DRDATA.DRPDRAW));
  EXPECT_EQ(host().errors, (Lines{"+++ILLEGAL OR MISSING PARAMETERS+++",
                                  "+++ILLEGAL OR MISSING PARAMETERS+++",
                                  "+++ILLEGAL COMMAND IN DROOT+++"}));
  // The flag is off again on the next entry.
  run({"RETU"});
  EXPECT_FALSE(isTrue(DRDATA.DRPDRAW));
}
