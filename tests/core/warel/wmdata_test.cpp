#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "core/aquifer/bnstore.h"
#include "core/numerics/quadrature.h"
#include "core/warel/wmdata.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr double PI = std::numbers::pi;

// sum_{k=1}^{n} W^k/k^2 in extended precision.
std::complex<long double> seriesRef(std::complex<long double> W, int n) {
  std::complex<long double> s = 0, p = 1;
  for (int k = 1; k <= n; ++k) {
    p *= W;
    s += p / static_cast<long double>(k * k);
  }
  return s;
}

cdouble li2(cdouble W) {
  cdouble out;
  WMDILOG(out, W);
  return out;
}

// Pole P of side 1 of element 1 with its logarithms.
void setPole(cdouble P) {
  WmData& d = WMDATA;
  d.POLE[1][1] = P;
  const cdouble logs[4] = {std::log(-1.0 - P), std::log(1.0 - P), std::log(1.0 + P), std::log(P - 1.0)};
  const cdouble Pc = std::conj(P);
  const cdouble logsc[4] = {std::log(-1.0 - Pc), std::log(1.0 - Pc), std::log(1.0 + Pc), std::log(Pc - 1.0)};
  for (int k = 0; k < 4; ++k) {
    d.POLELOG[1][1][k] = logs[k];
    d.POLELOGC[1][1][k] = logsc[k];
  }
}

cdouble kernel(int selector, cdouble Z) {
  cdouble out;
  WMSIDEKERNEL(out, selector, Z, 1, 1);
  return out;
}

}  // namespace

class WmDataTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    WMDILOGTABINIT();
  }
};

TEST_F(WmDataTest, Dilogarithm) {
  struct Case { cdouble W; cdouble value; double tol; };
  const Case cases[] = {
      {{0.0, 0.0}, {0.0, 0.0}, 0.0},
      {{1.0, 0.0}, {1.6449341, 0.0}, 5e-8},    // case 4
      {{-1.0, 0.0}, {-0.8224175, 0.0}, 5e-8},  // 100 terms (exact -0.8224670)
      {{0.5, 0.0}, {0.5822392, 0.0}, 5e-8},    // 12 terms (exact 0.5822405)
      {{0.9, 0.0}, {1.2997214, 0.0}, 5e-8},    // reflection, 3 terms
      {{2.0, 0.0}, {2.4674024, 2.1775861}, 5e-8}};  // inversion, upper side
  for (const Case& c : cases) EXPECT_LT(std::abs(li2(c.W) - c.value), c.tol + 1e-300) << c.W;
  // The term counts: trunc(N |W|^3), at least 3.
  EXPECT_LT(std::abs(li2({-1.0, 0.0}) - cdouble(seriesRef(-1.0L, 100))), 1e-15);
  EXPECT_LT(std::abs(li2({0.5, 0.0}) - cdouble(seriesRef(0.5L, 12))), 1e-16);
  WMDATA.TERMN = 0;
  EXPECT_LT(std::abs(li2({0.5, 0.0}) - cdouble(seriesRef(0.5L, 3))), 1e-15);
  EXPECT_LT(std::abs(li2({-1.0, 0.0}) - cdouble(seriesRef(-1.0L, 3))), 1e-15);
  // Far beyond the table: 300 terms, nothing read past it.
  WMDATA.TERMN = 1000;
  EXPECT_LT(std::abs(li2({-1.0, 0.0}) - cdouble(seriesRef(-1.0L, 300))), 1e-15);
}

