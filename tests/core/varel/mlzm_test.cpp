#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/varel/mlzm.h"
#include "mlgen_fixture.h"

using namespace core;

namespace {

cdouble ffcoef(int n, int k) {
  cdouble v;
  MLGETFFCOEF(v, n, k);
  return v;
}

cdouble pzmOf(int k) {
  cdouble Z;
  MLGETPZM(Z, k);
  return Z;
}

}  // namespace

class VarelZmTest : public VarelGenTest {
 protected:
  // Square of side 2 about 0: side 1 runs from -1 - i to 1 - i, so Z = z + i on it.
  void SetUp() override {
    VarelGenTest::SetUp();
    square_ = polygon(square2(), "SQ");
  }
  // The moment int zeta^(n-1) (F_k + i ZMAUX2)/C3 d zeta by quadrature.
  static cdouble moment(int n, int k, int j, int c) {
    const double C3 = MLGETSIDECOEF3(MLGETSUMOFSIDES(c - 1) + j);
    return testquad::integrate(
               [&](double t) { return std::pow(t, n - 1) * MLSIDEFUNCAUX(t, k, j, c); }, -1, 1,
               32) /
           C3;
  }
  int square_ = 0;
};

// Im F_k(+1) - Im F_k(-1) = 3 C3 Y int sqrt(t^2 + Y^2) dt over b from -1 - X to 1 - X: the jump of
// the stream function across the side; GVAL sums these jumps.
TEST_F(VarelZmTest, SideFunctionJumpsIntegrateTheCone) {
  const int c = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}, {{11, 5}, 2.0}, {{-3, 8}, 1.0}});
  ASSERT_EQ(generate(false), 0);
  for (int k = 1; k <= 15; ++k) {
    const int j = (k - 1) % 5 + 1;
    const cdouble Z = pzmOf(k);
    const double X = Z.real(), Y = Z.imag();
    const double C3 = MLGETSIDECOEF3(j);
    const double jump = 3.0 * C3 * Y *
                        testquad::integrate([&](double t) { return std::sqrt(t * t + Y * Y); },
                                            -1.0 - X, 1.0 - X, 16);
    const double got = MLSIDEFUNC(1.0, k, j, c).imag() - MLSIDEFUNC(-1.0, k, j, c).imag();
    EXPECT_NEAR(got, jump, 1e-12 * (1.0 + std::abs(jump))) << k;
    // The auxiliary form runs on from side to side.
    EXPECT_NEAR(MLSIDEFUNCAUX(-1.0, k, j, c).imag(), MLGETZMAUX1(k), 1e-12);
  }
}

TEST_F(VarelZmTest, XiMapRootForms) {
  given(square_, {{{0.2, 0.4}, 1.0}});  // Z = 0.2 + 1.4i on side 1
  MLSET.ROOT1 = 1.0;
  MLSET.ROOT2 = 5.0;
  ASSERT_EQ(generate(false), 0);
  ASSERT_EQ(MLGETROOTPLUS(1), 1);
  const double Y = 1.4;
  for (const double zeta : {-1.0, 0.5, 1.0}) {
    cdouble xi, R;
    const double b = zeta - 0.2;
    LFMLSETROOTPLUS(1, 1);
    MLZMXI(zeta, 1, xi, R);
    EXPECT_NEAR(std::abs(R - std::sqrt(b * b + Y * Y)), 0.0, 1e-14);
    EXPECT_NEAR(std::abs(xi - (b + R)), 0.0, 1e-14);
    LFMLSETROOTPLUS(1, 0);
    MLZMXI(zeta, 1, xi, R);
    EXPECT_NEAR(std::abs(R - std::copysign(std::sqrt(b * b + Y * Y), b)), 0.0, 1e-14) << zeta;
  }
}

