#include "core/curel/cupools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cuservices.h"
#include "core/curel/cu_fixture.h"
#include "core/curel/testhooks.h"
#include "core/numerics/quadrature.h"

namespace {

using namespace core;

std::vector<double> reals(int ptr, int n) {
  std::vector<double> v(static_cast<std::size_t>(n));
  CUGETREALV(n, ptr, v.data(), n);
  return v;
}
std::vector<cdouble> complexes(int ptr, int n) {
  std::vector<cdouble> v(static_cast<std::size_t>(n));
  CUGETCOMPLEXV(n, ptr, v.data(), n);
  return v;
}

void expectReals(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_GE(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "entry " << i;
}
void expectRealParts(const std::vector<cdouble>& got, const std::vector<double>& want,
                     double tol) {
  ASSERT_GE(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].real(), want[i], tol) << "entry " << i;
    EXPECT_EQ(got[i].imag(), 0.0) << "entry " << i;
  }
}

const std::vector<std::string>& errors() { return host::headless().errors; }

class CuPoolTest : public CuTest {};

TEST_F(CuPoolTest, BlockSizesAndPositionsFollowTheReservationOrder) {
  // Curved element with DOF 0, then a tip element with DOF 0, then a straight one with DOF 2.
  addString({-1, 0}, {{{1, 0}, cdouble{0, 0.6}}, {{3, 0}, {}, true}});
  const int e1 = 1, e2 = 2;
  EXPECT_EQ(CUGETNEARCNT(e1), 4);
  EXPECT_EQ(CUGETFCORCNT(e1), 6);
  EXPECT_EQ(CUGETFEXPCNT(e1), 30);
  EXPECT_EQ(CUGETNEARPTR(e1), 1);
  EXPECT_EQ(CUGETFCORPTR(e1), 1);
  EXPECT_EQ(CUGETFEXPPTR(e1), 7);
  EXPECT_EQ(CUGETNEARCNT(e2), 4);
  EXPECT_EQ(CUGETFCORCNT(e2), 4);
  EXPECT_EQ(CUGETFEXPCNT(e2), 12);
  EXPECT_EQ(CUGETNEARPTR(e2), CUGETNEARPTR(e1) + CUGETNEARCNT(e1));
  EXPECT_EQ(CUGETFCORPTR(e2), 9);  // tip blocks are real
  EXPECT_EQ(CUGETFEXPPTR(e2), 13);
  EXPECT_EQ(CUGETNREAL(), 24);
  EXPECT_EQ(CUGETNCOMPLEX(), 36);

  addString({10, 0}, {{{14, 0}, {}, false, 2}});
  const int e = 4;
  // Real pool: near blocks of orders 1 and 2, then the near total.
  EXPECT_EQ(CUGETONEARPTR(1, e), 25);
  EXPECT_EQ(CUGETONEARCNT(1, e), 5);
  EXPECT_EQ(CUGETONEARPTR(2, e), 30);
  EXPECT_EQ(CUGETNEARPTR(e), 36);
  EXPECT_EQ(CUGETNEARCNT(e), 6);
  // Complex pool: correction and expansion of order 1, of order 2, then the totals.
  EXPECT_EQ(CUGETOFCORPTR(1, e), 37);
  EXPECT_EQ(CUGETOFCORCNT(1, e), 8);
  EXPECT_EQ(CUGETOFEXPPTR(1, e), 45);
  EXPECT_EQ(CUGETOFCORPTR(2, e), 75);
  EXPECT_EQ(CUGETOFCORCNT(2, e), 10);
  EXPECT_EQ(CUGETOFEXPPTR(2, e), 85);
  EXPECT_EQ(CUGETFCORPTR(e), 115);
  EXPECT_EQ(CUGETFCORCNT(e), 10);
  EXPECT_EQ(CUGETFEXPPTR(e), 125);
  EXPECT_EQ(CUGETNCOMPLEX(), 154);
  EXPECT_EQ(CUGETNREAL(), 41);
}

