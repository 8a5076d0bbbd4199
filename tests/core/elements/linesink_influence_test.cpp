#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/linesinks.h"
#include "core/elements/superblock.h"
#include "core/shell/fileio.h"
#include "core/solver/solver.h"
#include "sp_fixture.h"

using namespace core;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Point sinks of unit total strength per unit length spread along z1 -> z2, integrated with
// 8-point Gauss-Legendre on equal panels: potential (1/2pi) ln(z - zeta) and discharge
// -(1/2pi)/(z - zeta), each summed over the length.
struct Quadrature {
  cdouble z1, z2;
  int panels = 4000;

  template <class F>
  cdouble integrate(F f) const {
    static const double x[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                                -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                                0.7966664774136267,  0.9602898564975363};
    static const double w[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                0.2223810344533745, 0.1012285362903763};
    const double length = std::abs(z2 - z1);
    const double h = length / panels;
    const cdouble dir = (z2 - z1) / length;
    cdouble sum;
    for (int p = 0; p < panels; ++p)
      for (int k = 0; k < 8; ++k) sum += w[k] * h / 2 * f(z1 + dir * (h * (p + 0.5 + x[k] / 2)));
    return sum;
  }
  double phi(const cdouble& z) const {
    return integrate([&](const cdouble& s) { return cdouble(std::log(std::abs(z - s))); }).real() /
           (2 * kPi);
  }
  cdouble disch(const cdouble& z) const {
    return -integrate([&](const cdouble& s) { return 1.0 / (z - s); }) / (2 * kPi);
  }
};

cfloat f(const cdouble& z) { return cfloat(static_cast<float>(z.real()), static_cast<float>(z.imag())); }

std::vector<std::string> readLines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

const LabelText kNoLabel;

int store(int layer, int kind, cfloat z1, cfloat z2, std::vector<float> v) {
  v.resize(5, 0.0f);
  return lsStore(layer, kind, z1, z2, v.data(), kNoLabel, false);
}

}  // namespace

class LineSinkInfluenceTest : public SpTest {};

// Re Omega is the potential of point sinks spread along the element; W = Qx - iQy their
// discharge. Points off the line, on its extension beyond either end and close to it.
TEST_F(LineSinkInfluenceTest, UnitPotentialAndDischargeMatchQuadrature) {
  const cdouble z1(-50, -20), z2(70, 40);
  const Quadrature q{z1, z2};
  const cdouble points[] = {{0, 0},     {100, 100}, {-80, -35}, {100, 55},
                            {10, 10.5}, {300, -200}, {-60, -10}};
  for (const cdouble& z : points) {
    cfloat omega;
    LSOMEGACOEF(omega, f(z), f(z1), f(z2));
    const double phi = q.phi(z);
    EXPECT_NEAR(omega.real(), phi, 2e-5 * (1 + std::fabs(phi))) << z;
    cfloat w;
    cfloat zw = f(z);
    LSDISCHCOEF(w, zw, f(z1), f(z2));
    EXPECT_EQ(zw, f(z));  // away from the end points the point stays
    EXPECT_TRUE(Near(cdouble(w), q.disch(z), 2e-5 * (1 + std::abs(q.disch(z))))) << z;
  }
}

