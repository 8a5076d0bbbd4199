#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/elements/doublets.h"
#include "core/elements/testhooks.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/modelcounter.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr double kPi = 3.14159265358979323846;

double cheb(int k, double x) { return std::cos((k - 1) * std::acos(std::clamp(x, -1.0, 1.0))); }

// One doublet of layer 1 with the coefficients a(1..m), expanded.
int makeDoublet(const cdouble& z1, const cdouble& z2, const std::vector<double>& a) {
  const int m = static_cast<int>(a.size());
  const int i = dbStore(1, z1, z2, m, 1, m);
  for (int k = 1; k <= m; ++k) DBARRAYS.DBA[i][k] = a[k - 1];
  DBEXPAND();
  return i;
}

double jump(const std::vector<double>& a, double x) {
  double s = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * cheb(static_cast<int>(k) + 1, x);
  return s;
}

// (1/(2 pi i)) int_{-1}^{1} lambda(X)/(X - Z) dX by Gauss-Legendre on 64 panels of 8 points.
cdouble quadrature(const std::vector<double>& a, const cdouble& Z) {
  static const double x8[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                               0.9602898564975363};
  static const double w8[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                               0.1012285362903763};
  const int panels = 64;
  cdouble sum;
  for (int p = 0; p < panels; ++p) {
    const double lo = -1.0 + 2.0 * p / panels, h = 1.0 / panels;
    const double mid = lo + h;
    for (int q = 0; q < 4; ++q)
      for (int sgn : {-1, 1}) {
        const double x = mid + sgn * h * x8[q];
        sum += w8[q] * h * jump(a, x) / (x - Z);
      }
  }
  return sum / cdouble(0.0, 2.0 * kPi);
}

cdouble omega(const cdouble& z, int layer = 1) {
  cdouble w;
  DBOMEGA(layer, z, w);
  return w;
}

cdouble disch(const cdouble& z) {
  cdouble w;
  DBDISCH(1, z, w);
  return w;
}

const cdouble kZ1(1.0, -2.0), kZ2(5.0, 1.0);

cdouble world(const cdouble& Z) {
  cdouble z;
  CMAPGLOB(z, Z, kZ1, kZ2);
  return z;
}

}  // namespace

class DbTest : public CoreTest {};

TEST_F(DbTest, PotentialMatchesTheLineIntegralNearAndFar) {
  // Orders 1..6; points near the element (closed form) and beyond the far-field radius (series).
  const std::vector<std::vector<double>> cases = {
      {0.8}, {0.5, -1.2}, {1.0, 0.3, -0.7}, {0.2, 0.4, 0.6, -0.8},
      {1.0, -1.0, 0.5, 0.25, -0.3}, {0.3, 0.1, -0.2, 0.4, 0.9, -0.6}};
  const std::vector<cdouble> Zs = {{0.3, 0.4},  {-1.2, -0.3}, {1.1, 0.05}, {0.0, -1.4},
                                   {1.7, 0.9},  {-3.0, 1.0},  {0.5, 6.0},  {20.0, -7.0}};
  for (const auto& a : cases) {
    DBRESETGUI();
    makeDoublet(kZ1, kZ2, a);
    for (const cdouble& Z : Zs) {
      const cdouble expect = quadrature(a, Z);
      EXPECT_LT(std::abs(omega(world(Z)) - expect), 1e-9 * (1.0 + std::abs(expect)))
          << "order " << a.size() << " Z " << Z;
    }
  }
}

TEST_F(DbTest, PotentialJumpsByTheStrengthAcrossTheElement) {
  const std::vector<double> a = {0.7, -0.3, 0.2, 0.1};
  const int i = makeDoublet(kZ1, kZ2, a);
  for (double X : {-0.95, -0.4, 0.0, 0.3, 0.8}) {
    const cdouble left = world({X, 1e-10}), right = world({X, -1e-10});
    // Side 1 (left of z1 -> z2) lies higher by lambda; the stream function is continuous.
    EXPECT_NEAR(omega(left).real() - omega(right).real(), jump(a, X), 1e-8) << X;
    EXPECT_NEAR(omega(left).imag(), omega(right).imag(), 1e-8) << X;
    EXPECT_NEAR(DBSTRENGTH(i, world({X, 0.0})), jump(a, X), 1e-12);
  }
}

TEST_F(DbTest, OrderOneIsTheLogarithmAlone) {
  makeDoublet(kZ1, kZ2, {1.5});
  const cdouble Z(0.4, 0.7);
  EXPECT_LT(std::abs(omega(world(Z)) - 1.5 * std::log((Z - 1.0) / (Z + 1.0)) /
                                           cdouble(0.0, 2.0 * kPi)),
            1e-13);
}

