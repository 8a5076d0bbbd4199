/*
 * Checks the text that ATWRITEBNA writes for one layer: polygon records followed by point records,
 * chosen by the drawing switches in ATDRAWSW. Each check sets switches, writes a scratch file
 * through outline() and compares or searches the text read back.
 */
#include <filesystem>
#include <string>

#include "aquitard_fixture.h"
#include "core/arel/atinput.h"
#include "core/shell/fileio.h"

using namespace core;

namespace {

std::string outline(int layer) {
  // The file is opened as UNKNOWN, so an old one is removed first to keep text of an earlier call
  // out of the result.
  std::filesystem::remove("outline.bna");
  fioOpen(31, "outline.bna", "UNKNOWN", FileForm::Formatted);
  ATWRITEBNA(layer, 31);
  // Closing comes before reading so that the whole text is in the file.
  fioClose(31);
  return readFile("outline.bna");
}

}  // namespace

TEST_F(AquitardTest, OutlineWritesPolygonOnceThenPointRecordsOfSwitchedKinds) {
  const int a = rect(0, 0, 10, 10, "A");
  const int q = ATADDPOLY(1, a);
  put(ATK_RRES, 1, 1, 0, q, {1234.5678901234567, -2}, 1.0);
  put(ATK_RRES, 1, 1, 0, q, {3, 4}, 1.0);
  put(ATK_FHEA, 1, 1, 0, q, {5, 5}, 1.0);
  EXPECT_EQ(outline(1), "");  // every switch off
  ATSWITCH.ATDRAWSW[ATK_RRES][1] = LTRUE;
  const std::string text = outline(1);
  // Four corners give five records because the first is repeated to close the outline.
  const std::string poly =
      "\"polygon\" \"A                               \"       5\n"
      "  0.000000000000000D+00  0.000000000000000D+00\n"
      "  1.000000000000000D+01  0.000000000000000D+00\n"
      "  1.000000000000000D+01  1.000000000000000D+01\n"
      "  0.000000000000000D+00  1.000000000000000D+01\n"
      "  0.000000000000000D+00  0.000000000000000D+00\n";
  // Coordinates carry 16 significant digits, so 1234.5678901234567 is rounded to end in 457. The
  // FHEA point is absent because its switch is still off.
  EXPECT_EQ(text, poly +
                      "\"aquitard point\" \"resistance\" 1\n"
                      "  1.234567890123457D+03 -2.000000000000000D+00\n"
                      "\"aquitard point\" \"resistance\" 1\n"
                      "  3.000000000000000D+00  4.000000000000000D+00\n");
  EXPECT_EQ(outline(2), "");  // other layer
}

TEST_F(AquitardTest, OutlineOfBedsFollowsTheLayerAboveAndBelow) {
  AQCHKLAYER(3);
  const int q = ATADDPOLY(2, rect(0, 0, 10, 10, "A"));
  put(ATK_LRES, 2, 1, 2, q, {1, 1}, 1.0);  // bed 2: below layer 2, above layer 3
  ATSWITCH.ATDRAWSW[ATK_LRES][1] = LTRUE;      // bed above the layer
  // The bed above layer 2 is bed 1, which holds no point; bed 2 is the one above layer 3.
  EXPECT_EQ(outline(2).find("leakage"), std::string::npos);
  EXPECT_NE(outline(3).find("\"aquitard point\" \"leakage\" 1"), std::string::npos);
  ATSWITCH.ATDRAWSW[ATK_LRES][1] = LFALSE;
  ATSWITCH.ATDRAWSW[ATK_LRES][2] = LTRUE;      // bed below the layer
  EXPECT_NE(outline(2).find("leakage"), std::string::npos);
  EXPECT_EQ(outline(3).find("leakage"), std::string::npos);
}
