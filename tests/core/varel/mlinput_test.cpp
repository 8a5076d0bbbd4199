#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/shell/modelstate.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/testhooks.h"
#include "mlinput_fixture.h"

using namespace core;

namespace {

constexpr const char* kParam = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL+++";
constexpr const char* kGivenLines[] = {
    "+++ELEMENTS OF GIVEN STRENGTH MUST HAVE MORE THAN 1 CONTROL POINT",
    "THIS ENTRY HAS BEEN IGNORED+++"};

class MlModuleTest : public MlInputTest {
 protected:
  void SetUp() override {
    MlInputTest::SetUp();
    a_ = rect(0, 0, 100, 100, "/A");
  }
  // The generation ran at RETU: it leaves its tables valid.
  static bool generated() { return mlGenerationValid(); }
  int a_ = 0;
};

}  // namespace

// GIVE without a contour is refused; one given point and a command withdraws the point, and
// RETU then regenerates nothing since the counts are back at their entry values.
TEST_F(MlModuleTest, GivenLoopNeedsTwoPoints) {
  run({"GIVE", "POLY /A", "GIVE", "10 10 0.001", "RETU"});
  EXPECT_EQ(takeErrors(), (Lines{"+++A POLYGON MUST BE ENTERED PRIOR TO THIS COMMAND+++",
                                 kGivenLines[0], kGivenLines[1]}));
  EXPECT_EQ(MLDATA.NELEM, 0);
  EXPECT_EQ(MLDATA.NGIVEN, 0);
  EXPECT_EQ(MLGETNPTRS(1, 1), 0);
  EXPECT_EQ(MLGETGIVENSTR(1), 0.0);
  EXPECT_EQ(MLDATA.TOTPROD, 0);
  EXPECT_EQ(MLDATA.NCONT, 1);
  EXPECT_FALSE(generated());
  // A constant given element needs no second point.
  run({"GIVE CONS", "10 10 0.001", "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  EXPECT_EQ(MLDATA.NCONST, 1);
  EXPECT_TRUE(generated());
}

// A typed square with three given points: three cone strengths and the constant.
TEST_F(MlModuleTest, GivenContourIsSolvedAtReturn) {
  run({"POLY /A", "GIVE", "20 20 0.001", "80 20 0.002", "50 80 0.003", "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  EXPECT_TRUE(has(takeConsole(), "solving for given varel strengths;      4 equations"));
  EXPECT_TRUE(generated());
  EXPECT_EQ(MLDATA.NGIVEN, 3);
}

// Settings: their limits, messages and whether RETU regenerates.
TEST_F(MlModuleTest, SettingsAndRegeneration) {
  struct Case {
    const char* line;
    int MlSettings::*field;  // nullptr: a real setting checked below
    int want;
    bool regen;
    Lines errors;
  };
  const std::string kFter = "+++THE NUMBER OF FAR-FIELD TERMS (FTER) MUST LIE BETWEEN 3 AND 50+++";
  const Lines kFcte = {
      "+++THE NUMBER OF FAR-FIELD TERMS OF THE CONSTANT COMPONENT (FCTE) MUST LIE",
      "   BETWEEN 3 AND 50+++"};
  const Lines kFterMax = {"+++THE MAXIMUM NUMBER OF TERMS IN THE FAR FIELD IS     50+++"};
  const Lines kFcteMax = {"+++THE MAXIMUM NUMBER OF TERMS IN THE FAR-FIELD EXPANSION OF    THE "
                          "CONSTANT",
                          "   COMPONENT IS     50"};
  const Case cases[] = {
      // Far-field term counts above 50 are taken as 50, with a message; below 3 refused.
      {"FTER 60", &MlSettings::FTER, 50, true, kFterMax},
      {"FTER 51", &MlSettings::FTER, 50, true, kFterMax},
      {"FTER 50", &MlSettings::FTER, 50, true, {}},
      {"FTER 2", &MlSettings::FTER, 40, false, {kFter}},
      {"FTER -2147483648", &MlSettings::FTER, 40, false, {kFter}},
      {"FTER 30", &MlSettings::FTER, 30, true, {}},
      {"FTER abc", &MlSettings::FTER, 40, false, {"+++ILLEGAL COMMAND IN VAREL+++"}},
      {"FCTE 60", &MlSettings::FCTE, 50, true, kFcteMax},
      {"FCTE 51", &MlSettings::FCTE, 50, true, kFcteMax},
      {"FCTE 50", &MlSettings::FCTE, 50, true, {}},
      {"FCTE 2", &MlSettings::FCTE, 15, false, kFcte},
      {"FCTE -2147483648", &MlSettings::FCTE, 15, false, kFcte},
      {"FCTE 30", &MlSettings::FCTE, 30, true, {}},
      {"APTE 1", &MlSettings::M, 10, false, {kParam}},
      {"APTE 2", &MlSettings::M, 10, false, {kParam}},
      {"APTE 12", &MlSettings::M, 10, false, {kParam}},
      {"APTE 3", &MlSettings::M, 2, true, {}},
      {"APTE 11", &MlSettings::M, 10, true, {}},
      {"FZMT 20", &MlSettings::FZMT, 20, true, {}},
      {"FZMT", &MlSettings::FZMT, 40, false, {kParam}},
      {"TERM 300", &MlSettings::TERM, 300, false, {}},
  };
  for (const Case& c : cases) {
    resetMlStoreForTest();
    mlInvalidateGeneration();
    run({c.line, "RETU"});
    EXPECT_EQ(takeErrors(), c.errors) << c.line;
    EXPECT_EQ(MLSET.*c.field, c.want) << c.line;
    EXPECT_EQ(generated(), c.regen) << c.line;
  }
  struct Real {
    const char* line;
    double MlSettings::*field;
    double want;
    bool regen;
  };
  const Real reals[] = {
      {"SBFA 3", &MlSettings::SBFA, 1.5, false}, {"ZMFA 2", &MlSettings::ZMFA, 2.0, true},
      {"FAR 3", &MlSettings::FAR, 3.0, false},   {"CFAR 4", &MlSettings::CFAR, 4.0, false},
      {"FAR 0", &MlSettings::FAR, 1.5, false},   {"FAR -2147483648", &MlSettings::FAR, 1.5, false},
      {"FAR -1e-300", &MlSettings::FAR, 1.5, false},
      {"RMLT 0.01", &MlSettings::RMLT, 0.01, false}, {"NODE 1e-6", &MlSettings::NODE, 1e-6, false},
      {"ROOT 2 6", &MlSettings::ROOT2, 6.0, true}, {"OVER 3", &MlSettings::OVERSPEC, 2.0, true},
      {"SBFA", &MlSettings::SBFA, 1.0, false},
  };
  for (const Real& c : reals) {
    resetMlStoreForTest();
    mlInvalidateGeneration();
    run({c.line, "RETU"});
    takeErrors();
    EXPECT_EQ(MLSET.*c.field, c.want) << c.line;
    EXPECT_EQ(generated(), c.regen) << c.line;
  }
  for (const char* line : {"EXAC", "APPR"}) {
    resetMlStoreForTest();
    mlInvalidateGeneration();
    run({line, "RETU"});
    EXPECT_EQ(isTrue(MLSET.APPROX), line[1] == 'P') << line;
    EXPECT_TRUE(generated()) << line;
  }
}

// The banner: eight lines in approximate mode, all ten in exact mode.
TEST_F(MlModuleTest, BannerOfEachMode) {
  run({"EXAC", "RETU"});
  const Lines console = takeConsole();
  const Lines approximate = {
      "\\\\\\  Module=VAREL ELEMENT; Layer=   1 Level=1, Routine:INPUT APPROXIMATE ///",
      "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)[<LRES>/<RRES>]<HELP>"};
  const Lines exact = {
      "\\\\\\  Module=VAREL ELEMENT; Layer=   1       Level=1   Routine:INPUT      ///",
      "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)[<LRES>/<RRES>]<ROOT>(Y1,Y2)",
      "<GIVEN>[<POLY>/<CONSTANT>[<POLY>]]<LEAK>[POLY]<RESISTANCE>[<POLY]<MRES>[POLY]",
      "<STORAGEVAREL>[POLY]<PUTAT><POLYGON>[/KEY]",
      "<THICKNESS>(H)<POROSITY>(n)<HELP><FAR>(R)<ZMFAR>(R)",
      "<CFAR>(NDIST)<TERMSLI2S>(N)<RESET><RETURN><FTERMS>(N)<FCTERMS>(N)<DMLTOL>(R)",
      "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<STORAGE>/<ON>/<OFF>]",
      "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]",
      "<FZMTERMS>(N)<NODETOL>[TOL]",
      "<APPROXIMATE><EXACT>"};
  ASSERT_GE(console.size(), 20u);
  EXPECT_EQ(Lines(console.begin(), console.begin() + 2), approximate);
  EXPECT_EQ(console[8], "EXAC");
  EXPECT_EQ(Lines(console.begin() + 9, console.begin() + 19), exact);
  EXPECT_EQ(console[19], "RETU");
}

// DRAW: the storage switch has no bottom, OFF and ON set all nine, each switch reports its line.
TEST_F(MlModuleTest, DrawingSwitches) {
  struct Case {
    const char* line;
    int on;  // switches on afterwards, as bits 1..9
    Lines errors;
    Lines report;
  };
  const std::string bottom = "+++STORAGE VARELS ARE ALWAYS ON TOP+++";
  const Case cases[] = {
      {"DRAW STOR BOTT ON", 0, {bottom}, {"DRAWING OF VAREL ELEMENTS DISABLED"}},
      {"DRAW STOR ALL ON", 1 << 9, {bottom}, {"DRAWING OF STORAGE ELEMENTS ENABLED"}},
      {"DRAW STOR TOP ON", 1 << 9, {}, {"DRAWING OF STORAGE ELEMENTS ENABLED"}},
      {"DRAW GIVE TOP ON", 1 << 1, {}, {"DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED"}},
      {"DRAW LEAK BOTT ON", 1 << 8, {}, {"DRAWING OF LEAKY ELEMENTS ON LOWER BOUNDARY ENABLED"}},
      {"DRAW MRES ALL ON", 3 << 5, {},
       {"DRAWING OF MULTI-RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
        "DRAWING OF MULTI-RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED"}},
      {"DRAW OFF", 0, {}, {"DRAWING OF VAREL ELEMENTS DISABLED"}},
      {"DRAW RESI TOP", 0, {kParam}, {"DRAWING OF VAREL ELEMENTS DISABLED"}},
      {"DRAW WELL", 0, {"+++ILLEGAL COMMAND IN VAREL+++"}, {}},
  };
  for (const Case& c : cases) {
    for (LOGICAL& s : MLSET.DRAW) s = LFALSE;
    takeConsole();
    run({c.line, "RETU"});
    EXPECT_EQ(takeErrors(), c.errors) << c.line;
    int on = 0;
    for (int k = 1; k <= MAXMLDRAW; ++k)
      if (isTrue(MLSET.DRAW[k])) on |= 1 << k;
    EXPECT_EQ(on, c.on) << c.line;
    const Lines console = takeConsole();
    const auto at = std::find(console.begin(), console.end(), c.line);
    ASSERT_NE(at, console.end());
    Lines after;  // the lines after the command, error lines left out
    for (auto l = at + 1; l != console.end(); ++l)
      if (l->rfind("+++", 0) != 0) after.push_back(*l);
    ASSERT_GE(after.size(), c.report.size());
    EXPECT_EQ(Lines(after.begin(), after.begin() + c.report.size()), c.report) << c.line;
  }
  run({"DRAW ON", "RETU"});
  int lines = 0;
  for (const std::string& l : takeConsole()) lines += l.rfind("DRAWING OF", 0) == 0;
  EXPECT_EQ(lines, 9);
}

// LEAK in the bottom layer with LKUP off goes to bed 5 with the top warning once per stay; in
// layer 1 with LKUP on to bed 1 with the bottom warning.
TEST_F(MlModuleTest, LeakyBedsAtTheEnds) {
  AQCHKLAYER(6);
  SETLAYER(6);
  run({"POLY /A", "LKUP OFF", "LEAK", "10 10 40 0.1", "20 20 40 0.1", "RETU"});
  const Lines top = {"+++THE CURRENT LAYER NUMBER IS    6; LEAKY ELEMENTS CAN BE ONLY AT THE TOP",
                     "   ELEMENTS WILL BE ENTERED AT THE TOP+++"};
  EXPECT_EQ(takeErrors(), top);
  EXPECT_EQ(MLGETNPTRL(5), 2);
  EXPECT_EQ(MLGETCONTBOUND(1), 5);
  EXPECT_EQ(MLGETCONTLAY(1), 6);
  // A new stay warns again.
  run({"LEAK", "30 30 40 0.1", "RETU"});
  EXPECT_EQ(takeErrors(), top);

  SETLAYER(1);
  run({"POLY /A", "LKUP ON", "LEAK", "10 10 40 0.1", "RETU"});
  EXPECT_EQ(takeErrors(),
            (Lines{"+++THE CURRENT LAYER NUMBER IS 1; LEAKY ELEMENTS CAN BE ONLY AT THE BOTTOM",
                   "   ELEMENTS WILL BE ENTERED AT THE BOTTOM+++"}));
  EXPECT_EQ(MLGETNPTRL(1), 1);
  EXPECT_TRUE(has(takeConsole(),
                  "LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER"));
}

// POLY: a known key makes a contour of the current layer, an unknown one leaves everything, a
// later keyed entry with the earlier key starts a contour of its own.
TEST_F(MlModuleTest, ContoursByKey) {
  const int b = rect(200, 0, 300, 100, "/B");
  AQCHKLAYER(2);
  run({"GIVE POLY", "/B 210 10 1", "/B 220 20 2", "POLY /Z", "LAYE 2", "POLY /A", "GIVE POLY",
       "/B 230 30 3", "/B 240 40 4", "RETU"});
  EXPECT_EQ(takeErrors(),
            Lines{"+++POLYGON WITH KEY /Z                               NOT FOUND+++"});
  const MlData& d = MLDATA;
  EXPECT_EQ(d.NCONT, 3);
  EXPECT_EQ(MLGETBNPTRCONT(2), a_);
  EXPECT_EQ(MLGETCONTLAY(2), 2);
  EXPECT_EQ(MLGETBNPTRCONT(3), b);
  EXPECT_EQ(MLGETCONT(3), 3);
  EXPECT_EQ(MLSET.CURPOLY, b);
  EXPECT_EQ(GETLAYER(), 2);
  EXPECT_EQ(MLMODULE.PALAYER, 2);
}

// Switches and words of the main level: TOP/BOTT, THIC and PORO of the current bed, EXTR,
// NODE without a value, RESE after the question.
TEST_F(MlModuleTest, SwitchesDefaultsAndReset) {
  run({"BOTT", "THIC 3", "PORO 0.2", "EXTR ON", "NODE", "POLY /A", "RESI", "10 10 100 5",
       "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  EXPECT_FALSE(isTrue(MLSET.TOPSW));
  EXPECT_EQ(MLSET.THIC[1], 3.0);
  EXPECT_EQ(MLSET.PORO[1], 0.2);
  EXPECT_EQ(MLGETNPTRR(1, 2), 1);
  EXPECT_EQ(MLGETTHICK(1), 3.0);
  EXPECT_TRUE(isTrue(LFMLPAREST(1)));
  EXPECT_TRUE(has(takeConsole(),
                  "TOLERANCE FOR NODES AS FRACTION OF LENGTH OF SIDE  0.100000E-09"));
  run({"TOP", "EXTR OFF", "RESE", "YES", "RETU"});
  EXPECT_TRUE(isTrue(MLSET.TOPSW));
  EXPECT_FALSE(isTrue(MLMODULE.EXTRA));
  EXPECT_EQ(MLDATA.NELEM, 0);
  EXPECT_EQ(MLDATA.NCONT, 0);
  EXPECT_EQ(MLSET.RMLT, 0.001);  // the reset value
  EXPECT_EQ(MLSET.THIC[1], 3.0);  // kept by the reset
}

// PARE ON is refused where variable density is active in the current layer.
TEST_F(MlModuleTest, ParameterEstimationNeedsConstantDensity) {
  VDDATA.LVDACTIVE[1] = LTRUE;
  MLMODULE.PARE = LTRUE;
  run({"PARE ON", "RETU"});
  EXPECT_EQ(takeErrors(),
            Lines{"+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR VARIABLE DENSITY FLOW+++"});
  EXPECT_FALSE(isTrue(MLMODULE.PARE));
  VDDATA.LVDACTIVE[1] = LFALSE;
  run({"PARE ON", "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  EXPECT_TRUE(isTrue(MLMODULE.PARE));
}

// A POLY that fails keeps the current polygon: entries by coordinates still fit the current
// contour. A point without its y is a parameter error, not a point at the origin.
TEST_F(MlModuleTest, FailedPolyKeepsTheCurrentPolygon) {
  run({"POLY /A", "POLY /Z", "GIVE", "10 10 1", "20", "20 20 1", "RETU"});
  EXPECT_EQ(takeErrors(),
            (Lines{"+++POLYGON WITH KEY /Z                               NOT FOUND+++", kParam}));
  EXPECT_EQ(MLSET.CURPOLY, a_);
  EXPECT_EQ(MLDATA.NCONT, 1);
  EXPECT_EQ(MLDATA.NELEM, 2);
}
