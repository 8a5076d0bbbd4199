// The model as typed through a solve: the user's doublets stay when the program remakes its own,
// a solve that fails leaves the head elements it cut at sides as typed, TIME keeps the heads,
// new values after AUTO OFF reach the doublets, and a cut no table can hold is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/elements/doublets.h"
#include "core/elements/drinput.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/lsinput.h"
#include "core/elements/superposition.h"
#include "core/solver/solver.h"
#include "support/command_lines.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// A square of k 50 in k 10 (AUTO on), its west side on x = 0.
const std::string kSquare =
    "POLY / INPUT P / 0 0 / 100 0 / 100 100 / 0 100 / RETU / AQUI / PERM 10 / THIC 20 / "
    "BASE 0 / POLY P / PERM 50 50 50 / RETU / REFE / 2000 0 40 / RETU / ";
// Head elements across the west side along y = 50.
const std::string kLineSink = "LINE / HEAD / -50 50 50 50 35 / RETU / ";
const std::string kCanal = "DROO / CANA / -50 50 50 50 35 / RETU / ";
const std::string kString =
    "STRI / OPEN / INPU S / TIP / -50 50 / -20 50 / CU / 10 50 / 30 50 / TIP / 50 50 / RETURN / "
    "RETU / "
    "CURE / STRI S / HEAD / boundary condition / -50 50 35 1 / return / RETU / ";
// A head well of another head on them: the solve is refused.
const std::string kConflict = "WELL / HEAD / 20 50 30 0.2 / RETU / ";

int autoCount() {
  int n = 0;
  for (int i = 1; i <= DBDATA.NDB; ++i) n += isTrue(DBDATA.DBAUTO[i]);
  return n;
}

class TypedModelTest : public CoreTest {
 protected:
  void run(const std::string& model) {
    TearDown();
    SetUp();
    runMain(commandLines(model + "STOP"));
  }
};

}  // namespace

// A doublet typed inside the square stays, with its ends, through a solve whose cut of a head
// line-sink remakes the program's doublets (they were all replaced); the program's are marked.
TEST_F(TypedModelTest, TypedDoubletStaysWhenTheProgramRemakesItsOwn) {
  run(kSquare + "DOUB / ELEM / 20 20 / 80 20 / RETU / " + kLineSink + "SOLV / ");
  int typed = 0;
  for (int i = 1; i <= DBDATA.NDB; ++i)
    if (!isTrue(DBDATA.DBAUTO[i])) {
      ++typed;
      EXPECT_EQ(DBDATA.DBZ1[i], cdouble(20, 20));
      EXPECT_EQ(DBDATA.DBZ2[i], cdouble(80, 20));
    }
  EXPECT_EQ(typed, 1);
  EXPECT_GT(autoCount(), 4);
  // The program's doublets are cut where the line-sink crosses the side.
  int ends = 0;
  for (int i = 1; i <= DBDATA.NDB; ++i)
    ends += (DBDATA.DBZ1[i] == cdouble(0, 50)) + (DBDATA.DBZ2[i] == cdouble(0, 50));
  EXPECT_EQ(ends, 2);
  // Removing the program's doublets keeps the typed one and its solved strength.
  int at = 0;
  for (int i = 1; i <= DBDATA.NDB; ++i)
    if (!isTrue(DBDATA.DBAUTO[i])) at = i;
  const double strength = 7.5;  // as a solve leaves it
  DBARRAYS.DBA[at][1] = strength;
  const int made = autoCount();
  EXPECT_EQ(dbRemoveAuto(), made);
  ASSERT_EQ(DBDATA.NDB, 1);
  EXPECT_EQ(DBDATA.DBZ1[1], cdouble(20, 20));
  EXPECT_EQ(DBARRAYS.DBA[1][1], strength);
}

