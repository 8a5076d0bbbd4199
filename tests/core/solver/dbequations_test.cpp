#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/doublets.h"
#include "core/elements/superposition.h"
#include "core/solver/dbequations.h"
#include "core/solver/so_arrays.h"
#include "core/testreset.h"
#include "solver_fixture.h"

using namespace core;

namespace {

using Arrays = SoArrays;

// Keyed square polygon of side 2s about the origin.
int square(double s) {
  const cdouble nodes[4] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
  const int codes[2] = {'S', 'Q'};
  BNADDPOLYGON(nodes, 4, codes, 2);
  return BNGETNPOLY();
}

}  // namespace

class DbEquationsTest : public SolverTest {
 protected:
  void collect(int nlayers) {
    ncp_ = 0;
    nblk_ = 1;
    a_.BLKCP[1] = a_.BLKEQ[1] = 1;
    DBPZC(1, nlayers, ncp_, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2, a_.FACCP2,
          a_.KINDCP, a_.BLKCP, a_.BLKEQ, nblk_);
  }
  std::vector<double> row(int icp, int nlayers = 1) {
    int ncol = 0;
    double diag = 0.0;
    DBROW(nlayers, icp, ncol, a_.ZCP, a_.LAYCP1, a_.ROW1, a_.ZCP2, a_.LAYCP2, a_.ROW2,
          a_.KINDCP, diag, a_.FACCP2, a_.CPFLAG, a_.UNFLAG);
    return std::vector<double>(SOEQ.ROW1 + 1, SOEQ.ROW1 + 1 + ncol);
  }
  Arrays a_;
  int ncp_ = 0, nblk_ = 1;
};

TEST_F(DbEquationsTest, WithoutDoubletsTheFamilyAddsNothing) {
  collect(1);
  EXPECT_EQ(ncp_, 0);
  EXPECT_EQ(nblk_, 1);
  LOGICAL ok = LFALSE;
  DBITERCHK(ok, 0.01);
  EXPECT_TRUE(isTrue(ok));
  EXPECT_EQ(console(), "");
  // A doublet of a layer not being solved counts in DBNEQ but adds no point; the check has
  // nothing to average and reports nothing.
  DBPUT(3, {0, 0}, {1, 0}, 4, 1);
  EXPECT_EQ(DBNEQ(), 4);
  collect(1);
  EXPECT_EQ(ncp_, 0);
  EXPECT_EQ(row(1).size(), 0u);
  DBITERCHK(ok, 0.01);
  EXPECT_TRUE(isTrue(ok));
  EXPECT_EQ(console(), "");
}

TEST_F(DbEquationsTest, BlocksRowsAndFactorsInAHomogeneousAquifer) {
  // Equal properties on both sides: FACCP1 = 0, so the rows fix the jump only. The reference
  // solve first gives the aquifer its head of 20.
  runMain({"SOLV"});
  host().console.clear();
  DBPUT(1, {-10, 0}, {10, 0}, 6, 4);
  DBPUT(1, {0, 20}, {0, 40}, 2, 1);
  collect(1);
  ASSERT_EQ(ncp_, 26);
  ASSERT_EQ(nblk_, 3);
  EXPECT_EQ(a_.BLKCP[2], 25);
  EXPECT_EQ(a_.BLKEQ[2], 7);
  EXPECT_EQ(a_.BLKCP[3], 27);
  EXPECT_EQ(a_.BLKEQ[3], 9);
  // Chebyshev nodes from near z1 to near z2.
  EXPECT_NEAR(a_.ZCP[1].real(), -10.0 * std::cos(std::numbers::pi / 48.0), 1e-12);
  EXPECT_NEAR(a_.ZCP[25].imag(), 30.0 - 10.0 * std::cos(std::numbers::pi / 4.0), 1e-12);
  const double T = 100.0;  // k 10, H 10, confined at head 20
  for (int p : {1, 13, 26}) {
    EXPECT_EQ(a_.KINDCP[p], 1);
    EXPECT_NEAR(a_.FACCP1[p], 0.0, 1e-12);
    EXPECT_NEAR(a_.FACCP2[p], T, 1e-9);
  }
  // Own point: T times the Chebyshev term, unscaled; the other doublet's columns: potentials.
  const std::vector<double> r = row(25);
  ASSERT_EQ(r.size(), 8u);
  EXPECT_TRUE(isTrue(a_.CPFLAG[25]));
  const double X = -std::cos(std::numbers::pi / 4.0);
  EXPECT_NEAR(r[6], T, 1e-9);
  EXPECT_NEAR(r[7], T * X, 1e-9);
  EXPECT_TRUE(isTrue(a_.UNFLAG[7]) && isTrue(a_.UNFLAG[8]));
  EXPECT_FALSE(isTrue(a_.UNFLAG[1]));
  cdouble w;
  DBTERMOMEGA(w, 1, 2, a_.ZCP[25]);
  EXPECT_DOUBLE_EQ(r[1], w.real());

  // A point of another family: stream function, normal discharge, kinds above 4.
  const int other = 30;
  a_.ZCP[other] = {3, 7};
  a_.ZCP2[other] = {0.6, 0.8};
  a_.LAYCP1[other] = a_.LAYCP2[other] = 1;
  const struct {
    int kind;
    double (*expect)(const cdouble& z2, int k);
  } kinds[] = {
      {2, [](const cdouble&, int k) { cdouble v; DBTERMOMEGA(v, 1, k, {3, 7}); return v.imag(); }},
      {3, [](const cdouble& d, int k) {
         cdouble v;
         DBTERMDISCH(v, 1, k, {3, 7});
         return d.imag() * v.real() + d.real() * v.imag();
       }},
      {4, [](const cdouble& d, int k) {
         cdouble v;
         DBTERMDISCH(v, 1, k, {3, 7});
         return d.real() * v.real() - d.imag() * v.imag();
       }},
      {7, [](const cdouble&, int) { return 0.0; }}};
  for (const auto& c : kinds) {
    a_.KINDCP[other] = c.kind;
    const std::vector<double> ro = row(other);
    EXPECT_FALSE(isTrue(a_.CPFLAG[other]));
    for (int k = 1; k <= 6; ++k) EXPECT_DOUBLE_EQ(ro[k - 1], c.expect(a_.ZCP2[other], k)) << c.kind;
  }
}

