#include <gtest/gtest.h>

#include <cmath>

#include "core/elements/given.h"
#include "core/elements/ndisch.h"
#include "core/elements/superposition.h"
#include "sp_fixture.h"

using namespace core;

class NdischTest : public SpTest {};

TEST_F(NdischTest, UniformFlowAcrossAUnitSegment) {
  GVSETUNIFORM(1, 1.0f, 90.0f);  // Qx = 0, Qy = 1
  float error = -1.0f;
  EXPECT_NEAR(SPNDISCH(1, {0, 0}, {1, 0}, 1e-5f, 0.01f, error, 40), 1.0f, 1e-6f);
  EXPECT_EQ(error, 0.0f);
  EXPECT_NEAR(SPNDISCH(1, {1, 0}, {0, 0}, 1e-5f, 0.01f, error, 40), -1.0f, 1e-6f);
  EXPECT_EQ(error, 0.0f);
  // Along the flow nothing crosses.
  EXPECT_NEAR(SPNDISCH(1, {0, 0}, {0, 3}, 1e-5f, 0.01f, error, 40), 0.0f, 1e-6f);
}

TEST_F(NdischTest, PondOutflowConvergesToTheSubtendedShare) {
  // A pond at the origin takes N pi R^2; a segment at x = 15 from y = -10 to 10 sees the share
  // 2 atan(10/15) / (2 pi) of it, crossing from its right side to its left.
  GVADDPOND({0, 0}, 10.0f, 0.001f);
  const float exact = 0.001f * 100.0f * std::atan(10.0f / 15.0f);
  float error = 0.0f;
  const float q = SPNDISCH(1, {15, -10}, {15, 10}, 1e-5f, 1e-4f, error, 40);
  EXPECT_NEAR(q, exact, 2e-4f * exact);
  EXPECT_LT(error, 1e-4f);
}

// A tolerance that is never met ends after 20 passes however many the caller allows.
TEST_F(NdischTest, PassesStopAtTwentyWhateverTheCallerAllows) {
  GVADDPOND({0, 0}, 10.0f, 0.001f);
  const float exact = 0.001f * 100.0f * std::atan(10.0f / 15.0f);
  float error20 = 0.0f, error40 = 0.0f;
  const float q20 = SPNDISCH(1, {15, -10}, {15, 10}, 1e-5f, 0.0f, error20, 20);
  const float q40 = SPNDISCH(1, {15, -10}, {15, 10}, 1e-5f, 0.0f, error40, 40);
  EXPECT_EQ(q40, q20);
  EXPECT_EQ(error40, error20);
  EXPECT_NEAR(q40, exact, 2e-5f * exact);
}

TEST_F(NdischTest, OnePassTakesTheMidpointOnTheShiftedSegment) {
  GVADDPOND({0, 0}, 10.0f, 0.001f);
  const cfloat z1(15, -10), z2(15, 10);
  const cdouble delta(0, 20);
  auto f = [&](cfloat z) {
    const cfloat w = SPDISCH(1, z);
    return -(cdouble(w.real(), w.imag()) * delta).imag();
  };
  // The interior point lies 0.5 segment lengths to the left: at (5, 0).
  const double t0 = 0.5 * (f(z1) + f(z2));
  const double t1 = (0.5 * (f(z1) + f(z2)) + f({5, 0})) / 2;
  for (int m : {1, 0, -3}) {
    float error = 0.0f;
    const float q = SPNDISCH(1, z1, z2, 0.5f, 1e-6f, error, m);
    EXPECT_NEAR(q, t1, 1e-7) << m;
    EXPECT_NEAR(error, std::fabs(t1 - t0) / std::fabs(t1), 1e-5) << m;
  }
}

TEST_F(NdischTest, LeakageErrorWithoutAquitardDataIsZero) {
  GVSETRAIN(0.01f, {0, 0}, 1.0f, 1.0f, 0.0f);  // the elements give a flux on boundary 1
  ASSERT_NE(SPLEAKD(1, 1, {2, 2}, 0.0), 0.0);
  EXPECT_EQ(SPLEAKERR(1, 1, {2, 2}, 0.0), 0.0);
  EXPECT_EQ(SPLEAKERR(1, 2, {2, 2}, 0.0), 0.0);
}