TEST_F(DbTest, DischargeIsMinusTheDerivativeOfThePotential) {
  makeDoublet(kZ1, kZ2, {0.5, 0.4, -0.3, 0.2, 0.1, -0.1});
  const double h = 1e-5;
  for (const cdouble Z : {cdouble(0.2, 0.5), cdouble(-1.3, -0.4), cdouble(2.2, 1.0),
                          cdouble(-5.0, 3.0)}) {
    const cdouble z = world(Z);
    const cdouble d = -(omega(z + h) - omega(z - h)) / (2.0 * h);
    EXPECT_LT(std::abs(disch(z) - d), 1e-7) << Z;
  }
}

TEST_F(DbTest, UnitTermsAddUpToTheDoublet) {
  const std::vector<double> a = {0.3, -0.5, 0.8};
  const int i = makeDoublet(kZ1, kZ2, a);
  for (const cdouble Z : {cdouble(0.1, 0.3), cdouble(3.0, -2.0)}) {
    const cdouble z = world(Z);
    cdouble w, q, sw, sq;
    double s = 0.0;
    for (int k = 1; k <= 3; ++k) {
      DBTERMOMEGA(w, i, k, z);
      DBTERMDISCH(q, i, k, z);
      sw += a[k - 1] * w;
      sq += a[k - 1] * q;
      s += a[k - 1] * DBTERMSTRENGTH(i, k, z);
    }
    EXPECT_LT(std::abs(sw - omega(z)), 1e-10) << Z;
    EXPECT_LT(std::abs(sq - disch(z)), 1e-10) << Z;
    EXPECT_NEAR(s, DBSTRENGTH(i, z), 1e-13);
  }
}

TEST_F(DbTest, FarFieldTermCountAndTheStoredLimit) {
  DBRESET();  // R 2, M 200, N0 5
  EXPECT_EQ(dbFarTerms(4.0 * (1 + 1e-12)), 204);
  EXPECT_EQ(dbFarTerms(1e12), 5);
  const std::vector<double> a = {0.4, 0.3, -0.2};
  makeDoublet(kZ1, kZ2, a);
  // Just outside the circle 200 stored terms are used (not 204): still the line integral.
  const cdouble Z = std::polar(2.0 + 1e-9, 0.7);
  EXPECT_LT(std::abs(omega(world(Z)) - quadrature(a, Z)), 1e-9);
}

TEST_F(DbTest, EndPointAndOtherLayers) {
  makeDoublet(kZ1, kZ2, {1.0, 0.5});
  const cdouble atEnd = omega(kZ1);
  EXPECT_TRUE(std::isfinite(atEnd.real()) && std::isfinite(atEnd.imag()));
  // A lone end takes the potential of the element's line just beyond it.
  EXPECT_NEAR(atEnd.real(), omega(world({-1.0 - 1e-7, 0.0})).real(), 1e-7);
  EXPECT_EQ(omega({2, 2}, 2), cdouble(0, 0));
  cdouble w;
  DBRESETGUI();
  DBDISCH(1, {2, 2}, w);
  EXPECT_EQ(w, cdouble(0, 0));
  EXPECT_EQ(omega({2, 2}), cdouble(0, 0));
}

// A point on the element itself (either zero of Im Z) has the left side's potential, as the
// aquifer counts a point on a polygon side inside.
TEST_F(DbTest, PointOnTheElementTakesTheLeftSide) {
  const std::vector<double> a = {0.7, -0.3, 0.2};
  makeDoublet({0, 0}, {4, 0}, a);
  for (double x : {0.5, 2.0, 3.7})
    for (double y : {0.0, -0.0})
      EXPECT_NEAR(omega({x, y}).real(), omega({x, 1e-12}).real(), 1e-9) << x << " " << y;
}

// Where doublets meet, a point at the vertex or within the zone about it has the limit of the
// potential from one sector between them: the same at every such point, the same as just
// outside the zone in that sector, and a finite discharge.
TEST_F(DbTest, VertexTakesTheLimitFromOneSector) {
  const cdouble v(10.0, 5.0);
  const std::vector<cdouble> ends = {{0.0, 5.0}, {14.0, 12.0}, {10.0, -3.0}};
  makeDoublet(ends[0], v, {0.9, 0.2});
  makeDoublet(v, ends[1], {0.4, -0.1, 0.3});
  makeDoublet(v, ends[2], {-0.6, 0.25});
  const double atVertex = omega(v).real();
  EXPECT_TRUE(std::isfinite(atVertex));
  // Within the zone (1e-5 of a doublet's half-length, 4e-5 m for the shortest): the vertex's value.
  for (const cdouble off : {cdouble(3e-5, 0), cdouble(-2e-5, 1e-5), cdouble(0, -3e-5)})
    EXPECT_EQ(omega(v + off).real(), atVertex) << off;
  // Just beyond the zone the potential in one of the three sectors comes within 1e-3 of it (the
  // sectors differ by the jumps, about 1).
  double nearest = 1e30;
  for (double angle = 0.0; angle < 2.0 * kPi; angle += 0.01)
    nearest = std::min(nearest, std::abs(omega(v + std::polar(2e-4, angle)).real() - atVertex));
  EXPECT_LT(nearest, 1e-3);
  const cdouble q = disch(v);
  EXPECT_TRUE(std::isfinite(q.real()) && std::isfinite(q.imag()));
}