// A point in double precision enters by its offset from the element: beside an element at
// (5e5, 6e6), where single precision holds coordinates to 0.5, the potential and discharge are
// those of the same point beside the element near the origin (ends on the 0.5 grid of both
// places). Points 1 m, 0.3 m and 0.01 m from the side, 0.2 m beyond an end and 0.01 m from one.
TEST_F(LineSinkInfluenceTest, DoublePointBesideAnElementDoesNotDependOnWhereItLies) {
  const cdouble z1(-50, -20), z2(70, 40);
  const Quadrature q{z1, z2};
  const cdouble n = (z2 - z1) * cdouble(0, 1) / std::abs(z2 - z1);  // unit normal
  const cdouble t = (z2 - z1) / std::abs(z2 - z1);
  const cdouble points[] = {z1 + 30.0 * t + 1.0 * n,  z1 + 60.3 * t - 0.3 * n,
                            z1 + 90.0 * t + 0.01 * n, z2 + 0.2 * t,
                            z1 - 0.01 * t + 0.004 * n};
  for (const cdouble origin : {cdouble(0, 0), cdouble(5e5, 6e6)}) {
    for (const cdouble& r : points) {
      SCOPED_TRACE(::testing::Message() << "origin " << origin << ", point " << r);
      const cdouble z = origin + r;
      const cfloat e1 = f(origin + z1), e2 = f(origin + z2);
      cfloat omega;
      LSOMEGACOEF(omega, z, e1, e2);
      // The potential of the moved element differs by L/(2 pi) ln|1| = 0: only offsets enter.
      EXPECT_NEAR(omega.real(), q.phi(r), 2e-5 * (1 + std::fabs(q.phi(r))));
      EXPECT_NEAR(LSPHICOEF(z, store(1, LSKIND_GIVEN, e1, e2, {1.0f})), omega.real(), 0.0);
      cfloat w;
      cdouble zw = z;
      LSDISCHCOEF(w, zw, e1, e2);
      EXPECT_EQ(zw, z);
      EXPECT_TRUE(Near(cdouble(w), q.disch(r), 2e-4 * (1 + std::abs(q.disch(r)))))
          << cdouble(w) << " against " << q.disch(r);
    }
  }
}

// At either end point the potential is finite and equals (L/2pi)(ln L - 1), the integral of
// ln s over the length.
TEST_F(LineSinkInfluenceTest, PotentialAtTheEndPoints) {
  const cfloat z1(10, 20), z2(40, 60);  // L = 50
  const double expected = 50 / (2 * kPi) * (std::log(50.0) - 1);
  for (const cfloat& z : {z1, z2}) {
    cfloat omega;
    LSOMEGACOEF(omega, z, z1, z2);
    EXPECT_NEAR(omega.real(), expected, 1e-4);
  }
}

// The discharge moves a point at an end point by 1e-5 in x and hands it back moved; the second
// end point is guarded as the first is, so both give finite values.
TEST_F(LineSinkInfluenceTest, DischargeGuardsBothEndPoints) {
  const cfloat z1(0, 0), z2(100, 0);
  cfloat z = z1, w;
  LSDISCHCOEF(w, z, z1, z2);
  EXPECT_EQ(z, cfloat(1e-5f, 0));
  cfloat expected, moved(1e-5f, 0);
  LSDISCHCOEF(expected, moved, z1, z2);
  EXPECT_EQ(w, expected);
  EXPECT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag()));

  z = z2;
  LSDISCHCOEF(w, z, z1, z2);
  EXPECT_NE(z, z2);
  EXPECT_NEAR(z.real(), 100.0, 2e-5);
  EXPECT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag()));
}

// A segment of no length extracts nothing: both coefficients are 0, not undefined.
TEST_F(LineSinkInfluenceTest, ZeroLengthSegmentContributesNothing) {
  const cfloat a(5, 5);
  cfloat omega, w, z(7, 9);
  LSOMEGACOEF(omega, z, a, a);
  LSDISCHCOEF(w, z, a, a);
  EXPECT_EQ(omega, cfloat(0, 0));
  EXPECT_EQ(w, cfloat(0, 0));
}