// FFCOEF are the moments of G = (F_k + i ZMAUX2)/C3: by series at and beyond ZMFA, by exact
// recurrences nearer. Both agree with quadrature and with each other across the switch (the
// series converge like 1/|Z|^n, the recurrences lose digits like |Z|^n).
TEST_F(VarelZmTest, FarAndNearMomentsAgreeWithQuadrature) {
  struct Case {
    cdouble point;  // Z = point + i on side 1
    int terms;      // moments compared
    double tol;     // relative to the first moment
  };
  const Case cases[] = {{{0.5, 0.1}, 20, 1e-10}, {{0.5, 0.6}, 20, 1e-10}, {{2.1, 1.2}, 12, 1e-10}};
  int m = 0;
  for (const auto& [point, terms, tol] : cases) {
    SCOPED_TRACE(m++);
    MLGENERATEPOLY();
    const int c = given(square_, {{point, 1.0}});
    MLSET.FTER = MLSET.FZMT = 50;
    const double absZ = std::abs(point + cdouble(0, 1));
    MLSET.ZMFA = absZ;  // exactly at the switch: far
    ASSERT_EQ(generate(false), 0);
    std::vector<cdouble> far(terms + 1), near(terms + 1);
    for (int n = 1; n <= terms; ++n) far[n] = ffcoef(n, 1);
    MLSET.ZMFA = std::nextafter(absZ, 10.0);  // just beyond: near
    MLZMEXPAND(1, 1, c);
    for (int n = 1; n <= terms; ++n) near[n] = ffcoef(n, 1);
    double worst = 0.0;
    for (int n = 1; n <= terms; ++n) {
      const cdouble q = moment(n, 1, 1, c);
      const double scale = std::abs(q) + std::abs(far[1]);
      worst = std::max(worst, std::abs(far[n] - near[n]) / scale);
      EXPECT_NEAR(std::abs(near[n] - q), 0.0, tol * scale) << n;
      EXPECT_NEAR(std::abs(far[n] - q), 0.0, tol * scale) << n;
    }
    RecordProperty("far_near_" + std::to_string(m), std::to_string(worst));
  }
  // Near points of every side against quadrature.
  MLGENERATEPOLY();
  given(square_, {{{0.2, 0.1}, 1.0}});
  MLSET.ZMFA = 1.5;
  ASSERT_EQ(generate(false), 0);
  for (int j = 1; j <= 4; ++j) {
    ASSERT_LT(std::abs(pzmOf(j)), MLSET.ZMFA);
    for (int n = 1; n <= 12; ++n) {
      const cdouble q = moment(n, j, j, 1);
      EXPECT_NEAR(std::abs(ffcoef(n, j) - q), 0.0, 1e-10 * (1.0 + std::abs(q))) << j << " " << n;
    }
  }
}

TEST_F(VarelZmTest, ASwitchRadiusExactlyReachedTakesTheFarBranch) {
  const int c = given(square_, {{{3, 3}, 1.0}});  // Z = 3 + 4i, |Z| = 5
  MLSET.ZMFA = 5.0;
  ASSERT_EQ(generate(false), 0);
  LFMLSETANCOEF(1, 1, 0.0);
  MLZMEXPAND(1, 1, c);
  cdouble a;
  MLGETANCOEF(a, 1, 1);
  EXPECT_NE(std::abs(a), 0.0);
  // Just beyond: the near branch writes no ANCOEF.
  MLSET.ZMFA = std::nextafter(5.0, 6.0);
  LFMLSETANCOEF(1, 1, 123.0);
  MLZMEXPAND(1, 1, c);
  MLGETANCOEF(a, 1, 1);
  EXPECT_EQ(a, cdouble(123.0));
}

