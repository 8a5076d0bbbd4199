#include <cmath>
#include <complex>

#include "core/aquifer/bnintersect.h"
#include "core/varel/mlextract.h"
#include "mlgen_fixture.h"

using namespace core;

class VarelExtractTest : public VarelGenTest {
 protected:
  // The piece in the intersection buffer.
  static void piece(const std::vector<cdouble>& nodes) {
    BNCLEARINTERSECT();
    for (std::size_t j = 0; j < nodes.size(); ++j) BNISECT.ZBNISECT[j + 1] = nodes[j];
    BNISECT.NBNISECT = static_cast<int>(nodes.size());
  }
};

// Over the contour's own polygon the extraction is CONTSTR SIDEVAL + sum STRENGTH GVAL; a
// polygon that meets no contour gives 0.
TEST_F(VarelExtractTest, OwnPolygonGivesTheWholeExtraction) {
  const std::vector<cdouble> nodes = pentagon();
  const int p = polygon(nodes, "P");
  const int c = given(p, {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{2, 6}, 0.5}});
  const int far = polygon({{100, 100}, {110, 100}, {110, 110}, {100, 110}}, "FAR");
  ASSERT_EQ(generate(), 0);
  double expected = MLGETCONTSTR(c) * MLGETSIDEVAL(c);
  for (int e = 1; e <= 3; ++e) expected += MLGETSTRENGTH(e) * MLGETGVAL(e);
  const int same = polygon(nodes, "SAME");
  EXPECT_NEAR(MLPOLYEXTRACT(same), expected, 1e-9 * std::abs(expected));
  EXPECT_EQ(MLPOLYEXTRACT(far), 0.0);
}

// R(e) = int |z - z_e| dA over a piece, with the control point inside, outside and at a node
// (two sides on whose lines it lies add nothing).
TEST_F(VarelExtractTest, ConeIntegralOverAPieceMatchesQuadrature) {
  const std::vector<cdouble> tri = {{0, 0}, {6, 1}, {2, 5}};
  const int p = polygon(square2(), "A");
  const int c = given(p, {{{0, 0}, 1.0}});
  ASSERT_EQ(generate(), 0);
  LFMLSETCONTSTR(c, 0.0);
  LFMLSETSTRENGTH(1, 1.0);
  const double P = 8.0;
  for (const cdouble zc : {cdouble(2, 2), cdouble(-3, 4), cdouble(0, 0), cdouble(3, 0.5)}) {
    LFMLSETZCTRL(1, zc);
    piece(tri);
    EXPECT_NEAR(MLINTERSECTEXTRACT(c) * P, coneIntegral(tri, zc), 1e-10 * coneIntegral(tri, zc))
        << zc;
  }
  // A point on a side's line adds nothing for that side.
  EXPECT_EQ(MLCONEPRIM(1.0, {3.0, 0.0}, 2.0), 0.0);
  EXPECT_EQ(MLCONEPRIM(-1.0, {0.3, 0.0}, 2.0), 0.0);
}

TEST_F(VarelExtractTest, AConstantContourExtractsItsStrengthTimesThePieceArea) {
  const int p = polygon(square2(), "A");
  const int c = MLADDCONTOUR(1, p, 1, MLK_GIVEN);
  push({.kind = -1, .contour = c, .point = {0.2, 0.1}, .given = 0.5});
  ASSERT_EQ(generate(), 0);
  piece({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_NEAR(MLINTERSECTEXTRACT(c), 0.5 * 1.0, 1e-14);
  const int half = polygon({{0, -2}, {2, -2}, {2, 2}, {0, 2}}, "H");
  EXPECT_NEAR(MLPOLYEXTRACT(half), 0.5 * 2.0, 1e-12);
}
