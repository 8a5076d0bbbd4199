// A head string lying on a property polygon's side holds its head beside itself on both sides:
// its points on the side, where the potential jumps, are held just off it in the aquifer (0.05 m
// beside a river of stage 10 the heads ran from 31.28 to -7.09, "OFF BY 22.35" named).
#include <gtest/gtest.h>

#include <string>

#include "core/check/condmiss.h"
#include "core/elements/superposition.h"
#include "support/command_lines.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

class HeadAlongSideTest : public CoreTest {};

// A 600 m square of k 5 in k 20; a river of stage 10 along its east side, from y = -400 to 400
// in 16 elements of 50 m (tips at its ends).
std::string riverModel() {
  std::string m =
      "POLY / INPUT P / -300 -300 / 300 -300 / 300 300 / -300 300 / RETU / AQUI / PERM 20 / "
      "THIC 15 / BASE -20 / POLY P / PERM 0 0 5 / RETU / REFE / -2000 0 14 / RETU / STRI / "
      "OPEN / INPU RIVER / TIP / 300 -400 / 300 -350 / ";
  for (int y = -325; y < 325; y += 50)
    m += "CU / 300 " + std::to_string(y) + " / 300 " + std::to_string(y + 25) + " / ";
  m += "TIP / 300 400 / RETURN / RETU / CURE / LAYE 1 / DOF 8 / STRI RIVER / HEAD / "
       "boundary condition / 300 -400 10 1 / 300 400 10 1 / return / RETU / SOLV / STOP";
  return m;
}

}  // namespace

TEST_F(HeadAlongSideTest, RiverOnASideHoldsItsStageBesideIt) {
  runMain(commandLines(riverModel()));
  for (const double y : {-250.0, -100.0, 0.0, 100.0, 250.0}) {
    EXPECT_NEAR(SPHEADD(1, {299.95, y}), 10.0, 0.01) << y;
    EXPECT_NEAR(SPHEADD(1, {300.05, y}), 10.0, 0.01) << y;
  }
  for (const CondMiss& m : soConditionMisses().misses)
    EXPECT_EQ(m.element.rfind("HEAD STRING", 0), std::string::npos) << m.element << " " << m.miss;
}
