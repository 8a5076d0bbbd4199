#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/lsinput.h"
#include "core/elements/superposition.h"
#include "core/shell/mainloop.h"
#include "core/solver/lsequations.h"
#include "core/solver/solver.h"
#include "core/solver/so_arrays.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Re of the unit potential of the segment (-20, 0)-(20, 0) at a point of the x-axis outside
// it: (1/2pi) times the integral of ln|x - s| over the segment, in closed form.
double unitPhiOnAxis(double x) {
  auto F = [](double u) { return u == 0 ? 0.0 : u * std::log(std::fabs(u)) - u; };
  return (F(x + 20) - F(x - 20)) / (2 * kPi);
}

using Arrays = SoArrays;

}  // namespace

class LsEquationsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
  }
  void linesinks(std::initializer_list<std::string> lines) {
    script(lines);
    LINESINK();
  }
  // The family's control points after ncp0 points of another family in its own block.
  int collect(int ncp0 = 0) {
    ncp_ = ncp0;
    ncol0_ = ncp0;
    nblk_ = 1;
    a_.BLKCP[1] = a_.BLKEQ[1] = 1;
    if (ncp0 > 0) {
      nblk_ = 2;
      a_.BLKCP[2] = a_.BLKEQ[2] = ncp0 + 1;
    }
    LSPZC(1, AQGETNLAYERS(), ncp_, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2, a_.FACCP2,
          a_.KINDCP, a_.BLKCP, a_.BLKEQ, nblk_);
    return ncp_;
  }
  // The family's columns of control point icp's row, after those of the other family.
  std::vector<double> row(int icp) {
    int ncol = ncol0_;
    double diag = 0.0;
    LSROW(AQGETNLAYERS(), icp, ncol, a_.ZCP, a_.LAYCP1, a_.ROW1, a_.ZCP2, a_.LAYCP2, a_.ROW2,
          a_.KINDCP, diag, a_.CPFLAG, a_.UNFLAG);
    return std::vector<double>(SOEQ.ROW1 + 1 + ncol0_, SOEQ.ROW1 + 1 + ncol);
  }
  double unit(int n, cdouble z) {
    cfloat c;
    LSOMEGACOEF(c, cfloat(z), LSDATA.LSZ1[n], LSDATA.LSZ2[n]);
    return c.real();
  }

  Arrays a_;
  int ncp_ = 0, nblk_ = 1, ncol0_ = 0;
};

// k = 10, H = 10, base 0 (Phi = 100 h - 500); uniform flow 1 along x; head 20 at (1000, 0); a
// line-sink (-20, 0)-(20, 0) held at head 15 at its centre. With A and B its unit potential at
// the centre and at the reference point, Phi = sigma A - x + C gives sigma (A - B) + 1000 = -500.
TEST_F(LsEquationsTest, HeadLineSinkInUniformFlow) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU", "GIVE",
           "UNIF 1 0", "RETU", "LINE", "HEAD", "-20 0 20 0 15", "RETU", "SOLV"});
  const double sigma = -1500.0 / (unitPhiOnAxis(0) - unitPhiOnAxis(1000));
  EXPECT_NEAR(LSDATA.LSSIGMA[1], sigma, std::fabs(sigma) * 1e-5);
  EXPECT_NEAR(SPHEADD(1, cdouble(0, 0)), 15.0, 1e-4);
  EXPECT_NEAR(SPHEADD(1, cdouble(1000, 0)), 20.0, 1e-4);
  const double C = 1000.0 - sigma * unitPhiOnAxis(0);
  EXPECT_NEAR(SPPHID(1, cdouble(-300, 0)), sigma * unitPhiOnAxis(-300) + 300 + C, 1e-2);
}

