/*
 * Feeds scripted command lines to STRINPUT and compares the console echo, the error lines and the
 * string store with what a user would expect. Every script ends in RETU, which leaves the module
 * so that the call returns. The store outlives a single run, so a second script in the same test
 * continues with the strings of the first. Tests of full stores fill them through the fixture
 * first and use the module only for the entry that must fail.
 */
#include "core/aquifer/strinput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "str_fixture.h"

using namespace core;

namespace {

// The banner is printed on entry and again each time the module comes back from entering a string.
// In the first line every pair of backslashes prints as one, so six in the source give three on
// the console.
const std::vector<std::string> kBanner = {
    "\\\\\\  Module=STRING     Level=1     Routine=INPUT        ///",
    "<INPUT>(/KEY)<OPEN><CLOSED><STOL>[TOL]<DRAW>[<ON>/<OFF>]<HELP><RESET><RETURN>"};
const std::string kSegment = "<TIP><CU><RETURN>";
const std::string kPoint = "(X,Y)";

}  // namespace

class StringModuleTest : public StrTest {
 protected:
  void run(std::initializer_list<std::string> lines) {
    script(lines);
    STRINPUT();
  }
  // Compares whole console lines, so a message with other text around it does not count.
  bool saw(const std::string& line) const {
    const auto& c = host::headless().console;
    return std::find(c.begin(), c.end(), line) != c.end();
  }
  int count(const std::string& line) const {
    const auto& c = host::headless().console;
    return static_cast<int>(std::count(c.begin(), c.end(), line));
  }
};

TEST_F(StringModuleTest, EntersAStringOfALineAndACurve) {
  // The blank line and the line starting with an asterisk are echoed but use up no point: the
  // prompt (X,Y) simply comes again, and the blank one shows as a single space. CU asks only for a
  // tip and an end, because the curve starts at the last node (10,0). Two segments thus give three
  // nodes: (0,0), (10,0) and (20,0).
  run({"INPU A", "TIP", "0 0", "", "10,0", "CU", "* the tip", "15 2", "20 0", "RETURN", "RETU"});
  const std::vector<std::string> want = {
      kBanner[0], kBanner[1], "INPU A", kSegment, "TIP",   kPoint,  "0 0",     kPoint,
      " ",        kPoint,     "10,0",   kSegment, "CU",    kPoint,  "* the tip", kPoint,
      "15 2",     kPoint,     "20 0",   kSegment, "RETURN", kBanner[0], kBanner[1], "RETU"};
  EXPECT_EQ(host().console, want);
  EXPECT_EQ(host().menuPath, "string#");
  ASSERT_EQ(STRGETNSTR(), 1);
  EXPECT_EQ(key(1), "A" + std::string(31, ' '));
  EXPECT_TRUE(isTrue(LFSTROPEN(1)));
  EXPECT_EQ(STRGETNNODES(1), 3);
  EXPECT_EQ(STRGETNSEGS(1), 2);
  EXPECT_TRUE(isTrue(STRGETLINEIN(1)));
  EXPECT_TRUE(isTrue(LFSTRSTRAIGHT(1)));
  EXPECT_EQ(tip(1), cd(5, 0));
  EXPECT_FALSE(isTrue(LFSTRSTRAIGHT(2)));
  EXPECT_EQ(node(3), cd(20, 0));
  EXPECT_TRUE(isTrue(LFSTRCHANGED()));
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[0]));  // RETU: new elements since the last solution
}

TEST_F(StringModuleTest, FirstCurvedSegmentReadsStartTipAndEnd) {
  // With no node entered yet, the curve needs its start as well, hence three prompts instead of
  // two. The one-letter forms C and R are accepted in the segment menu.
  run({"INPU c1", "C", "0 0", "5 1", "10 0", "R", "RETU"});
  EXPECT_EQ(count(kPoint), 3);
  ASSERT_EQ(STRGETNSTR(), 1);
  EXPECT_EQ(STRGETNNODES(1), 2);
  EXPECT_EQ(tip(1), cd(5, 1));
  EXPECT_EQ(node(2), cd(10, 0));
}

