#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/shell/format.h"
#include "core/varel/mlomega.h"
#include "varel_check_fixture.h"

using namespace core;

using Lines = std::vector<std::string>;

class CheckVarelTest : public VarelCheckTest {
 protected:
  // Layer 1: a given contour of three points on the square (0,0)-(100,100) and a one-point
  // resistance contour on (200,0)-(300,100).
  void model() {
    aquifer();
    given_ = contourOn(square(0, 0, 100, "SQ"), MLK_GIVEN, 1, 1, {{20, 20}, {50, 50}, {80, 30}},
                       {.given = 0.001}, "g");
    contourOn(square(200, 0, 100, "R"), MLK_RES, 1, 1, {{250, 50}},
              {.resist = 100.0, .head = 25.0}, "r");
    generateStorage();
  }
  static std::string e13(double v) { return fmtE(static_cast<float>(v), 13, 5); }
  int given_ = 0;
};

// A fresh run: the range is not set, DISC defers its message to the next pass and BVAL writes
// nothing at all.
TEST_F(CheckVarelTest, UnsetRangeDefersTheMessageOrIsIgnored) {
  model();
  EXPECT_EQ(report({"disc", "bval", "retu"}), Lines{"+++YOU MUST SET THE RANGE FIRST+++"});
  EXPECT_EQ(report({"bval", "retu"}), Lines{});
  EXPECT_EQ(report({"cont", "retu"}),
            Lines{"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
}

// RANG clamps to the list of the kind; an empty list leaves the stored range alone; a first
// number below 1 becomes 1.
TEST_F(CheckVarelTest, RangeIsClampedToTheList) {
  model();
  struct Case {
    std::string line;
    Lines messages;
    int kind, first, last;
  };
  const std::string there = "THERE ARE      3 SUCH VARELS+++";
  const Case cases[] = {
      {"rang give 5",
       {"+++START ADDRESS OUT OF RANGE, " + there, "+++END ADDRESS OUT OF RANGE, " + there},
       MLC_GIVEN, 3, 3},
      {"rang leak 1", {"+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH VARELS+++"},
       MLC_GIVEN, 3, 3},
      {"rang give 0 3", {}, MLC_GIVEN, 1, 3},
      {"rang resi 1 4", {"+++END ADDRESS OUT OF RANGE, THERE ARE      1 SUCH VARELS+++"}, MLC_RES,
       1, 1},
      {"rang give 3 1", {}, MLC_GIVEN, 3, 1},
      {"rang what 1", {"+++ILLEGAL COMMAND IN VAREL-CHECK++"}, MLC_GIVEN, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(report({c.line, "retu"}), c.messages);
    EXPECT_TRUE(MLCHECKSTATE.set);
    EXPECT_EQ(MLCHECKSTATE.kind, c.kind);
    EXPECT_EQ(MLCHECKSTATE.first, c.first);
    EXPECT_EQ(MLCHECKSTATE.last, c.last);
  }
  // A last number below the first lists nothing.
  EXPECT_EQ(report({"basi", "retu"}), Lines{"GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1"});
}

// LAYE fits the range to the new layer: the last number drops to the count, and a layer without
// elements of the kind leaves the range unset.
TEST_F(CheckVarelTest, LayerFitsTheRange) {
  twoLayers();
  contourOn(square(0, 0, 100, "A"), MLK_GIVEN, 1, 1, {{20, 20}, {50, 50}, {80, 30}},
            {.given = 0.001}, "a");
  contourOn(square(0, 0, 100, "B"), MLK_GIVEN, 2, 1, {{40, 40}}, {.given = 0.002}, "b");
  generateStorage();
  check({"rang give 1 3", "laye 2", "retu"});
  EXPECT_EQ(MLCHECKSTATE.layer, 2);
  EXPECT_EQ(MLCHECKSTATE.first, 1);
  EXPECT_EQ(MLCHECKSTATE.last, 1);
  EXPECT_TRUE(MLCHECKSTATE.set);
  const Lines listing = report({"laye 2", "bval", "laye 3", "bval", "disc", "retu"});
  EXPECT_EQ(count(listing, "NR,STRENGTH/UNIT AREA    1  2.00000E-03 [b1]"), 1);
  EXPECT_FALSE(MLCHECKSTATE.set);
  EXPECT_EQ(MLCHECKSTATE.layer, 3);
  EXPECT_EQ(listing.back(), "+++YOU MUST SET THE RANGE FIRST+++");
}

// TOP and BOTT set the VAREL module's switch and the headings; the leaky bed follows LKUP at the
// next pass (upper: the layer above, at most bed 1 in layer 1; lower: at most bed 5).
TEST_F(CheckVarelTest, SwitchesChooseBoundaryAndLeakyBed) {
  model();
  check({"rang give 1", "bott", "basi", "top", "basi", "retu"});
  EXPECT_EQ(count(host().console, "GIVEN VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER    1"), 1);
  EXPECT_EQ(count(host().console, "GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1"), 1);
  EXPECT_TRUE(isTrue(MLSET.TOPSW));
  check({"bott", "retu"});
  EXPECT_FALSE(isTrue(MLSET.TOPSW));
  EXPECT_EQ(MLCHECKSTATE.boundary, 2);

  struct Case {
    std::string switchLine;
    int layer, bed;
    std::string message;
  };
  const std::string upper = "BOUNDARY FOR LEAKY ELEMENTS SET TO THE UPPER BOUNDARY OF THE AQUIFER";
  const std::string lower = "BOUNDARY FOR LEAKY ELEMENTS SET TO THE LOWER BOUNDARY OF THE AQUIFER";
  const Case cases[] = {{"lkup on", 1, 1, upper}, {"lkup on", 3, 2, upper},
                        {"lkup off", 6, 5, lower}, {"lkup off", 2, 2, lower},
                        {"lkup", 4, 4, lower},      {"lkup maybe", 4, 4, lower}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switchLine);
    const Lines out = check({"laye " + std::to_string(c.layer), c.switchLine, "retu"});
    EXPECT_EQ(count(out, c.message), 1);
    EXPECT_EQ(MLCHECKSTATE.leaky, c.bed);
  }
  EXPECT_FALSE(isTrue(MLSET.LKUPSW));
}

// The listings of a given range: control points, values, strengths and discharges with their
// running sum, each element's label last.
TEST_F(CheckVarelTest, ListingsOfAGivenRange) {
  model();
  LFMLSETSTRENGTH(MLCONTELEM(2, given_), 0.5);
  LFMLSETSTRENGTH(MLCONTELEM(3, given_), -0.25);
  const Lines out = report({"rang give 2 3", "basi", "bval", "stre", "disc", "retu"});
  const std::string head = "GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1";
  const double q2 = 0.5 * MLGETGVAL(MLPTINDEX(2, given_));
  const double q3 = -0.25 * MLGETGVAL(MLPTINDEX(3, given_));
  const float sum = static_cast<float>(q2) + static_cast<float>(q3);
  const Lines expected = {
      head,
      "NR    2 X,Y   5.00000E+01  5.00000E+01 [g2]",
      "NR    3 X,Y   8.00000E+01  3.00000E+01 [g3]",
      head,
      "NR,STRENGTH/UNIT AREA    2  1.00000E-03 [g2]",
      "NR,STRENGTH/UNIT AREA    3  1.00000E-03 [g3]",
      head,
      "PT NR       2 X,Y   5.00000E+01  5.00000E+01",
      "STRENGTH   5.00000E-01[g2]",
      "PT NR       3 X,Y   8.00000E+01  3.00000E+01",
      "STRENGTH  -2.50000E-01[g3]",
      head,
      "NR,Q,QSUM    2 " + e13(q2) + e13(q2) + " [g2]",
      "NR,Q,QSUM    3 " + e13(q3) + e13(sum) + " [g3]"};
  EXPECT_EQ(out, expected);
  EXPECT_NE(MLGETGVAL(MLPTINDEX(2, given_)), 0.0);
}

// The constant kind: STRE, BVAL and DENS write the discharge listing, BASI, CONT and CAPG refuse
// it.
TEST_F(CheckVarelTest, ConstantKindListsDischargesOnly) {
  model();
  const int c = MLADDCONTOUR(1, square(400, 0, 50, "C"), 1, MLK_GIVEN);
  push({.kind = -1, .layer = 1, .boundary = 1, .contour = c, .point = {420, 20},
        .given = 0.002, .label = "[k1]"});
  generateStorage();
  const double q = 0.002 * MLGETSIDEVAL(c);
  ASSERT_NE(q, 0.0);
  const std::string head = "CONSTANT GIVEN ELEMENTS ON THE UPPER BOUNDARY OF LAYER    1";
  const std::string line = "NR,STR,Q,QSUM    1 " + e13(0.002) + e13(q) + e13(q) + " [k1]";
  const std::string refused = "+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++";
  EXPECT_EQ(report({"rang cons 1", "disc", "stre", "bval", "dens 1 1", "basi", "cont",
                    "capg 1 1", "retu"}),
            (Lines{head, line, head, line, head, line, head, line, refused, refused, refused}));
}

// The values of the other kinds: resistance (an element of a parameter-estimation contour only
// says so), multi-resistance and leaky.
TEST_F(CheckVarelTest, ValuesOfEachKind) {
  twoLayers();
  const int r = contourOn(square(0, 0, 100, "R"), MLK_RES, 1, 1, {{50, 50}, {60, 60}},
                          {.thickness = 2.0, .resist = 100.0, .head = 25.0}, "r");
  LFMLSETCONTPAREST(r, LTRUE);
  contourOn(square(200, 0, 100, "S"), MLK_RES, 1, 1, {{250, 50}},
            {.thickness = 3.0, .resist = 50.0, .head = 21.0}, "s");
  const int m = contourOn(square(0, 200, 100, "M"), MLK_MRES, 1, 2, {{50, 250}}, {}, "m");
  const int em = MLGETNELEM();
  ASSERT_EQ(MLGETCONT(em), m);
  LFMLSETRESIST(em, 1, 10.0);
  LFMLSETRESIST(em, 2, 20.0);
  LFMLSETHEAD(em, 1, 11.0);
  LFMLSETHEAD(em, 2, 12.0);
  LFMLSETSEPHEAD(em, 13.0);
  LFMLSETTHICK(em, 4.0);
  contourOn(square(0, 400, 100, "L"), MLK_LEAKY, 2, 1, {{50, 450}},
            {.porosity = 0.25, .resist = 80.0}, "l");
  const Lines res = report({"rang resi 1 3", "bval", "retu"});
  EXPECT_EQ(res, (Lines{"RESISTANCE VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1",
                        "POINT USED FOR PARAMETER OPTIMIZATION",
                        "POINT USED FOR PARAMETER OPTIMIZATION",
                        "NR,RESIST,HEAD,THICK    3  5.00000E+01  2.10000E+01  3.00000E+00",
                        "                         [s1]"}));
  const Lines mres = report({"bott", "rang mres 1", "bval", "top", "retu"});
  EXPECT_EQ(mres, (Lines{"MULTI-RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER    1",
                         "NR,RESIST1,RESIST2        1  1.00000E+01  2.00000E+01 [m1]",
                         "   HEAD1  ,HEAD2             1.10000E+01  1.20000E+01",
                         "   SEP.HEAD,THICKNESS        1.30000E+01  4.00000E+00"}));
  const Lines leaky = report({"lkup off", "rang leak 1", "bval", "retu"});
  EXPECT_EQ(count(leaky, "LEAKY ELEMENT ON THE LOWER BOUNDARY OF LAYER    1"), 1);
  EXPECT_EQ(count(leaky, "NR,RESISTIVITY,POROSITY    1  8.00000E+01  2.50000E-01 [l1]"), 1);
}

// POLY prints a BN polygon once for a run of elements on it, also when they belong to two
// contours; a polygon met again after another one is printed again.
TEST_F(CheckVarelTest, PolygonsOfTheRange) {
  aquifer();
  const int p = square(0, 0, 100, "SQ");
  const int q = square(200, 0, 100, "Q");
  contourOn(p, MLK_GIVEN, 1, 1, {{20, 20}}, {.given = 0.001}, "a");
  contourOn(p, MLK_GIVEN, 1, 1, {{50, 50}}, {.given = 0.001}, "b");
  contourOn(q, MLK_GIVEN, 1, 1, {{250, 50}}, {.given = 0.001}, "c");
  contourOn(p, MLK_GIVEN, 1, 1, {{60, 60}}, {.given = 0.001}, "d");
  generateStorage();
  const Lines out = report({"rang give 1 4", "poly", "retu"});
  EXPECT_EQ(count(out, "POLYGON NUMBER "), 3);
  EXPECT_EQ(out.front(), "POLYGON NUMBER     1; NUMBER OF SIDES     4 STRENGTH " +
                             e13(MLGETCONTSTR(1)));
  EXPECT_EQ(count(out, "POLYGON NUMBER     3; NUMBER OF SIDES     4"), 1);
  EXPECT_EQ(count(out, "POLYGON NUMBER     4; NUMBER OF SIDES     4"), 1);
  EXPECT_EQ(count(out, "NODE NR     3 X   1.00000E+02 Y   1.00000E+02"), 2);
  EXPECT_EQ(out.size(), 15u);
}

// CDIS: per contour the constant element's discharge or the cone strengths times their weights
// plus the uniform strength times the side value, with the running sum; bad ranges refused.
TEST_F(CheckVarelTest, ContourDischarges) {
  model();
  const int c = MLADDCONTOUR(1, square(400, 0, 50, "C"), 1, MLK_GIVEN);
  push({.kind = -1, .layer = 1, .boundary = 1, .contour = c, .point = {420, 20},
        .given = 0.002, .label = "[k1]"});
  generateStorage();
  for (int k = 1; k <= 3; ++k) LFMLSETSTRENGTH(MLCONTELEM(k, given_), 0.1 * k);
  LFMLSETCONTSTR(given_, 0.003);
  double q1 = 0.003 * MLGETSIDEVAL(given_);
  for (int k = 1; k <= 3; ++k) q1 += 0.1 * k * MLGETGVAL(MLPTINDEX(k, given_));
  const double q2 = MLGETCONTSTR(2) * MLGETSIDEVAL(2);
  const double q3 = 0.002 * MLGETSIDEVAL(c);
  const float s2 = static_cast<float>(q1) + static_cast<float>(q2);
  const float s3 = s2 + static_cast<float>(q3);
  EXPECT_EQ(report({"cdis 1 3", "cdis 2", "retu"}),
            (Lines{"  POLYGON NR.  DISCHARGE    CUMULATIVE DISCHARGE",
                   "     1       " + e13(q1) + e13(q1), "     2       " + e13(q2) + e13(s2),
                   "     3       " + e13(q3) + e13(s3),
                   "  POLYGON NR.  DISCHARGE    CUMULATIVE DISCHARGE",
                   "     2       " + e13(q2) + e13(q2)}));
  const std::string param = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++";
  EXPECT_EQ(report({"cdis 2 1", "cdis 4", "cdis 1 4", "cdis", "cdis 0 1", "retu"}),
            (Lines{"+++END ADDRESS MUST BE LESS THAN STARTING ADDRESS+++",
                   "+++STARTING ADDRESS OUT OF RANGE; THERE ARE ONLY      3 POLYGONS+++",
                   "+++END ADDRESS OUT OF RANGE; THERE ARE ONLY      3 POLYGONS+++", param,
                   param}));
}

// INPU sets a given strength (or constant element 1's) and generates again; numbers that
// address no element, and a strength beyond its bound, are refused with nothing stored, and the
// program goes on.
TEST_F(CheckVarelTest, StrengthInput) {
  model();
  const std::string param = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++";
  const double constant = MLGETCONSTSTR(1), beyond = MLGETGIVENSTR(5);
  check({"inpu 2 0.005", "retu"});
  EXPECT_EQ(host().errors, Lines{});
  EXPECT_EQ(MLGETGIVENSTR(2), 0.005);
  EXPECT_TRUE(mlGenerationValid());
  EXPECT_EQ(report({"inpu 2000000000 1", "inpu 5 1", "inpu 0 1", "inpu -3 1", "inpu 2",
                    "inpu 2 1e20", "retu"}),
            (Lines{param, param, param, param, param, param}));
  EXPECT_EQ(MLGETGIVENSTR(5), beyond);
  EXPECT_EQ(MLGETCONSTSTR(1), constant);
  EXPECT_EQ(MLGETGIVENSTR(2), 0.005);
  const int c = MLADDCONTOUR(1, square(400, 0, 50, "C"), 1, MLK_GIVEN);
  push({.kind = -1, .layer = 1, .boundary = 1, .contour = c, .point = {420, 20}, .given = 0.002});
  check({"inpu 0 0.004", "retu"});
  EXPECT_EQ(host().errors, Lines{});
  EXPECT_EQ(MLGETCONSTSTR(1), 0.004);
}

// LAYO draws the layer's contours and reads a pause line; without elements it only starts a
// page (the next line is a command again).
TEST_F(CheckVarelTest, LayoutPausesOnlyWithElements) {
  aquifer();
  EXPECT_EQ(count(check({"layo", "summ", "retu"}), "VAREL SUMMARY"), 1);
  model();
  EXPECT_EQ(count(check({"layo", "summ", "retu"}), "VAREL SUMMARY"), 0);
  EXPECT_EQ(count(check({"help", "retu"}), "OrVaChck.hlp"), 1);
}
