// Density representation, head-potential conversions, specific discharge and the streamline
// jump of the variable-density family.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "core/aquifer/aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/shell/modelstate.h"
#include "core/trace/trdata.h"
#include "core/vardens/vardens.h"
#include "core/vardens/vdjump.h"

using namespace core;

namespace {

const int kLabel[WLLABELCODES] = {};

// Layer 1 parameters of the representation.
void params(bool line, double scale, double delta) {
  VdData& d = VDDATA;
  d.VDLINEAR = LF(line);
  d.VDHSCALE[1] = scale;
  d.VDHSCALE2[1] = scale * scale;
  d.VDDELTA[1] = delta;
  d.VDDELTA2[1] = delta * delta;
}

// A point of layer 1 at (x, y, z) with the coefficient c; its slot.
int point(double x, double y, double z, double c, int flag = 0) {
  VDPUT(1, cdouble(x, y), 1000.0, z, flag);
  VDDATA.VDCOEF[VDDATA.NVDPT] = c;
  return VDDATA.NVDPT;
}

// Four points of layer 1 with fitted-looking coefficients, in the form given.
void fourPoints(bool line) {
  VDRESETGUI();
  params(line, 1.5, 3.0);
  point(0, 0, 4, 0.004);
  point(6, 3, 9, -0.003);
  point(-4, 8, 6, -0.002);
  point(2, -5, 7, 0.001);
  VDDATA.VDCONST[1] = 0.02;
}

}  // namespace

class VdFieldTest : public AqTest {
 protected:
  void SetUp() override {
    AqTest::SetUp();
    params(true, 1.0, 1.0);
  }
};

// Values checked against numerical quadrature of the basis function.
TEST_F(VdFieldTest, VerticalIntegralsOfTheThreeForms) {
  struct Case {
    const char* name;
    bool line;
    double dx, dy, w, F1, F2;
  };
  const Case cases[] = {
      {"line", true, 0.7, 0.2, 1.3, 1.8678667, 1.1330340},
      {"cubic core", false, 0.2, 0.1, 0.5, 0.22429252, 0.05185366},
      {"cubic crossing up", false, 0.3, 0.2, 2.0, 2.2199016, 1.6509047},
      {"cubic crossing down", false, 0.3, 0.2, -2.0, -2.2199016, 1.6509047},
  };
  for (const Case& c : cases) {
    params(c.line, 1.0, 1.0);
    EXPECT_NEAR(VDF1(1, c.dx, c.dy, c.w, 0, 0, 0), c.F1, 1e-7) << c.name;
    EXPECT_NEAR(VDF2(1, 10 + c.dx, 5 + c.dy, 3 + c.w, 10, 5, 3), c.F2, 1e-7) << c.name;
  }
}

TEST_F(VdFieldTest, BasisFunctionInBothForms) {
  params(false, 1.0, 1.0);
  // Inside the core, directly above the point: the horizontal part is the floor 1e-5.
  EXPECT_NEAR(VDBASIS(1, 0, 0, 0.5, 0, 0, 0), 1.0 / 3 + 0.25001 - std::pow(0.25001, 1.5) / 3,
              1e-14);
  EXPECT_DOUBLE_EQ(VDBASIS(1, 3, 4, 0, 0, 0, 0), 5.0);  // outside the core: the distance
  params(false, 1.0, 0.0);
  EXPECT_DOUBLE_EQ(VDBASIS(1, 0.3, 0.4, 0, 0, 0, 0), 0.5);
  params(true, 2.0, 1.5);  // multiquadric with the scaled horizontal distance
  EXPECT_DOUBLE_EQ(VDBASIS(1, 1, 0, 2, 0, 0, 0), std::sqrt(4.0 + 2.25 + 4.0));
}

