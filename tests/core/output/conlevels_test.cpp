/*
 * Checks how contour levels are chosen, first through the arithmetic rules on plain numbers and
 * then through the console dialogue that applies them. The rules pick a start and an increment,
 * step the start into the grid range and count the levels up to a limit. The dialogue tests queue
 * answers, run the dialogue over a prepared grid range, and compare both the console lines and the
 * values left in CONLEVELS. GRIDWIN, CONLEVELS, PLOTCOM and the host are shared between calls, so
 * a case has to set the range, and clear the drawing where it counts operations, before it runs.
 */
#include "core/output/conlevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/output/contour.h"
#include "core/output/pens.h"
#include "core/shell/entry.h"
#include "grid_fixture.h"

using namespace core;

namespace {

// The three prompt lines must match the console text exactly, because the fixture removes them by
// string comparison; a difference would leave them in every expected list.
const std::string kP1 = "<D>EFAULT [NUMBER OF LEVELS] <C>LEAR PLOT";
const std::string kP2 = "(MIN LEVEL [INCREMENT {>0}][MAX LEVEL]";
const std::string kP3 = "(MAX LEVEL [DECREMENT {<0}][MIN LEVEL]";
const std::string kIllegal = "+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++";

}  // namespace

// The increment is (b - a) / n cut, not rounded, to two digits, and the start lies half a step
// above a, cut at the same decimal place. For 0 to 2370 with n = 10 the step 237 becomes 230 and
// the start becomes 110; the levels 110, 340 up to 2180 are ten, as the next, 2410, is past the
// maximum.
TEST(ConLevelRules, DefaultRuleKeepsTwoDigitsCutAndCountsTheLevels) {
  struct Case {
    float a, b;
    int n;
    float start, incr;
    std::int32_t count;  // after the start adjustment, up to the grid maximum
  };
  const Case cases[] = {
      {0.0f, 100.0f, 10, 5.0f, 10.0f, 10},      // r = 10
      {0.0f, 1.0f, 4, 0.12f, 0.25f, 4},         // r = 0.25: start 0.125 cut to 0.12
      {0.0f, 1.0f, 1, 0.5f, 1.0f, 1},           // r = 1: scale 10
      {0.0f, 2370.0f, 10, 110.0f, 230.0f, 10},  // r = 237 gives 230
      {0.0f, 0.537f, 10, 0.026f, 0.053f, 10},   // r = 0.0537 gives 0.053
      {0.0f, 5.0f, 10, 0.25f, 0.5f, 10},        // r = 0.5
      {-10.37f, 9.63f, 10, -9.3f, 2.0f, 10},    // cut towards zero
      {1000.0f, 1001.0f, 3, 1000.16f, 0.33f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " n=" << c.n);
    // Starting values that no case expects, so outputs left unwritten would fail the comparisons.
    float start = -1.0f, incr = -1.0f;
    ASSERT_TRUE(plconDefaultRule(c.a, c.b, c.n, start, incr));
    EXPECT_FLOAT_EQ(start, c.start);
    EXPECT_FLOAT_EQ(incr, c.incr);
    plconAdjustStart(start, incr, c.a, c.b);
    EXPECT_EQ(plconCount(start, incr, c.b, c.a, c.b), c.count);
  }
}

// A refusal covers equal bounds, reversed bounds and a count below one. The outputs keep their old
// values 7 and 8, so a caller must test the result before using them.
TEST(ConLevelRules, DefaultRuleRefusesAFlatRangeAndNoLevels) {
  float start = 7.0f, incr = 8.0f;
  EXPECT_FALSE(plconDefaultRule(3.0f, 3.0f, 10, start, incr));
  EXPECT_FALSE(plconDefaultRule(0.0f, 1.0f, 0, start, incr));
  EXPECT_FALSE(plconDefaultRule(0.0f, 1.0f, -2, start, incr));
  EXPECT_FALSE(plconDefaultRule(1.0f, 0.0f, 10, start, incr));
  EXPECT_EQ(start, 7.0f);
  EXPECT_EQ(incr, 8.0f);
}

