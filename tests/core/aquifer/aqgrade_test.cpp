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

namespace {

double fraction(double v) { return v - std::floor(v); }

// An 8-sided zone of radius 270 m and 84 wells of 50 to 200 m3/d 0.3 to 6 m either side of its
// sides, at the doublets' order given: at order 6 the grading wants more doublets than the
// equations hold. Points 1 cm either side of the sides at the wells' feet.
std::string wellField(int order, std::vector<cdouble>& feet) {
  std::vector<cdouble> corner;
  for (int k = 0; k < 8; ++k) corner.push_back(std::polar(270.0, 0.3 + k * M_PI / 4));
  std::string s = "POLY / INPUT Z";
  for (const cdouble& z : corner) s += " / " + std::to_string(z.real()) + " " + std::to_string(z.imag());
  s += " / RETU / AQUI / PERM 10 / THIC 20 / BASE 0 / ORDE " + std::to_string(order) +
       " / POLY Z / PERM 0 0 50 / RETU / REFE / 5000 0 40 / RETU / WELL / GIVE";
  feet.clear();
  for (int k = 0; k < 84; ++k) {
    const cdouble a = corner[static_cast<std::size_t>(k % 8)], b = corner[static_cast<std::size_t>((k + 1) % 8)];
    const cdouble u = (b - a) / std::abs(b - a), n = u * cdouble(0, 1);  // n points inside
    const double t = 0.1 + 0.8 * fraction(k * 0.6180339887);
    const double d = (0.3 + 5.7 * fraction(k * 0.7548776662)) * ((k / 8) % 2 ? 1 : -1);
    const cdouble w = a + t * (b - a) + d * n;
    s += " / " + std::to_string(w.real()) + " " + std::to_string(w.imag()) + " " +
         std::to_string(50 + 150 * fraction(k * 0.5698402910)) + " 0.2";
    if (k < 24) {
      const cdouble foot = a + t * (b - a);
      feet.push_back(foot + 0.01 * n);
      feet.push_back(foot - 0.01 * n);
    }
  }
  return s + " / RETU / SOLV / STOP";
}

int equationsSolved(const std::string& text) {
  int n = 0;
  for (auto at = text.find("SOLVING "); at != std::string::npos; at = text.find("SOLVING ", at + 1))
    n = std::max(n, std::atoi(text.c_str() + at + 8));
  return n;
}

}  // namespace

// A well field beside a zone's sides, whose grading wants more doublets than the equations
// hold: it solves at the start values within the limit, one note says where the grading stopped
// short, and its heads are those of the model at an order where the whole grading fits.
TEST_F(AqGradeTest, AWellFieldBesideTheSidesSolvesWithinTheLimit) {
  std::vector<cdouble> feet;
  std::vector<double> heads[2];
  std::string text[2];
  const int orders[] = {6, 4};
  for (int k = 0; k < 2; ++k) {
    TearDown();
    SetUp();
    runMain(commandLines(wellField(orders[k], feet)));
    text[k] = console();
    for (const cdouble& z : feet) heads[k].push_back(core::SPHEADD(1, z));
  }
  const std::string& t = text[0];
  EXPECT_EQ(t.find("WILL EXCEED"), std::string::npos) << t;
  EXPECT_EQ(t.find("ERROR OCCURRED"), std::string::npos);
  EXPECT_EQ(countIn(t, "+++NOTE: THE EQUATIONS HOLD "), 1) << t;
  EXPECT_NE(t.find("HEADS MAY MISS WHERE SIDES STAY COARSE, MOST NEAR ("), std::string::npos);
  EXPECT_LE(equationsSolved(t), core::MAXEQ);
  EXPECT_GT(equationsSolved(t), core::MAXEQ - 200);  // the room is used
  EXPECT_EQ(text[1].find("+++NOTE: THE EQUATIONS HOLD"), std::string::npos) << text[1];
  EXPECT_EQ(text[1].find("WILL EXCEED"), std::string::npos);
  for (std::size_t k = 0; k < feet.size(); ++k) EXPECT_NEAR(heads[0][k], heads[1][k], 0.05) << feet[k];
}

namespace {

// A 600 m square zone, a river of 30 head line-sinks of 20 m end to end on its east side, and
// the east side's middle (y -100 to 100) cut by hand into pieces of 5 m where asked.
std::string riverOnSide(bool cut) {
  std::string s = "POLY / INPUT P / -300 -300 / 300 -300";
  for (int y = -100; cut && y <= 100; y += 5) s += " / 300 " + std::to_string(y);
  s += " / 300 300 / -300 300 / RETU / AQUI / PERM 20 / THIC 15 / BASE -20 / POLY P / "
       "PERM 0 0 5 / RETU / REFE / -2000 0 14 / RETU / LINE / HEAD";
  for (int y = -300; y < 300; y += 20)
    s += " / 300 " + std::to_string(y) + " 300 " + std::to_string(y + 20) + " 10";
  return s + " / RETU / SOLV / STOP";
}

}  // namespace