// d/dz F1 = f and d/dz F2 = F1; the horizontal gradient and Laplacian sums of one point of
// coefficient 1 against central differences, in every form (the crossing Laplacian included).
TEST_F(VdFieldTest, IntegralsAndDerivativesAgreeWithDifferences) {
  struct Case {
    const char* name;
    bool line;
    double scale, delta, dx, dy, w;
  };
  const Case cases[] = {
      {"line", true, 1.3, 0.8, 0.7, -0.4, 1.1},
      {"line below", true, 0.7, 2.0, -1.5, 0.3, -2.4},
      {"core", false, 1.0, 1.2, 0.3, 0.2, 0.4},
      {"crossing", false, 1.1, 1.5, 0.4, -0.5, 1.9},
      {"crossing below", false, 0.9, 1.5, -0.2, 0.6, -1.7},
      {"cubic outside", false, 1.0, 0.5, 1.5, 1.0, 0.7},
  };
  const double h = 1e-4;
  for (const Case& c : cases) {
    params(c.line, c.scale, c.delta);
    const double x = 2 + c.dx, y = -1 + c.dy, z = 4 + c.w;
    auto F1 = [&](double a, double b, double e) { return VDF1(1, a, b, e, 2, -1, 4); };
    auto F2 = [&](double a, double b, double e) { return VDF2(1, a, b, e, 2, -1, 4); };
    EXPECT_NEAR((F1(x, y, z + h) - F1(x, y, z - h)) / (2 * h), VDBASIS(1, x, y, z, 2, -1, 4), 1e-7)
        << c.name;
    EXPECT_NEAR((F2(x, y, z + h) - F2(x, y, z - h)) / (2 * h), F1(x, y, z), 1e-7) << c.name;
    VDRESETGUI();
    params(c.line, c.scale, c.delta);
    point(2, -1, 4, 1.0);
    VdDerivatives d;
    vdSumDerivatives(1, x, y, z, d);
    EXPECT_NEAR(d.f1x, (F1(x + h, y, z) - F1(x - h, y, z)) / (2 * h), 1e-7) << c.name;
    EXPECT_NEAR(d.f1y, (F1(x, y + h, z) - F1(x, y - h, z)) / (2 * h), 1e-7) << c.name;
    EXPECT_NEAR(d.f2x, (F2(x + h, y, z) - F2(x - h, y, z)) / (2 * h), 1e-7) << c.name;
    EXPECT_NEAR(d.f2y, (F2(x, y + h, z) - F2(x, y - h, z)) / (2 * h), 1e-7) << c.name;
    const double k = 1e-3;
    const double lap = (F2(x + k, y, z) + F2(x - k, y, z) + F2(x, y + k, z) + F2(x, y - k, z) -
                        4 * F2(x, y, z)) / (k * k);
    EXPECT_NEAR(d.lap2, lap, 1e-5) << c.name;
  }
}

TEST_F(VdFieldTest, RFormIntegralsAreOddAndEvenInW) {
  for (const bool line : {true, false}) {
    params(line, 1.2, line ? 0.9 : 0.3);
    for (const double w : {0.2, 1.7, 6.0}) {
      EXPECT_NEAR(VDF1(1, 1, 1, -w, 0, 0, 0), -VDF1(1, 1, 1, w, 0, 0, 0), 1e-12) << w;
      EXPECT_NEAR(VDF2(1, 1, 1, -w, 0, 0, 0), VDF2(1, 1, 1, w, 0, 0, 0), 1e-12) << w;
    }
  }
}

TEST_F(VdFieldTest, RelativeDensityAndDensity) {
  VDPUT(1, cdouble(0, 0), 1025.0, 5.0, 0);
  EXPECT_DOUBLE_EQ(VDDATA.VDREL[1], 0.025);
  EXPECT_TRUE(isTrue(LFVDACTIVE(1)));
  VDDATA.VDCONST[1] = 0.01;
  // Coefficients 0: the constant everywhere.
  EXPECT_DOUBLE_EQ(VDDENSREL(1, 3, 4, 2), 0.01);
  EXPECT_DOUBLE_EQ(VDDENSITY(1, 3, 4, 2), 1010.0);
  VDDATA.VDCOEF[1] = 0.002;
  const double f = VDBASIS(1, 3, 4, 2, 0, 0, 5);
  EXPECT_DOUBLE_EQ(VDDENSREL(1, 3, 4, 2), 0.01 + 0.002 * f);
  // An excluded point contributes nothing, whatever its coefficient.
  point(1, 1, 1, 5.0, 1);
  EXPECT_DOUBLE_EQ(VDDENSREL(1, 3, 4, 2), 0.01 + 0.002 * f);
  EXPECT_DOUBLE_EQ(VDSUMF1(1, 3, 4, 2), 0.002 * VDF1(1, 3, 4, 2, 0, 0, 5));
}

// Layer 1: base 2, thickness 10, k 5.
class VdFlowTest : public VdFieldTest {
 protected:
  void SetUp() override {
    VdFieldTest::SetUp();
    AQPUTLAYER(1, 2.0, 5.0, 10.0, 0.3, LTRUE);
    RFDATA.RFCONST[1] = 5000.0f;
  }
  static constexpr double b = 2.0, H = 10.0, T = 12.0, k = 5.0;
};

TEST_F(VdFlowTest, ConversionsOfAnActiveLayerWithoutPoints) {
  VDDATA.LVDACTIVE[1] = LTRUE;
  VDDATA.VDCONST[1] = 0.03;
  const double phi = 700.0;
  for (const double zr : {T, 7.0, b}) {
    const double head = VDHEADFROMPOT(1, 1, 2, zr, phi, k, H, b);
    EXPECT_NEAR(head, phi / (k * H) + 0.03 * ((T + b) / 2 - zr), 1e-12) << zr;
    EXPECT_NEAR(VDPOTFROMHEAD(1, 1, 2, zr, head, k, H, b), phi, 1e-9) << zr;
  }
  // No unconfined branch: a head below the top still uses the full thickness.
  VDDATA.VDCONST[1] = 0.0;
  EXPECT_DOUBLE_EQ(VDHEADFROMPOT(1, 1, 2, T, 30.0, k, H, b), 0.6);
}

