#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/varel/mlexact.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/mlzm.h"
#include "mlgen_fixture.h"

using namespace core;

class VarelExactTest : public VarelGenTest {
 protected:
  void SetUp() override {
    VarelGenTest::SetUp();
    MLSET.FCTE = 50;
    MLSET.FTER = MLSET.FZMT = 50;
    MLSET.FAR = 2.0;
    MLSET.CFAR = 3.0;
    MLSET.ZMFA = 2.5;
    MLSET.TERM = 9990;
  }
  // -i/(2 pi) int_{-1}^{1} (F(t) + i ZMAUX2)/(t - Z) dt of element e, side k of contour c.
  static cdouble sideByQuadrature(const cdouble& z, int e, int k, int c) {
    const int p = MLGETBNPTRCONT(c);
    const int izm = MLGETCONTPROD(c - 1) + MLGETNCONTSIDE(c) * (MLGETZMPTRPTR(e) - 1) + k;
    const cdouble Z = mlLocalZ(z, k, p);
    const auto f = [&](double t) { return MLSIDEFUNCAUX(t, izm, k, c) / (t - Z); };
    const double re = testquad::integrate([&](double t) { return f(t).real(); }, -1.0, 1.0, 400);
    const double im = testquad::integrate([&](double t) { return f(t).imag(); }, -1.0, 1.0, 400);
    return cdouble(0, -1) * cdouble(re, im) * 0.15915494309189535;
  }
};

// Each exact side term is -i/(2 pi) times the Cauchy integral of its side function over the side:
// split and unsplit zm points, both root forms, near and distant zm points, points off the side.
// The stream function carries the single-precision pi of the kernels (a few parts in 1e8).
TEST_F(VarelExactTest, SidesAreCauchyIntegralsOfTheSideFunction) {
  const int c = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{1, 1}, 1.0}});
  ASSERT_EQ(generate(false), 0);
  int splits = 0, principal = 0;
  for (int e = 1; e <= 3; ++e)
    for (int k = 1; k <= 5; ++k) {
      const int izm = MLGETCONTPROD(c - 1) + MLGETNCONTSIDE(c) * (MLGETZMPTRPTR(e) - 1) + k;
      splits += MLGETSPLIT(izm);
      principal += MLGETROOTPLUS(izm);
      for (const cdouble z : {cdouble(6, 2), cdouble(2, 6), cdouble(5, 0.5), cdouble(-3, 9),
                              cdouble(11, 1), cdouble(1, 1.5), cdouble(30, -4)}) {
        BNCLEARMARKS();
        cdouble r;
        MLOMEGASIDE(r, z, e, k, c);
        const cdouble q = sideByQuadrature(z, e, k, c);
        EXPECT_NEAR(r.real(), q.real(), 3e-8) << "e " << e << " k " << k << " z " << z;
        EXPECT_NEAR(r.imag(), q.imag(), 2e-7) << "e " << e << " k " << k << " z " << z;
      }
    }
  EXPECT_GT(splits, 0);
  EXPECT_GT(principal, 0);
}