// Line-sinks end to end along a side are graded as one run, finely at the run's free ends only,
// and hold the heads of the side cut by hand into pieces half as long; a head line-sink cut
// where it crosses a side is still graded towards the crossing.
TEST_F(AqGradeTest, LineSinksEndToEndAlongASideAreOneRun) {
  std::vector<cdouble> points;
  for (int y = -95; y < 100; y += 10)
    for (double x : {299.99, 300.01, 290.0, 310.0}) points.push_back({x, static_cast<double>(y)});
  std::vector<double> heads[2];
  for (int k = 0; k < 2; ++k) {
    TearDown();
    SetUp();
    runMain(commandLines(riverOnSide(k == 1)));
    const std::string text = console();
    ASSERT_EQ(text.find("WILL EXCEED"), std::string::npos) << text;
    ASSERT_EQ(text.find("NOT BE STORED"), std::string::npos) << text;
    for (const cdouble& z : points) heads[k].push_back(core::SPHEADD(1, z));
    if (k == 1) continue;
    // The east side in pieces about as long as the line-sinks, shorter only at its ends.
    int east = 0, shortInside = 0;
    for (const Piece& p : table()) {
      if (p.z1.real() != 300.0 || p.z2.real() != 300.0) continue;
      ++east;
      const double lo = std::min(p.z1.imag(), p.z2.imag()), hi = std::max(p.z1.imag(), p.z2.imag());
      if (hi - lo < 9.0 && lo > -280.0 && hi < 280.0) ++shortInside;
    }
    EXPECT_LE(east, 100) << text;
    EXPECT_EQ(shortInside, 0);
    EXPECT_LT(equationsSolved(text), 800);
  }
  for (std::size_t k = 0; k < points.size(); ++k)
    EXPECT_NEAR(heads[0][k], heads[1][k], 0.05) << points[k];

  // Across a side, steeply or at 29 degrees to it (its two pieces meet on the side in a line,
  // yet cross it): the pieces there are halved towards the crossing as far as they go.
  const struct {
    const char* line;
    double side;
  } crossings[] = {{"74.6059 79.2690 144.2464 91.4506 25", 100.0}, {"27 50 -17 128.5 32.2253", 0.0}};
  for (const auto& c : crossings) {
    TearDown();
    SetUp();
    runMain(commandLines(
        std::string("POLY / INPUT S / 0 0 / 100 0 / 100 100 / 0 100 / RETU / AQUI / PERM 10 / "
                    "THIC 20 / BASE 0 / AUTO ON / ORDE 6 / OVER 4 / POLY S / PERM 50 50 1 / RETU / "
                    "REFE / 3000 0 25 / RETU / LINE / HEAD / ") +
        c.line + " / RETU / SOLV / STOP"));
    double shortest = 1e300;
    for (const Piece& p : table())
      if (p.z1.real() == c.side && p.z2.real() == c.side)
        shortest = std::min(shortest, std::abs(p.z2 - p.z1));
    EXPECT_LE(shortest, 100.0 / 256 * (1 + 1e-9)) << c.line << "\n" << console();
  }
}

// A model whose equations pass the maximum (a zigzag head string of 50 elements at DOF 12
// across three zones) is refused before the solve starts, and the refusal names the count and
// what makes it.
TEST_F(AqGradeTest, EquationsPastTheMaximumAreRefusedBeforeTheSolve) {
  std::string s =
      "AQUI / PERM 10 / THIC 100 / BASE -30 / RETU / REFE / 10000 -20000 3 / RETU / POLY / "
      "INPUT P0 / 1000 0 / 0 0 / 1000 1000 / INPUT P1 / 0 1000 / 1000 0 / 1000 1000 / "
      "INPUT P2 / 500 -200 / 500 1200 / -300 500 / RETU / AQUI / POLY P0 / PERM 600 200 0.01 / "
      "POLY P1 / PERM 414 834.6 3 / POLY P2 / PERM 21.5 457 20 / RETU / STRI / OPEN / INPU SH";
  const int n = 50;
  const auto at = [](int i) { return cdouble(-560 + 1200.0 * i / n, i % 2 == 0 ? 1480 : -480); };
  const auto pt = [](const cdouble& z) { return std::to_string(z.real()) + " " + std::to_string(z.imag()); };
  for (int i = 0; i < n; ++i) {
    s += " / CU";
    if (i == 0) s += " / " + pt(at(0));
    s += " / " + pt(0.5 * (at(i) + at(i + 1))) + " / " + pt(at(i + 1));
  }
  s += " / RETURN / RETU / CURE / OVER 0 / DOF 12 / STRI SH / HEAD / boundary condition / " +
       pt(at(0)) + " 3 1 / return / RETU / SOLV / STOP";
  runMain(commandLines(s));
  const std::string text = console();
  EXPECT_NE(text.find("+++THE NUMBER OF EQUATIONS (IN 2ND ITERATION) WILL EXCEED THE MAXIMUM."),
            std::string::npos) << text;
  EXPECT_NE(text.find("   STRINGS' ELEMENTS"), std::string::npos);
  EXPECT_NE(text.find("(DOF UP TO 12)"), std::string::npos);
  EXPECT_NE(text.find("   DOUBLETS"), std::string::npos);
  EXPECT_NE(text.find("A LOWER DOF (CURE DOF) OR ORDER (AQUIFER ORDE) TAKES FEWER EQUATIONS"),
            std::string::npos);
  // The sides alone leave no room to grade.
  EXPECT_NE(text.find("+++NOTE: THE EQUATIONS LEAVE NO ROOM TO GRADE THE DOUBLETS;"), std::string::npos);
  EXPECT_NE(text.find("   DOUBLETS"), std::string::npos);
  // Before the first iteration.
  EXPECT_EQ(text.find("ITERATION    1"), std::string::npos);
  EXPECT_EQ(equationsSolved(text), 1);  // the reference's pre-solve only
}
