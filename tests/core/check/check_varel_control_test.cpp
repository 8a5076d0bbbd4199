#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/check/check.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/modelstate.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlcontrib.h"
#include "varel_check_fixture.h"

using namespace core;

using Lines = std::vector<std::string>;

namespace {

// The numbers of a report row (up to its label).
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('[')));
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// The row that ends with this label.
std::vector<double> rowOf(const Lines& lines, const std::string& label) {
  for (const std::string& l : lines)
    if (l.size() >= label.size() && l.compare(l.size() - label.size(), label.size(), label) == 0)
      return numbers(l);
  return {};
}

}  // namespace

class CheckVarelControlTest : public VarelCheckTest {
 protected:
  // CHECK's CONT: every family's report.
  Lines checkAll() {
    host().clearOutput();
    host().script.push_back("cont");
    host().script.push_back("retu");
    try {
      CHECKINPUT();
    } catch (const host::EndOfInput&) {
    }
    return host().console;
  }
  // A resistance contour of one control point at (50, 50) on the square (0,0)-(100,100).
  void resistanceModel(const std::string& thickness, const std::string& solve) {
    aquifer(thickness);
    contourOn(square(0, 0, 100, "SQ"), MLK_RES, 1, 1, {{50, 50}},
              {.thickness = 1.0, .resist = 100.0, .head = 25.0}, "sq");
    generateStorage();
    runMain({solve});
  }
};

// Given strengths are met at every control point: the computed flux of the given contour equals
// the strength given there.
TEST_F(CheckVarelControlTest, GivenStrengthsAreMet) {
  aquifer();
  contourOn(square(0, 0, 100, "SQ"), MLK_GIVEN, 1, 1, {{20, 20}, {50, 50}, {80, 30}},
            {.given = 0.0}, "g");
  LFMLSETGIVENSTR(1, 0.001);
  LFMLSETGIVENSTR(2, 0.002);
  LFMLSETGIVENSTR(3, 0.003);
  generateStorage();
  runMain({"SOLV"});
  const Lines out = checkAll();
  EXPECT_EQ(count(out, "CONTROL POINTS FOR VAREL ELEMENTS"), 1);
  EXPECT_EQ(count(out, "GIVEN ELEMENTS  LAYER=    1 BOUNDARY= top"), 1);
  EXPECT_EQ(count(out, "   XCONTROL     YCONTROL    GIVEN STR.  COMPUTED STR."), 1);
  const cd points[] = {{20, 20}, {50, 50}, {80, 30}};
  for (int k = 0; k < 3; ++k) {
    const double given = 0.001 * (k + 1);
    EXPECT_NEAR(MLLEAKGIVEN(1, 1, points[k], 0.0), given, 1e-6 * given);
    const std::string row = fmtE(static_cast<float>(points[k].real()), 13, 5) +
                            fmtE(static_cast<float>(points[k].imag()), 13, 5) +
                            fmtE(static_cast<float>(given), 13, 5);
    ASSERT_EQ(count(out, row), 1) << row;
    for (const std::string& l : out) {
      if (l.rfind(row, 0) == 0) {
        EXPECT_NEAR(numbers(l)[3], given, 1e-5 * given);
      }
    }
  }
}

// The resistance condition after the solve: head difference = leakage x resistance, confined
// and (after ITERATE) unconfined.
TEST_F(CheckVarelControlTest, ResistanceConditionMetConfined) {
  resistanceModel("10", "SOLV");
  const Lines out = report({"rang resi 1", "cont", "retu"});
  EXPECT_EQ(count(out, "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    1 BOUNDARY= top"), 1);
  EXPECT_EQ(count(out, "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK"), 1);
  const auto row = rowOf(out, "[sq1]");
  ASSERT_EQ(row.size(), 5u);
  EXPECT_GT(std::fabs(row[4]), 1e-5);
  EXPECT_NEAR(row[2], row[3], 1e-4 * std::fabs(row[3]));
  EXPECT_NEAR(row[3], 100.0 * row[4], 1e-5 * std::fabs(row[3]));
  EXPECT_NEAR(row[2], SPHEADD(1, {50, 50}) - 25.0, 1e-5 * std::fabs(row[2]));
}

