#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/check/condmiss.h"
#include "core/curel/cudata.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Lines of a model written with " / " between them.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string::size_type from = 0;
  for (;;) {
    const auto at = text.find(" / ", from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 3;
  }
}

// A square of k 5 in k 25 (confined, 400 m wide, its left side on x = 0), in a uniform flow.
const std::string kSquare =
    "POLY / INPUT P / 0 -200 / 400 -200 / 400 200 / 0 200 / RETU / AQUI / PERM 25 / THIC 10 / "
    "BASE -20 / POLY P / PERM 200 0 5 / RETU / REFE / -2000 0 10 / RETU / GIVE / UNIF 0.5 0 / "
    "RETU / ";

// A square of k 25 in k 10 with its corner at the origin (ORDE 6, OVER 4).
const std::string kCorner =
    "AQUI / PERM 10 / THIC 20 / BASE 0 / RETU / REFE / -3000 500 25 / RETU / POLY / INPUT Q / "
    "0 0 / 50 0 / 50 50 / 0 50 / RETU / AQUI / ORDE 6 / OVER 4 / AUTO ON / POLY Q / "
    "PERM 25 25 3 / RETU / ";

// Nothing flows: reference head 25, a 9-node polygon of k 3 in k 10 with a slanted side from
// (59.416, -1.584) to (35.357, -28.204).
const std::string kStill =
    "AQUI / PERM 10 / THIC 10 / BASE 0 / PORO 0.25 / RETU / REFE / 5000 -2000 25 / RETU / "
    "POLY / INPUT P0 / 35.35704896 -28.204203292 / 11.918668203 -95.807165365 / "
    "-45.012271377 -76.646889218 / -40.001880055 -11.486751274 / -81.509955577 26.045220951 / "
    "-47.740326145 81.051678408 / 15.126449199 72.71329692 / 73.912516795 65.180749057 / "
    "59.416375798 -1.5844803143 / RETU / AQUI / POLY P0 / PERM -2.0592638 3.4734950971 3 / "
    "RETU / ";

// A given-head string of head 9 along y = -150 from x = -50 to 70 (tip ends), its middle element
// across the square's side at x = 0; typed whole, and with a node at the crossing.
std::string headString(const char* middle) {
  return "STRI / OPEN / INPU S / TIP / -50 -150 / -20 -150 / CU / " + std::string(middle) +
         " / 40 -150 / TIP / 70 -150 / RETURN / RETU / CURE / STRI S / HEAD / "
         "boundary condition / -50 -150 9 1 / "
         "return / RETU / ";
}
const std::string kStringWhole = headString("10 -150");
const std::string kStringNode = headString("-10 -150 / 0 -150 / CU / 20 -150");

struct HeadCase {
  const char* name;
  std::string model;
  std::vector<cdouble> at;
  double head, within;
  const char* unnamed;  // the check names no miss of this kind ("": none at all)
};

}  // namespace

class HeadElementSidesTest : public CoreTest {
 protected:
  void solve(const std::string& model) {
    TearDown();
    SetUp();
    runMain(lines(model + "SOLV / STOP"));
  }
  int named(const std::string& element) const {
    const std::string text = console();
    int n = 0;
    for (auto at = text.find(kMissPrefix); at != std::string::npos;
         at = text.find(kMissPrefix, at + 1))
      n += text.compare(at + std::string(kMissPrefix).size(), element.size(), element) == 0;
    return n;
  }
};

