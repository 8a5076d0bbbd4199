/*
 * Tests how the area-element tables are counted, zeroed, stepped and reset, and how resistances
 * are exported to the aquitard tables. The tests act on global tables, so the order of calls
 * matters: a contour is added before its elements, which carry its number, and the index tables
 * are built after the last push. No generation runs here; generateIndexTables writes by hand the
 * few tables that the equation count and the export read.
 */
#include <string>
#include <vector>

#include "varel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/arel/aquitard.h"
#include "core/shell/chars.h"

using namespace core;

namespace {

// The generated members that the equation count and the export read, as the generation will
// set them: elements listed contour by contour in push order.
void generateIndexTables() {
  const MlData& d = MLDATA;
  // Runs on across the contours, so the elements of a contour fill consecutive places that end at
  // its cumulative sum. Contours of 2 and 1 elements get the sums 2 and 3.
  int position = 0;
  for (int c = 1; c <= d.NCONT; ++c) {
    int n = 0;
    for (int e = 1; e <= d.NELEM; ++e)
      if (MLGETCONT(e) == c) {
        LFMLSETADDELCONT(++position, e);
        ++n;
      }
    LFMLSETNCONTPT(c, n);
    LFMLSETSUMOFPOINTS(c, position);
    // A second pass is needed because n is known only after the first. Only the sole element of a
    // contour gets a true flag.
    for (int e = 1; e <= d.NELEM; ++e)
      if (MLGETCONT(e) == c) LFMLSETELINDEX(e, LF(n == 1));
  }
}

}  // namespace

// Several unknown strengths in one contour bring one more equation for the contour's constant, so
// 3 elements give 4, while a lone element gives just 1. Given and extra elements add nothing, and
// the leaky element of bed 1 counts only once a second layer exists.
TEST_F(VarelTest, EquationCountOfTheHeadDependentElements) {
  const int p = rect(0, 0, 10, 10, "A");
  struct Case {
    const char* what;
    std::vector<Push> elements;
    int layers;
    int expected;
  } cases[] = {
      {"three resistance elements of one contour",
       {{.kind = 2}, {.kind = 2}, {.kind = 2}}, 1, 4},
      {"a contour of one element", {{.kind = 3, .boundary = 2}}, 1, 1},
      {"an extra element", {{.kind = 2, .extra = true}}, 1, 0},
      {"given elements", {{.kind = 1}, {.kind = 1}}, 1, 0},
      {"leaky element of bed 1, one layer", {{.kind = 4, .layer = 2, .bed = 1}}, 1, 0},
      {"leaky element of bed 1, two layers", {{.kind = 4, .layer = 2, .bed = 1}}, 2, 1},
  };
  for (const Case& k : cases) {
    // The cases share the global tables, so elements, contours and layers are put back before each
    // one. The polygon p is made once and stays usable throughout.
    MLGENERATEPOLY();
    AQRESET();
    if (k.layers > 1) AQCHKLAYER(k.layers);
    const int c = MLADDCONTOUR(1, p, 1, k.elements.front().kind);
    // Taken by value, because the contour number is known only now and has to be filled in.
    for (Push e : k.elements) {
      e.contour = c;
      push(e);
    }
    generateIndexTables();
    EXPECT_EQ(MLNEQ(), k.expected) << k.what;
  }
}

// There is one contour for each kind, holding one element, and contour and element numbers both
// run from 1 to 5 in the order added. The distinct values 10 + e and 20 + c show which entry
// survived: the given (1) and storage (5) kinds keep theirs, 2 to 4 go to zero.
TEST_F(VarelTest, ZeroingClearsOnlyHeadDependentStrengths) {
  AQCHKLAYER(2);
  const int p = rect(0, 0, 10, 10, "A");
  const int cg = MLADDCONTOUR(1, p, 1, MLK_GIVEN), cr = MLADDCONTOUR(1, p, 2, MLK_RES);
  const int cm = MLADDCONTOUR(2, p, 1, MLK_MRES), cl = MLADDCONTOUR(2, p, 1, MLK_LEAKY);
  const int cs = MLADDCONTOUR(1, p, 1, MLK_STOR);
  push({.kind = 1, .contour = cg});
  push({.kind = 2, .boundary = 2, .contour = cr});
  push({.kind = 3, .layer = 2, .contour = cm});
  push({.kind = 4, .layer = 2, .bed = 1, .contour = cl});
  push({.kind = 5, .contour = cs});
  for (int e = 1; e <= 5; ++e) LFMLSETSTRENGTH(e, 10.0 + e);
  for (int c = 1; c <= 5; ++c) LFMLSETCONTSTR(c, 20.0 + c);
  for (int twice = 0; twice < 2; ++twice) {
    MLZEROSTRENGTH();
    for (int e = 2; e <= 4; ++e) EXPECT_EQ(MLGETSTRENGTH(e), 0.0) << e;
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(MLGETCONTSTR(c), 0.0) << c;
    EXPECT_EQ(MLGETSTRENGTH(1), 11.0);
    EXPECT_EQ(MLGETSTRENGTH(5), 15.0);
    EXPECT_EQ(MLGETCONTSTR(cg), 21.0);
    EXPECT_EQ(MLGETCONTSTR(cs), 25.0);
  }
}