// The start moves by whole increments, and only when the increment leads towards the range: 5 by
// 10 enters 20 to 80 at 25, while 200 by 10 stays above 0 to 100. The count is the whole number of
// steps to the clamped limit plus one, so 25 to 80 by 10 gives 5 + 1 = 6, and 200 to 100 by 10
// gives -10 + 1 = -9.
TEST(ConLevelRules, StartAdjustmentAndCount) {
  struct Case {
    float level, incr, limit, a, b;
    float adjusted;
    bool changed;
    std::int32_t count;
  };
  const Case cases[] = {
      {5, 10, 50, 20, 80, 25, true, 3},         // raised to 25: 25 35 45
      {100, -10, 20, 20, 80, 80, true, 7},      // lowered to 80: 80 .. 20
      {7, 0, 7, 0, 10, 7, false, 1},            // single level
      {0, 1, 1000, 0, 1000, 0, false, 1001},    // in range already
      {200, 10, 100, 0, 100, 200, false, -9},   // beyond the range: negative count
      {5, 10, 500, 20, 80, 25, true, 6},        // limit clamped to the maximum
      {-50, -10, -100, 20, 80, -50, false, -6},  // below the range, falling: limit 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.incr << " " << c.limit);
    float level = c.level;
    EXPECT_EQ(plconAdjustStart(level, c.incr, c.a, c.b), c.changed);
    EXPECT_FLOAT_EQ(level, c.adjusted);
    // Uses the level already adjusted above; counting from the original start would include levels
    // outside the range.
    EXPECT_EQ(plconCount(level, c.incr, c.limit, c.a, c.b), c.count);
  }
}

TEST(ConLevelRules, StepsTooSmallToMoveTheLevelStillEnd) {
  // -1e9 + 1e-3 is -1e9 in single precision: repeated addition would never reach the range.
  float level = -1.0e9f;
  EXPECT_TRUE(plconAdjustStart(level, 1.0e-3f, 0.0f, 1.0f));
  EXPECT_GE(level, 0.0f);
  EXPECT_LT(level, 1.0f);
  level = 1.0e9f;
  EXPECT_TRUE(plconAdjustStart(level, -1.0e-3f, 0.0f, 1.0f));
  EXPECT_LE(level, 1.0f);
  EXPECT_GT(level, 0.0f);
  // A count beyond the integers is kept within them.
  EXPECT_EQ(plconCount(0.0f, 1.0e-30f, 1000.0f, 0.0f, 1000.0f),
            std::numeric_limits<std::int32_t>::max());
  // The limit is clamped on the side the increment heads for: to the maximum when rising, to the
  // minimum when falling. With increment 0 it is returned as given here.
  EXPECT_EQ(plconEffectiveLimit(1.0f, 500.0f, 0.0f, 100.0f), 100.0f);
  EXPECT_EQ(plconEffectiveLimit(-1.0f, -500.0f, 0.0f, 100.0f), 0.0f);
  EXPECT_EQ(plconEffectiveLimit(0.0f, 50.0f, 0.0f, 100.0f), 50.0f);
}

class ConLevelTest : public GridTest {
 protected:
  // A grid of 11 x 11 points over an accepted window with the given range (values not read by
  // the dialogue).
  static void range(float a, float b) {
    window(0, 0, 10, 10);
    GRIDWIN.NX = 11;
    GRIDWIN.NY = 11;
    GRIDWIN.GRMIN = a;
    GRIDWIN.GRMAX = b;
  }
  // The numbers are passed as formatted text, leading blanks included, since the console line is
  // compared character by character.
  static std::string rangeLine(const std::string& a, const std::string& b) {
    return "MIN. LEVEL= " + a + " MAX. LEVEL= " + b;
  }
  // Console lines of the dialogue run on the answers, without the three prompt lines.
  std::vector<std::string> dialogue(std::initializer_list<std::string> answers) {
    script(answers);
    // Drops the output of earlier runs, so that the returned lines belong to this call alone.
    host().console.clear();
    PLCONLEV(GRIDVALUES, WORK2);
    std::vector<std::string> out;
    // The range line is kept, which lets a test see each time the dialogue asks again.
    for (const auto& l : lines())
      if (l != kP1 && l != kP2 && l != kP3) out.push_back(l);
    return out;
  }
  int count(host::DrawOp::Kind kind) { return static_cast<int>(ops(kind).size()); }
};

