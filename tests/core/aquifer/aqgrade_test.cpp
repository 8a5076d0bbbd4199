// Automatic doublets graded towards the elements beside a property polygon's side: a strong well
// beside a side solves at the start values (AUTO on, ORDE 6, OVER 4) without a stop and holds the
// heads of an independent reference; doublets near nothing stay as they were; a shared side is
// graded alike from both polygons and stored once; the user's own doublets stay through a solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqgrade.h"
#include "core/check/condmiss.h"
#include "core/elements/doublets.h"
#include "core/elements/superposition.h"
#include "support/command_lines.h"
#include "support/core_fixture.h"

using core::cdouble;

namespace {

// A 600 m square of k 4 in k 20, confined, and a well of 5000 m3/d 3 m inside its east side.
const std::string kWellSide =
    "POLY / INPUT P / -300 -300 / 300 -300 / 300 300 / -300 300 / RETU / "
    "AQUI / PERM 20 / THIC 20 / BASE -100 / POLY P / PERM 0 0 4 / RETU / "
    "REFE / 0 3000 20 / RETU / WELL / GIVE / 297 0 5000 0.3 / RETU / SOLV / STOP";
// A 200 m square of k 100 in k 10 and a well of 2000 m3/d 10 m outside its east side.
const std::string kWellNear =
    "POLY / INPUT P / 0 0 / 200 0 / 200 200 / 0 200 / RETU / "
    "AQUI / PERM 10 / THIC 20 / BASE 0 / POLY P / PERM 100 100 100 / RETU / "
    "REFE / 2000 0 40 / RETU / WELL / GIVE / 210 100 2000 0.2 / RETU / SOLV / STOP";

struct Piece {
  cdouble z1, z2;
  int layer;
};

std::vector<Piece> table() {
  std::vector<Piece> out;
  for (int i = 1; i <= core::DBGETNUMBER(); ++i) {
    int layer = 0, order = 0, over = 0;
    cdouble z1, z2;
    core::DBGET(i, layer, z1, z2, order, over);
    out.push_back({z1, z2, layer});
  }
  return out;
}

class AqGradeTest : public CoreTest {};

}  // namespace

// The heads beside the wells against references: a panel solution of the side cut finely by hand
// (well_side) and an independent program's (well_near), each within 0.05 m, with no stop and no
// doublet named by the check.
TEST_F(AqGradeTest, StrongWellsBesideSidesHoldTheirReferences) {
  struct Point {
    cdouble z;
    double head;
  };
  struct Case {
    const char* name;
    std::string model;
    std::vector<Point> points;
  };
  const Case cases[] = {
      {"well 3 m inside a side", kWellSide, {{{296.7, 0}, -28.5365}}},
      {"well 10 m outside a side", kWellNear, {{{199.99, 100}, 34.990}, {{200.01, 100}, 34.986}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(c.model));
    const std::string text = console();
    EXPECT_EQ(text.find("ITERATION STOPPED"), std::string::npos) << text;
    for (const core::CondMiss& m : core::soConditionMisses().misses)
      EXPECT_EQ(m.element.rfind("DOUBLET", 0), std::string::npos) << m.element << " " << m.miss;
    for (const Point& p : c.points) EXPECT_NEAR(core::SPHEADD(1, p.z), p.head, 0.05) << p.z;
  }
}

// A well farther from every side than the side is long leaves the doublets one a side, typed
// before the polygons are made or after them (regraded at the solve), with the same heads.
TEST_F(AqGradeTest, DoubletsNearNothingStayAsTheyWere) {
  const std::string square =
      "POLY / INPUT P / 0 0 / 100 0 / 100 100 / 0 100 / RETU / ";
  const std::string aquifer =
      "AQUI / PERM 10 / THIC 20 / BASE 0 / POLY P / PERM 50 50 40 / RETU / REFE / 2000 0 40 / "
      "RETU / GIVE / UNIF 0.5 30 / RETU / ";
  const std::string well = "WELL / GIVE / 260 50 1000 0.2 / RETU / ";
  const cdouble points[] = {{50, 50}, {99.9, 50}, {100.1, 50}, {150, 50}, {0, 0}};
  std::vector<double> heads[2];
  for (int after = 0; after <= 1; ++after) {
    TearDown();
    SetUp();
    runMain(commandLines(after ? square + aquifer + well + "SOLV / STOP"
                        : square + well + aquifer + "SOLV / STOP"));
    const std::vector<Piece> pieces = table();
    ASSERT_EQ(pieces.size(), 4u);
    const cdouble corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pieces[i].z1, corners[i]);
      EXPECT_EQ(pieces[i].z2, corners[(i + 1) % 4]);
    }
    for (const cdouble& z : points) heads[after].push_back(core::SPHEADD(1, z));
  }
  EXPECT_EQ(heads[0], heads[1]);
}