// Entry k, counted from 0, gets (k + 1) times the step, and entries past the count stay as they
// were. The second argument returns twice the real part of the step, 2 * 0.5 = 1 and 2 * 2 = 4,
// even when the count is 0.
TEST_F(VarelTest, FillStepsGivesTheMultiplesOfTheStep) {
  std::vector<cdouble> values(4, cdouble(-1, -1));
  double twice = 0.0;
  MLFILLSTEPS({0.5, 1.0}, twice, values, 3);
  EXPECT_EQ(values[0], cdouble(0.5, 1.0));
  EXPECT_EQ(values[1], cdouble(1.0, 2.0));
  EXPECT_EQ(values[2], cdouble(1.5, 3.0));
  EXPECT_EQ(values[3], cdouble(-1, -1));
  EXPECT_EQ(twice, 1.0);
  std::vector<cdouble> none(2, cdouble(-1, -1));
  MLFILLSTEPS({2.0, 0.0}, twice, none, 0);
  EXPECT_EQ(none, std::vector<cdouble>(2, cdouble(-1, -1)));
  EXPECT_EQ(twice, 4.0);
}

TEST_F(VarelTest, TableResetForThePushKeepsSettingsAndParameterEstimation) {
  const int p = rect(0, 0, 10, 10, "A");
  const int c = MLADDCONTOUR(1, p, 1, MLK_RES);
  push({.kind = 2, .contour = c, .extra = true, .label = "[x]"});
  push({.kind = -1, .contour = c});
  LFMLSETCPHEAD(1, 2, 5.0);
  LFMLSETCONTPAREST(c, LTRUE);
  MLDATA.NPATOT() = 3;
  MLSET.FTER = 33;
  MLSET.CURPOLY = p;
  MLGENERATEPOLY();
  const MlData& d = MLDATA;
  EXPECT_EQ(d.NELEM + d.NCONT + d.NCONST + d.NHEADDEP + d.TOTPROD + MLCOUNTRES(), 0);
  EXPECT_EQ(MLGETADCONSTCONT(c), 0);
  EXPECT_EQ(MLGETCONTC(1), 1);
  EXPECT_EQ(MLGETCPHEAD(1, 2), 0.0);
  // Labels are cleared to blanks, four to an integer word, and not to zero.
  EXPECT_EQ(MLGETLABELWORD(1, 1), CHAR4TOINT("    "));
  EXPECT_EQ(MLSET.CURPOLY, 0);
  // Kept for the push.
  EXPECT_EQ(MLSET.FTER, 33);
  EXPECT_TRUE(isTrue(LFMLPAREST(1)));
  EXPECT_TRUE(isTrue(LFMLCONTPAREST(c)));
  EXPECT_EQ(d.NPATOT(), 3);
  // The family reset clears them too (CONTPAREST of the contours it finds).
  MLADDCONTOUR(1, p, 1, MLK_RES);
  // MLGENERATEPOLY emptied the contour table, so a contour had to be added again for this reset to
  // reach its flag.
  MLRESET();
  EXPECT_FALSE(isTrue(LFMLPAREST(1)));
  EXPECT_FALSE(isTrue(LFMLCONTPAREST(c)));
  EXPECT_EQ(d.NPATOT(), 0);
  EXPECT_EQ(MLSET.FTER, 50);
}

// Export of resistances: a parameter-estimation resistance contour of one control point in a
// model without any flow through its boundary.
class VarelExportTest : public VarelTest {
 protected:
  // The only element is an extra one, which counts as an unknown just because its contour is in
  // parameter-estimation mode. The index tables come last, since they list what has been pushed.
  void SetUp() override {
    VarelTest::SetUp();
    ATRESET();
    poly_ = rect(-50, -50, 50, 50, "A");
    const int c = MLADDCONTOUR(1, poly_, 1, MLK_RES);
    push({.kind = 2, .contour = c, .point = {10, 20}, .extra = true});
    LFMLSETCONTPAREST(c, LTRUE);
    generateIndexTables();
  }
  // The resistivity of the k-th RRES point and its position.
  static double point(int k, cdouble& z) {
    // ATGETPOINT fills all of these, but only the position and the value are used. Points are
    // numbered from 1.
    int layer = 0, top = 0, nlev = 0, bn = 0, len = 0;
    double delta = 0.0, value = 0.0;
    std::vector<int> label(16);
    ATGETPOINT(ATK_RRES, layer, top, k, z, delta, value, nullptr, nullptr, nlev, bn,
               label.data(), len);
    return value;
  }
  int poly_ = 0;
};

// With no flow through the boundary the leakage is zero and a quotient would have no finite value,
// so the export writes 1e30. Repeating it leaves one point and one polygon, not two.
TEST_F(VarelExportTest, ZeroLeakageExportsTheLargestResistance) {
  MLPUTATARD();
  ASSERT_EQ(ATGETNRES(), 1);
  cdouble z;
  EXPECT_EQ(point(1, z), 1e30);
  EXPECT_EQ(z, cdouble(10, 20));
  // A second export replaces the first.
  MLPUTATARD();
  EXPECT_EQ(ATGETNRES(), 1);
  EXPECT_EQ(ATDATA.NATPOLY, 1);
}

TEST_F(VarelExportTest, AnExportAfterTheAquitardResetKeepsTheUsersPoints) {
  MLPUTATARD();
  // The reset drops the exported point, and the user's polygon and points then take the first
  // places. The next export must not remove them as its own earlier output, but add its point
  // behind them as number 3.
  ATRESET();
  const int q = ATADDPOLY(1, poly_);
  ATPUT(ATK_RRES, 1, 1, 0, q, {1, 1}, 0.0, 100.0, nullptr, nullptr, 0, nullptr);
  ATPUT(ATK_RRES, 1, 1, 0, q, {2, 2}, 0.0, 200.0, nullptr, nullptr, 0, nullptr);
  MLPUTATARD();
  ASSERT_EQ(ATGETNRES(), 3);
  cdouble z;
  EXPECT_EQ(point(1, z), 100.0);
  EXPECT_EQ(point(2, z), 200.0);
  EXPECT_EQ(point(3, z), 1e30);
}