// A resistance line-sink (c = 2, width 4, head 15): Phi(zc) - 50 sigma = Phi(15) with f = c T =
// 200, so sigma (A - B - 50) = -500 against the reference head 20; the bed passes
// (h - 15)/c = sigma/width.
TEST_F(LsEquationsTest, ResistanceLineSinkPassesItsBed) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU", "LINE",
           "RESI", "-20 0 20 0 2 15 4", "RETU", "SOLV"});
  const double sigma = 500.0 / (50.0 + unitPhiOnAxis(1000) - unitPhiOnAxis(0));
  EXPECT_NEAR(LSDATA.LSSIGMA[1], sigma, sigma * 1e-5);
  const double h = SPHEADD(1, cdouble(0, 0));
  EXPECT_NEAR((h - 15.0) / 2.0, LSDATA.LSSIGMA[1] / 4.0, 1e-5);
  // The check finds the condition met and reports it.
  host().clearOutput();
  LOGICAL ok = LFALSE;
  LSITERCHK(ok, 0.05);
  EXPECT_TRUE(isTrue(ok));
  ASSERT_EQ(host().console.size(), 1u);
  EXPECT_EQ(host().console[0].substr(0, 62),
            "LS REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH  5.00000E-02");
  EXPECT_LT(std::stod(host().console[0].substr(62)), 1e-4);
  EXPECT_TRUE(isTrue(LSDATA.LSITFLAG));
}

// A multi-resistance line-sink uses RES1 while its separating head is at or above the head in
// force, RES2 below: with the separating head 30 the bed of RES1 = 2 passes sigma, with 10 that
// of RES2 = 8.
TEST_F(LsEquationsTest, MultiResistanceChoosesItsResistance) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU", "LINE",
           "MRES", "-20 0 20 0 2 8 30 15 4", "-20 300 20 300 2 8 10 15 4", "RETU", "SOLV"});
  const double h1 = SPHEADD(1, cdouble(0, 0)), h2 = SPHEADD(1, cdouble(0, 300));
  EXPECT_NEAR((h1 - 15.0) / 2.0, LSDATA.LSSIGMA[1] / 4.0, 1e-5);
  EXPECT_NEAR((h2 - 15.0) / 8.0, LSDATA.LSSIGMA[2] / 4.0, 1e-5);
  EXPECT_GT(LSDATA.LSSIGMA[1], 0.0f);
  EXPECT_GT(LSDATA.LSSIGMA[2], 0.0f);
}

// Two multi-resistance line-sinks 20 m and 26 m above a thin unconfined aquifer, one centre dry
// after the first pass: that pass's fixed strength took the law's at the base and wetted the
// centre far beyond (misfits 1.24, 0.82, 0.052: SOLV's three passes ran out). Taking the
// element's own response to its strength, SOLV meets both within its passes.
TEST_F(LsEquationsTest, DryCentreFirstPassTakesTheElementsOwnResponse) {
  runMain({"AQUI", "PERM 10", "THIC 58", "BASE -5", "PORO 0.25", "RETU",
           "REFE", "4780.745188 1464.402761 15", "RETU", "GIVE", "UNIF 0.8 169", "RETU",
           "LINE", "MRES", "-418 -139 -506 -110 2 12 60 20 2", "MRES",
           "633 412 533 568 5 18 61 26 5", "RETU", "WIND -1000 -1000 1000 1000", "SOLV"});
  EXPECT_EQ(console().find("MAXIMUM ITERATIONS"), std::string::npos);
  for (int n = 1; n <= 2; ++n) {
    const cdouble zc(LSDATA.LSZC[n]);
    const double h = SPHEADD(1, zc);
    EXPECT_GT(h, -5.0) << n;  // wet, below the separating head: RES1
    const double law = (h - LSDATA.LSHEAD[n]) / LSDATA.LSRES1[n] - SPLEAKGIVEND(1, 1, zc, 0.0);
    EXPECT_NEAR(LSDATA.LSSIGMA[n] / LSDATA.LSWIDTH[n], law, 0.05 * std::fabs(law)) << n;
  }
}

