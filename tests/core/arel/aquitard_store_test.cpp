/*
 * Tests the aquitard point store without the command module: entries made by ATADDPOLY, points
 * added by ATPUT or the fixture's put, and their retrieval, reset and removal. A point refers to
 * an entry and an entry to a polygon, so the polygon must exist first and the entry second. Tables
 * of the multi-level kinds sit in shared pools, which have a limit of their own beside those on
 * points and entries. The tests read ATDATA directly to confirm that refused input leaves the
 * counts as they were.
 */
#include <array>

#include "aquitard_fixture.h"

using namespace core;

TEST_F(AquitardTest, ResetEmptiesTheFamilyAndMarksItChanged) {
  const int p = rect(0, 0, 10, 10, "A");
  const int q = ATADDPOLY(1, p);
  put(ATK_RRES, 1, 1, 0, q, {1, 1}, 5.0);
  ATDATA.ATCONST[q] = 7.0;
  // Cleared by hand so that the flag found set below can only come from ATRESET.
  ATSETCHANGED(LFALSE);
  ATRESET();
  EXPECT_EQ(ATDATA.NATPT, 0);
  EXPECT_EQ(ATGETNRES(), 0);
  EXPECT_TRUE(isTrue(LFATNOPOLY()));
  EXPECT_TRUE(isTrue(LFATCHANGED()));
  EXPECT_EQ(ATDATA.ATCONST[q], 0.0);
  EXPECT_EQ(ATDATA.ATTOL, 1e-5);
  EXPECT_TRUE(isTrue(ATSWITCH.ATTOPSW));
  EXPECT_FALSE(isTrue(ATSWITCH.ATLKUP));
}

TEST_F(AquitardTest, GuiResetKeepsFlagAndSwitches) {
  ATSWITCH.ATLKUP = LTRUE;
  ATSETCHANGED(LFALSE);
  // The entry is added after the flag is cleared, so the check below would also notice a flag
  // raised here and kept by the reset.
  ATADDPOLY(1, rect(0, 0, 1, 1, "A"));
  ATRESETGUI();
  EXPECT_TRUE(isTrue(LFATNOPOLY()));
  EXPECT_FALSE(isTrue(LFATCHANGED()));
  EXPECT_TRUE(isTrue(ATSWITCH.ATLKUP));
}

TEST_F(AquitardTest, LresOnBedBelowLayerBringsNextLayerIntoUse) {
  AQCHKLAYER(3);
  ASSERT_EQ(AQGETNLAYERS(), 3);
  const int q = ATADDPOLY(4, rect(0, 0, 10, 10, "A"));
  put(ATK_LRES, 4, 1, 3, q, {1, 1}, 2.0);  // bed above layer 4
  EXPECT_EQ(AQGETNLAYERS(), 3);
  // Bed 3 has layer 4 on its other side, so a point placed from layer 3 raises the count from 3 to
  // 4. The point before it used the same bed from layer 4 and left the count alone.
  put(ATK_LRES, 3, 1, 3, q, {2, 2}, 2.0);  // bed below layer 3
  EXPECT_EQ(AQGETNLAYERS(), 4);
  EXPECT_EQ(ATGETNLEAKY(), 2);
  EXPECT_EQ(ATDATA.ATBOUND[1], 3);
}

TEST_F(AquitardTest, GetPointWalksListsLayerByLayerTopFirst) {
  const int p = rect(0, 0, 10, 10, "A");
  const int q = ATADDPOLY(2, p);
  put(ATK_FHEA, 2, 2, 0, q, {1, 2}, 11.0);
  put(ATK_FHEA, 2, 2, 0, q, {3, 4}, 12.0);
  put(ATK_FHEA, 3, 1, 0, q, {5, 6}, 13.0);
  struct Case { int k, layer, itop, kOut; double value; };
  // k goes in as a running number over all lists and comes out as the position within one list.
  // With two points at the bottom of layer 2, number 3 becomes 3 - 2 = 1 at the top of layer 3.
  for (const Case c : {Case{1, 2, 0, 1, 11.0}, Case{2, 2, 0, 2, 12.0}, Case{3, 3, 1, 1, 13.0}}) {
    // The -1 is neither possible answer, so an itop left unwritten would show.
    int layer = 0, itop = -1, k = c.k, nlev = 0, bn = 0, len = 0;
    cdouble z;
    double delta = 0, value = 0;
    std::array<int, 16> label{};
    ATGETPOINT(ATK_FHEA, layer, itop, k, z, delta, value, nullptr, nullptr, nlev, bn,
               label.data(), len);
    EXPECT_EQ(layer, c.layer) << c.k;
    EXPECT_EQ(itop, c.itop) << c.k;
    EXPECT_EQ(k, c.kOut) << c.k;
    EXPECT_EQ(value, c.value) << c.k;
    // The number returned is that of the polygon, not of the entry q.
    EXPECT_EQ(bn, p);
    EXPECT_EQ(len, 16);
  }
  EXPECT_EQ(ATGETNHEAD(), 3);
}

