#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "core/numerics/cmap.h"
#include "core/testreset.h"
#include "core/shell/modelstate.h"
#include "core/warel/bessel.h"
#include "core/warel/wmdata.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr double PI = std::numbers::pi;

// One element on the top of layer 1 with the boundary c1-c2 (both ways).
void element(cdouble well, cdouble c1, cdouble c2, double omega = 1.0, float Q = 1.0f,
             float rw = 0.1f, int code = 1) {
  WmData& d = WMDATA;
  d.NWM = 1;
  d.ZWELL[1] = well;
  d.QWELL[1] = Q;
  d.RWELL[1] = rw;
  d.OMEGA[1] = omega;
  d.NCORNER[1] = 2;
  d.CORNER[1][1] = c1;
  d.CORNER[1][2] = c2;
  d.LAYCODE[1][1] = code;
  d.LAYPRESENT[1][1] = LTRUE;
  d.NLAYBND[1][code] = 1;
}

// Real part of the family's potential, by which the discharge is defined.
double phi(cdouble z) { return WMOMEGA(1, z).real(); }

cdouble sideValue(int j, cdouble z) {
  cdouble v;
  WMSIDEVALUE(v, z, j, 1);
  return v;
}

}  // namespace

class WmSetupTest : public CoreTest {};

// Clipping of the side (-1,0)-(1,0) to the circle around (0, 0.5), omega = 1.
TEST_F(WmSetupTest, ClippingToTheCircle) {
  struct Case {
    double R0;
    bool active;
    double X1, X2;
  } cases[] = {{0.5, false, 0, 0}, {0.6, true, -0.33166248, 0.33166248}, {4.0, true, -1.0, 1.0}};
  for (const Case& c : cases) {
    resetCoreForTest();
    WMDATA.R0 = c.R0;
    element({0.0, 0.5}, {-1.0, 0.0}, {1.0, 0.0});
    WMSETUP();
    SCOPED_TRACE(c.R0);
    for (int j = 1; j <= 2; ++j) {
      ASSERT_EQ(isTrue(WMDATA.LACTIVE[1][j]), c.active);
      if (!c.active) continue;
      // Side 2 runs backwards: its interval is the mirror image.
      EXPECT_NEAR(WMDATA.X1[1][j], c.X1, 1e-8);
      EXPECT_NEAR(WMDATA.X2[1][j], c.X2, 1e-8);
    }
    if (c.active && c.R0 < 1.0) {
      EXPECT_NEAR(std::abs(WMDATA.ZA[1][1] - cdouble{-0.33166248, 0.0}), 0.0, 1e-8);
      EXPECT_NEAR(std::abs(WMDATA.ZB[1][1] - cdouble{0.33166248, 0.0}), 0.0, 1e-8);
    }
    if (c.R0 == 4.0) {
      // The chord is wider than the side: x1, x2 = -+sqrt(16 - 0.25).
      const double rho = 2.0 * 4.0 / 2.0, e = std::sqrt(rho * rho - 0.25);
      EXPECT_NEAR(-e, -3.96862697, 1e-8);
      EXPECT_EQ(WMDATA.ZA[1][1], cdouble(-1.0, 0.0));
      EXPECT_EQ(WMDATA.ZB[1][1], cdouble(1.0, 0.0));
    }
  }
  // An inactive side contributes nothing anywhere.
  resetCoreForTest();
  WMDATA.R0 = 0.5;
  element({0.0, 0.5}, {-1.0, 0.0}, {1.0, 0.0});
  WMSETUP();
  cdouble v;
  WMSIDEDISCH(v, {0.3, 0.2}, 1, 1);
  EXPECT_EQ(v, cdouble(0.0, 0.0));
  EXPECT_EQ(sideValue(1, {0.3, 0.2}), cdouble(0.0, 0.0));
}

TEST_F(WmSetupTest, StrengthFactor) {
  element({0.0, 0.5}, {-1.0, 0.0}, {1.0, 0.0});
  WMSETUP();
  EXPECT_NEAR(WMBESSELK1(0.1), 9.8538448, 1e-6);
  EXPECT_NEAR(WMDATA.STRENGTH[1], -0.16151558, 1e-8);
  // The truncated pair vanishes with its slope at R0 after the set-up.
  EXPECT_NEAR(WMBESSELK0(4.0), 0.0, 1e-12);
  EXPECT_NEAR(WMBESSELK1(4.0), 0.0, 1e-12);
}

