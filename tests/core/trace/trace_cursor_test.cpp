// The cursor menu of a trace run: points from the GUI's tool or typed, the reports at a point,
// pathlines and fans, and the discharge across a polyline.
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/arel/atinterp.h"
#include "core/elements/ndisch.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/units.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "trace_cursor_fixture.h"

using namespace core;

namespace {

const std::string kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++";
const std::string kIllegal = "+++ ILLEGAL COMMAND IN TRACE +++";
const std::vector<std::string> kNoPoint = {"+++ THIS COMMAND REQUIRES A VALID POINT. PLEASE SELECT",
                                           "A RESULTS TOOL AND USE IT TO CLICK ON A POINT +++"};
const std::vector<std::string> kOutside = {"+++ THE POINT MUST BE INSIDE THE WINDOW. PLEASE USE",
                                           "A RESULTS TOOL TO SELECT A NEW POINT +++"};

std::string e13(double v) { return fmtE(v, 13, 5); }
std::string g14(double v) { return fmtG(v, 14, 6); }

}  // namespace

class TraceCursorTest : public TraceCursorTestBase {
 protected:
  // A well of Q 100 and radius 1 at the origin in the confined layer (top 10, head above it).
  void well() { confined({"well", "give", "0 0 100 1", "retu"}, "-100 -100 100 100"); }
  // Uniform flow Q0 = 1 along x: n H / Q0 = 2.5.
  void uniform() { confined({"give", "unif 1 0", "retu"}, "-100 -100 100 100"); }
};

// Typed points: two numbers only move the point, a point before the keyword is used, the
// keyword alone uses the last point, a keyword at token 2 is refused.
TEST_F(TraceCursorTest, TypedPoints) {
  well();
  host().clearOutput();
  trace({"curs off", "star", "50 60", "head", "-20 30 head", "head", "100 head", "retu"});
  const auto heads = starting("LAYER,X,Y,HEAD:");
  ASSERT_EQ(heads.size(), 3u);
  const cdouble a(50, 60), b(-20, 30);
  EXPECT_EQ(heads[0], rtrim("LAYER,X,Y,HEAD:      :   1  " + e13(50) + e13(60) +
                            e13(SPHEADD(1, a))));
  EXPECT_EQ(heads[1], rtrim("LAYER,X,Y,HEAD:      :   1  " + e13(-20) + e13(30) +
                            e13(SPHEADD(1, b))));
  EXPECT_EQ(heads[2], heads[1]);
  EXPECT_EQ(host().errors, std::vector<std::string>{kMissing});
  // The cursor-off banner at the start of the run only.
  EXPECT_EQ(count("\\\\\\  Module=TRACE (CURSOR OFF);   Layer=   1    Routine=INPUT        ///"),
            1);
}

// Lines that name no command: a word not in the tables, three numbers, an unreadable pair.
TEST_F(TraceCursorTest, TypedLinesWithoutACommand) {
  well();
  host().clearOutput();
  trace({"curs off", "star", "bogus", "1 2 3", "5 x", "coor", "retu"});
  EXPECT_EQ(host().errors, (std::vector<std::string>{kIllegal, kIllegal, kIllegal}));
  // The centre of the window stayed the current point.
  EXPECT_EQ(count("CURSOR POSITION (X,Y): " + g14(0) + g14(0)), 1);
}

// Cursor on: without a tool point a command writes the two valid-point lines and nothing else;
// a point outside the window the window lines; commands without a point need none.
TEST_F(TraceCursorTest, ToolPoints) {
  well();
  host().clearOutput();
  host().hasPoint = false;
  trace({"star", "head", "tol 2", "retu"});
  EXPECT_EQ(host().errors, kNoPoint);
  EXPECT_TRUE(starting("LAYER,X,Y,HEAD:").empty());
  EXPECT_EQ(count("RTOL=" + g14(2)), 1);

  host().clearOutput();
  host().hasPoint = true;
  host().point[0] = 150, host().point[1] = 0;
  trace({"star", "coor", "retu"});
  EXPECT_EQ(host().errors, kOutside);
  EXPECT_TRUE(starting("CURSOR POSITION").empty());

  host().clearOutput();
  host().point[0] = 100, host().point[1] = -100;  // on the edge: inside
  trace({"star", "coor", "retu"});
  EXPECT_TRUE(host().errors.empty());
  EXPECT_EQ(count("CURSOR POSITION (X,Y): " + g14(100) + g14(-100)), 1);
}

