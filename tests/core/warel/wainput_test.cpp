#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/arel/aquitard.h"
#include "core/elements/superposition.h"
#include "core/shell/entry.h"
#include "core/warel/wainput.h"
#include "core/warel/testhooks.h"
#include "core/warel/wmdata.h"
#include "warel_fixture.h"

using namespace core;

namespace {

const std::string kParams = "+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++";
const std::string kIllegal = "+++ILLEGAL COMMAND IN WAREL+++";
using Lines = std::vector<std::string>;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

class WaInputTest : public WarelTest {
 protected:
  void SetUp() override {
    WarelTest::SetUp();
    model();
  }
  // Three aquifers and the square polygon "SQ".
  static void model() {
    layers(3);
    for (int L = 1; L <= 3; ++L) {
      AQDATA.KLAYER[L] = 10.0;
      AQDATA.HLAYER[L] = 20.0;
    }
    polygon({{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}, "SQ");
  }
  void run(std::initializer_list<std::string> lines) {
    host().clearOutput();
    script(lines);
    WAINPUT(WORK1, MAXEQ, WORK2, NWORK2);
  }
  // Elements whose generation ran: the family's side lists are filled by it.
  static bool generated() { return WASIDESTORE.allocated; }
};

TEST_F(WaInputTest, PromptsAndApproximateWell) {
  run({"poly sq", "well", "0 0 100 [W1]", "resi 100", "boun 2", "boun 3", "retu", "retu"});
  const std::string out = console();
  EXPECT_TRUE(contains(out, "\\\\\\MODULE=WELL-AREL       LAYER=    1 LEVEL=1, ROUTINE=INPUT         ///"));
  EXPECT_TRUE(contains(out, "<POLYGON>(/KEY)<LAYER><WELL><TERMS>(N)<FAR>(R)<FTERMS>(N)<APPROXIMATE>"));
  EXPECT_TRUE(contains(out, "LEVEL=1, ROUTINE=WELL INPUT    ///"));
  EXPECT_TRUE(contains(out, "(X,Y,Q)[RADIUS][LABEL]<COMMAND><RETURN>"));
  EXPECT_TRUE(contains(out, "LEVEL=2, ROUTINE=INPUT         ///"));
  EXPECT_TRUE(contains(out, "<BOUNDARY>(N)<POLYGON>(/KEY)<RESISTANCE>(C/<AUTO>)<RETURN><HELP>"));
  // Boundaries 2 and 3 with the given resistance 100 make the stack of layers 2 and 3; the module
  // layer 1 lies outside it, so nothing is added (mend).
  EXPECT_EQ(errors(), Lines{"+++THE WELL'S LAYER LIES OUTSIDE ITS WAREL SYSTEM; WELL NOT ADDED+++"});
  EXPECT_EQ(WASETTINGS.NWAREL, 0);
}

TEST_F(WaInputTest, WellWithinItsStackAndGeneration) {
  run({"laye 2", "poly sq", "well", "0 0 100 [W1]", "resi 100", "boun 2", "boun 3", "retu", "retu"});
  EXPECT_EQ(errors(), Lines{});
  ASSERT_EQ(WASETTINGS.NWAREL, 4);
  EXPECT_EQ(WAGETWELLS(), 1);
  EXPECT_DOUBLE_EQ(WAELEMENTS.WARWELL[1], 0.3);
  EXPECT_EQ(std::string(WAELEMENTS.WALABEL[1].view()).substr(0, 4), "[W1]");
  EXPECT_EQ(WAELEMENTS.WAIBND[1], 2);
  EXPECT_EQ(WAELEMENTS.WAIBND[3], 3);
  EXPECT_TRUE(generated());
}

TEST_F(WaInputTest, LeavingWithoutAChangeRunsNoGeneration) {
  run({"far 3", "over 2", "laye 1", "draw top on", "circ on", "appr", "exac", "appr", "poly sq", "retu"});
  EXPECT_FALSE(generated());
  run({"r0 3", "rese", "no", "retu"});  // RESE clears the changed flag whatever the answer
  EXPECT_FALSE(generated());
  EXPECT_DOUBLE_EQ(WAKERNEL.XREACH, 3.0);
}

TEST_F(WaInputTest, DrawReports) {
  run({"draw top on", "draw bott on", "draw off", "draw sideways", "retu"});
  const std::string out = console();
  EXPECT_TRUE(contains(out, "Drawing of WARELS at the top enabled\nDrawing of WARELS at the bottom enabled"));
  EXPECT_TRUE(contains(out, "Drawing of WARELS disabled"));
  EXPECT_EQ(errors(), Lines{kIllegal});
  EXPECT_EQ(WASETTINGS.LWADRAW, LFALSE);
}

// Settings: accepted values, the far-field message and the refusals (mends).
TEST_F(WaInputTest, Settings) {
  struct Case {
    std::string line;
    Lines errors;
  };
  run({"term 1", "retu"});
  EXPECT_EQ(WASETTINGS.NTNEAR, 1);
  run({"term 2", "retu"});
  EXPECT_EQ(WASETTINGS.NTNEAR, 1);
  run({"term 11", "retu"});
  EXPECT_EQ(WASETTINGS.NTNEAR, 10);
  run({"term 27", "retu"});
  EXPECT_EQ(WASETTINGS.NTNEAR, 10);
  EXPECT_EQ(errors(), Lines{kParams});
  run({"fter 60", "retu"});
  EXPECT_EQ(errors(), (Lines{"+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO   60",
                             "WHICH IS GREATER THAN THE MAXIMUM OF   50 THE NUMBER HAS BEEN SET TO",
                             "THE MAXIMUM :   50 +++"}));
  EXPECT_EQ(WASETTINGS.NTFAR, 50);
  run({"fter 20", "retu"});
  EXPECT_EQ(errors(), Lines{});
  EXPECT_EQ(WASETTINGS.NTFAR, 20);
  // A far radius at or below 0 would give every point the far series: refused, the radius kept.
  run({"far 3.5", "retu"});
  EXPECT_EQ(errors(), Lines{});
  for (const char* line : {"far 0", "far -1", "far -1e300"}) {
    run({line, "retu"});
    EXPECT_EQ(errors(), Lines{kParams}) << line;
    EXPECT_EQ(WASETTINGS.RFARSIDE, 3.5) << line;
  }
  for (const char* line : {"powe 7 5", "powe 5 5", "powe 0 2"}) {
    run({line, "retu"});
    EXPECT_EQ(errors(), Lines{kParams}) << line;
  }
  EXPECT_EQ(WAKERNEL.WAPOWM, 6);
  EXPECT_EQ(WAKERNEL.WAPOWN, 5);
  run({"powe 4 2", "retu"});
  EXPECT_EQ(WAKERNEL.WAPOWM, 4);
  run({"r0", "retu"});
  EXPECT_DOUBLE_EQ(WAKERNEL.XREACH, 4.0);
  EXPECT_EQ(errors(), Lines{kParams});
  run({"r0 0", "retu"});
  EXPECT_DOUBLE_EQ(WAKERNEL.XREACH, 4.0);
  EXPECT_EQ(errors(), Lines{kParams});
  // Beyond 4 the Bessel forms no longer hold: refused, the reach stays; up to 4 it is taken.
  run({"r0 3", "r0 4.0001", "retu"});
  EXPECT_DOUBLE_EQ(WAKERNEL.XREACH, 3.0);
  EXPECT_EQ(errors(), Lines{"+++R0 ABOVE 4 REFUSED; R0 IS KEPT+++"});
  run({"r0 4", "retu"});
  EXPECT_DOUBLE_EQ(WAKERNEL.XREACH, 4.0);
  EXPECT_EQ(errors(), Lines{});
}

TEST_F(WaInputTest, PolygonsAndWellLines) {
  run({"poly nokey", "well", "0 0 100", "retu"});
  EXPECT_EQ(errors(), (Lines{"+++POLYGON WITH KEY nokey                            NOT FOUND+++",
                             "+++YOU MUST SET THE BOUNDING POLYGON OF THE ELEMENT FIRST+++"}));
  // Radius 0.3 unless given; a fourth token that is neither number nor label drops the well.
  run({"laye 2", "poly sq", "well", "10 20 500 [W1]", "resi 50", "boun 2", "retu",
       "100 200 500 0.5 [W2]", "boun 2", "retu", "1 2 3 junk", "1 2 3 0", "retu"});
  EXPECT_EQ(errors(), Lines{kParams});  // the radius 0 (mend)
  ASSERT_EQ(WASETTINGS.NWAREL, 2);
  EXPECT_DOUBLE_EQ(WAELEMENTS.WARWELL[1], 0.3);
  EXPECT_DOUBLE_EQ(WAELEMENTS.WARWELL[2], 0.5);
  EXPECT_EQ(std::string(WAELEMENTS.WALABEL[2].view()).substr(0, 4), "[W2]");
}

// The boundary level's refusals, each dropping the well.
TEST_F(WaInputTest, BoundaryLevelRefusals) {
  struct Case {
    Lines lines;
    Lines errors;
    int count = 0;
  };
  const Case cases[] = {
      {{"resi 10", "boun 2", "boun 4", "retu"},  // the well keeps the range 2..2
       {"+++BOUNDARIES MUST BE ENTERED IN ASCENDING ORDER", "   NO BOUNDARIES MAY BE OMITTED"},
       1},
      {{"boun 0", "boun 7", "retu"}, {kParams, kParams, "+++NO BOUNDARY ENTERED; THE WELL IS DROPPED+++"}},
      {{"retu"}, {"+++NO BOUNDARY ENTERED; THE WELL IS DROPPED+++"}},
      {{"resi auto", "boun 2", "retu"}, {"+++THE RESISTIVITY MUST BE SPECIFIED PRIOR TO ENTERING WARELS+++"}},
      {{"resi 0", "boun 1", "retu"}, {"+++A CLOSED TOP NEEDS AN AQUIFER ABOVE BOUNDARY 1; WELL NOT ADDED+++"}},
      {{"resi 0", "boun 2", "resi 10", "boun 3", "boun 4", "boun 5", "retu"},
       {"+++THE MAXIMUM NUMBER OF LEAKY BOUNDARIES SUPPORTED IS      3 +++"}},
      {{"resi 10", "boun 1", "boun 2", "boun 3", "boun 4", "boun 5", "retu"},
       {"+++THE MAXIMUM NUMBER OF BOUNDARIES SUPPORTED IS      4 +++"}},
      {{"resi 0", "boun 2", "boun 3", "retu"},
       {"+++THE RESISTIVITY MUST BE SPECIFIED PRIOR TO ENTERING WARELS+++"}},
      {{"resi 10", "boun 3", "retu"},
       {"+++THE WELL'S LAYER LIES OUTSIDE ITS WAREL SYSTEM; WELL NOT ADDED+++"}},
  };
  for (const Case& c : cases) {
    WASETTINGS.NWAREL = 0;
    Lines lines{"laye 2", "poly sq", "well", "0 0 100"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("retu");
    host().clearOutput();
    for (const std::string& l : lines) script({l});
    WAINPUT(WORK1, MAXEQ, WORK2, NWORK2);
    EXPECT_EQ(errors(), c.errors) << c.lines.front();
    EXPECT_EQ(WASETTINGS.NWAREL, c.count) << c.lines.front();
  }
}

TEST_F(WaInputTest, TableFull) {
  WASETTINGS.NWAREL = 992;
  run({"laye 2", "poly sq", "well", "0 0 100", "resi 10", "boun 2", "boun 3", "boun 4", "retu", "retu"});
  EXPECT_EQ(errors(), Lines{"+++MAXIMUM NUMBER OF BESSEL WELLS, 1000 EXCEEDED+++"});
  EXPECT_EQ(WASETTINGS.NWAREL, 992);
}

// Exact mode: every polygon has at least three sides, so the manual family refuses the well
// whole, and the approximate element entered before it stays as it was.
TEST_F(WaInputTest, ExactModeRefusedByTheCorners) {
  run({"laye 2", "poly sq", "well", "0 0 100", "resi 10", "boun 2", "retu", "exac", "well",
       "5 5 100", "resi 10", "boun 2", "retu", "retu"});
  EXPECT_EQ(errors(), (Lines{"+++MAXIMUM NUMBER OF CORNERS    2 EXCEEDED+++",
                             "+++EXACT MODE TAKES A BOUNDARY OF AT MOST 2 CORNERS AND THE POLYGON HAS 4:",
                             "   WELL NOT ADDED (USE APPROXIMATE)+++"}));
  EXPECT_EQ(WMDATA.NWM, 0);
  ASSERT_EQ(WASETTINGS.NWAREL, 1);
  EXPECT_EQ(WAELEMENTS.WAZWELL[1], cdouble(0.0, 0.0));
}

class WmInputTest : public WaInputTest {
 protected:
  void runManual(std::initializer_list<std::string> lines) {
    host().clearOutput();
    script(lines);
    WMINPUT(WORK1, MAXEQ, WORK2, NWORK2);
  }
};

TEST_F(WmInputTest, BoundaryWellAndSetUp) {
  runManual({"boun", "retu"});
  EXPECT_EQ(errors(), Lines{"+++YOU MUST SET A VALUE FOR Lambda=1/omega FIRST+++"});
  runManual({"give", "1 2 3", "retu"});
  EXPECT_EQ(errors(), Lines{"+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++"});
  // Two corners enclose no area, so a well on them would act nowhere: every well is refused.
  runManual({"lamb 100", "boun", "-50 0", "50 0", "60 0", "give", "0 10 200 0.5 [BW]", "5 5 5", "retu"});
  const std::string refusal1 = "+++A BESSEL WELL ACTS INSIDE ITS BOUNDARY, WHICH HOLDS AT MOST 2 CORNERS";
  const std::string refusal2 = "AND SO ENCLOSES NO AREA: WELL NOT STORED (USE AUTO)+++";
  EXPECT_EQ(errors(), (Lines{"+++MAXIMUM NUMBER OF CORNERS    2 EXCEEDED+++", refusal1, refusal2,
                             refusal1, refusal2}));
  const WmData& d = WMDATA;
  EXPECT_EQ(d.NWM, 0);
  // Stored past the module, the element takes the boundary buffer and the set-up.
  wmStoreWellForTest(0.0, 10.0, 200.0f, 0.5f);
  ASSERT_EQ(d.NWM, 1);
  EXPECT_EQ(d.NCORNER[1], 2);
  EXPECT_EQ(d.CORNER[1][2], cdouble(50.0, 0.0));
  EXPECT_EQ(d.CORNER[1][3], cdouble(-50.0, 0.0));  // closing copy
  EXPECT_DOUBLE_EQ(d.OMEGA[1], static_cast<double>(1.0f / 100.0f));
  EXPECT_EQ(d.LFIRSTAFTERBND[1], LTRUE);
  EXPECT_EQ(d.LAYCODE[1][1], 1);
  EXPECT_EQ(d.NLAYBND[1][1], 1);
  EXPECT_FLOAT_EQ(d.RWELL[1], 0.5f);
  // The set-up ran: the strength factor of the well.
  const double x = d.OMEGA[1] * 0.5;
  EXPECT_DOUBLE_EQ(d.STRENGTH[1], -200.0 / (6.283185307179586 * x * WMBESSELK1(x)));
  WMDATA.STRENGTH[1] = 0.0;
  runManual({"retu"});  // no new element: no set-up
  EXPECT_EQ(WMDATA.STRENGTH[1], 0.0);
}

TEST_F(WmInputTest, SettingsAndMessages) {
  runManual({"far 2 20", "term 50", "term 60 0.3", "draw", "7 7", "retu"});
  EXPECT_EQ(errors(), (Lines{"+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO   20",
                             "WHICH IS GREATER THAN THE MAXIMUM OF   13 THE NUMBER HAS BEEN SET TO",
                             "THE MAXIMUM :", "++++ILLEGAL OR MISSING PARAMETERS++++",
                             "++++ILLEGAL COMMAND++++"}));
  EXPECT_DOUBLE_EQ(WMDATA.FARRAD, 2.0);
  EXPECT_EQ(WMDATA.NFAR, 13);
  EXPECT_EQ(WMDATA.TERMN, 60);
  EXPECT_DOUBLE_EQ(WMDATA.TERMDIST, static_cast<double>(0.3f));
  runManual({"term 50", "retu"});
  EXPECT_DOUBLE_EQ(WMDATA.TERMDIST, static_cast<double>(0.3f));
  // Refusals (mends): lambda 0, TERM above the table, R0 and SING not positive, POWE pairs.
  for (const char* line : {"lamb 0", "term 301", "r0 0", "sing -1", "powe 3 3", "far 0 5"}) {
    runManual({line, "retu"});
    EXPECT_EQ(errors(), Lines{"++++ILLEGAL OR MISSING PARAMETERS++++"}) << line;
  }
  EXPECT_EQ(WMDATA.OMEGACUR, 0.0);
  EXPECT_EQ(WMDATA.TERMN, 50);
  EXPECT_DOUBLE_EQ(WMDATA.R0, 4.0);
  EXPECT_DOUBLE_EQ(WMDATA.SINGRAD, 0.1);
  runManual({"r0 2.5", "r0 6", "retu"});  // beyond the Bessel forms: refused, the reach stays
  EXPECT_EQ(errors(), Lines{"+++R0 ABOVE 4 REFUSED; R0 IS KEPT+++"});
  EXPECT_DOUBLE_EQ(WMDATA.R0, 2.5);
  runManual({"r0 4", "retu"});
  EXPECT_DOUBLE_EQ(WMDATA.R0, 4.0);
  const std::string out = console();
  EXPECT_TRUE(contains(out, "\\\\\\Module=WELL-AREL/Manual   TopLayer=   1 Level=2  Routine=input   ///"));
}

TEST_F(WmInputTest, AutoEntersWellArelAndComesBack) {
  runManual({"auto", "appr", "retu", "bott", "retu"});
  EXPECT_EQ(errors(), Lines{});
  EXPECT_TRUE(contains(console(), "LEVEL=1, ROUTINE=INPUT         ///"));
  EXPECT_EQ(WMDATA.IBOUND, 2);
  run({"manu", "top", "retu", "retu"});
  EXPECT_EQ(WMDATA.IBOUND, 1);
}

// A "warel" block of a project file as the GUI writes it, read as commands, gives the elements
// that the GUI's push of the same systems gives.
TEST_F(WaInputTest, ProjectFileBlockMatchesThePush) {
  const int p = BNGETNPOLY();
  const int q = ATADDPOLY(1, p);
  const cdouble points[] = {{-200, -200}, {200, -200}, {0, 200}};
  for (const cdouble& z : points) {
    ATPUT(ATK_RRES, 1, 1, 0, q, z, 0.0, 200.0, nullptr, nullptr, 0, nullptr);
    ATPUT(ATK_LRES, 1, 2, 1, q, z, 0.0, 500.0, nullptr, nullptr, 0, nullptr);
  }
  int firstNew = 1;
  GENAQUITARDS(firstNew);
  const cdouble z1{10.0, 20.0}, z2{-50.0, 30.0};
  // The push: a leaky system of boundaries 1 and 2 around a well in layer 1, and a closed one of
  // boundary 2 around a well in layer 2.
  WAPUT(LTRUE, 1, p, SPATRRESD(1, 1, z1, 0.0));
  WAPUT(LFALSE, 2, p, SPATLRESD(2, 2, z1, 0.0));
  LOGICAL confined = LFALSE;
  WAPUTWELL(1, 1, confined, z1, 100.0, 0.3, nullptr);
  WAPUT(LTRUE, 2, p, SPATLRESD(2, 2, z2, 0.0));
  confined = LTRUE;
  WAPUTWELL(2, 2, confined, z2, 50.0, 0.25, nullptr);
  ASSERT_EQ(WASETTINGS.NWAREL, 5);
  const WaElements pushed = WAELEMENTS;
  WASETTINGS.NWAREL = 0;
  writeFile(dir_ / "proj.dat", "warel\n"
                               "  layer 1\n  polygon SQ\n  well\n  10 20 100 0.3 \n"
                               "    polygon SQ\n    boundary 1\n    polygon SQ\n    boundary 2\n"
                               "    return\n"
                               "  layer 2\n  polygon SQ\n  well\n  -50 30 50 0.25 \n"
                               "    polygon SQ\n    boundary 2\n    return\n"
                               "  return\nswitch\n  end\n");
  runMain({"swit proj.dat", "stop"});
  EXPECT_EQ(errors(), Lines{});
  ASSERT_EQ(WASETTINGS.NWAREL, 5);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(WAELEMENTS.WACOEF[k], pushed.WACOEF[k]) << k;
    EXPECT_EQ(WAELEMENTS.WALAMBDA[k], pushed.WALAMBDA[k]) << k;
    EXPECT_EQ(WAELEMENTS.WAIBND[k], pushed.WAIBND[k]) << k;
    EXPECT_EQ(WAELEMENTS.WALAYWELL[k], pushed.WALAYWELL[k]) << k;
  }
}