// An omitted limit becomes the end of the range the increment heads for: 80 for "30 5", 20 for
// "100 -10". The stored level is the adjusted one, so "5 10 50" leaves 25. The report depends on
// the count: one gives the single level line, zero is still reported, and a negative count prints
// nothing.
TEST_F(ConLevelTest, AnswersSetTheLevelsWithTheirReports) {
  struct Case {
    float a, b;
    std::initializer_list<std::string> answers;
    std::vector<std::string> said;  // after the range line of the prompt
    float level, incr, limit;
    bool dflt;
  };
  const std::string r0to100 = rangeLine("  0.000000E+00", "  1.000000E+02");
  const std::string r0to1 = rangeLine("  0.000000E+00", "  1.000000E+00");
  const std::string r20to80 = rangeLine("  2.000000E+01", "  8.000000E+01");
  const Case cases[] = {
      {0, 100, {"D"},
       {r0to100, "D", "PLOTTED START LEVEL   5.000000E+00 WITH INCREMENT   1.000000E+01"},
       5, 10, 100, true},
      {0, 1, {"d 4"},
       {r0to1, "d 4", "PLOTTED START LEVEL   1.200000E-01 WITH INCREMENT   2.500000E-01"},
       0.12f, 0.25f, 1, true},
      {0, 1, {"DEF 1"}, {r0to1, "DEF 1", "PLOTTED A SINGLE LEVEL AT   5.000000E-01"},
       0.5f, 1, 1, true},
      {0, 100, {"d 3"},  // 16 49 82: the count equals the request, so no count line
       {r0to100, "d 3", "PLOTTED START LEVEL   1.600000E+01 WITH INCREMENT   3.300000E+01"},
       16, 33, 100, true},
      {20, 80, {"5 10 50"},
       {r20to80, "5 10 50", "NOTE: MIN. LEVEL RAISED TO   2.500000E+01", "PLOTTED      3 LEVELS"},
       25, 10, 50, false},
      {20, 80, {"100 -10"},
       {r20to80, "100 -10", "NOTE: MAX. LEVEL LOWERED TO   8.000000E+01", "PLOTTED      7 LEVELS"},
       80, -10, 20, false},
      {20, 80, {"30 5"}, {r20to80, "30 5", "PLOTTED     11 LEVELS"}, 30, 5, 80, false},
      {20, 80, {"7"}, {r20to80, "7", "PLOTTED A SINGLE LEVEL"}, 7, 0, 7, false},
      {20, 80, {"7 0 99"}, {r20to80, "7 0 99", "PLOTTED A SINGLE LEVEL"}, 7, 0, 0, false},
      {20, 80, {"75 10"}, {r20to80, "75 10", "PLOTTED A SINGLE LEVEL"}, 75, 10, 80, false},
      {20, 80, {"90 10"}, {r20to80, "90 10", "PLOTTED      0 LEVELS"}, 90, 10, 80, false},
      {20, 80, {"100 10"}, {r20to80, "100 10"}, 100, 10, 80, false},  // negative count: silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.answers.begin());
    range(c.a, c.b);
    // Set beforehand so that the check below proves the dialogue itself resets the flag on
    // success.
    CONLEVELS.LABORT = LTRUE;
    EXPECT_EQ(dialogue(c.answers), c.said);
    EXPECT_FALSE(isTrue(CONLEVELS.LABORT));
    EXPECT_FLOAT_EQ(CONLEVELS.LEVEL, c.level);
    EXPECT_FLOAT_EQ(CONLEVELS.INCR, c.incr);
    EXPECT_FLOAT_EQ(CONLEVELS.LIMIT, c.limit);
    EXPECT_EQ(isTrue(CONLEVELS.LDEFAULT), c.dflt);
    // No answer may be left over, which shows that the dialogue ended at the expected one.
    EXPECT_TRUE(host().script.empty());
  }
}

// A bare "D" falls back to 10 and does not reuse the 20 of the previous call.
TEST_F(ConLevelTest, DefaultCountGoesToTheGuiLabel) {
  range(0, 100);
  dialogue({"D 20"});
  EXPECT_TRUE(isTrue(CONLEVELS.LDEFAULT));
  EXPECT_EQ(CONLEVELS.NREQUEST, 20);
  dialogue({"D"});
  EXPECT_EQ(CONLEVELS.NREQUEST, 10);
}

TEST_F(ConLevelTest, BadAnswersAskAgainWithoutThePrompt) {
  range(0, 100);
  const std::string r = rangeLine("  0.000000E+00", "  1.000000E+02");
  // One call consumes all seven answers: each rejected one leads back to the range line, and only
  // "50" ends the dialogue.
  const auto said = dialogue({"", "D 0", "D x", "D -3", "5 x", "1 2 abc", "50"});
  const std::vector<std::string> expected = {
      r, " ", r,  // an empty line shows the prompt again
      "D 0", kIllegal, r, "D x", kIllegal, r, "D -3", kIllegal, r, "5 x", kIllegal, r,
      "1 2 abc", kIllegal, r, "50", "PLOTTED A SINGLE LEVEL"};
  EXPECT_EQ(said, expected);
  EXPECT_EQ(CONLEVELS.LEVEL, 50.0f);
  EXPECT_FALSE(isTrue(CONLEVELS.LABORT));
}

