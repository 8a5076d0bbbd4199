#include <cmath>
#include <numbers>

#include "core/aquifer/bnmarks.h"
#include "core/numerics/quadrature.h"
#include "warel_fixture.h"

using namespace core;

namespace {

// Qx - iQy from central differences of the real potential.
cdouble numericDischarge(int layer, const cdouble& z, double h) {
  const double px = (WAOMEGA(layer, z + cdouble{h, 0}).real() - WAOMEGA(layer, z - cdouble{h, 0}).real()) / (2 * h);
  const double py = (WAOMEGA(layer, z + cdouble{0, h}).real() - WAOMEGA(layer, z - cdouble{0, h}).real()) / (2 * h);
  return {-px, py};
}

}  // namespace

class WaInfluenceTest : public WarelTest {
 protected:
  void SetUp() override {
    WarelTest::SetUp();
    layers(1);
    pol_ = pentagon();
    WASETKERNEL();
    el_ = element(1, pol_, {6.0, 1.5}, 0.5, 0.7, 0.05);
    generate();
  }
  int pol_ = 0, el_ = 0;
};

TEST_F(WaInfluenceTest, DischargeIsMinusTheGradient) {
  // Inside, the Bessel part stays below x = 2, where the K1 form is the slope of the K0 form.
  const cdouble points[] = {{5.0, 4.0},   {7.0, 3.0},  {3.0, 2.0},   // inside
                            {11.0, 3.0},  {5.0, -2.0}, {-1.0, 5.0},  // outside, near sides
                            {40.0, 30.0}, {-30.0, -20.0}};           // beyond the far radius
  for (const cdouble& z : points) {
    const cdouble w = WADISCH(1, z), ref = numericDischarge(1, z, 1e-5);
    EXPECT_LT(std::abs(w - ref), 1e-6 * std::max(1.0, std::abs(w))) << z << " " << w << " " << ref;
  }
}

// The jump across a side is the fit error of its expansion: small with 20 near terms, and
// shrinking from 10 to 20 terms next to the well.
TEST_F(WaInfluenceTest, ContinuousAcrossTheSides) {
  auto jumpAt = [](cdouble on, cdouble normal) {
    return WAOMEGA(1, on + 1e-6 * normal).real() - WAOMEGA(1, on - 1e-6 * normal).real();
  };
  const double coarse = std::fabs(jumpAt({5.0, 0.0}, {0.0, 1.0}));
  WASETTINGS.NTNEAR = 20;
  generate();
  EXPECT_LT(std::fabs(jumpAt({5.0, 0.0}, {0.0, 1.0})), 0.05 * coarse);
  struct Probe { cdouble on, normal; };
  const Probe probes[] = {{{5.0, 0.0}, {0.0, 1.0}},
                          {{2.0, 0.0}, {0.0, 1.0}},
                          {{9.0, 0.0}, {0.0, 1.0}},
                          {{10.0, 3.0}, {1.0, 0.0}},
                          {{0.0, 4.0}, {1.0, 0.0}},
                          {{8.5, 9.0}, {-0.5547, -0.83205}}};
  for (const Probe& p : probes) {
    const cdouble in = p.on + 1e-6 * p.normal, out = p.on - 1e-6 * p.normal;
    EXPECT_LT(std::fabs(jumpAt(p.on, p.normal)), 2e-4) << p.on;
    // The discharge where the kernel's K1 form is the slope of its K0 form (x < 2).
    if (std::abs(p.on - cdouble{6.0, 1.5}) * 0.5 < 2.0) {
      const cdouble dj = WADISCH(1, in) - WADISCH(1, out);
      EXPECT_LT(std::abs(dj), 2e-3) << p.on << " " << WADISCH(1, in) << " " << WADISCH(1, out);
    }
  }
}

// At rho = 2.5 the near form is used, just beyond it the far series; both agree to the fit
// accuracy.
TEST_F(WaInfluenceTest, NearAndFarFormsAgree) {
  // Side 1 of the pentagon is wholly active: local coordinate (2z - 10)/10.
  const double rho = WASETTINGS.RFARSIDE;
  for (double angle : {-2.0, -1.0, 0.5, 1.3, 2.4}) {
    const cdouble Z = std::polar(rho, angle);
    const cdouble z = (10.0 * Z + 10.0) / 2.0;
    const cdouble zOut = (10.0 * Z * (1.0 + 1e-12) + 10.0) / 2.0;
    EXPECT_LT(std::abs(WAOMEGA(1, z) - WAOMEGA(1, zOut)), 2e-3) << Z;
    EXPECT_LT(std::abs(WADISCH(1, z) - WADISCH(1, zOut)), 2e-3) << Z;
  }
}