TEST_F(AquitardTest, TablesOccupyConsecutivePoolPairs) {
  const int q = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  const double r1[3] = {1, 2, 3}, h1[3] = {10, 20, 30}, r2[2] = {4, 5}, h2[2] = {40, 50};
  ATPUT(ATK_MRES, 1, 1, 0, q, {1, 1}, 0.0, 0.0, r1, h1, 3, nullptr);
  ATPUT(ATK_MRES, 1, 1, 0, q, {2, 2}, 0.0, 0.0, r2, h2, 2, nullptr);
  EXPECT_EQ(ATDATA.ATMRUSED, 5);
  // The offset counts the pairs stored before a table: the first takes pairs 1 to 3, the second 4
  // and 5.
  EXPECT_EQ(ATDATA.ATMROFF[2], 3);
  EXPECT_EQ(ATGETMRESNLEV(2), 2);
  EXPECT_EQ(ATGETMRESNLEV(3), 0);  // no third point
  int layer = 0, itop = 0, k = 2, nlev = 0, bn = 0, len = 0;
  cdouble z;
  double delta = 0, value = -1, t1[2] = {}, t2[2] = {};
  ATGETPOINT(ATK_MRES, layer, itop, k, z, delta, value, t1, t2, nlev, bn, nullptr, len);
  EXPECT_EQ(nlev, 2);
  EXPECT_EQ(t1[0], 4.0);
  EXPECT_EQ(t1[1], 5.0);
  EXPECT_EQ(t2[1], 50.0);
  EXPECT_EQ(value, -1.0);  // untouched for table kinds
}

TEST_F(AquitardTest, LabelComesBackInStoredBracketedForm) {
  const int q = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  const std::string text = "[well_a]";
  std::array<int, 16> in{};
  // Labels travel as one character code per int, padded with blanks rather than zeros to 16.
  for (int i = 0; i < 16; ++i) in[i] = i < static_cast<int>(text.size()) ? text[i] : ' ';
  ATPUT(ATK_RRES, 1, 1, 0, q, {1, 1}, 0.25, 3.0, nullptr, nullptr, 0, in.data());
  int layer = 0, itop = 0, k = 1, nlev = 0, bn = 0, len = 0;
  cdouble z;
  double delta = 0, value = 0;
  std::array<int, 16> out{};
  ATGETPOINT(ATK_RRES, layer, itop, k, z, delta, value, nullptr, nullptr, nlev, bn, out.data(),
             len);
  std::string back;
  for (int c : out) back += static_cast<char>(c);
  EXPECT_EQ(back, std::string(ATDATA.ATLABEL[1].view()));
  // The underscore comes back as a blank, so the comparison is with the stored form and not with
  // the input.
  EXPECT_EQ(back.substr(0, 8), "[well a]");
  EXPECT_EQ(delta, 0.25);
}

TEST_F(AquitardTest, CapacitiesAreRefusedWithoutStoring) {
  const int p = rect(0, 0, 10, 10, "A");
  for (int i = 0; i < MAXATPOLY; ++i) ASSERT_GT(ATADDPOLY(1, p), 0);
  // Zero means refused; entry numbers start at 1.
  EXPECT_EQ(ATADDPOLY(1, p), 0);
  EXPECT_EQ(ATDATA.NATPOLY, MAXATPOLY);
  for (int i = 0; i < MAXATPT; ++i) put(ATK_RRES, 1, 1, 0, 1, {1, 1}, 1.0);
  ASSERT_EQ(ATDATA.NATPT, MAXATPT);
  // Counting from here shows that the refused point reports exactly one error.
  const auto before = errors().size();
  put(ATK_RRES, 1, 1, 0, 1, {1, 1}, 1.0);
  EXPECT_EQ(ATDATA.NATPT, MAXATPT);
  EXPECT_EQ(ATGETNRES(), MAXATPT);
  ASSERT_EQ(errors().size(), before + 1);
  EXPECT_NE(errors().back().find("EXCEEDS MAX. (1000)"), std::string::npos);
}

