// A pathline from inside a property polygon of low permeability across its side towards a well
// outside: the step that crosses the side takes each part at the speed of its own side, so its
// time does not depend on where the step ends fall, nor on where the model lies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/shell/units.h"
#include "core/testreset.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trpath.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

std::string at(double ox, double oy, double x, double y, const char* tail = "") {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.10g %.10g%s", ox + x, oy + y, tail);
  return buf;
}

// Permeability 3 in the polygon, 19 around it; the pathline leaves through its upper side.
std::vector<std::string> polygonModel(double ox, double oy) {
  return {"poly", "input P1", at(ox, oy, -348, -183), at(ox, oy, 11, -183), at(ox, oy, 11, 94),
          at(ox, oy, -348, 94), "retu", "aqui", "perm 19", "thic 43", "base -6", "poro 0.25",
          "auto on", "poly P1", "perm " + at(ox, oy, -168.5, -44.5, " 3"), "retu", "refe",
          at(ox, oy, -4092.5, 2873, " 28"), "retu", "well", "give", at(ox, oy, 99, 271, " 153 0.3"),
          "retu", "wind " + at(ox, oy, -1000, -1000) + " " + at(ox, oy, 1000, 1000), "solv"};
}

class TracePolygonSideTest : public CoreTest {
 protected:
  // The time of the pathline from (-283.5, -77.5) over 289 m; a positive step fixes the steps.
  double timeOver289(double ox, double oy, float step) {
    const int units[1] = {-1};  // the channels on the console again, as at start-up
    SETLU(units, 1);
    runMain(polygonModel(ox, oy));
    TRRESET();
    int ierr = 1;
    TRFILL(ierr);
    EXPECT_EQ(ierr, 0);
    TRSETDEFSTEPS();
    if (step > 0.0f) TRDATA.MAXSTEP = step;
    TRDATA.LMAXDIST = LTRUE;
    TRDATA.MAXDIST = 289.0f;
    double x = ox - 283.5, y = oy - 77.5, z = 6.9;
    float S = 0, dist = 0, time = 0, conc = 1;
    TRPATHLINE(x, y, z, S, dist, time, conc);
    EXPECT_NEAR(dist, 289.0f, 1e-3f);
    EXPECT_GT(y - oy, 94.0);  // across the side
    return time;
  }
};

// Where the side was found at the point rounded to single precision, the part of the step on
// the wrong side of it went at the other side's speed: 1.7e-4 of the time apart from the origin
// at (5e5, 6e6).
TEST_F(TracePolygonSideTest, TimeAcrossTheSideHoldsAtEveryStepAndPlace) {
  const double fine = timeOver289(0, 0, 0.1f);
  resetCoreForTest();
  const double near = timeOver289(0, 0, 0.0f);
  EXPECT_NEAR(near, fine, 1e-3 * fine);
  resetCoreForTest();
  const double moved = timeOver289(5e5, 6e6, 0.0f);
  EXPECT_NEAR(moved, near, 4e-5 * near);
}

}  // namespace