TEST_F(LineSinkInfluenceTest, LayerSumsTakeTheirKindsAndLayer) {
  const cfloat a1(0, 0), a2(100, 0), b1(0, 50), b2(0, 150), c1(-30, -30), c2(-10, -60);
  store(1, LSKIND_GIVEN, a1, a2, {2.0f});
  store(1, LSKIND_HEAD, b1, b2, {15.0f});
  store(2, LSKIND_GIVEN, c1, c2, {7.0f});
  store(1, LSKIND_RES, c1, c2, {1.0f, 12.0f, 3.0f});
  store(1, LSKIND_MRES, a2, b2, {1.0f, 2.0f, 11.0f, 12.0f, 3.0f});
  store(1, LSKIND_GIVEN, b2, c1, {-1.0f});
  LsData& d = LSDATA;
  d.LSSIGMA[2] = 3.0f;  // as solved
  d.LSSIGMA[4] = 4.0f;
  d.LSSIGMA[5] = 5.0f;

  const cfloat z(40, 30);
  auto coef = [&](cfloat p, cfloat q) {
    cfloat c;
    LSOMEGACOEF(c, z, p, q);
    return c;
  };
  cfloat given, dep;
  LSOMEGAGIVEN(given, 1, z);
  LSOMEGADEP(dep, 1, z);
  EXPECT_TRUE(Near(given, 2.0f * coef(a1, a2) - 1.0f * coef(b2, c1), 1e-4));
  EXPECT_TRUE(Near(dep, 3.0f * coef(b1, b2) + 4.0f * coef(c1, c2) + 5.0f * coef(a2, b2), 1e-4));
  LSOMEGAGIVEN(given, 2, z);
  EXPECT_TRUE(Near(given, 7.0f * coef(c1, c2), 1e-4));
  LSOMEGADEP(dep, 2, z);
  EXPECT_EQ(dep, cfloat(0, 0));
  cfloat w(9, 9), zz = z;
  LSDISCHGIVEN(w, 3, zz);
  EXPECT_EQ(w, cfloat(0, 0));

  // A point at a first end point is moved once and the later elements see it moved.
  cfloat p = a1, w1, w2, moved(1e-5f, 0);
  LSDISCHGIVEN(w, 1, p);
  EXPECT_EQ(p, moved);
  LSDISCHCOEF(w1, moved, a1, a2);
  LSDISCHCOEF(w2, moved, b2, c1);
  EXPECT_TRUE(Near(w, 2.0f * w1 - 1.0f * w2, 1e-6));
}

// k = 10, H = 10, base 0: Phi = 100 h - 500 when confined, 5 h^2 below the top.
TEST_F(LineSinkInfluenceTest, ResistanceFactor) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  const int r = store(1, LSKIND_RES, {-10, 0}, {10, 0}, {2.0f, 12.0f, 4.0f});
  const int m = store(1, LSKIND_MRES, {-10, 5}, {10, 5}, {2.0f, 5.0f, 11.0f, 12.0f, 4.0f});
  LsData& d = LSDATA;
  // About the entered head: c T(head); the multi-resistance line-sink takes RES2 below its
  // separating head and RES1 at or above it.
  EXPECT_FLOAT_EQ(LSRESFACTOR(1, r, LSKIND_RES, 1), 200.0f);
  EXPECT_FLOAT_EQ(LSRESFACTOR(1, m, LSKIND_MRES, 1), 500.0f);
  d.LSSEPHEAD[m] = 12.0f;
  EXPECT_FLOAT_EQ(LSRESFACTOR(1, m, LSKIND_MRES, 1), 200.0f);
  EXPECT_FALSE(isTrue(d.LSITFLAG));

  // Iterating: the secant between the linearisation head 6 and the head 8 at the centre, where
  // the reference constant alone makes Phi = 5 * 64.
  d.LSHEAD[r] = 6.0f;
  d.LSHLIN[r] = 6.0f;
  d.LSITFLAG = LTRUE;
  RFDATA.RFCONST[1] = 320.0f;
  EXPECT_NEAR(LSRESFACTOR(1, r, LSKIND_RES, 1), 2.0 * (320 - 180) / 2, 1e-3);
  EXPECT_EQ(d.LSHLIN[r], 6.0f);  // mode 1 keeps it
  EXPECT_NEAR(LSRESFACTOR(1, r, LSKIND_RES, 2), 140.0, 1e-3);
  EXPECT_NEAR(d.LSHLIN[r], 8.0, 1e-5);  // mode 2 moves it to the current head
  // At the linearisation head: c T(head) = 2 * 10 * 8.
  EXPECT_NEAR(LSRESFACTOR(1, r, LSKIND_RES, 1), 160.0, 1e-3);
  // A dry centre falls back to the entered head.
  RFDATA.RFCONST[1] = -1.0f;
  EXPECT_NEAR(LSRESFACTOR(1, r, LSKIND_RES, 2), 2.0 * 10 * 6, 1e-3);
  EXPECT_EQ(d.LSHLIN[r], 6.0f);
}