// A multi-resistance line-sink whose law jumps at its separating head -6 (resistance 2 at or
// below it, 12.5 above; surface water at 26): the low resistance drives the head to 8.5, the high
// one to -17, and the passes swung between the two until SOLV ran out. The head now stands at the
// separation, with the strength within the law's jump there.
TEST_F(LsEquationsTest, MultiResistanceSwingingAcrossItsSeparationStandsAtIt) {
  runMain({"AQUI", "PERM 5", "THIC 8", "BASE -25", "PORO 0.25", "RETU",
           "REFE", "-3278.784923 3774.860187 23", "RETU", "GIVE", "UNIF 0.7 292", "RETU",
           "LINE", "MRES", "-705 196 -735 263 2 12.5 -6 26 3", "MRES",
           "398 90 612 109 6 15 69 19 4", "RETU", "WIND -1000 -1000 1000 1000", "SOLV"});
  EXPECT_EQ(console().find("MAXIMUM ITERATIONS"), std::string::npos);
  const cdouble zc(LSDATA.LSZC[1]);
  const double h = SPHEADD(1, zc);
  EXPECT_NEAR(h, -6.0, 1e-3);
  const double q = LSDATA.LSSIGMA[1] / LSDATA.LSWIDTH[1] + SPLEAKGIVEND(1, 1, zc, 0.0);
  EXPECT_GE(q, (h - 26.0) / 2.0 - 1e-4);
  EXPECT_LE(q, (h - 26.0) / 12.5 + 1e-4);
}

// Without resistance the condition is the head itself: finite, and the head is met.
TEST_F(LsEquationsTest, ResistanceOfZeroHoldsTheHead) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU", "LINE",
           "RESI", "-20 0 20 0 0 15 4", "RETU", "SOLV"});
  EXPECT_TRUE(std::isfinite(LSDATA.LSSIGMA[1]));
  EXPECT_NEAR(SPHEADD(1, cdouble(0, 0)), 15.0, 1e-4);
  LOGICAL ok = LFALSE;
  LSITERCHK(ok, 0.05);
  EXPECT_TRUE(isTrue(ok));
}

TEST_F(LsEquationsTest, GivenLineSinksAddNoEquation) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  linesinks({"GIVE", "0 0 10 0 1", "RETU"});
  EXPECT_EQ(LSNEQ(), 0);
  EXPECT_EQ(collect(2), 2);
  EXPECT_EQ(nblk_, 2);
  EXPECT_TRUE(row(1).empty());
  int ncol = 3;
  double sol[2] = {};
  LSSUBST(1, SoRealsIn(sol), ncol);
  EXPECT_EQ(ncol, 3);
  host().clearOutput();
  LOGICAL ok = LFALSE;
  LSITERCHK(ok, 0.05);
  EXPECT_TRUE(isTrue(ok));
  EXPECT_TRUE(host().console.empty());
  LSITERCHK(ok, -1.0);
  EXPECT_FALSE(isTrue(ok));
}

