#include "core/aquifer/aqinput.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bnstore.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"

using namespace core;

namespace {

const std::string kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++";
const std::string kIllegal = "+++ ILLEGAL COMMAND IN AQUIFER +++";

class AqInputTest : public AqTest {
 protected:
  // Runs the module on these lines, which must end it.
  void run(std::initializer_list<std::string> lines) {
    for (const auto& l : lines) script({l});
    AQINPUT(WORK1, NBASE, WORK2, NWORK2);
    EXPECT_TRUE(host().script.empty());
  }
  const std::vector<std::string>& errors() { return host().errors; }
};

}  // namespace

TEST_F(AqInputTest, TwoLayerSystemAndTheRefusedValues) {
  run({"LAYE 2", "BASE -30", "PERM 5", "THIC 15", "PORO 0.25", "LAYE 1", "perm 10", "THIC 20",
       "LAYE 0", "PERM -1", "THIC 0", "PERM", "PERM x", "FOO", "RETU"});
  const AqData& a = AQDATA;
  EXPECT_EQ(a.NLAYERS, 2);
  EXPECT_EQ(GETLAYER(), 1);
  const double expected[][4] = {{10.0, 20.0, 0.0, 0.3}, {5.0, 15.0, -30.0, 0.25}};
  for (int j = 1; j <= 2; ++j) {
    EXPECT_EQ(a.KLAYER[j], expected[j - 1][0]) << j;
    EXPECT_EQ(a.HLAYER[j], expected[j - 1][1]) << j;
    EXPECT_EQ(a.BLAYER[j], expected[j - 1][2]) << j;
    EXPECT_EQ(a.PORLAYER[j], expected[j - 1][3]) << j;
    EXPECT_TRUE(isTrue(a.LAYERSET[j])) << j;
  }
  EXPECT_EQ(a.SEPTHICK[1], 15.0);
  EXPECT_FALSE(isTrue(a.LAYERSET[3]));
  EXPECT_EQ(a.NAQDATA, 0);
  // LAYE 0, PERM -1, THIC 0, PERM, PERM x, FOO.
  EXPECT_EQ(errors(),
            (std::vector<std::string>{kMissing, kMissing, kMissing, kMissing, kIllegal, kIllegal}));
}

// A layer the model cannot hold is refused and the layer kept: no empty layers are added, so
// the module's RETU is taken and the lines after it are read.
TEST_F(AqInputTest, LayerAboveSixIsRefusedAndTheLayerKept) {
  run({"THIC 5", "LAYE 9", "THIC 4", "RETU"});
  EXPECT_EQ(GETLAYER(), 1);
  EXPECT_EQ(AQDATA.NLAYERS, 1);
  EXPECT_EQ(AQDATA.HLAYER[1], 4.0);
  EXPECT_EQ(errors(), std::vector<std::string>{
                          "+++LAYER   9 REFUSED: THE MODEL HOLDS AT MOST 6 LAYERS; LAYER 1 KEPT+++"});
  // The last layer the model holds is taken, the layers above it added.
  run({"LAYE 6", "RETU"});
  EXPECT_EQ(GETLAYER(), 6);
  EXPECT_EQ(AQDATA.NLAYERS, 6);
}

