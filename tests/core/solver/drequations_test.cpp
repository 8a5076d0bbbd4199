#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/check/condmiss.h"
#include "core/elements/drinput.h"
#include "core/elements/droot.h"
#include "core/elements/superposition.h"
#include "core/shell/mainloop.h"
#include "core/solver/drequations.h"
#include "core/solver/solver.h"
#include "core/solver/so_arrays.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

using Arrays = SoArrays;

}  // namespace

class DrEquationsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
  }
  int collect() {
    ncp_ = 0;
    nblk_ = 1;
    a_.BLKCP[1] = 1;
    a_.BLKEQ[1] = 1;
    DRPZC(1, AQGETNLAYERS(), ncp_, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2, a_.FACCP2,
          a_.KINDCP, a_.BLKCP, a_.BLKEQ, nblk_);
    return ncp_;
  }
  Arrays a_;
  int ncp_ = 0, nblk_ = 1;
};

TEST_F(DrEquationsTest, WithoutElementsNothingIsAdded) {
  EXPECT_EQ(collect(), 0);
  EXPECT_EQ(nblk_, 1);
  SOEQ.CPFLAG[1] = LTRUE;
  int ncol = 0;
  double diag = 0.0;
  DRROW(1, 1, ncol, a_.ZCP, a_.LAYCP1, a_.ROW1, a_.ZCP2, a_.LAYCP2, a_.ROW2, a_.KINDCP, diag,
        a_.CPFLAG, a_.UNFLAG);
  EXPECT_EQ(ncol, 0);
  EXPECT_TRUE(isTrue(SOEQ.CPFLAG[1]));
}

TEST_F(DrEquationsTest, ControlPointsAndConditionsByKind) {
  runMain({"DROO", "CRAC", "0 0 10 0 5 0.1 0.3 1", "0 0 10 0 5 0.1 0.3 3", "DRAI",
           "0 10 8 10 4", "IMPE", "0 20 0 30 2", "RETU"});
  ASSERT_EQ(collect(), 1 + 3 + 4 + 2);
  EXPECT_EQ(nblk_, 2);
  EXPECT_EQ(SOEQ.BLKCP[2], 11);
  EXPECT_EQ(SOEQ.BLKEQ[2], 11);
  const cdouble expect[] = {{5, 0}, {0.01, 0}, {5, 0}, {9.99, 0}, {2, 10}, {4, 10},
                            {6, 10}, {8, 10}, {0, 25}, {0, 30}};
  const int kinds[] = {4, 4, 4, 4, -1, -1, -1, -1, -2, -2};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_NEAR(std::abs(SOEQ.ZCP[i] - expect[i - 1]), 0.0, 1e-5) << i;
    EXPECT_EQ(SOEQ.KINDCP[i], kinds[i - 1]) << i;
  }
  EXPECT_EQ(SOEQ.ZCP2[1], cdouble(1, 0));      // crack: unit vector along the element
  EXPECT_EQ(SOEQ.ZCP2[5], cdouble(0, 10));     // drain: z1 with factor 1
  EXPECT_EQ(SOEQ.FACCP2[5], 1.0);
  EXPECT_EQ(SOEQ.FACCP2[1], 0.0);
}