// Layers 1 and 2, each with a head, a resistance and a multi-resistance line-sink (entered out
// of order): points and columns run layer by layer, heads, resistances, multi-resistances.
TEST_F(LsEquationsTest, ColumnOrderRowsAndSubstitution) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  AQPUTLAYER(2, -30.0, 10.0, 10.0, 0.2, LTRUE);
  linesinks({"LAYE 2", "MRES", "0 20 10 20 1 2 3 14 5", "RESI", "0 30 10 30 1 14 5", "HEAD",
             "0 40 10 40 14", "LAYE 1", "RESI", "0 0 10 0 2 13 4", "MRES",
             "0 -10 10 -10 1 2 3 13 5", "HEAD", "0 10 10 10 13", "GIVE", "0 50 10 50 1", "RETU"});
  // Element numbers in column order.
  const int order[6] = {6, 4, 5, 3, 2, 1};
  EXPECT_EQ(LSNEQ(), 6);
  ASSERT_EQ(collect(3), 9);
  for (int k = 0; k < 6; ++k) {
    const int i = 4 + k;
    EXPECT_EQ(a_.ZCP[i], cdouble(LSDATA.LSZC[order[k]])) << k;
    EXPECT_EQ(a_.LAYCP1[i], k < 3 ? 1 : 2) << k;
    EXPECT_EQ(a_.LAYCP2[i], a_.LAYCP1[i]) << k;
    EXPECT_EQ(a_.KINDCP[i], 1);
    EXPECT_EQ(a_.FACCP1[i], 1.0);
  }
  EXPECT_EQ(nblk_, 3);
  EXPECT_EQ(a_.BLKCP[3], 10);
  EXPECT_EQ(a_.BLKEQ[3], 10);

  // The head line-sink's own row: unit potentials of the layer-1 line-sinks, zeros for layer 2.
  const cdouble z4 = a_.ZCP[4];
  std::vector<double> r = row(4);
  ASSERT_EQ(r.size(), 6u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[k], unit(order[k], z4), 1e-6) << k;
  for (int k = 3; k < 6; ++k) EXPECT_EQ(r[k], 0.0) << k;
  // A resistance line-sink's own column also carries -f/width, f = c T = 2 * 100.
  r = row(5);
  EXPECT_NEAR(r[1], unit(order[1], a_.ZCP[5]) - 200.0 / 4, 1e-4);
  EXPECT_NEAR(r[0], unit(order[0], a_.ZCP[5]), 1e-6);

  // A stream-function difference condition between layers 1 and 2: ROW1 from layer 1 at the
  // first point, ROW2 from layer 2 at the second.
  const cdouble p(3, 5), q(7, 25);
  a_.ZCP[20] = p;
  a_.ZCP2[20] = q;
  a_.LAYCP1[20] = 1;
  a_.LAYCP2[20] = 2;
  a_.KINDCP[20] = -2;
  a_.CPFLAG[20] = LTRUE;
  r = row(20);
  for (int k = 0; k < 6; ++k) {
    cfloat c1, c2;
    LSOMEGACOEF(c1, cfloat(p), LSDATA.LSZ1[order[k]], LSDATA.LSZ2[order[k]]);
    LSOMEGACOEF(c2, cfloat(q), LSDATA.LSZ1[order[k]], LSDATA.LSZ2[order[k]]);
    EXPECT_EQ(r[k], k < 3 ? c1.imag() : 0.0f) << k;
    EXPECT_EQ(SOEQ.ROW2[4 + k], k < 3 ? 0.0f : c2.imag()) << k;
    EXPECT_FALSE(isTrue(a_.UNFLAG[4 + k]));
  }
  EXPECT_FALSE(isTrue(a_.CPFLAG[20]));
  // A discharge condition (kind 4, direction 1): Re W.
  a_.KINDCP[20] = 4;
  a_.ZCP2[20] = cdouble(1, 0);
  r = row(20);
  cfloat w, pw = cfloat(p);
  LSDISCHCOEF(w, pw, LSDATA.LSZ1[order[0]], LSDATA.LSZ2[order[0]]);
  EXPECT_EQ(r[0], w.real());
  EXPECT_EQ(SOEQ.ROW2[4], 0.0);

  double sol[8] = {0, 11, 12, 13, 14, 15, 16, 99};
  int ncol = 0;
  LSSUBST(2, SoRealsIn(sol), ncol);
  EXPECT_EQ(ncol, 6);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(LSDATA.LSSIGMA[order[k]], 11.0f + k) << k;
  EXPECT_EQ(LSDATA.LSSIGMA[7], 1.0f);  // the given one keeps its rate
  // Only the layers in use count.
  AQDATA.NLAYERS = 1;
  EXPECT_EQ(LSNEQ(), 3);
}

