/*
 * Checks the geometry of a single curvilinear element against known values. A test writes two
 * nodes, an arc point and the straight flag into the shared element tables, runs CUGEOMCURVE or
 * CUGEOMTIP, and reads length, slope, G and basis coefficients back from those tables. Odd values
 * put in before the call show whether the routine overwrites them or leaves them alone. The last
 * two tests call CUGAMMA, cuSqrt and cuLog directly and need no element.
 */
#include "core/curel/cugeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/curel/cudata.h"
#include "support/core_fixture.h"

namespace {

using core::cdouble;
using core::isTrue;

class CuGeomTest : public CoreTest {
 protected:
  // Element 1 from z1 to z2 with its arc point (straight when none is given).
  void element(cdouble z1, cdouble z2, const cdouble* arc) {
    core::CUPUTNODEZ(1, z1);
    core::CUPUTNODEZ(2, z2);
    // With no arc point the chord's midpoint goes in, so that no arc point of an earlier call
    // stays in the table.
    core::CUPUTARCZ(1, arc ? *arc : (z1 + z2) / 2.0);
    core::CUPUTSTRAIGHT(1, core::LF(arc == nullptr));
  }
};

// The sizes are compared first because the loop indexes want by the length of got. ASSERT leaves
// only this helper; the calling test goes on.
void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "term " << i + 1;
}

TEST_F(CuGeomTest, StraightElementHasTheHermiteSetsOfHalfItsLength) {
  element({0, 0}, {4, 0}, nullptr);
  core::CUPUTBIGG(1, {9, 9});
  EXPECT_TRUE(isTrue(core::CUGEOMCURVE(1)));
  EXPECT_FALSE(isTrue(core::LFCUTIP(1)));
  EXPECT_EQ(core::CUGETSTRAIGHTLEN(1), 4.0);
  EXPECT_EQ(core::CUGETSLOPE(1), 0.0);
  EXPECT_EQ(core::CUGETBIGG(1), cdouble{});
  EXPECT_EQ(core::CUGETDYMIMA(1), 0.0);

  double r[4];
  // Coefficients run from the constant term up. With h = 4 / 2 = 2 this is h/4 (1 - Z - Z^2 +
  // Z^3): zero at both nodes, with slope h at Z = -1 and slope 0 at Z = 1.
  core::CUGETBFRV(4, 2, 1, r, 4);
  expectNear({r, r + 4}, {0.5, -0.5, -0.5, 0.5}, 1e-15);
  core::CUGETBGRV(4, 2, 1, r, 4);
  expectNear({r, r + 4}, {-0.5, -0.5, 0.5, 0.5}, 1e-15);

  struct Set {
    bool f;
    std::vector<double> nearSet, farStart;
  };
  // The first row follows from P = 0.5 - 0.75 Z + 0.25 Z^3 and log((Z-1)/(Z+1)) = -2 (1/Z + 1/(3
  // Z^3) + ...). The polynomial part of their product is 4/3 - 0.5 Z^2, which the near set
  // cancels; the 1/Z term is -2 * 0.5 = -1.
  const Set sets[] = {
      {true, {-4.0 / 3, 0, 0.5, 0, 0, 0}, {-1, 0.4, -1.0 / 3, 0.2285714}},
      {false, {4.0 / 3, 0, -0.5, 0, 0, 0}, {-1, -0.4, -1.0 / 3, -0.2285714}},
  };
  for (const Set& s : sets) {
    cdouble n[6], f[30];
    if (s.f) {
      core::CUGETBFC1V(6, 1, 1, n, 6);
      core::CUGETBFC2V(30, 1, 1, f, 30);
    } else {
      core::CUGETBGC1V(6, 1, 1, n, 6);
      core::CUGETBGC2V(30, 1, 1, f, 30);
    }
    std::vector<double> nr, fr;
    for (const cdouble& v : n) nr.push_back(v.real());
    for (int q = 0; q < 4; ++q) fr.push_back(f[q].real());
    expectNear(nr, s.nearSet, 1e-15);
    expectNear(fr, s.farStart, 1e-7);
    EXPECT_EQ(n[0].imag(), 0.0);
  }
}

