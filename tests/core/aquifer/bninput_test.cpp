/*
 * Drives the interactive POLYGON command module with scripted input and checks its console text,
 * its error messages and the polygon store it fills. A test queues command and node lines with
 * script, then BNINPUT reads them until a return command and hands back a status and the selected
 * polygon. INPUT opens a polygon, the lines after it are its nodes, and the next command closes
 * it, which is when it is kept or dropped. The store and the tolerances are globals, so a second
 * run within a test continues from what the first left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bn_fixture.h"
#include "core/aquifer/bninput.h"
#include "core/aquifer/bnstore.h"

using namespace core;

namespace {

const std::vector<std::string> kBanner = {
    "\\\\\\  Module=POLYGON           Level=   1          Routine:INPUT             //",
    "<INPUT>(KEY)<SELECT>[+/-NR]<DRAW>(<ON>/<OFF>)<AREA>(POLYG.NR.)",
    "<XYAVERAGE>(POLYG.NR)<HELP><COMMAND><RETURN><TNODE>(R)<TSIDE>(R)<TOL>(R)"};
// Printed before each line read while nodes are being entered, including the line whose command
// ends the polygon.
const std::string kPrompt = "(X,Y)[[LABEL]]<COMMAND>";

std::string label(int i, int p) {
  LabelText l;
  BNGETNODELABEL(l, i, p);
  return l.str();
}

}  // namespace

class PolygonModuleTest : public BnTest {
 protected:
  // Runs the module on the lines (ending with RETURN unless they end otherwise).
  void run(std::initializer_list<std::string> lines, int maxNodes = 0) {
    // The lines must be queued before BNINPUT starts reading. Nothing is appended here, so each
    // list brings its own RETU or RETURN. A maxNodes of 0 leaves the limit at MAXBNSIDES.
    script(lines);
    BNINPUT(1, 0, status_, selection_, maxNodes);
  }
  // Compares whole lines, so the padding and the number format have to match as well.
  bool saw(const std::string& line) const {
    const auto& c = host::headless().console;
    return std::find(c.begin(), c.end(), line) != c.end();
  }
  // Neither of the expected results, 0 and -1, so a test sees whether the module set it.
  int status_ = 5;
  int selection_ = 0;
};

TEST_F(PolygonModuleTest, EntersAKeyedPolygonWithLabelsCounterClockwise) {
  // The corners are typed clockwise, with a blank or a comma between coordinates. The blank line
  // and the comment are echoed and prompted for again but add no node.
  run({"INPUT lake", "0 0 [a]", "0,10 [b]", "", "* a comment", "10 10 [c]", "10 0 [d]",
       "RETURN"});
  const std::vector<std::string> want = {
      kBanner[0], kBanner[1], kBanner[2], "INPUT lake",
      kPrompt,    "0 0 [a]",  kPrompt,    "0,10 [b]",
      kPrompt,    " ",        kPrompt,    "* a comment",
      kPrompt,    "10 10 [c]", kPrompt,   "10 0 [d]",
      kPrompt,    "RETURN"};
  EXPECT_EQ(host().console, want);
  EXPECT_EQ(host().menuPath, "poly#");
  ASSERT_EQ(BNGETNPOLY(), 1);
  EXPECT_EQ(nodes(1), (Nodes{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // The labels moved with their points when the order was reversed.
  EXPECT_EQ(label(1, 1), "[a]");
  // Reversal keeps the first node in place and turns the others round, so a, b, c, d becomes a, d,
  // c, b.
  EXPECT_EQ(label(2, 1), "[d]");
  EXPECT_EQ(label(3, 1), "[c]");
  EXPECT_EQ(label(4, 1), "[b]");
  char key[MAXBNKEY];
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, 1);
  // The length is given explicitly, so the test does not depend on a terminating null in the
  // buffer.
  EXPECT_EQ(std::string(key, 4), "lake");
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(selection_, 1);
  EXPECT_EQ(BNGETSELECTED(), 1);
  EXPECT_DOUBLE_EQ(BNGETAREA(1), 100.0);
  EXPECT_EQ(BNSTORE.RBNXMAX[1], 10.0);
  EXPECT_TRUE(isTrue(LFBNCHANGED()));
}

TEST_F(PolygonModuleTest, KeyRulesRefuseWithTheirMessages) {
  // A sign or a point counts as the start of a number, just like a digit. The reserved word is
  // matched whatever its case. The key of 33 characters is one over the limit, and no polygon
  // comes of it.
  run({"INPUT lake", "0 0", "1 0", "0 1", "INPUT lake", "INPUT 2nd", "INPUT -x", "INPUT .x",
       "INPUT +x", "INPUT arel", "INPUT " + std::string(33, 'k'), "INPUT", "BOGUS", "RETU"});
  EXPECT_EQ(BNGETNPOLY(), 1);
  // The duplicate takes two lines, so nine refused commands give ten messages. The 29 blanks fill
  // the key out to 32 characters and add one as a separator.
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++THE KEY lake" + std::string(29, ' ') + "IS A DUPLICATE;",
                          "IT MATCHES WITH POLYGON NR        1+++",
                          "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++",
                          "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++",
                          "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++",
                          "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++",
                          "+++THE POLYGON KEY \"AREL\" IS RESERVED FOR AREA-SINKS, PLEASE RE-ENTER+++",
                          "+++MAXIMUM LENGTH OF KEY IS    32 CHARACTERS; ENTRY TRUNCATED+++",
                          "+++ILLEGAL OR MISSING PARAMETERS IN POLYGON+++",
                          "+++ILLEGAL COMMAND IN POLYGON+++"}));
  host().errors.clear();
  // Only the exact word is reserved; a longer key that begins with it is accepted.
  run({"INPUT AREL2", "0 0", "1 0", "0 1", "RETU"});
  EXPECT_EQ(BNGETNPOLY(), 2);
  EXPECT_TRUE(errors().empty());
}

TEST_F(PolygonModuleTest, CoincidingNodesAreAskedAgain) {
  // A new node is compared with all earlier ones, not just the last: the second 5 0 matches node
  // 2. The refused lines use up no node, and entry goes on with 0 5.
  run({"INPUT k", "0 0", "5 0", "5 5", "5 5", "5 0", "0 5", "RETU"});
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++LAST NODE ENTERED, AT   5.00000D+00  5.00000D+00 COINCIDES",
                          "   WITH NODE NUMBER      3; PLEASE RE-ENTER+++",
                          "+++LAST NODE ENTERED, AT   5.00000D+00  0.00000D+00 COINCIDES",
                          "   WITH NODE NUMBER      2; PLEASE RE-ENTER+++"}));
  EXPECT_EQ(nodes(1), (Nodes{{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
}

TEST_F(PolygonModuleTest, UnreadableNodeLinesAreAskedAgain) {
  // A missing second coordinate counts as a missing parameter, an unreadable one as an illegal
  // command. Neither ends the polygon, so the two nodes that follow still belong to it.
  run({"INPUT k", "0 0", "1", "1 zz", "1 0", "0 1", "RETU"});
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++ILLEGAL OR MISSING PARAMETERS IN POLYGON+++",
                                                "+++ILLEGAL COMMAND IN POLYGON+++"}));
  EXPECT_EQ(BNNSIDES(1), 3);
}

TEST_F(PolygonModuleTest, TooFewOrTooManyNodesDropThePolygon) {
  run({"INPUT two", "0 0", "1 0", "RETU"});
  EXPECT_EQ(BNGETNPOLY(), 0);
  EXPECT_EQ(status_, -1);
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++NUMBER OF NODES IS <3; THE POLYGON WILL NOT BE STORED+++"}));
  EXPECT_EQ(BNSTORE.NBNNODES, 2);  // its nodes stay in the store

  host().errors.clear();
  // With a limit of 3, the third node is still allowed and the fourth drops the whole polygon. The
  // next INPUT then starts afresh and is stored as number 1.
  run({"INPUT tri", "0 0", "1 0", "0 1", "1 1", "INPUT ok", "0 0", "1 0", "0 1", "RETU"}, 3);
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF    3",
                          "THE POLYGON WILL NOT BE STORED+++"}));
  ASSERT_EQ(BNGETNPOLY(), 1);
  char key[MAXBNKEY];
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, 1);
  EXPECT_EQ(std::string(key, static_cast<std::size_t>(length)), "ok");
}

TEST_F(PolygonModuleTest, TheHundredAndFirstNodeDropsThePolygon) {
  script({"INPUT big"});
  // The points k, k² lie on a parabola, so no two coincide and the limit is what stops the entry.
  // Running to MAXBNSIDES inclusive gives 101 nodes. Because the lines are built in a loop, they
  // are queued piece by piece and BNINPUT is called directly.
  for (int k = 0; k <= MAXBNSIDES; ++k) script({std::to_string(k) + " " + std::to_string(k * k)});
  script({"RETU"});
  BNINPUT(1, 0, status_, selection_, 0);
  EXPECT_EQ(BNGETNPOLY(), 0);
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF  100",
                          "THE POLYGON WILL NOT BE STORED+++"}));
}

TEST_F(PolygonModuleTest, StoreLimitsAreCheckedWhereNodesAreStored) {
  // Setting the counter stands in for filling the store. Room is left for two nodes, so the third
  // is the one refused.
  BNSTORE.NBNNODES = MAXBNNODES - 2;
  run({"INPUT k", "0 0 [a]", "1 0 [b]", "0 1 [c]", "RETU"});
  EXPECT_EQ(BNGETNPOLY(), 0);
  EXPECT_EQ(BNSTORE.NBNNODES, MAXBNNODES - 2);  // nothing of the polygon stays
  // A place that the dropped polygon's labels had used is blank again.
  EXPECT_TRUE(BNSTORE.CBNLABEL[MAXBNNODES - 1].isBlank());
  const std::vector<std::string> full = {
      "+++YOU ARE ABOUT TO EXCEED THE MAXIMUM ALLOWABLE TOTAL NUMBER OF SIDES",
      "IN POLYGON; THE LAST ENTRY IS VOID+++"};
  EXPECT_EQ(errors(), full);
  // The refused node line must not be taken for a command afterwards.
  EXPECT_FALSE(saw("+++ILLEGAL COMMAND IN POLYGON+++"));

  host().errors.clear();
  // With no room at all, INPUT is refused before any node is typed.
  BNSTORE.NBNNODES = MAXBNNODES;
  run({"INPUT k", "RETU"});
  EXPECT_EQ(errors(), full);

  host().errors.clear();
  // Emptied so that the limit on polygons, and not the one on nodes, is met.
  BNSTORE.NBNNODES = 0;
  BNSTORE.NBNPOLY = MAXBNPOLY;
  run({"INPUT k", "RETU"});
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++YOU WILL EXCEEED THE MAXIMUM NUMBER, = 2500 OF POLYGONS STORED;",
                          "THE FINAL ENTRY IS VOID+++"}));
}

TEST_F(PolygonModuleTest, SelectCountsBackAndClampsToThePolygonsThere) {
  run({"SELECT", "SELE 2", "RETU"});
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++THERE IS NO POLYGON TO CHOOSE FROM; YOU NEED TO ENTER ONE 'FIRST+++",
                          "+++THERE IS NO POLYGON TO CHOOSE FROM; YOU NEED TO ENTER ONE 'FIRST+++"}));
  EXPECT_EQ(status_, -1);
  for (int p = 1; p <= 5; ++p) add(rect(p, 0, p + 0.5, 1), "p" + std::to_string(p));
  host().errors.clear();
  struct Case {
    std::string line;
    int selected;
    std::vector<std::string> errors;
  } cases[] = {
      {"SELECT -1", 4, {}},
      {"SELECT 2", 2, {}},
      {"SELECT", 5, {}},
      {"SELECT 0", 5, {}},
      {"SELECT -5", 1,
       {"+++YOU ARE ENTERING A BOUNDARY THAT DOES NOT EXIST; THERE ARE    5",
        " BOUNDARIES IN TOTAL. YOUR ENTRY IS SET TO 1+++"}},
      {"SELECT 9", 5,
       {"+++YOU HAVE SELECTED A POLYGON THAT DOES NOT EXIST; THE NUMBER OF POLYGONS",
        "SELECTED SO FAR IS      5; YOUR SELECTION IS SET TO THISNUMBER+++"}},
  };
  for (const Case& c : cases) {
    host().errors.clear();
    // Set to a value that no case expects, so a selection left untouched would show.
    selection_ = 3;
    run({c.line, "RETU"});
    EXPECT_EQ(selection_, c.selected) << c.line;
    EXPECT_EQ(BNGETSELECTED(), c.selected) << c.line;
    EXPECT_EQ(status_, 0) << c.line;
    EXPECT_EQ(errors(), c.errors) << c.line;
  }
  // An unreadable number leaves the caller's selection as it was and gives -1, unlike a number out
  // of range.
  selection_ = 3;
  run({"SELECT x", "RETU"});
  EXPECT_EQ(selection_, 3);
  EXPECT_EQ(status_, -1);
}

TEST_F(PolygonModuleTest, NewestPolygonIsSelectedUnlessASelectOrARefusalFollows) {
  add(rect(0, 0, 1, 1), "old");
  selection_ = 1;
  run({"INPUT a", "0 0", "1 0", "0 1", "SELECT 1", "RETU"});
  EXPECT_EQ(selection_, 1);
  // b is stored as polygon 3, but the refusal of c, which has one node, keeps the selection from
  // moving to it.
  run({"INPUT b", "0 0", "1 0", "0 1", "INPUT c", "0 0", "RETU"});
  EXPECT_EQ(selection_, 1);
  EXPECT_EQ(status_, -1);
  run({"INPUT d", "0 0", "1 0", "0 1", "COMMENT nothing", "RETU"});
  // Old, a, b and d are stored and c is not, so d is number 4. The comment after it does not
  // disturb the selection.
  EXPECT_EQ(selection_, 4);
  EXPECT_EQ(status_, 0);
}

TEST_F(PolygonModuleTest, AreaAndNodeMeanOfAPolygonEnteredInTheSameCall) {
  // Polygon 1 had a box far away before a reset; the new polygon 1 must not use it.
  run({"INPUT far", "100 100", "110 100", "110 110", "RESET", "yes", "INPUT near", "0 0", "10 0",
       "10 10", "0 10", "AREA 1", "XYAVERAGE 1", "AREA 2", "RETU"});
  EXPECT_TRUE(saw(" POLYGON NUMBER    1 AREA=   1.00000E+02"));
  EXPECT_TRUE(saw("POINT INSIDE POLYGON NR    1 X Y AVERAGE   5.00000E+00  5.00000E+00"));
  EXPECT_TRUE(saw("+++POLYGON NUMBER OUT OF RANGE; THERE ARE ONLY    1 POLYGONS+++"));
  // The mean is taken over the nodes: both coordinates add up to 10 over 6 nodes, 1.66667. That
  // point falls in the notch of the L, so it is reported as outside.
  run({"INPUT ell", "0 0", "4 0", "4 1", "1 1", "1 4", "0 4", "XYAV 2", "RETU"});
  EXPECT_TRUE(saw("POINT OUTSIDE POLYGON NR    2 X Y AVERAGE   1.66667E+00  1.66667E+00"));
}

TEST_F(PolygonModuleTest, TolerancesDrawingAndComments) {
  // Without a value a tolerance command prints the current setting, and with one it changes it.
  // TNODE is asked twice to show the default and then the new fraction.
  run({"TNODE", "TSIDE", "TOL", "TNODE 0.001", "TOL 1e-6", "TNODE", "TNOD zz", "DRAW ON", "COMM x",
       "", "RETU"});
  EXPECT_TRUE(saw("TOLERANCES FOR NODES AS FRAC OF L OF SIDE:  1.00000D-07"));
  EXPECT_TRUE(saw("TOLERANCES FOR SIDES AS FRAC OF L OF SIDE:  0.00000D+00"));
  EXPECT_TRUE(saw("TOLERANCES AS FRAC OF L OF SIDE:  1.00000D-08"));
  EXPECT_TRUE(saw("TOLERANCES FOR NODES AS FRAC OF L OF SIDE:  1.00000D-03"));
  EXPECT_EQ(BNSTATE.RBNTOLNODE[0], 0.001);  // the unreadable value changed nothing
  EXPECT_EQ(BNSTATE.BNTOL, 1e-6);
  EXPECT_TRUE(isTrue(BNSTATE.LBNDRAW));
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++ILLEGAL COMMAND IN POLYGON+++"}));
  run({"DRAW OFF", "DRAW", "RETU"});
  // DRAW without ON or OFF is refused and leaves the switch as it was.
  EXPECT_FALSE(isTrue(BNSTATE.LBNDRAW));
  EXPECT_TRUE(saw("+++ILLEGAL OR MISSING PARAMETERS IN POLYGON+++"));
}

TEST_F(PolygonModuleTest, NodeToleranceFollowsTheFractionAtEntry) {
  run({"INPUT a", "0 0", "2 0", "2 2", "0 2", "TNODE 0.5", "INPUT b", "0 0", "2 0", "2 2", "0 2",
       "RETU"});
  // The tolerance is the fraction times the side length of 2: 1e-7 * 2 for the first polygon and
  // 0.5 * 2 for the second. Changing the fraction later does not touch a polygon already stored.
  EXPECT_DOUBLE_EQ(BNSTATE.RBNTOLNODE[1], 2e-7);
  EXPECT_DOUBLE_EQ(BNSTATE.RBNTOLNODE[2], 1.0);
}

TEST_F(PolygonModuleTest, HelpShowsThePolygonPage) {
  // The temporary stream is closed at the end of this statement, so the page is fully written
  // before HELP reads it.
  std::ofstream("OrBnIn.hlp") << "POLYGON HELP\n";
  run({"HELP", "RETU"});
  EXPECT_TRUE(saw("POLYGON HELP"));
}
