/*
 * Drives the string store directly: strings are added with a key, segments are appended to the
 * last string, and the results are read back through the getters. Nodes of all strings lie in one
 * array, packed in the order of entry, and neighbouring segments share a node. The store, the
 * settings in STRSTATE and ISOLSTATE are global, so tests that loop over cases reset the store
 * themselves. Whether a tip counts as lying on its chord depends on the sign of the tolerance,
 * which is why many tests begin with STRTOLABS or STRRESET.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/shell/text.h"
#include "core/solver/solver.h"
#include "str_fixture.h"

using namespace core;

namespace {

// Looks for a whole error line anywhere in the list, so other errors around it do not matter.
bool sawError(const std::vector<std::string>& errors, const std::string& text) {
  for (const auto& e : errors)
    if (e == text) return true;
  return false;
}

}  // namespace

class StrStoreTest : public StrTest {};

TEST_F(StrStoreTest, LineAndCurveSegmentsShareTheirNodes) {
  STRTOLABS();
  ASSERT_TRUE(addString("A"));
  ASSERT_TRUE(line({0, 0}, {10, 0}));
  // The start given with a later segment is replaced by the string's last node.
  cd start{99, 99}, end{20, 0}, t{15, 2};
  ASSERT_TRUE(isTrue(STRADDSEGMENT(LFALSE, start, end, t)));
  EXPECT_EQ(start, cd(10, 0));

  EXPECT_EQ(STRGETNSTR(), 1);
  EXPECT_EQ(STRGETNNODES(1), 3);
  EXPECT_EQ(STRGETNSEGS(1), 2);
  EXPECT_TRUE(isTrue(LFSTROPEN(1)));
  // The data of a segment is filed under the index of its start node, so s2 is both the second
  // segment and its first node, and s2 + 1 is its end node.
  const int s1 = seg(1, 1), s2 = seg(1, 2);
  EXPECT_EQ(node(s1), cd(0, 0));
  EXPECT_EQ(node(s2), cd(10, 0));
  EXPECT_EQ(node(s2 + 1), cd(20, 0));
  EXPECT_TRUE(isTrue(STRGETLINEIN(s1)));
  EXPECT_TRUE(isTrue(LFSTRSTRAIGHT(s1)));
  // No tip was given for the line; the store fills in the middle of the chord, (0 + 10) / 2 = 5.
  EXPECT_EQ(tip(s1), cd(5, 0));
  EXPECT_FALSE(isTrue(STRGETLINEIN(s2)));
  EXPECT_FALSE(isTrue(LFSTRSTRAIGHT(s2)));
  EXPECT_EQ(tip(s2), cd(15, 2));
  // The tip's local coordinate is 0.4i: a = 0.2i, r = (1 - sqrt(1 - 0.16))/0.4.
  EXPECT_NEAR(arcA(s2).real(), 0.0, 1e-15);
  EXPECT_NEAR(arcA(s2).imag(), 0.2, 1e-15);
  // The local coordinate maps the nodes 10 and 20 to -1 and 1, so the tip 15 + 2i becomes (30 + 4i
  // - 30) / 10 = 0.4i. This gives r of about 0.2087.
  EXPECT_NEAR(STRGETARCR(s2), (1.0 - std::sqrt(0.84)) / 0.4, 1e-14);

  LOGICAL lineIn = LFALSE;
  cd a, b, c;
  // The segment is named by string and by its number within the string, and comes back as start,
  // end and tip, in that order.
  STRGETSEGMENT(1, 2, lineIn, a, b, c);
  EXPECT_FALSE(isTrue(lineIn));
  EXPECT_EQ(a, cd(10, 0));
  EXPECT_EQ(b, cd(20, 0));
  EXPECT_EQ(c, cd(15, 2));
}

TEST_F(StrStoreTest, TipWithinTheToleranceIsMovedOntoTheChord) {
  STRTOLABS();  // 0.0001: a tip closer than 10 x 0.0001 x 10 = 0.01 to the chord is on it
  struct Case {
    cd tip;
    bool straight;
    cd stored;
  };
  // With the limit at 0.01, a tip 0.009 off the chord is moved straight onto it and keeps its x,
  // while one 0.011 off stays where it is. The last case shows that the distance is taken to the
  // infinite line: x = 12 is not pulled back to the end node.
  const Case cases[] = {{{5, 0.009}, true, {5, 0}},
                        {{3, -0.009}, true, {3, 0}},
                        {{5, 0.011}, false, {5, 0.011}},
                        {{12, 0.0}, true, {12, 0}}};  // on the chord's line beyond its end
  for (const Case& c : cases) {
    // This reset empties the store but leaves the tolerance positive, so one STRTOLABS before the
    // loop is enough and the segment is always number 1 of string 1.
    STRRESETGUI();
    ASSERT_TRUE(addString("S"));
    ASSERT_TRUE(curve({0, 0}, c.tip, {10, 0}));
    const int i = seg(1, 1);
    EXPECT_EQ(isTrue(LFSTRSTRAIGHT(i)), c.straight) << c.tip;
    EXPECT_NEAR(tip(i).real(), c.stored.real(), 1e-12) << c.tip;
    EXPECT_NEAR(tip(i).imag(), c.stored.imag(), 1e-12) << c.tip;
    // Two flags are kept apart: this one tells how the segment was entered, LFSTRSTRAIGHT how it
    // is treated. A curve flattened onto its chord is straight but was still not entered as a
    // line.
    EXPECT_FALSE(isTrue(STRGETLINEIN(i)));
    if (c.straight) {
      EXPECT_EQ(arcA(i), cd(0, 0));
      EXPECT_EQ(STRGETARCR(i), 0.0);
    } else {
      EXPECT_NE(arcA(i), cd(0, 0));
    }
  }
}

TEST_F(StrStoreTest, StraightLineTest) {
  STRTOLABS();
  EXPECT_TRUE(isTrue(STRTIPONLINE({0, 0}, {5, 0.009}, {10, 0})));
  EXPECT_FALSE(isTrue(STRTIPONLINE({0, 0}, {5, 0.011}, {10, 0})));
  EXPECT_FALSE(isTrue(STRTIPONLINE({3, 3}, {3, 3}, {3, 3})));  // no chord
  STRRESET();  // tolerance -0.0001: nothing lies on its chord
  EXPECT_FALSE(isTrue(STRTIPONLINE({0, 0}, {5, 0}, {10, 0})));
}

TEST_F(StrStoreTest, TipOnTheChordWhileTheToleranceIsNegativeStaysCurvedWithFiniteParameters) {
  STRRESET();
  // At -0.0001 even a distance of zero is too large, so these tips are not flattened. They are the
  // degenerate positions for the arc formulas, which must still give finite values. The parameter
  // a must also differ from zero, since zero is what straight segments carry. The reset inside the
  // loop leaves the tolerance negative.
  for (const cd t : {cd(5, 0), cd(0, 0), cd(10, 0)}) {  // mid chord, on either node
    STRRESETGUI();
    ASSERT_TRUE(addString("S"));
    ASSERT_TRUE(curve({0, 0}, t, {10, 0}));
    const int i = seg(1, 1);
    EXPECT_FALSE(isTrue(LFSTRSTRAIGHT(i))) << t;
    EXPECT_TRUE(std::isfinite(arcA(i).real()) && std::isfinite(arcA(i).imag())) << t;
    EXPECT_TRUE(std::isfinite(STRGETARCR(i))) << t;
    EXPECT_NE(arcA(i), cd(0, 0)) << t;
  }
}

TEST_F(StrStoreTest, CurvedSegmentWithoutChordIsStraight) {
  STRTOLABS();
  ASSERT_TRUE(addString("S"));
  ASSERT_TRUE(curve({4, 4}, {6, 7}, {4, 4}));
  const int i = seg(1, 1);
  // Start and end coincide, for which STRTIPONLINE answers false. Storing such a segment marks it
  // straight all the same, moves the tip (6,7) onto the node and zeroes the arc parameters.
  EXPECT_TRUE(isTrue(LFSTRSTRAIGHT(i)));
  EXPECT_EQ(tip(i), cd(4, 4));
  EXPECT_EQ(arcA(i), cd(0, 0));
  EXPECT_EQ(STRGETARCR(i), 0.0);
}

TEST_F(StrStoreTest, StringsArePackedInOrder) {
  ASSERT_TRUE(addString("one"));
  line({0, 0}, {1, 0});
  line({}, {2, 0});
  ASSERT_TRUE(addString("two"));
  line({0, 5}, {1, 5});
  line({}, {2, 5});
  line({}, {3, 5});
  ASSERT_TRUE(addString("three", false));
  EXPECT_EQ(STRGETFIRSTNODE(1), 1);
  EXPECT_EQ(STRGETFIRSTNODE(2), 4);
  // String one has nodes 1 to 3 and string two has 4 to 7, so string three starts at 8 although it
  // has no node yet.
  EXPECT_EQ(STRGETFIRSTNODE(3), 1 + 3 + 4);
  EXPECT_FALSE(isTrue(LFSTROPEN(3)));
  EXPECT_EQ(STRGETNNODES(3), 0);
  EXPECT_EQ(node(7), cd(3, 5));
}

TEST_F(StrStoreTest, KeysAreFoundExactly) {
  addString("Lake");
  addString("lake");
  addString(std::string(32, 'k'));
  // The odd start value shows whether a search wrote its result: a miss must leave the index
  // alone.
  int s = -7;
  EXPECT_TRUE(isTrue(STRFINDKEY(KeyText("lake"), s)));
  EXPECT_EQ(s, 2);
  EXPECT_TRUE(isTrue(STRFINDKEY(KeyText("Lake"), s)));
  EXPECT_EQ(s, 1);
  EXPECT_TRUE(isTrue(STRFINDKEY(KeyText(std::string(32, 'k')), s)));
  EXPECT_EQ(s, 3);
  s = -7;
  // Neither another case nor a leading part of a key is a match.
  EXPECT_FALSE(isTrue(STRFINDKEY(KeyText("LAKE"), s)));
  EXPECT_FALSE(isTrue(STRFINDKEY(KeyText("la"), s)));
  EXPECT_EQ(s, -7);
  EXPECT_EQ(key(1), "Lake" + std::string(28, ' '));
}

TEST_F(StrStoreTest, GuiExchangeOfStringsAndSegments) {
  STRTOLABS();
  addString(std::string(32, 'x'), false);
  addString("ab");
  line({0, 0}, {4, 0});
  curve({}, {6, 1}, {8, 0});

  int n = 0;
  STRGETNSTRGUI(n);
  EXPECT_EQ(n, 2);
  // The buffer is larger than a key and filled with -1, so the test can see exactly how far
  // STRGETSTRING writes.
  std::vector<int> codes(40, -1);
  int length = 0, segments = 0;
  LOGICAL open = LTRUE;
  double tol = 0;
  STRGETSTRING(1, codes, length, open, tol, segments);
  EXPECT_EQ(length, 32);
  EXPECT_EQ(codes[31], 'x');
  EXPECT_EQ(codes[32], -1);  // nothing beyond the key
  EXPECT_FALSE(isTrue(open));
  EXPECT_EQ(segments, 0);
  EXPECT_DOUBLE_EQ(tol, 0.0001);

  codes.assign(40, -1);
  STRGETSTRING(2, codes, length, open, tol, segments);
  EXPECT_EQ(length, 2);
  // A key shorter than 32 is followed by one blank and nothing more, and that blank is not part of
  // the returned length.
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 4), (std::vector<int>{'a', 'b', ' ', -1}));
  EXPECT_TRUE(isTrue(open));
  EXPECT_EQ(segments, 2);

  LOGICAL lineIn = LFALSE;
  cd a, b, c;
  STRGETSEGMENT(2, 1, lineIn, a, b, c);
  EXPECT_TRUE(isTrue(lineIn));
  EXPECT_EQ(c, cd(2, 0));
  // The variables still hold the answer of the call before, so false and zero prove that the
  // outputs are overwritten for a segment that does not exist.
  STRGETSEGMENT(2, 3, lineIn, a, b, c);  // no such segment
  EXPECT_FALSE(isTrue(lineIn));
  EXPECT_EQ(b, cd(0, 0));

  // A key longer than 32 codes is cut to 32.
  addString(std::string(40, 'y'));
  EXPECT_EQ(key(3), std::string(32, 'y'));
}

TEST_F(StrStoreTest, SettersRefuseIndicesBeyondTheStore) {
  // Index 2500 for nodes and 250 for strings are the last valid ones. Up to here no setter may
  // leave an error text.
  EXPECT_TRUE(isTrue(STRSETNODE(2500, {1, 2})));
  EXPECT_EQ(node(2500), cd(1, 2));
  EXPECT_TRUE(isTrue(STRSETFIRSTNODE(250, 7)));
  EXPECT_EQ(STRGETFIRSTNODE(250), 7);
  EXPECT_TRUE(STRSTORE.ERRTEXT.isBlank());

  // One step too far makes the setter answer false and leave its message in ERRTEXT; the run is
  // not stopped.
  EXPECT_FALSE(isTrue(STRSETNODE(2501, {1, 2})));
  EXPECT_EQ(STRSTORE.ERRTEXT.str(), "ERROR DURING ALLOCATION OF MEMORY FOR STRINGS");
  EXPECT_FALSE(isTrue(STRSETNODE(0, {1, 2})));
  EXPECT_FALSE(isTrue(STRSETFIRSTNODE(251, 1)));
  EXPECT_FALSE(isTrue(STRSETKEY(251, KeyText("k"))));
  EXPECT_FALSE(isTrue(STRSETTIP(2501, {})));
  EXPECT_FALSE(isTrue(STRSETARCR(2501, 1.0)));
  EXPECT_FALSE(isTrue(STRSETARCC(-3, {})));
  EXPECT_FALSE(isTrue(STRSETLINEIN(2501, LTRUE)));
  EXPECT_FALSE(isTrue(STRSETSTRAIGHT(2501, LTRUE)));
  EXPECT_FALSE(isTrue(STRSETOPEN(0, LTRUE)));
  EXPECT_FALSE(isTrue(STRSETNNODES(251, 1)));
  EXPECT_FALSE(isTrue(STRSETNSEGS(251, 1)));
  // The number of strings has its own range check, and a refused value leaves the old count of 0.
  EXPECT_FALSE(isTrue(STRSETNSTR(251)));
  EXPECT_FALSE(isTrue(STRSETNSTR(-1)));
  EXPECT_EQ(STRGETNSTR(), 0);
  // Getters outside the store answer zero.
  EXPECT_EQ(STRGETFIRSTNODE(251), 0);
  EXPECT_EQ(node(2501), cd(0, 0));
  EXPECT_EQ(key(0), std::string(32, ' '));
}

TEST_F(StrStoreTest, TheFullStoreRefusesStringsAndSegmentsWithoutTouchingTheOthers) {
  const std::string limit = "+++ERROR DURING ALLOCATION OF MEMORY FOR STRINGS+++";
  for (int s = 1; s <= MAXSTR; ++s) ASSERT_TRUE(addString("s" + std::to_string(s)));
  // Gives string 250 one segment, so that a segment landing there by mistake later would show up
  // in its count and its end node.
  line({0, 0}, {1, 1});
  EXPECT_TRUE(host().errors.empty());

  EXPECT_FALSE(addString("extra"));
  EXPECT_TRUE(sawError(host().errors, limit));
  EXPECT_EQ(STRGETNSTR(), MAXSTR);
  // The refused string's segments do not land on string 250.
  EXPECT_FALSE(line({5, 5}, {6, 6}));
  EXPECT_EQ(STRGETNSEGS(MAXSTR), 1);
  EXPECT_EQ(node(seg(MAXSTR, 1) + 1), cd(1, 1));

  // After a reset strings come in again.
  STRRESETGUI();
  EXPECT_TRUE(addString("again"));
  EXPECT_TRUE(line({0, 0}, {1, 0}));
}

TEST_F(StrStoreTest, TheFullNodeStoreRefusesTheSegmentThatWouldOverflowIt) {
  ASSERT_TRUE(addString("long"));
  ASSERT_TRUE(line({0, 0}, {1, 0}));
  // Two nodes come from the first segment and one from each of the 2498 that follow, which fills
  // all 2500 nodes with 2499 segments.
  for (int k = 2; k < MAXSTRNODES; ++k) ASSERT_TRUE(line({}, {double(k), 0}));
  EXPECT_EQ(STRGETNNODES(1), MAXSTRNODES);
  EXPECT_TRUE(host().errors.empty());

  EXPECT_FALSE(line({}, {-1, -1}));
  const std::vector<std::string> want = {"+++ERROR DURING ALLOCATION OF MEMORY FOR STRINGS",
                                         "INPUT OF THIS STRING IS ABORTED+++"};
  EXPECT_EQ(host().errors, want);
  EXPECT_EQ(STRGETNNODES(1), MAXSTRNODES);
  EXPECT_EQ(STRGETNSEGS(1), MAXSTRNODES - 1);
  // The last node still has the x of the final loop pass, 2499, and not the -1 of the refused
  // segment.
  EXPECT_EQ(node(MAXSTRNODES), cd(MAXSTRNODES - 1, 0));
  // No room for another string either.
  EXPECT_FALSE(addString("next"));
  EXPECT_EQ(STRGETNSTR(), 1);
}

TEST_F(StrStoreTest, SegmentWithoutAStringIsRefused) {
  EXPECT_FALSE(line({0, 0}, {1, 0}));
  // Node 1 is where the first string would begin; it must stay untouched.
  EXPECT_EQ(node(1), cd(0, 0));
}

TEST_F(StrStoreTest, ResetsAndTheChangedFlag) {
  STRSTATE.LDRAW = LTRUE;
  STRSTATE.LOPENNEW = LFALSE;
  STRSTATE.ICHECK1 = 3;
  STRSTATE.ICHECK2 = 4;
  STRTOLABS();
  addString("a");
  addString("b");
  // Lowering the flag goes together with NCHANGED standing at 2, the number of strings present.
  STRSETCHANGED(LFALSE);
  EXPECT_FALSE(isTrue(LFSTRCHANGED()));
  EXPECT_EQ(STRSTATE.NCHANGED, 2);

  // Set by hand to a nonzero state, here and before STRRESET, so that the drop to 0 is visible.
  ISOLSTATE = 3;
  STRRESETGUI();
  EXPECT_EQ(ISOLSTATE, 0);  // the solution is out of date
  EXPECT_EQ(STRGETNSTR(), 0);
  EXPECT_EQ(STRSTATE.ICHECK1, 1);
  EXPECT_EQ(STRSTATE.ICHECK2, 0);
  EXPECT_DOUBLE_EQ(STRSTATE.STOL, 0.0001);
  EXPECT_FALSE(isTrue(LFSTRCHANGED()));

  addString("c");
  ISOLSTATE = 3;
  STRRESET();
  EXPECT_EQ(ISOLSTATE, 0);
  EXPECT_EQ(STRGETNSTR(), 0);
  // STRRESET leaves the tolerance negative, where STRRESETGUI kept it positive above; STRTOLABS
  // then returns its magnitude.
  EXPECT_DOUBLE_EQ(STRSTATE.STOL, -0.0001);
  EXPECT_TRUE(isTrue(LFSTRCHANGED()));
  EXPECT_TRUE(isTrue(STRSTATE.LDRAW));       // kept
  EXPECT_FALSE(isTrue(STRSTATE.LOPENNEW));   // kept
  EXPECT_DOUBLE_EQ(STRTOLABS(), 0.0001);
}
