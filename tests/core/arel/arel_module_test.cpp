#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "arel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/arel/arboxes.h"
#include "core/arel/arinput.h"
#include "core/shell/modelstate.h"
#include "core/shell/readers.h"

using namespace core;

namespace {

class ArelModuleTest : public ArelTest {
 protected:
  std::vector<std::string> errors() {
    std::vector<std::string> e = host().errors;
    host().errors.clear();
    return e;
  }
  void run(std::initializer_list<std::string> lines) {
    script(lines);
    AREAELEMENT();
  }
  static std::string label(int e) {
    LabelText text;
    LABELFROMINTS(ARDATA.ARLABEL[e], text);
    return std::string(text.view());
  }
};

}  // namespace

// The five-line form gives the element of the one-line form; values, label and geometry by kind.
TEST_F(ArelModuleTest, OneLineAndFiveLineFormsGiveTheSameElement) {
  run({"GIVE", "0 0 12 1 11 8 1 7 0.5 [one]", "0 0", "12 1", "11 8", "1 7", "0.5 [five]", "RETU"});
  EXPECT_EQ(errors(), std::vector<std::string>{});
  ASSERT_EQ(ARDATA.NAREL, 2);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(ARDATA.ARZ[1][k], ARDATA.ARZ[2][k]) << k;
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(ARDATA.ARVAL[1][k], ARDATA.ARVAL[2][k]) << k;
  EXPECT_EQ(ARDATA.ARVAL[1][ARV_SIGMA], 0.5f);
  EXPECT_EQ(ARDATA.ARVAL[1][ARV_THICK], 1.0f);
  EXPECT_GT(ARDATA.ARVAL[1][ARV_SCALE], 0.0f);  // geometry computed at RETU
  EXPECT_EQ(ARDATA.ARZ[1][1], cfloat(6, 4));
  EXPECT_EQ(label(1).substr(0, 5), "[one]");
  EXPECT_EQ(label(2).substr(0, 6), "[five]");
}

// Thickness and porosity defaults per bed: taken when absent, a typed thickness becomes the
// default, PORO changes the porosity default; the other kinds' columns.
TEST_F(ArelModuleTest, DefaultsOfThicknessAndPorosity) {
  AQCHKLAYER(2);
  run({"RESI", "0 0 10 0 10 10 0 10 100 20", "20 0 30 0 30 10 20 10 100 21 5",
       "40 0 50 0 50 10 40 10 100 22", "MRES", "0 20 10 20 10 30 0 30 1 2 3 4 5 [m]", "LEAK",
       "0 40 10 40 10 50 0 50 300", "PORO 0.25", "LEAK", "20 40 30 40 30 50 20 50 300",
       "20 60 30 60 30 70 20 70 300 0.1", "RETU"});
  EXPECT_EQ(errors(), std::vector<std::string>{});
  ASSERT_EQ(ARDATA.NAREL, 7);
  const auto& v = ARDATA.ARVAL;
  EXPECT_EQ(v[1][ARV_THICK], 1.0f);
  EXPECT_EQ(v[2][ARV_THICK], 5.0f);
  EXPECT_EQ(v[3][ARV_THICK], 5.0f);
  EXPECT_EQ(v[1][ARV_RES1], 100.0f);
  EXPECT_EQ(v[1][ARV_HEAD1], 20.0f);
  EXPECT_EQ(v[1][ARV_HEAD2], 20.0f);
  EXPECT_EQ(v[4][ARV_RES1], 1.0f);
  EXPECT_EQ(v[4][ARV_RES2], 2.0f);
  EXPECT_EQ(v[4][ARV_SEPHEAD], 3.0f);
  EXPECT_EQ(v[4][ARV_HEAD1], 4.0f);
  EXPECT_EQ(v[4][ARV_HEAD2], 5.0f);
  EXPECT_EQ(v[4][ARV_THICK], 5.0f);
  EXPECT_EQ(label(4).substr(0, 3), "[m]");
  EXPECT_EQ(v[5][ARV_POROSITY], 0.3f);
  EXPECT_EQ(v[6][ARV_POROSITY], 0.25f);
  EXPECT_EQ(v[7][ARV_POROSITY], 0.1f);
  EXPECT_EQ(v[7][ARV_THICK], 1.0f);
  EXPECT_EQ(ARINDEF.ARPORODEF[1], 0.25f);
  EXPECT_EQ(ARINDEF.ARTHICKDEF[1], 5.0f);
  EXPECT_EQ(ARINDEF.ARTHICKDEF[2], 1.0f);
  EXPECT_EQ(ARDATA.ARTYPE[5], ARK_LEAKY);
  EXPECT_EQ(ARDATA.ARBOUND[5], 1);
  EXPECT_EQ(ARDATA.ARNPTRR[1][1], 3);
  EXPECT_EQ(ARDATA.ARNPTRL[1], 3);
}