// Two squares share a side with a well 2 m from it: the side is graded alike from either
// polygon, so its pieces are stored once and tile it; so do the side walked either way.
TEST_F(AqGradeTest, SharedSideGradedOnceFromBothPolygons) {
  runMain(commandLines(
      "POLY / INPUT A / 0 0 / 100 0 / 100 100 / 0 100 / RETU / "
      "POLY / INPUT B / 200 100 / 100 100 / 100 0 / 200 0 / RETU / "
      "AQUI / PERM 10 / THIC 20 / BASE 0 / POLY A / PERM 50 50 40 / POLY B / PERM 150 50 3 / "
      "RETU / REFE / 2000 0 40 / RETU / WELL / GIVE / 102 37 1000 0.2 / RETU / SOLV / STOP"));
  std::vector<std::pair<double, double>> shared;  // the pieces on x = 100, low end first
  for (const Piece& p : table())
    if (p.z1.real() == 100.0 && p.z2.real() == 100.0)
      shared.push_back(std::minmax(p.z1.imag(), p.z2.imag()));
  std::sort(shared.begin(), shared.end());
  ASSERT_GT(shared.size(), 4u);  // graded towards the well
  EXPECT_EQ(shared.front().first, 0.0);
  EXPECT_EQ(shared.back().second, 100.0);
  for (std::size_t k = 1; k < shared.size(); ++k)
    EXPECT_EQ(shared[k].first, shared[k - 1].second) << k;  // once each, no overlap, no gap
  // Pieces about as long as their distance to the well, the shortest beside it.
  for (const auto& [lo, hi] : shared) {
    const double d = std::max(0.0, std::max(lo - 37.0, 37.0 - hi));
    EXPECT_LE(hi - lo, std::max(2.0 * std::hypot(2.0, d), 100.0 / 256.0) + 1e-9) << lo;
  }
  EXPECT_EQ(console().find("ITERATION STOPPED"), std::string::npos);

  core::AqGrading grading;
  grading.build();
  const cdouble a(100.0, 0.0), b(100.0, 100.0), c(-3.7, 12.1), d(158.3, -40.9);
  for (const auto& [p, q] : {std::pair{a, b}, std::pair{c, d}}) {
    std::vector<cdouble> forth, back;
    grading.cuts(1, p, q, forth);
    grading.cuts(1, q, p, back);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(forth, back);
  }
}

// Doublets the user types after the polygons stay through a solve that regrades: only the
// automatic doublets follow the wells.
TEST_F(AqGradeTest, TypedDoubletsStayThroughTheSolve) {
  runMain(commandLines(
      "POLY / INPUT P / 0 0 / 100 0 / 100 100 / 0 100 / RETU / "
      "AQUI / PERM 10 / THIC 20 / BASE 0 / POLY P / PERM 50 50 40 / RETU / REFE / 2000 0 40 / "
      "RETU / DOUB / ELEM / 20 20 / 80 20 / RETU / WELL / GIVE / 50 3 1000 0.2 / RETU / SOLV / "
      "STOP"));
  // The program's doublets are graded towards the well; the typed one stays as typed.
  const std::vector<Piece> pieces = table();
  EXPECT_GT(pieces.size(), 5u) << console();
  int typed = 0;
  for (int i = 1; i <= core::DBDATA.NDB; ++i)
    if (!core::isTrue(core::DBDATA.DBAUTO[i])) {
      ++typed;
      EXPECT_EQ(pieces[static_cast<std::size_t>(i - 1)].z1, cdouble(20, 20));
      EXPECT_EQ(pieces[static_cast<std::size_t>(i - 1)].z2, cdouble(80, 20));
    }
  EXPECT_EQ(typed, 1);
}

// A solve that fails (two head wells of different heads at one point) after regrading puts the
// doublets back as they were; the next solve, the failing wells gone, grades them again towards
// the well beside a side, whether it is the one of the failed solve or another.
TEST_F(AqGradeTest, RegradedAgainAfterAFailedSolve) {
  struct Case {
    const char* name;
    const char* well;  // beside the side y = `side`
    double side;
  };
  const Case kCases[] = {{"the same well", "50 2 1000 0.2", 0.0},
                         {"a well by another side", "50 98 1000 0.2", 100.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(
        "POLY / INPUT P / 0 0 / 100 0 / 100 100 / 0 100 / RETU / AQUI / PERM 10 / THIC 20 / "
        "BASE 0 / AUTO ON / POLY P / PERM 50 50 40 / RETU / REFE / 2000 0 40 / RETU / SOLV / "
        "WELL / GIVE / 50 2 1000 0.2 / HEAD / 500 500 19 0.3 / 500 500 21 0.3 / RETU / SOLV"));
    ASSERT_NE(console().find("ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION"), std::string::npos);
    EXPECT_EQ(table().size(), 4u);
    runMain(commandLines(std::string("WELL / RESE / YES / GIVE / ") + c.well + " / RETU / SOLV / STOP"));
    int pieces = 0;
    for (const Piece& p : table()) pieces += p.z1.imag() == c.side && p.z2.imag() == c.side;
    EXPECT_GT(pieces, 4) << console();
  }
}