TEST_F(VdFlowTest, ConversionsRoundTripWithPoints) {
  point(0, 0, 4, 0.004);
  point(10, 3, 9, -0.003);
  point(-4, 8, 6, -0.001);
  VDDATA.VDCONST[1] = 0.02;
  for (const double zr : {T, 5.5}) {
    const double pot = VDPOTFROMHEAD(1, 2, 3, zr, 31.0, k, H, b);
    EXPECT_NEAR(VDHEADFROMPOT(1, 2, 3, zr, pot, k, H, b), 31.0, 1e-12) << zr;
  }
  // An inactive layer uses the constant-density forms.
  EXPECT_DOUBLE_EQ(VDPOTFROMHEAD(2, 0, 0, 5, 6.0, 2.0, 4.0, 1.0), AQHEADTOPOTKHB(6.0, 2.0, 4.0, 1.0));
}

TEST_F(VdFlowTest, VerticalDischargeOfAnInactiveLayerRunsBetweenTheFaceFluxes) {
  GVSETUNIFORM(1, 2.0f, 0.0f);
  GVSETRAIN(0.004f, {0, 0}, 1000.0f, 1000.0f, 0.0f);
  const cdouble p(3, 4);
  const double Lt = SPLEAKD(1, 1, p, 5.0), Lb = SPLEAKD(1, 2, p, 5.0);
  ASSERT_NE(Lt, Lb);
  double qx, qy, qz;
  VDDISCH3D(1, 3, 4, b, qx, qy, qz);
  EXPECT_NEAR(qz, Lb, 1e-12);
  VDDISCH3D(1, 3, 4, T, qx, qy, qz);
  EXPECT_NEAR(qz, Lt, 1e-12);
  const cdouble Q = SPDISCHD(1, p);
  EXPECT_NEAR(qx, Q.real() / H, 1e-12);
  EXPECT_NEAR(qy, -Q.imag() / H, 1e-12);
  VDDISCH3D(-1, 3, 4, 5, qx, qy, qz);
  EXPECT_EQ(qx, 0.0);
  EXPECT_EQ(qz, 0.0);
}

// With density points, a well and recharge: the face fluxes are kept at the base and the top,
// and the specific discharge is free of divergence.
TEST_F(VdFlowTest, DischargeOfAnActiveLayerIsFreeOfDivergence) {
  GVSETUNIFORM(1, 1.0f, 30.0f);
  GVSETRAIN(0.002f, {0, 0}, 1000.0f, 1000.0f, 0.0f);
  WLADDWELL(1, 1, WLKIND_GIVEN, {-20, 5}, 0.2, 50.0, kLabel);
  for (const bool line : {true, false}) {
    fourPoints(line);
    const cdouble p(1.5, 2.0);
    const double Lt = SPLEAKD(1, 1, p, 5.0), Lb = SPLEAKD(1, 2, p, 5.0);
    double qx, qy, qz;
    VDDISCH3D(1, p.real(), p.imag(), b, qx, qy, qz);
    EXPECT_NEAR(qz, Lb, 1e-12) << line;
    VDDISCH3D(1, p.real(), p.imag(), T, qx, qy, qz);
    EXPECT_NEAR(qz, Lt, 1e-12) << line;
  }
  // The recharge is summed in single precision, too coarse for differences; without it the
  // element discharge is free of divergence by itself.
  GVSETRAIN(0.0f, {0, 0}, 1000.0f, 1000.0f, 0.0f);
  const cdouble p(1.5, 2.0);
  for (const bool line : {true, false}) {
    fourPoints(line);
    for (const double z : {3.0, 6.5, 11.0}) {
      const double h = 1e-3;
      double q[6][3];
      const double at[6][3] = {{p.real() + h, p.imag(), z}, {p.real() - h, p.imag(), z},
                               {p.real(), p.imag() + h, z}, {p.real(), p.imag() - h, z},
                               {p.real(), p.imag(), z + h}, {p.real(), p.imag(), z - h}};
      for (int i = 0; i < 6; ++i) VDDISCH3D(1, at[i][0], at[i][1], at[i][2], q[i][0], q[i][1], q[i][2]);
      const double dqx = (q[0][0] - q[1][0]) / (2 * h), dqy = (q[2][1] - q[3][1]) / (2 * h),
                   dqz = (q[4][2] - q[5][2]) / (2 * h);
      ASSERT_GT(std::fabs(dqz), 1e-5) << "the density terms take part";
      EXPECT_NEAR(dqx + dqy + dqz, 0.0, 1e-6 * (std::fabs(dqx) + std::fabs(dqy) + std::fabs(dqz)))
          << line << " z " << z;
    }
  }
}