TEST_F(ConLevelTest, MoreThanAHundredLevelsNeedAYes) {
  range(0, 1000);
  const std::string r = rangeLine("  0.000000E+00", "  1.000000E+03");
  const std::string q = "IF YOU WANT THESE PLOTTED, ENTER YES; OTHERWISE PRESS ENTER";
  // From 0 to 1000 by 1 there are 1001 levels. The empty answer declines and returns to the range
  // line without aborting, so the levels have to be entered again before "yes" accepts them.
  auto said = dialogue({"0 1", "", "0 1", "yes"});
  const std::vector<std::string> expected = {
      r, "0 1", "PLOTTED   1001 LEVELS", q, " ", r, "0 1", "PLOTTED   1001 LEVELS", q, "yes"};
  EXPECT_EQ(said, expected);
  EXPECT_FALSE(isTrue(CONLEVELS.LABORT));
  // Default levels ask as well, even without a count line.
  said = dialogue({"D 200", "Y"});
  EXPECT_EQ(said.back(), "Y");
  EXPECT_EQ(said[said.size() - 2], q);
}

// Leaving sets the abort flag whichever way it is done, but clearing the plot prints no abort
// message and issues one clear operation instead. Lower case and longer words such as "ret" are
// accepted too.
TEST_F(ConLevelTest, WaysOutWithoutLevelsSetTheAbortFlag) {
  struct Case {
    std::string answer;
    std::vector<std::string> said;
    int clears;
  };
  const std::string r = rangeLine("  0.000000E+00", "  1.000000E+02");
  const std::string aborted = "+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++";
  const Case cases[] = {
      {"R", {r, "R", aborted}, 0},
      {"ret", {r, "ret", aborted}, 0},
      {"L", {r, "L", aborted}, 0},
      {"c", {r, "c"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    range(0, 100);
    // Clear operations of the previous case would otherwise be counted in this one.
    host().drawing.clear();
    EXPECT_EQ(dialogue({c.answer}), c.said);
    EXPECT_TRUE(isTrue(CONLEVELS.LABORT));
    EXPECT_EQ(count(host::DrawOp::ClearContours), c.clears);
  }
}

TEST_F(ConLevelTest, NoGridNoWindowOrAFlatGridDrawNothing) {
  range(0, 100);
  GRIDWIN.NY = 0;
  // The answer list is empty because the dialogue must stop at this check before it asks for
  // anything.
  EXPECT_EQ(dialogue({}), std::vector<std::string>{"+++ MISSING GRID PARAMETERS +++"});
  EXPECT_TRUE(isTrue(CONLEVELS.LABORT));

  // Restores NY to 11, so that the run gets past the grid check and reaches the one for the
  // window.
  range(0, 100);
  GRIDWIN.PLSCALE = 0.0f;
  EXPECT_EQ(dialogue({}),
            std::vector<std::string>{"+++ MISSING WINDOW PARAMETERS IN CONTOUR PLOT +++"});

  // Default levels on a flat grid: silent; the contours are cleared while auto-clear is on.
  range(4, 4);
  // The count below must hold only the clear caused by this answer.
  host().drawing.clear();
  EXPECT_EQ(dialogue({"D"}).size(), 2u);  // range line and the answer
  EXPECT_TRUE(isTrue(CONLEVELS.LABORT));
  EXPECT_EQ(count(host::DrawOp::ClearContours), 1);
  PLOTCOM.LAUTOCLEAR = LFALSE;
  host().drawing.clear();
  dialogue({"D"});
  EXPECT_EQ(count(host::DrawOp::ClearContours), 0);
  // Given levels on a flat grid are still drawn.
  dialogue({"4"});
  EXPECT_FALSE(isTrue(CONLEVELS.LABORT));
}

// The flag argument is written on both outcomes: it starts false and turns true on "R", then the
// accepted levels "5 10" turn it back to false.
TEST_F(ConLevelTest, TracingModuleGetsTheAbortFlag) {
  range(0, 100);
  LOGICAL abort = LFALSE;
  script({"R"});
  PLCONLEVTR(GRIDVALUES, WORK2, abort);
  EXPECT_TRUE(isTrue(abort));
  script({"5 10"});
  PLCONLEVTR(GRIDVALUES, WORK2, abort);
  EXPECT_FALSE(isTrue(abort));
  EXPECT_EQ(CONLEVELS.LEVEL, 5.0f);
}