TEST_F(WmDataTest, SideKernel) {
  const cdouble P{0.3, 0.6};
  setPole(P);
  // Selector 2 is selector 1 with the conjugate pole and its logarithms.
  const cdouble Z{0.4, -0.8};
  const cdouble s2 = kernel(2, Z);
  setPole(std::conj(P));
  EXPECT_LT(std::abs(kernel(1, Z) - s2), 1e-14);
  setPole(P);
  // With both flags clear, S is the integral of ln(t - P)/(Z - t) over the side.
  for (cdouble z : {cdouble{0.4, -0.8}, cdouble{-0.7, 0.5}, cdouble{1.8, 1.1}, cdouble{0.1, -0.2}}) {
    const cdouble ref = testquad::integrate(
        [&](double t) { return std::log(cdouble{t, 0.0} - P) / (z - t); }, -1.0, 1.0, 200);
    EXPECT_LT(std::abs(kernel(1, z) - ref), 1e-3) << z;
    // The derivative is that of the integral (S itself carries the series truncation).
    const cdouble dref = testquad::integrate(
        [&](double t) { return -std::log(cdouble{t, 0.0} - P) / ((z - t) * (z - t)); }, -1.0, 1.0, 200);
    cdouble der;
    WMSIDEKERNELDER(der, 1, z, 1, 1);
    EXPECT_LT(std::abs(der - dref), 1e-8 * std::max(1.0, std::abs(der))) << z;
  }
  // Continuous across |Z - P| = 0.01 to the five-term form's accuracy.
  cdouble in, out;
  WMSIDEKERNELDER(in, 1, P + 0.00999, 1, 1);
  WMSIDEKERNELDER(out, 1, P + 0.01001, 1, 1);
  EXPECT_LT(std::abs(in - out), 1e-3 * std::abs(in));
  // The end flags drop exactly their terms; with both, only the start term goes.
  const cdouble full = kernel(1, Z);
  const cdouble l1 = WMDATA.POLELOG[1][1][0], l2 = WMDATA.POLELOG[1][1][1];
  WMDATA.LSTARTFLAG = LTRUE;
  EXPECT_LT(std::abs(kernel(1, Z) - (full - std::log(Z + 1.0) * l1)), 1e-14);
  WMDATA.LENDFLAG = LTRUE;
  EXPECT_LT(std::abs(kernel(1, Z) - (full - std::log(Z + 1.0) * l1)), 1e-14);
  WMDATA.LSTARTFLAG = LFALSE;
  EXPECT_LT(std::abs(kernel(1, Z) - (full + std::log(Z - 1.0) * l2)), 1e-14);
}

// Exact-mode conversion with a two-node polygon put straight into the store.
TEST_F(WmDataTest, ConversionFromWarel) {
  BnStore& b = BNSTORE;
  b.NBNPOLY = 2;
  b.NBNNODES = 5;
  for (int i = 1; i <= 5; ++i) b.ZBNNODE[i] = {double(i), 2.0 * i};
  b.NBNSIDES[1] = 2;
  b.IBNNODE[1][1] = 1;
  b.IBNNODE[1][2] = 2;
  b.NBNSIDES[2] = 3;
  for (int j = 1; j <= 3; ++j) b.IBNNODE[2][j] = 2 + j;
  const double omega[4] = {0.02, 0, 0, 0};
  double top[16] = {}, bot[16] = {};
  top[0] = 75.0;
  const std::int32_t ipol[6] = {1, -1, -1, -1, -1, -1};
  WMFROMWAREL(LFALSE, 1, {3.0, 4.0}, 1, 1, omega, top, bot, 4, ipol, 0.25);
  const WmData& d = WMDATA;
  ASSERT_EQ(d.NWM, 1);
  EXPECT_EQ(d.OMEGA[1], 0.02);
  EXPECT_EQ(d.QWELL[1], 75.0f);
  EXPECT_EQ(d.RWELL[1], 0.25f);
  EXPECT_EQ(d.NCORNER[1], 2);
  EXPECT_EQ(d.CORNER[1][2], (cdouble{2.0, 4.0}));
  EXPECT_EQ(d.LAYCODE[1][1], 1);
  EXPECT_TRUE(isTrue(d.LAYPRESENT[1][1]));
  EXPECT_EQ(d.NLAYBND[1][1], 1);
  EXPECT_FALSE(isTrue(d.LFIRSTAFTERBND[1]));
  WMFROMWAREL(LFALSE, 1, {3.0, 4.0}, 1, 1, omega, top, bot, 4, ipol, 0.25);
  EXPECT_EQ(d.NWM, 1);
  // A polygon of three nodes does not fit the corners: nothing stored.
  WMRESET();
  host().errors.clear();
  const std::int32_t ipol3[6] = {2, -1, -1, -1, -1, -1};
  WMFROMWAREL(LFALSE, 1, {3.0, 4.0}, 1, 1, omega, top, bot, 4, ipol3, 0.25);
  EXPECT_EQ(d.NWM, 0);
  ASSERT_EQ(host().errors.size(), 3u);
  EXPECT_EQ(host().errors[0], "+++MAXIMUM NUMBER OF CORNERS    2 EXCEEDED+++");
  EXPECT_EQ(host().errors[1],
            "+++EXACT MODE TAKES A BOUNDARY OF AT MOST 2 CORNERS AND THE POLYGON HAS 3:");
  // A closed top keeps two boundaries, two elements for the one slot: refused whole, where the
  // first boundary's element used to stay.
  host().errors.clear();
  const std::int32_t ipolClosed[6] = {-1, 1, -1, -1, -1, -1};
  WMFROMWAREL(LTRUE, 2, {3.0, 4.0}, 2, 1, omega, top, bot, 4, ipolClosed, 0.25);
  EXPECT_EQ(d.NWM, 0);
  ASSERT_EQ(host().errors.size(), 1u);
  EXPECT_EQ(host().errors[0], "+++MAXIMUM NUMBER OF BESSEL WELLS,    1 EXCEEDED+++");
}

