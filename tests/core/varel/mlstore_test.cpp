/*
 * Tests the settings and the fixed-size tables through their accessors: which values a reset
 * restores, how large a stored number may be, and what happens at indices outside a table. Too
 * large a value ends in a fatal stop, whereas a bad index only makes a setter return false and a
 * getter return 0. The last test works out the number of unknowns of a contour from three table
 * entries.
 */
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "varel_fixture.h"
#include "core/shell/chars.h"

using namespace core;

TEST_F(VarelTest, SettingsStartWithTheModuleValuesAndResetToTheFamilyValues) {
  const MlSettings& s = MLSET;
  EXPECT_EQ(s.RMLT, 1e-5);
  EXPECT_EQ(s.FAR, 1.5);
  EXPECT_EQ(s.ZMFA, 1.5);
  EXPECT_EQ(s.NODE, 1e-10);
  EXPECT_EQ(s.FTER, 40);
  EXPECT_EQ(s.FZMT, 40);
  // Every setting checked after the reset is either changed here or differs from its family value
  // at the start, or must keep what is set here, so an untouched default cannot pass for a reset
  // or kept value.
  MLSET.THIC[2] = 2.5;
  MLSET.PORO[1] = 0.1;
  MLSET.DRAW[4] = LTRUE;
  MLSET.SBFA = 1.5;
  MLSET.APPROX = LFALSE;
  MLSET.M = 3;
  MLSET.CURPOLY = 7;
  MLSET.LKUPSW = LTRUE;
  MLRESET();
  EXPECT_EQ(s.RMLT, 0.001);
  EXPECT_EQ(s.FAR, 1.2);
  EXPECT_EQ(s.ZMFA, 1.2);
  EXPECT_EQ(s.NODE, 1e-5);
  EXPECT_EQ(s.FTER, 50);
  EXPECT_EQ(s.FZMT, 50);
  EXPECT_EQ(s.FCTE, 15);
  EXPECT_EQ(s.M, 10);
  EXPECT_EQ(s.CURPOLY, 0);
  EXPECT_TRUE(isTrue(s.APPROX));
  EXPECT_FALSE(isTrue(s.LKUPSW));
  // Kept by the reset.
  EXPECT_EQ(s.THIC[2], 2.5);
  EXPECT_EQ(s.PORO[1], 0.1);
  EXPECT_TRUE(isTrue(s.DRAW[4]));
  EXPECT_EQ(s.SBFA, 1.5);
  EXPECT_TRUE(isTrue(LFMLCHANGED()));
}

TEST_F(VarelTest, IndexTablesTakeValuesUpTo32767AndStopAbove) {
  // Turns the fatal stop into an exception, so the test can catch it and go on to the next setter.
  host().throwOnFatal = true;
  EXPECT_TRUE(isTrue(LFMLSETCONT(1, 32767)));
  EXPECT_EQ(MLGETCONT(1), 32767);
  const int big = 32768;
  // 32768 is one more than a signed 16-bit integer can hold. Each name is the one the stop message
  // must quote.
  const std::pair<const char*, std::function<LOGICAL()>> cases[] = {
      {"jmlcont", [&] { return LFMLSETCONT(2, big); }},
      {"jmlbnptrcont", [&] { return LFMLSETBNPTRCONT(1, big); }},
      {"jmltype", [&] { return LFMLSETTYPE(1, big); }},
      {"jmlrootplus", [&] { return LFMLSETROOTPLUS(9, big); }},
      {"jmlpaptr", [&] { return LFMLSETPAPTR(1, big, 1); }},
      {"jmlpacont", [&] { return LFMLSETPACONT(1, big); }},
      {"jmllayer", [&] { return LFMLSETLAYER(big); }},
  };
  for (const auto& [name, set] : cases) {
    try {
      set();
      ADD_FAILURE() << name << " stored 32768";
    } catch (const host::FatalStop& stop) {
      // Only the start of the message is compared, so text may follow it.
      const std::string expected =
          std::string("+++Maximum size for variable \"") + name + "\" exceeded+++";
      EXPECT_EQ(std::string(stop.what()).substr(0, expected.size()), expected);
    }
  }
  EXPECT_EQ(MLGETCONT(2), 0);
}