TEST_F(DbTest, TableEntriesAndCapacity) {
  DBPUT(2, {0, 0}, {1, 0}, 5, 3);
  int layer = 0, order = 0, over = 0;
  cdouble z1, z2;
  DBGET(1, layer, z1, z2, order, over);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(z2, cdouble(1, 0));
  EXPECT_EQ(order, 5);
  EXPECT_EQ(over, 3);
  EXPECT_EQ(DBDATA.DBNCP[1], 15);
  // Existing end points in either order are not stored again, silently.
  DBADDAUTO({1, 0}, {0, 0}, 2, 6, 4, 24);
  EXPECT_EQ(DBGETNUMBER(), 1);
  EXPECT_EQ(console(), "");
  // An order beyond 6 or more than 24 control points from the generation is brought within.
  DBADDAUTO({0, 0}, {0, 1}, 1, 9, 4, 36);
  EXPECT_EQ(DBDATA.DBORDER[2], 6);
  EXPECT_EQ(DBDATA.DBNCP[2], 24);
  EXPECT_TRUE(isTrue(LFDBCHANGED()));
  for (int i = 3; i <= MAXDB; ++i) DBADDAUTO({double(i), 0}, {double(i), 1}, 1, 2, 1, 2);
  EXPECT_EQ(DBGETNUMBER(), MAXDB);
  DBADDAUTO({-5, 0}, {-5, 1}, 1, 2, 1, 2);
  DBPUT(1, {-6, 0}, {-6, 1}, 2, 1);
  EXPECT_EQ(DBGETNUMBER(), MAXDB);
  EXPECT_EQ(console(), "+++max.number of elements,   3000 exceeded+++\n"
                       "+++max.number of elements,   3000 exceeded+++");
  DBCOUNTLAYER();
  EXPECT_EQ(DBDATA.NDBLAYER[1], MAXDB - 1);

  DBRESET();
  EXPECT_EQ(DBGETNUMBER(), 0);
  EXPECT_EQ(DBDATA.DBTOL, 1e-8);
  EXPECT_EQ(DBDATA.DBFARR, 2.0);
  EXPECT_EQ(DBDATA.DBTERMS, 200);
  EXPECT_EQ(DBDATA.DBNCP[7], 2);
  EXPECT_EQ(DBARRAYS.DBA[2][6], 0.0);
}

TEST_F(DbTest, OutlineRecordsAndLayout) {
  DBPUT(1, {1234.5678901234567, -2}, {3, 4}, 2, 1);
  DBPUT(2, {9, 9}, {8, 8}, 2, 1);
  ASSERT_EQ(fioOpen(20, "db.bna", "NEW", FileForm::Formatted), 0);
  DBWRITEBNA(1, 20);
  fioClose(20);
  std::ifstream in("db.bna");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\"doublet\" \"\"       -2");
  EXPECT_EQ(lines[1], "  1.234567890123457D+03 -2.000000000000000D+00");
  EXPECT_EQ(lines[2], "  3.000000000000000D+00  4.000000000000000D+00");
}

