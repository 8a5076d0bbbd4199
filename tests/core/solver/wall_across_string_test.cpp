#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

using Point = std::pair<double, double>;

// A resistance string crossed by impermeable walls in a uniform flow. The string's nodes are
// typed from node `start` (a closed ring) or in reverse; `turn` turns the whole model by 180
// degrees.
struct Model {
  bool closed = true;
  int start = 0;
  bool reverse = false;
  bool turn = false;
  std::vector<std::pair<Point, Point>> walls;
};

Point turned(const Model& m, Point p) {
  return m.turn ? Point{-p.first, -p.second} : p;
}

std::vector<std::string> commands(const Model& m) {
  std::vector<Point> nodes;
  if (m.closed) {
    for (int k = 0; k < 8; ++k) {
      const double a = 2.0 * std::numbers::pi * k / 8.0;
      nodes.push_back({std::round(200.0 * std::cos(a) * 1e6) / 1e6,
                       std::round(200.0 * std::sin(a) * 1e6) / 1e6});
    }
    std::rotate(nodes.begin(), nodes.begin() + m.start, nodes.end());
    nodes.push_back(nodes.front());
  } else {
    for (int k = 0; k < 7; ++k) nodes.push_back({-250.0 + 500.0 * k / 6.0, 0.0});
  }
  if (m.reverse) std::reverse(nodes.begin(), nodes.end());
  std::vector<std::string> c = {"AQUI", "PERM 10", "THIC 20", "BASE -20", "RETU", "REFE"};
  const Point ref = turned(m, {0, 3000});
  c.push_back(typedPoint(ref.first, ref.second) + " 25");
  c.insert(c.end(), {"RETU", "GIVE", m.turn ? "UNIF 0.5 210" : "UNIF 0.5 30", "RETU", "STRI",
                     m.closed ? "CLOS" : "OPEN", "INPU S1"});
  // One curve of three nodes, then curves of two.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i == 0 || (i >= 3 && i % 2 == 1)) c.push_back("CU");
    const Point p = turned(m, nodes[i]);
    c.push_back(typedPoint(p.first, p.second));
  }
  const Point first = turned(m, nodes.front());
  c.insert(c.end(), {"RETURN", "RETU", "CURE", "LAYE 1", "STRI S1", "RESI",
                     "boundary condition", typedPoint(first.first, first.second) + " 18 5 1", "return",
                     "RETU", "DROO", "CONT 6"});
  for (const auto& w : m.walls) {
    const Point a = turned(m, w.first), b = turned(m, w.second);
    c.push_back("IMPE");
    c.push_back(typedPoint(a.first, a.second) + " " + typedPoint(b.first, b.second));
  }
  c.insert(c.end(), {"RETU", "SOLV"});
  return c;
}

}  // namespace

class WallAcrossStringTest : public CoreTest {
 protected:
  std::vector<double> solve(const Model& m) {
    resetCoreForTest();
    runMain(commands(m));
    // Heads at probe points round and inside the string, turned with the model.
    std::vector<double> h;
    for (int x = -300; x <= 300; x += 100)
      for (int y = -300; y <= 300; y += 150) {
        const Point p = turned(m, {x + 7.0, y + 3.0});
        h.push_back(SPHEADD(1, cdouble(p.first, p.second)));
      }
    return h;
  }
};

// A wall that crosses a string holds no water through itself; the water the string takes up
// where the wall crosses it is no flow through the wall. The heads then do not depend on the
// node a closed string is typed from, nor on the direction of an open one, and stay put when
// the model is turned.
TEST_F(WallAcrossStringTest, HeadsDoNotDependOnWhereTheStringStarts) {
  const std::pair<Point, Point> ringWall{{150, -300}, {150, 0}};
  const std::pair<Point, Point> lineWall{{100, -300}, {100, 200}};
  struct Case {
    const char* name;
    Model base;
    std::vector<Model> same;
  };
  const Case cases[] = {
      {"closed, wall ends inside",
       {true, 0, false, false, {ringWall}},
       {{true, 2, false, false, {ringWall}},
        {true, 6, false, false, {ringWall}},
        {true, 4, false, true, {ringWall}},
        {true, 0, false, true, {ringWall}}}},
      {"closed, wall through",
       {true, 0, false, false, {{{150, -300}, {150, 300}}}},
       {{true, 2, false, false, {{{150, -300}, {150, 300}}}},
        {true, 4, false, true, {{{150, -300}, {150, 300}}}}}},
      {"open",
       {false, 0, false, false, {lineWall}},
       {{false, 0, true, false, {lineWall}}, {false, 0, false, true, {lineWall}}}},
  };
  for (const Case& c : cases) {
    const std::vector<double> want = solve(c.base);
    for (const Model& m : c.same) {
      const std::vector<double> got = solve(m);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 2e-4)
            << c.name << ": start " << m.start << (m.reverse ? " reversed" : "")
            << (m.turn ? " turned" : "") << ", probe " << i;
    }
  }
}