TEST_F(AquitardTest, PoolOverflowAndBadPlacesAreRefused) {
  const int q = ATADDPOLY(1, rect(0, 0, 10, 10, "A"));
  static double tab[MAXATPAIRS + 1] = {};
  // A table that fills the pool exactly is still accepted. One more pair is then refused although
  // there is room for points, and the point is dropped along with its table.
  ATPUT(ATK_MFHE, 1, 1, 0, q, {1, 1}, 0.0, 0.0, tab, tab, MAXATPAIRS, nullptr);
  EXPECT_EQ(ATDATA.ATMHUSED, MAXATPAIRS);
  ATPUT(ATK_MFHE, 1, 1, 0, q, {1, 1}, 0.0, 0.0, tab, tab, 1, nullptr);
  EXPECT_EQ(ATDATA.NATPT, 1);
  EXPECT_EQ(ATDATA.ATMHUSED, MAXATPAIRS);
  put(ATK_RRES, 7, 1, 0, q, {1, 1}, 1.0);  // layer out of range
  put(ATK_RRES, 1, 3, 0, q, {1, 1}, 1.0);  // boundary out of range
  // Six layers have five beds between them, so 6 is one too many.
  put(ATK_LRES, 1, 1, 6, q, {1, 1}, 1.0);  // bed out of range
  put(ATK_RRES, 1, 1, 0, q + 1, {1, 1}, 1.0);  // no such entry
  EXPECT_EQ(ATDATA.NATPT, 1);
}

TEST_F(AquitardTest, VarelPointsAddAndRemoveEntriesAndPoints) {
  const int a = rect(0, 0, 10, 10, "A"), b = rect(20, 0, 30, 10, "B");
  ATVARELPOINT({1, 1}, 3.0, 1, 2, a, 2, LTRUE, LFALSE);
  ATVARELPOINT({2, 2}, 4.0, 1, 2, a, 2, LFALSE, LFALSE);
  // A polygon not used before gets its own entry even without the LTRUE that the first call
  // passes, so the third point belongs to entry 2.
  ATVARELPOINT({21, 1}, 5.0, 1, 2, b, 2, LFALSE, LFALSE);
  EXPECT_EQ(ATDATA.NATPOLY, 2);
  EXPECT_EQ(ATDATA.NATPT, 3);
  EXPECT_EQ(ATDATA.ATPTRR[1][2].n, 3);
  EXPECT_EQ(ATDATA.ATPOLY[3], 2);
  EXPECT_EQ(ATDATA.ATRES[2], 4.0);
  ATSETCHANGED(LFALSE);
  // This call with the last argument set adds no point: the three removals below are enough to
  // bring the count to zero.
  ATVARELPOINT({}, 0.0, 1, 2, b, 2, LFALSE, LTRUE);
  EXPECT_TRUE(isTrue(LFATCHANGED()));
  EXPECT_EQ(ATDATA.ATCHANGEDN, 3);
  // A negative sixth argument removes. The calls repeat the places of the additions, and the
  // entries go as well as the points.
  ATVARELPOINT({1, 1}, 0.0, 1, 2, a, -2, LTRUE, LFALSE);
  ATVARELPOINT({2, 2}, 0.0, 1, 2, a, -2, LFALSE, LFALSE);
  ATVARELPOINT({21, 1}, 0.0, 1, 2, b, -2, LFALSE, LFALSE);
  EXPECT_EQ(ATDATA.NATPOLY, 0);
  EXPECT_EQ(ATDATA.NATPT, 0);
  EXPECT_EQ(ATGETNRES(), 0);
  // A further removal finds nothing to remove.
  ATVARELPOINT({1, 1}, 0.0, 1, 2, a, -2, LTRUE, LFALSE);
  EXPECT_EQ(ATDATA.NATPT, 0);
  EXPECT_EQ(ATDATA.NATPOLY, 0);
}
