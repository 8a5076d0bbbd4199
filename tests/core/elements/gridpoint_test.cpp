/*
 * Checks the elevation used at grid nodes and the functions that evaluate one quantity at a point.
 * The elevation is set once as a value, the top or the base, and is resolved against the local
 * aquifer when a node is asked for. The point functions take only a coordinate and read the layer
 * and boundary from MODELSTATE, so a test must set those before calling them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/gridpoint.h"
#include "core/elements/superposition.h"
#include "core/shell/modelstate.h"
#include "sp_fixture.h"

using namespace core;

class GridPointTest : public SpTest {
 protected:
  // Layer 1: k 1, H 10, base 0; a zone with base -5 and thickness 30 (top 25).
  void zone() {
    const int poly = AQADDPOLY(1, rect(0, 0, 100, 100, "ZONE"));
    AQADDDATA(3, 1, poly, -5.0, {1, 1});
    AQADDDATA(2, 1, poly, 30.0, {1, 1});
    // AQPREPARE has to follow the polygon and its data. The helper returns void because
    // ASSERT_TRUE leaves the function by a plain return.
    ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  }
  const cfloat in_{50, 50}, out_{150, 50};
};

TEST_F(GridPointTest, ElevationSettingReportsItsForm) {
  struct Case {
    const char* name;
    std::function<void()> set;
    float elevation;
    bool top, base, given;
  } cases[] = {
      {"not given", [] {}, 10.0f, true, false, false},
      {"value", [] { GRSETELEV(4.5f, LFALSE, LFALSE); }, 4.5f, false, false, true},
      {"top", [] { GRSETELEV(0.0f, LTRUE, LFALSE); }, 10.0f, true, false, true},
      {"base", [] { GRSETELEV(0.0f, LFALSE, LTRUE); }, 0.0f, false, true, true},
      {"value again", [] { GRSETELEV(-2.0f, LFALSE, LFALSE); }, -2.0f, false, false, true},
  };
  // The cases share one stored setting and depend on their order: the first needs it untouched,
  // and the last shows that a value clears the base flag set before it.
  for (const auto& c : cases) {
    c.set();
    // The starting values are ones no case expects, so an output left unwritten shows up as a
    // failure.
    float e = -99.0f;
    LOGICAL top = 7, base = 7;
    const LOGICAL given = GRGETELEV(e, top, base);
    EXPECT_EQ(e, c.elevation) << c.name;
    EXPECT_EQ(top, LF(c.top)) << c.name;
    EXPECT_EQ(base, LF(c.base)) << c.name;
    EXPECT_EQ(given, LF(c.given)) << c.name;
  }
}

TEST_F(GridPointTest, ElevationAtEachNode) {
  zone();
  // Not given: the top at the node.
  EXPECT_EQ(GRELEVAT(1, in_), 25.0f);
  EXPECT_EQ(GRELEVAT(1, out_), 10.0f);
  // A value is clamped to the aquifer at the node.
  GRSETELEV(15.0f, LFALSE, LFALSE);
  // Inside the zone the aquifer spans -5 to 25 and 15 fits; outside it spans 0 to 10, so 15 is cut
  // to 10.
  EXPECT_EQ(GRELEVAT(1, in_), 15.0f);
  EXPECT_EQ(GRELEVAT(1, out_), 10.0f);
  GRSETELEV(-3.0f, LFALSE, LFALSE);
  EXPECT_EQ(GRELEVAT(1, in_), -3.0f);
  EXPECT_EQ(GRELEVAT(1, out_), 0.0f);
  // The top and base forms follow the aquifer at each node, not the value 0.
  GRSETELEV(0.0f, LTRUE, LFALSE);
  EXPECT_EQ(GRELEVAT(1, in_), 25.0f);
  EXPECT_EQ(GRELEVAT(1, out_), 10.0f);
  GRSETELEV(0.0f, LFALSE, LTRUE);
  EXPECT_EQ(GRELEVAT(1, in_), -5.0f);
  EXPECT_EQ(GRELEVAT(1, out_), 0.0f);
}

TEST_F(GridPointTest, PointFunctionsOfTheCurrentLayer) {
  zone();
  MODELSTATE.ILAYER = 2;
  AQPUTLAYER(2, -40.0, 2.0, 20.0, 0.3, LTRUE);
  // Layer 1 gets a different constant, so reading the wrong layer would give 60 instead of 100.
  RFDATA.RFCONST[1] = 60.0f;
  RFDATA.RFCONST[2] = 100.0f;  // unconfined: sqrt(2 * 100 / 2) = 10 above the base
  // Flow at 90 degrees runs along y. At a point with y = 0 it adds nothing to the potential, which
  // stays 100, while the stream function becomes 1 * 30.
  GVSETUNIFORM(2, 1.0f, 90.0f);
  const cfloat z(30.0f, 0.0f);  // Psi = Q0 x
  EXPECT_NEAR(GRPOTE(z), 100.0f, 1e-4f);
  EXPECT_NEAR(GRPSI(z), 30.0f, 1e-4f);
  // The layer is confined only from a potential of 2 * 20 * 20 / 2 = 400 upwards; at 100 the head
  // is -40 + 10 = -30.
  EXPECT_NEAR(GRHEAD(z), -30.0f, 1e-4f);
  EXPECT_NEAR(GRSURF(z), -30.0f, 1e-4f);
  EXPECT_NEAR(GRERHE(z), -30.0f, 1e-4f);
  EXPECT_NEAR(GRFWHE(z), -30.0f, 1e-4f);
  EXPECT_EQ(GRBOTT(z), -40.0f);
  EXPECT_EQ(GRMHEA(z), 0.0f);
  MODELSTATE.ILAYER = 1;
  EXPECT_EQ(GRBOTT(in_), -5.0f);
  EXPECT_EQ(GRBOTT(out_), 0.0f);
  // Only the functions that evaluate the full potential advance the counter.
  for (auto fn : {GRHEAD, GRPOTE, GRPSI, GRSURF, GRERHE, GRFWHE}) {
    // The counter has already moved in the calls above, so only the difference across one call is
    // compared.
    const int before = GETNEVAL();
    fn(z);
    EXPECT_EQ(GETNEVAL() - before, 1);
  }
  for (auto fn : {GRBOTT, GRLEAK, GRRRES, GRLRES, GRFHEA, GRMHEA, GRMRES, GRMFHE, GRDENS}) {
    const int before = GETNEVAL();
    fn(z);
    EXPECT_EQ(GETNEVAL(), before);
  }
}

TEST_F(GridPointTest, LeakageFollowsTheBoundarySelection) {
  GVSETRAIN(0.002f, {0, 0}, 1.0f, 1.0f, 0.0f);
  MODELSTATE.ILAYER = 1;
  MODELSTATE.LUPPER = LTRUE;
  // Rain enters as negative leakage. The point lies more than one axis length from the centre and
  // still gets the full rate, so the axes do not bound the rain.
  EXPECT_EQ(GRLEAK({3, 3}), -0.002f);
  MODELSTATE.LUPPER = LFALSE;  // boundary 2, where the rain gives nothing
  EXPECT_EQ(GRLEAK({3, 3}), 0.0f);
  EXPECT_EQ(GRERLE({3, 3}), 0.0f);
}