class VdJumpTest : public VdFlowTest {
 protected:
  void SetUp() override {
    VdFlowTest::SetUp();
    GVSETUNIFORM(1, 2.0f, 0.0f);  // flow along +x
  }
  double zo = 0.0;
  LOGICAL back = LFALSE, none = LFALSE;
};

TEST_F(VdJumpTest, EqualSidesKeepTheElevation) {
  VDJUMP(1, 5, 5, 6.3, 5, 5, zo, 1, 0, 0, 0, b, T, b, T, back, none);
  EXPECT_NEAR(zo, 6.3, VDDATA.VDACCURACY * H);
  EXPECT_FALSE(isTrue(back));
  EXPECT_FALSE(isTrue(none));
  // The normal against the flow is turned round.
  VDJUMP(1, 5, 5, 6.3, 5, 5, zo, -1, 0, 0, 0, b, T, b, T, back, none);
  EXPECT_NEAR(zo, 6.3, VDDATA.VDACCURACY * H);
  EXPECT_FALSE(isTrue(none));
}

TEST_F(VdJumpTest, ThickerFarSideSpreadsTheStreamlines) {
  const double zi = 4.5, Ho = 2 * H;
  VDJUMP(1, 5, 5, zi, 5, 5, zo, 1, 0, 0, 0, b, T, b, b + Ho, back, none);
  EXPECT_NEAR(zo, b + 2 * (zi - b), VDDATA.VDACCURACY * Ho);
  EXPECT_FALSE(isTrue(back) || isTrue(none));
  float z4 = 0.0f;
  VDJUMPR4(1, 5, 5, 4.5f, 5, 5, z4, 1, 0, 0, 0, 2, 10, 2, 20, back, none);
  EXPECT_NEAR(z4, 7.0f, 0.1f);
}

TEST_F(VdJumpTest, OppositeNormalDischargesRaiseAFlag) {
  GVSETUNIFORM(1, 2.0f, 0.0f);
  // An injection well beyond the far point turns the flow there to -x.
  WLADDWELL(1, 1, WLKIND_GIVEN, {100, 0}, 0.2, -500.0, kLabel);
  ASSERT_LT(SPDISCHD(1, cdouble(99, 0)).real(), 0.0);
  ASSERT_GT(SPDISCHD(1, cdouble(-50, 0)).real(), 0.0);
  VDJUMP(1, -50, 0, 6.0, 99, 0, zo, 1, 0, 0, 0, b, T, b, T, back, none);
  EXPECT_TRUE(isTrue(back) || isTrue(none));
}

TEST_F(VdFlowTest, ConvectionMovesPointsAndExcludesThoseAWellTakes) {
  GVSETUNIFORM(1, 2.0f, 0.0f);  // pore velocity 2 / (0.3 x 10)
  WLADDWELL(1, 1, WLKIND_GIVEN, {6, 0}, 0.5, 20.0, kLabel);
  VDPUT(1, cdouble(0, 0), 1020.0, 5.0, 0);
  VDPUT(1, cdouble(-100, 80), 1010.0, 7.0, 0);
  VDPUT(1, cdouble(50, 50), 1010.0, 7.0, 1);  // excluded: stays
  // Settings the convection must not use, and must give back.
  TRDATA.LFORWARD = LFALSE;
  TRDATA.LMAXDIST = LTRUE;
  TRDATA.MAXDIST = 1.0f;
  VDSTATE.LVDRESOLVE[1] = LFALSE;
  VDTRACE(1, 0.0f, 30.0f, -1);
  const VdData& d = VDDATA;
  EXPECT_EQ(d.IVDFLAG[1], -1);
  EXPECT_EQ(d.VDX[1], 0.0);
  EXPECT_EQ(d.IVDFLAG[2], 0);
  EXPECT_NEAR(d.VDX[2], -100.0 + 30.0 * 2.0 / 3.0, 0.5);
  EXPECT_NEAR(d.VDY[2], 80.0, 0.5);
  EXPECT_NEAR(d.VDZ[2], 7.0, 1e-4);
  EXPECT_EQ(d.VDX[3], 50.0);
  EXPECT_EQ(d.VDDENS[2], 1010.0);
  EXPECT_EQ(GETTIMEASR4(), 30.0f);
  EXPECT_FALSE(isTrue(TRDATA.LFORWARD));
  EXPECT_TRUE(isTrue(TRDATA.LMAXDIST));
  EXPECT_EQ(TRDATA.MAXDIST, 1.0f);
  EXPECT_FALSE(isTrue(TRDATA.LMAXTIME));
  EXPECT_TRUE(isTrue(VDSTATE.LVDRESOLVE[1]));
}