TEST_F(CheckVarelControlTest, ResistanceConditionMetUnconfined) {
  resistanceModel("30", "ITER 0.001");
  const auto row = rowOf(checkAll(), "[sq1]");
  ASSERT_EQ(row.size(), 5u);
  EXPECT_LT(SPHEADD(1, {50, 50}), 30.0);
  EXPECT_NEAR(row[2], row[3], 1e-3 * std::fabs(row[3]));
}

// On the bottom the difference is given minus computed head.
TEST_F(CheckVarelControlTest, BottomDifferenceIsGivenMinusComputed) {
  aquifer();
  contourOn(square(0, 0, 100, "SQ"), MLK_RES, 1, 2, {{50, 50}},
            {.thickness = 1.0, .resist = 100.0, .head = 12.0}, "b");
  generateStorage();
  runMain({"SOLV"});
  const Lines out = checkAll();
  EXPECT_EQ(count(out, "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    1 BOUNDARY= bottom"), 1);
  const auto row = rowOf(out, "[b1]");
  ASSERT_EQ(row.size(), 5u);
  EXPECT_NEAR(row[2], 12.0 - SPHEADD(1, {50, 50}), 1e-5 * std::fabs(row[2]));
  EXPECT_NEAR(row[2], row[3], 1e-4 * std::fabs(row[3]));
}

// CONT of VAREL CHECK reports only its selection: positions 2 and 3 of the resistance elements
// on the bottom of layer 2, under the title; another mode repeats the selection, mode 0 reports
// everything.
TEST_F(CheckVarelControlTest, SelectionOfTheCheck) {
  twoLayers();
  contourOn(square(0, 0, 100, "G"), MLK_GIVEN, 1, 1, {{50, 50}}, {.given = 0.001}, "g");
  contourOn(square(0, 200, 300, "R"), MLK_RES, 2, 2, {{50, 250}, {150, 250}, {250, 250}},
            {.thickness = 1.0, .resist = 100.0, .head = 15.0}, "r");
  generateStorage();
  const Lines out = report({"laye 2", "bott", "rang resi 2 3", "cont", "top", "retu"});
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0], "CONTROL POINTS FOR VAREL ELEMENTS");
  EXPECT_EQ(out[1], "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    2 BOUNDARY= bottom");
  EXPECT_EQ(rowOf(out, "[r1]").size(), 0u);
  EXPECT_EQ(rowOf(out, "[r2]").size(), 5u);
  EXPECT_EQ(rowOf(out, "[r3]").size(), 5u);
  host().clearOutput();
  MLCHECKCONTROL(1);
  EXPECT_EQ(host().console, out);
  host().clearOutput();
  MLCHECKCONTROL(0);
  EXPECT_EQ(count(host().console, "GIVEN ELEMENTS  LAYER=    1 BOUNDARY= top"), 1);
  EXPECT_EQ(rowOf(host().console, "[r1]").size(), 5u);
}

// Leaky elements between two layers: upper minus lower head against leakage x resistance after
// the solve; with one layer there is no leaky table.
TEST_F(CheckVarelControlTest, LeakyConditionMet) {
  twoLayers();
  contourOn(square(0, 0, 100, "L"), MLK_LEAKY, 2, 1, {{50, 50}}, {.resist = 50.0}, "l");
  generateStorage();
  runMain({"SOLV"});
  const Lines out = checkAll();
  EXPECT_EQ(count(out, "LEAKY ELEMENTS:  LAYER=    1 BOUNDARY= bottom"), 1);
  const auto row = rowOf(out, "[l1]");
  ASSERT_EQ(row.size(), 5u);
  EXPECT_NEAR(row[2], SPHEAD(2, {50, 50}) - SPHEAD(1, {50, 50}), 1e-5 * std::fabs(row[2]));
  EXPECT_NEAR(row[2], row[3], 1e-3 * std::fabs(row[3]));
}