TEST_F(StringModuleTest, StringsThatEndEmptyOrFailAreDropped) {
  // Only "keep" survives. "empty" returns without a segment, "bad" already has one segment when "2
  // x" cannot be read as a point, and "odd" gets a word where its second point is due. The last
  // two each give one input error, and the whole string goes, including segments that were already
  // stored.
  run({"INPU keep", "TIP", "0 0", "1 0", "RETURN",
       "INPU empty", "RETURN",
       "INPU bad", "TIP", "0 5", "1 5", "CU", "2 x", "9 9",
       "INPU odd", "TIP", "0 7", "NONSENSE",
       "RETU"});
  EXPECT_EQ(STRGETNSTR(), 1);
  EXPECT_EQ(key(1).substr(0, 4), "keep");
  EXPECT_EQ(count("+++ERROR IN STRING INPUT FILE;  INPUT IGNORED+++"), 2);
  // After an entered or dropped string the banner follows at once; the lines left over are
  // commands of the menu again.
  const auto& c = host().console;
  // The first RETURN echoed is the one that closes "keep".
  const auto at = std::find(c.begin(), c.end(), "RETURN");
  ASSERT_NE(at, c.end());
  EXPECT_EQ(*(at + 1), kBanner[0]);
  EXPECT_TRUE(saw("+++ILLEGAL COMMAND IN STRING+++"));  // the line "9 9"
  // The dropped string's nodes are overwritten by the next one.
  run({"INPU next", "TIP", "3 3", "4 4", "RETURN", "RETU"});
  // "keep" holds nodes 1 and 2, so the next string must start at node 3 even though dropped
  // strings had used it in between.
  EXPECT_EQ(STRGETFIRSTNODE(2), 3);
  EXPECT_EQ(node(3), cd(3, 3));
}

TEST_F(StringModuleTest, KeyRules) {
  const std::string k32(32, 'k');
  // A sign or a decimal point in front counts as the start of a number, so 9lives, -a and .a are
  // all refused. The key of 33 characters leaves no string behind: the later entry of the same 32
  // characters is accepted and not called a duplicate. Keys differ by case, so "lake" may follow
  // "Lake".
  run({"INPU " + k32 + "x", "INPU 9lives", "INPU -a", "INPU .a", "INPU", "INPU " + k32, "TIP",
       "0 0", "1 1", "RETURN", "INPU Lake", "TIP", "0 0", "1 0", "RETURN", "INPU Lake",
       "INPU lake", "TIP", "5 5", "6 6", "RETURN", "RETU"});
  EXPECT_EQ(count("+++MAXIMUM LENGTH OF KEY IS    32 CHARACTERS; ENTRY TRUNCATED+++"), 1);
  EXPECT_EQ(count("+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++"), 3);
  EXPECT_EQ(count("+++ILLEGAL OR MISSING PARAMETERS IN STRING+++"), 1);
  const std::vector<std::string> duplicate = {
      "+++THE KEY Lake                             IS A DUPLICATE;",
      "IT MATCHES WITH STRING NR        2+++"};
  // One truncation, three bad first characters, one missing parameter and the two lines of the
  // duplicate message make seven. The duplicate lines come last, at offset 5.
  EXPECT_EQ(host().errors.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(host().errors.begin() + 5, host().errors.end()), duplicate);
  ASSERT_EQ(STRGETNSTR(), 3);
  std::vector<int> codes(32);
  int length = 0, segments = 0;
  LOGICAL open = LFALSE;
  double tol = 0;
  STRGETSTRING(1, codes, length, open, tol, segments);
  EXPECT_EQ(length, 32);
  EXPECT_EQ(key(3).substr(0, 5), "lake ");
}

TEST_F(StringModuleTest, ToleranceSetting) {
  STRRESET();  // negative until the module is entered
  // The first STOL shows that entering the module has turned the tolerance positive. The minus
  // sign of -0.002 is dropped, so 0.002 is shown once when it is set and once more by the last
  // STOL.
  run({"STOL", "STOL -0.002", "STOL abc", "STOL", "RETU"});
  const std::vector<std::string> shown = {"TOLERANCE FOR STRAIGHT LINE SEGMENTS:  1.00000E-04",
                                          "TOLERANCE FOR STRAIGHT LINE SEGMENTS:  2.00000E-03"};
  EXPECT_EQ(count(shown[0]), 1);
  EXPECT_EQ(count(shown[1]), 2);  // the unreadable value changed nothing
  EXPECT_EQ(count("+++ILLEGAL COMMAND IN STRING+++"), 1);
  EXPECT_DOUBLE_EQ(STRSTATE.STOL, 0.002);
}

