#include <algorithm>
#include <string>

#include "aquitard_fixture.h"
#include "core/arel/atinput.h"
#include "core/arel/atinterp.h"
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
  for (const Case c : {Case{6, false, 5}, Case{3, false, 3}, Case{1, true, 1}, Case{4, true, 3}}) {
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
  script({"SUPP ON", "POLY A", "MFHE", "2 2 [t1]", "RETU", "RETU", "RETU"});
  run();
  ASSERT_EQ(ATDATA.NATPT, 1);
  EXPECT_EQ(ATDATA.ATMHNLEV[1], 0);
  EXPECT_EQ(ATDATA.ATKIND[1], ATK_MFHE);
  EXPECT_EQ(ATDATA.ATLABEL[1].str(), "[t1]");
}