TEST_F(AqInputTest, PropertyPolygonsAndTheirDataPoints) {
  const int a = rect(0, 0, 10, 10, "A");
  // A second POLY of the same key and layer keeps its property polygon.
  run({"POLY A", "PERM 0 0 5", "THIC 0 0 20", "POLY A", "PORO 1 1 0.2", "PERM 1 1", "RETU"});
  const AqData& d = AQDATA;
  EXPECT_EQ(d.AQPOLYCOUNT, 2);
  ASSERT_EQ(d.NAQPOLY, 1);
  EXPECT_EQ(d.AQPOLYBN[1], a);
  EXPECT_EQ(d.AQPOLYNDATA[1], 3);
  EXPECT_EQ(d.NAQDATA, 3);  // the point without a value is discarded
  EXPECT_EQ(errors(), std::vector<std::string>{kMissing});
  EXPECT_EQ(d.AQDATAKIND[2], 2);
  EXPECT_EQ(d.AQDATAPOS[3], cdouble(1, 1));
  aqEnsureTree();  // built for its first reader
  EXPECT_EQ(d.AQPOLYK[1], 5.0);
  EXPECT_EQ(d.AQPOLYPOR[1], 0.2);

  // A later visit without POLY joins the last polygon; another layer gets a polygon of its own.
  run({"PERM 2 2 7", "LAYE 2", "PERM 3 3 8", "GLOB", "PERM 5", "RETU"});
  ASSERT_EQ(d.NAQPOLY, 2);
  EXPECT_EQ(d.AQPOLYNDATA[1], 4);
  EXPECT_EQ(d.AQPOLYLAYER[1], 1);
  EXPECT_EQ(d.AQPOLYLAYER[2], 2);
  EXPECT_EQ(d.AQPOLYBN[2], a);
  EXPECT_EQ(d.AQDATALAYER[5], 2);
  EXPECT_EQ(d.KLAYER[2], 5.0);
  EXPECT_EQ(d.NAQDATA, 5);
  aqEnsureTree();
  EXPECT_EQ(d.AQPOLYK[1], 7.0);  // the value typed last
}

TEST_F(AqInputTest, PolygonSelectionAndItsRefusals) {
  const int a = rect(0, 0, 10, 10, "A");
  run({"POLY nokey", "POLY", "RETU", "POLY", "INPUT B", "20 0", "30 0", "25 5", "RETU", "POLY inf",
       "RETU"});
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++POLYGON WITH KEY nokey                            NOT FOUND+++",
                          kMissing, kIllegal}));
  EXPECT_EQ(AQDATA.AQCURPOLY, 0);  // the infinite aquifer
  EXPECT_EQ(AQDATA.AQPOLYCOUNT, 2);
  EXPECT_EQ(BNGETNPOLY(), a + 1);

  run({"POLY", "INPUT C", "40 0", "50 0", "45 5", "RETU", "BASE 41 1 -3", "RETU"});
  EXPECT_EQ(AQDATA.AQPOLYBN[1], a + 2);
  EXPECT_EQ(AQDATA.AQCURPOLY, a + 2);
}

TEST_F(AqInputTest, CapacitiesAndReset) {
  rect(0, 0, 10, 10, "A");
  AQDATA.AQPOLYCOUNT = MAXAQPOLY;
  run({"POLY A", "RETU"});
  EXPECT_EQ(errors(), std::vector<std::string>{"+++MAXIMUM NUMBER OF CONTOURS  300 EXCEEDED+++"});
  EXPECT_EQ(AQDATA.AQPOLYCOUNT, MAXAQPOLY);

  // RESET clears the count of POLY commands with the rest of the family.
  host().clearOutput();
  run({"RESE", "YES", "POLY A", "PERM 1 1 3", "RETU"});
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(AQDATA.AQPOLYCOUNT, 1);
  EXPECT_EQ(AQDATA.NAQPOLY, 1);

  // A full table of data points refuses the next one, and makes no polygon for it.
  AQDATA.NAQDATA = MAXAQDATA;
  run({"POLY A", "THIC 2 2 9", "RETU"});
  EXPECT_EQ(errors(), std::vector<std::string>{
                          "+++NUMBER OF DATA POINTS EXCEEDS MAX. (4000); LAST ENTRY VOID +++"});
  EXPECT_EQ(AQDATA.NAQDATA, MAXAQDATA);
  EXPECT_EQ(AQDATA.NAQPOLY, 1);
}

