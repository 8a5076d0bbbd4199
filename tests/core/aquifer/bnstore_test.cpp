/*
 * Checks what adding a polygon writes to the store, how nodes, sides and keys are read back, what
 * is refused, and what the two resets leave. Polygons are numbered from 1 in the order they are
 * added, and the p-th word of the key pool is the key of polygon p. The tests work on the shared
 * globals BNSTORE and BNSTATE, reading some fields directly and setting a few to reach a limit or
 * a known start. A refused polygon must leave the counts as they were, so these are compared
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "bn_fixture.h"

using namespace core;

namespace {

// Single-precision pi minus pi/2: the angle of a right-angled corner.
constexpr double kRightAngle = 1.5707964142176766;

// Snapshot of the three counters that grow as polygons are stored; equal snapshots mean a refused
// polygon added nothing to them.
struct StoreCounts {
  int polygons, nodes, pool;
  bool operator==(const StoreCounts&) const = default;
};
StoreCounts counts() { return {BNSTORE.NBNPOLY, BNSTORE.NBNNODES, BNSTATE.NBNKEYPOOL}; }

std::string key(int p) {
  char text[MAXBNKEY];
  int length = -1;
  BNGETKEY(MAXBNKEY, length, text, p);
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace

TEST_F(BnTest, CompletedSquareHasItsAreaSidesAnglesTolerancesAndBox) {
  const int unit = add(rect(0, 0, 1, 1), "unit");
  EXPECT_DOUBLE_EQ(BNAREA(unit), 1.0);

  const int p = add(rect(0, 0, 2, 2), "square");
  EXPECT_DOUBLE_EQ(BNPERIMETER(p), 8.0);
  EXPECT_DOUBLE_EQ(BNGETAREA(p), 4.0);  // stored at completion, not only by BNBOXES
  EXPECT_DOUBLE_EQ(BNSTATE.RBNTOLNODE[p], 2e-7);
  EXPECT_EQ(BNSTATE.RBNTOLSIDE[p], 0.0);
  for (int i = 1; i <= 4; ++i) {
    // Compared exactly, though the constant differs from a double pi/2 by about 9e-8, so changing
    // the precision of pi in the angle code fails here.
    EXPECT_EQ(BNNODEANGLE(i, p), kRightAngle) << i;
    EXPECT_EQ(BNSIDELENGTH(i, p), 2.0) << i;
  }
  EXPECT_EQ(BNSTORE.RBNXMIN[p], 0.0);
  EXPECT_EQ(BNSTORE.RBNYMIN[p], 0.0);
  EXPECT_EQ(BNSTORE.RBNXMAX[p], 2.0);
  EXPECT_EQ(BNSTORE.RBNYMAX[p], 2.0);
}

TEST_F(BnTest, ClockwiseInputIsStoredCounterClockwiseFromTheSameFirstNode) {
  const int p = add({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, "cw");
  // Reversal keeps node 1 in place and turns the order 1, 2, 3, 4 into 1, 4, 3, 2.
  EXPECT_EQ(nodes(p), (Nodes{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_DOUBLE_EQ(BNGETAREA(p), 1.0);
  EXPECT_GT(BNAREA(p), 0.0);
  // A reflex corner of the (reversed) L gets an angle above pi.
  const int l = add({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, "ell");
  EXPECT_EQ(node(1, l), cdouble(0, 0));
  EXPECT_EQ(node(2, l), cdouble(2, 0));
  // The reversed L runs (0, 0), (2, 0), (2, 1), (1, 1), so the inner corner is node 4, with an
  // inside angle of 270 degrees.
  EXPECT_NEAR(BNNODEANGLE(4, l), 1.5 * M_PI, 1e-6);  // node (1,1)
  EXPECT_NEAR(BNNODEANGLE(2, l), 0.5 * M_PI, 1e-6);
}

TEST_F(BnTest, NodeAccessorsWrapAsEachPromises) {
  const int p = add({{0, 0}, {4, 0}, {4, 3}}, "tri");
  // With three nodes, 0 stands for node 3, 4 for node 1 and -1 for node 2.
  EXPECT_EQ(node(0, p), cdouble(4, 3));
  EXPECT_EQ(node(4, p), cdouble(0, 0));
  EXPECT_EQ(node(-1, p), cdouble(4, 0));
  cfloat z;
  BNGETNODER4(z, 4, p);
  EXPECT_EQ(z, cfloat(0, 0));
  BNGETNODER4(z, 2, p);
  EXPECT_EQ(z, cfloat(4, 0));
  BNGETNODER4(z, 0, p);  // not wrapped: no node
  EXPECT_EQ(z, cfloat(0, 0));
  EXPECT_DOUBLE_EQ(BNSIDELENGTH(0, p), 5.0);  // side 3 -> 1
  EXPECT_DOUBLE_EQ(BNSIDELENGTH(5, p), 3.0);
  EXPECT_EQ(BNWRAPNODE(4, p), 1);
  EXPECT_EQ(BNWRAPNODE(3, p), 3);
  cdouble mean;
  BNXYMEAN(mean, p);
  EXPECT_NEAR(std::abs(mean - cdouble(8.0 / 3, 1)), 0.0, 1e-15);
  BNXYMEAN(mean, 7);
  EXPECT_EQ(mean, cdouble(0, 0));
}

TEST_F(BnTest, GetPolygonReturnsNodesAndKeyCodes) {
  const int p = add(rect(1, 2, 3, 4), "pond");
  cdouble out[MAXBNSIDES];
  int codes[MAXBNKEY] = {};
  int n = 0, length = 0;
  BNGETPOLYGON(out, n, codes, length, p);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(out[2], cdouble(3, 4));
  ASSERT_EQ(length, 4);
  EXPECT_EQ(std::string(codes, codes + 4), "pond");
  BNGETPOLYGON(out, n, codes, length, 9);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(length, 0);
}

TEST_F(BnTest, KeysAreThePoolWordsInPolygonOrder) {
  add(rect(0, 0, 1, 1), "lake");
  add(rect(2, 0, 3, 1), "pond");
  EXPECT_EQ(key(1), "lake");
  EXPECT_EQ(key(2), "pond");
  char text[8];
  int length = -1;
  BNGETKEY(8, length, text, 3);  // no such word: blank key, length 0
  EXPECT_EQ(length, 0);
  EXPECT_EQ(std::string(text, 8), std::string(8, ' '));
  EXPECT_EQ(std::string(BNSTATE.BNKEYPOOL, 10), "lake pond ");
  EXPECT_EQ(BNSTATE.NBNKEYPOOL, 10);
  EXPECT_EQ(BNSTATE.NBNKEYLAST, 5);
}

TEST_F(BnTest, FindKeyAnswersPolygonInfiniteAquiferOrUnknown) {
  add(rect(0, 0, 1, 1), "lake");
  add(rect(2, 0, 3, 1), "pond");
  struct Case {
    const char* line;
    int p;
    bool illegal;
  } cases[] = {
      {"KEY pond", 2, false}, {"KEY lake", 1, false},      {"KEY infinite", 0, true},
      {"KEY INF", 0, true},   {"KEY river", -1, true},     {"KEY xinf", -1, true},
      {"KEY lak", -1, true},  {"KEY", -1, true},
  };
  for (const Case& c : cases) {
    commandLine(c.line);
    int p = 99;
    // Looks up word 2 of the line. The infinite aquifer answers 0 with the illegal flag set, so p
    // and not the flag tells it from an unknown key, which answers -1.
    BNFINDKEY(2, p);
    EXPECT_EQ(p, c.p) << c.line;
    EXPECT_EQ(isTrue(PARSERSTATE.LILLEGAL), c.illegal) << c.line;
  }
}

TEST_F(BnTest, AddPolygonRefusesWhatWouldOverrunOrCorruptTheStore) {
  add(rect(0, 0, 1, 1), "first");
  const StoreCounts before = counts();
  const std::vector<cdouble> many(MAXBNSIDES + 1, cdouble{});
  struct Case {
    Nodes nodes;
    std::string key;
    std::string error;
  } cases[] = {
      {Nodes(many.begin(), many.end()), "big",
       "+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF  100"},
      {{{0, 0}, {1, 0}}, "two", "+++NUMBER OF NODES IS <3; THE POLYGON WILL NOT BE STORED+++"},
      {rect(0, 0, 1, 1), "", "+++A POLYGON KEY MUST HOLD 1 TO 32 CHARACTERS WITHOUT BLANKS;"},
      {rect(0, 0, 1, 1), "two words", "+++A POLYGON KEY MUST HOLD 1 TO 32 CHARACTERS WITHOUT BLANKS;"},
      {rect(0, 0, 1, 1), std::string(33, 'k'),
       "+++A POLYGON KEY MUST HOLD 1 TO 32 CHARACTERS WITHOUT BLANKS;"},
  };
  for (const Case& c : cases) {
    host().errors.clear();
    add(c.nodes, c.key);
    // A key with a blank would count as two pool words and shift the key of each later polygon, so
    // it is refused like the other bad input, with no counter changed.
    EXPECT_EQ(counts(), before) << c.error;
    ASSERT_FALSE(errors().empty()) << c.error;
    EXPECT_EQ(errors()[0], c.error);
  }
  EXPECT_EQ(key(1), "first");
  add(rect(0, 0, 1, 1), std::string(32, 'k'));  // 32 characters are fine
  EXPECT_EQ(BNGETNPOLY(), 2);
}

TEST_F(BnTest, AddPolygonRefusesBeyondTheNodeStoreAndThePolygonCount) {
  // Raising the counter leaves room for exactly one triangle without having to fill the store.
  BNSTORE.NBNNODES = MAXBNNODES - 3;
  add({{0, 0}, {1, 0}, {0, 1}}, "fits");
  EXPECT_EQ(BNSTORE.NBNNODES, MAXBNNODES);
  add({{0, 0}, {1, 0}, {0, 1}}, "full");
  EXPECT_EQ(BNGETNPOLY(), 1);
  EXPECT_EQ(BNSTORE.NBNNODES, MAXBNNODES);
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[0], "+++YOU ARE ABOUT TO EXCEED THE MAXIMUM ALLOWABLE TOTAL NUMBER OF SIDES");

  BNRESET();
  for (int p = 1; p <= MAXBNPOLY; ++p) add({{0, 0}, {1, 0}, {0, 1}}, "k" + std::to_string(p));
  ASSERT_EQ(BNGETNPOLY(), MAXBNPOLY);
  const StoreCounts full = counts();
  host().errors.clear();
  add({{0, 0}, {1, 0}, {0, 1}}, "one_more");
  EXPECT_EQ(counts(), full);
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++YOU WILL EXCEEED THE MAXIMUM NUMBER, = 2500 OF POLYGONS STORED;",
                          "THE FINAL ENTRY IS VOID+++"}));
  EXPECT_EQ(key(MAXBNPOLY), "k2500");
}

TEST_F(BnTest, ResetEmptiesTheStoreAndKeepsFractionsDrawingAndSelection) {
  // Index 0 holds the fraction from which a polygon's own tolerance is made: 1e-3 gives 2e-3 for
  // the square with sides of 2 added at the end.
  BNSTATE.RBNTOLNODE[0] = 1e-3;
  BNSTATE.BNTOL = 1e-6;
  BNSTATE.LBNDRAW = LTRUE;
  BNSTORE.IBNSELECT = 1;
  const int p = add(rect(0, 0, 2, 2), "lake");
  BNSTORE.CBNLABEL[BNSTORE.IBNNODE[p][1]] = "[corner]";
  BNINITSIDES(2);
  LOGICAL isNew = LFALSE;
  int i = 0;
  BNADDSIDE({0, 0}, {1, 0}, isNew, i, 1);
  // Cleared after the adds, so that a reset which sets it can be told from one that does not.
  BNSETCHANGED(LFALSE);

  BNRESETGUI();  // keeps tolerances, areas and the changed flag
  EXPECT_EQ(BNGETNPOLY(), 0);
  EXPECT_EQ(BNSTATE.BNTOL, 1e-6);
  // The area outlives its polygon here: the count is 0 but entry 1 still holds 4.
  EXPECT_EQ(BNSTORE.RBNAREA[1], 4.0);
  EXPECT_FALSE(isTrue(LFBNCHANGED()));
  EXPECT_TRUE(BNSTORE.CBNLABEL[1].isBlank());
  EXPECT_EQ(BNNSIDESTOTAL(), 0);

  add(rect(0, 0, 2, 2), "lake");  // the key is free again
  EXPECT_EQ(BNGETNPOLY(), 1);
  BNRESET();
  EXPECT_EQ(BNGETNPOLY(), 0);
  EXPECT_EQ(BNSTORE.NBNNODES, 0);
  EXPECT_EQ(BNSTATE.NBNKEYPOOL, 0);
  EXPECT_EQ(BNSTATE.BNTOL, 1e-8);
  EXPECT_EQ(BNSTORE.RBNAREA[1], 0.0);
  EXPECT_TRUE(isTrue(LFBNCHANGED()));
  EXPECT_TRUE(isTrue(BNSTATE.LBNDRAW));
  // The selection is kept although the store is empty, so it can name a polygon that is not there.
  EXPECT_EQ(BNGETSELECTED(), 1);
  const int q = add(rect(0, 0, 2, 2), "again");
  EXPECT_DOUBLE_EQ(BNSTATE.RBNTOLNODE[q], 2e-3);  // the TNODE fraction still applies
}

// Repeated nodes make zero-length sides (no angle, no area): a node on the one before it is left
// out, and a last node on the first closes the polygon.
TEST_F(BnTest, AddPolygonLeavesOutRepeatedAndClosingNodes) {
  struct Case {
    Nodes nodes;
    int sides;
  } cases[] = {
      {{{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}}, 4},
      {{{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 4}}, 4},
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, 4},
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {0, 0}}, 4},
  };
  // p is both the expected polygon number and the number in the key, so a refused case breaks the
  // count check at once.
  int p = 0;
  for (const Case& c : cases) {
    add(c.nodes, "P" + std::to_string(++p));
    ASSERT_EQ(BNGETNPOLY(), p);
    EXPECT_EQ(BNSTORE.NBNSIDES[p], c.sides) << p;
    EXPECT_DOUBLE_EQ(BNAREA(p), 16.0) << p;
  }
  // Each polygon takes four nodes of its own although the squares coincide, and the dropped
  // repeats take none.
  EXPECT_EQ(BNSTORE.NBNNODES, 4 * p);
  // What is left after the repeats may be too few nodes.
  host().errors.clear();
  // The repeated (4, 0) and the closing (0, 0) are dropped, which leaves two nodes, one short of a
  // polygon.
  add({{0, 0}, {4, 0}, {4, 0}, {0, 0}}, "thin");
  EXPECT_EQ(BNGETNPOLY(), p);
  ASSERT_FALSE(errors().empty());
  EXPECT_EQ(errors()[0], "+++NUMBER OF NODES IS <3; THE POLYGON WILL NOT BE STORED+++");
}
