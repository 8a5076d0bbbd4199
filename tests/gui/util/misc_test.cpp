// Text between the GUI and the core, and equality by printed form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreStrings.h"
#include "gui/util/FloatCompare.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/util/TextUtil.h"
#include "gui/util/ToggleFlag.h"
#include "gui/testhooks.h"

using namespace aem;

// Coordinates read in fixed notation, never with an exponent, and to the place: six digits where
// they hold it, more at map coordinates (a well at 6000351.5 is not shown at 6000352).
TEST(PrintedForm, CoordinatesInFixedNotation) {
  // Six digits give -485.558 and 0.50000, but -99999.94 keeps its hundredths and 123456.7 its
  // tenths, where six digits would round them away. Whole values above that size get no decimals,
  // and a tiny negative keeps its sign.
  struct Case {
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {-485.5577697753907, "-485.558"}, {0.5, "0.50000"},        {0.0, "0.00000"},
      {12.3456789, "12.3457"},          {-99999.94, "-99999.94"}, {123456.7, "123456.7"},
      {123457.0, "123457"},             {5123456.7, "5123456.7"}, {6000351.5, "6000351.5"},
      {4512745.0, "4512745"},           {-1.0e-7, "-0.00000"},   {1.0e12, "1000000000000"},
  };
  for (const Case& c : cases) {
    char text[64];
    // The format string depends on the value, so the same number has to go to both arguments.
    std::snprintf(text, sizeof text, CoordinateFormat(c.value), c.value);
    EXPECT_STREQ(text, c.shown) << c.value;
  }
}