// Refusals: a bow-tie of a head-dependent kind, a zero-area element, a missing value and a
// word where the label belongs; the bow-tie of given strength is stored.
TEST_F(ArelModuleTest, RefusedEntriesStoreNothing) {
  run({"RESI", "1 0 10 8 0 8 8 3 100 20", "0 0 10 0 20 0 30 0 100 20", "0 0 10 0 10 10 0 10 100",
       "0 0 10 0 10 10 0 10 100 20 junk", "GIVE", "1 0 10 8 0 8 8 3 0.1", "RETU"});
  const std::vector<std::string> want = {
      "+++CONTROL POINT OF AREA ELEMENT OUTSIDE BOUNDARY", "   LAST ENTRY VOID+++",
      "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++", "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++",
      "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++"};
  EXPECT_EQ(errors(), want);
  ASSERT_EQ(ARDATA.NAREL, 1);
  EXPECT_EQ(ARDATA.ARTYPE[1], ARK_GIVEN);
  EXPECT_FALSE(isTrue(ARDATA.ARCONVEX[1]));
}

// LEAK in layer 1 with LKUP ON warns once and goes to bed 1, refused while layer 1 is the
// lowest (no layer is made for it) and taken once layer 2 is there; in layer 6 with LKUP OFF
// the top warning and bed 5.
TEST_F(ArelModuleTest, LeakyBedsAtTheEnds) {
  const std::vector<std::string> bottom = {
      "+++THE CURRENT LAYER NUMBER IS 1; LEAKY ELEMENTS CAN BE ONLY AT THE BOTTOM",
      "   ELEMENTS WILL BE ENTERED AT THE BOTTOM+++"};
  run({"LKUP ON", "LEAK", "0 0 10 0 10 10 0 10 300", "RETU"});
  std::vector<std::string> refused = bottom;
  refused.insert(refused.end(),
                 {"+++A LEAKY ELEMENT LIES ON THE BED BELOW LAYER  1, AND LAYER  1 IS THE LOWEST:",
                  "   ENTER LAYER  2 IN AQUIFER FIRST; LAST ENTRY VOID+++"});
  EXPECT_EQ(errors(), refused);
  EXPECT_EQ(ARDATA.NAREL, 0);
  EXPECT_EQ(AQGETNLAYERS(), 1);

  AQCHKLAYER(2);
  run({"LKUP ON", "LEAK", "0 0 10 0 10 10 0 10 300", "0 20 10 20 10 30 0 30 300", "RETU"});
  EXPECT_EQ(errors(), bottom);
  ASSERT_EQ(ARDATA.NAREL, 2);
  EXPECT_EQ(ARDATA.ARBOUND[1], 1);
  EXPECT_EQ(ARDATA.ARBOUND[2], 1);
  EXPECT_EQ(AQGETNLAYERS(), 2);

  AQCHKLAYER(6);
  SETLAYER(6);
  errors();
  run({"LKUP OFF", "LEAK", "0 40 10 40 10 50 0 50 300", "0 60 10 60 10 70 0 70 300", "RETU"});
  const std::vector<std::string> top = {
      "+++THE CURRENT LAYER NUMBER IS    6; LEAKY ELEMENTS CAN BE ONLY AT THE TOP",
      "   ELEMENTS WILL BE ENTERED AT THE TOP+++"};
  EXPECT_EQ(errors(), top);
  EXPECT_EQ(ARDATA.ARBOUND[3], 5);
  EXPECT_EQ(ARDATA.ARLAYER[3], 6);
}

// The 3001st element is refused; SBFA stores half the value; settings commands.
TEST_F(ArelModuleTest, LimitAndSettings) {
  for (int i = 0; i < MAXAREL; ++i)
    ASSERT_GT(ARPUT(ARK_GIVEN, 1, 1, 0, {}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, 0, 0, 0, 0, 0, 0, 0, 1,
                    nullptr),
              0);
  run({"GIVE", "0 0 1 0 1 1 0 1 1", "SBFA 3", "RART 0.01", "RARF 2.5", "BOTT", "RETU"});
  EXPECT_EQ(errors(), std::vector<std::string>{
                          "+++NUMBER OF ELEMENTS EXCEEDS MAX. (3000); LAST ENTRY VOID +++"});
  EXPECT_EQ(ARDATA.NAREL, MAXAREL);
  EXPECT_EQ(ARSBDATA.ARSBFAR, 1.5f);
  EXPECT_EQ(ARSET.ARVERTTOL, 0.01f);
  EXPECT_EQ(ARSET.ARFARRAD, 2.5f);
  EXPECT_FALSE(isTrue(ARSET.ARTOPSW));
  run({"SBFA", "SBFA x", "RETU"});
  EXPECT_EQ(ARSBDATA.ARSBFAR, 1.5f);  // no value, or an unreadable one: unchanged
}

// RESE within a call, then new elements: RETU gives them their geometry.
TEST_F(ArelModuleTest, ResetThenNewElementsGetGeometry) {
  run({"GIVE", "0 0 10 0 10 10 0 10 1", "20 0 30 0 30 10 20 10 1", "RETU"});
  run({"GIVE", "40 0 50 0 50 10 40 10 1", "RESE", "Y", "GIVE", "0 0 4 0 4 4 0 4 2", "RETU"});
  ASSERT_EQ(ARDATA.NAREL, 1);
  EXPECT_EQ(ARDATA.ARZ[1][1], cfloat(2, 2));
  EXPECT_NEAR(ARDATA.ARVAL[1][ARV_SCALE], 0.5f * 16.0f / 6.2831853f, 1e-6);
}
