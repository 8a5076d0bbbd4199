#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/bridge.h"
#include "core/shell/linebuf.h"
#include "core/shell/mainloop.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

int convertedLength(const std::string& text, int capacity = 1000) {
  std::vector<int> codes(capacity > 0 ? capacity : 1);
  int n = capacity;
  CONVERTASTRINGTOISTRING(text, codes.data(), n);
  return n;
}

}  // namespace

class BridgeTest : public CoreTest {};

TEST_F(BridgeTest, ConvertEndsTextAtFirstBlankFollowedByTenBlanks) {
  struct Case { std::string text; int length; };
  const Case cases[] = {
      {"AB CD" + std::string(75, ' '), 6},
      {std::string(50, 'x') + std::string(950, ' '), 51},
      {"A" + std::string(10, ' ') + "B" + std::string(68, ' '), 13},  // inner run of ten blanks
      {"A" + std::string(11, ' ') + "B" + std::string(67, ' '), 2},   // eleven blanks end it
      {"NOBLANKS", 8},
      {"END ", 4},          // blank near the end: the check stops at the string's end
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(convertedLength(c.text), c.length) << '"' << c.text << '"';
}

TEST_F(BridgeTest, ConvertCutsToCapacityWithAnErrorBox) {
  EXPECT_EQ(convertedLength(std::string(20, 'y'), 10), 10);
  ASSERT_EQ(host().errorBoxes.size(), 1u);
  EXPECT_EQ(host().errorBoxes[0], "+++ ISTRING < ASTRING IN CONVERTASTRINGTOISTRING +++");
}

TEST_F(BridgeTest, SaveLinesKeepInnerBlankRuns) {
  std::string line = "WELL" + std::string(20, ' ') + "LABEL" + std::string(50, ' ');
  WRITEGUISAVELINE(line, static_cast<int>(line.size()));
  ASSERT_EQ(host().saveLines.size(), 1u);
  EXPECT_EQ(host().saveLines[0], "WELL" + std::string(20, ' ') + "LABEL");
}

TEST_F(BridgeTest, ComparisonsByPrintedForm) {
  EXPECT_TRUE(isTrue(LFSAMER4(1.000001f, 1.000002f)));
  EXPECT_FALSE(isTrue(LFSAMER8(1.000001, 1.000002)));
  EXPECT_TRUE(isTrue(LFSAMER8(0.1 + 0.2, 0.3)));
  const double p[2] = {1.0, 2.0}, q[2] = {1.0, 2.0000001};
  EXPECT_TRUE(isTrue(LFSAMEPAIRR8(p, p)));
  EXPECT_FALSE(isTrue(LFSAMEPAIRR8(p, q)));
}

TEST_F(BridgeTest, EmptyGuiLineGivesEightyBlanks) {
  script({""});
  LINEBUF.LINE = "leftover";
  int length = 80;
  READGUIALINE(LINEBUF.LINE, length);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(LINEBUF.LINE.isBlank());
}

TEST_F(BridgeTest, FileNamesUpTo256AreTakenLongerOnesRefused) {
  std::vector<int> codes(257, 'a');
  EXPECT_TRUE(isTrue(SetaFileInMatchCmn(codes.data(), 256)));
  EXPECT_EQ(LINEBUF.FILENAME.lenTrim(), 256u);
  EXPECT_FALSE(isTrue(SetaFileInMatchCmn(codes.data(), 257)));
  EXPECT_TRUE(LINEBUF.FILENAME.isBlank());
  ASSERT_FALSE(host().errors.empty());
  EXPECT_NE(host().errors.back().find("+++"), std::string::npos);
}

TEST_F(BridgeTest, NumberTokensReachTheGuiCutTo80) {
  double v = -1;
  EXPECT_TRUE(isTrue(READGUINUMBER("2.5", v)));
  EXPECT_EQ(v, 2.5);
  v = -1;
  EXPECT_FALSE(isTrue(READGUINUMBER("abc", v)));
  EXPECT_EQ(v, -1);  // unchanged on failure
  std::string longToken = "1" + std::string(79, '0') + "99999";  // 85 digits: only 80 are read
  EXPECT_TRUE(isTrue(READGUINUMBER(longToken, v)));
  EXPECT_DOUBLE_EQ(v, 1e79);
}

// Without a host that stops it, the fatal stop ends the process with status 1 and a message,
// never by a signal; DUMP is such a stop, its text written first. The child is forked, so it
// works in this test's folder, which the test removes (a child started afresh made its own and
// ended without removing it).
TEST_F(BridgeTest, FatalStopEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(DUMPMODELANDSTOP("ILL-CONDITIONED MATRIX!"), testing::ExitedWithCode(1),
              "Stopping program");
  EXPECT_EXIT(
      {
        script({"DUMP"});
        MAIN();
      },
      testing::ExitedWithCode(1), "Stopping program");
}

TEST_F(BridgeTest, FatalStopReachesTheHost) {
  host().throwOnFatal = true;
  try {
    DUMPMODELANDSTOP("ILL-CONDITIONED MATRIX!");
    FAIL() << "DUMPMODELANDSTOP returned";
  } catch (const host::FatalStop& e) {
    EXPECT_EQ(std::string(e.what()), "ILL-CONDITIONED MATRIX!");
  }
}

TEST_F(BridgeTest, WrongLineLengthIsFatal) {
  host().throwOnFatal = true;
  int length = 79;
  try {
    READGUIALINE(LINEBUF.LINE, length);
    FAIL();
  } catch (const host::FatalStop& e) {
    EXPECT_EQ(std::string(e.what()),
              "ALINE length not consistent with ILINE in READGUIALINE: ILINE length =  80"
              " and ALINE length =  79");
  }
}

TEST_F(BridgeTest, LogicalsCrossAsOneOrZero) {
  EXPECT_EQ(LOGICALTOINT(LTRUE), 1);
  EXPECT_EQ(LOGICALTOINT(-2), 0);  // bit 0 decides
  EXPECT_EQ(LOGICALTOINT(1), 1);
  EXPECT_EQ(INTTOLOGICAL(5), LTRUE);
  EXPECT_EQ(INTTOLOGICAL(0), LFALSE);
}

// A program that never reads the drawing keeps only the last call: millions of contour segments
// cost no memory.
TEST_F(BridgeTest, DrawingNotKeptHoldsOnlyTheLastCall) {
  host().keepDrawing = false;
  for (int k = 0; k < 1000; ++k) {
    const double from[2] = {static_cast<double>(k), 0.0}, to[2] = {static_cast<double>(k), 1.0};
    MOVEGUIPEN(from);
    DRAWGUILINE(to);
  }
  const float centre[2] = {1.0f, 2.0f};
  DRAWGUICIRCLE(centre, 3.0f);
  ASSERT_EQ(host().drawing.size(), 1u);
  EXPECT_EQ(host().drawing.back().kind, host::DrawOp::Circle);
  EXPECT_EQ(host().drawing.back().r, 3.0f);
}
