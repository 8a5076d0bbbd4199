/*
 * Checks how contours and elements enter the VAREL tables and how they are read back. A test makes
 * a polygon, puts a contour on it with MLADDCONTOUR, which returns the contour's number, and
 * pushes elements that name that number; it then inspects counters, pointer lists and getters. The
 * tables are global, so within one test the contour and element numbers depend on the order of the
 * calls. Refusals are checked by comparing a snapshot of the counters taken before the call with
 * one taken after it, together with the error lines.
 */
#include <string>
#include <vector>

#include "varel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/arel/aquitard.h"
#include "core/shell/entry.h"

using namespace core;

namespace {

// Element counts that a refused push must leave alone.
struct Counts {
  int nelem, ngiven, nheaddep, ncont, nconst, totprod;
  bool operator==(const Counts&) const = default;
};
Counts counts() {
  const MlData& d = MLDATA;
  // The values must stand in the member order of Counts: all are ints, so a swapped pair would
  // still compile. A counter added to the struct must be added here too, or it stays 0 in both
  // snapshots and its changes go unnoticed.
  return {d.NELEM, d.NGIVEN, d.NHEADDEP, d.NCONT, d.NCONST, d.TOTPROD};
}

}  // namespace

// For leaky contours the stored boundary is a bed number: layer 3 gives bed 3 - 1 = 2 at its top
// and bed 3 at its bottom. The other kinds tried here store the boundary as passed, 1 for top and
// 2 for bottom.
TEST_F(VarelTest, ContourKindAndBoundaryGiveTheStoredBoundary) {
  const int p = rect(0, 0, 10, 10, "A");
  EXPECT_TRUE(isTrue(LFMLNOCONT()));
  struct Case {
    int layer, boundary, kind, expected;
  } cases[] = {
      {3, 1, MLK_LEAKY, 2},  // top of layer 3 is bed 2
      {3, 2, MLK_LEAKY, 3},  // bottom of layer 3 is bed 3
      {3, 2, MLK_RES, 2},
      {1, 1, MLK_GIVEN, 1},
  };
  for (const Case& c : cases) {
    const int n = MLADDCONTOUR(c.layer, p, c.boundary, c.kind);
    ASSERT_GT(n, 0);
    EXPECT_EQ(MLGETCONTBOUND(n), c.expected) << c.layer << " " << c.boundary << " " << c.kind;
    EXPECT_EQ(MLGETCONTTYPE(n), c.kind);
    EXPECT_EQ(MLGETCONTLAY(n), c.layer);
    EXPECT_EQ(MLGETBNPTRCONT(n), p);
  }
  EXPECT_FALSE(isTrue(LFMLNOCONT()));
  // The centre of the rectangle from (0, 0) to (10, 10) is (5, 5).
  cdouble centre;
  MLGETZCONTCEN(centre, 1);
  EXPECT_EQ(centre, cdouble(5, 5));
}

// Kind -1 asks for a constant element, and the push hands the kind back as 1. The element is
// counted in NCONST and listed by layer and boundary, while NELEM and NGIVEN stay 0.
TEST_F(VarelTest, ConstantGivenElementGoesToTheConstantTables) {
  const int c = MLADDCONTOUR(2, rect(0, 0, 10, 10, "A"), 2, MLK_GIVEN);
  const Push p = push({.kind = -1, .layer = 2, .boundary = 2, .contour = c, .point = {4, 6},
                       .given = -0.001, .label = "[recharge]"});
  EXPECT_EQ(p.kind, 1);
  EXPECT_EQ(MLDATA.NCONST, 1);
  EXPECT_EQ(MLDATA.NELEM, 0);
  EXPECT_EQ(MLDATA.NGIVEN, 0);
  EXPECT_EQ(MLGETNPTRSC(2, 2), 1);
  EXPECT_EQ(MLGETPTRSC(1, 2, 2), 1);
  EXPECT_EQ(MLGETCONTC(1), c);
  EXPECT_EQ(MLGETADCONSTCONT(c), 1);
  // One constant element on a rectangle adds its four sides, although it is not counted in NELEM.
  EXPECT_EQ(MLDATA.TOTPROD, 4);
  EXPECT_EQ(MLGETCONSTSTR(1), -0.001);
}