TEST_F(WmSetupTest, WithoutElementsOnlyTablesAndConstants) {
  WMDATA.R0 = 3.0;
  WMDATA.CORNER[1][1] = {5.0, 5.0};
  WMSETUP();
  EXPECT_DOUBLE_EQ(WMDATA.DILOGTAB[300], 1.0 / 90000.0);
  EXPECT_EQ(WMDATA.HALF, 0.5);
  EXPECT_EQ(WMDATA.CFAC, cdouble(0.0, -0.15915494309189535));
  EXPECT_NEAR(WMBESSELK0(3.0), 0.0, 1e-12);
  EXPECT_EQ(WMDATA.CORNER[1][3], cdouble(0.0, 0.0));  // no closing copy written
  EXPECT_EQ(WMDATA.LACTIVE[1][1], LFALSE);
}

// Imaginary part of the side values: 0 at the start of the first active side, continuous into
// the next; end records equal the end series at the ends.
TEST_F(WmSetupTest, SideValuesContinueAndEndRecords) {
  for (double R0 : {0.6, 4.0}) {
    resetCoreForTest();
    WMDATA.R0 = R0;
    element({0.2, 0.5}, {-1.0, 0.0}, {1.5, 0.3});
    WMSETUP();
    SCOPED_TRACE(R0);
    const WmData& d = WMDATA;
    EXPECT_NEAR(sideValue(1, d.ZA[1][1]).imag(), 0.0, 1e-9);
    EXPECT_NEAR(sideValue(2, d.ZA[1][2]).imag(), sideValue(1, d.ZB[1][1]).imag(), 1e-9);
    EXPECT_NEAR(d.CLOSEVAL[1], sideValue(2, d.ZB[1][2]).imag(), 1e-12);
    for (int j = 1; j <= 2; ++j) {
      // S_A(-1) and S_B(1) from the coefficient sets.
      const cdouble* l = d.POLELOG[1][j];
      const cdouble* lc = d.POLELOGC[1][j];
      cdouble a1m, bm, a1p, bp;
      CPOLY(a1m, WMNEAR, d.ALFA1[1][j], -1.0);
      CPOLY(bm, WMNEAR, d.BETA[1][j], -1.0);
      CPOLY(a1p, WMNEAR, d.ALFA1[1][j], 1.0);
      CPOLY(bp, WMNEAR, d.BETA[1][j], 1.0);
      const double dj = d.DOFF[1][j];
      const cdouble SA = -(l[0] + lc[0]) * a1m - bm + dj * (l[0] - lc[0]);
      const cdouble SB = (l[1] + lc[1]) * a1p + bp - dj * (l[1] - lc[1]);
      EXPECT_NEAR(std::abs(d.ENDA[1][j][0] - SA), 0.0, 1e-10 * (1.0 + std::abs(SA)));
      EXPECT_NEAR(std::abs(d.ENDB[1][j][0] - SB), 0.0, 1e-10 * (1.0 + std::abs(SB)));
    }
  }
}

// Influence of an element whose boundary is a segment traversed both ways (the capacity).
class WmInfluenceTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    element({0.2, 0.5}, {-1.0, 0.0}, {1.5, 0.3});
    WMSETUP();
    // The segment's two sides cancel each other; one side alone shows the side potential.
    WMDATA.LACTIVE[1][2] = LFALSE;
  }
  // A point at local coordinate Z of side 1's active part.
  cdouble at(cdouble Z) const {
    cdouble z;
    CMAPGLOB(z, Z, WMDATA.ZA[1][1], WMDATA.ZB[1][1]);
    return z;
  }
};

TEST_F(WmInfluenceTest, NoLogarithmTermForASegment) {
  EXPECT_EQ(WMDATA.LINSIDE[1], LFALSE);
  EXPECT_FALSE(WMINSIDE({0.2, 0.5}, 1));
  EXPECT_TRUE(WMINSIDE({-1.0, 0.0}, 1));  // corners count as inside
  EXPECT_TRUE(WMINSIDE({1.5, 0.3}, 1));
}