// Known values: the potential of the head less the given-strength potential at the centre.
TEST_F(LsEquationsTest, KnownValues) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  GVSETUNIFORM(1, 1.0f, 0.0f);
  linesinks({"HEAD", "0 10 10 10 13", "RESI", "20 0 30 0 2 14 4", "GIVE", "-5 -5 5 -5 2", "RETU"});
  double known[3] = {};
  collect();
  int ncp = 0;
  LSKNOWN(1, SoReals(known), ncp, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2, a_.FACCP2,
          a_.KINDCP);
  EXPECT_EQ(ncp, 2);
  cfloat g;
  LSOMEGACOEF(g, cfloat(5, 10), cfloat(-5, -5), cfloat(5, -5));
  // Phi(13) = 800; the uniform flow gives -x.
  EXPECT_NEAR(known[1], 800.0 + 5.0 - 2.0 * g.real(), 1e-3);
  LSOMEGACOEF(g, cfloat(25, 0), cfloat(-5, -5), cfloat(5, -5));
  // About the entered head: Phi(14) = 900, no rain.
  EXPECT_NEAR(known[2], 900.0 + 25.0 - 2.0 * g.real(), 1e-3);
  EXPECT_EQ(LSDATA.LSHLIN[2], 14.0f);
}

// Head line-sinks of one head whose centres lie within the joint distance (1 m here): each after
// the first in the list has its control point moved a tenth of its length along itself, in the
// solve's points and in the check's parameters alike; other heads, centres farther apart, or a
// line-sink of its head between them in x but far in y leave a point where it is.
TEST_F(LsEquationsTest, SharedCentresOfOneHeadMoveTheLaterPoints) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  SOLVCOM.COINDIST = 1.0;
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // head line-sinks, in list order
    std::vector<bool> moved;
  };
  const Case cases[] = {
      {"crossing at their centres", {"-10 0 10 0 20", "0 -10 0 10 20"}, {false, true}},
      {"crossing, other heads", {"-10 0 10 0 20", "0 -10 0 10 21"}, {false, false}},
      {"centres 2 m apart", {"-10 0 10 0 20", "2 -10 2 10 20"}, {false, false}},
      {"centres 0.5 m apart, the later left of the earlier",
       {"-9.5 0 10.5 0 20", "0 -10 0 10 20"}, {false, true}},
      {"centres 0.5 m apart, the later right of the earlier",
       {"-10.5 0 9.5 0 20", "0 -10 0 10 20"}, {false, true}},
      {"one x, 5 m apart in y", {"-10 0 10 0 20", "-10 5 10 5 20"}, {false, false}},
      {"three at one centre", {"-10 0 10 0 20", "0 -10 0 10 20", "-7 -7 7 7 20"},
       {false, true, true}},
      {"one of its head between them in x, far in y",
       {"-9.4 0 10.6 0 20", "-10 50 10.6 50 20", "0 -10 0 10 20"}, {false, false, true}},
      {"one of another head between them",
       {"-9.4 0 10.6 0 20", "-9.7 0 10.3 0 21", "0 -10 0 10 20"}, {false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LSRESET();
    host().script.push_back("HEAD");
    for (const std::string& l : c.lines) host().script.push_back(l);
    host().script.push_back("RETU");
    LINESINK();
    const int n = static_cast<int>(c.moved.size());
    ASSERT_EQ(LSNUMBER(), n);
    ASSERT_EQ(collect(), n);
    SoMeasuredList measured;
    LSCONDITIONS(AQGETNLAYERS(), [](int, const cdouble&) { return 0.0; }, measured);
    ASSERT_EQ(measured.size(), c.moved.size());
    for (int k = 0; k < n; ++k) {
      const int slot = LSDATA.LSHEADLIST[1][k + 1];
      const cdouble z1(LSDATA.LSZ1[slot]), z2(LSDATA.LSZ2[slot]);
      const double t = c.moved[k] ? 0.6 : 0.5;
      EXPECT_LT(std::abs(a_.ZCP[k + 1] - (z1 + t * (z2 - z1))), 1e-9) << k;
      ASSERT_EQ(measured[k].points.size(), 1u);
      EXPECT_NEAR(measured[k].points[0], t, 1e-12) << k;
    }
  }
}