TEST_F(StringModuleTest, DrawOpenAndClosed) {
  // CLOS and OPEN act on the strings entered after them, so "shut" is closed and "wide" is open.
  // DRAW without a word only reports the current state.
  run({"DRAW", "DRAW ON", "DRAW maybe", "DRAW", "DRAW OFF", "CLOS", "INPU shut", "TIP", "0 0",
       "1 0", "RET", "OPEN", "INPU wide", "TIP", "0 0", "1 0", "RET", "COMM a remark", "RETU"});
  const std::vector<std::string>& c = host().console;
  std::vector<std::string> states;
  // Keeps the drawing states and the error lines in their order. As the list must match exactly,
  // it also proves that COMM and the shortened RET raise no complaint.
  for (const auto& l : c)
    if (l.rfind("PLOTTING OF STRINGS", 0) == 0 || l.rfind("+++", 0) == 0) states.push_back(l);
  const std::vector<std::string> want = {"PLOTTING OF STRINGS IN LAYOUT DISABLED",
                                         "PLOTTING OF STRINGS IN LAYOUT ENABLED",
                                         "+++ILLEGAL COMMAND IN STRING+++",
                                         "PLOTTING OF STRINGS IN LAYOUT ENABLED",
                                         "PLOTTING OF STRINGS IN LAYOUT DISABLED"};
  EXPECT_EQ(states, want);
  EXPECT_FALSE(isTrue(STRSTATE.LDRAW));
  ASSERT_EQ(STRGETNSTR(), 2);
  EXPECT_FALSE(isTrue(LFSTROPEN(1)));
  EXPECT_TRUE(isTrue(LFSTROPEN(2)));
}

TEST_F(StringModuleTest, ResetAsksFirst) {
  // Any string in the store must survive the answer NO; only YES in the next run empties it.
  run({"INPU a", "TIP", "0 0", "1 0", "RETURN", "RESE", "NO", "RETU"});
  EXPECT_EQ(STRGETNSTR(), 1);
  run({"RESE", "YES", "RETU"});
  EXPECT_EQ(STRGETNSTR(), 0);
  EXPECT_DOUBLE_EQ(STRSTATE.STOL, 0.0001);  // positive again after the reset
}

TEST_F(StringModuleTest, UnknownKeywordIsReportedWithTheModulesName) {
  run({"FLOAT", "RETU"});
  EXPECT_TRUE(saw("+++ILLEGAL COMMAND IN STRING+++"));
}

TEST_F(StringModuleTest, AFullStoreRefusesTheNewString) {
  // Strings without segments are enough to use up the string slots while the node store stays
  // empty, so the refusal can only come from the string limit.
  for (int s = 1; s <= MAXSTR; ++s) ASSERT_TRUE(addString("s" + std::to_string(s)));
  run({"INPU more", "RETU"});
  EXPECT_EQ(host().errors, std::vector<std::string>{"+++ERROR DURING ALLOCATION OF MEMORY FOR STRINGS+++"});
  EXPECT_EQ(STRGETNSTR(), MAXSTR);
}

TEST_F(StringModuleTest, AFullNodeStoreDropsTheStringBeingEntered) {
  ASSERT_TRUE(addString("big"));
  ASSERT_TRUE(line({0, 0}, {1, 0}));
  // The first segment brings two nodes and each later one brings one more. With 2500 nodes the
  // loop runs from 2 to 2497 and adds 2496, which makes 2498 in use.
  for (int k = 2; k <= MAXSTRNODES - 3; ++k) ASSERT_TRUE(line({}, {double(k), 0}));
  // Two nodes are left: one string of one segment fits, a second segment does not.
  run({"INPU last", "TIP", "0 1", "1 1", "TIP", "2 1", "RETU"});
  const std::vector<std::string> want = {"+++ERROR DURING ALLOCATION OF MEMORY FOR STRINGS",
                                         "INPUT OF THIS STRING IS ABORTED+++"};
  EXPECT_EQ(host().errors, want);
  // The first segment of "last" did fit, yet the string is dropped as a whole, and "big" keeps its
  // nodes.
  EXPECT_EQ(STRGETNSTR(), 1);
  EXPECT_EQ(STRGETNNODES(1), MAXSTRNODES - 2);
}