// Head elements across a side, from a corner and along a side hold their head beside
// themselves on both sides of it, and the doublets their condition at the crossing. Whole, a
// canal across the side missed by 0.74 m near its end inside, one from the corner by 0.55 m at
// 29 m from it and 1.86 m at 0.3 m, and one along the side where nothing flows put the heads 1
// to 3 m below 25 everywhere; a head string's element across the side missed by 0.064 m 3 m from
// it. A head line-sink holds its head at its centre: cut, at each piece's (its own miss towards
// its ends, 0.46 m without the square, stays named).
TEST_F(HeadElementSidesTest, HeadHeldOnBothSides) {
  const HeadCase kCases[] = {
      {"canal across a side", kSquare + "DROO / CONT 9 / CANA / -50 -150 70 -150 9 / RETU / ",
       {{-40, -149.95}, {-10, -149.95}, {10, -149.95}, {40, -149.95}, {65, -149.95}}, 9.0, 0.05,
       "CANAL"},
      {"head line-sink across a side",
       kSquare + "LINE / HEAD / -50 -150 70 -150 9 / RETU / ",
       {{-25, -149.95}, {35, -149.95}}, 9.0, 0.01, nullptr},
      {"head string across a side", kSquare + kStringWhole,
       {{-40, -149.95}, {-10, -149.95}, {-2, -149.95}, {2, -149.95}, {10, -149.95},
        {40, -149.95}, {65, -149.95}},
       9.0, 0.03, "HEAD STRING"},
      // Its node on the side is measured either side of it (on the side, 2.66 m was named).
      {"head string across a side, a well in the square",
       kSquare + "WELL / GIVE / 200 100 300 0.3 / RETU / " + kStringWhole,
       {{-10, -149.95}, {-2, -149.95}, {2, -149.95}, {10, -149.95}}, 9.0, 0.03, "HEAD STRING"},
      {"canal from a corner", kCorner + "DROO / CANA / 0 0 70 187 20 5 / RETU / ",
       // Its doublets graded towards the corner, the check still names 0.07 m within 5 cm of it.
       {{10, 26.7}, {35, 93.5}, {60, 160.3}, {0.1134, 0.3025}}, 20.0, 0.05, nullptr},
      {"canal along a side where nothing flows",
       kStill + "DROO / CANA / 54.60451043 -6.9084249098 40.168914327 -22.880258696 25 5 / "
                "RETU / ",
       {{-2.0592638, 3.4734950971}, {35.35704896, -28.204203292}, {47.386712379, -14.894341803},
        {47.9, -14.3}, {46.9, -15.4}, {59.416375798, -1.5844803143}, {497.9407362, 303.4734951}},
       25.0, 1e-3, ""},
  };
  for (const HeadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    solve(c.model);
    for (const cdouble& z : c.at) EXPECT_NEAR(SPHEADD(1, z), c.head, c.within) << "at " << z;
    if (c.unnamed) {
      EXPECT_EQ(named(c.unnamed), 0) << console();
    }
  }
}

// A canal and a head line-sink typed whole are cut at the side before the solve: the table
// holds the pieces, in order along the element, which a second solve leaves as they are.
TEST_F(HeadElementSidesTest, CutAtTheSideBeforeTheSolve) {
  solve(kSquare + "DROO / CONT 9 / CANA / -50 -150 70 -150 9 / RETU / LINE / HEAD / "
                  "-50 -100 70 -100 9 / RETU / ");
  ASSERT_EQ(DRDATA.NDR, 2);
  EXPECT_EQ(DRDATA.DRZ2[1], cfloat(0.0f, -150.0f));
  EXPECT_EQ(DRDATA.DRZ1[2], cfloat(0.0f, -150.0f));
  EXPECT_EQ(DRDATA.DRZ2[2], cfloat(70.0f, -150.0f));
  EXPECT_EQ(DRDATA.DRHEAD[2], 9.0f);
  EXPECT_EQ(DRDATA.DRNCP[2], 9);
  ASSERT_EQ(LSDATA.NLS, 2);
  EXPECT_EQ(LSDATA.LSZ2[1], cfloat(0.0f, -100.0f));
  EXPECT_EQ(LSDATA.LSZ1[2], cfloat(0.0f, -100.0f));
  EXPECT_EQ(LSDATA.LSHEADLIST[1][2], 2);
  // The automatic doublets are cut at both crossings.
  for (const cdouble cut : {cdouble(0, -150), cdouble(0, -100)}) {
    int ends = 0;
    for (int i = 1; i <= DBDATA.NDB; ++i) ends += (DBDATA.DBZ1[i] == cut) + (DBDATA.DBZ2[i] == cut);
    EXPECT_EQ(ends, 2) << cut;
  }
  runMain(lines("SOLV / STOP"));
  EXPECT_EQ(DRDATA.NDR, 2);
  EXPECT_EQ(LSDATA.NLS, 2);
}