TEST_F(WaInfluenceTest, KernelAndLogTerms) {
  const WaElements& el = WAELEMENTS;
  const double C = el.WACOEF[el_], lam = el.WALAMBDA[el_], R = el.WARWELL[el_];
  ASSERT_TRUE(isTrue(el.LWAINPOLY[el_]));
  // Within the well radius: the constant C (ln(lambda R) + K0A(lambda R)) and no discharge of
  // the element (the side functions still act).
  const double sides = WAOMEGA(1, {6.0, 1.5}).real() - C * (std::log(lam * R) + BESSELK0A(lam * R));
  EXPECT_NEAR(WAOMEGA(1, {6.01, 1.5}).real() - sides, C * (std::log(lam * R) + BESSELK0A(lam * R)), 1e-4);
  // Beyond the reach but inside the polygon only the log term remains: no leakage, and the
  // side functions and the log term give the discharge.
  const cdouble far{6.0, 10.0};
  ASSERT_GT(std::abs(far - cdouble{6.0, 1.5}) * lam, WAKERNEL.XREACH);
  EXPECT_EQ(WALEAK(1, 1, far, 0.0), 0.0);
  EXPECT_NE(WALEAK(1, 1, {6.0, 3.0}, 0.0), 0.0);
  // With no side listed, the kernels alone: beyond the reach inside the polygon the log term.
  const std::int32_t listed = WASIDELISTS.NSIDEBND[1];
  WASIDELISTS.NSIDEBND[1] = 0;
  EXPECT_LT(std::abs(WAOMEGA(1, far) - C * std::log(lam * (far - cdouble{6.0, 1.5}))), 1e-14);
  EXPECT_LT(std::abs(WADISCH(1, far) + C / (far - cdouble{6.0, 1.5})), 1e-15);
  // A well outside its polygon: nothing beyond the reach, nothing outside the polygon.
  WAELEMENTS.LWAINPOLY[el_] = LFALSE;
  EXPECT_EQ(std::abs(WAOMEGA(1, far)), 0.0);
  EXPECT_EQ(std::abs(WAOMEGA(1, {6.0, -1.0})), 0.0);
  EXPECT_NEAR(WAOMEGA(1, {6.0, 3.0}).real(), C * BESSELK0A(1.5 * lam), 1e-15);
  WASIDELISTS.NSIDEBND[1] = listed;
}

// An element on the bottom of layer 1 (boundary 2) enters layer 1 with the minus sign and its
// leakage through boundary 2 with the plus sign; layer 2 sees it on its top.
TEST_F(WaInfluenceTest, ElementOnTheBottomBoundary) {
  layers(2);
  const cdouble z{5.0, 4.0};
  const cdouble top = WAOMEGA(1, z);
  const double leakTop = WALEAK(1, 1, z, 0.0);
  WAELEMENTS.WAIBND[el_] = 2;
  generate();
  EXPECT_LT(std::abs(WAOMEGA(1, z) + top), 1e-12);
  EXPECT_LT(std::abs(WAOMEGA(2, z) - top), 1e-12);
  EXPECT_EQ(WALEAK(1, 2, z, 0.0), leakTop);
  EXPECT_EQ(WALEAK(1, 1, z, 0.0), 0.0);
  EXPECT_EQ(WALEAK(2, 2, z, 0.0), leakTop);
}

// The leakage over the ring from the well screen to the reach is the flux of the kernel through
// the screen: int lap K0A dA = 2 pi x K1A(x) at x = lambda R. The leakage takes the plain K0
// form, which beyond x = 2 departs from the function whose slope the K1 form is: close for a
// reach of 2, about 1 % off for the default reach of 4.
TEST_F(WaInfluenceTest, LeakageOverTheReachDisc) {
  const int p = polygon({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, "BIG");
  for (const double reach : {2.0, 4.0}) {
    WASETTINGS.NWAREL = 0;
    WAKERNEL.XREACH = reach;
    WASETKERNEL();
    const int e = element(1, p, {0.0, 0.0}, 0.5, 1.0, 0.05);
    generate();
    const double lam = 0.5, R = 0.05;
    const double ring = testquad::integrate(
        [&](double r) { return 2.0 * std::numbers::pi * r * WALEAK(1, 1, {r, 0.0}, 0.0); }, R,
        reach / lam, 400);
    const double x = lam * R;
    EXPECT_NEAR(ring / (WATWOPI * x * BESSELK1A(x)), WAELEMENTS.WACOEF[e],
                reach == 2.0 ? 1e-4 : 2e-2);
  }
}

TEST_F(WaInfluenceTest, NothingWithoutElementsOrAfterAFailedGeneration) {
  const cdouble z{5.0, 4.0};
  EXPECT_NE(std::abs(WAOMEGA(1, z)), 0.0);
  WASETTINGS.LWAGENFAILED = LTRUE;
  EXPECT_EQ(std::abs(WAOMEGA(1, z)), 0.0);
  EXPECT_EQ(std::abs(WADISCH(1, z)), 0.0);
  EXPECT_EQ(WALEAK(1, 1, z, 0.0), 0.0);
  WARESETGUI();
  EXPECT_EQ(std::abs(WAOMEGA(1, z)), 0.0);
  EXPECT_EQ(WALEAK(1, 1, z, 0.0), 0.0);
}
