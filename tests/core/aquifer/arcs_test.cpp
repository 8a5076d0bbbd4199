#include "core/aquifer/arcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "core/shell/entry.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

using cd = cdouble;

cd global(cd Z, cd z1, cd z2) {
  cd z;
  CMAPGLOB(z, Z, z1, z2);
  return z;
}
cd local(cd z, cd z1, cd z2) {
  cd Z;
  CMAPLOC(Z, z, z1, z2);
  return Z;
}
cd arcPoint(double t, cd a, double r, cd z1, cd z2) {
  cd p;
  CUARCPOINT(p, cd(t, 0.0), a, r, z1, z2);
  return p;
}

// A segment placed off the axes, so that the local frame matters.
const cd kZ1{2, 1}, kZ2{-4, 9};

}  // namespace

class ArcsTest : public CoreTest {};

TEST_F(ArcsTest, TipOnTheBisectorGivesTheClosedForms) {
  for (const double h : {0.05, 0.5, 1.0}) {
    cd a;
    double r = 0, a1 = 0, a2 = 0;
    CUARCPARAMS(kZ1, global(cd(0, h), kZ1, kZ2), kZ2, a, r, a1, a2);
    EXPECT_NEAR(a.real(), 0.0, 1e-14) << h;
    EXPECT_NEAR(a.imag(), h / 2, 1e-14) << h;
    const double apex = (1 - std::sqrt(1 - h * h)) / h;
    // At h = 1 the apex is the square root of a rounding error: sqrt(eps) is all it keeps.
    const double tol = h == 1.0 ? 1e-7 : 1e-12;
    EXPECT_NEAR(r, apex, tol) << h;
    EXPECT_NEAR(a1, std::atan(h), 1e-14);
    EXPECT_NEAR(a2, std::atan(h), 1e-14);
    // t = 0 is the bisector at the height r, t = -1 and +1 the nodes.
    EXPECT_LT(std::abs(arcPoint(0, a, r, kZ1, kZ2) - global(cd(0, apex), kZ1, kZ2)), 10 * tol)
        << h;
    EXPECT_LT(std::abs(arcPoint(-1, a, r, kZ1, kZ2) - kZ1), 1e-11) << h;
    EXPECT_LT(std::abs(arcPoint(1, a, r, kZ1, kZ2) - kZ2), 1e-11) << h;
  }
}

TEST_F(ArcsTest, ArcParametersOfAnyTip) {
  // a = (-Xt + iYt)/2; r = Yt (1 - sqrt(1 - |Zt|^2))/|Zt|^2 inside the circle over the chord, 1
  // outside it.
  for (const cd Zt : {cd(0.3, 0.5), cd(-0.6, -0.2), cd(0.9, 0.1), cd(0.5, 1.5), cd(-2, -0.5)}) {
    cd a;
    double r = 0, a1 = 0, a2 = 0;
    CUARCPARAMS(kZ1, global(Zt, kZ1, kZ2), kZ2, a, r, a1, a2);
    const cd Z = local(global(Zt, kZ1, kZ2), kZ1, kZ2);
    EXPECT_NEAR(a.real(), -Zt.real() / 2, 1e-12) << Zt;
    EXPECT_NEAR(a.imag(), Zt.imag() / 2, 1e-12) << Zt;
    EXPECT_DOUBLE_EQ(a1, std::atan(Z.imag() / (1 + Z.real()))) << Zt;
    EXPECT_DOUBLE_EQ(a2, std::atan(Z.imag() / (1 - Z.real()))) << Zt;
    const double m2 = std::norm(Zt);
    const double want = m2 < 1 ? Zt.imag() * (1 - std::sqrt(1 - m2)) / m2 : 1.0;
    EXPECT_NEAR(r, want, 1e-12) << Zt;
    EXPECT_NEAR(CUARCRPARAM(a), r, 1e-15) << Zt;
  }
}

