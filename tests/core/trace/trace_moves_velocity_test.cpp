#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "core/aquifer/aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/trace/testhooks.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trmoves.h"
#include "core/trace/trvelocity.h"

using namespace core;

namespace {

constexpr float kPi = 3.14159265f;
const int kLabel[WLLABELCODES] = {};

// Line element i of the buffers, written directly.
void lineElement(int i, cfloat z1, cfloat z2, int typ, float width, float poro, int layer = 1) {
  TrBuffers& b = TRBUFFERS;
  b.NLN = std::max<int>(b.NLN, i);
  b.LNX1[i] = z1.real();
  b.LNY1[i] = z1.imag();
  b.LNX2[i] = z2.real();
  b.LNY2[i] = z2.imag();
  b.LNTYP[i] = typ;
  b.LNLAY[i] = layer;
  b.LNLEN[i] = std::abs(z2 - z1);
  b.LNARG[i] = std::arg(z2 - z1);
  b.LNWIDTH[i] = width;
  b.LNPORO[i] = poro;
  resetTraceMovesForTest();
}

// Curvilinear element i with chord z1 -> z2 and bend coefficient c.
void curveElement(int i, cfloat z1, cfloat z2, cfloat c, float height) {
  TrBuffers& b = TRBUFFERS;
  b.NCU = std::max<int>(b.NCU, i);
  b.CUX1[i] = z1.real();
  b.CUY1[i] = z1.imag();
  b.CUX2[i] = z2.real();
  b.CUY2[i] = z2.imag();
  b.CUTYP[i] = TRPASS;
  b.CULAY[i] = 1;
  b.CUBIGG[i][0] = c.real();
  b.CUBIGG[i][1] = c.imag();
  b.CUMAXY[i] = height;
  b.CUETYP[i] = c == cfloat(0, 0) ? 1 : 2;
  b.CULEN[i] = std::abs(z2 - z1);
  b.CUARG[i] = std::arg(z2 - z1);
  b.CUSLOPE1[i] = b.CUSLOPE2[i] = b.CUARG[i];
  for (int m = 0; m < 3; ++m) b.CUWIDTH[i][m] = b.CUPORO[i][m] = 0.0f;
  resetTraceMovesForTest();
}

}  // namespace

// Layer 1: base 0, k 10, thickness 10, porosity 0.25; confined by a large reference constant.
class TraceFlowTest : public AqTest {
 protected:
  void SetUp() override {
    AqTest::SetUp();
    AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.25, LTRUE);
    RFDATA.RFCONST[1] = 5000.0f;
    TRRESET();
    TRDATA.MINSTEP = 1.0f;
    TRDATA.NEIGHBORHOOD = 0.5f;
  }
};

TEST_F(TraceFlowTest, UniformConfinedVelocityAndRetardation) {
  GVSETUNIFORM(1, 2.0f, 0.0f);
  float vx, vy, vz;
  TRVELOCITY(3.0f, 4.0f, 5.0f, vx, vy, vz);
  EXPECT_NEAR(vx, 2.0f / (0.25f * 10.0f), 1e-6f);
  EXPECT_NEAR(vy, 0.0f, 1e-6f);
  EXPECT_NEAR(vz, 0.0f, 1e-6f);
  TRDATA.RETLAYER[1] = 2.0f;
  TRVELOCITY(3.0f, 4.0f, 5.0f, vx, vy, vz);
  EXPECT_NEAR(vx, 0.8f, 1e-6f);  // switch off: ignored
  TRDATA.LRETARD = LTRUE;
  TRVELOCITY(3.0f, 4.0f, 5.0f, vx, vy, vz);
  EXPECT_NEAR(vx, 0.4f, 1e-6f);
  // Above the layers: no velocity.
  TRVELOCITY(3.0f, 4.0f, 15.0f, vx, vy, vz);
  EXPECT_EQ(vx, 0.0f);
  EXPECT_EQ(vz, 0.0f);
}