TEST_F(WmDataTest, Services) {
  WmData& d = WMDATA;
  d.NWM = 1;
  d.NCORNER[1] = 1;
  d.CORNER[1][1] = d.CORNER[1][2] = {5.0, 6.0};
  d.LAYPRESENT[1][2] = LTRUE;
  d.ZWELL[1] = {5.0, 5.0};
  d.OMEGA[1] = 0.5;
  // Pen moves, draws and circles only.
  auto ops = [&] {
    std::vector<host::DrawOp> v;
    for (const host::DrawOp& op : host().drawing)
      if (op.kind == host::DrawOp::Move || op.kind == host::DrawOp::Draw ||
          op.kind == host::DrawOp::Circle)
        v.push_back(op);
    host().drawing.clear();
    return v;
  };
  WMLAYOUT(1);
  EXPECT_TRUE(ops().empty());
  WMLAYOUT(2);
  std::vector<host::DrawOp> v = ops();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].kind, host::DrawOp::Move);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(v[k].kind, host::DrawOp::Draw);
    EXPECT_EQ(v[k].x, 5.0);
    EXPECT_EQ(v[k].y, 6.0);
  }
  d.LDRAWCIRCLE = LTRUE;
  WMLAYOUT(2);
  v = ops();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[3].kind, host::DrawOp::Circle);
  EXPECT_EQ(v[3].r, 8.0);

  d.R0 = 3.0;
  d.POWM = 4;
  d.OMEGACUR = 0.25;
  d.IBOUND = 2;
  EXPECT_EQ(d.FARRAD, 2.5);
  WMRESET();
  EXPECT_EQ(d.NWM, 0);
  EXPECT_EQ(d.FARRAD, 3.0);
  EXPECT_EQ(d.R0, 3.0);
  EXPECT_EQ(d.POWM, 4);
  EXPECT_EQ(d.OMEGACUR, 0.25);
  EXPECT_EQ(d.IBOUND, 2);
  EXPECT_FALSE(isTrue(d.LDRAWCIRCLE));

  // Two corners: a segment both ways, left as it is, with the closing copy.
  d.NBCORNER = 2;
  d.BCORNER[1][0] = 1.0f, d.BCORNER[1][1] = 2.0f;
  d.BCORNER[2][0] = 3.0f, d.BCORNER[2][1] = 5.0f;
  WMORIENTBOUNDARY();
  EXPECT_EQ(d.BCORNER[2][0], 3.0f);
  EXPECT_EQ(d.BCORNER[3][0], 1.0f);
  EXPECT_EQ(d.BCORNER[3][1], 2.0f);
  // One corner: only the closing copy.
  d.NBCORNER = 1;
  d.BCORNER[1][0] = 7.0f;
  WMORIENTBOUNDARY();
  EXPECT_EQ(d.BCORNER[2][0], 7.0f);
  EXPECT_EQ(d.ONE, 1.0);
  EXPECT_EQ(WMPOROR4(1, {3.0f, 4.0f}), 0.0f);
}
