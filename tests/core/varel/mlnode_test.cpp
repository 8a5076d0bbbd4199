#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/aquifer/bnmarks.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlreset.h"
#include "core/testreset.h"
#include "mlgen_fixture.h"

using namespace core;

namespace {

using cd = std::complex<double>;

struct Shape {
  const char* name;
  std::vector<cd> nodes;  // counter-clockwise
};

// A 3 km square, an L of 300 m and 600 m sides (one reflex node) and a triangle.
const Shape kShapes[] = {
    {"square", {{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}},
    {"L", {{0, 0}, {600, 0}, {600, 300}, {300, 300}, {300, 600}, {0, 600}}},
    {"triangle", {{0, 0}, {400, 0}, {100, 300}}},
};

// (1/2 pi) int ln|z - z'| dA' over the polygon by the polar fan about z.
double logPotential(const std::vector<cd>& nodes, const cd& z) {
  double sum = 0.0;
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    const cd a = nodes[j], b = nodes[(j + 1) % nodes.size()];
    const double h = std::imag(std::conj(a - z) * (b - a));
    if (h == 0.0) continue;  // z on the side's line
    sum += testquad::integrate(
        [&](double t) {
          const cd r = a + t * (b - a) - z;
          return (std::log(std::abs(r)) - 0.5) / 2.0 * h;
        },
        0.0, 1.0, 64);
  }
  return sum / (2.0 * std::numbers::pi);
}

// Points around node j: the node, then at 0.1 mm, 1 mm, 1 cm and 1 m along the inward and outward
// bisectors, along both sides and along both sides' lines beyond the node.
std::vector<cd> pointsAround(const std::vector<cd>& nodes, std::size_t j) {
  const std::size_t n = nodes.size();
  const cd z = nodes[j];
  const cd next = (nodes[(j + 1) % n] - z) / std::abs(nodes[(j + 1) % n] - z);
  const cd prev = (nodes[(j + n - 1) % n] - z) / std::abs(nodes[(j + n - 1) % n] - z);
  double angle = std::arg(prev / next);  // interior angle, counter-clockwise from next to prev
  if (angle <= 0.0) angle += 2.0 * std::numbers::pi;
  const cd inward = next * std::polar(1.0, angle / 2.0);
  std::vector<cd> pts{z};
  for (const double d : {1e-4, 1e-3, 1e-2, 1.0})
    for (const cd dir : {inward, -inward, next, prev, -next, -prev}) pts.push_back(z + d * dir);
  return pts;
}

enum class Element { Constant, EqualGiven };

}  // namespace

class VarelNodeTest : public VarelGenTest {
 protected:
  // The family on one shape: a GIVE CONS element of strength s, or given elements of equal
  // strength s at three points inside.
  void build(const Shape& shape, Element kind, double s, bool reset) {
    if (reset) MLRESET();
    const int p = polygon(shape.nodes, std::string("/") + shape.name);
    const int c = MLADDCONTOUR(1, p, 1, MLK_GIVEN);
    cd mean = 0.0;
    for (const cd& z : shape.nodes) mean += z / static_cast<double>(shape.nodes.size());
    if (kind == Element::Constant) {
      push({.kind = -1, .contour = c, .point = mean, .given = s});
    } else {
      // Three points near the first node, inside every shape.
      const cd a = shape.nodes[0];
      const cd b = shape.nodes[1], d = shape.nodes.back();
      for (const cd& w : {a + 0.2 * (b - a) + 0.1 * (d - a), a + 0.1 * (b - a) + 0.2 * (d - a),
                          a + 0.15 * (b - a) + 0.15 * (d - a)})
        push({.kind = 1, .contour = c, .point = w, .given = s});
    }
  }
};

// Around every node of a square, an L and a triangle the family's potential is the closed form
// of uniform strength on the polygon, on the node, just inside and outside and along the sides:
// GIVE CONS and given points of equal strength, approximate and exact forms, with the start
// settings and after the family's reset.
TEST_F(VarelNodeTest, PotentialAroundNodesIsTheUniformStrengthClosedForm) {
  const double s = 1e-3;
  double worstAll = 0.0;
  for (const Shape& shape : kShapes)
    for (const Element kind : {Element::Constant, Element::EqualGiven})
      for (const bool reset : {false, true})
        for (const bool approximate : {true, false}) {
          const std::string what = std::string(shape.name) +
                                   (kind == Element::Constant ? " CONS" : " GIVE") +
                                   (reset ? " RESE" : "") + (approximate ? " APPR" : " EXAC");
          SCOPED_TRACE(what);
          resetCoreForTest();
          build(shape, kind, s, reset);
          ASSERT_EQ(generate(approximate), 0);
          // Head range of the closed form over the polygon: its nodes and mean.
          double lo = 1e300, hi = -1e300;
          cd mean = 0.0;
          for (const cd& z : shape.nodes) {
            const double f = s * logPotential(shape.nodes, z);
            lo = std::min(lo, f), hi = std::max(hi, f);
            mean += z / static_cast<double>(shape.nodes.size());
          }
          const double fm = s * logPotential(shape.nodes, mean);
          lo = std::min(lo, fm), hi = std::max(hi, fm);
          const double tol = 1e-4 * (hi - lo);
          double worst = 0.0;
          for (std::size_t j = 0; j < shape.nodes.size(); ++j)
            for (const cd& z : pointsAround(shape.nodes, j)) {
              const double want = s * logPotential(shape.nodes, z);
              const double got = MLOMEGAGIVEN(1, z).real();
              worst = std::max(worst, std::abs(got - want) / (hi - lo));
              EXPECT_NEAR(got, want, tol) << "node " << j + 1 << " at " << z.real() << ", "
                                          << z.imag();
            }
          worstAll = std::max(worstAll, worst);
        }
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.3g", worstAll);
  RecordProperty("worst", figure);
}

