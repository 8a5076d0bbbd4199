/*
 * Checks the SP functions (potential, discharge, leakage, head) against values worked out by hand.
 * The tests write model state straight into globals such as RFDATA, AQDATA and MODELSTATE or
 * through the GV and AQ setters, then compare the sums at chosen points. A full sum is the given
 * elements plus the layer's reference constant, and heads follow from its real part. Many checks
 * run under both settings of a global switch that selects direct or superblock summation, and
 * these must agree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/superposition.h"
#include "core/elements/testhooks.h"
#include "core/shell/modelstate.h"
#include "sp_fixture.h"

using namespace core;

namespace {

// Runs both branches of the sums: direct and superblock.
void inBothModes(const std::function<void(const char*)>& check) {
  // The switch is global and outlasts each call, so it is left at -1 rather than at the last mode
  // tried.
  spForceSuperblocksForTest(0);
  check("direct");
  spForceSuperblocksForTest(1);
  check("superblocks");
  spForceSuperblocksForTest(-1);
}

}  // namespace

// With no elements the potential is the layer's own constant at every point, and its derivatives
// vanish. 7.5 and -3 are exact in single precision, so exact equality can be asked.
TEST_F(SpTest, EmptyModelGivesTheReferenceConstantOnly) {
  RFDATA.RFCONST[1] = 7.5f;
  RFDATA.RFCONST[2] = -3.0f;
  inBothModes([](const char* mode) {
    for (const cdouble z : {cdouble(0, 0), cdouble(123.5, -40.25)}) {
      EXPECT_EQ(SPOMEGAD(1, z), cdouble(7.5, 0)) << mode;
      EXPECT_EQ(SPOMEGAD(2, z), cdouble(-3.0, 0)) << mode;
      EXPECT_EQ(SPOMEGA(1, cfloat(z)), cfloat(7.5f, 0)) << mode;
      EXPECT_EQ(SPPHI(2, cfloat(z)), -3.0f) << mode;
      EXPECT_EQ(SPPSI(1, cfloat(z)), 0.0f) << mode;
      EXPECT_EQ(SPOMEGAGIVEND(1, z), cdouble(0, 0)) << mode;
      EXPECT_EQ(SPDISCHD(1, z), cdouble(0, 0)) << mode;
      EXPECT_EQ(SPDISCH(1, cfloat(z)), cfloat(0, 0)) << mode;
      EXPECT_EQ(SPLEAKD(1, 1, z, 0.0), 0.0) << mode;
      EXPECT_EQ(SPLEAK(1, 2, cfloat(z), 0.0f), 0.0f) << mode;
    }
  });
}

TEST_F(SpTest, GivenSumsLeaveOutTheSolvedPartsAndIgnoreSuperblocks) {
  RFDATA.RFCONST[1] = 100.0f;
  GVSETUNIFORM(1, 2.0f, 0.0f);  // Omega = -2z
  GVSETRAIN(0.004f, {0, 0}, 1.0f, 1.0f, 0.0f);
  const cdouble z(3.0, 4.0);
  // With N = 0.004 and |z|^2 = 9 + 16 = 25 this is -0.025, so the given potential is -6.025 - 8i.
  const double rain = -0.001 * 25.0;  // -(N/4) |z|^2
  inBothModes([&](const char* mode) {
    EXPECT_TRUE(Near(SPOMEGAGIVEND(1, z), cdouble(-6.0 + rain, -8.0), 1e-5)) << mode;
    EXPECT_TRUE(Near(SPOMEGAGIVEN(1, cfloat(z)), cfloat(-6.0f + float(rain), -8.0f), 1e-5))
        << mode;
    // The full sum differs from the given one only by the constant: 100 - 6.025 = 93.975.
    EXPECT_TRUE(Near(SPOMEGAD(1, z), cdouble(94.0 + rain, -8.0), 1e-5)) << mode;
    // W = 2 + (N/2) conj(z); the rain has a vertical flux -N on the top of layer 1.
    EXPECT_TRUE(Near(SPDISCHGIVEND(1, z), cdouble(2.006, -0.008), 1e-6)) << mode;
    // A constant has no derivative, so the full discharge equals the given one: 2 + 0.002 (3 - 4i)
    // = 2.006 - 0.008i.
    EXPECT_TRUE(Near(SPDISCHD(1, z), cdouble(2.006, -0.008), 1e-6)) << mode;
    EXPECT_NEAR(SPLEAKGIVEND(1, 1, z, 0.0), -0.004, 1e-9) << mode;
    EXPECT_NEAR(SPLEAKGIVEN(1, 1, cfloat(z), 0.0f), -0.004f, 1e-9f) << mode;
    EXPECT_NEAR(SPLEAKD(1, 1, z, 0.0), -0.004, 1e-9) << mode;
  });
  // The same given sum whatever the switch.
  spForceSuperblocksForTest(0);
  const cdouble off = SPOMEGAGIVEND(1, z);
  spForceSuperblocksForTest(1);
  EXPECT_EQ(SPOMEGAGIVEND(1, z), off);
}

TEST_F(SpTest, PropertyPolygonConstantsEnterBothBranches) {
  const int poly = AQADDPOLY(1, rect(0, 0, 100, 100, "ZONE"));
  AQADDDATA(1, 1, poly, 4.0, {1, 1});  // k 4 inside, 1 outside
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  // The reference point lies outside the polygon. It is placed before AQSETCONST, and the
  // polygon's constant is read only after that call.
  PutRfPoint(1, 5.0, {200, 200}, LTRUE);
  AQSETCONST();
  const double c = AQDATA.AQPOLYCONST[poly];
  // With a zero constant the checks below would pass even if a branch left it out.
  ASSERT_NE(c, 0.0);
  RFDATA.RFCONST[1] = 30.0f;
  GVSETUNIFORM(1, 1.0f, 0.0f);
  const cdouble inside(50, 50), outside(150, 50);
  spForceSuperblocksForTest(0);
  // The flow gives -x, so the potential is 30 - 50 + c inside, while outside it is 30 - 150 = -120
  // without c.
  EXPECT_NEAR(SPPHID(1, inside), 30.0 - 50.0 + c, 1e-4);
  EXPECT_NEAR(SPOMEGAD(1, inside).imag(), -50.0, 1e-4);
  // The polygon's constant belongs to the given sum, but the reference constant 30 does not.
  EXPECT_NEAR(SPOMEGAGIVEND(1, inside).real(), -50.0 + c, 1e-4);
  EXPECT_NEAR(SPPHID(1, outside), 30.0 - 150.0, 1e-4);
  EXPECT_EQ(SPDISCHD(1, inside), cdouble(1, 0));
  spForceSuperblocksForTest(1);
  EXPECT_NEAR(SPPHID(1, inside), 30.0 - 50.0 + c, 1e-4);
  EXPECT_NEAR(SPPHID(1, outside), 30.0 - 150.0, 1e-4);
  EXPECT_NEAR(SPOMEGAGIVEND(1, inside).real(), -50.0 + c, 1e-4);
  EXPECT_EQ(SPDISCHD(1, inside), cdouble(1, 0));
}

TEST_F(SpTest, SinglePrecisionPointGivesTheDoubleSumRoundedOnce) {
  RFDATA.RFCONST[1] = 1000.0f;
  GVSETUNIFORM(1, 3.0f, 30.0f);
  GVADDPOND({10.0f, 0.0f}, 5.0f, 0.01f);
  const cfloat z(17.3f, 2.9f);
  // Widened from the single-precision values: 17.3 written as a double is another point, and the
  // exact comparisons below would then compare sums at different places.
  const cdouble zd(z.real(), z.imag());
  const cdouble w = SPOMEGAD(1, zd);
  EXPECT_EQ(SPOMEGA(1, z), cfloat(float(w.real()), float(w.imag())));
  EXPECT_EQ(SPPHI(1, z), float(SPPHID(1, zd)));
  const cdouble q = SPDISCHD(1, zd);
  EXPECT_EQ(SPDISCH(1, z), cfloat(float(q.real()), float(q.imag())));
}

TEST_F(SpTest, OnlyFullPotentialEvaluationsAdvanceTheCounter) {
  RFDATA.RFCONST[1] = 60.0f;  // confined head 11 in layer 1 (k 1, H 10, base 0)
  const cfloat z(1.0f, 2.0f);
  const cdouble zd(1.0, 2.0);
  struct Case {
    // The expected rise of the counter for one call; 2 would mean that the potential was summed
    // twice.
    const char* name;
    std::function<void()> call;
    int advance;
  } cases[] = {
      {"SPOMEGA", [&] { SPOMEGA(1, z); }, 1},
      {"SPOMEGAD", [&] { SPOMEGAD(1, zd); }, 1},
      {"SPPHI", [&] { SPPHI(1, z); }, 1},
      {"SPPHID", [&] { SPPHID(1, zd); }, 1},
      {"SPPSI", [&] { SPPSI(1, z); }, 1},
      {"SPHEAD", [&] { SPHEAD(1, z); }, 1},
      {"SPHEADD", [&] { SPHEADD(1, zd); }, 1},
      {"SPHEADZD", [&] { SPHEADZD(1, zd, 3.0); }, 1},
      {"SPSURF", [&] { SPSURF(1, z); }, 1},
      {"SPSURFD", [&] { SPSURFD(1, zd); }, 1},
      {"SPHEADERRD", [&] { SPHEADERRD(1, zd); }, 1},
      {"SPOMEGAGIVEN", [&] { SPOMEGAGIVEN(1, z); }, 0},
      {"SPOMEGAGIVEND", [&] { SPOMEGAGIVEND(1, zd); }, 0},
      {"SPDISCH", [&] { SPDISCH(1, z); }, 0},
      {"SPDISCHD", [&] { SPDISCHD(1, zd); }, 0},
      {"SPDISCHGIVEND", [&] { SPDISCHGIVEND(1, zd); }, 0},
      {"SPLEAK", [&] { SPLEAK(1, 1, z, 0.0f); }, 0},
      {"SPLEAKD", [&] { SPLEAKD(1, 1, zd, 0.0); }, 0},
      {"SPLEAKGIVEN", [&] { SPLEAKGIVEN(1, 1, z, 0.0f); }, 0},
      {"SPLEAKGIVEND", [&] { SPLEAKGIVEND(1, 1, zd, 0.0); }, 0},
      {"SPMHEAD", [&] { SPMHEAD(1, zd); }, 0},
      {"SPPHIZERO", [&] { SPPHIZERO(1, z); }, 0},
  };
  for (const auto& c : cases) {
    for (int sb : {0, 1}) {
      spForceSuperblocksForTest(sb);
      // Only the difference counts, since the counter runs on from case to case.
      const int before = GETNEVAL();
      c.call();
      EXPECT_EQ(GETNEVAL() - before, c.advance) << c.name << " superblocks " << sb;
    }
  }
}

TEST_F(SpTest, HeadSurfaceAndHeadError) {
  // Layer 1: k 1, H 10, base 0, so 1/2 k H^2 = 50.
  const cdouble z(5.0, 5.0);
  // A potential of at least 50 means confined flow, where the potential is k H h - 1/2 k H^2;
  // solved for h this gives 11.
  RFDATA.RFCONST[1] = 60.0f;  // confined: (60 + 50) / 10
  EXPECT_DOUBLE_EQ(SPHEADD(1, z), 11.0);
  EXPECT_EQ(SPHEAD(1, cfloat(z)), 11.0f);
  // The surface is the lower of head and layer top: 10 here, but 5 in the unconfined case below.
  EXPECT_DOUBLE_EQ(SPSURFD(1, z), 10.0);  // not above the top
  EXPECT_EQ(SPSURF(1, cfloat(z)), 10.0f);
  EXPECT_DOUBLE_EQ(SPHEADERRD(1, z), 11.0);  // no measured heads: 0
  EXPECT_EQ(SPMHEAD(1, z), 0.0);
  // Without variable density the head at an elevation is the same head.
  EXPECT_DOUBLE_EQ(SPHEADZD(1, z, 2.0), 11.0);
  RFDATA.RFCONST[1] = 12.5f;  // unconfined: sqrt(2 * 12.5)
  EXPECT_DOUBLE_EQ(SPHEADD(1, z), 5.0);
  EXPECT_DOUBLE_EQ(SPSURFD(1, z), 5.0);
  // A negative potential has no real root for the unconfined head, so the base elevation, 0, is
  // returned.
  RFDATA.RFCONST[1] = -4.0f;  // dry: the base
  EXPECT_DOUBLE_EQ(SPHEADD(1, z), 0.0);
  EXPECT_EQ(SPPHIZERO(1, cfloat(z)), 0.0f);
  EXPECT_EQ(SPPHIZEROD(1, z), 0.0);
}

TEST_F(SpTest, HeadInALayerWithoutPropertiesStops) {
  AQPUTLAYER(2, 0.0, 1.0, 10.0, 0.3, LTRUE);
  // Written after AQPUTLAYER, which would otherwise put its own conductivity back. No head can be
  // derived from a potential when k is 0.
  AQDATA.KLAYER[2] = 0.0;  // as a layer whose conductivity was never entered
  RFDATA.RFCONST[2] = 1.0f;
  EXPECT_THROW(SPHEADD(2, {0, 0}), host::FatalStop);
}

TEST_F(SpTest, ModelStateGetters) {
  MODELSTATE.ILAYER = 3;
  MODELSTATE.LUPPER = LTRUE;
  EXPECT_EQ(GETCURLAYER(), 3);
  EXPECT_EQ(GETLEAKBND(), 3);
  EXPECT_EQ(LFUPPERBND(), LTRUE);
  MODELSTATE.LUPPER = LFALSE;
  // Boundaries are numbered from the top: layer 3 has boundary 3 above it and 4 below, so clearing
  // LUPPER adds one.
  EXPECT_EQ(GETLEAKBND(), 4);
  EXPECT_EQ(LFUPPERBND(), LFALSE);
  MODELSTATE.USA = LFALSE;
  EXPECT_EQ(LFUSA(), LFALSE);
}