// The discharge is minus the gradient of the potential, side by side and summed.
// With the default TERM N the dilogarithm series limit the agreement to about 1e-4; with more
// terms it is that of the differences.
TEST_F(WmInfluenceTest, DischargeIsTheGradient) {
  WMDATA.TERMN = 5000;
  const double h = 1e-5;
  const cdouble points[] = {{0.0, 0.4}, {1.2, -0.5}, {-1.3, 0.2}, {0.6, 0.2}, {3.0, 2.0},
                            {-0.2, -1.5}, {0.25, 0.12}, {-0.9, 0.1}};
  for (const cdouble& z : points) {
    SCOPED_TRACE(testing::Message() << z);
    const cdouble w = WMDISCH(1, z);
    const cdouble dom = WMDOMEGA(1, z);
    EXPECT_EQ(w, -dom);  // bit for bit
    const double dx = (phi(z + h) - phi(z - h)) / (2 * h);
    const double dy = (phi(z + cdouble{0, h}) - phi(z - cdouble{0, h})) / (2 * h);
    const double scale = std::abs(w) + 1e-3;
    EXPECT_NEAR(w.real(), -dx, 2e-5 * scale);
    EXPECT_NEAR(w.imag(), dy, 2e-5 * scale);
    // The potential is analytic off the segment: the stream function turns the other way.
    const auto psi = [](cdouble p) { return WMOMEGA(1, p).imag(); };
    EXPECT_NEAR(w.real(), -(psi(z + cdouble{0, h}) - psi(z - cdouble{0, h})) / (2 * h), 2e-5 * scale);
  }
}

// Near and far forms, and the end expansions against the regular form, across their radii.
TEST_F(WmInfluenceTest, FormsAgreeAcrossTheirRadii) {
  WMDATA.TERMN = 5000;
  const double eps = 1e-9;
  const double far = WMDATA.FARRAD, sing = WMDATA.SINGRAD;
  for (double t : {0.3, 1.1, 2.0, -2.5}) {
    const cdouble u = std::polar(1.0, t);
    const cdouble in = WMOMEGA(1, at(u * (far - eps))), out = WMOMEGA(1, at(u * (far + eps)));
    EXPECT_NEAR(std::abs(in - out), 0.0, 1e-7) << t;
    cdouble vin, vout;
    WMSIDEDISCH(vin, at(u * (far - eps)), 1, 1);
    WMSIDEDISCH(vout, at(u * (far + eps)), 1, 1);
    EXPECT_NEAR(std::abs(vin - vout), 0.0, 1e-6 * (1.0 + std::abs(vin))) << t;
    for (double end : {-1.0, 1.0}) {
      const cdouble a = WMOMEGA(1, at(end + u * (sing - eps))), b = WMOMEGA(1, at(end + u * (sing + eps)));
      EXPECT_NEAR(std::abs(a - b), 0.0, 1e-7) << t << " " << end;
    }
  }
  // The flags are clear after every evaluation.
  WMOMEGA(1, at({-1.05, 0.01}));
  EXPECT_EQ(WMDATA.LSTARTFLAG, LFALSE);
  EXPECT_EQ(WMDATA.LENDFLAG, LFALSE);
}

TEST_F(WmInfluenceTest, SinglePrecisionTwinsAndEmptyLayers) {
  for (const cdouble& z : {cdouble{0.3, 0.7}, cdouble{2.0, -1.0}, cdouble{-3.0, 4.0}}) {
    const cfloat zf{static_cast<float>(z.real()), static_cast<float>(z.imag())};
    const cdouble zd{zf.real(), zf.imag()};
    const cdouble om = WMOMEGA(1, zd), w = WMDISCH(1, zd);
    const cfloat omf = WMOMEGAR4(1, zf), wf = WMDISCHR4(1, zf);
    EXPECT_FLOAT_EQ(omf.real(), static_cast<float>(om.real()));
    EXPECT_FLOAT_EQ(omf.imag(), static_cast<float>(om.imag()));
    EXPECT_FLOAT_EQ(wf.real(), static_cast<float>(w.real()));
    EXPECT_FLOAT_EQ(wf.imag(), static_cast<float>(w.imag()));
    EXPECT_EQ(WMOMEGA(2, z), cdouble(0.0, 0.0));
    EXPECT_EQ(WMDISCH(2, z), cdouble(0.0, 0.0));
  }
  EXPECT_NE(WMLEAK(1, 1, {-1.0, 0.0}), 0.0);
  EXPECT_EQ(WMLEAK(2, 2, {-1.0, 0.0}), 0.0);
  WMDATA.NWM = 0;
  EXPECT_EQ(WMOMEGA(1, {0.3, 0.7}), cdouble(0.0, 0.0));
  EXPECT_EQ(WMDISCH(1, {0.3, 0.7}), cdouble(0.0, 0.0));
  EXPECT_EQ(WMLEAK(1, 1, {-1.0, 0.0}), 0.0);
}