TEST_F(LineSinkInfluenceTest, ReIterationSwitchesTheLinearisationOn) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  const int r = store(1, LSKIND_RES, {-10, 0}, {10, 0}, {2.0f, 12.0f, 4.0f});
  ISOLSTATE = -1;
  LSRESFACTOR(1, r, LSKIND_RES, 1);
  EXPECT_TRUE(isTrue(LSDATA.LSITFLAG));
  // Nothing clears it, not even a reset.
  LSRESET();
  EXPECT_TRUE(isTrue(LSDATA.LSITFLAG));
}

TEST_F(LineSinkInfluenceTest, LayoutAndOutlineRecords) {
  AQCHKLAYER(2);
  store(1, LSKIND_MRES, {1, 2}, {3, 4}, {1, 2, 3, 4, 5});
  store(1, LSKIND_GIVEN, {123.456f, -7.5f}, {0, 0}, {1});
  store(2, LSKIND_HEAD, {9, 9}, {8, 8}, {10});
  store(1, LSKIND_RES, {5, 6}, {7, 8}, {1, 2, 3});
  store(1, LSKIND_HEAD, {-1, -2}, {-3, -4}, {10});
  ASSERT_EQ(fioOpen(20, "ls.bna", "NEW", FileForm::Formatted), 0);
  LSWRITEBNA(1, 20);
  fioClose(20);
  const std::vector<std::string> expected = {
      "\"lin-sink given\" \"\" -2",        "  1.23456E+02 -7.50000E+00", "  0.00000E+00  0.00000E+00",
      "\"line-sink head\" \"\" -2",        " -1.00000E+00 -2.00000E+00", " -3.00000E+00 -4.00000E+00",
      "\"line-sink resistance\" \"\" -2",  "  5.00000E+00  6.00000E+00", "  7.00000E+00  8.00000E+00",
      "\"line-sink multi-resis\"  \"\" -2", "  1.00000E+00  2.00000E+00", "  3.00000E+00  4.00000E+00"};
  EXPECT_EQ(readLines("ls.bna"), expected);

  host().drawing.clear();
  LSLAYOUT(1);
  std::vector<std::pair<host::DrawOp::Kind, cdouble>> ops;
  for (const host::DrawOp& op : host().drawing)
    if (op.kind == host::DrawOp::Move || op.kind == host::DrawOp::Draw)
      ops.push_back({op.kind, cdouble(op.x, op.y)});
  ASSERT_EQ(ops.size(), 8u);
  const cdouble ends[8] = {{123.456f, -7.5f}, {0, 0}, {-1, -2}, {-3, -4},
                           {5, 6},            {7, 8}, {1, 2},   {3, 4}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ops[i].first, i % 2 == 0 ? host::DrawOp::Move : host::DrawOp::Draw) << i;
    EXPECT_EQ(ops[i].second, ends[i]) << i;
  }
}

TEST_F(LineSinkInfluenceTest, ResetEmptiesTheTable) {
  EXPECT_EQ(LSDATA.LSSBFAR, 1.0f);
  LabelText label("[drain]");
  const float v[5] = {0.5f};
  lsStore(2, LSKIND_GIVEN, {0, 0}, {1, 0}, v, label, true);
  SOLVCOM.LCOINCHK[0] = LFALSE;
  ISOLSTATE = 3;
  LSRESET();
  EXPECT_EQ(LSNUMBER(), 0);
  EXPECT_EQ(LSDATA.LSNGIV[2], 0);
  EXPECT_TRUE(LSDATA.LSLABEL[1].isBlank());
  EXPECT_EQ(LSDATA.LSSIGMA[1], 0.0f);
  EXPECT_EQ(LSDATA.LSLAYER[1], 1);
  EXPECT_EQ(LSDATA.LSSBFAR, 1.5f);
  EXPECT_EQ(ISOLSTATE, 0);  // the solution is out of date
  cfloat omega;
  LSOMEGAGIVEN(omega, 2, {5, 5});
  EXPECT_EQ(omega, cfloat(0, 0));
}

