#include "core/curel/cupotential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cupools.h"
#include "core/curel/cuservices.h"
#include "core/curel/testhooks.h"
#include "core/elements/testhooks.h"
#include "core/host/headless.h"
#include "core/curel/cu_fixture.h"
#include "core/elements/superposition.h"
#include "core/numerics/quadrature.h"

namespace {

using namespace core;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

class CuPotentialTest : public CuTest {
 protected:
  // Raw value (2 pi Omega) of a potential routine of a sink string.
  using Routine = std::function<void(cdouble&, const cdouble&)>;
  static cdouble raw(const Routine& f, const cdouble& z) {
    cdouble omega;
    f(omega, z);
    return kTwoPi * omega;
  }
};

// Cauchy integral of P(LAMBDA) along curved element 1 whose nodes are -1 and 1.
cdouble curvedIntegral(const std::function<double(double)>& P, const cdouble& z) {
  const cdouble G = CUGETBIGG(1);
  return testquad::integrate(
      [&](double x) {
        cdouble t = x;
        const cdouble zeta = CUPOINTAT(t, 1);
        return P(x) / ((zeta - z) * (1.0 + 2.0 * G * zeta));
      },
      -1.0, 1.0, 64);
}
// Tip integral of sqrt(t) P(t)/(t - chi) over [0, 1], with t = u^2.
cdouble tipIntegral(const std::function<double(double)>& P, const cdouble& chi) {
  return testquad::integrate(
      [&](double u) { return 2.0 * u * u * P(u * u) / (u * u - chi); }, 0.0, 1.0, 64);
}
std::function<double(double)> polyOf(const std::vector<double>& a) {
  return [a](double x) {
    double p = 0.0;
    for (std::size_t j = a.size(); j-- > 0;) p = p * x + a[j];
    return p;
  };
}

TEST_F(CuPotentialTest, LogarithmHasItsCutOnTheElement) {
  addString({-1, 0}, {{{1, 0}, cdouble{0, 0.6}}});
  ASSERT_NEAR(CUGETDYMIMA(1), 1.0 / 3.0, 1e-15);
  struct Case {
    cdouble Z;
    double im;
  };
  const Case cases[] = {{{0, 0.0001}, -3.1417926535891},
                        {{0, -0.0001}, -3.1413926535905},
                        {{0, 0.33}, -3.779087774431},
                        {{0, 0.34}, 2.486115640029}};
  for (const Case& c : cases) {
    cdouble v;
    LOGICAL s, e;
    const cdouble L = c.Z + CUGETBIGG(1) * (c.Z * c.Z - 1.0);
    CULOGZ(v, 1, L, c.Z, s, e);
    EXPECT_NEAR(v.imag(), c.im, 1e-11) << c.Z;
    EXPECT_FALSE(isTrue(s) || isTrue(e));
  }
  // Nodes and their zones: on the node its value; off it the modulus of log(z - node) is taken
  // out and its angle kept, so a wall's two sides stay apart up to the node.
  for (const cdouble Z : {cdouble(-1, 0), cdouble(-1 + 0.7e-4, 0.7e-4), cdouble(1, 0),
                          cdouble(1 - 0.5e-4, -0.5e-4)}) {
    cdouble v;
    LOGICAL s, e;
    CULOGZ(v, 1, Z, Z, s, e);
    const bool atStart = Z.real() < 0;
    EXPECT_EQ(isTrue(s), atStart);
    EXPECT_EQ(isTrue(e), !atStart);
    const double A = CUGETSTRAIGHTLEN(1);
    const cdouble node = atStart ? cdouble(std::log(A), std::numbers::pi) : cdouble(-std::log(A), 0);
    if (Z.imag() == 0.0) {
      EXPECT_LT(std::abs(v - node), 1e-15) << Z;
    } else {
      EXPECT_NEAR(v.real(), node.real(), 1e-4) << Z;
      EXPECT_NEAR(v.imag(), std::arg((Z - 1.0) / (Z + 1.0)), 1e-12) << Z;
    }
  }
}

TEST_F(CuPotentialTest, NodeValuesNextToTipElements) {
  // Tip element 0 -> 2, curved element 2 -> 4, tip element 4 -> 6 (slopes 0).
  addString({0, 0}, {{{2, 0}, {}, true}, {{4, 0}, cdouble{3, 0.6}}, {{6, 0}, {}, true}});
  cdouble v;
  LOGICAL s, e;
  const cdouble m1(-1, 0), p1(1, 0);
  CULOGZ(v, 2, m1, m1, s, e);
  EXPECT_LT(std::abs(v - (cdouble(std::log(2.0), std::numbers::pi) - std::log(8.0) / 2.0)), 1e-14);
  CULOGZ(v, 2, p1, p1, s, e);
  EXPECT_LT(std::abs(v - (cdouble(-std::log(2.0), std::numbers::pi) + std::log(8.0) / 2.0)), 1e-14);
}

TEST_F(CuPotentialTest, KernelsAreCauchyIntegralsOfTheirStrengths) {
  // Reference values.
  addString({-1, 0}, {{{1, 0}}});                          // straight, element 1
  addString({-1, 0}, {{{1, 0}, cdouble{0, 0.6}}});         // G = 0.3i, element 3
  addString({0, 0}, {{{1, 0}, {}, true}});                 // tip at 0, element 5
  auto at = [](void (*f)(cdouble&, const cdouble&, int, int), int i, int m) {
    return [f, i, m](cdouble& o, const cdouble& z) { f(o, z, i, m); };
  };
  struct Ref {
    Routine f;
    cdouble z, want;
  };
  const Ref refs[] = {
      {at(PFCUBF, 1, 1), {0.5, 0.7}, {-0.594089972805732, 0.615601344454325}},
      {at(PFCUBF, 3, 1), {0.9, 0.5}, {-0.828099328959062, 0.134420578993141}},
      {at(PFCUBF, 3, 1), {0.0, 0.2}, {-0.976418685231551, -1.768191886644777}},
      {at(PFCUBF, 3, 1), {-0.5, -0.8}, {0.267708695997281, -0.939262033200176}},
      {at(PFTPBG, 5, 1), {0.5, 0.5}, {0.235684617676860, 1.077574806648147}},
      {at(PFTPBF, 5, 2), {0.4, 0.3}, {-0.081147255254734, 0.243732231267647}},
  };
  for (const Ref& r : refs) EXPECT_LT(std::abs(raw(r.f, r.z) - r.want), 1e-12) << r.z;

  // Quadrature near the element, between chord and curve, and far away, for every basis.
  resetCuDataForTest();
  addString({-1, 0}, {{{1, 0}, cdouble{0.2, 0.6}, false, 3}});
  // Near field (|BIGZ| <= 1.3, between chord and curve among them) and far field beyond 2.5,
  // where the 30 terms are exact to the digits tested.
  const cdouble points[] = {{0.3, 0.5}, {0.1, 0.15}, {-0.6, -0.2}, {0.95, 0.1}, {1.1, 0.3},
                            {-1.05, -0.4}, {2.5, 1.0}, {0.0, -4.0}};
  for (int m = 1; m <= 2; ++m)
    for (bool F : {true, false}) {
      double a[4];
      (F ? CUGETBFRV : CUGETBGRV)(4, m, 1, a, 4);
      for (const cdouble& z : points) {
        const cdouble want = curvedIntegral(polyOf({a, a + 4}), z);
        const cdouble got = raw(at(F ? PFCUBF : PFCUBG, 1, m), z);
        EXPECT_LT(std::abs(got - want), 1e-10 * std::max(1.0, std::abs(want))) << z << F << m;
      }
    }
  for (int k = 1; k <= 3; ++k) {
    std::vector<double> P(static_cast<std::size_t>(k + 4));
    CUGETREALV(k + 4, CUGETONEARPTR(k, 1), P.data(), k + 4);
    for (const cdouble& z : points) {
      const cdouble want = curvedIntegral(polyOf(P), z);
      EXPECT_LT(std::abs(raw(at(CUPOTCHEB, 1, k), z) - want), 1e-10 * std::max(1.0, std::abs(want)))
          << z << " order " << k;
    }
  }
  // Tip element at its start node: the tables and the order blocks.
  addString({0, 0}, {{{1, 0}, {}, true, 2}});
  const int tip = 3;
  const cdouble chis[] = {{0.4, 0.3}, {0.5, -0.2}, {-0.3, 0.1}, {1.2, 0.05}, {20.0, 15.0}};
  for (const cdouble& chi : chis) {
    const cdouble gF = tipIntegral(polyOf({1, -3, 3, -1}), chi);
    EXPECT_LT(std::abs(raw(at(PFTPBF, tip, 2), chi) - gF), 1e-10) << chi;
    const cdouble g1 = tipIntegral(polyOf({0, 4.375, -5.25, 1.875}), chi);
    EXPECT_LT(std::abs(raw(at(PFTPBG, tip, 1), chi) - g1), 1e-10) << chi;
    const cdouble g2 = tipIntegral(polyOf({0, -2.5, 4.0, -1.5}), chi);
    EXPECT_LT(std::abs(raw(at(PFTPBG, tip, 2), chi) - g2), 1e-10) << chi;  // length 1
    for (int k = 1; k <= 2; ++k) {
      std::vector<double> P(static_cast<std::size_t>(k + 4));
      CUGETREALV(k + 4, CUGETONEARPTR(k, tip), P.data(), k + 4);
      EXPECT_LT(std::abs(raw(at(CUPOTCHEB, tip, k), chi) - tipIntegral(polyOf(P), chi)), 1e-10)
          << chi << " order " << k;
    }
  }
}

TEST_F(CuPotentialTest, NearAndFarFormsMeetOnTheSwitchCircles) {
  addString({-1, 0}, {{{1, 0}}});           // straight, element 1
  addString({0, 0}, {{{1, 0}, {}, true}});  // tip at 0, element 3
  auto curved = [](cdouble& o, const cdouble& z) { PFCUBF(o, z, 1, 1); };
  auto tipG1 = [](cdouble& o, const cdouble& z) { PFTPBG(o, z, 3, 1); };
  auto tipG2 = [](cdouble& o, const cdouble& z) { PFTPBG(o, z, 3, 2); };
  auto tipF = [](cdouble& o, const cdouble& z) { PFTPBF(o, z, 3, 2); };
  struct Case {
    Routine f;
    cdouble centre;
    double radius, truncation;
  };
  const Case cases[] = {{curved, 0.0, 1.3, 3.7e-5},
                        {tipG1, 0.5, 1.75, 2.4e-3},
                        {tipG2, 0.5, 1.75, 1.7e-4},
                        {tipF, 0.5, 1.75, 4.1e-6}};
  for (const Case& c : cases) {
    double largest = 0.0;
    for (int j = 0; j < 64; ++j) {
      const cdouble dir = std::polar(1.0, (j + 0.5) * kTwoPi / 64);
      const cdouble onCircle = c.centre + c.radius * dir;
      const cdouble outside = c.centre + c.radius * (1.0 + 1e-12) * dir;
      largest = std::max(largest, std::abs(raw(c.f, onCircle) - raw(c.f, outside)));
    }
    EXPECT_LT(largest, c.truncation * 1.05);
    EXPECT_GT(largest, c.truncation * 0.05);  // the near field is used on the circle itself
  }
}

TEST_F(CuPotentialTest, TipFBasisOfKindOneStops) {
  addString({0, 0}, {{{1, 0}, {}, true}});
  host::headless().throwOnFatal = true;
  cdouble omega;
  try {
    PFTPBF(omega, {0.5, 0.5}, 1, 1);
    FAIL() << "no stop";
  } catch (const host::FatalStop& stop) {
    EXPECT_EQ(std::string(stop.what()).substr(0, 22), "PFTPBF ERROR:  IMU = 1");
  }
}

// A model of every kind of string: tips at open ends, a ring, given and qdrain strings.
class CuFamilyTest : public CuPotentialTest {
 protected:
  void SetUp() override {
    CuPotentialTest::SetUp();
    mixedFamily();
  }
};

TEST_F(CuFamilyTest, GivenPlusDependentIsTheSuperblockSum) {
  const cdouble points[] = {{1, 0.5}, {3, 0.8}, {1, 6}, {9.5, 3}, {-3, -1}, {20, -15}, {5, 2}};
  for (const cdouble& z : points) {
    const cdouble sum = CUOMEGAGIVEN(1, z) + CUOMEGADEP(1, z);
    const cdouble sb = CUOMEGASB(7, 1, z);
    EXPECT_LT(std::abs(sum - sb), 1e-12 * std::abs(sb)) << z;
    EXPECT_EQ(CUOMEGASB(1, 1, z), sb);
  }
  EXPECT_EQ(CUOMEGAGIVEN(3, {1, 1}), cdouble{});
  EXPECT_EQ(CUOMEGADEP(3, {1, 1}), cdouble{});
  EXPECT_EQ(CUOMEGASB(1, 3, {1, 1}), cdouble{});
  // The given-discharge string is all in the given part; the qdrain's total too.
  const cdouble z(9.5, 3);
  cdouble part, given = 0.0;
  for (int e : {9, 10}) {
    isTrue(LFCUTIP(e)) ? CUPOTTIP(part, z, e) : CUPOTCURVE(part, z, e);
    given += part;
  }
  for (int s : {3, 4}) {
    CUPOTQTOT(part, z, CUGETIQELT(s), 1);
    given += CUGETQTOT(s) * part;
  }
  EXPECT_LT(std::abs(CUOMEGAGIVEN(1, z) - given), 1e-14 * std::abs(given));
}

TEST_F(CuFamilyTest, PotentialIsContinuousAcrossJointsAndChords) {
  // Sink string 1: across its joints (tip-curved at 2, curved-tip at (4,1)) the discharge
  // potential is continuous; across the chord of its curved element too.
  auto phi = [](const cdouble& z) { return CUOMEGADEP(1, z).real(); };
  for (const cdouble node : {cdouble(2, 0), cdouble(4, 1)})
    for (const cdouble off : {cdouble(0.01, 0), cdouble(-0.01, 0)}) {
      const cdouble z = node + off;
      EXPECT_LT(std::fabs(phi(z + cdouble(0, 1e-6)) - phi(z - cdouble(0, 1e-6))), 1e-4) << z;
    }
  const cdouble chordMiddle(3, 0.5);
  const cdouble normal = cdouble(0, 1) * (cdouble(4, 1) - cdouble(2, 0)) / std::abs(cdouble(2, 1));
  EXPECT_LT(std::fabs(phi(chordMiddle + 1e-6 * normal) - phi(chordMiddle - 1e-6 * normal)), 1e-4);
  // The doublet ring: single-valued on a loop around it.
  double jump = 0.0;
  cdouble previous = CUOMEGADEP(1, cdouble(1, 6) + std::polar(3.0, 0.0));
  for (int j = 1; j <= 720; ++j) {
    const cdouble now = CUOMEGADEP(1, cdouble(1, 6) + std::polar(3.0, j * kTwoPi / 720));
    jump = std::max(jump, std::abs(now - previous));
    previous = now;
  }
  EXPECT_LT(jump, 0.1);
}

TEST_F(CuPotentialTest, CachesMissAfterTheModelChanged) {
  // Same nodes and element number, the arc moved to the other side: at a point between the old
  // chord and curve the logarithm's arc correction no longer applies.
  addString({-1, 0}, {{{1, 0}, cdouble{0, 0.6}}});
  const cdouble z(0.1, 0.2);
  cdouble before, after, other, fresh;
  PFCUBF(before, z, 1, 1);
  CURESET();
  addString({-1, 0}, {{{1, 0}, cdouble{0, -0.6}}});
  PFCUBF(after, z, 1, 1);
  PFCUBF(other, {0.3, -0.1}, 1, 1);
  PFCUBF(fresh, z, 1, 1);
  EXPECT_EQ(after, fresh);
  EXPECT_GT(std::abs(after - before), 0.1);
  // The tip logarithm's node value follows the element's length.
  CURESET();
  addString({0, 0}, {{{2, 0}, {}, true}});
  LOGICAL second, node;
  const cdouble one = 1.0;
  EXPECT_LT(std::abs(CUTIPLOG(one, 1, second, node) + std::log(8.0) / 2.0), 1e-15);
  CURESET();
  addString({0, 0}, {{{3, 0}, {}, true}});
  EXPECT_LT(std::abs(CUTIPLOG(one, 1, second, node) + std::log(12.0) / 2.0), 1e-15);
  EXPECT_TRUE(isTrue(node));
  EXPECT_FALSE(isTrue(second));
}

TEST_F(CuFamilyTest, FarPotentialFollowsTheStoredValues) {
  // Far from every element the potential reuses each element's far series read at an earlier
  // point: new strengths and a restored storage must reach it. Installing the storage's table
  // anew drops every kept value, so the potential after it is read afresh.
  const cdouble far(60, -45);
  auto afresh = [&] {
    host::installHeadless(false);
    return CUOMEGADEP(1, far);
  };
  const cdouble before = CUOMEGADEP(1, far);
  cuKeepStorage();
  for (int imu = 1; imu <= 2; ++imu) CUPUTSTRENGTH(imu, 3, 2.0);  // curved element 2, tip 3
  CUCOEFS(1);
  const cdouble changed = CUOMEGADEP(1, far);
  EXPECT_GT(std::abs(changed - before), 1e-3 * std::abs(before));
  EXPECT_EQ(afresh(), changed);
  cuRestoreStorage();
  EXPECT_EQ(CUOMEGADEP(1, far), before);
  EXPECT_EQ(afresh(), before);
}

// Far from a curved element its potential and discharge take only the terms of its far series
// that matter at the point: they are the whole series' to 1e-13 of the series' size on the
// switch circle (the sum of its terms' moduli there), from just beyond the circle to far away,
// for every curved element of the family and for the bases the total discharge spreads by.
TEST_F(CuFamilyTest, FarFormsAreTheirWholeSeries) {
  struct Form {
    int element;
    cdouble omega, disch;  // the routine's values
    CuCurvedSets sets;     // the whole series
  };
  int curved = 0;
  for (int e = 1; e <= 16; ++e) {
    if (CUGETISTRING(e) == 0 || isTrue(LFCUTIP(e))) continue;
    ++curved;
    for (bool basis : {false, true}) {
      CuCurvedSets f;
      if (basis)
        cuBasisSets(e, true, 1, f);
      else
        cuCurvedBlocks(e, 0, f);
      double size = 0.0;
      for (int j = 1; j <= f.nd; ++j) size += std::abs(f.d[j - 1]) / std::pow(1.3, j);
      ASSERT_GT(size, 0.0) << "element " << e;
      for (double r : {1.31, 1.5, 2.0, 3.0, 5.0, 10.0, 30.0, 100.0, 1000.0}) {
        for (int k = 0; k < 8; ++k) {
          const cdouble Z = std::polar(r, 0.3 + k * std::numbers::pi / 4);
          const cdouble z1 = CUGETNODEZ(e), z2 = CUGETNODEZ(e + 1);
          const cdouble z = ((z2 - z1) * Z + z1 + z2) / 2.0;
          cdouble Zat;
          CMAPLOC(Zat, z, z1, z2);
          const cdouble w = 1.0 / Zat;
          cdouble whole = 0.0, der = 0.0;  // sum d_j w^j, and its d/dBIGZ
          for (int j = f.nd; j >= 1; --j) {
            whole = (whole + f.d[j - 1]) * w;
            der = der * w + static_cast<double>(j) * f.d[j - 1];
          }
          der *= -w * w;
          cdouble omega, W;
          if (basis) {
            PFCUBF(omega, z, e, 1);
            PWCUBF(W, z, e, 1);
          } else {
            CUPOTCURVE(omega, z, e);
            CUDISCHCURVE(W, z, e);
          }
          const cdouble wholeOmega = whole / kTwoPi;
          const cdouble raw = isTrue(LFCUSTRKIND(CUGETISTRING(e), 1))
                                  ? cdouble(-omega.imag(), omega.real()) : omega;
          EXPECT_LT(std::abs(raw - wholeOmega), 1e-13 * size)
              << "element " << e << (basis ? " basis F" : "") << " at |BIGZ| " << r;
          const cdouble wholeW = cuCurvedFactor(der, e);
          EXPECT_LT(std::abs(W - wholeW), 1e-13 * size * std::abs(cuCurvedFactor(1.0, e)))
              << "discharge of element " << e << (basis ? " basis F" : "") << " at |BIGZ| " << r;
        }
      }
    }
  }
  EXPECT_GE(curved, 5);
}

TEST_F(CuFamilyTest, SinkStringFarAwayIsAPointSink) {
  // String 5 (type 9, layer 2, element 14) with zero strength at both ends: far away its
  // potential is Q/(2 pi) log z plus a constant.
  for (int imu = 1; imu <= 2; ++imu) {
    CUPUTSTRENGTH(imu, 14, 0.0);
    CUPUTSTRENGTH(imu, 15, 0.0);
  }
  CUPUTCHEB(1, 14, 0.0);
  CUCOEFS(5);
  const double Q = CUGETQTOT(5);
  const cdouble a = 1e5 * cdouble(0.8, 0.6), b = 1e5 * cdouble(-0.6, -0.8);
  const cdouble d = CUOMEGADEP(2, b) - CUOMEGADEP(2, a);
  const cdouble want = Q / kTwoPi * std::log(b / a);
  EXPECT_LT(std::abs(d - want), 1e-4 * Q);
}

TEST_F(CuFamilyTest, NodalAndTotalDischargeColumns) {
  const cdouble z(2.5, 1.7);
  auto pf = [&](void (*f)(cdouble&, const cdouble&, int, int), int e, int m) {
    cdouble o;
    f(o, z, e, m);
    return o;
  };
  auto node = [&](int p, int m, bool total = false) {
    cdouble o;
    CUPOTNODE(o, z, p, m, LF(total));
    return o;
  };
  // Open string 1: tip 1, curved 2, tip 3 (nodes 1 to 4); the ring 2 (elements 5 to 7).
  EXPECT_EQ(node(1, 2), pf(PFTPBF, 1, 2));
  EXPECT_EQ(node(2, 1), pf(PFTPBG, 1, 1) + pf(PFCUBF, 2, 1));
  EXPECT_EQ(node(3, 2), pf(PFCUBG, 2, 2) + pf(PFTPBG, 3, 2));
  EXPECT_EQ(node(4, 2), pf(PFTPBF, 3, 2));
  EXPECT_EQ(node(5, 1), pf(PFCUBG, 7, 1) + pf(PFCUBF, 5, 1));
  // Total discharge: a point sink at the carrying node plus basis F, the point sink without the
  // doublet factor; at the node itself on the doublet ring only the basis, taken at the shifted
  // point; beside tip element 1 the value it tends to from every side (before, 7e-5 off).
  for (int p : {2, 5}) {
    const cdouble z1 = CUGETNODEZ(p);
    const double rho = 1e-4 * (CUGETSTRAIGHTLEN(p) + CUGETSTRAIGHTLEN(CUGETELTPREV(p)));
    EXPECT_LT(std::abs(node(p, 1, true) - pf(PFCUBF, p, 1) - std::log((z - z1) / rho) / kTwoPi),
              1e-14);
    cdouble at, shifted;
    CUPOTQTOT(at, z1, p, 1);
    if (p == 5) {
      PFCUBF(shifted, z1 + rho, p, 1);
      EXPECT_EQ(at, shifted);
      continue;
    }
    for (double a : {0.5, 2.0, 4.0}) {
      CUPOTQTOT(shifted, z1 + std::polar(1e-9, a), p, 1);
      EXPECT_NEAR(at.real(), shifted.real(), 1e-7) << a;
    }
  }
}

TEST_F(CuFamilyTest, HeadsAgreeWithSuperblocksOnAndOff) {
  runMain({"aqui", "perm 1", "thic 10", "base 0", "retu", "give", "unif 0.5 0", "retu"});
  ASSERT_TRUE(host().errors.empty());
  ASSERT_EQ(CUGETNSTR(), 5);
  for (const cdouble z : {cdouble(1, 0.5), cdouble(3, 0.8), cdouble(1, 6), cdouble(9.5, 3),
                          cdouble(-3, -1), cdouble(20, -15)}) {
    spForceSuperblocksForTest(0);
    const double direct = SPHEADD(1, z);
    spForceSuperblocksForTest(1);
    const double boxes = SPHEADD(1, z);
    EXPECT_NEAR(boxes, direct, 1e-6 * std::fabs(direct)) << z;
    EXPECT_NE(CUOMEGADEP(1, z), cdouble{});
  }
  spForceSuperblocksForTest(-1);
}

}  // namespace
