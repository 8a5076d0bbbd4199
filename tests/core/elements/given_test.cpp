/*
 * Checks the given flow functions: uniform flow per layer, rain over an elliptical area, and
 * circular ponds. Settings go in through the GVSET and GVADDPOND calls into the shared GVDATA;
 * potential, discharge and vertical flux are then read at single points and compared with closed
 * formulas or central differences. Contributions add up, so a test that wants one of them alone
 * must leave the others unset or zero their rate. Discharge is Qx - iQy, minus the derivative of
 * the potential.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/elements/given.h"
#include "sp_fixture.h"

using namespace core;

class GivenTest : public SpTest {};

namespace {

cfloat omega(int layer, cfloat z) {
  cfloat o;
  GVOMEGA(o, layer, z);
  return o;
}
cfloat disch(int layer, cfloat z) {
  cfloat w;
  GVDISCH(w, layer, z);
  return w;
}

}  // namespace

TEST_F(GivenTest, UniformFlowPerLayer) {
  // The potential is -Q exp(-i angle) z. At 90 degrees the exponential is -i, which gives 5iz =
  // -5y + 5ix.
  GVSETUNIFORM(1, 5.0f, 90.0f);
  GVSETUNIFORM(2, 2.0f, 0.0f);
  for (const cfloat z : {cfloat(0, 0), cfloat(3, 7), cfloat(-20, 4)}) {
    EXPECT_NEAR(omega(1, z).real(), -5.0f * z.imag(), 1e-5f) << z;  // Phi = -5y
    EXPECT_NEAR(omega(1, z).imag(), 5.0f * z.real(), 1e-5f) << z;
    EXPECT_TRUE(Near(disch(1, z), cfloat(0, -5), 1e-6)) << z;       // Qy = 5
    EXPECT_TRUE(Near(omega(2, z), cfloat(-2.0f * z), 1e-6)) << z;
    EXPECT_TRUE(Near(disch(2, z), cfloat(2, 0), 0)) << z;
    EXPECT_EQ(omega(3, z), cfloat(0, 0));
    EXPECT_EQ(GVLEAK(1, 1, z, 0.0f), 0.0f);  // no vertical flux
  }
  double q0, angle;
  GVGETUNIFORM(1, q0, angle);
  EXPECT_EQ(q0, 5.0);
  EXPECT_EQ(angle, 90.0);
  EXPECT_EQ(GVDATA.UNIFFACTOR[1], std::exp(cfloat(0.0f, -90.0f * 0.0174532924f)));
}

TEST_F(GivenTest, IsotropicRainWhateverTheAngle) {
  const float n = 0.002f;
  const cfloat zc(10.0f, -5.0f);
  for (float angle : {0.0f, 37.0f}) {
    // With equal axes both their length and the angle drop out, leaving -(N/4) d^2. At (13, -1)
    // the distance is 5, so the potential is -0.0005 * 25 = -0.0125.
    GVSETRAIN(n, zc, 3.0f, 3.0f, angle);
    for (const cfloat z : {cfloat(10, -5), cfloat(13, -1), cfloat(-7, 20)}) {
      const cfloat d = z - zc;
      EXPECT_NEAR(omega(1, z).real(), -(n / 4) * std::norm(d), 1e-6f * (1 + std::norm(d)))
          << angle << " " << z;
      EXPECT_EQ(omega(1, z).imag(), 0.0f);
      EXPECT_TRUE(Near(disch(1, z), cfloat((n / 2) * std::conj(d)), 1e-7)) << angle << " " << z;
      EXPECT_EQ(GVLEAK(1, 1, z, 0.0f), -n);
      EXPECT_EQ(GVLEAK(1, 2, z, 0.0f), 0.0f);
      EXPECT_EQ(omega(2, z), cfloat(0, 0));  // rain acts on layer 1 only
    }
  }
}

TEST_F(GivenTest, ElongatedRainFollowsItsAxes) {
  // A = 2 along the y axis (90 degrees), B = 1: Phi = -(N/2)(B^2 t^2 + A^2 u^2)/(A^2 + B^2) with
  // t = dy and u = -dx.
  GVSETRAIN(0.01f, {0, 0}, 2.0f, 1.0f, 90.0f);
  const cfloat z(3.0f, 2.0f);
  // Here t = 2 and u = -3, so the value is -0.005 * (4 + 36) / 5 = -0.04.
  EXPECT_NEAR(omega(1, z).real(), -(0.01f / 2) * (4.0f + 4 * 9.0f) / 5, 1e-6f);
  double n, a, b, angle;
  cdouble c;
  GVGETRAINAREA(n, c, a, b, angle);
  EXPECT_NEAR(n, 0.01, 1e-9);
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 1.0);
  EXPECT_NEAR(angle, 90.0, 1e-4);
}

TEST_F(GivenTest, DischargeIsMinusTheDerivativeOfThePotential) {
  GVSETUNIFORM(1, 1.5f, 20.0f);
  GVSETRAIN(0.003f, {4, 4}, 2.0f, 5.0f, 30.0f);
  GVADDPOND({0, 0}, 10.0f, 0.001f);
  GVADDPOND({30, 0}, 4.0f, -0.002f);
  const float h = 0.01f;
  // The points lie inside the first pond, outside both, inside the second, and outside both again,
  // so both pond formulas are used.
  for (const cfloat z : {cfloat(3, 4), cfloat(12, -9), cfloat(31, 1), cfloat(50, 40)}) {
    // Only the real part is differenced: rain and the inside of a pond have no stream function, so
    // the imaginary part says nothing about the flow there.
    const float qx = -(omega(1, z + cfloat(h, 0)).real() - omega(1, z - cfloat(h, 0)).real()) / (2 * h);
    const float qy = -(omega(1, z + cfloat(0, h)).real() - omega(1, z - cfloat(0, h)).real()) / (2 * h);
    EXPECT_TRUE(Near(disch(1, z), cfloat(qx, -qy), 2e-3)) << z;
  }
}

TEST_F(GivenTest, PondInsideOutsideAndOnTheRim) {
  const float n = 0.001f, r = 10.0f;
  const cfloat zc(5.0f, 5.0f);
  GVSETRAIN(0.0004f, {0, 0}, 1.0f, 1.0f, 0.0f);
  ASSERT_TRUE(GVADDPOND(zc, r, n));
  GVDATA.RAINN = 0.0f;  // potential of the pond alone
  // Inside, the potential is -N (R^2 - r^2) / 4, at the centre -0.001 * 100 / 4 = -0.025. A
  // positive pond rate counts with the opposite sign to rain.
  EXPECT_FLOAT_EQ(omega(1, zc).real(), -0.025f);
  EXPECT_FLOAT_EQ(omega(1, zc + cfloat(0, 5)).real(), -n * (r * r - 25) / 4);
  // Outside: (N R^2 / 2) log((z - zc)/R).
  const cfloat out = zc + cfloat(-20, 0);
  EXPECT_NEAR(omega(1, out).real(), n * r * r / 2 * std::log(2.0f), 1e-6f);
  EXPECT_NEAR(omega(1, out).imag(), n * r * r / 2 * 3.14159265f, 1e-5f);
  EXPECT_TRUE(Near(disch(1, out), cfloat(-(n * r * r / 2) / -20.0f, 0), 1e-7));
  EXPECT_TRUE(Near(disch(1, zc + cfloat(2, 4)), cfloat(-1.0f * n, 2.0f * n), 1e-9));
  // On the rim: the outside formula (Phi 0) and not inside for the flux.
  const cfloat rim = zc + cfloat(r, 0);
  // Both formulas give 0 here, log 1 outside and R^2 - r^2 inside, so the potential is continuous
  // while the vertical flux jumps.
  EXPECT_NEAR(omega(1, rim).real(), 0.0f, 1e-7f);
  GVDATA.RAINN = 0.0004f;
  EXPECT_FLOAT_EQ(GVLEAK(1, 1, zc, 0.0f), n - 0.0004f);
  EXPECT_FLOAT_EQ(GVLEAK(1, 1, rim, 0.0f), -0.0004f);
  EXPECT_EQ(GVLEAK(2, 2, zc, 0.0f), 0.0f);
  EXPECT_EQ(omega(2, zc), cfloat(0, 0));
  // A second, overlapping pond adds its rate where both cover the point.
  ASSERT_TRUE(GVADDPOND(zc + cfloat(3, 0), 5.0f, 0.003f));
  // The point is 3 from the second centre, within its radius of 5: 0.001 + 0.003 - 0.0004 =
  // 0.0036.
  EXPECT_FLOAT_EQ(GVLEAK(1, 1, zc, 0.0f), n + 0.003f - 0.0004f);
}

TEST_F(GivenTest, PondTableLimitAndReset) {
  for (int i = 1; i <= MAXPONDS; ++i) ASSERT_TRUE(GVADDPOND({float(i), 0}, 1.0f, 0.5f));
  // A full table refuses the pond by returning false and leaves the count as it was.
  EXPECT_FALSE(GVADDPOND({99, 0}, 1.0f, 0.5f));
  EXPECT_EQ(GVGETNPOND(), MAXPONDS);
  GVSETUNIFORM(4, 1.0f, 45.0f);
  GVSETRAIN(1.0f, {1, 1}, 2.0f, 3.0f, 10.0f);
  GVRESET();
  EXPECT_EQ(GVGETNPOND(), 0);
  cdouble c;
  double radius, rate;
  GVGETPOND(3, c, radius, rate);  // beyond the count: old centre and radius, rate 0
  EXPECT_EQ(c, cdouble(3, 0));
  EXPECT_EQ(radius, 1.0);
  EXPECT_EQ(rate, 0.0);
  GVGETPOND(21, c, radius, rate);
  EXPECT_EQ(c, cdouble(0, 0));
  double n, a, b, angle;
  GVGETRAINAREA(n, c, a, b, angle);
  EXPECT_EQ(n, 0.0);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 1.0);
  EXPECT_EQ(angle, 0.0);
  // Strength 0 and angle 0 give the factor exp(0) = 1, not 0.
  EXPECT_EQ(GVDATA.UNIFFACTOR[4], cfloat(1, 0));
  EXPECT_EQ(omega(1, {7, 7}), cfloat(0, 0));
  EXPECT_EQ(omega(4, {7, 7}), cfloat(0, 0));
}

TEST_F(GivenTest, LayoutDrawsThePondsInLayerOne) {
  GVADDPOND({1, 2}, 3.0f, 0.1f);
  GVADDPOND({-4, 5}, 6.0f, 0.1f);
  GVSETRAIN(1.0f, {0, 0}, 1.0f, 1.0f, 0.0f);
  // Reads the drawing afresh at each call and keeps only circles, so other drawing operations do
  // not affect the count.
  auto circles = [&] {
    std::vector<host::DrawOp> out;
    for (const auto& op : host().drawing)
      if (op.kind == host::DrawOp::Circle) out.push_back(op);
    return out;
  };
  GVLAYOUT(2);
  EXPECT_TRUE(circles().empty());
  GVLAYOUT(1);
  const auto c = circles();
  // The rain area is set as well but adds no circle.
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].x, 1.0);
  EXPECT_EQ(c[0].y, 2.0);
  EXPECT_EQ(c[1].x, -4.0);
}
