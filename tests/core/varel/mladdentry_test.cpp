#include <algorithm>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/arel/aquitard.h"
#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"
#include "core/shell/readers.h"
#include "core/varel/testhooks.h"
#include "mlinput_fixture.h"

using namespace core;

namespace {

constexpr const char* kParam = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL+++";
const std::vector<std::string> kResistivity = {
    "+++YOU MUST ENTER RESISTIVITIES FIRST FOR THIS ELEMENT; PLEASE",
    "   ENTER THE MODULE AQUITARD FOR THAT PURPOSE+++"};

class MlEntryTest : public MlInputTest {
 protected:
  // Keyed squares /A (0..100) and /B (200..300), both in layer 1.
  void SetUp() override {
    MlInputTest::SetUp();
    a_ = rect(0, 0, 100, 100, "/A");
    b_ = rect(200, 0, 300, 100, "/B");
  }
  // Aquitard data over /A: top resistance 250 and head 12 of layer 1, leaky resistance 300 of bed 1.
  void aquitard() {
    AQCHKLAYER(2);
    const int q = ATADDPOLY(1, a_);
    ATPUT(ATK_RRES, 1, 1, 0, q, {10, 10}, 0.0, 250.0, nullptr, nullptr, 0, nullptr);
    ATPUT(ATK_FHEA, 1, 1, 0, q, {10, 10}, 0.0, 12.0, nullptr, nullptr, 0, nullptr);
    const int r = ATADDPOLY(2, a_);
    ATPUT(ATK_LRES, 2, 1, 1, r, {10, 10}, 0.0, 300.0, nullptr, nullptr, 0, nullptr);
    int first = 1;
    GENAQUITARDS(first);
    takeErrors();
  }
  static std::string label(int e) {
    LabelText text;
    LABELFROMINTS(MLDATA.LABEL[e], text);
    return std::string(text.view().substr(0, 6));
  }
  int a_ = 0, b_ = 0;
};

}  // namespace