// A square of higher conductivity in uniform flow, its sides covered by automatic doublets: the
// solve makes the head continuous across every side (without the doublets it would jump by about
// 16) and the iteration check is met.
TEST_F(DbEquationsTest, InhomogeneityHeadIsContinuousAcrossItsSides) {
  const int poly = AQADDPOLY(1, square(50.0));
  AQADDDATA(1, 1, poly, 50.0, {0, 0});
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  AQMAKEDOUBLETS(6, 2);
  ASSERT_EQ(DBGETNUMBER(), 4);
  runMain({"GIVE", "UNIF 0.5 0", "RETU", "SOLV"});
  EXPECT_FALSE(linesStarting("DOUBLET ITER:MAX ER,AV ER,ACC ").empty());
  const double e = 1e-7;
  for (double t : {-37.0, -11.0, 4.0, 29.0}) {
    for (const cdouble& side : {cdouble(50, t), cdouble(-50, t), cdouble(t, 50), cdouble(t, -50)}) {
      const cdouble n = side / 50.0;  // outward normal at mid-side points
      const cdouble dir(std::round(n.real()), std::round(n.imag()));
      const double hin = SPHEADD(1, side - e * dir), hout = SPHEADD(1, side + e * dir);
      EXPECT_NEAR(hin, hout, 2e-3) << side;
    }
  }
  // The flow is drawn into the more permeable square: the head gradient inside is smaller.
  const double gIn = SPHEADD(1, {-20, 0}) - SPHEADD(1, {20, 0});
  const double gOut = SPHEADD(1, {-140, 0}) - SPHEADD(1, {-100, 0});
  EXPECT_GT(gOut, 0.0);
  EXPECT_LT(gIn, gOut);
}

namespace {

// A rectangle split into two pieces that share a side, or the same outline as one polygon (the
// nodes of the pieces on it), in uniform flow. The head at the rectangle, about 16.5, lies well
// above the top of the layer (-20), while the head of the reference point (22) is what the
// polygon constants are taken at: with a low conductivity inside, the potential of an inside
// side starts below zero before the doublets carry their jumps.
std::vector<std::string> rectangleLines(bool pieces, int order, const std::string& k) {
  std::vector<std::string> lines = {"poly", "input A"};
  if (pieces) {
    lines.insert(lines.end(), {"314 30", "442 30", "442 237", "314 237", "input B", "442 30",
                               "553 30", "553 237", "442 237"});
  } else {
    lines.insert(lines.end(), {"314 30", "442 30", "553 30", "553 237", "442 237", "314 237"});
  }
  lines.insert(lines.end(), {"retu", "aqui", "perm 17", "thic 11", "base -31",
                             "orde " + std::to_string(order), "auto on", "poly A",
                             "perm 378 133.5 " + k});
  if (pieces) lines.insert(lines.end(), {"poly B", "perm 497.5 133.5 " + k});
  lines.insert(lines.end(), {"retu", "refe", "-102.1311363 -4998.956814 22", "retu", "give",
                             "unif 0.2 80", "retu", "solv"});
  return lines;
}

}  // namespace

