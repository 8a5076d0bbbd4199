// Pathlines in a layer whose density varies follow the density-driven discharge: the tracer's
// end against the same discharge integrated here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/shell/text.h"
#include "core/trace/trace_fixture.h"
#include "core/trace/trdata.h"
#include "core/trace/trpath.h"
#include "core/vardens/vardens.h"

using namespace core;

namespace {

using Point = std::array<double, 3>;

// The pore velocity of layer 1 (porosity 0.25) from the family's own discharge.
Point velocity(const Point& p) {
  Point q;
  VDDISCH3D(1, p[0], p[1], p[2], q[0], q[1], q[2]);
  for (double& v : q) v /= 0.25;
  return q;
}

// From p for time t in n classical Runge-Kutta steps.
Point integrate(Point p, double t, int n) {
  const double h = t / n;
  const auto along = [](const Point& a, const Point& v, double s) {
    return Point{a[0] + s * v[0], a[1] + s * v[1], a[2] + s * v[2]};
  };
  for (int k = 0; k < n; ++k) {
    const Point k1 = velocity(p), k2 = velocity(along(p, k1, h / 2));
    const Point k3 = velocity(along(p, k2, h / 2)), k4 = velocity(along(p, k3, h));
    for (int i = 0; i < 3; ++i) p[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  }
  return p;
}

}  // namespace

class VdPathlineTest : public TraceTestBase {};

// Uniform flow (Q0 1 along x, 0.4 m/d) through a layer (k 10, H 10, n 0.25) whose relative
// density grows away from a point below the layer's middle (by a few per cent within 100 m of
// it): the density drives the fresher water one way and the heavier the other, so pathlines
// above and below the middle bend apart and climb or sink. The tracer's ends after 150 days
// match the discharge of the density family integrated in fine steps, and lie metres from the
// 60 m that the constant-density velocity would carry them straight along x.
TEST_F(VdPathlineTest, FollowTheDensityDrivenDischarge) {
  model({"aqui", "perm 10", "thic 10", "base 0", "poro 0.25", "retu", "refe", "0 300 20", "retu",
         "give", "unif 1 0", "retu", "vden", "hsca 0.02", "manu -0.03 20 10 3 0.03", "retu",
         "solv", "wind -200 -200 200 200"});
  ASSERT_TRUE(isTrue(LFVDACTIVE(1)));
  TRDATA.MAXSTEP = 0.5f;
  TRDATA.LUSERMAXSTEP = LTRUE;
  TRDATA.LMAXTIME = LTRUE;
  TRDATA.MAXTIME = 150.0f;
  for (const Point& start : {Point{-40, 0, 8}, Point{-40, 30, 2}, Point{-60, -20, 5}}) {
    SCOPED_TRACE(std::to_string(start[1]) + " " + std::to_string(start[2]));
    double x = start[0], y = start[1], z = start[2];
    float S = 0, DIST = 0, TIME = 0, CONC = 1;
    TRPATHLINE(x, y, z, S, DIST, TIME, CONC);
    ASSERT_NEAR(TIME, 150.0f, 1e-3f);
    const Point end = integrate(start, 150.0, 3000);
    // How far the density carries it from the constant-density end.
    const double off =
        std::hypot(end[0] - (start[0] + 60.0), end[1] - start[1], end[2] - start[2]);
    EXPECT_GT(off, 1.0);
    EXPECT_NEAR(x, end[0], 0.02 * off);
    EXPECT_NEAR(y, end[1], 0.02 * off);
    EXPECT_NEAR(z, end[2], 0.02 * off);
  }
}