// A refused solve leaves a line-sink, a canal and a head string across the side as typed (the
// solve had cut them there), and so do their doublets; without the conflict they are cut.
TEST_F(TypedModelTest, RefusedSolveLeavesTheElementsAsTyped) {
  struct Case {
    const char* name;
    std::string element;
  };
  const Case cases[] = {{"line-sink", kLineSink}, {"canal", kCanal}, {"head string", kString}};
  const auto shape = [] {
    return std::vector<int>{LSDATA.NLS, DRDATA.NDR, CUGETNSTR() > 0 ? CUGETNELT(1) : 0,
                            STRGETNSTR() > 0 ? STRGETNSEGS(1) : 0};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(kSquare + c.element);
    const std::vector<int> typed = shape();
    const int doublets = DBDATA.NDB;
    std::vector<cdouble> ends;
    for (int i = 1; i <= DBDATA.NDB; ++i) ends.push_back(DBDATA.DBZ1[i]);
    run(kSquare + c.element + kConflict + "SOLV / ");
    EXPECT_NE(console().find("NOT SOLVED+++"), std::string::npos);
    EXPECT_EQ(shape(), typed);
    ASSERT_EQ(DBDATA.NDB, doublets);
    for (int i = 1; i <= DBDATA.NDB; ++i) EXPECT_EQ(DBDATA.DBZ1[i], ends[i - 1]) << i;
    if (LSDATA.NLS == 1) {
      EXPECT_EQ(LSDATA.LSZ2[1], cfloat(50.0f, 50.0f));
    }
    if (DRDATA.NDR == 1) {
      EXPECT_EQ(DRDATA.DRZ2[1], cfloat(50.0f, 50.0f));
    }
    run(kSquare + c.element + "SOLV / ");
    EXPECT_NE(shape(), typed);
  }
}

// TIME changes no head (inside the polygon 18.23 became -17.77: the polygons' constants were
// dropped with the solve state); the model is unsolved, so that the next solve starts afresh.
TEST_F(TypedModelTest, TimeKeepsTheHeads) {
  const std::string model =
      "AQUI / PERM 10 / THIC 10 / BASE -30 / RETU / REFE / 1000 -2000 20 / RETU / POLY / "
      "INPUT A / 0 0 / 100 0 / 100 100 / 0 100 / RETU / AQUI / POLY A / PERM 20 20 50 / RETU / "
      "WELL / GIVE / 60 40 300 0.2 / RETU / SOLV / ";
  run(model);
  const double inside = SPHEADD(1, {20, 20}), outside = SPHEADD(1, {200, 200});
  EXPECT_NEAR(inside, 18.23, 0.01);
  for (const char* time : {"TIME 5 / ", "TIME 5 / TIME 0 / "}) {
    SCOPED_TRACE(time);
    run(model + time);
    EXPECT_EQ(SPHEADD(1, {20, 20}), inside);
    EXPECT_EQ(SPHEADD(1, {200, 200}), outside);
    EXPECT_EQ(ISOLSTATE, 0);
  }
}

// New values after AUTO OFF reach the doublets the program made: where nothing flows every head
// is the reference head (inside it was 255), and with a well the heads are those of the model
// typed at once.
TEST_F(TypedModelTest, AutoOffDoubletsTakeNewValues) {
  const std::string start =
      "AQUI / PERM 1 / THIC 10 / BASE -30 / RETU / REFE / 1000 -2000 3 / RETU / POLY / INPUT A / "
      "0 0 / 100 0 / 100 100 / 0 100 / RETU / ";
  const std::string steps =
      "AQUI / POLY A / PERM 50 50 20 / RETU / AQUI / AUTO OFF / POLY A / PERM 50 50 1 / RETU / "
      "SOLV / AQUI / POLY A / PERM 50 50 0.1 / RETU / SOLV / ";
  run(start + steps);
  EXPECT_NEAR(SPHEADD(1, {50, 50}), 3.0, 1e-6);
  EXPECT_NEAR(SPHEADD(1, {300, 300}), 3.0, 1e-6);
  const std::string well = "WELL / GIVE / 50 50 20 0.2 / RETU / ";
  run(start + well + "AQUI / POLY A / PERM 50 50 0.1 / RETU / SOLV / ");
  const double atOnce = SPHEADD(1, {50, 50});
  run(start + well + steps);
  EXPECT_NEAR(SPHEADD(1, {50, 50}), atOnce, 1e-6);
}