TEST_F(LineSinkInfluenceTest, PointNearSegment) {
  const cdouble z1(0, 0), z2(10, 0);
  struct Case {
    cdouble z;
    bool near;
    double dist;  // -1: left alone
    cdouble foot;
  };
  const Case cases[] = {
      {{5, 0.5}, true, 0.5, {5, 0}},     {{5, -2}, false, 2.0, {}},
      {{-0.1, 0}, false, -1, {}},        {{10.05, 0.01}, false, -1, {}},  // beyond either end
      {{9.9, -0.3}, true, 0.3, {9.9, 0}},
  };
  for (const Case& c : cases) {
    cdouble znear(-99, -99);
    double dist = -1;
    const LOGICAL r = LFSEGNEAR(c.z, z1, z2, znear, dist, 1.0);
    EXPECT_EQ(isTrue(r), c.near) << c.z;
    EXPECT_NEAR(dist, c.dist, 1e-12) << c.z;
    if (c.near) EXPECT_TRUE(Near(znear, c.foot, 1e-12)) << c.z;
    else EXPECT_EQ(znear, cdouble(-99, -99)) << c.z;
  }
  // A segment of no length: the distance from z1.
  cdouble znear;
  double dist = 0;
  EXPECT_TRUE(isTrue(LFSEGNEAR({3, 4}, {0, 0}, {0, 0}, znear, dist, 6.0)));
  EXPECT_EQ(dist, 5.0);
  EXPECT_EQ(znear, cdouble(0, 0));
  EXPECT_FALSE(isTrue(LFSEGNEAR({3, 4}, {0, 0}, {0, 0}, znear, dist, 5.0)));
}

TEST_F(LineSinkInfluenceTest, TracerLineElements) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  AQPUTLAYER(3, -40.0, 10.0, 10.0, 0.2, LTRUE);
  store(3, LSKIND_RES, {0, 0}, {0, 10}, {1, 2, 3.5f});
  store(1, LSKIND_HEAD, {0, 0}, {3, 4}, {1});
  std::vector<float> x1(5), y1(5), x2(5), y2(5), top(5), length(5), angle(5), width(5), poro(5, 9);
  std::vector<std::int32_t> type(5), layer(5);
  int count = 2;
  LSTRFILL(count, x1, y1, x2, y2, top, type, layer, length, angle, width, poro);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(layer[3], 1);  // layer 1 first
  EXPECT_EQ(x2[3], 3.0f);
  EXPECT_EQ(length[3], 5.0f);
  EXPECT_FLOAT_EQ(angle[3], std::atan2(4.0f, 3.0f));
  EXPECT_EQ(top[3], 10.0f);
  EXPECT_EQ(layer[4], 3);
  EXPECT_EQ(top[4], -30.0f);
  EXPECT_FLOAT_EQ(angle[4], static_cast<float>(kPi / 2));
  EXPECT_EQ(width[4], 3.5f);
  EXPECT_EQ(type[4], 1);
  EXPECT_EQ(poro[4], 0.0f);
  EXPECT_EQ(poro[1], 9.0f);  // before the start untouched
  // Beyond the buffers nothing is written, but the count goes on.
  std::vector<float> small(2);
  std::vector<std::int32_t> smalli(2);
  count = 1;
  LSTRFILL(count, small, small, small, small, small, smalli, smalli, small, small, small, small);
  EXPECT_EQ(count, 3);
}