// Keyed entries: one contour per key within a loop, a key named again after another joins its
// contour with its elements kept together in the list, an empty line enters nothing, a point
// outside its polygon leaves the contour count and the last key alone so that the next entry
// makes it.
TEST_F(MlEntryTest, KeyedEntriesMakeOneContourPerKey) {
  run({"GIVE POLY", "/A 10 10 0.001", "", "* comment", "/A 20 20 0.002 [two]",
       "/B 50 50 0.003", "/B 210 10 0.004", "/A 30 30 0.005", "RETU"});
  EXPECT_EQ(takeErrors(), (Lines{"+++CONTROL POINT OF VAREL ELEMENT OUTSIDE BOUNDARY",
                                 "   LAST ENTRY VOID+++"}));
  const MlData& d = MLDATA;
  ASSERT_EQ(d.NELEM, 4);
  EXPECT_EQ(d.NCONT, 2);
  EXPECT_EQ(d.NGIVEN, 4);
  ASSERT_EQ(MLGETNPTRS(1, 1), 4);
  const int contours[] = {1, 1, 2, 1};
  const int polygons[] = {a_, b_};
  for (int e = 1; e <= 4; ++e) EXPECT_EQ(MLGETCONT(e), contours[e - 1]) << e;
  const int listed[] = {1, 2, 4, 3};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(d.PTRS[1][1].e[i], listed[i - 1]) << i;
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(MLGETBNPTRCONT(c), polygons[c - 1]) << c;
    EXPECT_EQ(MLGETCONTTYPE(c), MLK_GIVEN);
    EXPECT_EQ(MLGETCONTBOUND(c), 1);
  }
  EXPECT_EQ(MLGETGIVENSTR(2), 0.002);
  EXPECT_EQ(label(2), "[two] ");
  EXPECT_EQ(d.LASTKEYPOLY, a_);
  EXPECT_EQ(d.TOTPROD, 16);
  // A later loop makes contours of its own, and lines by coordinates after keyed ones go to the
  // contour of the polygon last named.
  run({"RESI POLY", "/B 220 20 10 5", "/A 40 40 10 5", "/B 230 30 10 5", "RESI", "250 50 10 6",
       "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  ASSERT_EQ(d.NELEM, 8);
  EXPECT_EQ(d.NCONT, 4);
  const int later[] = {3, 4, 3, 3};
  for (int e = 5; e <= 8; ++e) EXPECT_EQ(MLGETCONT(e), later[e - 5]) << e;
  EXPECT_EQ(MLGETBNPTRCONT(3), b_);
  EXPECT_EQ(MLGETBNPTRCONT(4), a_);
  const int resistances[] = {5, 7, 8, 6};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(d.PTRR[1][1].e[i], resistances[i - 1]) << i;
}

// The values of each kind, their defaults per bed and the look-ups in the aquitard data.
TEST_F(MlEntryTest, ValuesDefaultsAndLookUps) {
  aquitard();
  run({"POLY /A", "RESI", "10 10 100 5", "20 20 100 5 2 [r]", "30 30 100 5", "40 40",
       "MRES", "50 50", "60 60 4", "LKUP ON", "LAYE 2", "LEAK", "10 80 0.2", "20 80 40 0.1",
       "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  ASSERT_EQ(MLDATA.NELEM, 8);
  struct Want {
    int type;
    double resist, head, thick, porosity;
    bool lookup;
  } want[] = {{MLK_RES, 100, 5, 1, 0, false},     {MLK_RES, 100, 5, 2, 0, false},
              {MLK_RES, 100, 5, 2, 0, false},     {MLK_RES, 250, 12, 2, 0, true},
              {MLK_MRES, 0, 0, 2, 0, false},      {MLK_MRES, 0, 0, 4, 0, false},
              {MLK_LEAKY, 300, 0, 0, 0.2, true}, {MLK_LEAKY, 40, 0, 0, 0.1, false}};
  for (int e = 1; e <= 8; ++e) {
    const Want& w = want[e - 1];
    EXPECT_EQ(MLGETTYPE(e), w.type) << e;
    EXPECT_NEAR(MLGETRESIST(e, 1), w.resist, 1e-3) << e;
    EXPECT_NEAR(MLGETHEAD(e, 1), w.head, 1e-4) << e;
    EXPECT_EQ(MLGETTHICK(e), w.thick) << e;
    EXPECT_EQ(MLGETPOROSITY(e), w.porosity) << e;
    EXPECT_EQ(isTrue(LFMLLKUP(e)), w.lookup) << e;
  }
  EXPECT_EQ(label(2), "[r]   ");
  EXPECT_EQ(MLSET.THIC[1], 4.0);
  EXPECT_EQ(MLGETNPTRR(1, 1), 4);
  EXPECT_EQ(MLGETNPTRMR(1, 1), 2);
  EXPECT_EQ(MLGETNPTRL(1), 2);
  EXPECT_EQ(MLGETCONTBOUND(1), 1);  // the leaky entries of layer 2 on its top: bed 1
  EXPECT_EQ(MLGETCONTTYPE(1), MLK_LEAKY);
  EXPECT_EQ(MLDATA.NHEADDEP, 8);
}

// Without aquitard resistivity a looked-up entry ends the loop and stores nothing; parse errors
// of each kind refuse the line and leave the loop running. A lone number after the point is the
// thickness, so "x y 100" is looked up.
TEST_F(MlEntryTest, RefusedEntriesStoreNothing) {
  run({"POLY /A", "RESI", "10 10 100 5 junk", "10 10 abc 5", "10 10 100", "20 20 100 5", "LEAK",
       "10 10", "GIVE", "10 10", "10 10 abc", "20 20 1 [g]", "RETU"});
  Lines want = {kParam, kParam};
  want.insert(want.end(), kResistivity.begin(), kResistivity.end());
  // The line after the refusal is no command: the main level reports it.
  want.push_back("+++ILLEGAL COMMAND IN VAREL+++");
  want.insert(want.end(), kResistivity.begin(), kResistivity.end());
  want.insert(want.end(), {kParam, kParam});
  EXPECT_EQ(takeErrors(), want);
  EXPECT_EQ(MLDATA.NELEM, 1);
  EXPECT_EQ(MLDATA.NHEADDEP, 0);
  EXPECT_EQ(MLDATA.NGIVEN, 1);
  EXPECT_EQ(MLDATA.TOTPROD, 4);
  EXPECT_EQ(MLGETNPTRR(1, 1), 0);
  EXPECT_EQ(MLSET.THIC[1], 1.0);
}

// In parameter-estimation mode an extra resistance or leaky entry is a PA point, not an element;
// its head is the one typed or the measured head; LAYE in the loop sets the PA layer.
TEST_F(MlEntryTest, ParameterEstimationPoints) {
  AQCHKLAYER(2);
  run({"POLY /A", "PARE ON", "EXTR ON", "RESI", "10 10 10.5", "LAYE 2", "20 20", "EXTR OFF",
       "RESI", "30 30 7", "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  const MlData& d = MLDATA;
  EXPECT_EQ(d.NPATOT(), 2);
  EXPECT_EQ(d.NPA[1][1], 2);
  EXPECT_EQ(MLGETPAHEAD(1), 10.5);
  EXPECT_EQ(MLGETPALAYER(1), 1);
  EXPECT_EQ(MLGETPALAYER(2), 2);
  EXPECT_EQ(MLGETPAHEAD(2), SPMHEAD(2, {20, 20}));
  EXPECT_EQ(MLGETPACONT(2), 1);
  cdouble z;
  MLGETZPA(z, 1);
  EXPECT_EQ(z, cdouble(10, 10));
  // With EXTRA off the entry is an element whose head is the one typed; no resistivity.
  ASSERT_EQ(d.NELEM, 1);
  EXPECT_EQ(MLGETHEAD(1, 1), 7.0);
  EXPECT_EQ(MLGETRESIST(1, 1), 0.0);
  EXPECT_TRUE(isTrue(LFMLCONTPAREST(1)));
  EXPECT_EQ(d.TOTPROD, 12);
  // GIVE and MRES refuse parameter-estimation mode.
  run({"GIVE", "MRES", "PARE OFF", "RETU"});
  EXPECT_EQ(takeErrors(),
            (Lines{"+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR THIS TYPE OF ELEMENT+++",
                   "+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR THIS TYPE OF ELEMENT+++"}));
}

// The storage dialogue: no time steps, one line per step 0..n, a short line discards the
// element, and the limits of the storage tables void the entry.
TEST_F(MlEntryTest, StorageDialogue) {
  run({"POLY /A", "STOR", "10 10", "RETU"});
  EXPECT_EQ(takeErrors(),
            Lines{"+++THE NUMBER OF TIMESTEPS NEEDS TO BE ENTERED FROM THE MAIN MENU FIRST+++"});
  EXPECT_EQ(MLDATA.NELEM, 0);

  SETNSTEPS(3);
  takeConsole();
  run({"STOR", "10 10 [s1]", "0.1 5", "0.2 6", "0.3 7", "0.4 8", "20 20", "0.1 1", "0.2",
       "RETU"});
  const Lines console = takeConsole();
  for (int s = 0; s <= 3; ++s)
    EXPECT_EQ(count(console, "TIME STEP NR      " + std::to_string(s) +
                                 " SPECIFIC YIELD,EXTRACTION RATE"),
              s <= 1 ? 2 : 1)
        << s;
  EXPECT_EQ(takeErrors(),
            (Lines{"+++INSUFFICIENT DATA ENTERED FOR STORAGE ELEMENT AT",
                   "   20.0000       20.0000    ; ENTRIES FOR      3 TIMESTEPS ARE MISSING",
                   "ELEMENT DISCARDED+++"}));
  ASSERT_EQ(MLDATA.NELEM, 1);
  EXPECT_EQ(MLDATA.NSTOR, 1);
  EXPECT_EQ(MLDATA.NHEADDEP, 1);
  EXPECT_EQ(MLSTOR.NSTORL[1], 1);
  EXPECT_EQ(MLSTOR.STORELEM[1][1], 1);
  EXPECT_EQ(MLSTOR.STORINDEX[1][1], 1);
  EXPECT_EQ(MLSTOR.STORSY[1][3], 0.4);
  EXPECT_EQ(MLSTOR.STOREXTR[1][0], 5.0);
  EXPECT_EQ(MLSTOR.STORSY[2][0], 0.0);  // the discarded element left no values
  EXPECT_EQ(MLGETTYPE(1), MLK_STOR);
  EXPECT_EQ(MLGETCONTBOUND(1), 1);
  EXPECT_EQ(label(1), "[s1]  ");
}

// Each limit refuses the entry with its message; nothing is stored and the contour made by a
// keyed entry goes again.
TEST_F(MlEntryTest, LimitsVoidTheEntry) {
  struct Case {
    const char* what;
    void (*setUp)();
    std::vector<std::string> lines;
    Lines errors;
  };
  const Case cases[] = {
      {"elements", [] { MLDATA.NELEM = MAXMLELEM; }, {"RESI POLY", "/A 10 10 100 5"},
       {"+++NUMBER OF ELEMENTS EXCEEDS MAX. (  2000); LAST ENTRY VOID +++"}},
      {"constants", [] { MLDATA.NCONST = MAXMLCONST; }, {"GIVE CONS POLY", "/A 10 10 1"},
       {"+++NUMBER OF ELEMENTS EXCEEDS MAX. (   300); LAST ENTRY VOID +++"}},
      {"products", [] { MLDATA.TOTPROD = MAXMLPROD - 2; }, {"RESI POLY", "/A 10 10 100 5"},
       {"+++THE MAXIMUM VALUE OF THE SUM OF THE PRODUCTS FOR EACH 'POLYGON  OF THE",
        "NUMBER OF CONTROL POINTS AND THE NUMBER OF SIDES, WHICH IS    45000",
        "IS EXCEEDED. THE LAST ENTRY IS VOID+++"}},
      {"contours", [] { MLDATA.NCONT = MAXMLCONT; }, {"RESI POLY", "/A 10 10 100 5"},
       // 81 characters: the 80-column message line drops the last.
       {"+++THE MAXIMUM NUMBER OF POLYGONS, 300 HAS BEEN EXCEEDED; THE 'ENTRY IS VOID++"}},
      {"storage elements", [] {
         MLDATA.NSTOR = MAXMLSTOR;
         SETNSTEPS(1);
       },
       {"STOR POLY", "/A 10 10"},
       {"+++NUMBER OF STORAGE ELEMENTS EXCEEDS MAX. (  1000); LAST ENTRY VOID +++"}},
      {"time steps", [] { SETNSTEPS(MAXMLSTEP + 1); }, {"STOR POLY", "/A 10 10"},
       {"+++MORE THAN 75 TIME STEPS; STORAGE ELEMENT DISCARDED+++"}},
  };
  for (const Case& c : cases) {
    resetMlStoreForTest();
    resetMlInputForTest();
    SETNSTEPS(0);
    c.setUp();
    const MlData& d = MLDATA;
    const int before[] = {d.NELEM, d.NCONST, d.NCONT, d.NSTOR, d.TOTPROD};
    for (const std::string& line : c.lines) host().script.push_back(line);
    host().script.push_back("RETU");
    MLINPUT(WORK1, MAXEQ, WORK2, NWORK2);
    EXPECT_EQ(takeErrors(), c.errors) << c.what;
    const int after[] = {d.NELEM, d.NCONST, d.NCONT, d.NSTOR, d.TOTPROD};
    EXPECT_TRUE(std::equal(before, before + 5, after)) << c.what;
    EXPECT_EQ(MLDATA.LASTKEYPOLY, 0) << c.what;
  }
}

// Values whose use would overflow the sums void the entry with the parameter message (a
// storage element's step line discards it with the storage message); values at the bounds are
// taken.
TEST_F(MlEntryTest, ValuesBeyondTheirBoundsVoidTheEntry) {
  const Lines discarded = {"+++INSUFFICIENT DATA ENTERED FOR STORAGE ELEMENT AT",
                           "   10.0000       10.0000    ; ENTRIES FOR      1 TIMESTEPS ARE MISSING",
                           "ELEMENT DISCARDED+++"};
  const Lines refused = {kParam};
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    Lines errors;
  };
  const Case cases[] = {
      {"given strength", {"GIVE POLY", "/A 10 10 1.1e12", "/A 20 20 -1e13"}, {kParam, kParam}},
      {"constant", {"GIVE CONS POLY", "/A 10 10 -1.1e12"}, refused},
      {"resistance", {"RESI POLY", "/A 10 10 1.1e12 5"}, refused},
      {"small resistance", {"RESI POLY", "/A 10 10 0.9e-12 5"}, refused},
      {"head", {"RESI POLY", "/A 10 10 100 -1.1e9"}, refused},
      {"thickness", {"RESI POLY", "/A 10 10 100 5 1.1e9"}, refused},
      {"leaky resistance", {"LEAK POLY", "/A 10 10 1e13 0.3"}, refused},
      {"measured head", {"PARE ON", "EXTR ON", "RESI POLY", "/A 10 10 1.1e9"}, refused},
      {"extraction rate", {"STOR POLY", "/A 10 10", "0.1 1", "0.1 1.1e12"}, discarded},
      {"specific yield", {"STOR POLY", "/A 10 10", "0.1 1", "1.1e12 1"}, discarded},
      {"at the bounds",
       {"GIVE POLY", "/A 10 10 1e12", "/A 20 20 -1e12", "RESI POLY", "/A 30 30 1e-12 1e9 1e9",
        "/A 40 40 1e12 -1e9", "STOR POLY", "/A 50 50", "1e12 -1e12", "0 1e12"},
       {}},
  };
  for (const Case& c : cases) {
    resetMlStoreForTest();
    resetMlInputForTest();
    SETNSTEPS(1);
    const MlData& d = MLDATA;
    const int before[] = {d.NELEM, d.NCONST, d.NCONT, d.NSTOR, d.NPATOT(), d.TOTPROD};
    for (const std::string& line : c.lines) host().script.push_back(line);
    host().script.push_back("RETU");
    MLINPUT(WORK1, MAXEQ, WORK2, NWORK2);
    EXPECT_EQ(takeErrors(), c.errors) << c.what;
    const int after[] = {d.NELEM, d.NCONST, d.NCONT, d.NSTOR, d.NPATOT(), d.TOTPROD};
    if (!c.errors.empty()) {
      EXPECT_TRUE(std::equal(before, before + 6, after)) << c.what;
      EXPECT_EQ(d.LASTKEYPOLY, 0) << c.what;
    } else {
      EXPECT_EQ(d.NELEM, 5) << c.what;
      EXPECT_EQ(d.NSTOR, 1) << c.what;
    }
  }
  SETNSTEPS(0);
}

// The 501st PA point and a key that no polygon has.
TEST_F(MlEntryTest, PointLimitAndUnknownKey) {
  MLDATA.NPATOT() = MAXMLPA;
  run({"RESI POLY", "/X 10 10", "PARE ON", "EXTR ON", "RESI POLY", "/A 10 10 5", "RETU"});
  EXPECT_EQ(takeErrors(),
            (Lines{"+++POLYGON WITH KEY /X                               NOT FOUND+++",
                   "+++THE MAXIMUM NUMBER OF PARAMETER ESTIMATION POINTS  500",
                   "HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"}));
  EXPECT_EQ(MLDATA.NPATOT(), MAXMLPA);
  EXPECT_EQ(MLDATA.NELEM, 0);
  EXPECT_EQ(MLDATA.NCONT, 1);  // the contour of /A stays, as after a refused point
}

// Constant given elements go to their own tables and leave the zm-point total alone; the first
// entry of the run counts the zm points of contours that were there before.
TEST_F(MlEntryTest, ConstantGivenAndTheFirstCallAccount) {
  MLDATA.NCONT = 1;
  MLDATA.BNPTRCONT[1] = b_;
  MLDATA.NCONTPT[1] = 3;
  MLDATA.NCONTSIDE[1] = 4;
  run({"GIVE CONS POLY", "/A 10 10 0.25 [c]", "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  const MlData& d = MLDATA;
  EXPECT_EQ(d.TOTPROD, 12);
  EXPECT_EQ(d.NCONST, 1);
  EXPECT_EQ(d.NELEM, 0);
  EXPECT_EQ(MLGETNPTRSC(1, 1), 1);
  EXPECT_EQ(MLGETCONTC(1), 2);
  EXPECT_EQ(MLGETADCONSTCONT(2), 1);
  EXPECT_EQ(MLGETCONSTSTR(1), 0.25);
  cdouble z;
  MLGETZCONST(z, 1);
  EXPECT_EQ(z, cdouble(10, 10));
  LabelText text;
  LABELFROMINTS(d.LABELC[1], text);
  EXPECT_EQ(std::string(text.view().substr(0, 3)), "[c]");
}

// A voided keyed entry puts back the current polygon, so entries by coordinates still go to
// the current contour.
TEST_F(MlEntryTest, VoidedKeyedEntryRestoresTheCurrentPolygon) {
  run({"POLY /A", "GIVE POLY", "/B 10 10 1", "GIVE", "10 10 1", "20 20 1", "RETU"});
  EXPECT_EQ(takeErrors(), (Lines{"+++CONTROL POINT OF VAREL ELEMENT OUTSIDE BOUNDARY",
                                 "   LAST ENTRY VOID+++",
                                 "+++ELEMENTS OF GIVEN STRENGTH MUST HAVE MORE THAN 1 CONTROL POINT",
                                 "THIS ENTRY HAS BEEN IGNORED+++"}));
  EXPECT_EQ(MLSET.CURPOLY, a_);
  EXPECT_EQ(MLDATA.NCONT, 1);
  EXPECT_EQ(MLDATA.LASTKEYPOLY, 0);
  ASSERT_EQ(MLDATA.NELEM, 2);
  EXPECT_EQ(MLGETCONT(2), 1);
  EXPECT_EQ(MLDATA.TOTPROD, 8);
}

// Slots of new elements and contours may hold strengths of an earlier model: they start at 0.
TEST_F(MlEntryTest, NewElementsAndContoursStartAtZeroStrength) {
  for (int k = 1; k <= 2; ++k) {
    LFMLSETSTRENGTH(k, 7.0);
    LFMLSETCONTSTR(k, 3.0);
  }
  run({"POLY /A", "RESI", "10 10 100 5", "RESI POLY", "/B 210 10 100 5", "RETU"});
  EXPECT_EQ(takeErrors(), Lines{});
  ASSERT_EQ(MLDATA.NELEM, 2);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(MLGETSTRENGTH(k), 0.0) << k;
    EXPECT_EQ(MLGETCONTSTR(k), 0.0) << k;
  }
}