// The duplicate check answers as the pairwise text comparison of LFSAMEPAIRR8 does within the
// layer asked about, also after the table was changed behind its back (removed, rewritten,
// emptied).
TEST_F(DbTest, DuplicateCheckFollowsTheTextComparison) {
  auto pairwise = [](const cdouble& p, const cdouble& q, int layer) {
    const double pp[2] = {p.real(), p.imag()}, qq[2] = {q.real(), q.imag()};
    for (int i = 1; i <= DBDATA.NDB; ++i) {
      if (DBDATA.DBLAYER[i] != layer) continue;
      const double a[2] = {DBDATA.DBZ1[i].real(), DBDATA.DBZ1[i].imag()};
      const double b[2] = {DBDATA.DBZ2[i].real(), DBDATA.DBZ2[i].imag()};
      if (isTrue(LFSAMEPAIRR8(a, pp)) && isTrue(LFSAMEPAIRR8(b, qq))) return true;
      if (isTrue(LFSAMEPAIRR8(a, qq)) && isTrue(LFSAMEPAIRR8(b, pp))) return true;
    }
    return false;
  };
  const double up = std::nextafter(0.1, 1.0);            // same 16 digits as 0.1
  const double far = 0.1 + 1e-15;                         // a different 16th digit
  const double nan = std::nan("");
  const double otherNan = -std::nan("7");                 // prints as "-nan"
  const std::vector<double> values = {0.1, up, far, 0.0, -0.0, 1e300, -2.5, nan, 1e-320,
                                      otherNan};
  DBPUT(1, {0.1, 0.0}, {-2.5, 1e300}, 2, 1);
  DBPUT(1, {nan, 1.0}, {1e-320, -0.0}, 2, 1);
  DBPUT(2, {far, far}, {up, 0.1}, 2, 1);
  DBPUT(1, {-std::nan("3"), 1.0}, {0.1, 0.1}, 2, 1);
  auto compareAll = [&](const char* stage) {
    int hits = 0;
    for (double a : values)
      for (double b : values)
        for (double c : values)
          for (double e : {0.0, -0.0, 1.0, 0.1, 1e300})
            for (int layer : {1, 2, 3}) {
              const cdouble p(a, b), q(c, e);
              const bool expected = pairwise(p, q, layer);
              hits += expected;
              ASSERT_EQ(isTrue(LFDBEXISTS(p, q, layer)), expected)
                  << stage << " " << a << " " << b << " " << c << " " << e << " layer " << layer;
            }
    EXPECT_GT(hits, 0) << stage;
  };
  compareAll("stored");
  EXPECT_TRUE(isTrue(LFDBEXISTS({up, 0.0}, {-2.5, 1e300}, 1)));
  EXPECT_TRUE(isTrue(LFDBEXISTS({-2.5, 1e300}, {0.1, 0.0}, 1)));
  EXPECT_FALSE(isTrue(LFDBEXISTS({-2.5, 1e300}, {0.1, 0.0}, 2)));
  EXPECT_FALSE(isTrue(LFDBEXISTS({0.1, -0.0}, {-2.5, 1e300}, 1)));
  EXPECT_TRUE(isTrue(LFDBEXISTS({0.1, 0.1}, {otherNan, 1.0}, 1)));  // every -nan prints alike
  EXPECT_FALSE(isTrue(LFDBEXISTS({0.1, 0.1}, {nan, 1.0}, 1)));
  // Rewritten in place, moved to another layer, shortened, emptied and filled again.
  DBDATA.DBZ2[1] = {7.0, 7.0};
  compareAll("rewritten");
  EXPECT_FALSE(isTrue(LFDBEXISTS({0.1, 0.0}, {-2.5, 1e300}, 1)));
  DBDATA.DBLAYER[3] = 1;
  ADVANCEMODELCOUNTER();  // as the table's other writers do
  compareAll("moved to layer 1");
  EXPECT_TRUE(isTrue(LFDBEXISTS({far, far}, {up, 0.1}, 1)));
  EXPECT_FALSE(isTrue(LFDBEXISTS({far, far}, {up, 0.1}, 2)));
  DBDATA.NDB = 2;
  compareAll("shortened");
  EXPECT_FALSE(isTrue(LFDBEXISTS({far, far}, {up, 0.1}, 1)));
  DBRESETGUI();
  EXPECT_FALSE(isTrue(LFDBEXISTS({0.1, 0.0}, {7.0, 7.0}, 1)));
  DBPUT(1, {far, far}, {up, 0.1}, 2, 1);
  compareAll("refilled");
  // Many doublets: every stored one is found, in either order and its own layer, and no
  // neighbour.
  DBRESETGUI();
  for (int i = 1; i <= MAXDB; ++i)
    DBPUT(1 + i % 3, {i * 0.37, 1.0 / i}, {i * 0.37, 1.0 / i + 0.5}, 2, 1);
  for (int i = 1; i <= MAXDB; i += 7) {
    EXPECT_TRUE(isTrue(LFDBEXISTS({i * 0.37, 1.0 / i + 0.5}, {i * 0.37, 1.0 / i}, 1 + i % 3)));
    EXPECT_FALSE(isTrue(LFDBEXISTS({i * 0.37, 1.0 / i + 0.5}, {i * 0.37, 1.0 / i}, 1 + (i + 1) % 3)));
    EXPECT_FALSE(isTrue(LFDBEXISTS({i * 0.37, 1.0 / i}, {i * 0.37, 1.0 / i + 0.4}, 1 + i % 3)));
  }
  // A test reset forgets the index with the table: the same doublets entered again are new.
  resetDoubletsForTest();
  DBPUT(1, {0.37, 1.0}, {0.37, 1.5}, 2, 1);
  EXPECT_FALSE(isTrue(LFDBEXISTS({0.74, 0.5}, {0.74, 1.0}, 1)));
  EXPECT_TRUE(isTrue(LFDBEXISTS({0.37, 1.5}, {0.37, 1.0}, 1)));
}