TEST_F(TraceFlowTest, VerticalVelocityIsLinearBetweenTheFaceFluxes) {
  GVSETUNIFORM(1, 2.0f, 0.0f);
  GVSETRAIN(0.004f, {0, 0}, 1000.0f, 1000.0f, 0.0f);
  const cfloat p(3.0f, 4.0f);
  const float qt = SPLEAK(1, 1, p, 5.0f), qb = SPLEAK(1, 2, p, 5.0f);
  ASSERT_NEAR(qt, -0.004f, 1e-6f);  // the rain enters through the top
  for (const float z : {0.0f, 2.5f, 10.0f}) {
    float vx, vy, vz;
    TRVELOCITY(p.real(), p.imag(), z, vx, vy, vz);
    EXPECT_NEAR(vz, (qb + z / 10.0f * (qt - qb)) / 0.25f, 1e-6f) << z;
  }
}

TEST_F(TraceFlowTest, UnconfinedTopLosesTheHorizontalTerm) {
  RFDATA.RFCONST[1] = 200.0f;  // head below the top
  GVSETUNIFORM(1, 1.0f, 0.0f);
  GVSETRAIN(0.004f, {0, 0}, 1000.0f, 1000.0f, 0.0f);
  const cfloat p(1.0f, 2.0f);
  const float h = SPHEAD(1, p);
  ASSERT_LT(h, 10.0f);
  const cfloat W = SPDISCH(1, p);
  const float qt = SPLEAK(1, 1, p, h);
  float vx, vy, vz;
  TRVELOCITY(p.real(), p.imag(), h * 0.99999f, vx, vy, vz);
  EXPECT_NEAR(vz, (qt - std::norm(W) / (10.0f * h * h)) / 0.25f, 1e-5f);
  EXPECT_NEAR(vx, W.real() / (0.25f * h), 1e-5f);
}

TEST_F(TraceFlowTest, RadialVelocityToAWell) {
  WLADDWELL(1, 1, WLKIND_GIVEN, {0, 0}, 1.0, 100.0, kLabel);
  for (const float r : {2.0f, 10.0f, 40.0f}) {
    float vx, vy, vz;
    TRVELOCITY(r, 0.0f, 5.0f, vx, vy, vz);
    EXPECT_NEAR(vx, -100.0f / (2 * kPi * r * 0.25f * 10.0f), 1e-5f) << r;
    EXPECT_NEAR(vy, 0.0f, 1e-6f);
  }
}

TEST_F(TraceFlowTest, PorosityOfABandHoldingThePoint) {
  GVSETUNIFORM(1, 2.0f, 0.0f);
  lineElement(1, {10, -5}, {10, 5}, TRCRACK, 1.0f, 0.1f);
  lineElement(2, {20, -5}, {20, 5}, TRSINK, 1.0f, 0.0f);
  float vx, vy, vz;
  TRVELOCITY(10.5f, 0.0f, 5.0f, vx, vy, vz);
  EXPECT_NEAR(vx, 2.0f / (0.1f * 10.0f), 1e-5f);  // the crack's porosity
  TRVELOCITY(20.5f, 0.0f, 5.0f, vx, vy, vz);
  EXPECT_NEAR(vx, 0.8f, 1e-6f);  // a line-sink's band: the aquifer's
  TRVELOCITY(11.5f, 0.0f, 5.0f, vx, vy, vz);
  EXPECT_NEAR(vx, 0.8f, 1e-6f);  // outside the band
}

