/*
 * Drives the GRID command module with typed command lines and scripted menu answers, and checks
 * the printed lines, the chosen kind and the computed grid. A number on the command line computes
 * at once; otherwise, or when that fails, the module opens its menu and reads the script until
 * RETU or a successful GRID. Results are seen through the globals GRIDWIN and GRIDDEF and the fake
 * host, whose output builds up over several runs within a test.
 */
#include "core/output/gridinput.h"

#include <gtest/gtest.h>

#include <string>

#include "core/elements/gridpoint.h"
#include "core/shell/modelstate.h"
#include "grid_fixture.h"

using namespace core;

namespace {

const std::string kBanner = "\\\\\\  Module=GRID                Level=1    Routine=INPUT             ///";
const std::string kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN GRID+++";
const std::string kIllegal = "+++ILLEGAL COMMAND IN GRID+++";

}  // namespace

class GridInputTest : public GridTest {
 protected:
  // Runs the module on the command line text with the fake point function for kinds 1..9.
  int run(const std::string& text) {
    commandLine(text);
    // Starts at an impossible value, so a run that leaves ld unset cannot pass for one that
    // computed a grid.
    int ld = -1;
    GRID(GRIDVALUES, ld, kM, fakeXY, fakeXY, fakeXY, fakeXY, fakeXY, fakeXY, fakeXY, fakeXY,
         fakeXY);
    return ld;
  }
  int count(const std::string& line) {
    int n = 0;
    // Whole lines are compared, and each match adds 1 since == binds tighter than +=.
    for (const auto& l : lines()) n += l == line;
    return n;
  }
};

TEST_F(GridInputTest, GridWithANumberComputesAtOnceWithoutTheMenu) {
  window(-200, -200, 200, 200);
  // The number counts steps, not points: 40 steps of 10 over a width of 400 give 41 columns, and
  // the far corner holds 200 + 2 * 200 = 600.
  EXPECT_EQ(run("GRID 40"), 41);
  EXPECT_EQ(GRIDWIN.NX, 41);
  EXPECT_EQ(GRIDWIN.NY, 41);
  EXPECT_EQ(V(41, 41), 600.0f);
  EXPECT_EQ(count(kBanner), 0);
  EXPECT_EQ(host().menuPath, "");
}

TEST_F(GridInputTest, WithoutAWindowTheMenuReportsIt) {
  script({"RETU"});
  run("GRID 40");
  EXPECT_TRUE(isTrue(LFGRNOTSET()));
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(lines()[0], "+++MISSING WINDOW PARAMETERS+++");
  EXPECT_EQ(lines()[1], kBanner);
}

TEST_F(GridInputTest, BadOrMissingIncrementsComputeNothing) {
  window(0, 0, 20, 10);
  run("GRID 2");
  // A marker that a new computation would replace by 0, the value at the origin.
  V(1, 1) = 99.0f;
  // An unreadable number keeps the grid and is reported by the menu; a missing one too.
  script({"GRID", "RETU"});
  run("GRID ABC");
  EXPECT_EQ(GRIDWIN.NX, 3);
  EXPECT_EQ(V(1, 1), 99.0f);
  EXPECT_EQ(count(kIllegal), 1);
  EXPECT_EQ(count(kMissing), 1);
  // The menu announces itself on entry and again after the GRID without a number, which did not
  // leave it.
  EXPECT_EQ(count(kBanner), 2);
  EXPECT_FALSE(isTrue(PARSERSTATE.LILLEGAL));
  EXPECT_EQ(host().menuPath, "grid#");
}

TEST_F(GridInputTest, MenuGridComputesAndLeaves) {
  window(0, 0, 20, 10);
  script({"PSI", "GRID 2", "RETU"});
  EXPECT_EQ(run("GRID"), 3);
  EXPECT_TRUE(isTrue(GRIDDEF.PSI));
  // The largest value is at the upper right corner: 20 + 2 * 10 = 40.
  EXPECT_EQ(GRIDWIN.GRMAX, 40.0f);
  EXPECT_EQ(host().script.size(), 1u);  // RETU is left unread
}