// A head string's element across the side gets a node there in its polyline before the solve;
// the strings after it are built again with their data points, and the heads are those of the
// string typed with that node. A second solve leaves the strings as they are.
TEST_F(HeadElementSidesTest, StringGetsANodeAtTheSide) {
  const std::string other =
      "STRI / OPEN / INPU T / TIP / 100 50 / 150 50 / TIP / 200 50 / RETURN / RETU / CURE / "
      "STRI T / HEAD / boundary condition / 100 50 12 1 / return / RETU / ";
  const std::vector<cdouble> at = {{-10, -149.9}, {2, -149.9}, {10, -149.9}, {150, 50.1}, {250, 0}};
  solve(kSquare + kStringNode + other);
  std::vector<double> typed;
  for (const cdouble& z : at) typed.push_back(SPHEADD(1, z));
  solve(kSquare + kStringWhole + other);
  ASSERT_EQ(CUGETNSTR(), 2);
  ASSERT_EQ(STRGETNSEGS(1), 4);
  cdouble node;
  STRGETNODE(node, STRGETFIRSTNODE(1) + 2);
  EXPECT_EQ(node, cdouble(0, -150));
  EXPECT_EQ(CUGETNELT(1), 4);
  EXPECT_EQ(CUGETNELT(2), 2);
  EXPECT_EQ(CUGETNBC(2), 1);
  for (std::size_t i = 0; i < at.size(); ++i)
    EXPECT_NEAR(SPHEADD(1, at[i]), typed[i], 1e-9) << "at " << at[i];
  EXPECT_NEAR(SPHEADD(1, {150, 50.05}), 12.0, 0.05);
  runMain(lines("SOLV / STOP"));
  EXPECT_EQ(STRGETNSEGS(1), 4);
  EXPECT_EQ(CUGETNELT(1), 4);
  EXPECT_EQ(CUGETNSTR(), 2);
}

// With the strings' node store full the string stays whole: a line names the limit, the string
// keeps its data point, and the check names the miss a node would mend.
TEST_F(HeadElementSidesTest, NoRoomForTheNodeIsSaid) {
  // A string of 2496 nodes far off beside the head string's 4: 2500, all there is.
  std::string filler = "STRI / OPEN / INPU F / TIP / 1000 1000 / 1001 1000 / ";
  for (int x = 1002; x < 1000 + 2496; ++x) filler += "TIP / " + std::to_string(x) + " 1000 / ";
  filler += "RETURN / RETU / ";
  solve(kSquare + filler + kStringWhole);
  ASSERT_EQ(STRGETNSTR(), 2);
  EXPECT_EQ(STRGETNNODES(1) + STRGETNNODES(2), MAXSTRNODES);
  EXPECT_EQ(STRGETNSEGS(2), 3);
  ASSERT_EQ(CUGETNSTR(), 1);
  EXPECT_EQ(CUGETNBC(1), 1);
  const std::string text = console();
  EXPECT_NE(text.find("+++NO NODE PUT WHERE A HEAD STRING CROSSES A PROPERTY POLYGON'S SIDE:\n"
                      "   THE STRINGS HOLD AT MOST 2500 NODES+++"),
            std::string::npos)
      << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
  EXPECT_EQ(named("HEAD STRING"), 1);
  EXPECT_NE(text.find("A NODE WHERE IT CROSSES THE PROPERTY POLYGON'S SIDE"), std::string::npos);
}