TEST_F(VarelTest, CheckOnlySettersStoreNothing) {
  // A byte copy: padding compares equal too.
  std::vector<unsigned char> before(sizeof(MlData));
  // The whole structure is compared, so a write to any table in it would be noticed, not just one
  // to the layer or separator entries.
  std::memcpy(before.data(), &MLDATA, sizeof(MlData));
  EXPECT_TRUE(isTrue(LFMLSETLAYER(3)));
  EXPECT_TRUE(isTrue(LFMLSETBLSEP(2)));
  EXPECT_EQ(std::memcmp(before.data(), &MLDATA, sizeof(MlData)), 0);
}

// Each setter gets an index one past the end, or 0. The index is not always the first argument:
// LFMLSETPAHEAD takes the value first, and LFMLSETPAPTR takes position, value and contour.
TEST_F(VarelTest, WritesOutsideATableAreRefusedAndReadsThereGiveZero) {
  const std::pair<const char*, std::function<LOGICAL()>> refused[] = {
      {"element 2001", [] { return LFMLSETCONT(MAXMLELEM + 1, 1); }},
      {"element 0", [] { return LFMLSETTYPE(0, 1); }},
      {"contour 301", [] { return LFMLSETCONTLAY(MAXMLCONT + 1, 1); }},
      {"zm point 45001", [] { return LFMLSETSPLIT(MAXMLPROD + 1, 1); }},
      {"PA point 501", [] { return LFMLSETPAHEAD(1.0, MAXMLPA + 1); }},
      {"PA position 501", [] { return LFMLSETPAPTR(MAXMLPA + 1, 1, 1); }},
      {"PA contour 301", [] { return LFMLSETPAPTR(1, 1, MAXMLCONT + 1); }},
  };
  for (const auto& [what, set] : refused) EXPECT_FALSE(isTrue(set())) << what;
  EXPECT_EQ(MLGETCONT(MAXMLELEM + 1), 0);
  EXPECT_EQ(MLGETPTRS(1, 7, 1), 0);
  EXPECT_EQ(MLGETNPTRL(0), 0);
  EXPECT_EQ(MLGETPAPTR(1, -1), 0);
  EXPECT_EQ(MLGETLABELWORD(0, 1), 0);
  // The cumulative tables read 0 at contour 0, and word 0 of CONTPAREST is NPATOT.
  EXPECT_EQ(MLGETSUMOFSIDES(0), 0);
  // Contour 0 is accepted here, unlike in the setters above, because that word holds the total.
  EXPECT_TRUE(isTrue(LFMLSETCONTPAREST(0, 7)));
  EXPECT_EQ(MLDATA.NPATOT(), 7);
}

// One point gives 1. Otherwise the count is points + 1 - extra, so 3 points with 1 extra give 3,
// and parameter estimation leaves out the subtraction and gives 4.
TEST_F(VarelTest, StrengthUnknownsOfAContour) {
  struct Case {
    int points;
    bool parest;
    int extra;
    int expected;
  } cases[] = {
      {1, true, 0, 1},   // one element: 1 whatever the mode
      {1, false, 1, 1},
      {3, false, 0, 4},  // three elements and the constant
      {3, false, 1, 3},  // an extra element is not an unknown
      {3, true, 1, 4},   // unless the contour is in parameter-estimation mode
  };
  for (const Case& c : cases) {
    // The three entries are written straight into contour 5 without adding a contour, since the
    // count reads nothing else that the cases need.
    LFMLSETNCONTPT(5, c.points);
    LFMLSETCONTPAREST(5, c.parest ? LTRUE : LFALSE);
    LFMLSETCONTAUXN(5, c.extra);
    EXPECT_EQ(MLGETCONTNEQ(5), c.expected) << c.points << " " << c.parest << " " << c.extra;
  }
}