TEST_F(CuGeomTest, CurvedElementsFromTheirArcPoints) {
  struct Case {
    cdouble z1, z2, arc;
    cdouble G;
    double dymima, hF, hG;
  };
  // Both chords have half length 1, so hF = 1/|1 - 2G| and hG = 1/|1 + 2G|. In the second case the
  // local arc point is 0.3 + 0.4i, G is -0.15 + 0.2i, and hG = 1/|0.7 + 0.4i| = 1.2403.
  const Case cases[] = {
      {{-1, 0}, {1, 0}, {0, 0.6}, {0, 0.3}, 1.0 / 3, 0.8574929257125441, 0.8574929257125441},
      {{0, 0}, {2, 0}, {1.3, 0.4}, {-0.15, 0.2}, 0.21435935394489822, 0.7352146220938077,
       1.2403473458920846},
  };
  for (const Case& c : cases) {
    element(c.z1, c.z2, &c.arc);
    ASSERT_TRUE(isTrue(core::CUGEOMCURVE(1)));
    EXPECT_NEAR(std::abs(core::CUGETBIGG(1) - c.G), 0.0, 1e-15);
    EXPECT_NEAR(core::CUGETDYMIMA(1), c.dymima, 1e-15);
    // Kind 2 is kind 1's table times the node length factor.
    EXPECT_NEAR(core::CUGETBFR(1, 2, 1), 0.25 * c.hF, 1e-15);
    EXPECT_NEAR(core::CUGETBGR(1, 2, 1), -0.25 * c.hG, 1e-15);
    EXPECT_FALSE(isTrue(core::LFCUSTRAIGHT(1)));
  }
}

// The near and far forms of a basis are one function: C(Z) + P(Z) log((Z-1)/(Z+1)) equals the
// 30-term series far from the element.
TEST_F(CuGeomTest, NearAndFarFormsAgreeAwayFromTheElement) {
  const cdouble arc(1.3, 0.4);
  element({0, 0}, {2, 0}, &arc);
  ASSERT_TRUE(isTrue(core::CUGEOMCURVE(1)));
  const cdouble G = core::CUGETBIGG(1);
  for (int kind = 1; kind <= 2; ++kind) {
    double a[4];
    cdouble n[6], f[30];
    core::CUGETBGRV(4, kind, 1, a, 4);
    core::CUGETBGC1V(6, kind, 1, n, 6);
    core::CUGETBGC2V(30, kind, 1, f, 30);
    for (cdouble Z : {cdouble(2.5, 0.7), cdouble(-0.3, -3.0), cdouble(0.1, 2.2)}) {
      // The map keeps Z = -1 and Z = 1 in place. A cubic in lambda has degree 6 in Z, and the
      // logarithm starts at 1/Z, so the polynomial C needs degree 5: six near coefficients.
      const cdouble lambda = Z + G * (Z * Z - 1.0);
      cdouble P = 0.0, C = 0.0, far = 0.0;
      for (int j = 3; j >= 0; --j) P = P * lambda + a[j];
      for (int p = 5; p >= 0; --p) C = C * Z + n[p];
      // Summed from the last term inwards, so f[0] is divided by Z once and f[29] thirty times. At
      // the nearest point |Z| is about 2.2, and 2.2^-31 is about 2e-11, well within the tolerance.
      for (int q = 30; q >= 1; --q) far = (far + f[q - 1]) / Z;
      const cdouble nearForm = C + P * std::log((Z - 1.0) / (Z + 1.0));
      EXPECT_NEAR(std::abs(nearForm - far), 0.0, 1e-9) << "kind " << kind << " Z " << Z;
    }
  }
}