// Given points of different strengths (cones of non-zero weight): the potential at each node
// and within 1 cm of it, inside, outside and along the sides, differ by no more than the slope
// allows, in both forms, with the start settings and after the reset. The exact form's series
// of the default length hold the triangle's acute node to about 1.1e-4 of the range.
TEST_F(VarelNodeTest, ConesAreContinuousAroundEveryNode) {
  for (const Shape& shape : kShapes)
    for (const bool reset : {false, true})
      for (const bool approximate : {true, false}) {
        SCOPED_TRACE(std::string(shape.name) + (reset ? " RESE" : "") +
                     (approximate ? " APPR" : " EXAC"));
        resetCoreForTest();
        if (reset) MLRESET();
        const int p = polygon(shape.nodes, std::string("/") + shape.name);
        const int c = MLADDCONTOUR(1, p, 1, MLK_GIVEN);
        const cd a = shape.nodes[0], b = shape.nodes[1], d = shape.nodes.back();
        double s = -1e-3;
        for (const cd& w : {a + 0.2 * (b - a) + 0.1 * (d - a), a + 0.1 * (b - a) + 0.2 * (d - a),
                            a + 0.15 * (b - a) + 0.15 * (d - a)}) {
          push({.kind = 1, .contour = c, .point = w, .given = s});
          s *= -1.5;
        }
        ASSERT_EQ(generate(approximate), 0);
        ASSERT_NE(MLGETSTRENGTH(1), 0.0);
        // Range of the potential over the polygon: its nodes and mean.
        double lo = 1e300, hi = -1e300;
        cd mean = 0.0;
        for (const cd& z : shape.nodes) mean += z / static_cast<double>(shape.nodes.size());
        for (const cd& z : shape.nodes) {
          const double f = MLOMEGAGIVEN(1, z).real();
          lo = std::min(lo, f), hi = std::max(hi, f);
        }
        lo = std::min(lo, MLOMEGAGIVEN(1, mean).real());
        hi = std::max(hi, MLOMEGAGIVEN(1, mean).real());
        for (std::size_t j = 0; j < shape.nodes.size(); ++j) {
          const double atNode = MLOMEGAGIVEN(1, shape.nodes[j]).real();
          for (const cd& z : pointsAround(shape.nodes, j)) {
            if (std::abs(z - shape.nodes[j]) > 0.1) continue;
            EXPECT_NEAR(MLOMEGAGIVEN(1, z).real(), atNode, (approximate ? 1e-4 : 2e-4) * (hi - lo))
                << "node " << j + 1 << " at " << z.real() << ", " << z.imag();
          }
        }
      }
}

// Points on a side a hair from a node (a coordinate rounded to single precision lands there)
// take the node's limit: a strip 200 m by 0.02 m, whose short sides make that hair a visible
// share of the side, and a square, in both forms.
TEST_F(VarelNodeTest, PointsOnASideNextToANodeTakeTheLimit) {
  const Shape shapes[] = {{"strip", {{-100, 0}, {100, 0}, {100, 0.02}, {-100, 0.02}}},
                          {"square", {{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}}};
  const double s = 1e-3;
  for (const Shape& shape : shapes)
    for (const bool approximate : {true, false}) {
      SCOPED_TRACE(std::string(shape.name) + (approximate ? " APPR" : " EXAC"));
      resetCoreForTest();
      build(shape, Element::Constant, s, true);
      ASSERT_EQ(generate(approximate), 0);
      const std::size_t n = shape.nodes.size();
      // Range of the closed form over the nodes and the mean.
      cd mean = 0.0;
      for (const cd& z : shape.nodes) mean += z / static_cast<double>(n);
      double lo = s * logPotential(shape.nodes, mean), hi = lo;
      for (const cd& z : shape.nodes) {
        const double f = s * logPotential(shape.nodes, z);
        lo = std::min(lo, f), hi = std::max(hi, f);
      }
      for (std::size_t j = 0; j < n; ++j) {
        const cd node = shape.nodes[j];
        for (const cd& other : {shape.nodes[(j + 1) % n], shape.nodes[(j + n - 1) % n]})
          for (const double d : {4.5e-10, 1e-9, 1e-5, 1e-3}) {
            const cd z = node + d * (other - node) / std::abs(other - node);
            EXPECT_NEAR(MLOMEGAGIVEN(1, z).real(), s * logPotential(shape.nodes, z),
                        1e-3 * (hi - lo))
                << "node " << j + 1 << " at " << d << " towards " << other.real() << ", "
                << other.imag();
          }
      }
    }
}
