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
  const std::vector<Piece> pieces = table();
  ASSERT_EQ(pieces.size(), 5u) << console();
  EXPECT_EQ(pieces.back().z1, cdouble(20, 20));
  EXPECT_EQ(pieces.back().z2, cdouble(80, 20));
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

namespace {

// Each piece no longer than its distance to the point (or the point's reach), or as short as the
// grading goes; and each the half of a piece that was longer than its distance: so the grading
// halves as far as the distance asks, and no farther.
void expectGradedToTheDistance(const std::vector<cdouble>& cuts, const cdouble& a, const cdouble& b,
                               const cdouble& point, double reach) {
  const auto distance = [&](double t0, double t1) {
    const cdouble p = a + t0 * (b - a), q = a + t1 * (b - a);
    const double ss = std::norm(q - p);
    const double t = std::clamp(((point - p) * std::conj(q - p)).real() / ss, 0.0, 1.0);
    return std::abs(point - (p + t * (q - p)));
  };
  const double length = std::abs(b - a);
  std::vector<double> at = {0.0};
  for (const cdouble& z : cuts) at.push_back(std::abs(z - a) / length);
  at.push_back(1.0);
  for (std::size_t k = 0; k + 1 < at.size(); ++k) {
    const double t0 = at[k], t1 = at[k + 1], l = length * (t1 - t0);
    SCOPED_TRACE(testing::Message() << "piece " << t0 << " - " << t1);
    ASSERT_GT(t1, t0);
    if (l > length / 256 * (1 + 1e-9)) {
      EXPECT_LE(l, std::max(distance(t0, t1), reach) * (1 + 1e-12));
    }
    if (t1 - t0 < 1.0) {
      // Its parent: the piece twice as long on the halving's lattice.
      const double w = 2 * (t1 - t0), p0 = std::floor(t0 / w + 1e-9) * w;
      EXPECT_GT(length * w, std::max(distance(p0, p0 + w), reach) * (1 - 1e-12));
    }
  }
}

}  // namespace

// A side graded towards a well at several distances and radii: each piece as long as its distance
// asks, no longer and no shorter; the points from the piece's lower-left end, either way round.
TEST_F(AqGradeTest, PiecesHalveToTheirDistanceAndNoFarther) {
  struct Case {
    const char* name;
    const char* well;  // x y Q r
    cdouble at;
    double reach;
  };
  const Case cases[] = {
      {"30 cm from the side", "37.3 0.3 500 0.05", {37.3, 0.3}, 0.05},
      {"2 m from the side", "61.7 -2 500 0.1", {61.7, -2}, 0.1},
      {"7 m from the side", "12.4 7 500 0.2", {12.4, 7}, 0.2},
      {"30 m from the side", "80 30 500 0.2", {80, 30}, 0.2},
      {"70 m from the side", "45 -70 500 0.2", {45, -70}, 0.2},
      {"on the side, radius 4 m", "50 0 500 4", {50, 0}, 4.0},
      {"past the side's end", "104 1 500 0.2", {104, 1}, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(std::string("WELL / GIVE / ") + c.well + " / RETU / STOP"));
    core::AqGrading grading;
    grading.build();
    const cdouble a(0, 0), b(100, 0);
    std::vector<cdouble> forth, back;
    grading.cuts(1, a, b, forth);
    grading.cuts(1, b, a, back);
    ASSERT_FALSE(forth.empty());
    expectGradedToTheDistance(forth, a, b, c.at, c.reach);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(forth, back);
  }
}

namespace {

struct Side {
  cdouble z1, z2;
  int layer;
};

// The pieces a 100 m square's sides are graded into within `most`: how many on each side
// (south, east, north, west) and the shortest.
std::vector<double> shortestBySide(const core::AqGrading& grading, std::size_t most, int order,
                                   std::size_t& count, std::vector<int>* bySide = nullptr) {
  const cdouble corner[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  std::vector<Side> pieces;
  for (int k = 0; k < 4; ++k) pieces.push_back({corner[k], corner[(k + 1) % 4], 1});
  grading.grade(pieces, 0, most, order);
  count = pieces.size();
  std::vector<double> shortest(4, 1e300);
  if (bySide) bySide->assign(4, 0);
  for (const Side& p : pieces) {
    const cdouble m = 0.5 * (p.z1 + p.z2);
    const int side = m.imag() == 0 ? 0 : m.real() == 100 ? 1 : m.imag() == 100 ? 2 : 3;
    shortest[side] = std::min(shortest[side], std::abs(p.z2 - p.z1));
    if (bySide) ++(*bySide)[static_cast<std::size_t>(side)];
  }
  return shortest;
}

}  // namespace

// Within a room too small for all the grading wants, the halvings go first where the need is
// greatest: to the stronger of two wells as near, to the nearer of two as strong; the room is
// filled and the grading says where it stopped. With room enough the grading is the one
// without a room.
TEST_F(AqGradeTest, TheRoomGoesToTheNearestAndStrongestFirst) {
  struct Case {
    const char* name;
    const char* wells;  // south side first, north side second
    bool southFiner;
  };
  const Case cases[] = {
      {"the stronger of two 1 m from their sides", "37.3 1 5000 0.1 / 62.1 99 5 0.1", true},
      {"the nearer of two as strong", "37.3 5 500 0.1 / 62.1 99.5 500 0.1", false},
      {"a head well as strong as the strongest", "37.3 1 5 0.1 / 900 900 5000 0.1 / HEAD / 62.1 99 12 0.1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(std::string("WELL / GIVE / ") + c.wells + " / RETU / STOP"));
    core::AqGrading grading;
    grading.build();
    std::size_t all = 0, within = 0, again = 0;
    const std::vector<double> free = shortestBySide(grading, static_cast<std::size_t>(-1), 6, all);
    const core::AqGradeReport whole = core::aqLastGrading();
    EXPECT_FALSE(whole.limited);
    EXPECT_EQ(whole.made, all);
    ASSERT_GT(all, 20u);
    // Room for all: the same pieces.
    EXPECT_EQ(shortestBySide(grading, all, 6, again), free);
    EXPECT_EQ(again, all);
    EXPECT_FALSE(core::aqLastGrading().limited);
    // Room for half of what it wants.
    const std::size_t most = all / 2;
    std::vector<int> count;
    const std::vector<double> shortest = shortestBySide(grading, most, 6, within, &count);
    EXPECT_EQ(within, most);
    const core::AqGradeReport& g = core::aqLastGrading();
    EXPECT_TRUE(g.limited);
    EXPECT_EQ(g.made, most);
    EXPECT_EQ(g.wanted, all);
    if (c.southFiner) {
      EXPECT_LT(shortest[0], shortest[2]);
      EXPECT_GT(count[0], count[2]);
    } else {
      EXPECT_LT(shortest[2], shortest[0]);
      EXPECT_GT(count[2], count[0]);
    }
    // No piece finer than without the room.
    for (int k = 0; k < 4; ++k) EXPECT_GE(shortest[k], free[k]) << k;
  }
}