// Every report at a point of a model with wells, line-sinks and aquitard data, each value that
// of its routine at the point, in its layout.
TEST_F(TraceCursorTest, ReportsAtAPoint) {
  model({"aqui", "perm 10", "thic 20", "base 0", "poro 0.3", "retu", "refe", "1000 0 30", "retu",
         "give", "unif 1 0", "retu", "well", "give", "100 200 10", "retu", "line", "give",
         "-50 60 50 60 0.05", "retu", "poly", "input A", "0 0", "100 0", "100 100", "0 100",
         "retu", "atar", "poly A", "rres", "10 10 100", "90 10 200", "90 90 300", "retu", "retu",
         "solv", "wind -300 -300 300 300"});
  host().clearOutput();
  trace({"curs off", "star", "40 30 perm", "thic", "poro", "head", "disc", "leak", "erle", "erhe",
         "mhea", "rres", "lres", "mres", "mfhe", "base", "surf", "pote", "lkup off", "leak",
         "retu"});
  ASSERT_TRUE(host().errors.empty()) << host().errors[0];
  const cfloat p(40, 30);
  const cdouble z(40, 30);
  const std::string at = "   1  " + e13(40) + e13(30);
  struct Case {
    std::string label;
    double value;
  };
  const Case cases[] = {
      {"LAYER,X,Y,HYDR.COND.:", AQCOND(1, z)},
      {"LAYER,X,Y,THICKNESS  :", AQTHICK(1, z)},
      {"LAYER,X,Y,POROSITY   :", AQPORO(1, z)},
      {"LAYER,X,Y,HEAD:      :", SPHEADD(1, z)},
      {"LAYER,X,Y,TRUE-EXP HEAD:", SPHEADERRD(1, z)},
      {"LAYER,X,Y,MEASURED HEAD:", SPMHEAD(1, z)},
      {"LAYER,X,Y,RESIST. FOR HEAD:", SPATRRESD(1, 1, z, 0)},
      {"LAYER,X,Y,RESIST. FOR LEAK:", SPATLRESD(1, 1, z, 0)},
      {"LAYER,X,Y,RESIST. FOR MRES:", ATMRES(1, 1, z)},
      {"LAYER,X,Y,HEAD FOR MRES   :", ATMFHEAD(1, 1, z)},
  };
  for (const Case& c : cases) EXPECT_EQ(count(c.label + at + e13(c.value)), 1) << c.label;
  EXPECT_NE(SPATRRESD(1, 1, z, 0), 0.0);  // the aquitard data reach the point

  const cdouble q = SPDISCHD(1, z);
  const auto disc = starting("LAYER,X,Y,QX,QY:");
  ASSERT_EQ(disc.size(), 1u);
  EXPECT_EQ(disc[0], "LAYER,X,Y,QX,QY:" + at + e13(q.real()) + e13(-q.imag()));
  const auto& console = host().console;
  const auto it = std::find(console.begin(), console.end(), disc[0]);
  ASSERT_NE(it + 1, console.end());
  EXPECT_EQ(rtrim(*(it + 1)), "");

  EXPECT_EQ(count("LAYER,X,Y,LEAKAGE    :   1(TOP)     " + e13(40) + e13(30) +
                  e13(SPLEAKD(1, 1, z, 0))),
            1);
  EXPECT_EQ(count("LAYER,X,Y,LEAKAGE    :   1(BOTTOM)  " + e13(40) + e13(30) +
                  e13(SPLEAKD(1, 2, z, 0))),
            1);
  EXPECT_EQ(count("  LAYER           X           Y           LEAK     TRUE-EXP LEAK:"), 1);
  EXPECT_EQ(count(" 1(TOP)    " + e13(40) + e13(30) + e13(SPLEAKD(1, 1, z, 0)) +
                  e13(SPLEAKERR(1, 1, z, 0))),
            1);
  EXPECT_EQ(count("X, Y, BASE    " + g14(40) + g14(30) + g14(AQBASER4(1, p))), 1);
  const cfloat omega = SPOMEGA(1, p);
  EXPECT_EQ(count("X, Y, PHI,PSI " + g14(40) + g14(30) + g14(omega.real()) + g14(omega.imag())),
            1);
  // The head (about 30) lies above the top (20): the top is reported.
  ASSERT_GT(SPHEAD(1, p), AQTOPR4(1, p));
  EXPECT_EQ(count("CONFINED:   X,Y, TOP ELEVATION   " + g14(40) + g14(30) + g14(20)), 1);
}