TEST_F(CuPoolTest, UnitChebyshevBlocks) {
  addString({-1, 0}, {{{1, 0}, cdouble{0, 0.6}, false, 3}});
  const std::vector<double> nearWant[3] = {
      {1, 0, -2, 0, 1}, {0, 1, 0, -2, 0, 1}, {-1, 0, 4, 0, -5, 0, 2}};
  for (int k = 1; k <= 3; ++k)
    expectReals(reals(CUGETONEARPTR(k, 1), CUGETONEARCNT(k, 1)), nearWant[k - 1], 0.0);

  // Straight element, order 1: the regular part and the series of (1 - x^2)^2 log((x-1)/(x+1)).
  addString({0, 0}, {{{4, 0}, {}, false, 1}});
  expectRealParts(complexes(CUGETOFCORPTR(1, 3), 8), {0, -10.0 / 3, 0, 2, 0, 0, 0, 0}, 1e-14);
  expectRealParts(complexes(CUGETOFEXPPTR(1, 3), 4), {-16.0 / 15, 0, -16.0 / 105, 0}, 1e-14);

  // Tip element, order 1: CHI^2 (1 - CHI)^2 and its tip parts.
  addString({10, 0}, {{{12, 0}, {}, true, 1}});
  expectReals(reals(CUGETONEARPTR(1, 5), 5), {0, 0, 1, -2, 1}, 0.0);
  expectReals(reals(CUGETOFCORPTR(1, 5), 5),
              {16.0 / 315, 16.0 / 105, 16.0 / 15, -10.0 / 3, 2}, 1e-14);
  expectReals(reals(CUGETOFEXPPTR(1, 5), 3), {-16.0 / 693, -16.0 / 1287, -16.0 / 2145}, 1e-15);
}

TEST_F(CuPoolTest, DegreeOfFreedomIsClamped) {
  addString({0, 0}, {{{4, 0}}});
  struct Case {
    int dof, stored;
    bool tip, line;
  };
  const Case cases[] = {{13, 12, false, true}, {-3, 0, false, false}, {13, 12, true, true},
                        {-3, 0, true, false}, {12, 12, false, false}};
  for (const Case& c : cases) {
    host::headless().errors.clear();
    LFCUPUTNREAL(0);
    LFCUPUTNCOMPLEX(0);
    int dof = c.dof;
    EXPECT_TRUE(isTrue(c.tip ? LFCUSETDOFTIP(1, dof) : LFCUSETDOF(1, dof)));
    EXPECT_EQ(dof, c.stored);
    EXPECT_EQ(CUGETDOF(1), c.stored);
    if (c.line) {
      ASSERT_EQ(errors().size(), 1u);
      EXPECT_EQ(errors()[0], "DEGREE OF FREEDOM FOR THIS ELEMENT IS SET TO THE MAXIMUM,  12");
    } else {
      EXPECT_TRUE(errors().empty());
    }
  }
}

TEST_F(CuPoolTest, RefusedReservationsLeaveThePoolsAlone) {
  addString({0, 0}, {{{4, 0}}, {{8, 0}, {}, true}});
  struct Case {
    int real, complex;
    bool tip;
  };
  // DOF 1 needs 5 + 5 reals and 8 + 30 + 8 + 30 complex values on a curved element, 80 reals
  // on a tip element.
  const Case cases[] = {{CUMAXREAL - 9, 0, false}, {0, CUMAXCOMPLEX - 75, false},
                        {CUMAXREAL - 79, 0, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(isTrue(LFCUPUTNREAL(c.real)));
    ASSERT_TRUE(isTrue(LFCUPUTNCOMPLEX(c.complex)));
    const int nearPtr = CUGETNEARPTR(c.tip ? 2 : 1);
    host::headless().errors.clear();
    int dof = 1;
    EXPECT_FALSE(isTrue(c.tip ? LFCUSETDOFTIP(2, dof) : LFCUSETDOF(1, dof)));
    EXPECT_EQ(CUGETNREAL(), c.real);
    EXPECT_EQ(CUGETNCOMPLEX(), c.complex);
    EXPECT_EQ(CUGETNEARPTR(c.tip ? 2 : 1), nearPtr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], CUALLOCERROR);
  }
  // One position less and it fits.
  ASSERT_TRUE(isTrue(LFCUPUTNREAL(CUMAXREAL - 10)));
  ASSERT_TRUE(isTrue(LFCUPUTNCOMPLEX(0)));
  int dof = 1;
  EXPECT_TRUE(isTrue(LFCUSETDOF(1, dof)));
  EXPECT_EQ(CUGETNREAL(), CUMAXREAL);
}