// A parameter-estimation contour gives its estimation points once for a run of its elements,
// and its elements no rows.
TEST_F(CheckVarelControlTest, EstimationPointsOncePerContour) {
  aquifer();
  const int c = contourOn(square(0, 0, 100, "P"), MLK_RES, 1, 1, {{30, 30}, {60, 60}},
                          {.thickness = 1.0, .resist = 100.0, .head = 25.0}, "p");
  contourOn(square(200, 0, 100, "Q"), MLK_RES, 1, 1, {{250, 50}},
            {.thickness = 1.0, .resist = 100.0, .head = 25.0}, "q");
  LFMLSETCONTPAREST(c, LTRUE);
  LFMLSETPAIND(1, c);
  LFMLSETPAPTR(1, 1, c);
  LFMLSETZPA({10, 20}, 1);
  LFMLSETPAHEAD(22.5, 1);
  LFMLSETPALAYER(1, 1);
  const Lines out = checkAll();
  EXPECT_EQ(count(out, "RESISTIVITY PARAMETER ESTIMATION POINT AT   1.00000D+01  2.00000D+01"),
            1);
  EXPECT_EQ(count(out, "IN LAYER    1"), 1);
  EXPECT_EQ(count(out, "EXPECTED HEAD=   2.25000D+01 COMPUTED HEAD= " +
                           fmtE(SPHEADD(1, {10, 20}), 13, 5, 'D')),
            1);
  EXPECT_EQ(rowOf(out, "[p1]").size(), 0u);
  EXPECT_EQ(rowOf(out, "[q1]").size(), 5u);
}

// Storage elements: at step 0 the first table has an empty line and the second the step's rate
// and specific yield; at a later step the balance of the step; past the series (76 steps)
// headings only.
TEST_F(CheckVarelControlTest, TransientTables) {
  aquifer();
  contourOn(square(0, 0, 100, "S"), MLK_STOR, 1, 1, {{30, 40}}, {}, "s");
  const int e = MLGETNELEM(), m = 7;
  MLSTOR.NSTORL[1] = 1;
  MLSTOR.STORELEM[1][1] = e;
  MLSTOR.STORINDEX[1][1] = m;
  MLSTOR.STORSY[m][0] = 0.2;
  MLSTOR.STORSY[m][1] = 0.3;
  MLSTOR.STOREXTR[m][0] = 0.01;
  MLSTOR.STOREXTR[m][1] = 0.02;
  MLSTOR.STORSTRHIST[m][0] = 0.004;
  MLSTOR.STORSTRHIST[m][1] = 0.005;
  MLSTOR.STORHEADHIST[m][0] = 19.0;
  generateStorage();
  const std::string h1 = "   XCONTROL     YCONTROL     DFI/DT   EXTRACTION/SPYIELD";
  const std::string h2 = "   XCONTROL     YCONTROL   G.EXTR.RATE SPECIFIC YIELD";
  const std::string title = "TRANSIENT ELEMENTS:  LAYER=    1";
  const std::string xy = "  3.00000E+01  4.00000E+01";

  SETISTEP(0);
  Lines out = report({"rang stor 1", "cont", "retu"});
  EXPECT_EQ(out, (Lines{"CONTROL POINTS FOR VAREL ELEMENTS", title, h1, " ", title, h2,
                        xy + "  1.00000E-02  2.00000E-01 [s1]"}));

  SETTSTEP(10.0);
  SETTIME(10.0);
  SETISTEP(1);
  host().clearOutput();
  MLCHECKCONTROL(0);
  const double dfidt = (SPHEADD(1, {30, 40}) - 19.0) / 10.0;
  const double ratio = ((0.005 + 0.004) - (0.02 + 0.01)) * 0.5 / ((0.3 + 0.2) * 0.5);
  EXPECT_EQ(host().console,
            (Lines{"CONTROL POINTS FOR VAREL ELEMENTS", title, h1,
                   xy + fmtE(static_cast<float>(dfidt), 13, 5) +
                       fmtE(static_cast<float>(ratio), 13, 5) + " [s1]",
                   title, h2, xy + "  2.00000E-02  3.00000E-01 [s1]"}));

  SETISTEP(80);
  host().clearOutput();
  MLCHECKCONTROL(0);
  EXPECT_EQ(host().console, (Lines{"CONTROL POINTS FOR VAREL ELEMENTS", title, h1, title, h2}));
  const Lines values = report({"bval", "retu"});
  EXPECT_EQ(values, Lines{"STORAGE ELEMENTS IN LAYER    1"});
  SETISTEP(1);
  EXPECT_EQ(count(report({"bval", "retu"}),
                  "   1   1  3.00000D-01  2.00000D-02 [s1]"),
            1);
  SETISTEP(0);
}