// A split zm point adds its two xi intervals with the sign of their start values: the cubic's
// leading coefficient is ln(|Y|/|xi1|) - ln(xi2/|Y|).
TEST_F(VarelZmTest, ASplitPointAddsBothPiecesWithTheirSigns) {
  given(square_, {{{0.3, -0.5}, 1.0}});  // Z = 0.3 + 0.5i on side 1, ROOTPLUS 0
  ASSERT_EQ(generate(false), 0);
  ASSERT_EQ(MLGETROOTPLUS(1), 0);
  ASSERT_EQ(MLGETSPLIT(1), 1);
  const double xi1 = MLGETDKSI1(1), xi2 = MLGETDKSI2(1), Y = 0.5;
  ASSERT_LT(xi1, 0.0);
  cdouble c1;
  MLGETZMCOEF1(c1, 1);
  EXPECT_NEAR(c1.real(), std::log(Y / std::abs(xi1)) - std::log(xi2 / Y), 1e-13);
  EXPECT_EQ(c1.imag(), 0.0);
}

// A control point on the line of a side (beyond its end, or on the side itself) leaves every
// generated value finite; its moments still match quadrature of the finite side function.
TEST_F(VarelZmTest, PointsOnASidesLineGiveFiniteValues) {
  struct Case {
    cdouble point;  // on the line y = -1 of side 1
    double zmfa;
  };
  const Case cases[] = {{{1.5, -1.0}, 1.2}, {{1.5, -1.0}, 5.0}, {{3.0, -1.0}, 1.2},
                        {{-3.0, -1.0}, 1.2}, {{0.3, -1.0}, 1.2}};
  int n = 0;
  for (const auto& [point, zmfa] : cases) {
    SCOPED_TRACE(n++);
    MLGENERATEPOLY();
    const int c = given(square_, {{point, 1.0}});
    MLSET.ZMFA = zmfa;
    for (const bool approximate : {false, true}) {
      ASSERT_EQ(generate(approximate), 0);
      EXPECT_TRUE(std::isfinite(MLGETGVAL(1)));
      EXPECT_NEAR(MLGETGVAL(1), coneIntegral(square2(), point) / 8.0, 1e-10);
      EXPECT_TRUE(finite(MLSIDEFUNC(1.0, 1, 1, c)) && finite(MLSIDEFUNC(-1.0, 1, 1, c)));
    }
    EXPECT_TRUE(std::isfinite(MLGETDLOGKSI1(1)) && std::isfinite(MLGETDLOGKSI2(1)));
    EXPECT_TRUE(std::isfinite(MLGETZMLOG3(1)));
    cdouble z[4];
    MLGETZMCOEF1(z[0], 1);
    MLGETZMCOEF2(z[1], 1);
    MLGETZMCOEF3(z[2], 1);
    MLGETZMCOEF4(z[3], 1);
    for (const cdouble& v : z) EXPECT_TRUE(finite(v));
    ASSERT_EQ(generate(false), 0);
    const int terms = std::abs(pzmOf(1)) >= zmfa ? MLSET.FZMT : MLSET.FTER;
    for (int m = 1; m <= terms; ++m) EXPECT_TRUE(finite(ffcoef(m, 1))) << m;
    if (std::abs(point.real()) > 1.0) {  // the side function is smooth along the side
      for (int m = 1; m <= 8; ++m) {
        EXPECT_NEAR(std::abs(ffcoef(m, 1) - moment(m, 1, 1, c)), 0.0, 1e-9 * std::abs(ffcoef(1, 1)))
            << m;
      }
    }
  }
}

// A control point nearly on the line of a side, far beyond its start: b + s without cancellation.
TEST_F(VarelZmTest, NearlyOnTheLineBeyondTheStartStaysAccurate) {
  const int c = given(square_, {{{-40.0, -1.0 + 1e-9}, 1.0}});
  ASSERT_EQ(generate(false), 0);
  EXPECT_TRUE(finite(MLSIDEFUNC(-1.0, 1, 1, c)));
  EXPECT_NEAR(MLGETGVAL(1), coneIntegral(square2(), {-40.0, -1.0 + 1e-9}) / 8.0, 1e-9);
}