// A canal across a side with the double roots full is not cut: a line names the limit and the
// check's remedy names it too, not "SHORTER ELEMENTS".
TEST_F(TypedModelTest, CutWithoutRoomIsSaid) {
  std::string walls;
  for (int k = 1; k <= 9; ++k) {
    const std::string x = std::to_string(100 * k);
    walls += "IMPE / " + x + " 500 " + x + " 520 / ";
  }
  run("POLY / INPUT P / 0 -200 / 400 -200 / 400 200 / 0 200 / RETU / AQUI / PERM 25 / THIC 10 / "
      "BASE -20 / POLY P / PERM 200 0 5 / RETU / REFE / -2000 0 10 / RETU / GIVE / UNIF 0.5 0 / "
      "RETU / DROO / CONT 9 / CANA / -50 -150 70 -150 9 / " + walls + "RETU / SOLV / ");
  EXPECT_EQ(DRDATA.NDR, 10);
  const std::string text = console();
  EXPECT_NE(text.find("+++A CANAL CROSSING A PROPERTY POLYGON'S SIDE IS NOT CUT THERE:\n"
                      "   THE DOUBLE ROOTS HOLD AT MOST  10 ELEMENTS+++"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("REMEDY: FEWER DOUBLE ROOTS, SO THAT IT IS CUT AT THE SIDE"),
            std::string::npos);
}

// After a solve the project blocks hold the line-sink and the canal as typed, whole, though the
// tables hold the pieces the solve cut them into; a second solve with nothing changed keeps the
// pieces and their solved strengths; a polygon added since cuts them again from the typed ones.
TEST_F(TypedModelTest, SavedBlocksHoldTheElementsAsTyped) {
  const std::string model = kSquare + kLineSink + "DROO / CANA / -50 30 50 30 35 / RETU / SOLV / ";
  const auto blocks = [this] {
    host().saveLines.clear();
    LSWRITE();
    DRWRITE();
    return host().saveLines;
  };
  run(model);
  ASSERT_EQ(LSDATA.NLS, 2);
  ASSERT_EQ(DRDATA.NDR, 2);
  const std::vector<std::string> whole = blocks();
  const auto has = [&whole](const std::string& what) {
    return std::find(whole.begin(), whole.end(), what) != whole.end();
  };
  EXPECT_TRUE(has("  -5.00000000E+01  5.00000000E+01")) << testing::PrintToString(whole);
  EXPECT_TRUE(has("   5.00000000E+01  5.00000000E+01"));
  EXPECT_EQ(std::count(whole.begin(), whole.end(), "  head"), 1);
  int canals = 0;
  for (const std::string& l : whole) canals += l.find("-50 30 50 30") != std::string::npos;
  EXPECT_EQ(canals, 1) << testing::PrintToString(whole);
  const float sigma = LSDATA.LSSIGMA[2];
  ASSERT_NE(sigma, 0.0f);
  // Solved again: the same pieces, and the second solve starts from their strengths.
  run(model + "ITER 0.05 0 / ");
  EXPECT_EQ(LSDATA.NLS, 2);
  EXPECT_EQ(LSDATA.LSSIGMA[2], sigma);
  // A polygon nested in the square across both, from x = 20 to 40: each is cut at its sides as
  // well, from the typed element, and the blocks stay as typed.
  run(model + "POLY / INPUT R / 20 10 / 40 10 / 40 90 / 20 90 / RETU / AQUI / POLY R / "
              "PERM 30 50 20 / RETU / SOLV / ");
  EXPECT_EQ(LSDATA.NLS, 4) << console();
  EXPECT_EQ(DRDATA.NDR, 4);
  EXPECT_EQ(blocks(), whole);
}

// A head string cut at the side keeps its nodes through a second solve; a polygon added since
// cuts it again from the string as typed, at every side it crosses.
TEST_F(TypedModelTest, StringNodesDerivedAgainFromTheTypedString) {
  const std::string model = kSquare + kString + "SOLV / ";
  run(model);
  ASSERT_EQ(STRGETNSEGS(1), 4);  // typed 3
  run(model + "SOLV / ");
  EXPECT_EQ(STRGETNSEGS(1), 4);
  EXPECT_EQ(CUGETNELT(1), 4);
  run(model + "POLY / INPUT R / 20 10 / 40 10 / 40 90 / 20 90 / RETU / AQUI / POLY R / "
              "PERM 30 50 20 / RETU / SOLV / ");
  EXPECT_EQ(STRGETNSEGS(1), 6) << console();
  EXPECT_EQ(CUGETNELT(1), 6);
  EXPECT_EQ(CUGETNBC(1), 1);
  // Nothing flows but the string's own head against the reference: at the string, its head.
  for (const double x : {-30.0, 10.0, 30.0, 45.0}) EXPECT_NEAR(SPHEADD(1, {x, 50.05}), 35.0, 0.05);
}