TEST_F(TraceFlowTest, SinkLineCrossingPassesOnlyWithOneSign) {
  GVSETUNIFORM(1, 2.0f, 0.0f);
  lineElement(1, {0, -5}, {0, 5}, TRSINK, 0.0f, 0.0f);
  int n = 0;
  LOGICAL stop = LTRUE;
  EXPECT_TRUE(isTrue(LFTRLINENEAR(LFALSE, -0.3f, 1.0f, 4.0f, 0.3f, 1.0f, 4.0f, n, stop)));
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(isTrue(stop));
  float z1 = 7.0f;
  EXPECT_TRUE(isTrue(TRLINEZ(1, -0.3f, 1.0f, 4.0f, 0.3f, 1.0f, z1)));
  EXPECT_NEAR(z1, 4.0f, 1e-5f);  // the same discharge and thickness on both sides
  // A well on the line: the flow converges on it from both sides.
  WLADDWELL(1, 1, WLKIND_GIVEN, {0, 0}, 0.1, 100.0, kLabel);
  resetTraceMovesForTest();
  EXPECT_TRUE(isTrue(LFTRLINENEAR(LFALSE, -0.3f, 1.0f, 4.0f, 0.3f, 1.0f, 4.0f, n, stop)));
  EXPECT_TRUE(isTrue(stop));
  // Point mode never stops at a sink line.
  EXPECT_TRUE(isTrue(LFTRLINENEAR(LTRUE, 0.1f, 1.0f, 4.0f, 0.1f, 1.0f, 4.0f, n, stop)));
  EXPECT_FALSE(isTrue(stop));
}

TEST_F(TraceFlowTest, LineFinderOrder) {
  lineElement(1, {0, -5}, {0, 5}, TRPASS, 1.0f, 0.0f);
  lineElement(2, {0.5f, -5}, {0.5f, 5}, TRPASS, 1.0f, 0.0f);
  lineElement(3, {3, -5}, {3, 5}, TRCRACK, 0.1f, 0.0f);
  int n = 0;
  LOGICAL stop;
  // Both hold the point at equal distance: the first; strictly nearer: the later one.
  EXPECT_TRUE(isTrue(LFTRLINENEAR(LTRUE, 0.25f, 0.0f, 5.0f, 0.25f, 0.0f, 5.0f, n, stop)));
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(isTrue(stop));
  EXPECT_TRUE(isTrue(LFTRLINENEAR(LTRUE, 0.3f, 0.0f, 5.0f, 0.3f, 0.0f, 5.0f, n, stop)));
  EXPECT_EQ(n, 2);
  // In step mode the crossed element wins over the ones near the end point.
  EXPECT_TRUE(isTrue(LFTRLINENEAR(LFALSE, 3.5f, 0.0f, 5.0f, 0.6f, 0.0f, 5.0f, n, stop)));
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(isTrue(stop));
  EXPECT_FALSE(isTrue(LFTRLINENEAR(LFALSE, 9.5f, 0.0f, 5.0f, 9.0f, 0.0f, 5.0f, n, stop)));
  EXPECT_EQ(n, 0);
}

