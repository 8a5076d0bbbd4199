// A pathline down through a bed where a leaky area element of its own porosity lies: the bed's
// porosity is read where the pathline is, so a point just inside the element's oblique side
// takes the element's porosity at every place, also where single precision would put it outside.
#include <gtest/gtest.h>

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

// Two layers; the bed between them leaky over a quadrilateral whose side from (50, 150) to
// (0, 0) is oblique, porosity 0.05 there (the bed's own 0.25 elsewhere); a well in layer 2 draws
// the water down through it.
std::vector<std::string> bedModel(double ox, double oy) {
  return {"aqui", "perm 20", "thic 10", "base -30", "poro 0.25", "laye 2", "perm 30", "thic 12",
          "base -48", "poro 0.25", "laye 1", "retu", "refe", at(ox, oy, 0, 3000, " 24"), "retu",
          "laye 2", "refe", at(ox, oy, 0, 3000, " 24"), "retu", "laye 1", "arel", "laye 1", "leak",
          at(ox, oy, 0, 0), at(ox, oy, 200, 0), at(ox, oy, 200, 150), at(ox, oy, 50, 150),
          "200 0.05", "laye 1", "retu", "well", "laye 2", "give", at(ox, oy, 100, 75, " 300 1"),
          "laye 1", "retu", "wind " + at(ox, oy, -1000, -1000) + " " + at(ox, oy, 1000, 1000),
          "solv"};
}

class TraceBedPorosityTest : public CoreTest {
 protected:
  // The time of the pathline from (x, y) in the bed, 3 m below its top, over 20 m.
  double timeOver20(double ox, double oy, double x, double y) {
    const int units[1] = {-1};  // the channels on the console again, as at start-up
    SETLU(units, 1);
    runMain(bedModel(ox, oy));
    TRRESET();
    int ierr = 1;
    TRFILL(ierr);
    EXPECT_EQ(ierr, 0);
    TRSETDEFSTEPS();
    TRDATA.LMAXDIST = LTRUE;
    TRDATA.MAXDIST = 20.0f;
    double px = ox + x, py = oy + y, pz = -33.0;
    float S = 0, dist = 0, time = 0, conc = 1;
    TRPATHLINE(px, py, pz, S, dist, time, conc);
    EXPECT_NEAR(dist, 20.0f, 1e-3f);
    EXPECT_LT(pz, -36.0);  // through the bed into layer 2
    return time;
  }
};

// (25.125, 75.3) lies 0.025 m inside the side; at (5e5, 6e6) single precision holds it as
// (25.125, 75.5), outside, where the bed's porosity is 0.25: the pathline took 488.7 d
// there against 148.5 d at the origin.
TEST_F(TraceBedPorosityTest, TimeThroughTheBedBesideAnObliqueSideHoldsAtEveryPlace) {
  const double near = timeOver20(0, 0, 25.125, 75.3);
  resetCoreForTest();
  const double inside = timeOver20(0, 0, 25.5, 75.3);  // well inside: the element's porosity
  EXPECT_NEAR(near, inside, 0.05 * inside);
  resetCoreForTest();
  const double moved = timeOver20(5e5, 6e6, 25.125, 75.3);
  EXPECT_NEAR(moved, near, 4e-5 * near);
}

}  // namespace
