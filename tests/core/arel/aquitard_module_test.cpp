/*
 * Drives the aquitard input module with scripted command lines and checks the point store, the
 * console and the interpolated values. The first tests load a script and call ATINPUT through
 * run(); the session tests go through the main loop, and the store carries over from one runMain
 * to the next. RETU solves newly entered points unless SUPP is on, so the printed "solving for"
 * lines tell which solves took place. Console text piles up until clearOutput, which those counts
 * depend on.
 */
#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "aquitard_fixture.h"
#include "core/arel/atinput.h"
#include "core/arel/atinterp.h"
#include "core/elements/superposition.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"

using namespace core;

class AquitardModuleTest : public AquitardTest {
 protected:
  void run() { ATINPUT(WORK1, MAXEQ, WORK2, NWORK2); }
  bool hasError(const std::string& text) {
    return std::find(errors().begin(), errors().end(), text) != errors().end();
  }
};

TEST_F(AquitardModuleTest, PointBeyondTheLimitIsVoid) {
  const int q = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  // Filling the store directly leaves just the one point over the limit to the script. SUPP ON
  // keeps RETU from solving a thousand points at one place.
  for (int i = 0; i < MAXATPT; ++i) put(ATK_RRES, 1, 1, 0, q, {1, 1}, 1.0);
  script({"SUPP ON", "RRES", "5 5 10", "RETU"});
  run();
  EXPECT_TRUE(hasError("+++NUMBER OF DATA POINTS EXCEEDS MAX. (1000); LAST ENTRY VOID +++"));
  EXPECT_EQ(ATDATA.NATPT, MAXATPT);
}

TEST_F(AquitardModuleTest, EntryBeyondTheLimitIsRefused) {
  const int p = rect(0, 0, 10, 10, "A");
  for (int i = 0; i < MAXATPOLY; ++i) ATADDPOLY(1, p);
  script({"POLY A", "RETU"});
  run();
  EXPECT_TRUE(hasError("+++MAXIMUM NUMBER OF CONTOURS  300 EXCEEDED+++"));
  EXPECT_EQ(ATDATA.NATPOLY, MAXATPOLY);
  EXPECT_EQ(ATSWITCH.ATLEVEL, 4);
}

TEST_F(AquitardModuleTest, LresBedFollowsLayerAndLookUpSwitch) {
  rect(0, 0, 10, 10, "A");
  AQCHKLAYER(6);
  struct Case { int layer; bool up; int bed; };
  // Bed j lies between layers j and j + 1. Looking down, layer 3 takes bed 3, but layer 6 has no
  // bed beneath it and falls back to bed 5. Looking up, layer 4 takes bed 3, while layer 1 has
  // none above it and takes bed 1.
  for (const Case c : {Case{6, false, 5}, Case{3, false, 3}, Case{1, true, 1}, Case{4, true, 3}}) {
    // ATRESET also turns ATLKUP off, so the switch must be set after it.
    ATRESET();
    SETLAYER(c.layer);
    ATSWITCH.ATLKUP = LF(c.up);
    script({"POLY A", "LRES", "1 1 50", "RETU"});
    run();
    ASSERT_EQ(ATDATA.NATPT, 1) << c.layer;
    EXPECT_EQ(ATDATA.ATBOUND[1], c.bed) << c.layer << c.up;
    EXPECT_EQ(ATDATA.ATLAYER[1], c.layer);
  }
}

TEST_F(AquitardModuleTest, RetuSolvesOnlyNewPointsAndSuppOnSolvesNothing) {
  rect(0, 0, 10, 10, "A");
  script({"POLY A", "RRES", "1 1 10", "9 9 30", "RETU"});
  run();
  // (5, 5) is midway between the two points, which gives (10 + 30) / 2 = 20.
  EXPECT_NEAR(ATRRES(1, 1, {5, 5}), 20.0, 1e-9);
  script({"SUPP ON", "FHEA", "5 5 4", "RETU"});
  run();
  EXPECT_EQ(ATFHEAD(1, 1, {5, 5}), 0.0);  // not solved
  script({"SUPP OFF", "SOLV"});
  run();
  EXPECT_NEAR(ATFHEAD(1, 1, {5, 5}), 4.0, 1e-12);
}

TEST_F(AquitardModuleTest, TableEndedAtOnceGivesAPointWithoutLevels) {
  rect(0, 0, 10, 10, "A");
  // The first RETU closes the table before any level line has been entered.
  script({"SUPP ON", "POLY A", "MFHE", "2 2 [t1]", "RETU", "RETU", "RETU"});
  run();
  ASSERT_EQ(ATDATA.NATPT, 1);
  EXPECT_EQ(ATDATA.ATMHNLEV[1], 0);
  EXPECT_EQ(ATDATA.ATKIND[1], ATK_MFHE);
  EXPECT_EQ(ATDATA.ATLABEL[1].str(), "[t1]");
}

