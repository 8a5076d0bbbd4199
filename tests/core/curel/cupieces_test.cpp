#include "core/curel/cupieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/curel/cudata.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/curel/cu_fixture.h"
#include "core/host/headless.h"

namespace {

using namespace core;

class CuPiecesTest : public CuTest {
 protected:
  void SetUp() override {
    CuTest::SetUp();
    mixedFamily();
  }
  // The point of element e at u in (0, 1), u growing along the string: the parameter for a
  // curved element, the fraction of the chord for a tip element.
  static cdouble at(int e, double u) {
    if (isTrue(LFCUTIP(e))) return CUGETNODEZ(e) + u * (CUGETNODEZ(e + 1) - CUGETNODEZ(e));
    cdouble t = 2.0 * u - 1.0;
    return CUPOINTAT(t, e);
  }
  // Derivative along the string of f at u, by central differences in arc length.
  static double alongString(const std::function<double(const cdouble&)>& f, int e, double u) {
    const double h = 1e-5;
    const cdouble a = at(e, u - h), b = at(e, u + h);
    return (f(b) - f(a)) / std::abs(b - a);
  }
};

// Elements of the mixed family: open head string 1 (tip 1, curved 2, tip 3), doublet ring
// (5, 6 curved, 7 straight), resistance string element 14.
TEST_F(CuPiecesTest, JumpsAcrossTheElementAreTheStrength) {
  struct Case {
    int e;
    bool doublet;
  };
  const Case cases[] = {{1, false}, {2, false}, {3, false}, {5, true}, {6, true}, {7, true},
                        {14, false}};
  const double delta = 1e-7;
  for (const Case& c : cases) {
    for (double u : {0.3, 0.5, 0.75}) {
      const cdouble zp = at(c.e, u);
      const cdouble n = cdouble(0, 1) * CUUNITTAN(zp, c.e);
      auto jump = [&](const std::function<cdouble(const cdouble&)>& omega) {
        const cdouble d = omega(zp + delta * n) - omega(zp - delta * n);
        return c.doublet ? d.real() : d.imag();
      };
      for (int i : {c.e, c.e + 1})
        for (int m = 1; m <= 2; ++m) {
          // Kind 1 is never an unknown at the open end of a string (no tip basis of kind 1).
          if (m == 1 && CUGETELTPREV(i) * CUGETELTNEXT(i) == 0) continue;
          const double S = CUSTRNODE(zp, c.e, i, m);
          const double got = jump([&](const cdouble& z) {
            cdouble o;
            CUPOTNODE(o, z, i, m, LFALSE);
            return o;
          });
          EXPECT_NEAR(got, S, 1e-5) << "element " << c.e << " node " << i << " kind " << m
                                    << " u " << u;
        }
      for (int k = 1; k <= CUGETDOF(c.e); ++k) {
        const double got = jump([&](const cdouble& z) {
          cdouble o;
          CUPOTCHEB(o, z, c.e, k);
          return o;
        });
        EXPECT_NEAR(got, CUSTRCHEB(zp, c.e, c.e, k), 1e-5) << "element " << c.e << " order " << k;
      }
    }
  }
}

TEST_F(CuPiecesTest, DerivativesAlongTheString) {
  CUPUTCPWIDTH(1, 2.0);
  for (int e : {1, 2, 3, 6, 7}) {
    for (double u : {0.2, 0.5, 0.85}) {
      const cdouble zp = at(e, u);
      for (int i : {e, e + 1})
        for (int m = 1; m <= 2; ++m) {
          const double fd = alongString([&](const cdouble& z) { return CUSTRNODE(z, e, i, m); }, e, u);
          EXPECT_NEAR(CUSTRNODEDER(zp, e, i, m), fd, 1e-6 * std::max(1.0, std::fabs(fd)))
              << "element " << e << " node " << i << " kind " << m << " u " << u;
          EXPECT_EQ(CURESNODE(zp, e, i, m, 1), -CUSTRNODEDER(zp, e, i, m) / 2.0);
        }
      for (int k = 1; k <= CUGETDOF(e); ++k) {
        const double fd = alongString([&](const cdouble& z) { return CUSTRCHEB(z, e, e, k); }, e, u);
        EXPECT_NEAR(CURESCHEB(zp, e, e, k, 1) * 2.0, -fd, 1e-6 * std::max(1.0, std::fabs(fd)))
            << "element " << e << " order " << k << " u " << u;
      }
    }
  }
  // The total discharge's strength is the start-node basis of kind 1 of its element.
  const cdouble zp = at(2, 0.4);
  EXPECT_EQ(CURESQTOT(zp, 2, 2, 2, 1), -CUSTRNODEDER(zp, 2, 2, 1) / 2.0);
}

TEST_F(CuPiecesTest, UnitTangentAndWidthGuard) {
  // Straight element: the chord direction; curved: the direction of the curve; far off the
  // element: the clamped point on the chord.
  const cdouble chord = (CUGETNODEZ(8) - CUGETNODEZ(7)) / std::abs(CUGETNODEZ(8) - CUGETNODEZ(7));
  EXPECT_LT(std::abs(CUUNITTAN({5, 5}, 7) - chord), 1e-15);
  for (double u : {0.1, 0.5, 0.9}) {
    const cdouble d = at(2, u + 1e-6) - at(2, u - 1e-6);
    EXPECT_LT(std::abs(CUUNITTAN(at(2, u), 2) - d / std::abs(d)), 1e-8) << u;
  }
  cdouble Z(3.0, 2.0), far;
  CMAPGLOB(far, Z, CUGETNODEZ(2), CUGETNODEZ(3));
  cdouble end;
  CMAPGLOB(end, cdouble(1.0, 0.0), CUGETNODEZ(2), CUGETNODEZ(3));
  EXPECT_EQ(CUUNITTAN(far, 2), CUUNITTAN(end, 2));
  EXPECT_EQ(CULAMBDA(Z, 7), Z);

  // Width: the total-discharge term off its element never reads it; the others stop.
  CUPUTCPWIDTH(3, 0.0);
  EXPECT_EQ(CURESQTOT(at(1, 0.5), 1, 2, 1, 3), 0.0);
  host::headless().throwOnFatal = true;
  for (int which = 0; which < 3; ++which) {
    try {
      if (which == 0) CURESNODE(at(2, 0.5), 2, 2, 1, 3);
      if (which == 1) CURESCHEB(at(2, 0.5), 2, 5, 1, 3);  // another element: still tested
      if (which == 2) CURESQTOT(at(2, 0.5), 2, 2, 1, 3);
      ADD_FAILURE() << "no stop " << which;
    } catch (const host::FatalStop& stop) {
      EXPECT_EQ(std::string(stop.what()).substr(0, 54),
                "RESISTANCE SPECIFIED CURVILINEAR ELEMENT WIDTH <= ZERO");
    }
  }
}

}  // namespace
