// Control points that fall together where elements are cut at property polygons' sides: the
// pieces of the program's own doublets meeting at a node or a corner, and of a canal cut on a
// side, solve (they were refused as coinciding conditions), whatever the plot window; a piece
// a single-precision family cannot hold is not cut, and that is said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "support/command_lines.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

const char* const kConflict = "CONFLICTING BOUNDARY CONDITIONS";

class CoincidingPointsTest : public CoreTest {
 protected:
  void run(const std::string& model) {
    TearDown();
    SetUp();
    runMain(commandLines(model + "STOP"));
  }
};

// A head line-sink crossing a side 0.5 m from a vertex: the doublets graded towards the crossing
// have points either side of it microns apart. The head against an independent solution (the
// same model with the check off), the same under any window.
const std::string kNearVertex =
    "POLY / INPUT A / 0 0 / 100 0 / 100 100 / 0 100 / 0 47.5 / RETU / AQUI / PERM 10 / THIC 20 / "
    "BASE 0 / POLY A / PERM 50 50 50 / RETU / REFE / 3000 0 30 / RETU / LINE / HEAD / "
    "-50 47 50 47 28 / RETU / ";

}  // namespace

TEST_F(CoincidingPointsTest, DoubletPiecesMeetingAtANodeSolveUnderAnyWindow) {
  double first = 0.0;
  for (const char* window : {"", "WIND -1000 -1000 1000 1000 / ", "WIND -1e6 -1e6 1e6 1e6 / "}) {
    SCOPED_TRACE(window);
    run(kNearVertex + window + "SOLV / ");
    EXPECT_EQ(console().find(kConflict), std::string::npos);
    const double h = SPHEADD(1, {1, 20});
    EXPECT_NEAR(h, 28.086, 1e-3);
    if (*window == '\0') first = h;
    EXPECT_EQ(h, first);
  }
}

// Doublets that lie on one stretch twice are two conditions of one jump: still refused.
TEST_F(CoincidingPointsTest, OverlappingDoubletsStillConflict) {
  run("AQUI / PERM 10 / THIC 20 / BASE 0 / RETU / REFE / 3000 0 30 / RETU / DOUB / ELEM / "
      "0 0 / 100 0 / ELEM / 0 0 / 100 0.0000000001 / RETU / SOLV / ");
  EXPECT_NE(console().find(kConflict), std::string::npos);
}

// A canal on polygon A's side where B's side crosses it: the solve cuts it there, and the
// pieces' points at the joint, both set off the side, no longer fall together. Nothing flows:
// the head is the reference head inside, outside and in B.
TEST_F(CoincidingPointsTest, CanalCutOnASideSolves) {
  run("AQUI / PERM 1 / THIC 10 / BASE -30 / RETU / REFE / 5000 -2000 3 / RETU / POLY / INPUT A / "
      "0 0 / 100 0 / 100 100 / 0 100 / INPUT B / 50 50 / 150 50 / 150 150 / 50 150 / RETU / "
      "AQUI / POLY A / PERM 20 20 20 / POLY B / PERM 120 120 0.5 / RETU / DROO / CANA / "
      "100 10 100 90 3 5 / RETU / SOLV / ");
  EXPECT_EQ(console().find("ERROR OCCURRED"), std::string::npos) << console();
  EXPECT_EQ(DRDATA.NDR, 2);
  for (const cdouble z : {cdouble(20, 20), cdouble(99, 50.5), cdouble(120, 120), cdouble(300, 0)})
    EXPECT_NEAR(SPHEADD(1, z), 3.0, 1e-6) << z;
}

// At map coordinates a canal or head line-sink crossing a side 3 m from its end would leave a
// piece shorter than its single-precision ends resolve (one typed so is refused): it is not
// cut, a line says why, and the check's remedy names the cause.
TEST_F(CoincidingPointsTest, PieceTooShortForWhereItLiesIsNotCut) {
  const std::string model =
      "POLY / INPUT P / 499808 6000012 / 500008 6000012 / 500008 6000118 / 499808 6000118 / "
      "RETU / AQUI / PERM 20 / THIC 20 / BASE 0 / AUTO ON / RETU / AQUI / POLY P / "
      "PERM 499908 6000065 100 / RETU / REFE / 502000 6000100 40 / RETU / ";
  const struct {
    const char* name;
    std::string element, line;
  } cases[] = {
      {"canal", "DROO / CANA / 499873 6000081 499876 6000121 36 2 / RETU / ",
       "+++A CANAL CROSSING A PROPERTY POLYGON'S SIDE IS NOT CUT THERE:\n"},
      {"head line-sink", "LINE / HEAD / 499873 6000081 499876 6000121 36 / RETU / ",
       "+++A HEAD LINE-SINK CROSSING A PROPERTY POLYGON'S SIDE IS NOT CUT THERE:\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(model + c.element + "SOLV / ");
    EXPECT_EQ(DRDATA.NDR + LSDATA.NLS, 1);
    const std::string text = console();
    EXPECT_NE(text.find(c.line + std::string("   A PIECE WOULD BE SHORTER THAN 1.0E-06 OF ITS "
                                            "COORDINATES+++")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("COORDINATES FROM A NEARER ORIGIN"), std::string::npos) << text;
  }
  // The twin at the origin gives 36.9834 there; cut into a 3 m piece here the canal gave 32.27.
  run(model + cases[0].element + "SOLV / ");
  EXPECT_NEAR(SPHEADD(1, {500000, 6000000}), 36.98, 0.05);
}