TEST(PrintedForm, EqualityOfNumbersAndPoints) {
  // At six digits 1.000001 and 1.000002 both read 1, while 1.00001 still shows its last digit. At
  // sixteen, 0.1 + 0.2 reads the same as 0.3. Zero and minus zero differ by the printed sign, so
  // neither test accepts them.
  struct Case {
    double a, b;
    bool nearly, equal;
  };
  const Case cases[] = {
      {1.000001, 1.000002, true, false},
      {0.0, -0.0, false, false},
      {0.1 + 0.2, 0.3, true, true},
      {1.0, 1.00001, false, false},
      {1e300, 1e300, true, true},
      // Apart in the last of the 16 digits printed: the core's same-point check tells them apart.
      {1.0, 1.000000000000001, true, false},
      {-2.5e-7, -2.500000000000004e-7, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(AreDoublesNearlyEqual(c.a, c.b), c.nearly);
    EXPECT_EQ(AreDoublesEqual(c.a, c.b), c.equal);
    // One coordinate is identical in both points, so the other decides; this line varies x and the
    // next varies y.
    EXPECT_EQ(ArePointsNearlyEqual({c.a, 1.0}, {c.b, 1.0}), c.nearly);
    EXPECT_EQ(ArePointsEqual({2.0, c.a}, {2.0, c.b}), c.equal);
  }
  EXPECT_TRUE(AreFloatsEqual(1.000001f, 1.000002f));
  EXPECT_FALSE(AreFloatsEqual(0.0f, -0.0f));
}

// The message boxes are collected in the global application state, so it is reset on both sides of
// a test to keep the counts exact.
class TextToCore : public testing::Test {
 protected:
  void SetUp() override { resetAppForTest(); }
  void TearDown() override { resetAppForTest(); }
};

TEST_F(TextToCore, FittingTextKeepsItsLengthAndSignedCodes) {
  int codes[80];
  // Goes in as the capacity of codes and comes back as the number of characters written.
  int length = 80;
  GuiToCoreString("ab \xE9", codes, length);
  ASSERT_EQ(length, 4);
  EXPECT_EQ(codes[0], 'a');
  EXPECT_EQ(codes[2], ' ');
  // 0xE9 is 233 unsigned, and 233 - 256 = -23. The way back must restore the same byte.
  EXPECT_EQ(codes[3], -23);  // characters go over as signed 8-bit values
  EXPECT_TRUE(app().messages.empty());
  EXPECT_EQ(CoreToGuiString(codes, length), "ab \xE9");
}

TEST_F(TextToCore, OverlongTextIsCutToCapacityWithOneBox) {
  const std::string text = std::string(80, 'x').append("y");
  // One slot more than the stated capacity, zeroed, so that a write past the end would show up in
  // it.
  int codes[81] = {};
  int length = 80;
  GuiToCoreString(text, codes, length);
  EXPECT_EQ(length, 80);
  EXPECT_EQ(codes[79], 'x');
  EXPECT_EQ(codes[80], 0);  // nothing past the capacity
  ASSERT_EQ(app().messages.size(), 1u);
  const std::string& box = app().messages[0].text;
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins.
  EXPECT_EQ(box.rfind("Incoming Core integer string is limited to 80 characters.", 0), 0u);
  EXPECT_NE(box.find("81 characters:\n\n" + text + "\n\nand was truncated to:\n\n" +
                     std::string(80, 'x')),
            std::string::npos);
  EXPECT_EQ(app().messages[0].title, "Error");
}

TEST(TextFromCore, LowBytesAndTrailingBlanksKept) {
  // 256 + 65 = 321, whose low byte is 65 again, so it reads as 'A'. The count sets the length,
  // which is why the trailing blanks survive.
  const int codes[] = {256 + 'A', 'b', ' ', ' '};
  EXPECT_EQ(CoreToGuiString(codes, 4), "Ab  ");
  EXPECT_EQ(CoreToGuiString(codes, 0), "");
}

// The place a line of the core's warnings names, in the forms it prints places; lines that
// name none (a bound, a remedy, a polygon's key) give none.
TEST(TextHelpers, PlaceALineNames) {
  // A place is a pair of numbers in parentheses or two leading columns, and exponents and signs
  // are allowed. Where a line holds two pairs the first wins; a parenthesis with a comma but
  // without two plain numbers gives none.
  const struct {
    const char* line;
    bool found;
    double x, y;
  } cases[] = {
      {"   HEAD ALONG IT OFF BY 2.139 AT (-19.6, 0)", true, -19.6, 0},
      {"   HEAD OFF BY 0.07 AT (510399.38, 6000498.8)", true, 510399.38, 6000498.8},
      {"at (-1.5e3,+2.25E-1) and (3, 4)", true, -1500, 0.225},
      {"      1539.25      -118.083     (HEAD RANGE  2.933E+00);", true, 1539.25, -118.083},
      {"   (BOUND 0.05: 1 % OF THE RANGE OF HEADS HELD, 5)", false, 0, 0},
      {"+++WARNING: CONDITION MISSED: HEAD LINE-SINK 2, LAYER 1", false, 0, 0},
      {"+++VAREL POLYGON P, SIDE   4:", false, 0, 0},
      {"   REMEDY: SHORTER SEGMENTS+++", false, 0, 0},
      {"no place (a, b) here", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto place = PlaceInLine(c.line);
    ASSERT_EQ(place.has_value(), c.found) << c.line;
    // An empty result must not be dereferenced, so these cases end here.
    if (!c.found) continue;
    EXPECT_DOUBLE_EQ((*place)[0], c.x) << c.line;
    EXPECT_DOUBLE_EQ((*place)[1], c.y) << c.line;
  }
}

TEST(TextHelpers, CaseTrimLastAndCopy) {
  std::string s = "well 2 aB9z ";
  ToUpperString(s);
  EXPECT_EQ(s, "WELL 2 AB9Z ");
  char chars[] = "abc\xE9";
  ToUpperChars(chars);
  // Only ASCII letters change; the byte above 127 passes through as it was.
  EXPECT_STREQ(chars, "ABC\xE9");
  TrimTrailingBlanks(s);
  EXPECT_EQ(s, "WELL 2 AB9Z");
  std::string blanks = "   ";
  TrimTrailingBlanks(blanks);
  EXPECT_EQ(blanks, "");
  EXPECT_EQ(LastChar(s), 'Z');
  // Empty text gives a null character instead of reading before its start.
  EXPECT_EQ(LastChar(blanks), '\0');
  // The copy belongs to the caller and is released as an array, hence unique_ptr<char[]>. A null
  // source gives null back, with nothing to free.
  std::unique_ptr<char[]> copy(StringDuplicate("grid"));
  EXPECT_STREQ(copy.get(), "grid");
  EXPECT_EQ(StringDuplicate(nullptr), nullptr);
  bool flag = false;
  ToggleFlag(flag);
  EXPECT_TRUE(flag);
}