TEST_F(TraceCursorTest, UnconfinedSurfaceReportsTheHead) {
  model({"aqui", "perm 10", "thic 20", "base 0", "poro 0.3", "retu", "refe", "1000 0 15", "retu",
         "solv", "wind -300 -300 300 300"});
  host().clearOutput();
  trace({"curs off", "star", "40 30 surf", "retu"});
  const cfloat p(40, 30);
  EXPECT_EQ(count("UNCONFINED: X,Y, PHREATIC SURFACE" + g14(40) + g14(30) + g14(SPHEAD(1, p))),
            1);
}

// The settings of the run: markers, cursor, tolerance, layer, banner, clearing.
TEST_F(TraceCursorTest, SettingsOfTheRun) {
  well();
  host().clearOutput();
  trace({"curs off", "star", "10 20 mark on", "tol", "tol -1", "tol 3", "laye 1", "clea",
         "curs", "curs on", "mark off", "retu"});
  for (const char* line :
       {"TRACE MARKERS TURNED ON", "TRACE MARKERS TURNED OFF", "LAYER NUMBER SET TO 1",
        "RESULTS ACTIVITY HAS BEEN CLEARED FROM SCREEN", "CURSOR HAS BEEN TURNED ON"})
    EXPECT_EQ(count(line), 1) << line;
  EXPECT_EQ(starting("RTOL=").size(), 3u);
  EXPECT_EQ(count("RTOL=" + g14(4)), 2);  // the window's tolerance, kept by -1
  EXPECT_EQ(count("RTOL=" + g14(3)), 1);
  EXPECT_EQ(host().errors, std::vector<std::string>{kMissing});  // CURS alone
  EXPECT_TRUE(isTrue(TRDATA.LCURSOR));
  EXPECT_FALSE(isTrue(TRCURSOR.LMARKER));
  EXPECT_EQ(TRCURSOR.MARKPT[0], 10.0f);
  EXPECT_EQ(TRCURSOR.MARKPT[1], 20.0f);
}

// The banner is due at the start of a run, after an empty line and after COMM.
TEST_F(TraceCursorTest, BannerDue) {
  well();
  host().clearOutput();
  trace({"star", "tol", "", "comm", "tol", "retu"});
  EXPECT_EQ(count("\\\\\\  Module=TRACE; Layer=   1   Level=1    Routine=CURSOR INPUT      ///"),
            3);
  EXPECT_EQ(count("<MARKER>(<ON>/<OFF>)<TOL>[TOL]<MENU><COMMAND><RETURN><HELP>"), 3);
}

// CONT and MENU end the run: the level-1 menu follows, the files are closed.
TEST_F(TraceCursorTest, ContAndMenuEndTheRun) {
  well();
  host().clearOutput();
  trace({"star", "cont", "star", "menu", "retu"});
  EXPECT_EQ(count("\\\\\\  Module=TRACE; Layer=   1   Level=1    Routine=INPUT             ///"),
            3);
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
  EXPECT_FALSE(host().inTrace);
}