// k = 10, H = 10, base 0, head 20 at (1000, 0); a canal at head 12 with 5 control points: the
// solved head equals 12 at every control point, and the known values are the canal's potential
// less the given elements' at each point.
TEST_F(DrEquationsTest, CanalReproducesItsHeadAtItsControlPoints) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU", "GIVE",
           "UNIF 0.5 0", "RETU", "DROO", "CONT 5", "CANA", "0 0 100 0 12", "RETU", "SOLV"});
  ASSERT_EQ(DRDATA.NDR, 1);
  for (double x : {0.0, 25.0, 50.0, 75.0, 100.0})
    EXPECT_NEAR(SPHEADD(1, cdouble(x, 0)), 12.0, 2e-4) << x;
  EXPECT_GT(DRDATA.DRRC[5], 0.0f);  // the canal's discharge: it drains the aquifer at head 20
  // Known values against a direct evaluation.
  ASSERT_EQ(collect(), 5);
  int nk = 0;
  DRKNOWN(1, SoReals(WORK2.doubles(), MAXCP + 1), nk, a_.ZCP, a_.LAYCP1, a_.FACCP1, a_.ZCP2, a_.LAYCP2,
          a_.FACCP2, a_.KINDCP);
  ASSERT_EQ(nk, 5);
  const double phic = AQHEADTOPOTR4(1, 12.0f, cfloat(50, 0));
  for (int i = 1; i <= 5; ++i)
    EXPECT_NEAR(WORK2[i], phic - SPOMEGAGIVEND(1, SOEQ.ZCP[i]).real(), 1e-9);
}

// A crack and an impermeable wall with poles in uniform flow: the solve satisfies the
// conditions at the control points, and the first and last poles stay real.
TEST_F(DrEquationsTest, CrackAndWallConditionsHoldAfterTheSolve) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU", "GIVE",
           "UNIF 1 0", "RETU", "DROO", "CONT 7", "POLE 3 1", "CRAC", "-50 -20 50 20 2000 1 0.3",
           "IMPE", "0 100 0 200", "RETU", "SOLV"});
  ASSERT_EQ(DRDATA.NDR, 2);
  const DrData& d = DRDATA;
  EXPECT_EQ(d.DRC[d.DRJPTR[1]].imag(), 0.0f);
  EXPECT_EQ(d.DRC[d.DRJPTR[1] + 2].imag(), 0.0f);
  ASSERT_EQ(collect(), 14);
  // Impermeable wall: the stream function along it equals that at z1.
  const double psi1 = SPOMEGAD(1, cdouble(0, 100)).imag();
  for (int i = 8; i <= 14; ++i)
    EXPECT_NEAR(SPOMEGAD(1, SOEQ.ZCP[i]).imag(), psi1, 1e-2) << i;
  // Crack: flow along the crack equals (T/k) times the gradient's discharge along it: compare
  // the discharge along the element with the jump of the stream function across it.
  for (int i = 2; i <= 6; ++i) {
    const cdouble z = SOEQ.ZCP[i], e = SOEQ.ZCP2[i];
    const cdouble n = e * cdouble(0, 1) * 1e-3;
    const double jump = SPOMEGAD(1, z + n).imag() - SPOMEGAD(1, z - n).imag();
    const double along = (SPDISCHD(1, z) * e).real();
    EXPECT_NEAR(along + 10.0 / 2000.0 * jump, 0.0, 0.05 * (std::fabs(along) + 1e-3)) << i;
  }
}