TEST_F(AqInputTest, NegativeSeparatingBoundaryKeepsTheModuleAndSystemBaseShifts) {
  run({"BASE 0", "LAYE 2", "BASE -5", "RETU", "BASE -20", "SYSB -100", "RETU"});
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN",
                          "AQUIFER  1 WITH BASE AT   0.00000E+00 AND",
                          "AQUIFER  2 WITH BASE AT  -5.00000E+00 AND THICKNESS   1.00000E+01"}));
  EXPECT_EQ(AQDATA.BLAYER[2], -100.0);
  EXPECT_EQ(AQDATA.BLAYER[1], -80.0);
  // The system base stays in force: the next RETURN shifts the stack again.
  run({"BASE -90", "RETU"});  // layer 2, the active layer
  EXPECT_EQ(AQDATA.BLAYER[2], -100.0);
  EXPECT_EQ(AQDATA.BLAYER[1], -90.0);
}

TEST_F(AqInputTest, SwitchesAndGuiSettings) {
  // The window's start values: automatic doublets on, order 6, overspecification 4.
  EXPECT_TRUE(host().autoDoublets);
  EXPECT_EQ(host().doubletOrder, 6);
  EXPECT_EQ(host().overspec, 4);
  run({"SOLV OFF", "ORDE 3", "OVER 2", "AUTO OFF", "COMM", "RETU"});
  EXPECT_FALSE(isTrue(AQDATA.AQCONSTON));
  EXPECT_EQ(host().doubletOrder, 3);
  EXPECT_EQ(host().overspec, 2);
  EXPECT_FALSE(host().autoDoublets);
  run({"SOLV ON", "AUTO ON", "SOLV", "RETU"});
  EXPECT_TRUE(isTrue(AQDATA.AQCONSTON));
  EXPECT_TRUE(host().autoDoublets);
  EXPECT_EQ(errors(), std::vector<std::string>{kMissing});
}

// ORDE outside the doublets' orders 1..6 is refused as DOUBLET refuses it, and the order stays,
// named in a note.
TEST_F(AqInputTest, OrderOutsideTheDoubletsOrdersIsRefusedAndKept) {
  const std::string refused = "+++THE ORDER MUST LIE BETWEEN  1 AND  6; NOT CHANGED+++";
  const std::string kept = "+++NOTE: THE AUTOMATIC DOUBLETS KEEP ORDER 3+++";
  const struct {
    const char* line;
    int order;  // after ORDE 3 and the line
  } cases[] = {{"ORDE 1", 1}, {"ORDE 6", 6}, {"ORDE 0", 3}, {"ORDE 7", 3}, {"ORDE 12", 3},
               {"ORDE -1", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    host().errors.clear();
    run({"ORDE 3", c.line, "RETU"});
    EXPECT_EQ(host().doubletOrder, c.order);
    const std::vector<std::string> expected =
        c.order == 3 ? std::vector<std::string>{refused, kept} : std::vector<std::string>{};
    EXPECT_EQ(errors(), expected);
  }
}

TEST_F(AqInputTest, MeasuredHeadsAreFittedAtReturn) {
  rect(-200, -200, 200, 200, "field");
  run({"MHEA", "RETU"});  // before any POLY: refused, and RETURN still leaves
  EXPECT_EQ(errors(), std::vector<std::string>{
                          "+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++"});
  host().clearOutput();
  run({"POLY field", "DELT 0.7", "MHEA", "0 0 10", "100 0 20 [east]", "RETU"});
  const AqMheadData& m = AQMHEADDATA;
  ASSERT_EQ(m.NMH, 2);
  EXPECT_EQ(m.MHDELTA[2], 0.7);
  EXPECT_NEAR(AQMHEADPOT(1, {50, 0}), 15.0, 1e-10);
  EXPECT_NEAR(AQMHEADPOT(1, {100, 0}), 20.0, 1e-10);
  host().clearOutput();
  run({"MHEA", "RETU"});  // no points: the polygon is dropped, and RETURN leaves
  EXPECT_EQ(errors(), std::vector<std::string>{"+++NO POINTS WERE ENTERED, PROCESSING ABORTED+++"});
  EXPECT_EQ(m.NMHPOLY, 1);
}
