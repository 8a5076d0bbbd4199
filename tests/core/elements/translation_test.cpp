// One model of wells, line-sinks, a property polygon, an area element and a curvilinear string,
// solved near the origin and moved to projected coordinates: the heads at the same relative
// points (a lattice over the model, and 1 m, 5 m and 20 m from each well) agree within 1 mm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// A point of the model relative to its origin.
struct Rel {
  double x, y;
};

std::string at(double ox, double oy, std::initializer_list<Rel> points, const char* tail = "") {
  std::string line;
  char buf[64];
  for (const Rel& p : points) {
    std::snprintf(buf, sizeof buf, "%s%.10g %.10g", line.empty() ? "" : " ", ox + p.x, oy + p.y);
    line += buf;
  }
  return line + tail;
}

std::vector<std::string> modelLines(double ox, double oy) {
  return {"poly",
          "input Z",
          at(ox, oy, {{400, -100}}),
          at(ox, oy, {{600, -100}}),
          at(ox, oy, {{600, 100}}),
          at(ox, oy, {{400, 100}}),
          "retu",
          "aqui",
          "perm 10",
          "thic 10",
          "base -20",
          "auto on",
          "poly Z",
          "perm " + at(ox, oy, {{500, 0}}, " 50"),
          "retu",
          "refe",
          at(ox, oy, {{0, 3000}}, " 0"),
          "retu",
          "well",
          "head",
          at(ox, oy, {{0, 0}}, " -5 0.3"),
          "give",
          at(ox, oy, {{200, -300}}, " 500 0.3"),
          "retu",
          "line",
          "give",
          at(ox, oy, {{-300, 200}, {-100, 250}}, " 0.5"),
          "head",
          at(ox, oy, {{-300, -200}, {-150, -250}}, " -2"),
          "retu",
          "arel",
          "give",
          at(ox, oy, {{100, 300}, {300, 300}, {300, 500}, {100, 500}}, " 0.001"),
          "retu",
          "stri",
          "open",
          "inpu SK",
          "cu",
          at(ox, oy, {{-500, 0}}),
          at(ox, oy, {{-500, 100}}),
          at(ox, oy, {{-500, 200}}),
          "return",
          "retu",
          "cure",
          "laye 1",
          "stri SK",
          "give",
          "boundary condition",
          at(ox, oy, {{-500, 0}}, " 1.7 1"),
          "return",
          "retu",
          "solv"};
}

// The lattice over the model and the points 1, 5 and 20 m from each well in four directions.
std::vector<Rel> probes() {
  std::vector<Rel> p;
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j) p.push_back({i * 170.0 + 13.0, j * 170.0 + 7.0});
  for (const Rel w : {Rel{0, 0}, Rel{200, -300}})
    for (double r : {1.0, 5.0, 20.0})
      for (const Rel d : {Rel{1, 0}, Rel{0, 1}, Rel{-1, 0}, Rel{0, -1}})
        p.push_back({w.x + r * d.x, w.y + r * d.y});
  return p;
}

}  // namespace

class TranslationTest : public CoreTest {};

TEST_F(TranslationTest, HeadsOfAMovedModelAgreeWithinAMillimetre) {
  runMain(modelLines(0, 0));
  const std::vector<Rel> points = probes();
  std::vector<double> near;
  for (const Rel& p : points) near.push_back(SPHEADD(1, cdouble(p.x, p.y)));
  ASSERT_TRUE(std::isfinite(near[0]));

  struct Place {
    double x, y;
  };
  for (const Place o : {Place{5e5, 5e5}, Place{5e5, 6e6}}) {
    resetCoreForTest();
    runMain(modelLines(o.x, o.y));
    double worst = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const double h = SPHEADD(1, cdouble(o.x + points[k].x, o.y + points[k].y));
      EXPECT_NEAR(h, near[k], 1e-3) << "moved to (" << o.x << ", " << o.y << "), point ("
                                    << points[k].x << ", " << points[k].y << ")";
      worst = std::max(worst, std::fabs(h - near[k]));
    }
    RecordProperty("worst_at_" + std::to_string(static_cast<long>(o.y)), std::to_string(worst));
  }
}