class DoubletPiecesTest : public CoreTest {};

// Two pieces of one conductivity give the heads of the single polygon, at every order and with
// the inside less, equally or more permeable than the aquifer around. A low-permeability side
// whose first potential falls below zero was held dry for good: the shared side then had zero
// transmissivity on both sides and a row of zeros (a singular system, heads at the base), and
// the single polygon stopped at the iteration limit with heads near the base inside.
TEST_F(DoubletPiecesTest, SplitPolygonGivesTheHeadsOfTheWhole) {
  const std::vector<cdouble> points = {{378, 133.5}, {497.5, 133.5}, {330, 50},
                                       {540, 220},   {600, 133.5},   {250, 100}};
  for (int order = 1; order <= 5; ++order) {
    for (const char* k : {"1", "17", "378"}) {
      std::vector<double> heads[2];
      for (bool pieces : {false, true}) {
        resetCoreForTest();
        host().console.clear();
        runMain(rectangleLines(pieces, order, k));
        const std::string out = console();
        const std::string what = std::string(pieces ? "pieces" : "whole") + ", order " +
                                 std::to_string(order) + ", k " + k;
        EXPECT_EQ(out.find("SINGULAR"), std::string::npos) << what;
        EXPECT_EQ(out.find("MAXIMUM ITERATIONS"), std::string::npos) << what;
        for (const cdouble& z : points) heads[pieces].push_back(SPHEADD(1, z));
        for (double h : heads[pieces]) EXPECT_NEAR(h, 16.5, 0.8) << what;
      }
      for (std::size_t p = 0; p < points.size(); ++p)
        EXPECT_NEAR(heads[1][p], heads[0][p], 1e-3)
            << "order " << order << ", k " << k << " at " << points[p];
    }
  }
}

// A circle (a polygon of 24 sides) of conductivity k in an aquifer of 17 with uniform flow Q0:
// the flow inside is uniform, its head gradient 2 Q0 / ((k + 17) H), and the head at the centre
// is that of the uniform flow alone. With k 1 and order 1 the inside was held dry: the solve
// stopped at the iteration limit with heads at the base.
TEST_F(DoubletPiecesTest, CircleInUniformFlowMatchesTheClosedForm) {
  const double R = 100.0, Q0 = 0.2, H = 11.0;
  for (int order : {1, 3, 5}) {
    for (double k : {1.0, 17.0, 378.0}) {
      resetCoreForTest();
      host().console.clear();
      std::vector<std::string> lines = {"poly", "input C"};
      for (int j = 0; j < 24; ++j) {
        const double t = 2.0 * std::numbers::pi * j / 24.0;
        lines.push_back(std::to_string(R * std::cos(t)) + " " + std::to_string(R * std::sin(t)));
      }
      lines.insert(lines.end(), {"retu", "aqui", "perm 17", "thic 11", "base -31",
                                 "orde " + std::to_string(order), "over 1", "auto on", "poly C",
                                 "perm 0 0 " + std::to_string(k), "retu", "refe", "0 -5000 22",
                                 "retu", "give", "unif 0.2 90", "retu", "solv"});
      runMain(lines);
      const std::string what = "order " + std::to_string(order) + ", k " + std::to_string(k);
      EXPECT_EQ(console().find("MAXIMUM ITERATIONS"), std::string::npos) << what;
      const double centre = 22.0 - Q0 * 5000.0 / (17.0 * H);
      EXPECT_NEAR(SPHEADD(1, {0, 0}), centre, 0.01) << what;
      const double drop = SPHEADD(1, {0, -R / 2}) - SPHEADD(1, {0, R / 2});
      const double expected = 2.0 * Q0 * R / ((k + 17.0) * H);
      EXPECT_NEAR(drop, expected, (order == 1 ? 0.04 : 0.01) * expected) << what;
      EXPECT_NEAR(SPHEADD(1, {-R / 2, 0}), SPHEADD(1, {R / 2, 0}), 1e-3 * expected) << what;
    }
  }
}