TEST_F(TraceFlowTest, BandMovesAlongTheStep) {
  lineElement(1, {-8, 0}, {8, 0}, TRSINK, 1.0f, 0.0f);
  TRDATA.MINSTEP = 5.0f;
  const float eps = TRWIDTHTOL();
  // Entering perpendicularly: the end just inside the band at (1 - eps) C.
  float x = 0, y = 0.5f, z = 5;
  TRLINEMOVE(1, 0.0f, 3.0f, 5.0f, x, y, z);
  EXPECT_EQ(x, 0.0f);
  EXPECT_NEAR(y, 1.0f - eps, 1e-5f);
  // Never further than MINSTEP from the start, and along the step.
  TRDATA.MINSTEP = 1.0f;
  x = 1.0f, y = -0.5f, z = 5.0f;
  TRLINEMOVE(1, 0.0f, 3.0f, 5.0f, x, y, z);
  EXPECT_NEAR(std::hypot(x, y - 3.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(std::atan2(y - 3.0f, x), std::atan2(-3.5f, 1.0f), 1e-5f);
  // Leaving through the side line: g measured from (1 + eps) C to the end point.
  TRDATA.MINSTEP = 5.0f;
  const float eps5 = TRWIDTHTOL();
  x = 0, y = 3, z = 5;
  TRLINEMOVE(1, 0.0f, 0.5f, 5.0f, x, y, z);
  EXPECT_NEAR(y, 0.5f + (3.0f - (1.0f + eps5)), 1e-5f);
  // A start at exactly C: to outside and to inside the step is kept.
  for (const float yEnd : {3.0f, 0.5f}) {
    x = 0, y = yEnd, z = 5;
    TRLINEMOVE(1, 0.0f, 1.0f, 5.0f, x, y, z);
    EXPECT_EQ(y, yEnd);
  }
}

TEST_F(TraceFlowTest, CurvilinearFootInvertsTheBend) {
  curveElement(1, {0, 0}, {10, 0}, {0, 0}, 0.0f);
  cfloat Z;
  TRCULOCAL(Z, 1, cfloat(7.0f, 2.0f));
  EXPECT_NEAR(Z.real(), 0.4f, 1e-6f);  // chord coordinate (2z - z1 - z2)/L
  EXPECT_NEAR(Z.imag(), 0.4f, 1e-6f);
  for (const float c : {1e-8f, 1e-4f, 0.01f, 0.1f, 0.4f}) {
    curveElement(2, {0, 0}, {10, 0}, {c, 0}, 10.0f);
    for (const float t : {-0.9f, -0.3f, 0.2f, 0.75f}) {
      cfloat zp(t, 0.0f), foot, upper, lower;
      TRCUFOOT(2, zp, 0.1f, foot, upper, lower);
      const std::complex<double> f(foot);
      EXPECT_NEAR(std::abs(f + double(c) * (f * f - 1.0) - double(t)), 0.0, 1e-6) << c << " " << t;
      // The points offset to either side map onto t +- 0.1i.
      const std::complex<double> u(upper), l(lower);
      EXPECT_NEAR(std::abs(u + double(c) * (u * u - 1.0) - std::complex<double>(t, 0.1)), 0.0, 1e-5);
      EXPECT_NEAR(std::abs(l + double(c) * (l * l - 1.0) - std::complex<double>(t, -0.1)), 0.0, 1e-5);
    }
  }
}

// A layer without pore space (porosity 0 or less, where no band gives one) has no velocity:
// never the infinite or undefined quotient of a discharge by 0.
TEST_F(TraceFlowTest, NoPoreSpaceNoVelocity) {
  GVSETUNIFORM(1, 2.0f, 0.0f);
  for (const double n : {0.0, -0.3}) {
    AQPUTLAYER(1, 0.0, 10.0, 10.0, n, LTRUE);
    float vx = 1.0f, vy = 1.0f, vz = 1.0f;
    TRVELOCITY(3.0f, 4.0f, 5.0f, vx, vy, vz);
    EXPECT_EQ(vx, 0.0f) << n;
    EXPECT_EQ(vy, 0.0f) << n;
    EXPECT_EQ(vz, 0.0f) << n;
  }
}

// A sink captures a step where it meets the element: a step from within the width tolerance on
// one side that crosses is cut on the line; a step from the line itself keeps its end; one that
// stays on its side keeps its end too.
TEST_F(TraceFlowTest, SinkCapturesWhereTheStepMeetsIt) {
  lineElement(1, {-8, 0}, {8, 0}, TRSINK, 1.0f, 0.0f);
  TRDATA.MINSTEP = 5.0f;
  const float tol = TRWIDTHTOL();
  struct Case {
    float y0, y1;  // start and end of a step along x = 2
    float want;    // where the end lies after the cut
  };
  const Case cases[] = {{0.5f * tol, -3.0f, 0.0f},   // just within the tolerance above
                        {-0.5f * tol, 3.0f, 0.0f},   // and below
                        {2.0f * tol, -3.0f, 0.0f},   // just outside it
                        {0.0f, -3.0f, -3.0f},        // from the line itself
                        {3.0f, 0.5f, 0.5f}};         // no crossing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y0);
    double x = 2.0, y = c.y1, z = 5.0;
    TRLINEREACH(1, 2.0f, c.y0, 5.0f, x, y, z);
    EXPECT_EQ(x, 2.0f);
    EXPECT_NEAR(y, c.want, 1e-6f);
  }
}