// A pathline in uniform flow: the start report, the end report with the travel time of the
// closed form n H L / Q0, and the pathline in the recording file with -100 after it.
TEST_F(TraceCursorTest, PathlineInUniformFlow) {
  uniform();
  host().clearOutput();
  trace({"time 5", "curs off", "star", "-50 10 trac", "retu"});
  EXPECT_EQ(count("STARTING POINT OF PATHLINE:"), 1);
  EXPECT_EQ(count(" X,Y,Z               :" + g14(-50) + g14(10) + g14(10)), 1);
  EXPECT_EQ(count(" S0,S0(3D),TIME,CONC.:" + g14(0) + g14(0) + g14(5) + g14(1)), 1);
  EXPECT_EQ(count("ENDPOINT OF PATHLINE (TIME=TIME ELAPSED, LENGTH=LENGTH ALONG PATH):"), 1);
  const auto end = starting(" LENGTH,S3D,TIME,CONC:");
  ASSERT_EQ(end.size(), 1u);
  const auto v = fields(end[0], 22, 14);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_GT(v[0], 100.0);
  EXPECT_NEAR(v[1], v[0], 1e-5 * v[0]);
  EXPECT_NEAR(v[2], 0.25 * 10 * v[0] / 1.0, 1e-5 * v[2]);
  EXPECT_EQ(v[3], 1.0);

  const auto items = pathItems(recordStream(readFile(dir_ / "ORDFLT.PTH")), 312);
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[0].code, 0);
  EXPECT_EQ(items[0].x, -50.0f);
  EXPECT_EQ(items[0].T, 5.0f);
  EXPECT_EQ(items[items.size() - 2].code, TRPATHEND);
  EXPECT_EQ(items.back().code, TRFILEEND);
}

// The start elevation: the top of the saturated zone without one, else clamped to the base and
// the saturated surface.
TEST_F(TraceCursorTest, StartElevation) {
  uniform();
  struct Case {
    const char* command;
    float z;
  } const cases[] = {{"-50 10 trac", 10}, {"-50 10 trac 4", 4}, {"-50 10 trac 50", 10},
                     {"-50 10 trac -3", 0}};
  for (const Case& c : cases) {
    host().clearOutput();
    trace({"curs off", "star", c.command, "retu"});
    EXPECT_EQ(count(" X,Y,Z               :" + g14(-50) + g14(10) + g14(c.z)), 1) << c.command;
  }
  host().clearOutput();
  trace({"curs off", "star", "-50 10 trac x", "retu"});
  EXPECT_EQ(host().errors, std::vector<std::string>{kIllegal});
  EXPECT_TRUE(starting("STARTING POINT").empty());
}

// NDIS and ENDD: a quarter of a well's discharge crosses the segment from (1, -1) to (1, 1);
// in uniform flow each segment of length L carries Q0 L, the cumulative sum both, and the next
// NDIS opens a new polyline.
TEST_F(TraceCursorTest, DischargeNearAWell) {
  confined({"well", "give", "0 0 100 0.1", "retu"}, "-100 -100 100 100");
  host().clearOutput();
  trace({"curs off", "star", "1 -1 ndis 1e-4 12", "1 1 endd", "retu"});
  EXPECT_EQ(count("INITIAL POINT (X1,Y1): " + g14(1) + g14(-1) + " SET FOR NDISCHARGE"), 1);
  auto q = starting("DISCHARGE= ");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(std::fabs(fields(q[0], 11, 13)[0]), 25.0, 25.0 * 1e-3);
  EXPECT_EQ(count("DISCHARGE COMPUTED BETWEEN (X1,Y1)= " + fmtG(1, 13, 5) + fmtG(-1, 13, 5)), 1);
  EXPECT_EQ(count("AND                        (X2,Y2)= " + fmtG(1, 13, 5) + fmtG(1, 13, 5)), 1);
  EXPECT_EQ(TRCURSOR.ACCURACY, 1e-4f);
  EXPECT_EQ(TRCURSOR.MAXPOINTS, 12);
}