// Double roots joined end to end with the same condition solve as one element: the shared end
// points move into their elements, the heads around two collinear canals are those of one
// canal, and a bent canal keeps its head at its control points (near the joint the tips of the
// two elements leave a few centimetres on the canal itself).
TEST_F(DrEquationsTest, JoinedElementsSolveAsOne) {
  const std::vector<std::string> model = {"AQUI", "PERM 10", "THIC 10", "BASE -20", "RETU",
                                          "REFE", "0 2000 0", "RETU", "DROO"};
  // Heads at points around the canals of one model.
  auto solve = [&](const std::string& cont, std::initializer_list<const char*> canals,
                   const std::vector<cdouble>& at) {
    resetCoreForTest();
    host().clearOutput();
    std::vector<std::string> lines = model;
    lines.push_back(cont);
    for (const char* c : canals) lines.insert(lines.end(), {"CANA", c});
    lines.insert(lines.end(), {"RETU", "SOLV"});
    runMain(lines);
    EXPECT_TRUE(host().errors.empty()) << (host().errors.empty() ? "" : host().errors[0]);
    std::vector<double> h;
    for (const cdouble& z : at) h.push_back(SPHEADD(1, z));
    return h;
  };
  const std::vector<cdouble> around = {{-26, -22}, {0, 10}, {10, -10}, {30, 8}, {0, 50},
                                       {100, 0},   {-60, -30}};
  struct Case {
    const char* cont;
    double apart;  // heads of two collinear canals against one
  };
  for (const Case& c : {Case{"CONT 4", 2e-3}, Case{"CONT 5", 1e-3}, Case{"CONT 9", 1e-3}}) {
    const char* cont = c.cont;
    SCOPED_TRACE(cont);
    const auto one = solve(cont, {"-40 -30 40 30 8"}, around);
    const auto two = solve(cont, {"-40 -30 0 0 8", "0 0 40 30 8"}, around);
    for (std::size_t k = 0; k < around.size(); ++k) EXPECT_NEAR(two[k], one[k], c.apart) << k;

    std::vector<cdouble> on;
    for (double t = 0.0; t <= 1.0; t += 0.125) {
      on.emplace_back(-40 + 40 * t, -30 + 30 * t);
      on.emplace_back(40 * t, -30 * t);
    }
    const auto bent = solve(cont, {"-40 -30 0 0 8", "0 0 40 -30 8"}, on);
    for (std::size_t k = 0; k < on.size(); ++k) EXPECT_NEAR(bent[k], 8.0, 0.08) << k;
    const int n = collect();
    ASSERT_EQ(n, 2 * DRDATA.DRNCP[1]);
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(SPHEADD(1, SOEQ.ZCP[i]), 8.0, 1e-3) << i;
      for (int j = 1; j < i; ++j) EXPECT_GT(std::abs(SOEQ.ZCP[i] - SOEQ.ZCP[j]), 0.5) << i;
    }
  }
}

// A leaky wall of little resistance (c k = 0.1 m) 3 m from a pumping well: its three control
// points leave a large flow through it between them, but that flow moves the heads only by the
// jump it calls for across the wall. The check names it within a factor 2 of what the heads
// beside it move from those of the wall at 12 control points (named 0.013, moved 0.0078).
TEST_F(DrEquationsTest, LeakyWallOfLittleResistanceNamedWithTheHeadsItMoves) {
  const auto heads = [this](int points) {
    resetCoreForTest();
    runMain({"AQUI", "PERM 10", "THIC 10", "BASE -20", "RETU", "REFE", "0 2000 0", "RETU",
             "GIVE", "UNIF 0.5 20", "RETU", "WELL", "GIVE", "0 0 300 0.3", "RETU", "DROO",
             "CONT " + std::to_string(points), "LEAK", "-40 3 40 3 0.01 0.1 0.3", "RETU",
             "SOLV"});
    std::vector<double> h;
    for (int x = -35; x <= 35; ++x)
      for (const double y : {2.5, 3.5}) h.push_back(SPHEADD(1, cdouble(x, y)));
    return h;
  };
  const std::vector<double> fine = heads(12), coarse = heads(3);
  double moved = 0.0;
  for (std::size_t i = 0; i < fine.size(); ++i)
    moved = std::max(moved, std::fabs(coarse[i] - fine[i]));
  const CondMissReport r = soConditionMisses();
  const auto wall = std::find_if(r.misses.begin(), r.misses.end(),
                                 [](const CondMiss& m) { return m.element == "LEAKY WALL 1"; });
  ASSERT_NE(wall, r.misses.end()) << console();
  EXPECT_GE(wall->miss, moved / 2.0);
  EXPECT_LE(wall->miss, moved * 2.0);
}