TEST_F(CuPoolTest, TipElementInsideAStringIsRefused) {
  addString({0, 0}, {{{4, 0}}, {{8, 0}}, {{12, 0}}});
  host::headless().errors.clear();
  const int nreal = CUGETNREAL();
  int dof = 2;
  EXPECT_FALSE(isTrue(LFCUSETDOFTIP(2, dof)));
  EXPECT_EQ(CUGETNREAL(), nreal);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED");
}

TEST_F(CuPoolTest, TipTablesAreTheTipRulesOfTheirRootPolynomials) {
  for (int b = 0; b < 3; ++b) {
    double cor[4], far[12];
    cuTipParts(CUTIPROOTPOLY[b], 4, cor, 12, far);
    for (int t = 0; t < 4; ++t) EXPECT_NEAR(cor[t], CUTIPREGPOLY[b][t], 1e-14) << b << " " << t;
    for (int j = 0; j < 12; ++j)
      EXPECT_NEAR(far[j], CUTIPFARCOEF[b][j], 5e-13 * std::fabs(far[j])) << b << " " << j;
  }
  // The tip-node coefficients in closed form, to the 13 digits the table carries.
  for (int j = 1; j <= 12; ++j) {
    const double exact = -96.0 / ((2 * j + 1) * (2 * j + 3) * (2 * j + 5) * (2 * j + 7));
    EXPECT_NEAR(CUTIPFARCOEF[0][j - 1], exact, 5e-13 * std::fabs(exact)) << j;
  }
}

TEST_F(CuPoolTest, TotalsOfAStraightElementWithUnitNodalValue) {
  addString({0, 0}, {{{4, 0}}});
  CUPUTSTRENGTH(1, 1, 1.0);
  CUPUTSTRENGTH(1, 2, 1.0);
  CUCOEFS(1);
  expectReals(reals(CUGETNEARPTR(1), 4), {1, 0, 0, 0}, 1e-15);
  expectRealParts(complexes(CUGETFCORPTR(1), 6), {0, 0, 0, 0, 0, 0}, 1e-15);
  std::vector<double> series;
  for (int q = 1; q <= 30; ++q) series.push_back(q % 2 ? -2.0 / q : 0.0);
  expectRealParts(complexes(CUGETFEXPPTR(1), 30), series, 1e-15);
}