TEST_F(VarelTest, LookUpTakesResistivityAndHeadFromTheAquitardData) {
  ATRESET();
  const int poly = rect(-100, -100, 100, 100, "A");
  const int q = ATADDPOLY(1, poly);
  ATPUT(ATK_RRES, 1, 1, 0, q, {10, 10}, 0.0, 250.0, nullptr, nullptr, 0, nullptr);
  ATPUT(ATK_FHEA, 1, 1, 0, q, {10, 10}, 0.0, 12.0, nullptr, nullptr, 0, nullptr);
  int first = 1;
  // The aquitard values have to be put and generated before the push, because the look-up happens
  // during it.
  GENAQUITARDS(first);
  const int c = MLADDCONTOUR(1, poly, 1, MLK_RES);
  // The pushed resistance 0 and head 99 only serve to show the replacement: 250 and 12 must come
  // from the aquitard data. The thickness is not looked up and stays 2.
  const Push p = push({.kind = 2, .lookup = 1, .contour = c, .point = {3, 4}, .thickness = 2.0,
                       .resist = 0.0, .head = 99.0});
  EXPECT_NEAR(p.resist, 250.0, 1e-3);
  EXPECT_TRUE(isTrue(LFMLLKUP(1)));
  EXPECT_NEAR(MLGETRESIST(1, 1), 250.0, 1e-3);
  EXPECT_NEAR(MLGETHEAD(1, 1), 12.0, 1e-4);
  EXPECT_EQ(MLGETTHICK(1), 2.0);
  // Without look-up the values pushed are kept.
  const Push own = push({.kind = 2, .contour = c, .point = {5, 5}, .resist = 40.0, .head = 8.0});
  EXPECT_EQ(own.resist, 40.0);
  EXPECT_FALSE(isTrue(LFMLLKUP(2)));
  EXPECT_EQ(MLGETRESIST(2, 1), 40.0);
  EXPECT_EQ(MLGETHEAD(2, 1), 8.0);
}