// The check measures each element between the control points the solver places: the points
// its list gives are those DRPZC writes, the insets of joined ends among them, and its miss
// vanishes there for a canal and a drain (heads solved to hold at them).
TEST_F(DrEquationsTest, CheckListsTheControlPointsTheSolverPlaces) {
  resetCoreForTest();
  host().clearOutput();
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE -20", "RETU", "REFE", "0 2000 0", "RETU", "DROO",
           "CONT 4", "CANA", "-40 -30 0 0 8", "0 0 40 30 8", "DRAI", "0 20 30 20 3",
           "CRAC", "0 -50 20 -50 5 0.1 0.3 3", "RETU", "SOLV"});
  ASSERT_TRUE(host().errors.empty()) << host().errors[0];
  const int n = collect();
  SoMeasuredList list;
  const SoHeadAt head = [](int L, const cdouble& z) { return SPHEADD(L, z); };
  DRCONDITIONS(AQGETNLAYERS(), head, list);
  int icp = 0, inset = 0;
  for (const SoMeasured& m : list) {
    SCOPED_TRACE(m.element);
    int i = 0;
    ASSERT_EQ(std::sscanf(m.element.c_str() + m.element.find_last_of(' ') + 1, "%d", &i), 1);
    const cdouble z1(DRDATA.DRZ1[i]), z2(DRDATA.DRZ2[i]);
    for (std::size_t f = 0; f < m.points.size(); ++f) {
      const double t = m.points[f];
      ASSERT_LE(++icp, n);
      EXPECT_NEAR(std::abs(z1 + t * (z2 - z1) - SOEQ.ZCP[icp]), 0.0, 1e-9 * std::abs(z2 - z1));
      const double even = static_cast<double>(f) / (m.points.size() - 1);
      inset += m.element.starts_with("CANAL") && std::fabs(t - even) > 1e-3;
      if (!m.element.starts_with("CRACK")) {
        EXPECT_LT(m.miss(t).first, 1e-3) << t;
      }
    }
  }
  EXPECT_EQ(icp, n);
  EXPECT_EQ(inset, 2);  // the joined ends
}

// Canals of one head that cross or meet in a T share a control point at odd counts: the shared
// points move along their elements and the canals solve, the head along both within a few
// centimetres of theirs (three terms an element cannot follow a crossing closer than 0.085).
TEST_F(DrEquationsTest, CrossingAndTJoinedCanalsSolve) {
  struct Case {
    const char* name;
    const char* cont;
    const char* second;  // the first is -40 0 40 0
    double within;
  };
  const Case cases[] = {
      {"crossing", "CONT 3", "0 -40 0 40 8", 0.09},
      {"crossing", "CONT 5", "0 -40 0 40 8", 0.05},
      {"T", "CONT 3", "0 0 0 40 8", 0.05},
      {"T", "CONT 5", "0 0 0 40 8", 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.cont);
    resetCoreForTest();
    host().clearOutput();
    runMain({"AQUI", "PERM 10", "THIC 10", "BASE -20", "RETU", "REFE", "0 2000 0", "RETU",
             "DROO", c.cont, "CANA", "-40 0 40 0 8", "CANA", c.second, "RETU", "SOLV"});
    ASSERT_TRUE(host().errors.empty()) << host().errors[0];
    const cfloat z1 = DRDATA.DRZ1[2], z2 = DRDATA.DRZ2[2];
    for (double t = 0.0; t <= 1.0; t += 0.0625) {
      const cdouble a(-40 + 80 * t, 0), b(cdouble(z1) + t * cdouble(z2 - z1));
      EXPECT_NEAR(SPHEADD(1, a), 8.0, c.within) << a;
      EXPECT_NEAR(SPHEADD(1, b), 8.0, c.within) << b;
    }
    const int n = collect();
    ASSERT_EQ(n, 2 * DRDATA.DRNCP[1]);
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(SPHEADD(1, SOEQ.ZCP[i]), 8.0, 1e-3) << i;
      for (int j = 1; j < i; ++j) EXPECT_GT(std::abs(SOEQ.ZCP[i] - SOEQ.ZCP[j]), 0.5) << i;
    }
  }
}