TEST_F(ArcsTest, ArcPointsLieOnTheArcOnTheTipsSide) {
  for (const cd Zt : {cd(0.3, 0.5), cd(-0.6, -0.2), cd(0, 0.02)}) {
    cd a;
    double r = 0, a1 = 0, a2 = 0;
    CUARCPARAMS(kZ1, global(Zt, kZ1, kZ2), kZ2, a, r, a1, a2);
    for (const double t : {-0.9, -0.5, 0.0, 0.3, 0.8}) {
      const cd Z = local(arcPoint(t, a, r, kZ1, kZ2), kZ1, kZ2);
      const cd onArc = Z + a * (Z * Z - 1.0);  // real, and equal to t
      EXPECT_NEAR(onArc.real(), t, 1e-9) << Zt << " t=" << t;
      EXPECT_NEAR(onArc.imag(), 0.0, 1e-9) << Zt << " t=" << t;
      EXPECT_GE(Z.imag() * Zt.imag(), 0.0) << Zt << " t=" << t;
      EXPECT_LE(std::fabs(Z.imag()), std::fabs(Zt.imag())) << Zt << " t=" << t;
    }
  }
}

TEST_F(ArcsTest, TheArcLeavesEachNodeTowardsTheTip) {
  const double eps = 1e-6;
  for (const cd Zt : {cd(0.3, 0.5), cd(-0.6, -0.2), cd(0.0, 0.9)}) {
    const cd zt = global(Zt, kZ1, kZ2);
    cd a;
    double r = 0, a1 = 0, a2 = 0;
    CUARCPARAMS(kZ1, zt, kZ2, a, r, a1, a2);
    const cd out = arcPoint(-1 + eps, a, r, kZ1, kZ2) - kZ1;
    const cd in = kZ2 - arcPoint(1 - eps, a, r, kZ1, kZ2);
    EXPECT_LT(std::fabs(std::arg(out / (zt - kZ1))), 1e-4) << Zt;
    EXPECT_LT(std::fabs(std::arg(in / (kZ2 - zt))), 1e-4) << Zt;
  }
}

TEST_F(ArcsTest, TipsAtTheNodesOrOnTheChordAreNudged) {
  const cd z1{0, 0}, z2{2, 0};
  cd a;
  double r = 0, a1 = 0, a2 = 0;
  CUARCPARAMS(z1, {0, 1}, z2, a, r, a1, a2);  // local -1 + i
  EXPECT_DOUBLE_EQ(a1, std::atan(1.0 / (1.0 - 1.00001)));
  EXPECT_DOUBLE_EQ(a2, std::atan(1.0 / (1.0 + 1.00001)));
  CUARCPARAMS(z1, {2, -1}, z2, a, r, a1, a2);  // local 1 - i
  EXPECT_DOUBLE_EQ(a1, std::atan(-1.0 / (1.0 + 1.00001)));
  EXPECT_DOUBLE_EQ(a2, std::atan(-1.0 / (1.0 - 1.00001)));
  CUARCPARAMS(z1, {1.5, 0}, z2, a, r, a1, a2);  // on the chord, local 0.5
  EXPECT_DOUBLE_EQ(a1, std::atan(0.00001 / 1.5));
  EXPECT_DOUBLE_EQ(a2, std::atan(0.00001 / 0.5));
  EXPECT_GT(a.imag(), 0.0);
  EXPECT_GT(r, 0.0);
}

TEST_F(ArcsTest, AStraightSegmentGivesThePointOnTheChord) {
  EXPECT_EQ(arcPoint(0.5, 0.0, 0.0, {0, 0}, {8, 0}), cd(6, 0));
  EXPECT_EQ(CUARCRPARAM(0.0), 0.0);
  cd viaEntry;
  CXARCTOLOCAL(viaEntry, cd(0.25, 0), cd(0, 0.2), 0.2087, kZ1, kZ2);
  EXPECT_EQ(viaEntry, arcPoint(0.25, cd(0, 0.2), 0.2087, kZ1, kZ2));
}

