#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

using Point = std::pair<double, double>;

enum class Area { Varel, Arel, WellArea };

// One leaky area, 400 by 300 m, in a uniform flow of 1 m2/d: 2 mm/d taken out as a VAREL of
// given constant strength or as a given area element, or the leakage of a well of 300 m3/d in
// its middle as a well-area element; its corners typed either way round. An impermeable wall
// from a to b.
struct Model {
  Area area = Area::Varel;
  bool reversed = false;
  Point a, b;
};

std::vector<std::string> commands(const Model& m) {
  std::vector<Point> corners = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
  if (m.reversed) std::reverse(corners.begin(), corners.end());
  std::vector<std::string> c;
  if (m.area != Area::Arel) {
    c = {"POLY", "INPUT /A"};
    for (const Point& p : corners) c.push_back(typedPoint(p.first, p.second));
    c.push_back("RETU");
  }
  c.insert(c.end(), {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "-3000 -3000 30",
                     "RETU", "GIVE", "UNIF 1 0", "RETU", "DROO", "CONT 8", "IMPE",
                     typedPoint(m.a.first, m.a.second) + " " + typedPoint(m.b.first, m.b.second), "RETU"});
  if (m.area == Area::Varel) {
    c.insert(c.end(), {"VARE", "POLY /A", "GIVE CONS", "200 150 0.002", "RETU"});
  } else if (m.area == Area::WellArea) {
    c.insert(c.end(), {"WELL", "GIVE", "200 150 300 0.3", "RETU", "WARE", "APPR", "POLY /A",
                       "WELL", "200 150 300 0.3", "RESI 50", "BOUN 1", "RETU", "RETU", "RETU"});
  } else {
    c.insert(c.end(), {"AREL", "GIVE"});
    for (const Point& p : corners) c.push_back(typedPoint(p.first, p.second));
    c.insert(c.end(), {"0.002", "RETU"});
  }
  c.insert(c.end(), {"WIND -1000 -1000 1000 1000", "SOLV"});
  return c;
}

}  // namespace

class WallAcrossAreaTest : public CoreTest {
 protected:
  void solve(const Model& m) {
    resetCoreForTest();
    runMain(commands(m));
  }
  // The water through the wall: the normal discharge just off either face, by the midpoint
  // rule over 400 pieces.
  double flowThrough(const Model& m) {
    const cdouble a(m.a.first, m.a.second), b(m.b.first, m.b.second);
    const double length = std::abs(b - a);
    const cdouble along = (b - a) / length, normal = along * cdouble(0.0, 1.0);
    const int n = 400;
    double flow = 0.0;
    for (int k = 0; k < n; ++k) {
      const cdouble at = a + (k + 0.5) / n * (b - a);
      for (const double side : {0.02, -0.02}) {
        const cdouble w = SPDISCHD(1, at + side * normal);  // Qx - iQy
        flow += 0.5 * (w.real() * normal.real() - w.imag() * normal.imag()) * length / n;
      }
    }
    return flow;
  }
  std::vector<double> heads() {
    std::vector<double> h;
    for (int x = -100; x <= 500; x += 100)
      for (int y = -50; y <= 350; y += 100) h.push_back(SPHEADD(1, cdouble(x + 3.0, y + 7.0)));
    return h;
  }
};

// Inside a leaky area the water leaves the aquifer on its way, so the flow across a line there
// is no difference of a stream function, and where the line crosses a side the side terms'
// stream function jumps with no water crossing. A wall inside the area or across its side then
// lets no water through (the ends of a wall let about 0.25 m3/d round each end, as they do
// away from the area), and the area typed as a VAREL or as an area element, either way round,
// gives one head field; the well area typed either way round gives one too.
TEST_F(WallAcrossAreaTest, WallHoldsInsideAndAcrossTheArea) {
  struct Case {
    const char* name;
    Point a, b;
  };
  const Case cases[] = {
      {"outside", {520, 150}, {420, 100}},
      {"inside", {350, 150}, {230, 100}},
      {"across a side", {420, 150}, {300, 100}},
      {"through the area", {-50, 40}, {450, 250}},
      {"across a corner", {392, 304}, {300, 240}},
  };
  const auto name = [](const Model& m) {
    return std::string(m.area == Area::Varel  ? "VAREL"
                       : m.area == Area::Arel ? "AREL"
                                              : "well area") +
           (m.reversed ? " reversed" : "");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> leaky, well;
    for (const Area area : {Area::Varel, Area::Arel, Area::WellArea})
      for (const bool reversed : {false, true}) {
        const Model m{area, reversed, c.a, c.b};
        solve(m);
        EXPECT_LT(std::fabs(flowThrough(m)), 1.0) << name(m);
        const std::vector<double> h = heads();
        std::vector<double>& first = area == Area::WellArea ? well : leaky;
        if (first.empty()) {
          first = h;
          continue;
        }
        for (std::size_t i = 0; i < h.size(); ++i)
          EXPECT_NEAR(h[i], first[i], 2e-3) << name(m) << " at " << i;
      }
  }
}