// The main loop with keyed square A (0 0, 100 100) entered in the POLYGON module.
class AquitardSessionTest : public AquitardModuleTest {
 protected:
  void SetUp() override {
    AquitardModuleTest::SetUp();
    runMain({"POLY", "INPUT A", "0 0", "100 0", "100 100", "0 100", "RETU"});
  }
  int count(const std::string& line) {
    const auto& c = host().console;
    return static_cast<int>(std::count(c.begin(), c.end(), line));
  }
  int solvingLines() {
    const auto& c = host().console;
    return static_cast<int>(std::count_if(
        c.begin(), c.end(), [](const std::string& l) { return l.rfind("solving for", 0) == 0; }));
  }
  // Console lines from the first one equal to `from` on.
  std::vector<std::string> after(const std::string& from) {
    const auto& c = host().console;
    // Empty when the line was not printed, so searches in the result then fail.
    return {std::find(c.begin(), c.end(), from), c.end()};
  }
};

// RESE answered yes starts the numbering again: RETU solves the points entered after it.
TEST_F(AquitardSessionTest, RetuAfterResetSolvesThePointsEnteredSince) {
  // One weight for each of the two points and one constant make three equations.
  const std::string three = "solving for rresistivity data points;      3 equations";
  runMain({"ATAR", "POLY A", "RRES", "10 10 100", "90 90 300", "RETU"});
  EXPECT_EQ(count(three), 1);
  runMain({"ATAR", "RESE", "YES", "POLY A", "RRES", "20 20 10", "80 80 30", "RETU"});
  // The output was not cleared in between, so the first session's line is counted too.
  EXPECT_EQ(count(three), 2);
  EXPECT_NEAR(ATRRES(1, 1, {50, 50}), 20.0, 1e-9);
  // Symmetric pair: weights ±(30 − 10)/(2·|z2 − z1|), constant 20.
  const double w = 20.0 / (2.0 * std::abs(cdouble(60, 60)));
  // |z2 - z1| is about 84.85, so w is about 0.1179. At the first point only the second weight
  // acts: 20 - w * 84.85 = 10, the entered value.
  EXPECT_NEAR(ATDATA.ATW[1], w, 1e-12);
  EXPECT_NEAR(ATDATA.ATW[2], -w, 1e-12);
  EXPECT_NEAR(ATRRES(1, 1, {20, 20}), 10.0, 1e-9);

  // A reset with nothing entered afterwards solves nothing.
  host().clearOutput();
  runMain({"ATAR", "RESE", "YES", "RETU"});
  EXPECT_EQ(ATDATA.NATPT, 0);
  EXPECT_EQ(solvingLines(), 0);
}

// RESE answered no keeps the store and the count taken at entry.
TEST_F(AquitardSessionTest, ResetAnsweredNoKeepsTheEntryCount) {
  runMain({"ATAR", "POLY A", "RRES", "10 10 100", "90 90 300", "RETU"});
  host().clearOutput();
  runMain({"ATAR", "RESE", "NO", "RETU"});
  EXPECT_EQ(ATDATA.NATPT, 2);
  EXPECT_EQ(solvingLines(), 0);
  runMain({"ATAR", "RESE", "NO", "RRES", "50 10 200", "RETU"});
  // Three points and the constant: the new point is solved together with the two old ones.
  EXPECT_EQ(count("solving for rresistivity data points;      4 equations"), 1);
  EXPECT_NEAR(ATRRES(1, 1, {50, 10}), 200.0, 1e-9);
}

// The table kinds follow the heads of every solution of ITERATE (and of SOLV, which runs it).
TEST_F(AquitardSessionTest, IterateResolvesTheTableKindsAtTheNewHeads) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "50 50 15", "RETU"});
  // Table lines hold the value first and the head second.
  runMain({"ATAR", "POLY A", "MRES", "50 50", "5 10", "15 20", "RETU", "MFHE", "60 60", "1 10",
           "3 20", "RETU", "RETU"});
  host().clearOutput();
  runMain({"ITER 0.05 3"});
  const std::vector<std::string> tail = after("ITERATION    1");
  for (const std::string line : {"solving for mresistivity data points;      2 equations",
                                 "solving for mresis-head data points;      2 equations"})
    EXPECT_NE(std::find(tail.begin(), tail.end(), line), tail.end()) << line;
  EXPECT_NEAR(SPHEADD(1, {50, 50}), 15.0, 1e-9);
  EXPECT_NEAR(ATMRES(1, 1, {50, 50}), 10.0, 1e-9);
  EXPECT_NEAR(ATMFHEAD(1, 1, {60, 60}), 2.0, 1e-9);

  runMain({"REFE", "50 50 12", "RETU"});
  EXPECT_NEAR(ATMRES(1, 1, {50, 50}), 10.0, 1e-9);  // not solved again yet
  EXPECT_NEAR(ATMFHEAD(1, 1, {60, 60}), 2.0, 1e-9);
  runMain({"SOLV"});
  // The head is now 12, a fifth of the way from 10 to 20: 5 + 0.2 * 10 = 7, and for the other
  // table 1 + 0.2 * 2 = 1.4.
  EXPECT_NEAR(ATMRES(1, 1, {50, 50}), 7.0, 1e-9);
  EXPECT_NEAR(ATMFHEAD(1, 1, {60, 60}), 1.4, 1e-9);
}