TEST_F(GridInputTest, KeywordsSelectTheirKinds) {
  const struct {
    const char* keyword;
    int kind;
  } cases[] = {{"HEAD", 1},  {"POTE", 2},  {"PSI", 3},   {"SURF", 4},  {"BOTT", 5},
               {"LEAK", 6},  {"RRES", 7},  {"LRES", 8},  {"FHEA", 9},  {"ERLE", 10},
               {"MHEA", 11}, {"ERHE", 12}, {"DENS", 13}, {"FWHE", 14}, {"SXDI", 15},
               {"SYDI", 16}, {"SZDI", 17}, {"MRES", 18}, {"MFHE", 19}, {"mhea", 11}};
  for (const auto& c : cases) {
    // Starts from another kind, so that each keyword has to make a change, HEAD included.
    GRSETKIND(c.kind == 1 ? 2 : 1);
    script({c.keyword, "RETU"});
    run("GRID");
    EXPECT_EQ(host().gridKind, c.kind) << c.keyword;
    EXPECT_TRUE(isTrue(LFGRKIND(GRIDDEF, c.kind))) << c.keyword;
  }
  EXPECT_TRUE(isTrue(LFGRNOTSET()));  // selecting computes nothing
  script({"XYZ", "RETU"});
  run("GRID");
  EXPECT_EQ(count(kIllegal), 1);
}

TEST_F(GridInputTest, TitleDialogue) {
  // The second title has 20 characters. The first 16 are kept, leading blanks included, so it ends
  // at n.
  script({"TITL", "", "TITL", "  abcdefghijklmnopqr", "RETU"});
  run("GRID");
  EXPECT_EQ(count("PROJECT:"), 1);
  EXPECT_EQ(count("++++TITLE MUST BE LESS THAN 17 CHARACTERS; HAS BEEN TRUNCATED+++"), 1);
  char t[16];
  GETTITLE(t);
  // The title fills all 16 places without a terminating zero, so the length must be given.
  EXPECT_EQ(std::string(t, 16), "  abcdefghijklmn");
  EXPECT_EQ(count("ENTER TITLE OF LESS THAN 17 CHARACTERS, INCLUDING BLANKS"), 2);
  ASSERT_FALSE(errors().empty());
  EXPECT_EQ(errors()[0], "ENTER TITLE OF LESS THAN 17 CHARACTERS, INCLUDING BLANKS");
}

TEST_F(GridInputTest, ElevationIsSetAndShown) {
  // ELEV alone shows the setting. TX and abc are refused and leave BASE in force, which is why
  // BASE is shown twice.
  script({"ELEV", "ELEV 12.5", "ELEV", "ELEV TOP", "ELEV", "ELEV base", "ELEV", "ELEV TX",
          "ELEV abc", "ELEV", "RETU"});
  run("GRID");
  EXPECT_EQ(count("ELEVATION FOR GRID IS NOT SET"), 1);
  EXPECT_EQ(count("ELEVATION FOR GRID IS SET TO:  1.25000E+01"), 1);
  EXPECT_EQ(count("ELEVATION FOR GRID IS SET TO THE TOP OF THE LAYER"), 1);
  EXPECT_EQ(count("ELEVATION FOR GRID IS SET TO THE BASE OF THE LAYER"), 2);
  EXPECT_EQ(count(kIllegal), 2);
}

TEST_F(GridInputTest, FitWindowFollowsTheCanvas) {
  EXPECT_TRUE(isTrue(LFPLFITWINDOW()));
  commandLine("FITW OFF");
  GRSYNCWIN(LFALSE);
  EXPECT_FALSE(isTrue(LFPLFITWINDOW()));
  EXPECT_EQ(lines().back(), "ORVIK WINDOW WILL REMAIN FIXED (IT WILL NOT BE FIT TO GUI CANVAS)");
  host().window[0] = -10.0f;
  host().window[3] = 30.0f;
  // Switching on also copies the host's window into GRIDWIN at once, element 0 to X1 and element 3
  // to Y2.
  GRSYNCWIN(LTRUE);
  EXPECT_TRUE(isTrue(LFPLFITWINDOW()));
  EXPECT_EQ(lines().back(), "ORVIK WINDOW WILL BE SYNCRONIZED TO FIT GUI CANVAS");
  EXPECT_EQ(GRIDWIN.X1, -10.0f);
  EXPECT_EQ(GRIDWIN.Y2, 30.0f);
  // OFF with a parser flag set is left alone.
  PARSERSTATE.LILLEGAL = LTRUE;
  GRSYNCWIN(LFALSE);
  EXPECT_TRUE(isTrue(LFPLFITWINDOW()));
}
