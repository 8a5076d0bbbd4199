/*
 * Drives the DOUBLE-ROOT command module with input lines and checks what lands in DRDATA and
 * DRINPUT and which messages come out. DrModuleTest covers defaults, refusals, capacities and the
 * sort done on RETU. DrWriteTest adds a round trip: elements are entered, DRWRITE turns them into
 * commands, these are read into an emptied family, and the two tables are compared. The number of
 * series coefficients follows from the control points as n = ncp - 2 * order * (poles - 1), or n =
 * ncp without poles, and many expected values rest on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/drinput.h"
#include "core/elements/droot.h"
#include "core/elements/testhooks.h"
#include "core/solver/solver.h"
#include "sp_fixture.h"

using namespace core;

namespace {

using Lines = std::vector<std::string>;
const std::string kParams = "+++ILLEGAL OR MISSING PARAMETERS IN DROOT+++";
// The second line of a two-line message: the first opens with +++ and ends in a semicolon, and
// this one closes it.
const std::string kNotStored = "ELEMENT DATA NOT STORED+++";

}  // namespace

class DrModuleTest : public SpTest {
 protected:
  // The lines must bring their own RETU. Output is cleared first, so errors and console hold only
  // what this run produced.
  void run(std::initializer_list<std::string> lines) {
    host().clearOutput();
    script(lines);
    DOUBLEROOT();
  }
  // Compares whole lines, so the padding inside formatted numbers has to match too.
  bool consoleHas(const std::string& line) const {
    const auto& c = host::headless().console;
    return std::find(c.begin(), c.end(), line) != c.end();
  }
};

TEST_F(DrModuleTest, DefaultsControlPointsAndPoles) {
  run({"DRAI", "0 0 1 0", "CONT 5", "DRAI", "0 1 1 1", "POLE 2 1", "DRAI", "0 2 1 2 [D3]",
       "RETU"});
  const DrData& d = DRDATA;
  ASSERT_EQ(d.NDR, 3);
  EXPECT_EQ(d.DRNSER[1], 1);
  EXPECT_EQ(d.DRNSER[2], 5);
  EXPECT_EQ(d.DRNSER[3], 3);
  EXPECT_EQ(d.DRNPOLE[3] * d.DRORDER[3], 2);
  // The elements take 1 + 5 + 3 = 9 series slots and 2 * 1 = 2 pole slots. The equations follow
  // the control points, 1 + 5 + 5 = 11, and the third element starts at series slot 1 + 1 + 5 = 7.
  EXPECT_EQ(d.DRNRC, 9);
  EXPECT_EQ(d.DRNCC, 2);
  EXPECT_EQ(DRNEQ(), 11);
  EXPECT_EQ(d.DRIPTR[3], 7);
  // Labels are packed four characters to an integer, the first in the lowest byte.
  EXPECT_EQ(d.DRLABEL[3][0], '[' | 'D' << 8 | '3' << 16 | ']' << 24);
  EXPECT_EQ(host().menuPath, "droot#");
}

TEST_F(DrModuleTest, PoleCountOfOneIsRaisedToTwo) {
  run({"CONT 5", "POLE 1 2", "CRAC", "0 0 1 0 5 0.1 0.3", "RETU"});
  EXPECT_EQ(host().errors, Lines{"+++THE NUMBER OF POLES MUST BE AT LEAST 2+++"});
  ASSERT_EQ(DRDATA.NDR, 1);
  EXPECT_EQ(DRDATA.DRNPOLE[1], 2);
  EXPECT_EQ(DRDATA.DRNSER[1], 1);  // 5 - 2*2*1
  // The raised count replaces the default itself, so later elements get two poles as well.
  EXPECT_EQ(DRINPUT.DRDEFNPOLE, 2);
}

TEST_F(DrModuleTest, PoleChecksAndRefusedSettings) {
  // POLE 2 2 needs 2*2*(2 - 1) + 1 = 5 control points. With CONT 3 that gives only a console
  // notice and the setting is kept, because CONT may still follow; the other three lines are
  // errors.
  run({"CONT 3", "POLE 2 2", "POLE 2 11", "POLE -1 1", "POLE 3 0", "RETU"});
  EXPECT_TRUE(consoleHas("+++THE NUMBER OF CONTROL POINTS MUST BE >=     5  ; IT IS     3 +++"));
  EXPECT_EQ(host().errors,
            (Lines{"+++MAXIMUM ORDER OF POLES (10) EXCEEDED; TRY AGAIN+++",
                   "+++THE NUMBER OF POLES MUST BE AT LEAST 2+++",
                   "+++ILLEGAL OR MISSING PARAMETERS+++"}));
  // Only POLE 2 2 was taken.
  EXPECT_EQ(DRINPUT.DRDEFNPOLE, 2);
  // An order still at 2 shows that POLE -1 1 was refused, not raised to two poles as POLE 1 is.
  EXPECT_EQ(DRINPUT.DRDEFORDER, 2);
}

TEST_F(DrModuleTest, RefusedElementLines) {
  struct Case {
    std::vector<std::string> lines;
    Lines errors;
  };
  // Each case is chosen to reach one particular check. CONT 4 with POLE 2 2 leaves 4 - 4 = 0
  // series coefficients, where one is needed. CONT 10 without poles asks for ten, one more than
  // fits. CONT 181 with POLE 10 10 leaves 181 - 180 = 1, which passes both of those checks, so the
  // 10 * 10 pole coefficients are what is refused.
  const Case cases[] = {
      {{"CONT 4", "POLE 2 2", "DRAI", "0 0 1 0"},
       {"+++NUMBER*ORDER OF POLES TOO HIGH FOR GIVEN NUMBER OF CONTROL POINTS;", kNotStored}},
      {{"CONT 10", "DRAI", "0 0 1 0"},
       {"+++MAXIMUM ORDER (9) OF POLYNOMIAL EXCEEDED; ELEMENT DATA NOT STORED+++"}},
      {{"CONT 181", "POLE 10 10", "DRAI", "0 0 1 0"},
       {"+++TOTAL RESERVED STORAGE FOR POLE EXPANSION COEFFICIENTS EXCEEDED;", kNotStored}},
      {{"DRAI", "0 0 1"}, {kParams}},
      {{"DRAI", "0 0 1 0 abc"}, {kParams}},
      // Mended: a zero length, a crack without transmissivity, a wall without resistance.
      {{"DRAI", "1 1 1 1"}, {kParams}},
      {{"CRAC", "0 0 1 0 0 0.1 0.3"}, {kParams}},
      {{"LEAK", "0 0 1 0 -2 0.1 0.3"}, {kParams}},
  };
  for (const Case& c : cases) {
    // CONT and POLE settings outlive an element, so table and settings are both reset, or one case
    // would change the outcome of the next.
    resetDoubleRootForTest();
    resetDrInputForTest();
    host().clearOutput();
    for (const std::string& l : c.lines) script({l});
    script({"RETU"});
    DOUBLEROOT();
    EXPECT_EQ(host().errors, c.errors) << c.lines.back();
    EXPECT_EQ(DRDATA.NDR, 0) << c.lines.back();
  }
}

TEST_F(DrModuleTest, CapacitiesAndReset) {
  std::vector<std::string> lines{"CONT 9", "DRAI"};
  // Eleven parallel segments under a single DRAI, one more than the table holds. With CONT 9 the
  // ten that are stored use 10 * 9 = 90 series slots.
  for (int i = 0; i < 11; ++i) lines.push_back("0 " + std::to_string(i) + " 1 " + std::to_string(i));
  lines.push_back("RETU");
  host().clearOutput();
  for (const std::string& l : lines) script({l});
  DOUBLEROOT();
  EXPECT_EQ(DRDATA.NDR, 10);
  EXPECT_EQ(DRDATA.DRNRC, 90);
  EXPECT_EQ(host().errors,
            (Lines{"+++MAXIMUM NUMBER (  10) OF DOUBLE ROOT ELEMENTS EXCEEDED;", kNotStored}));
  // RESE asks for confirmation, which the YES line answers. The pointer back at 1 shows that the
  // series storage was released along with the elements.
  run({"RESE", "YES", "CONT 9", "DRAI", "0 0 1 0", "RETU"});
  EXPECT_EQ(DRDATA.NDR, 1);
  EXPECT_EQ(DRDATA.DRIPTR[1], 1);
  // Series storage: 10 elements of 9 fit; with 98 slots in all, 11 x 9 could not.
  resetDoubleRootForTest();
  DRDATA.NDR = 0;
  run({"CONT 5", "DRAI", "0 0 1 0", "RETU"});
  EXPECT_EQ(DRDATA.NDR, 1);
}

TEST_F(DrModuleTest, ReturnSortsByLayerThenKind) {
  // Entered as A, B, C; the sort gives B (layer 1), then C and A (layer 2, crack before canal).
  // Labels, transmissivity and head must move with their element.
  run({"LAYE 2", "CANA", "0 0 1 0 5 [A]", "LAYE 1", "DRAI", "0 1 1 1 [B]", "LAYE 2", "CRAC",
       "0 2 1 2 5 0.1 0.3 [C]", "RETU"});
  const DrData& d = DRDATA;
  ASSERT_EQ(d.NDR, 3);
  EXPECT_EQ(d.DRLAYER[1], 1);
  EXPECT_EQ(d.DRKIND[1], DRDRAIN);
  EXPECT_EQ(d.DRKIND[2], DRCRACK);
  EXPECT_EQ(d.DRKIND[3], DRCANAL);
  EXPECT_EQ(d.DRLABEL[2][0], '[' | 'C' << 8 | ']' << 16 | ' ' << 24);
  EXPECT_FLOAT_EQ(d.DRTRANS[2], 5.0f);
  EXPECT_FLOAT_EQ(d.DRHEAD[3], 5.0f);
  // DRFIRST is indexed by kind, then layer, and holds table positions after the sort.
  EXPECT_EQ(d.DRFIRST[DRDRAIN][1], 1);
  EXPECT_EQ(d.DRFIRST[DRCRACK][2], 2);
  EXPECT_EQ(d.DRFIRST[DRCANAL][2], 3);
}

TEST_F(DrModuleTest, SettingsAndTheirRefusals) {
  run({"RAD 3", "RAD 0", "TOL 0.01", "DELT 1", "DELT 0.2", "RAD x", "PDRAW", "RETU"});
  // The radius of 3 survives both RAD 0 and RAD x: a refused line leaves the earlier value in
  // place.
  EXPECT_FLOAT_EQ(DRDATA.DRRADIUS, 3.0f);
  EXPECT_FLOAT_EQ(DRDATA.DRTOL, 0.01f);
  EXPECT_FLOAT_EQ(DRINPUT.DRDELTA, 0.2f);
  EXPECT_TRUE(isTrue(DRDATA.DRPDRAW));
  EXPECT_EQ(host().errors, (Lines{"+++ILLEGAL OR MISSING PARAMETERS+++",
                                  "+++ILLEGAL OR MISSING PARAMETERS+++",
                                  "+++ILLEGAL COMMAND IN DROOT+++"}));
  // The flag is off again on the next entry.
  run({"RETU"});
  EXPECT_FALSE(isTrue(DRDATA.DRPDRAW));
}

// The project-file block: DOUBLE-ROOT commands that build the same table again.
class DrWriteTest : public DrModuleTest {
 protected:
  // A copy of what the project file has to preserve for one element. The meaning of values depends
  // on the kind: transmissivity, width and porosity for a crack, head for a canal, resistance,
  // width and porosity for a leaky wall, zeros otherwise.
  struct Element {
    cfloat z1, z2;
    int kind, layer, ncp, npole, order;
    float values[3];
    float poleRadius;
    PackedLabel label;
  };
  // Copies by value, so the result outlasts the DRRESET in readBack. Element i of DRDATA, counted
  // from 1, becomes entry i - 1.
  static std::vector<Element> table() {
    const DrData& d = DRDATA;
    std::vector<Element> t;
    for (int i = 1; i <= d.NDR; ++i) {
      float v[3] = {0.0f, 0.0f, 0.0f};
      if (d.DRKIND[i] == DRCRACK) v[0] = d.DRTRANS[i], v[1] = d.DRWIDTH[i], v[2] = d.DRPOROS[i];
      if (d.DRKIND[i] == DRCANAL) v[0] = d.DRHEAD[i];
      if (d.DRKIND[i] == DRLEAKY) v[0] = d.DRRESIST[i], v[1] = d.DRWIDTH[i], v[2] = d.DRPOROS[i];
      t.push_back({d.DRZ1[i], d.DRZ2[i], d.DRKIND[i], d.DRLAYER[i], d.DRNCP[i], d.DRNPOLE[i],
                   d.DRORDER[i], {v[0], v[1], v[2]}, d.DRPOLERAD[i], d.DRLABEL[i]});
    }
    return t;
  }
  // The written block read back through "switch" into an empty family with the module's
  // start-up settings, as in a new run.
  void readBack(const Lines& block) {
    std::string text;
    for (const std::string& line : block) text += line + "\n";
    text += "switch\n  end\n";
    writeFile(dir_ / "dr.dat", text);
    // Table and settings are both cleared, so whatever is there afterwards came from the block.
    // Reading goes through the main menu, since the block opens with its own droot command.
    DRRESET();
    resetDrInputForTest();
    host().clearOutput();
    runMain({"switch dr.dat"});
  }
  static void expectSame(const std::vector<Element>& a, const std::vector<Element>& b) {
    // A difference in size ends the comparison here, before b is indexed by a's length.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(a[i].z1, b[i].z1);
      EXPECT_EQ(a[i].z2, b[i].z2);
      EXPECT_EQ(a[i].kind, b[i].kind);
      EXPECT_EQ(a[i].layer, b[i].layer);
      EXPECT_EQ(a[i].ncp, b[i].ncp);
      EXPECT_EQ(a[i].npole, b[i].npole);
      // Without poles the order has no effect and the block does not carry it, so it is compared
      // as 0.
      EXPECT_EQ(a[i].npole > 0 ? a[i].order : 0, b[i].npole > 0 ? b[i].order : 0);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(a[i].values[k], b[i].values[k]);
      if (a[i].npole > 0) {
        // The block holds delt, not the radius, which is worked out again on reading; the other
        // values must match exactly.
        EXPECT_NEAR(a[i].poleRadius, b[i].poleRadius, 1e-6 * std::abs(a[i].poleRadius));
      }
      EXPECT_EQ(a[i].label, b[i].label);
    }
  }
};

TEST_F(DrWriteTest, BlockOfThreeKindsReadsBackSilently) {
  DRWRITE();
  EXPECT_TRUE(host().saveLines.empty());  // no elements, no block
  EXPECT_EQ(DRNUMBER(), 0);

  // A number after the element's own values sets its control points and overrides CONT, as the 3
  // does for the canal.
  run({"DRAI", "0 0 10 0 [d_1]", "CANA", "0 5 10 5 12.5 3", "CONT 5", "POLE 2 1", "CRAC",
       "-5 -5 5 5 100 0.5 0.25 [crack]", "RETU"});
  ASSERT_EQ(DRNUMBER(), 3);
  host().saveLines.clear();
  DRWRITE();
  // Sorted by kind in the table (crack, canal, drain); the crack has poles, so it comes last.
  const Lines expected = {"droot",
                          "  rad 2",
                          "  tol 0.001",
                          "  layer 1",
                          "  canal",
                          "  0 5 10 5 12.5 3",
                          "  drain",
                          "  0 0 10 0 1 [d_1]",
                          "  cont 5",
                          "  pole 2 1",
                          "  delt 0.5",
                          "  crack",
                          "  -5 -5 5 5 100 0.5 0.25 5 [crack]",
                          "  return"};
  EXPECT_EQ(host().saveLines, expected);

  const std::vector<Element> before = table();
  readBack(expected);
  EXPECT_TRUE(host().errors.empty()) << host().errors.front();
  std::vector<Element> after = table();
  // Read back in file order; the module sorts by kind again on RETU.
  expectSame(before, after);
}

TEST_F(DrWriteTest, LineTooLongWithItsControlPointsTakesThemFromACONTLine) {
  // This line has 79 characters. A two-space indent or a trailing " 9" would take it to 81, past
  // the limit of 80, so it is expected flush left with its count on a cont line before it.
  const std::string crack =
      "-4512745.5 -5423256.5 -4512845.5 -5423356.5 1234.5677 0.25 0.3 [RIVER_SECTION_]";
  run({"CONT 9", "CRAC", crack, "-10 0 10 0 5 0.5 0.25 7 [short]", "RETU"});
  ASSERT_EQ(host().errors, Lines{});
  ASSERT_EQ(DRNUMBER(), 2);
  host().saveLines.clear();
  DRWRITE();
  const Lines expected = {"droot",
                          "  rad 2",
                          "  tol 0.001",
                          "  layer 1",
                          "  cont 9",
                          "  crack",
                          crack,
                          "  -10 0 10 0 5 0.5 0.25 7 [short]",
                          "  return"};
  EXPECT_EQ(host().saveLines, expected);
  const std::vector<Element> before = table();
  readBack(host().saveLines);
  EXPECT_TRUE(host().errors.empty()) << host().errors.front();
  expectSame(before, table());
}

TEST_F(DrWriteTest, AllKindsLayersAndPoleSettingsReadBack) {
  AQCHKLAYER(3);
  // The crack overrides CONT 7 with its own 5 and still has POLE 3 1 in force, which leaves 5 - 4
  // = 1 series coefficient. The three elements with poles each have a different DELT or pole
  // count, so the block must restate these settings between them.
  run({"RAD 3", "TOL 0.0005", "LAYE 2", "IMPE", "1 1 2 2 2", "LEAK", "0 0 0 9 250 0.75 0.35 [wall]",
       "CONT 7", "POLE 2 1", "DELT 0.25", "DRAI", "3 3 4 4", "POLE 3 1", "CANA",
       "7 7 8 9 -2.5", "LAYE 1", "DELT 0.4", "CRAC",
       "-4512345.5 -7712345.25 -4512300 -7712100 100 0.5 0.25 5 [abcdefghijklmn]",
       "RETU"});
  ASSERT_EQ(host().errors, Lines{});
  ASSERT_EQ(DRNUMBER(), 5);
  host().saveLines.clear();
  DRWRITE();
  const Lines block = host().saveLines;
  for (const std::string& line : block) EXPECT_LE(line.size(), 80u) << line;
  // The long crack line keeps its label and its control points.
  EXPECT_NE(std::find(block.begin(), block.end(),
                      "  -4512345.5 -7712345 -4512300 -7712100 100 0.5 0.25 5 [abcdefghijklmn]"),
            block.end());
  const std::vector<Element> before = table();
  readBack(block);
  EXPECT_TRUE(host().errors.empty()) << host().errors.front();
  expectSame(before, table());
  EXPECT_FLOAT_EQ(DRDATA.DRRADIUS, 3.0f);
  EXPECT_FLOAT_EQ(DRDATA.DRTOL, 0.0005f);
}