TEST_F(ArcsTest, NearestArcPoint) {
  const cd z1{0, 0}, z2{10, 0};
  cd a;
  double r = 0, a1 = 0, a2 = 0;
  CUARCPARAMS(z1, {5, 2}, z2, a, r, a1, a2);  // local tip 0.4i
  cd p;
  double d = 0;
  EXPECT_FALSE(isTrue(CUARCPOINTAT({-5, 1}, z1, z2, a, r, p, d, 1.0)));
  EXPECT_EQ(p, z1);
  EXPECT_DOUBLE_EQ(d, std::sqrt(26.0));
  EXPECT_TRUE(isTrue(CUARCPOINTAT({15.5, -1}, z1, z2, a, r, p, d, 6.0)));
  EXPECT_EQ(p, z2);
  // Above the middle: t = 0, the apex of the arc at the height 5 r.
  EXPECT_TRUE(isTrue(CUARCPOINTAT({5, 2}, z1, z2, a, r, p, d, 1.0)));
  EXPECT_NEAR(p.real(), 5.0, 1e-12);
  EXPECT_NEAR(p.imag(), 5 * r, 1e-12);
  EXPECT_NEAR(d, 2 - 5 * r, 1e-12);
  EXPECT_FALSE(isTrue(CUARCPOINTAT({5, 2}, z1, z2, a, r, p, d, 0.9)));
}

TEST_F(ArcsTest, PointPastTheEnd) {
  const cd z1{-1, 0}, z2{1, 0};  // local coordinates are the points themselves
  cd proj{7, 7};
  EXPECT_FALSE(isTrue(LFCUPASTEND({1.00009, 0.3}, z1, z2, proj)));
  EXPECT_EQ(proj, cd(7, 7));
  EXPECT_TRUE(isTrue(LFCUPASTEND({1.0001, 0.3}, z1, z2, proj)));
  EXPECT_EQ(proj, cd(1.0001, 0));
  // Along a vertical segment the projection is onto its line.
  EXPECT_TRUE(isTrue(LFCUPASTEND({3, 5}, {0, 0}, {0, 2}, proj)));
  EXPECT_NEAR(std::abs(proj - cd(0, 5)), 0.0, 1e-12);
}

TEST_F(ArcsTest, AngleTestAndBelowTest) {
  const cd z1{-1, 0}, z2{1, 0};
  // z = (2, 1): the way on leaves z2 at 45 degrees, pi - pi/4 from the way back.
  EXPECT_TRUE(isTrue(LFCUARGTEST({2, 1}, z1, z2, 2.0)));
  EXPECT_FALSE(isTrue(LFCUARGTEST({2, 1}, z1, z2, 2.5)));
  EXPECT_FALSE(isTrue(LFCUARGTEST({0.5, 0}, z1, z2, 0.1)));  // straight back: angle 0
}

TEST_F(ArcsTest, DirectionSectors) {
  const cd z1{-1, 0}, z2{1, 0};
  struct Case {
    double theta;
    int sector;
  };
  const Case cases[] = {{0.0, 5},  {0.5, 5},  {0.79, 5}, {1.0, 4},  {2.0, 3},
                        {2.5, 2},  {-0.5, 6}, {-1.0, 7}, {-2.0, 8}, {-2.5, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(CUDIRECTION(z1, z2, {0.2, 0.1}, cd(0.2, 0.1) + std::polar(0.5, c.theta)), c.sector)
        << c.theta;
  EXPECT_EQ(CUDIRECTION(z1, z2, {0.3, 0.3}, {0.3, 0.3}), 1);
  EXPECT_EQ(CUDIRECTION(z1, z2, {0, 0}, {0.5, 0}), 5);   // towards z2
  EXPECT_EQ(CUDIRECTION(z1, z2, {0.5, 0}, {0, 0}), 3);   // towards z1: theta = pi
  EXPECT_EQ(CUDIRECTION(z1, z2, {0, 0}, {-0.5, -0.0}), 3);
  // The sector is taken in the segment's frame: up a vertical segment is along it.
  EXPECT_EQ(CUDIRECTION({0, 0}, {0, 2}, {5, 5}, {5, 6}), 5);
}

TEST_F(ArcsTest, ChangedFlagOfTheCurvilinearFamily) {
  EXPECT_FALSE(isTrue(LFCUCHANGED()));
  CUSETCHANGED(LTRUE);
  EXPECT_TRUE(isTrue(LFCUCHANGED()));
  CUSETCHANGED(LFALSE);
  EXPECT_FALSE(isTrue(LFCUCHANGED()));
}