// Variable density active in the layer: the FIDIFDENSCOR heading, and the transient tables end
// at that layer.
TEST_F(CheckVarelControlTest, DensityLayer) {
  aquifer();
  contourOn(square(0, 0, 100, "R"), MLK_RES, 1, 1, {{50, 50}},
            {.thickness = 1.0, .resist = 100.0, .head = 25.0}, "r");
  contourOn(square(200, 0, 100, "S"), MLK_STOR, 1, 1, {{230, 40}}, {}, "s");
  MLSTOR.NSTORL[1] = 1;
  MLSTOR.STORELEM[1][1] = MLGETNELEM();
  MLSTOR.STORINDEX[1][1] = 1;
  VDDATA.LVDACTIVE[1] = LTRUE;
  const Lines out = checkAll();
  EXPECT_EQ(count(out, "   XCONTROL     YCONTROL FIDIFDENSCOR  LEAK*RESIS   LEAK"), 1);
  EXPECT_EQ(count(out, "TRANSIENT ELEMENTS"), 0);
  VDDATA.LVDACTIVE[1] = LFALSE;
}

// The summary counts per layer, boundary and kind; an empty store gives the fixed lines and no
// control-point report at all.
TEST_F(CheckVarelControlTest, Summary) {
  aquifer();
  EXPECT_EQ(report({"summ", "retu"}),
            (Lines{"VAREL SUMMARY",
                   "TOTAL NUMBER OF VAREL ELEMENTS                              :   0",
                   "TOTAL NUMBER OF POLYGONS                                     :   0",
                   "MAXIMUM NUMBER OF VAREL ELEMENTS                            :2000"}));
  host().clearOutput();
  MLCHECKCONTROL(0);
  EXPECT_EQ(host().console, Lines{});

  twoLayers();
  const int g = contourOn(square(0, 0, 100, "G"), MLK_GIVEN, 1, 1, {{50, 50}, {60, 60}},
                          {.given = 0.001}, "g");
  push({.kind = -1, .layer = 1, .boundary = 1, .contour = g, .point = {40, 40}, .given = 0.001});
  contourOn(square(0, 200, 100, "R"), MLK_RES, 2, 2, {{50, 250}}, {.resist = 10.0}, "r");
  contourOn(square(0, 400, 100, "M"), MLK_MRES, 1, 1, {{50, 450}}, {}, "m");
  contourOn(square(0, 600, 100, "L"), MLK_LEAKY, 2, 1, {{50, 650}}, {.resist = 10.0}, "l");
  MLSTOR.NSTORL[2] = 3;
  EXPECT_EQ(report({"summ", "retu"}),
            (Lines{"VAREL SUMMARY",
                   "TOTAL NUMBER OF VAREL ELEMENTS                              :   6",
                   "TOTAL NUMBER OF POLYGONS                                     :   4",
                   "  IN LAYER    1 WITH GIVEN CONSTANT INFILTRATION   AT TOP    :   1",
                   "  IN LAYER    1 WITH GIVEN INFILTRATION SPECIFIED  AT TOP    :   2",
                   "  IN LAYER    1 WITH MULTI-RESISTIVITY SPECIFIED AT TOP      :   1",
                   "  IN LAYER    2 WITH STORAGE :   3",
                   "  IN LAYER    2 WITH RESISTIVITY SPECIFIED AT BOTTOM         :   1",
                   "  IN LAYER    1 WITH LEAKAGE SPECIFIED AT BOTTOM             :   1",
                   "MAXIMUM NUMBER OF VAREL ELEMENTS                            :2000"}));
}
