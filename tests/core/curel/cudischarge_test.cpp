#include "core/curel/cudischarge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/curel/cudata.h"
#include "core/curel/cupotential.h"
#include "core/curel/cu_fixture.h"
#include "core/host/headless.h"

namespace {

using namespace core;

using Field = std::function<cdouble(const cdouble&)>;

class CuDischargeTest : public CuTest {
 protected:
  void SetUp() override {
    CuTest::SetUp();
    mixedFamily();
  }
  // Largest relative gap between W and -dOmega/dz (central differences, step h) at the points.
  static double gap(const Field& omega, const Field& W, const std::vector<cdouble>& points,
                    double h) {
    double worst = 0.0;
    for (const cdouble& z : points) {
      const cdouble fd = -(omega(z + h) - omega(z - h)) / (2.0 * h);
      const cdouble w = W(z);
      worst = std::max(worst, std::abs(w - fd) / std::max(std::abs(w), 1e-2));
    }
    return worst;
  }
  // Points around element e in its own coordinates: near field, between chord and curve, near
  // both nodes (not on them), and far away.
  static std::vector<cdouble> around(int e) {
    std::vector<cdouble> local;
    if (isTrue(LFCUTIP(e)))
      local = {{0.3, 0.2}, {0.8, -0.3}, {-0.2, 0.1}, {0.02, 0.01}, {1.05, 0.02}, {3.0, 2.0}};
    else
      local = {{0.3, 0.5}, {0.1, 0.1},   {-0.6, -0.2}, {-0.98, 0.03},
               {0.97, -0.02}, {1.1, 0.4}, {2.0, 1.0}};
    std::vector<cdouble> points;
    for (const cdouble& L : local) {
      if (isTrue(LFCUTIP(e))) {
        cdouble a = CUGETNODEZ(e), b = CUGETNODEZ(e + 1);
        if (CUGETELTPREV(e) != 0) std::swap(a, b);
        points.push_back(a + L * (b - a));
      } else {
        cdouble z;
        CMAPGLOB(z, L, CUGETNODEZ(e), CUGETNODEZ(e + 1));
        points.push_back(z);
      }
    }
    return points;
  }
};

using Pot = void (*)(cdouble&, const cdouble&, int, int);
Field field(Pot f, int e, int m) {
  return [f, e, m](const cdouble& z) {
    cdouble v;
    f(v, z, e, m);
    return v;
  };
}
Field field(void (*f)(cdouble&, const cdouble&, int), int e) {
  return [f, e](const cdouble& z) {
    cdouble v;
    f(v, z, e);
    return v;
  };
}

TEST_F(CuDischargeTest, DischargeIsMinusTheGradientOfThePotential) {
  // Elements: open head string 1 to 3 (tips at both ends), the doublet ring 5 to 7, the given
  // string 9 and 10, the qdrain 12, the resistance string 14 (layer 2).
  for (int e : {1, 2, 3, 5, 6, 7, 9, 10, 12, 14}) {
    const std::vector<cdouble> points = around(e);
    const double h = 1e-6 * CUGETSTRAIGHTLEN(e);
    const bool tip = isTrue(LFCUTIP(e));
    struct Pair {
      Field omega, W;
      std::string name;
    };
    std::vector<Pair> pairs;
    if (tip) {
      pairs.push_back({field(PFTPBG, e, 1), field(PWTPBG, e, 1), "TPBG 1"});
      pairs.push_back({field(PFTPBG, e, 2), field(PWTPBG, e, 2), "TPBG 2"});
      pairs.push_back({field(PFTPBF, e, 2), field(PWTPBF, e, 2), "TPBF 2"});
      pairs.push_back({field(CUPOTTIP, e), field(CUDISCHTIP, e), "TIP"});
    } else {
      for (int m = 1; m <= 2; ++m) {
        pairs.push_back({field(PFCUBF, e, m), field(PWCUBF, e, m), "CUBF " + std::to_string(m)});
        pairs.push_back({field(PFCUBG, e, m), field(PWCUBG, e, m), "CUBG " + std::to_string(m)});
      }
      pairs.push_back({field(CUPOTCURVE, e), field(CUDISCHCURVE, e), "CURVE"});
    }
    for (int k = 1; k <= CUGETDOF(e); ++k)
      pairs.push_back({field(CUPOTCHEB, e, k), field(CUDISCHCHEB, e, k), "CHEB " + std::to_string(k)});
    for (const Pair& p : pairs) EXPECT_LT(gap(p.omega, p.W, points, h), 1e-6) << e << " " << p.name;
  }
  // Nodal columns (kind 1 is never free at an open end, whose tip basis has kind 2 only), and
  // the total-discharge column outside its radius.
  // (None of them on a switch circle, where the difference would straddle the truncation.)
  const std::vector<cdouble> points = {{1, 0.7}, {3.1, 0.4}, {5.2, -0.6}, {1.5, 6.3}, {7, 3}};
  for (int p : {1, 2, 3, 4, 5, 6})
    for (int m = (p == 1 || p == 4) ? 2 : 1; m <= 2; ++m) {
      auto omega = [p, m](const cdouble& z) {
        cdouble v;
        CUPOTNODE(v, z, p, m, LFALSE);
        return v;
      };
      auto W = [p, m](const cdouble& z) {
        cdouble v;
        CUDISCHNODE(v, z, p, m, LFALSE);
        return v;
      };
      EXPECT_LT(gap(omega, W, points, 1e-6), 1e-6) << "node " << p << " kind " << m;
    }
  for (int e : {2, 5, 12})
    EXPECT_LT(gap(field(CUPOTQTOT, e, 1), field(CUDISCHQTOT, e, 1), points, 1e-6), 1e-6) << e;
  // The family.
  for (int layer : {1, 2}) {
    auto omega = [layer](const cdouble& z) { return CUOMEGAGIVEN(layer, z) + CUOMEGADEP(layer, z); };
    auto W = [layer](const cdouble& z) { return CUDISCHGIVEN(layer, z) + CUDISCHDEP(layer, z); };
    EXPECT_LT(gap(omega, W, points, 1e-6), 1e-6) << layer;
  }
}

TEST_F(CuDischargeTest, FamilySplitAndSuperblockSum) {
  for (const cdouble z : {cdouble(1, 0.5), cdouble(3, 0.8), cdouble(1, 6), cdouble(9.5, 3),
                          cdouble(-3, -1), cdouble(20, -15)}) {
    const cdouble sb = CUDISCHSB(3, 1, z);
    EXPECT_LT(std::abs(CUDISCHGIVEN(1, z) + CUDISCHDEP(1, z) - sb), 1e-12 * std::abs(sb)) << z;
    EXPECT_EQ(CUDISCHSB(1, 1, z), sb);
  }
  EXPECT_EQ(CUDISCHDEP(3, {1, 1}), cdouble{});
  // The total-discharge column beside tip element 1: the point sink plus the F basis right up
  // to its node (before, zero within a radius of a few centimetres round it), the basis alone
  // on the node.
  const int p = 2;
  const cdouble z1 = CUGETNODEZ(p);
  const double eps = 1e-4 * (CUGETSTRAIGHTLEN(1) + CUGETSTRAIGHTLEN(2));
  cdouble W, F;
  for (const cdouble out : {z1 + cdouble(0.99 * eps, 0), z1 + cdouble(0, -eps), z1 + cdouble(0, 1.01 * eps)}) {
    CUDISCHQTOT(W, out, p, 1);
    PWCUBF(F, out, p, 1);
    EXPECT_EQ(W, -1.0 / (2.0 * std::numbers::pi * (out - z1)) + F) << out;
  }
  CUDISCHQTOT(W, z1, p, 1);
  PWCUBF(F, z1, p, 1);
  EXPECT_EQ(W, F);
  // Nodes: the open end with a tip element is that element's tip basis alone; a joint adds both.
  const cdouble z(2.5, 1.7);
  cdouble node, a, b;
  CUDISCHNODE(node, z, 4, 2, LFALSE);
  PWTPBF(a, z, 3, 2);
  EXPECT_EQ(node, a);
  CUDISCHNODE(node, z, 2, 1, LFALSE);
  PWTPBG(a, z, 1, 1);
  PWCUBF(b, z, 2, 1);
  EXPECT_EQ(node, a + b);
}

TEST_F(CuDischargeTest, LogarithmDerivativesAtNodesAndTips) {
  // Curved element 2 between the tip elements 1 (length 2) and 3 (length sqrt 5).
  cdouble E;
  LOGICAL s, e;
  CULOGZDER(E, 2, -1.0, s, e);
  EXPECT_TRUE(isTrue(s));
  EXPECT_EQ(E, cdouble(-0.5 - 1.0 / (4.0 * 2.0)));
  CULOGZDER(E, 2, cdouble(1.0 - 0.5e-4, 0.5e-4), s, e);
  EXPECT_TRUE(isTrue(e));
  EXPECT_EQ(E, cdouble(-0.5 - 1.0 / (4.0 * std::sqrt(5.0))));
  CULOGZDER(E, 6, -1.0, s, e);  // ring: no tip next to it
  EXPECT_EQ(E, cdouble(-0.5));
  const cdouble Z(0.3, 0.4);
  CULOGZDER(E, 6, Z, s, e);
  EXPECT_LT(std::abs(E - 2.0 / ((Z + 1.0) * (Z - 1.0))), 1e-15);
  LOGICAL second, node;
  EXPECT_EQ(CUTIPLOGDER(cdouble(1.0 - 0.3e-4, 0.2e-4), 1, second, node), cdouble(-0.25));
  EXPECT_TRUE(isTrue(node));
  // On the tip itself, where it is infinite, the value at CUNODETOL along the element; off it,
  // however near, its own (before, that value throughout 1e-4 round the tip).
  EXPECT_NEAR(CUTIPLOGDER(cdouble(0.0), 1, second, node).real(), -100.0100010001, 1e-9);
  EXPECT_FALSE(isTrue(node) || isTrue(second));
  const cdouble nearTip(0.5e-4, 0.5e-4);
  EXPECT_LT(std::abs(CUTIPLOGDER(nearTip, 1, second, node) -
                     1.0 / (CUTIPROOT(nearTip, 1) * (nearTip - 1.0))),
            1e-12);
  // Cached on an exact repeat, recomputed after the model changed.
  const cdouble chi(0.4, 0.3);
  const cdouble n1 = CUTIPLOGDER(chi, 1, second, node);
  EXPECT_EQ(CUTIPLOGDER(chi, 1, second, node), n1);
  const cdouble s1 = CUTIPROOT(chi, 1);
  EXPECT_LT(std::abs(n1 - 1.0 / (s1 * (chi - 1.0))), 1e-14);
}

TEST_F(CuDischargeTest, DoubletAndSinkStringsDifferByMinusI) {
  const cdouble z(3.3, 0.9);
  cdouble sink, doublet;
  PWCUBF(sink, z, 2, 1);
  CUPUTSTRKIND(1, 1, LTRUE);
  PWCUBF(doublet, z, 2, 1);
  EXPECT_LT(std::abs(doublet - cdouble(0, -1) * sink), 1e-15 * std::abs(sink));
  CUPUTSTRKIND(1, 1, LFALSE);
  PWTPBG(sink, z, 3, 2);
  CUPUTSTRKIND(1, 1, LTRUE);
  PWTPBG(doublet, z, 3, 2);
  EXPECT_LT(std::abs(doublet - cdouble(0, -1) * sink), 1e-15 * std::abs(sink));
  // The tip basis of kind 1 has no discharge form.
  host::headless().throwOnFatal = true;
  try {
    PWTPBF(sink, z, 3, 1);
    FAIL() << "no stop";
  } catch (const host::FatalStop& stop) {
    EXPECT_EQ(std::string(stop.what()).substr(0, 22), "PWTPBF ERROR:  IMU = 1");
  }
}

TEST_F(CuDischargeTest, NearFieldOnTheSwitchCircles) {
  // Curved element 2 at |BIGZ| = 1.3 and tip element 1 at |2 CHI - 1| = 3.5: the value on the
  // circle is the near form, which differs from the series just outside by the truncation only.
  struct Case {
    int e;
    cdouble centre;
    double radius;
    void (*f)(cdouble&, const cdouble&, int, int);
    double truncation;  // relative: the tip tables stop after 12 terms
  };
  const Case cases[] = {{2, 0.0, 1.3, PWCUBF, 0.01}, {1, 0.5, 1.75, PWTPBG, 0.15}};
  for (const Case& c : cases) {
    double largest = 0.0, size = 0.0;
    for (int j = 0; j < 32; ++j) {
      const cdouble dir = std::polar(1.0, (j + 0.5) * 2.0 * std::numbers::pi / 32);
      auto global = [&](double r) {
        const cdouble L = c.centre + r * dir;
        if (isTrue(LFCUTIP(c.e))) return CUGETNODEZ(c.e) + L * (CUGETNODEZ(c.e + 1) - CUGETNODEZ(c.e));
        cdouble z;
        CMAPGLOB(z, L, CUGETNODEZ(c.e), CUGETNODEZ(c.e + 1));
        return z;
      };
      cdouble on, out;
      c.f(on, global(c.radius), c.e, 1);
      c.f(out, global(c.radius * (1.0 + 1e-12)), c.e, 1);
      largest = std::max(largest, std::abs(on - out));
      size = std::max(size, std::abs(on));
    }
    EXPECT_GT(largest, 0.0) << c.e;
    EXPECT_LT(largest, c.truncation * size) << c.e;
  }
}

}  // namespace