// A head string's arc across the side gets a node where the arc meets it, and its halves lie on
// the arc: the heads along the string hold its head (whole, 0.063 m off near the crossing and
// named), and the check names no miss.
TEST_F(HeadElementSidesTest, ArcGetsANodeWhereItMeetsTheSide) {
  const std::string arc =
      "STRI / OPEN / INPU S / TIP / -50 -150 / -20 -150 / CU / 10 -140 / 40 -150 / TIP / "
      "70 -150 / RETURN / RETU / CURE / STRI S / HEAD / boundary condition / -50 -150 9 1 / "
      "return / RETU / ";
  // The arc as typed: where Z + a (Z^2 - 1) is real, Z local to its chord z1-z2.
  TearDown();
  SetUp();
  runMain(lines(kSquare + arc + "STOP"));
  const int first = STRGETFIRSTNODE(1);
  cdouble z1, z2, a;
  STRGETNODE(z1, first + 1);
  STRGETNODE(z2, first + 2);
  STRGETARCC(a, first + 1);
  solve(kSquare + arc);
  ASSERT_EQ(STRGETNSEGS(1), 4);
  cdouble node;
  STRGETNODE(node, first + 2);
  EXPECT_EQ(node.real(), 0.0);
  // The halves on the arc, and the heads along them.
  double worst = 0.0, off = 0.0;
  for (const int i : {first + 1, first + 2})
    for (double t = -1.0; t <= 1.0; t += 0.1) {
      cdouble z, Z;
      STRARCPOINT(z, t, i);
      CMAPLOC(Z, z, z1, z2);
      off = std::max(off, std::fabs((Z + a * (Z * Z - 1.0)).imag()) * std::abs(z2 - z1) / 2.0);
      worst = std::max(worst, std::fabs(SPHEADD(1, z) - 9.0));
    }
  EXPECT_LT(off, 1e-9);
  EXPECT_LT(worst, 0.03);
  EXPECT_EQ(named("HEAD STRING"), 0) << console();
}

// A drain across the side whose level holds is not named (its head on the side itself, where
// the potential jumps, was taken for a miss of 2.4 m); one 3 m from a well of 500 still is.
TEST_F(HeadElementSidesTest, DrainAcrossASideNamedOnlyWhenItMisses) {
  const std::string drain =
      "POLY / INPUT P / 0 -200 / 100 -200 / 200 -200 / 300 -200 / 400 -200 / 400 -100 / 400 0 / "
      "400 100 / 400 200 / 300 200 / 200 200 / 100 200 / 0 200 / 0 100 / 0 0 / 0 -100 / RETU / "
      "AQUI / PERM 25 / THIC 10 / BASE -20 / POLY P / PERM 200 0 5 / RETU / REFE / -2000 0 10 / "
      "RETU / GIVE / UNIF 0.5 0 / RETU / WELL / GIVE / 150 40 300 0.3 / ";
  const std::string drains = "RETU / DROO / CONT 9 / DRAI / -60 100 60 100 / CANA / -50 -150 70 -150 9 / RETU / ";
  solve(drain + drains);
  EXPECT_EQ(named("DRAIN"), 0) << console();
  for (const double x : {-30.0, 0.0, 30.0}) EXPECT_NEAR(SPHEADD(1, {x, 100.0}), 6.99, 0.01);
  solve(drain + "8 103 500 0.3 / " + drains);
  EXPECT_EQ(named("DRAIN"), 1) << console();
}

// A canal from a polygon's corner: the miss the check names 5 cm from the corner is the head
// there (20.07 where 20 is held; 20.09 at 1 cm), not a place no condition can hold. Its remedy,
// a shorter element at the corner, holds the head within 0.035 m from 1 cm to 1 m of it, and the
// check then names no miss.
TEST_F(HeadElementSidesTest, CornerMissIsRealAndTheRemedyHoldsIt) {
  const cdouble dir = cdouble(70, 187) / std::abs(cdouble(70, 187));
  solve(kCorner + "DROO / CANA / 0 0 70 187 20 5 / RETU / ");
  EXPECT_EQ(named("CANAL"), 1) << console();
  EXPECT_GT(SPHEADD(1, 0.05 * dir), 20.05);
  solve(kCorner + "DROO / CANA / 0 0 0.175 0.4675 20 5 / CANA / 0.175 0.4675 70 187 20 5 / "
                  "RETU / ");
  EXPECT_EQ(named("CANAL"), 0) << console();
  for (const double r : {0.01, 0.05, 0.3, 1.0})
    EXPECT_NEAR(SPHEADD(1, r * dir), 20.0, 0.035) << "at " << r;
}
