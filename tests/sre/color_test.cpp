/*
 * Checks the conversion between sRGB and linear colour in both directions, and exact comparison of
 * colours. Both directions join a straight segment near zero to a power curve, so the cases sit on
 * and around the joint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sre/Color.h"

TEST(Color, ToLinearAndBack) {
  struct Case {
    float srgb;
    float linear;
    float tolerance;
  };
  const Case cases[] = {
      {0.5f, 0.2140f, 1e-4f},
      {0.04045f, 0.0031308f, 1e-7f},  // the straight segment, at its upper end
      {0.0f, 0.0f, 0.0f},
      {1.0f, 1.0f, 1e-6f},
      {-0.5f, -0.5f / 12.92f, 1e-7f},  // outside the range: converted as it is
  };
  for (const Case& c : cases) {
    // Equal colour channels show that all three take the same curve, while alpha must come back as
    // the 0.5 put in.
    sre::Color colour(c.srgb, c.srgb, c.srgb, 0.5f);
    glm::vec4 lin = colour.toLinear();
    EXPECT_NEAR(lin.x, c.linear, c.tolerance) << c.srgb;
    EXPECT_EQ(lin.x, lin.y);
    EXPECT_EQ(lin.x, lin.z);
    EXPECT_EQ(lin.w, 0.5f);
  }
  sre::Color back;
  back.setFromLinear(sre::Color(0.5f, 0.5f, 0.5f, 0.5f).toLinear());
  EXPECT_NEAR(back.r, 0.5f, 1e-4f);
  EXPECT_EQ(back.a, 0.5f);
}

TEST(Color, FromLinearTakesThePowerSegmentAtItsThreshold) {
  sre::Color c;
  // Red lies exactly on the threshold and green just below it, so the two channels take different
  // segments.
  c.setFromLinear({0.0031308f, 0.0031307f, 0.0f, 1.0f});
  EXPECT_NEAR(c.r, 0.040454f, 2e-6f);  // power segment, not 12.92 * c = 0.040450
  EXPECT_GT(c.r, 0.040452f);
  EXPECT_NEAR(c.g, 0.0031307f * 12.92f, 1e-7f);
}

TEST(Color, FromLinearClampsColourButNotAlpha) {
  sre::Color c;
  // Red is raised to 0 and green lowered to 1, while alpha keeps its 7. Blue is in range: 1.055 *
  // 0.5^(1/2.4) - 0.055 = 0.7354.
  c.setFromLinear({-1.0f, 2.0f, 0.5f, 7.0f});
  EXPECT_EQ(c.r, 0.0f);
  EXPECT_NEAR(c.g, 1.0f, 1e-4f);
  EXPECT_NEAR(c.b, 0.7354f, 1e-4f);
  EXPECT_EQ(c.a, 7.0f);
}

TEST(Color, EqualityIsExact) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  sre::Color withNan(0.1f, nan, 0.3f, 1.0f);
  // NaN is unequal to itself, so a colour holding one differs even from itself.
  EXPECT_FALSE(withNan == withNan);
  EXPECT_FALSE(sre::Color(0.1f, 0.2f, 0.3f, 1.0f) == sre::Color(0.1f, 0.2f, 0.3f, 0.5f));
  // nextafter gives the adjacent float, the smallest difference that an exact comparison must
  // notice.
  EXPECT_FALSE(sre::Color(0.1f, 0.2f, 0.3f, 1.0f) ==
               sre::Color(std::nextafter(0.1f, 1.0f), 0.2f, 0.3f, 1.0f));
  EXPECT_TRUE(sre::Color(0.1f, 0.2f, 0.3f, 1.0f) == sre::Color(0.1f, 0.2f, 0.3f, 1.0f));
}
