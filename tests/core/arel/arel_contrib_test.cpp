#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>
#include <complex>
#include <numbers>

#include "arel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/arel/arcontrib.h"
#include "core/arel/arinfl.h"
#include "core/elements/superposition.h"

using namespace core;

namespace {

using cd = std::complex<double>;
const std::initializer_list<cd> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::initializer_list<cd> kRight = {{10, 0}, {20, 0}, {20, 10}, {10, 10}};

}  // namespace

// Top elements add, bottom ones subtract, a leaky element of bed j subtracts in layer j and adds
// in layer j + 1; the LEAK members sum the strengths of the elements containing the point.
TEST_F(ArelTest, SignsOfTopBottomAndBedElements) {
  AQCHKLAYER(3);
  const cfloat z(13, 4), inside(5, 5);
  add(ARK_GIVEN, 1, 1, kSquare, {.sigma = 0.25});
  const cfloat top = AROMEGAGIVEN(1, z), wtop = ARDISCHGIVEN(1, z);
  cfloat unit;
  ARINFL(unit, z, 1);
  EXPECT_EQ(top, 0.25f * unit);
  ARRESETGUI();
  add(ARK_GIVEN, 1, 2, kSquare, {.sigma = 0.25});
  EXPECT_EQ(AROMEGAGIVEN(1, z), -top);
  EXPECT_EQ(ARDISCHGIVEN(1, z), -wtop);

  ARRESETGUI();
  add(ARK_LEAKY, 2, 2, kSquare);  // bed 2, between layers 2 and 3
  ARDATA.ARVAL[1][ARV_SIGMA] = 0.5f;
  EXPECT_EQ(AROMEGADEP(3, z), -AROMEGADEP(2, z));
  EXPECT_EQ(ARDISCHDEP(3, z), -ARDISCHDEP(2, z));
  EXPECT_EQ(AROMEGADEP(1, z), cfloat());
  ARINFL(unit, z, 1);
  EXPECT_EQ(AROMEGADEP(3, z), 0.5f * unit);
  // The bed is the bottom of layer 2 and the top of layer 3: upward flux 0.5 from both sides.
  EXPECT_EQ(ARLEAKDEP(2, 3, inside, 0.0f), 0.5f);
  EXPECT_EQ(ARLEAKDEP(3, 3, inside, 0.0f), 0.5f);
  EXPECT_EQ(ARLEAKDEP(2, 2, inside, 0.0f), 0.0f);
  EXPECT_EQ(ARLEAKDEP(2, 3, z, 0.0f), 0.0f);

  // Two given elements sharing a side: a point on it counts both.
  ARRESETGUI();
  add(ARK_GIVEN, 1, 2, kSquare, {.sigma = 0.125});
  add(ARK_GIVEN, 1, 2, kRight, {.sigma = 0.25});
  EXPECT_EQ(ARLEAKGIVEN(1, 2, cfloat(10, 5), 0.0f), 0.375f);
  EXPECT_EQ(ARLEAKGIVEN(1, 2, cfloat(15, 5), 0.0f), 0.25f);
  EXPECT_EQ(ARLEAKGIVEN(1, 1, cfloat(15, 5), 0.0f), 0.0f);  // the top of layer 1 has none
  EXPECT_EQ(ARLEAKGIVEN(2, 2, cfloat(15, 5), 0.0f), 0.0f);  // nor the top of layer 2
}

TEST_F(ArelTest, EmptyFamilyContributesNothing) {
  const cfloat z(1, 2);
  EXPECT_EQ(AROMEGAGIVEN(1, z), cfloat());
  EXPECT_EQ(AROMEGADEP(1, z), cfloat());
  EXPECT_EQ(ARDISCHGIVEN(1, z), cfloat());
  EXPECT_EQ(ARDISCHDEP(1, z), cfloat());
  EXPECT_EQ(ARLEAKGIVEN(1, 1, z, 0.0f), 0.0f);
  EXPECT_EQ(ARLEAKDEP(1, 2, z, 0.0f), 0.0f);
}

// Uniform infiltration N over a square of half-width a on a confined layer (T = 100):
// h(0) - h(r) = (2 a^2 N/(pi T)) (ln(r/a) - ln 2/2 + 3/2 - pi/4) for r >> a.
TEST_F(ArelTest, SquareRechargeAreaRaisesTheHeadAsTheClosedForm) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU"});
  add(ARK_GIVEN, 1, 1, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, {.sigma = -0.001});
  const double a = 100, N = 0.001, T = 100, r = 10000, pi = std::numbers::pi;
  const double want = 2 * a * a * N / (pi * T) * (std::log(r / a) - std::log(2.0) / 2 + 1.5 - pi / 4);
  EXPECT_NEAR(want, 0.316604, 1e-6);
  auto phi = [](cd z) { return SPPHID(1, z); };
  EXPECT_NEAR((phi({0, 0}) - phi({r, 0})) / T, want, 1e-5 * want);
  EXPECT_NEAR((phi({0, 0}) - phi({50, 0})) / T, 0.0063328, 1e-5 * 0.0063328);
}

// The real-part members equal the real parts of the complex ones bit for bit: points inside,
// on sides and corners, near (within the far radius) and far; top, bottom and bed elements.
TEST_F(ArelTest, RealPartsEqualTheComplexSums) {
  AQCHKLAYER(3);
  add(ARK_GIVEN, 1, 1, kSquare, {.sigma = 0.25});
  add(ARK_GIVEN, 1, 2, kRight, {.sigma = -0.5});
  worked({30, -5});
  add(ARK_LEAKY, 1, 1, {{-30, 0}, {-20, 0}, {-20, 10}, {-30, 10}});
  ARDATA.ARVAL[4][ARV_SIGMA] = 0.75f;
  std::vector<cfloat> points = {{5, 5}, {0, 0}, {10, 10}, {10, 5}, {20, 0}, {30, -5}, {42, -4},
                                {-25, 5}, {300, -200}, {1e4f, 3e3f}, {15, -0.001f}};
  for (int i = 0; i < 80; ++i) points.push_back({60.0f * std::sin(0.7f * i), 40.0f * std::cos(1.3f * i)});
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (const cfloat& z : points) {
    for (int e = 1; e <= 4; ++e) {
      cfloat w;
      ARINFL(w, z, e);
      ASSERT_EQ(bits(ARPHIINFL(z, e)), bits(w.real())) << z << " " << e;
    }
    for (int layer = 1; layer <= 2; ++layer) {
      ASSERT_EQ(bits(ARPHIGIVEN(layer, z)), bits(AROMEGAGIVEN(layer, z).real())) << z;
      ASSERT_EQ(bits(ARPHIDEP(layer, z)), bits(AROMEGADEP(layer, z).real())) << z;
    }
    EXPECT_EQ(SPPHI(1, z), SPOMEGA(1, z).real());
  }
}