// The radial part at a corner (the only points off the line that count as inside): the truncated
// Bessel function and its Laplacian.
TEST_F(WmSetupTest, AreaTermAndLeakageAtACorner) {
  struct Case {
    int code, boundary;
    double sign;
  } cases[] = {{1, 1, 1.0}, {1, 2, 0.0}, {2, 2, -1.0}, {2, 1, 0.0}};
  for (const Case& c : cases) {
    resetCoreForTest();
    element({0.0, 0.0}, {1.0, 0.0}, {1.0, 2.0}, 1.0, 1.0f, 0.1f, c.code);
    WMSETUP();
    const double s = WMDATA.STRENGTH[1];
    const cdouble corner{1.0, 0.0};
    const double area = WMOMEGA(1, corner).real();
    WMDATA.LNOAREA = LTRUE;
    EXPECT_NEAR(area - WMOMEGA(1, corner).real(), 0.39920840 * s, 1e-8);
    WMDATA.LNOAREA = LFALSE;
    EXPECT_NEAR(WMLEAK(1, c.boundary, corner), c.sign * 0.42102797 * s, 1e-8);
  }
  // Both vanish continuously at x = R0 (linearly: beyond x = 2 the K1 polynomial is not the
  // slope of the K0 polynomial) and are 0 beyond it.
  for (double eps : {1e-5, -1e-5}) {
    resetCoreForTest();
    element({0.0, 0.0}, {4.0 - eps, 0.0}, {4.0 - eps, 2.0}, 1.0);
    WMSETUP();
    const cdouble corner{4.0 - eps, 0.0};
    const double s = WMDATA.STRENGTH[1];
    const double area = WMOMEGA(1, corner).real();
    WMDATA.LNOAREA = LTRUE;
    const double tol = eps > 0 ? 5e-6 * std::fabs(s) : 0.0;
    EXPECT_NEAR(area - WMOMEGA(1, corner).real(), 0.0, tol);
    EXPECT_NEAR(WMLEAK(1, 1, corner), 0.0, tol);
  }
}

// Against the leaky-aquifer well: within its reach the area term is the K0 solution plus the
// truncation's terms, which are small near the well, and all of Q leaks within the reach.
TEST_F(WmSetupTest, LeakyWellClosedForm) {
  const double omega = 0.5, Q = 2.0;
  const float rw = 0.2f;
  WMDATA.R0 = 2.0;  // within the range of the Bessel polynomials
  element({0.0, 0.0}, {-3.0, -1.0}, {-3.0, 1.0}, omega, static_cast<float>(Q), rw);
  WMSETUP();
  const double s = WMDATA.STRENGTH[1];
  const double xw = omega * rw;
  EXPECT_NEAR(s, -Q / (2 * PI * xw * BESSELK1(xw)), 1e-5 * std::fabs(s));
  // Head differences near the well: the truncation's constant drops out.
  for (double r : {0.5, 1.0}) {
    const double closed = -Q / (2 * PI) * (BESSELK0(omega * r) - BESSELK0(omega * 0.3)) / (xw * BESSELK1(xw));
    EXPECT_NEAR(s * (WMBESSELK0(omega * r) - WMBESSELK0(omega * 0.3)), closed, 1e-5 * Q);
  }
  // A point on the segment's line marks the element inside for this evaluation count, so the
  // leakage can be integrated over the disc of the reach: it equals -Q through the top.
  WMOMEGA(1, {-3.0, 0.0});
  ASSERT_TRUE(isTrue(WMGETINSIDE(1)));
  const double R = WMDATA.R0 / omega;
  const int n = 4000;
  const double a = rw, hstep = (R - a) / n;
  double sum = 0.0;
  for (int k = 0; k <= n; ++k) {
    const double r = a + k * hstep;
    const double w = (k == 0 || k == n) ? 1.0 : (k % 2 ? 4.0 : 2.0);
    sum += w * WMLEAK(1, 1, {r, 0.0}) * 2 * PI * r;
  }
  sum *= hstep / 3.0;
  EXPECT_NEAR(sum, -Q, 1e-4 * Q);
  ADVANCENEVAL();
  EXPECT_EQ(WMLEAK(1, 1, {1.0, 0.0}), 0.0);  // a new evaluation point: outside again
}