// Superblock near sums: the listed line-sinks of the layer, directly; the infinity box reads
// its own list, and a box count beyond its list reads no further than the list.
TEST_F(LineSinkInfluenceTest, NearSumsOfTheSuperblockBoxes) {
  const int a = store(1, LSKIND_GIVEN, {0, 0}, {10, 0}, {2});
  const int b = store(2, LSKIND_HEAD, {0, 5}, {10, 5}, {1});
  const int c = store(2, LSKIND_GIVEN, {5, 5}, {5, 15}, {3});
  LsData& d = LSDATA;
  d.LSSIGMA[b] = 4.0f;
  const int box = 5;
  ASSERT_NE(SBGETNBOX1(), box);
  d.LSBOXCNT[box][1] = 1;
  d.LSBOXCNT[box][2] = 2;
  d.LSBOXCNT[box][0] = 3;
  d.LSBOXLST[box][1] = a;
  d.LSBOXLST[box][2] = b;
  d.LSBOXLST[box][3] = c;
  const cfloat z(3, 8);
  cfloat cb, cc, omega;
  LSOMEGACOEF(cb, z, d.LSZ1[b], d.LSZ2[b]);
  LSOMEGACOEF(cc, z, d.LSZ1[c], d.LSZ2[c]);
  LSOMEGASB(omega, box, 2, z);
  EXPECT_TRUE(Near(omega, 4.0f * cb + 3.0f * cc, 1e-5));
  LSOMEGASB(omega, box, 3, z);
  EXPECT_EQ(omega, cfloat(0, 0));

  // At a first end point the discharge moves the point.
  cfloat p = d.LSZ1[a], w;
  LSDISCHSB(w, box, 1, p);
  EXPECT_EQ(p, cfloat(1e-5f, 0));

  const int inf = SBGETNBOX1();
  d.LSBOXCNT[inf][2] = 1;
  d.LSINFLST[1] = c;
  LSOMEGASB(omega, inf, 2, z);
  EXPECT_TRUE(Near(omega, 3.0f * cc, 1e-5));

  d.LSBOXCNT[box][1] = 10;
  d.LSBOXCNT[box][2] = 5;  // one more than the list holds after layer 1
  for (int t = 1; t <= MAXLSNEAR; ++t) d.LSBOXLST[box][t] = a;
  LSOMEGASB(omega, box, 2, z);  // reads nothing past the list
  EXPECT_EQ(omega, cfloat(0, 0));
}

// The real-part sums and coefficients equal the real parts of the complex ones bit for bit:
// points on the elements, at and near end points (the guards), far away, on the extension;
// and they follow an element whose end points or factor change after a first evaluation.
TEST_F(LineSinkInfluenceTest, RealPartsEqualTheComplexSums) {
  const cfloat a1(0, 0), a2(100, 0), b1(0, 50), b2(0, 150), c1(-30, -30), c2(-10, -60);
  store(1, LSKIND_GIVEN, a1, a2, {2.0f});
  store(1, LSKIND_HEAD, b1, b2, {15.0f});
  store(1, LSKIND_RES, c1, c2, {1.0f, 12.0f, 3.0f});
  store(1, LSKIND_MRES, a2, b2, {1.0f, 2.0f, 11.0f, 12.0f, 3.0f});
  store(1, LSKIND_GIVEN, b2, c1, {-1.0f});
  store(1, LSKIND_GIVEN, c2, c2, {4.0f});  // zero length
  LsData& d = LSDATA;
  d.LSSIGMA[2] = 3.0f;
  d.LSSIGMA[3] = 4.0f;
  d.LSSIGMA[4] = 5.0f;
  std::vector<cfloat> points = {a1, a2, b1, c2, {50, 0}, {1e-5f, 0}, {100.00005f, 0}, {-50, 0},
                                {150, 0}, {5e4f, -3e4f}, {0, 100}, {50, -1e-6f}, {50, 1e-6f}};
  for (int i = 0; i < 60; ++i) points.push_back({80.0f * std::sin(0.9f * i), 90.0f * std::cos(0.4f * i)});
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  auto check = [&](const char* stage) {
    for (const cfloat& z : points) {
      cfloat given, dep;
      LSOMEGAGIVEN(given, 1, z);
      LSOMEGADEP(dep, 1, z);
      ASSERT_EQ(bits(LSPHIGIVEN(1, z)), bits(given.real())) << stage << " " << z;
      ASSERT_EQ(bits(LSPHIDEP(1, z)), bits(dep.real())) << stage << " " << z;
      for (int k = 1; k <= 6; ++k) {
        cfloat c;
        LSOMEGACOEF(c, z, d.LSZ1[k], d.LSZ2[k]);
        ASSERT_EQ(bits(LSPHICOEF(z, k)), bits(c.real())) << stage << " " << z << " " << k;
      }
    }
  };
  check("stored");
  d.LSZ2[1] = cfloat(120, 10);
  d.LSZ1[6] = cfloat(-10, -50);
  check("moved");
  d.LSTWOPIINV = 0.16f;
  check("factor");
  EXPECT_EQ(LSPHIGIVEN(7, a1), 0.0f);
  EXPECT_EQ(LSPHICOEF(a1, 0), 0.0f);
}