// The totals of every element are the block rules applied to its whole near-field polynomial:
// nodal part and Chebyshev part agree, on curved, straight and both kinds of tip element.
TEST_F(CuPoolTest, TotalsAreTheRulesOfTheTotalNearPolynomial) {
  addString({0, 0}, {{{3, 1}, {}, true, 2},
                     {{6, 0}, cdouble{4.5, 1.0}, false, 3},
                     {{9, 0}, {}, false, 1},
                     {{11, 2}, {}, true, 2}});
  addString({20, 0}, {{{24, 0}, {}, true, 1}});  // one tip element: tip at its start
  double v = 0.3;
  for (int p = 1; p <= 7; ++p)
    for (int imu = 1; imu <= 2; ++imu) CUPUTSTRENGTH(imu, p, v += 0.37);
  for (int e = 1; e <= 6; ++e)
    for (int k = 1; k <= CUGETDOF(e); ++k) CUPUTCHEB(k, e, 0.5 - 0.21 * k * e);
  CUCOEFS(1);
  CUCOEFS(2);
  for (int e : {1, 2, 3, 4, 6}) {
    const int n = CUGETNEARCNT(e);
    const std::vector<double> nearTotal = reals(CUGETNEARPTR(e), n);
    if (isTrue(LFCUTIP(e))) {
      double cor[16], far[30];
      // The nodal part's series stops after the 12 terms of the tip tables.
      cuTipParts(nearTotal.data(), n, cor, 12, far);
      expectReals(reals(CUGETFCORPTR(e), CUGETFCORCNT(e)), {cor, cor + CUGETFCORCNT(e)}, 1e-12);
      expectReals(reals(CUGETFEXPPTR(e), 12), {far, far + 12}, 1e-12);
      continue;
    }
    const cdouble G = CUGETBIGG(e);
    cdouble c[31], cor[30], far[30];
    cuLambdaPoly(nearTotal.data(), n, G, c);
    cuRegularPart(c, 2 * n - 1, cor);
    cuSeriesPart(c, 2 * n - 1, 1, 30, far);
    const std::vector<cdouble> corGot = complexes(CUGETFCORPTR(e), CUGETFCORCNT(e));
    const std::vector<cdouble> farGot = complexes(CUGETFEXPPTR(e), 30);
    for (int t = 0; t < CUGETFCORCNT(e); ++t) EXPECT_LT(std::abs(corGot[t] - cor[t]), 1e-12) << e;
    for (int t = 0; t < 30; ++t) EXPECT_LT(std::abs(farGot[t] - far[t]), 1e-12) << e;
  }
  // The tip of the last element is at its end node: its near total is the tip-node basis
  // weighted by the tip's kind-2 strength, minus the inner kind-1 basis, plus S times kind 2.
  const int e = 4;
  const double S = CUGETSTRAIGHTLEN(e);
  const std::vector<double> got = reals(CUGETNEARPTR(e), 4);
  double near[6] = {};
  for (int t = 0; t < 4; ++t)
    near[t] = CUGETSTRENGTH(2, 5) * CUTIPROOTPOLY[0][t] - CUGETSTRENGTH(1, 4) * CUTIPROOTPOLY[1][t] +
              S * CUGETSTRENGTH(2, 4) * CUTIPROOTPOLY[2][t];
  for (int k = 1; k <= 2; ++k) {
    const std::vector<double> block = reals(CUGETONEARPTR(k, e), k + 4);
    for (int t = 0; t < 4; ++t) near[t] += CUGETCHEB(k, e) * block[t];
  }
  expectReals(got, {near, near + 4}, 1e-13);
  // The lone tip element has its tip at its start node.
  const std::vector<double> lone = reals(CUGETNEARPTR(6), 4);
  const double S6 = CUGETSTRAIGHTLEN(6);
  for (int t = 0; t < 2; ++t) {
    const double want = CUGETSTRENGTH(2, 6) * CUTIPROOTPOLY[0][t] + CUGETSTRENGTH(1, 7) * CUTIPROOTPOLY[1][t] +
                        S6 * CUGETSTRENGTH(2, 7) * CUTIPROOTPOLY[2][t];
    EXPECT_NEAR(lone[t], want, 1e-13);  // orders add nothing below CHI^2
  }
}

// Raw far-field value of the order-DOF term against quadrature of the Cauchy integral of its
// near block along the element, for gently to strongly curved elements.
TEST_F(CuPoolTest, FarFieldOfHighOrdersKeepsItsDigitsOnGentleCurves) {
  const cdouble Z(0.0, 3.0);
  for (double g : {0.3, 0.02, 0.01}) {
    resetCuDataForTest();
    addString({-1, 0}, {{{1, 0}, cdouble{0, 2.0 * g}, false, 12}});
    ASSERT_NEAR(std::abs(CUGETBIGG(1) - cdouble(0, g)), 0.0, 1e-15);
    const std::vector<double> P = reals(CUGETONEARPTR(12, 1), 16);
    const std::vector<cdouble> d = complexes(CUGETOFEXPPTR(12, 1), 30);
    cdouble series = 0.0;
    for (int q = 30; q >= 1; --q) series = (series + d[static_cast<std::size_t>(q - 1)]) / Z;
    // Over LAMBDA: dBIGZ = dLAMBDA/(1 + 2 G BIGZ).
    const cdouble quad = testquad::integrate(
        [&](double x) {
          cdouble t = x;
          const cdouble zeta = CUPOINTAT(t, 1);  // nodes at -1 and 1: local equals global
          double p = 0.0;
          for (int j = 15; j >= 0; --j) p = p * x + P[static_cast<std::size_t>(j)];
          return p / ((zeta - Z) * (1.0 + 2.0 * CUGETBIGG(1) * zeta));
        },
        -1.0, 1.0, 8);
    EXPECT_LT(std::abs(series - quad), 1e-8 * std::abs(quad)) << "G = " << g << "i";
    if (g == 0.01) {
      EXPECT_NEAR(quad.real(), -2.3585e-5, 1e-9);
    }
  }
}

}  // namespace