TEST_F(VarelTest, PushedContoursReadBackAsPushed) {
  AQCHKLAYER(3);
  const int pa = rect(0, 0, 10, 10, "A"), pb = rect(20, 0, 30, 10, "B");
  const int cg = MLADDCONTOUR(1, pa, 1, MLK_GIVEN);
  const int cr = MLADDCONTOUR(2, pb, 2, MLK_RES);
  const int cm = MLADDCONTOUR(1, pb, 1, MLK_MRES);
  const int cl = MLADDCONTOUR(3, pa, 1, MLK_LEAKY);
  const int cc = MLADDCONTOUR(2, pa, 1, MLK_GIVEN);
  // The kinds are 1 given, 2 resistance, 3 multi-resistance, 4 leaky and -1 constant given. One
  // push of each of the kinds 2, 3 and 4 makes NHEADDEP 3.
  push({.kind = 1, .contour = cg, .point = {1, 2}, .extra = true, .given = 0.5, .label = "[g1]"});
  push({.kind = 1, .contour = cg, .point = {3, 4}, .given = -0.5, .label = "[g2]"});
  push({.kind = 2, .layer = 2, .boundary = 2, .contour = cr, .point = {21, 2}, .thickness = 3,
        .resist = 100, .head = 7, .label = "[r1]"});
  push({.kind = 3, .contour = cm, .point = {22, 3}, .extra = true, .thickness = 4,
        .label = "[m1]"});
  push({.kind = 4, .layer = 3, .bed = 2, .contour = cl, .point = {5, 6}, .porosity = 0.2,
        .resist = 30, .label = "[l1]"});
  push({.kind = -1, .layer = 2, .contour = cc, .point = {7, 7}, .given = 0.25, .label = "[c1]"});
  EXPECT_EQ(MLCOUNTGIVEN(), 2);
  EXPECT_EQ(MLCOUNTCONST(), 1);
  EXPECT_EQ(MLCOUNTRES(), 1);
  EXPECT_EQ(MLCOUNTMRES(), 1);
  EXPECT_EQ(MLCOUNTLEAKY(), 1);
  EXPECT_EQ(MLDATA.NGIVEN, 2);
  EXPECT_EQ(MLDATA.NHEADDEP, 3);

  // Index 2 counts within the given elements in push order, so it finds [g2]. The outputs start at
  // values that differ from the expected ones, which proves that the call wrote them.
  int layer = 0, top = -1, i = 2, extra = -1, polygon = 0, length = 0, lookup = -1;
  cdouble z;
  double strength = 0, resist = 0, head = 0, thick = 0, por = 0;
  std::vector<int> label(16, 0);
  MLGETGIVENELEMENT(layer, top, i, z, extra, strength, polygon, label.data(), length);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(z, cdouble(3, 4));
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(strength, -0.5);
  EXPECT_EQ(polygon, pa);
  EXPECT_EQ(text(label.data()), "[g2]            ");
  EXPECT_EQ(length, 16);
  i = 1;
  MLGETGIVENELEMENT(layer, top, i, z, extra, strength, polygon, label.data(), length);
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(text(label.data()), "[g1]            ");

  // The index restarts for each kind: resistance element 1 is the third push. Its boundary 2 reads
  // back as top 0.
  i = 1;
  MLGETRESELEMENT(layer, top, i, z, lookup, extra, resist, head, thick, polygon, label.data(),
                  length);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(z, cdouble(21, 2));
  EXPECT_EQ(lookup, 0);
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(resist, 100.0);
  EXPECT_EQ(head, 7.0);
  EXPECT_EQ(thick, 3.0);
  EXPECT_EQ(polygon, pb);
  EXPECT_EQ(text(label.data()), "[r1]            ");

  // The five values stay as they were for this element; the first and last are checked.
  double kept[5] = {-1, -2, -3, -4, -5};
  i = 1;
  MLGETMRESELEMENT(layer, top, i, z, extra, kept[0], kept[1], kept[2], kept[3], kept[4], thick,
                   polygon, label.data(), length);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(thick, 4.0);
  EXPECT_EQ(polygon, pb);
  EXPECT_EQ(text(label.data()), "[m1]            ");
  EXPECT_EQ(kept[0], -1);
  EXPECT_EQ(kept[4], -5);

  int bed = 0, bed2 = 0;
  i = 1;
  MLGETLEAKYELEMENT(bed, bed2, i, z, lookup, extra, resist, por, polygon, label.data(), length);
  EXPECT_EQ(bed, 2);
  EXPECT_EQ(bed2, 2);
  EXPECT_EQ(z, cdouble(5, 6));
  EXPECT_EQ(resist, 30.0);
  EXPECT_EQ(por, 0.2);
  EXPECT_EQ(polygon, pa);
  EXPECT_EQ(text(label.data()), "[l1]            ");

  // Past the given elements come the constant ones; extra is not written for them.
  i = MLCOUNTGIVEN() + 1;
  // With two given elements, index 3 means the first constant one, and the call rewrites i to 1,
  // its number among the constants. The -7 shows that extra is left untouched.
  extra = -7;
  MLGETGIVENELEMENT(layer, top, i, z, extra, strength, polygon, label.data(), length);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(z, cdouble(7, 7));
  EXPECT_EQ(strength, 0.25);
  EXPECT_EQ(polygon, pa);
  EXPECT_EQ(extra, -7);
  EXPECT_EQ(text(label.data()), "[c1]            ");
}

TEST_F(VarelTest, ReadBackOutsideTheCountLeavesEveryOutputAlone) {
  const int c = MLADDCONTOUR(1, rect(0, 0, 10, 10, "A"), 1, MLK_RES);
  push({.kind = 2, .contour = c, .point = {1, 1}, .resist = 5});
  // With a single resistance element, 0 and -3 lie below the range and 2 just past it.
  for (int index : {0, -3, 2}) {
    int layer = -9, top = -9, i = index, lookup = -9, extra = -9, polygon = -9, length = -9;
    cdouble z(-9, -9);
    double resist = -9, head = -9, thick = -9, strength = -9;
    std::vector<int> label(16, -9);
    MLGETRESELEMENT(layer, top, i, z, lookup, extra, resist, head, thick, polygon, label.data(),
                    length);
    MLGETGIVENELEMENT(layer, top, i, z, extra, strength, polygon, label.data(), length);
    MLGETLEAKYELEMENT(layer, top, i, z, lookup, extra, resist, head, polygon, label.data(),
                      length);
    EXPECT_EQ(i, index);
    // Six ints at -9 sum to -54, and the four doubles below sum to -36.
    EXPECT_EQ(layer + top + lookup + extra + polygon + length, -54);
    EXPECT_EQ(z, cdouble(-9, -9));
    EXPECT_EQ(resist + head + thick + strength, -36);
    EXPECT_EQ(label, std::vector<int>(16, -9));
  }
}

