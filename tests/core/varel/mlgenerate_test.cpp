#include <cmath>
#include <limits>
#include <string>

#include "core/shell/modelstate.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlreset.h"
#include "core/varel/mlzm.h"
#include "gui/storage/mlstorage.h"
#include "mlgen_fixture.h"

using namespace core;

namespace {

bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

// Signed area (SIDEVAL) and total extraction of a unit cone (GVAL = (1/P) int |z - zc| dA),
// both modes, against closed values and quadrature.
TEST_F(VarelGenTest, AreasAndConeTotalsMatchQuadrature) {
  struct Case {
    std::vector<cd> nodes;
    cd point;
    double area, gval;  // gval > 0: a quoted figure
  };
  const Case cases[] = {
      {square2(), 0.0, 4.0, 0.3825979},
      {pentagon(), {4, 3}, 85.5, -1},
      {pentagon(), {-3, 8}, 85.5, -1},  // outside its polygon
      {pentagon({4.5e5, 5.2e6}), cd(4, 3) + cd(4.5e5, 5.2e6), 85.5, -1},
      {regular(100, 100.0), 0.0, 31395.2598, 3330.5926},
  };
  for (const bool approximate : {true, false}) {
    int n = 0;
    for (const Case& k : cases) {
      SCOPED_TRACE(n);
      MLGENERATEPOLY();
      const int c = given(polygon(k.nodes, "P" + std::to_string(++n)), {{k.point, 1.0}});
      EXPECT_EQ(generate(approximate), 0);
      EXPECT_TRUE(mlGenerationValid());
      EXPECT_NEAR(MLGETSIDEVAL(c), k.area, 1e-4 * k.area);
      const double reference = coneIntegral(k.nodes, k.point) / perimeter(k.nodes);
      EXPECT_NEAR(MLGETGVAL(1), reference, 1e-10 * std::abs(reference));
      // The figures as quoted (seven or eight digits).
      if (k.gval > 0) {
        EXPECT_NEAR(MLGETGVAL(1), k.gval, 1.2e-7 * k.gval);
      }
      EXPECT_EQ(MLGETNCONTPT(c), 1);
      EXPECT_TRUE(isTrue(LFMLELINDEX(1)));
    }
  }
}

TEST_F(VarelGenTest, IndexTablesRunContourAfterContour) {
  const int p1 = polygon(square2(), "A"), p2 = polygon(pentagon({10, 0}), "B");
  const int c1 = given(p1, {{{0, 0}, 1.0}, {{0.5, 0.2}, 2.0}});
  const int c2 = given(p2, {{{14, 3}, 1.0}, {{15, 4}, 1.5}, {{13, 5}, 0.5}});
  push({.kind = 1, .contour = c1, .point = {-0.5, 0.1}, .given = 3.0});  // element 6 of c1
  ASSERT_EQ(generate(), 0);
  EXPECT_EQ(MLGETNCONTSIDE(c1), 4);
  EXPECT_EQ(MLGETSUMOFSIDES(c2), 9);
  EXPECT_EQ(MLGETNCONTPT(c1), 3);
  EXPECT_EQ(MLGETNCONTPT(c2), 3);
  EXPECT_EQ(MLGETCONTPROD(c2), 12 + 15);
  EXPECT_EQ(MLGETSUMOFPOINTS(c2), 6);
  EXPECT_EQ(MLGETZMPTRPTR(6), 3);
  EXPECT_EQ(MLGETZMPTRPTR(4), 2);
  const int order[] = {1, 2, 6, 3, 4, 5};
  for (int t = 1; t <= 6; ++t) EXPECT_EQ(MLGETADDELCONT(t), order[t - 1]) << t;
  for (int e = 1; e <= 6; ++e) EXPECT_FALSE(isTrue(LFMLELINDEX(e)));
  // zm point of element 4 (position 2 of c2), side 3: the control point in that side's frame.
  cd Z, expected;
  MLGETPZM(Z, 12 + 5 + 3);
  cd n3, n4;
  BNGETNODE(n3, 3, p2);
  BNGETNODE(n4, 4, p2);
  CMAPLOC(expected, {15, 4}, n3, n4);
  EXPECT_NEAR(std::abs(Z - expected), 0.0, 1e-14);
}

TEST_F(VarelGenTest, AConstantContourGetsSidesButNoPoints) {
  const int p = polygon(square2(), "A");
  const int c = MLADDCONTOUR(1, p, 1, MLK_GIVEN);
  Push k = push({.kind = -1, .contour = c, .point = {0.2, 0.1}, .given = 0.5});
  (void)k;
  ASSERT_NE(MLGETADCONSTCONT(c), 0);
  ASSERT_EQ(generate(), 0);
  EXPECT_EQ(MLGETNCONTPT(c), 0);
  EXPECT_EQ(MLGETCONTPROD(c), 0);
  EXPECT_NEAR(MLGETSIDEVAL(c), 4.0, 1e-12);
  for (int g = 1; g <= 4; ++g) {
    EXPECT_NEAR(MLGETSIDECOEF2(g), -0.25, 1e-15);
    EXPECT_NEAR(MLGETSIDECOEF3(g), -1.0 / 72.0, 1e-15);
    cd a3, b1;
    MLGETSIDESERA(a3, 3, g);
    MLGETSIDESERB(b1, 1, g);
    EXPECT_NEAR(a3.real(), -0.25, 1e-15);
    EXPECT_TRUE(finite(b1));
    EXPECT_NE(std::abs(b1), 0.0);
  }
}

// On real zeta the side quadratic is C2 |zeta - w|^2 + i (SIDEAUX + 2 C2 Im w (zeta + 1)), and
// SIDESERB are the coefficients of zeta^-u of (1/(2 pi i)) int P(t)/(t - zeta) dt.
TEST_F(VarelGenTest, SideSeriesExpandTheConstantStrengthsCauchyIntegral) {
  const int c = given(polygon(pentagon(), "A"), {{{4, 3}, 1.0}});
  MLSET.FTER = 30;
  ASSERT_EQ(generate(false), 0);
  for (int g = 1; g <= 5; ++g) {
    SCOPED_TRACE(g);
    cd a[3], w;
    MLGETSIDESERAS(1, g, 3, a);
    MLGETZSIDECEN(w, g);
    const double C2 = MLGETSIDECOEF2(g), aux = MLGETSIDEAUX(g);
    const auto P = [&](double t) { return a[0] + a[1] * t + a[2] * t * t; };
    for (const double t : {-1.0, 0.3, 1.0}) {
      const cd expect(C2 * std::norm(t - w), aux + 2.0 * C2 * w.imag() * (t + 1.0));
      EXPECT_NEAR(std::abs(P(t) - expect), 0.0, 1e-9 * std::abs(expect) + 1e-12);
    }
    const cd zeta(2.5, 1.5);
    const cd integral = testquad::integrate([&](double t) { return P(t) / (t - zeta); }, -1, 1, 8) /
                        (2.0 * std::numbers::pi * cd(0, 1));
    cd series = 0.0;
    for (int u = 1; u <= 28; ++u) {
      cd b;
      MLGETSIDESERB(b, u, g);
      series += b * std::pow(zeta, -u);
    }
    EXPECT_NEAR(std::abs(series - integral), 0.0, 1e-9 * std::abs(integral));
  }
  // The stream function runs on around the polygon: SIDEAUX of the next side.
  EXPECT_NEAR(MLGETSIDEVAL(c), 85.5, 1e-10);
}

TEST_F(VarelGenTest, PrincipalRootBandAndSplitsOfExactMode) {
  // Side 1 runs from (-1, -1) to (1, -1): half-side units are world units.
  const int p = polygon({{-1, -1}, {1, -1}, {1, 10}, {-1, 10}}, "A");
  given(p, {{{0, -0.5}, 1.0}, {{0, 1}, 2.0}, {{0, 5}, 3.0}, {{3, 0}, 1.0}});
  MLSET.ROOT1 = 1.0;
  MLSET.ROOT2 = 5.0;
  ASSERT_EQ(generate(false), 0);
  const int ns = 4;
  const int expected[] = {0, 1, 0};
  for (int i = 1; i <= 3; ++i) {
    const int k = (i - 1) * ns + 1;
    EXPECT_EQ(MLGETROOTPLUS(k), expected[i - 1]) << i;
  }
  // With ROOTPLUS 0 the xi ends change sign exactly when -1 < X < 1 (a split).
  EXPECT_EQ(MLGETSPLIT(1), 1);
  EXPECT_LT(MLGETDKSI1(1) * MLGETDKSI2(1), 0.0);
  EXPECT_EQ(MLGETSPLIT(3 * ns + 1), 0);  // (3, 0): X = 3 beyond the side's end
  EXPECT_NEAR(MLGETZMLOG3(1), std::log(0.5), 1e-15);
  EXPECT_NEAR(MLGETDLOGKSI1(1), std::log(std::abs(MLGETDKSI1(1))), 1e-15);
}

TEST_F(VarelGenTest, ALoadedGenerationRebuildsTheGeometryOnly) {
  const int c = given(polygon(square2(), "A"), {{{0, 0}, 1.0}, {{0.5, 0}, 2.0}});
  LFMLSETSTRENGTH(1, 7.0);
  LOGICAL loaded = LTRUE;
  ASSERT_EQ(generate(true, &loaded), 0);
  EXPECT_FALSE(isTrue(loaded));
  EXPECT_NEAR(MLGETSIDEVAL(c), 4.0, 1e-12);
  EXPECT_GT(MLGETGVAL(2), 0.0);
  EXPECT_FALSE(MLAPPR.allocA);         // no fits
  EXPECT_EQ(MLGETSTRENGTH(1), 7.0);    // no solve
  EXPECT_EQ(console().find("solving for given"), std::string::npos);
  // Exact mode keeps the flag.
  loaded = LTRUE;
  ASSERT_EQ(generate(false, &loaded), 0);
  EXPECT_TRUE(isTrue(loaded));
  EXPECT_EQ(MLGETSTRENGTH(1), 7.0);
  // A plain generation solves.
  ASSERT_EQ(generate(), 0);
  EXPECT_TRUE(MLAPPR.allocA);
  EXPECT_NE(MLGETSTRENGTH(1), 7.0);
}

// Degrees outside the fixed tables and refused fits stop the generation before anything is
// stored; the family then stays invalid.
TEST_F(VarelGenTest, OrdersOutsideTheTablesAndRefusedFitsAreReported) {
  const int c = given(polygon(square2(), "A"), {{{0, 0}, 1.0}});
  for (const int m : {1, 11}) {
    MLSET.M = m;
    EXPECT_EQ(generate(), -3);
    EXPECT_TRUE(hasLine(errors(), "(APTE) MUST LIE BETWEEN 2 AND 10"));
    EXPECT_FALSE(mlGenerationValid());
    EXPECT_EQ(MLGETNCONTSIDE(c), 0);
  }
  MLSET.M = 10;
  EXPECT_EQ(generate(false), 0);  // exact mode has no tables
  EXPECT_TRUE(mlGenerationValid());
  // A work array too small for the fit: the fit refuses, the pair is named.
  MLSET.APPROX = LTRUE;
  int status = 0;
  LOGICAL loaded = LFALSE;
  std::vector<double> A(16), row(20), rwork(20);
  std::vector<int> i1(20), i2(20);
  MLGENERATE(A, 10, row, rwork, i1, i2, status, loaded);
  EXPECT_EQ(status, -4);
  EXPECT_TRUE(hasLine(errors(), "SIDE    1 OF CONTOUR    1"));
  EXPECT_FALSE(mlGenerationValid());
}

TEST_F(VarelGenTest, ResetsInvalidateTheGeneration) {
  given(polygon(square2(), "A"), {{{0, 0}, 1.0}});
  ASSERT_EQ(generate(), 0);
  ASSERT_TRUE(mlGenerationValid());
  MLGENERATEPOLY();
  EXPECT_FALSE(mlGenerationValid());
  given(1, {{{0, 0}, 1.0}});
  ASSERT_EQ(generate(), 0);
  MLRESET();
  EXPECT_FALSE(mlGenerationValid());
}

// Generation forgets the point-in-contour answer: contour 1 may now lie elsewhere.
TEST_F(VarelGenTest, GenerationForgetsThePointInContourAnswer) {
  const int pa = polygon(square2(), "A");
  const int pb = polygon(pentagon({10, 0}), "B");
  MLADDCONTOUR(1, pa, 1, MLK_GIVEN);
  EXPECT_TRUE(isTrue(MLINCONT({0.1, 0.1}, 1)));
  MLDATA.BNPTRCONT[1] = pb;  // the same contour number on another polygon
  ASSERT_EQ(generate(), 0);
  EXPECT_FALSE(isTrue(MLINCONT({0.1, 0.1}, 1)));
}

// 4500 sides and 45000 zm points pass; one more is refused with its message and leaves the
// family invalid.
TEST_F(VarelGenTest, SideAndZmPointLimits) {
  // A storage that grows in one step: the host's grows by 10 slots, quadratic in time for
  // 45000 zm points.
  aem::MLStorage_c* hostStorage = aem::TheMLStorage;
  aem::MLStorage_c wide(46000);
  aem::TheMLStorage = &wide;
  const int big = polygon(regular(100, 50.0), "BIG");
  const int tri = polygon({{200, 0}, {210, 0}, {205, 5}}, "TRI");
  MlData& d = MLDATA;
  for (int c = 1; c <= 45; ++c) MLADDCONTOUR(1, big, 1, MLK_RES);
  // Ten control points per contour, written straight into the tables: 45000 zm points.
  for (int e = 1; e <= 450; ++e) {
    d.CONT[e] = (e - 1) / 10 + 1;
    LFMLSETZCTRL(e, std::polar(10.0 + e % 10, 0.1 * e));
  }
  d.NELEM = 450;
  // Approximate mode with short fits keeps the storage small.
  MLSET.M = 2;
  MLSET.FTER = 3;
  EXPECT_EQ(generate(), 0);
  EXPECT_EQ(MLGETCONTPROD(45), 45000);
  EXPECT_EQ(MLGETSUMOFSIDES(45), 4500);
  EXPECT_TRUE(mlGenerationValid());

  d.CONT[451] = 45;
  LFMLSETZCTRL(451, {1.0, 1.0});
  d.NELEM = 451;
  EXPECT_EQ(generate(), -2);
  EXPECT_TRUE(hasLine(errors(), "+++the product of the number of control points per polygon and the number"));
  EXPECT_TRUE(hasLine(errors(), "     45000+++"));
  EXPECT_FALSE(mlGenerationValid());

  d.NELEM = 450;
  MLADDCONTOUR(1, tri, 1, MLK_RES);
  EXPECT_EQ(generate(), -1);
  EXPECT_TRUE(hasLine(errors(), "+++the total number of sides is larger than the maximum of"));
  EXPECT_TRUE(hasLine(errors(), "    4500+++"));
  EXPECT_FALSE(mlGenerationValid());
  aem::TheMLStorage = hostStorage;
}

// The pair tables reproduce the sample function of every side; a higher degree fits better.
TEST_F(VarelGenTest, PairTablesReproduceTheSideFunctions) {
  const int c = given(polygon(pentagon(), "A"), {{{4, 3}, 1.0}, {{8, 5}, 2.0}});
  double error[2] = {};
  double scale = 0.0;
  int slot = 0;
  for (const int m : {4, 10}) {
    MLSET.M = m;
    ASSERT_EQ(generate(), 0);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 5; ++j) {
        const int p = mlPairNumber(i, j, c);
        for (int q = 0; q < 20; ++q) {
          const double t = -1.0 + 2.0 * (q + 0.5) / 20.0;
          cd fit = 0.0;
          for (int n = m; n >= 0; --n) fit = fit * t + MLAPPR.pairA[(m + 1) * (p - 1) + 1 + n];
          const cd exact = MLSIDEFUNCAUX(t, p, j, c);
          scale = std::max(scale, std::abs(exact));
          error[slot] = std::max(error[slot], std::abs(fit - exact));
        }
      }
    ++slot;
  }
  RecordProperty("fit_error_M4", std::to_string(error[0] / scale));
  RecordProperty("fit_error_M10", std::to_string(error[1] / scale));
  EXPECT_LT(error[1], error[0]);
  EXPECT_LT(error[1], 1e-5 * scale);
}