TEST_F(CuGeomTest, ArcPointOutsideTheCircleIsRefused) {
  const cdouble arc(0, 1.2);
  element({-1, 0}, {1, 0}, &arc);
  // These values must survive the refusal, which shows that nothing is stored once the arc point
  // is rejected.
  core::CUPUTBIGG(1, {7, 7});
  core::CUPUTDYMIMA(1, 7);
  EXPECT_FALSE(isTrue(core::CUGEOMCURVE(1)));
  EXPECT_EQ(host().errors, std::vector<std::string>{"MODULUS OF GAMMA TO LARGE"});
  EXPECT_EQ(core::CUGETBIGG(1), cdouble(7, 7));
  EXPECT_EQ(core::CUGETDYMIMA(1), 7.0);
  EXPECT_EQ(core::CUGETBFR(1, 1, 1), 0.0);

  // On the circle (|G| = 0.5) the element's halves meet at a right angle, which its curve
  // cannot follow: refused too, as is an arc point at 0.99 of the radius. At 0.98 it passes.
  for (const cdouble arc : {cdouble(0, 1.0), cdouble(0.99, 0.0) * cdouble(0.6, 0.8)}) {
    element({-1, 0}, {1, 0}, &arc);
    host().errors.clear();
    EXPECT_FALSE(isTrue(core::CUGEOMCURVE(1))) << arc;
    EXPECT_EQ(host().errors, std::vector<std::string>{"MODULUS OF GAMMA TO LARGE"});
  }
  const cdouble inside(0, 0.98);
  element({-1, 0}, {1, 0}, &inside);
  EXPECT_TRUE(isTrue(core::CUGEOMCURVE(1)));
  // Here G = 0.49i and M = 1/(2|G|). The same formula gives the 1/3 of the curved case with G =
  // 0.3i: 5/3 - 4/3.
  const double M = 1.0 / 0.98;
  EXPECT_NEAR(core::CUGETDYMIMA(1), M - std::sqrt(M * M - 1.0), 1e-12);
}

TEST_F(CuGeomTest, ArcPointOnTheChordOrNearlySoMakesItStraight) {
  // On the chord, and so close to its middle that |G| is below 1e-8.
  for (const cdouble arc : {cdouble(0.5, 0.0), cdouble(1.0, 1e-9)}) {
    // The element is entered as curved, so the straight flag checked below comes from CUGEOMCURVE.
    // The second arc point is 1e-9 off the middle and gives |G| = 5e-10.
    element({0, 0}, {2, 0}, &arc);
    ASSERT_TRUE(isTrue(core::CUGEOMCURVE(1))) << arc;
    EXPECT_TRUE(isTrue(core::LFCUSTRAIGHT(1))) << arc;
    EXPECT_EQ(core::CUGETBIGG(1), cdouble{});
    EXPECT_EQ(core::CUGETDYMIMA(1), 0.0);
    EXPECT_NEAR(core::CUGETBFR(2, 2, 1), -0.25, 1e-15);  // h = S/2 = 1
  }
  EXPECT_TRUE(host().errors.empty());
}

TEST_F(CuGeomTest, TipElementKeepsEverythingButLengthAndSlope) {
  element({1, 1}, {1, 4}, nullptr);
  core::CUPUTBIGG(1, {5, 5});
  core::CUGEOMTIP(1);
  EXPECT_TRUE(isTrue(core::LFCUTIP(1)));
  EXPECT_EQ(core::CUGETSTRAIGHTLEN(1), 3.0);
  EXPECT_NEAR(core::CUGETSLOPE(1), M_PI / 2, 1e-15);
  EXPECT_EQ(core::CUGETBIGG(1), cdouble(5, 5));
  EXPECT_EQ(core::CUGETBFR(1, 1, 1), 0.0);
}

TEST_F(CuGeomTest, GammaIsMinusHalfTheConjugateLocalArcPoint) {
  cdouble G = 1.0;
  core::CUGAMMA(G, 0.0, 0.0);
  EXPECT_EQ(G, cdouble{});
  for (const cdouble Za : {cdouble(0, 0.6), cdouble(0.3, 0.4), cdouble(-0.5, -0.2), cdouble(0.9, 0.1)}) {
    // The arguments are the angles at the two nodes between the chord and the lines to Za. For Za
    // = 0.6i both are atan(0.6) and G is 0.3i.
    core::CUGAMMA(G, std::atan(Za.imag() / (Za.real() + 1)), std::atan(-Za.imag() / (Za.real() - 1)));
    EXPECT_NEAR(std::abs(G + std::conj(Za) / 2.0), 0.0, 1e-15) << Za;
  }
}

TEST_F(CuGeomTest, SquareRootAndLogarithmTakeMinusZeroAsPlusZero) {
  EXPECT_EQ(core::cuSqrt(cdouble(-4.0, -0.0)), cdouble(0.0, 2.0));
  EXPECT_EQ(core::cuLog(cdouble(-1.0, -0.0)).imag(), M_PI);
  // Only a zero loses its sign: a negative imaginary part, however small, still selects the root
  // below the real axis.
  EXPECT_EQ(core::cuSqrt(cdouble(-4.0, -1e-300)).imag() < 0, true);
}

}  // namespace