// A polygon inside a less permeable one (k 1, the aquifer 17): the inner polygon's doublets have
// the ring on their outer side, whose first potential falls below zero. An inner k of 1 gives
// the heads of the ring's polygon alone; every inner k leaves the head continuous across the
// inner sides. Held dry, the ring gave heads at the base everywhere (k 17 inside) or a singular
// system (k 1).
TEST_F(DoubletPiecesTest, PolygonInsideALessPermeableOne) {
  auto lines = [](const char* inner, int order) {
    std::vector<std::string> l = {"poly", "input O", "200 -100", "700 -100", "700 400",
                                  "200 400"};
    if (inner) l.insert(l.end(), {"input I", "314 30", "553 30", "553 237", "314 237"});
    l.insert(l.end(), {"retu", "aqui", "perm 17", "thic 11", "base -31",
                       "orde " + std::to_string(order), "over 1", "auto on", "poly O", "perm 250 -50 1"});
    if (inner) l.insert(l.end(), {"poly I", std::string("perm 400 133.5 ") + inner});
    l.insert(l.end(), {"retu", "refe", "-102.1311363 -4998.956814 22", "retu", "give",
                       "unif 0.2 80", "retu", "solv"});
    return l;
  };
  const std::vector<cdouble> points = {{400, 133.5}, {250, -50}, {650, 350}, {800, 133.5}};
  const std::vector<cdouble> sides = {{433.5, 30}, {553, 133.5}, {433.5, 237}, {314, 133.5}};
  const std::vector<cdouble> normals = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int order : {1, 3}) {
    resetCoreForTest();
    runMain(lines(nullptr, order));
    std::vector<double> ring;
    for (const cdouble& z : points) ring.push_back(SPHEADD(1, z));
    for (const char* k : {"1", "17", "378"}) {
      resetCoreForTest();
      host().console.clear();
      runMain(lines(k, order));
      const std::string what = "order " + std::to_string(order) + ", inner k " + k;
      EXPECT_EQ(console().find("SINGULAR"), std::string::npos) << what;
      EXPECT_EQ(console().find("MAXIMUM ITERATIONS"), std::string::npos) << what;
      for (std::size_t p = 0; p < points.size(); ++p) {
        EXPECT_NEAR(SPHEADD(1, points[p]), 16.5, 1.6) << what << " at " << points[p];
        if (std::string(k) == "1") {
          EXPECT_NEAR(SPHEADD(1, points[p]), ring[p], 1e-3) << what << " at " << points[p];
        }
      }
      for (std::size_t s = 0; s < sides.size(); ++s)
        EXPECT_NEAR(SPHEADD(1, sides[s] - 1e-7 * normals[s]),
                    SPHEADD(1, sides[s] + 1e-7 * normals[s]), 5e-3)
            << what << " at " << sides[s];
    }
  }
}

// A smaller polygon against part of a larger one's side: the larger side's doublets are cut at
// the smaller one's nodes, so the model gives the heads of the same model whose larger outline
// holds those nodes itself. The side was one doublet, overlapped by the smaller polygon's, and
// their control points met: no solution at all.
TEST_F(DoubletPiecesTest, APolygonAgainstPartOfASideGivesTheHeadsOfSharedNodes) {
  auto lines = [](bool nodesGiven, int order, const char* k) {
    std::vector<std::string> l = {"poly", "input A", "0 0", "200 0"};
    if (nodesGiven) l.insert(l.end(), {"200 50", "200 150"});
    l.insert(l.end(), {"200 200", "0 200", "input B", "200 50", "300 50", "300 150", "200 150",
                       "retu", "aqui", "perm 10", "thic 10", "base -20",
                       "orde " + std::to_string(order), "auto on", "poly A", "perm 100 100 5",
                       "poly B", std::string("perm 250 100 ") + k, "retu", "refe", "-2000 0 20",
                       "retu", "give", "unif 0.2 30", "retu", "solv"});
    return l;
  };
  const std::vector<cdouble> points = {{100, 100}, {250, 100}, {200, 100}, {199.999, 100},
                                       {200.001, 100}, {200, 25}, {200.001, 175}, {350, 100},
                                       {200, 50}, {200, 49.999}, {-50, 300}};
  for (int order : {1, 3}) {
    for (const char* k : {"1", "20"}) {
      std::vector<double> heads[2];
      for (bool nodesGiven : {false, true}) {
        resetCoreForTest();
        host().console.clear();
        runMain(lines(nodesGiven, order, k));
        const std::string what = std::string(nodesGiven ? "nodes given" : "nodes cut") +
                                 ", order " + std::to_string(order) + ", k " + k;
        EXPECT_EQ(console().find("+++"), std::string::npos) << what << "\n" << console();
        EXPECT_EQ(DBDATA.NDB, 9) << what;
        for (const cdouble& z : points) heads[nodesGiven].push_back(SPHEADD(1, z));
      }
      for (std::size_t p = 0; p < points.size(); ++p)
        EXPECT_NEAR(heads[0][p], heads[1][p], 1e-9)
            << "order " << order << ", k " << k << " at " << points[p];
    }
  }
}