TEST_F(TraceCursorTest, DischargeInUniformFlow) {
  uniform();
  host().clearOutput();
  trace({"curs off", "star", "0 0 ndis", "0 30 ndis", "0 60 endd", "0 90 ndis", "retu"});
  const auto q = starting("DISCHARGE= ");
  ASSERT_EQ(q.size(), 2u);
  for (const auto& line : q) EXPECT_NEAR(std::fabs(fields(line, 11, 13)[0]), 30.0, 1e-3);
  const auto cumulative = starting("CUMULATIVE DISCHARGE = ");
  ASSERT_EQ(cumulative.size(), 2u);
  EXPECT_NEAR(std::fabs(fields(cumulative[1], 23, 13)[0]), 60.0, 2e-3);
  EXPECT_EQ(count("INITIAL POINT (X1,Y1): " + g14(0) + g14(90) + " SET FOR NDISCHARGE"), 1);
}

// WGEN with backward tracing: N lines on the circle of radius R + MAXSTEP round the well, at
// the base when no elevation was ever given.
TEST_F(TraceCursorTest, FanAroundAWell) {
  well();
  host().clearOutput();
  trace({"set", "back on", "retu", "curs off", "star", "0 0 wgen 4", "retu"});
  ASSERT_TRUE(host().errors.empty()) << host().errors[0];
  const auto items = pathItems(recordStream(readFile(dir_ / "ORDFLT.PTH")), 312);
  std::vector<PathItem> starts;
  for (const PathItem& p : items)
    if (p.code == 0) starts.push_back(p);
  ASSERT_EQ(starts.size(), 4u);
  const float r = 1.0f + TRDATA.MAXSTEP;
  const float expected[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(starts[k].x, expected[k][0], 1e-5f * r) << k;
    EXPECT_NEAR(starts[k].y, expected[k][1], 1e-5f * r) << k;
    EXPECT_EQ(starts[k].z, 0.0f) << k;
  }
}

TEST_F(TraceCursorTest, FanRefusals) {
  well();
  struct Case {
    std::vector<std::string> lines;
    std::string message;
    bool error;  // on the error channel
  };
  const Case cases[] = {
      {{"set", "back on", "retu", "curs off", "star", "50 50 wgen 4", "retu"},
       "+++PATHLINE NOT GENERATED AROUND WELL: STARTING POINT IS NOT AT ANY WELL+++", false},
      {{"set", "back off", "retu", "curs off", "star", "0 0 wgen 4", "retu"},
       "+++YOU MUST SET BACKWARD TRACING TO ON PRIOR TO ISSUING THIS' COMMAND+++", true},
      {{"set", "back off", "retu", "curs off", "star", "50 50 wgen 4", "retu"},
       "+++PATHLINE NOT GENERATED AROUND WELL: STARTING POINT IS NOT AT ANY WELL+++", false},
      {{"set", "back on", "retu", "curs off", "star", "0 0 wgen", "retu"},
       "+++PATHLINE NOT GENERATED AROUND WELL: NUMBER OF LINES IS NOT SPECIFIED+++", false},
      {{"set", "back on", "retu", "curs off", "star", "0 0 wgen 0", "retu"},
       "+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++", true},
      {{"set", "back on", "retu", "curs off", "star", "0 0 wgen -3", "retu"},
       "+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++", true},
  };
  for (const Case& c : cases) {
    host().clearOutput();
    trace(c.lines);
    EXPECT_EQ(count(c.message), 1) << c.message;
    EXPECT_EQ(host().errors.size(), c.error ? 1u : 0u) << c.message;
    EXPECT_TRUE(starting("STARTING POINT OF PATHLINE").empty());
  }
}