// Fills each table to its limit, then tries one more entry. The stages build on each other: the
// constants use the contours made first, one each, and the multi-resistance elements all share
// contour 2. Constants do not use up room in the element table.
TEST_F(VarelTest, PushesBeyondTheCapacitiesAreRefused) {
  const int p = rect(0, 0, 10, 10, "A");
  for (int k = 1; k <= MAXMLCONT; ++k) ASSERT_EQ(MLADDCONTOUR(1, p, 1, MLK_GIVEN), k);
  Counts before = counts();
  EXPECT_EQ(MLADDCONTOUR(1, p, 1, MLK_GIVEN), 0);
  EXPECT_EQ(counts(), before);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors().back(), "+++MAXIMUM NUMBER OF CONTOURS  300 EXCEEDED+++");

  for (int k = 1; k <= MAXMLCONST; ++k) push({.kind = -1, .contour = k, .point = {1, 1}});
  EXPECT_EQ(MLDATA.NCONST, MAXMLCONST);
  before = counts();
  push({.kind = -1, .contour = 1, .point = {1, 1}});
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(errors().back(), "+++NUMBER OF ELEMENTS EXCEEDS MAX. (   300); LAST ENTRY VOID +++");

  for (int k = 1; k <= MAXMLELEM; ++k) push({.kind = 3, .contour = 2, .point = {2, 2}});
  EXPECT_EQ(MLDATA.NELEM, MAXMLELEM);
  EXPECT_EQ(MLGETNPTRMR(1, 1), MAXMLELEM);
  before = counts();
  push({.kind = 3, .contour = 2, .point = {2, 2}});
  EXPECT_EQ(counts(), before);
  // The refused element must not enter the list of its layer and boundary either.
  EXPECT_EQ(MLGETNPTRMR(1, 1), MAXMLELEM);
  EXPECT_EQ(errors().back(), "+++NUMBER OF ELEMENTS EXCEEDS MAX. (  2000); LAST ENTRY VOID +++");
}

TEST_F(VarelTest, PushesIntoNothingAreRefused) {
  const int p = rect(0, 0, 10, 10, "A");
  const int c = MLADDCONTOUR(1, p, 1, MLK_GIVEN);
  const Counts before = counts();
  const Push cases[] = {
      {.kind = 1, .contour = c + 1},            // contour that does not exist
      {.kind = 1, .contour = 0},
      {.kind = 1, .layer = 7, .contour = c},    // layer beyond the lists
      {.kind = 2, .boundary = 3, .contour = c},
      {.kind = 4, .bed = 6, .contour = c},
      {.kind = -1, .layer = 0, .contour = c},
  };
  for (const Push& bad : cases) push(bad);
  EXPECT_EQ(counts(), before);
  // Each bad push reports exactly one error line. The count is taken before the bad polygon is
  // tried, so that call cannot affect it.
  EXPECT_EQ(errors().size(), std::size(cases));
  EXPECT_EQ(MLADDCONTOUR(1, p + 1, 1, MLK_GIVEN), 0);  // polygon that does not exist
  EXPECT_EQ(counts(), before);
}

// Strengths are written into slot 1 before any element or contour exists, as leftovers of an
// earlier model would be. Adding the contour and the element must set those slots back to zero.
TEST_F(VarelTest, NewElementsAndContoursStartWithoutTheStrengthsOfAnEarlierModel) {
  const int p = rect(0, 0, 10, 10, "A");
  LFMLSETSTRENGTH(1, 3.0);
  LFMLSETCONTSTR(1, 4.0);
  const int c = MLADDCONTOUR(1, p, 1, MLK_RES);
  push({.kind = 2, .contour = c, .point = {1, 1}, .extra = true});
  EXPECT_EQ(MLGETSTRENGTH(1), 0.0);
  EXPECT_EQ(MLGETCONTSTR(c), 0.0);
}

TEST_F(VarelTest, ChangedFlagRemembersTheCounts) {
  EXPECT_FALSE(isTrue(LFMLCHANGED()));
  const int c = MLADDCONTOUR(1, rect(0, 0, 10, 10, "A"), 1, MLK_GIVEN);
  push({.kind = 1, .contour = c});
  push({.kind = -1, .contour = c});
  MLSETCHANGED(LTRUE);
  EXPECT_TRUE(isTrue(LFMLCHANGED()));
  // One ordinary and one constant element make 2, so the remembered count covers both tables.
  EXPECT_EQ(MLFLAGS.CHANGEDN, 2);
}
