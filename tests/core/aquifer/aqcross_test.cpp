// Property polygons whose outlines cross: the automatic doublets are cut where the sides cross
// and lie only where the values of the smallest polygon holding a point change, so the model is
// the one of the zones the crossing makes, typed as polygons that meet along their sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/check/baresides.h"
#include "core/elements/doublets.h"
#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// cross.in of the reproduction: a square of k 5 and one of k 40 in k 20, their sides crossing
// at (200, 100) and (100, 200), in a uniform flow; split: the same zones as an L of k 5 and the
// square of k 40 (the overlap takes the smaller polygon's values).
std::vector<std::string> flowModel(bool split) {
  std::vector<std::string> c = {"AQUI", "PERM 20", "THIC 20", "BASE 0", "POR 0.25", "RETU",
                                "REFE", "1000 0 30", "RETU", "GIVE", "UNIF 0.5 30", "RETU",
                                "POLY"};
  if (split)
    c.insert(c.end(), {"INPUT A", "0 0", "200 0", "200 100", "100 100", "100 200", "0 200",
                       "INPUT B", "100 100", "200 100", "250 100", "250 250", "100 250",
                       "100 200"});
  else
    c.insert(c.end(), {"INPUT A", "0 0", "200 0", "200 200", "0 200", "INPUT B", "100 100",
                       "250 100", "250 250", "100 250"});
  c.insert(c.end(), {"RETURN", "AQUI", "POLY A", split ? "PERM 50 50 5" : "PERM 100 50 5",
                     "POLY B", "PERM 200 200 40", "RETU", "SOLV"});
  return c;
}

const std::vector<cdouble> kPlaces = {{50, 50},   {150, 150}, {225, 225}, {150, 50},
                                      {50, 150},  {210, 150}, {150, 210}, {190, 190},
                                      {99, 99},   {300, 300}, {-50, 100}, {120, 30}};

// The doublets' end pairs, each pair in the order of its ends (x, then y), sorted.
std::vector<std::pair<cdouble, cdouble>> doubletEnds() {
  const auto less = [](const cdouble& a, const cdouble& b) {
    return a.real() < b.real() || (a.real() == b.real() && a.imag() < b.imag());
  };
  std::vector<std::pair<cdouble, cdouble>> ends;
  for (int i = 1; i <= DBGETNUMBER(); ++i) {
    int layer = 0, order = 0, over = 0;
    cdouble z1, z2;
    DBGET(i, layer, z1, z2, order, over);
    if (less(z2, z1)) std::swap(z1, z2);
    ends.push_back({z1, z2});
  }
  std::sort(ends.begin(), ends.end(), [&less](const auto& x, const auto& y) {
    return less(x.first, y.first) || (x.first == y.first && less(x.second, y.second));
  });
  return ends;
}

}  // namespace

class AqCrossTest : public CoreTest {
 protected:
  std::vector<double> heads(const std::vector<std::string>& commands) {
    resetCoreForTest();
    runMain(commands);
    std::vector<double> h;
    for (const cdouble& z : kPlaces) h.push_back(SPHEADD(1, z));
    return h;
  }
};

// The crossing squares get the split model's doublets, the crossing points as ends, and none
// inside the overlap; so the heads are the split model's at the twelve places. The two tables
// differ only in the order of the doublets (and the direction of some), so the solutions differ
// by rounding: far below the millimetre of the printed heads.
TEST_F(AqCrossTest, CrossingSquaresGiveTheHeadsOfTheirZones) {
  const std::vector<double> split = heads(flowModel(true));
  const auto splitEnds = doubletEnds();
  const std::vector<double> cross = heads(flowModel(false));
  const auto crossEnds = doubletEnds();
  ASSERT_EQ(crossEnds.size(), splitEnds.size());
  for (std::size_t i = 0; i < crossEnds.size(); ++i) {
    EXPECT_LT(std::abs(crossEnds[i].first - splitEnds[i].first), 1e-9) << i;
    EXPECT_LT(std::abs(crossEnds[i].second - splitEnds[i].second), 1e-9) << i;
  }
  for (std::size_t i = 0; i < kPlaces.size(); ++i) {
    EXPECT_GT(split[i], 30.0) << kPlaces[i];
    EXPECT_NEAR(cross[i], split[i], 1e-6) << kPlaces[i];
  }
}

// Where nothing flows (the reference head 3 the only given head) every head is 3, whatever the
// polygons' values: two squares that cross (the reproduction's), three that cross in a common
// part, and a square inside a crossing one.
TEST_F(AqCrossTest, NothingFlowsAcrossCrossingOutlines) {
  struct Case {
    const char* name;
    std::vector<std::string> polygons;  // POLYGON input lines
    std::vector<std::string> values;    // AQUIFER lines
  };
  const std::vector<Case> cases = {
      {"two squares",
       {"INPUT A", "0 0", "100 0", "100 100", "0 100", "INPUT B", "50 50", "150 50", "150 150",
        "50 150"},
       {"POLY A", "PERM 20 20 1000", "POLY B", "PERM 120 120 0.1"}},
      {"three squares",
       {"INPUT A", "0 0", "100 0", "100 100", "0 100", "INPUT B", "50 50", "150 50", "150 150",
        "50 150", "INPUT C", "70 -20", "130 -20", "130 80", "70 80"},
       {"POLY A", "PERM 20 20 50", "POLY B", "PERM 120 120 0.1", "POLY C", "PERM 100 -10 7",
        "THIC 100 -10 4", "BASE 100 -10 -28"}},
      {"a square within a crossing one",
       {"INPUT A", "0 0", "100 0", "100 100", "0 100", "INPUT B", "50 50", "150 50", "150 150",
        "50 150", "INPUT D", "10 10", "40 10", "40 40", "10 40"},
       {"POLY A", "PERM 20 20 50", "POLY B", "PERM 120 120 0.1", "POLY D", "PERM 20 20 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> m = {"AQUI", "PERM 1", "THIC 10", "BASE -30", "RETU", "REFE",
                                  "1000 -2000 3", "RETU", "POLY"};
    m.insert(m.end(), c.polygons.begin(), c.polygons.end());
    m.insert(m.end(), {"RETURN", "AQUI", "AUTO ON", "ORDE 6", "OVER 4"});
    m.insert(m.end(), c.values.begin(), c.values.end());
    m.insert(m.end(), {"RETU", "SOLV"});
    const std::vector<double> h = heads(m);
    ASSERT_GT(DBGETNUMBER(), 0);
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], 3.0, 1e-6) << kPlaces[i];
  }
}

// A polygon beside the square A (0, 0) - (100, 100) of its layer, however it meets it, is taken
// and solved as the faces the two make: where nothing flows (the reference head 3 the only
// given head) every head is 3. Overlaps, nodes on the other's side, shared stretches, crossings
// at its own nodes, and outlines digitised a fraction of a millimetre off the other's.
TEST_F(AqCrossTest, EveryWayOfMeetingIsTakenAndSolved) {
  struct Case {
    const char* name;
    std::vector<std::string> nodes;  // of B
  };
  const Case kCases[] = {
      {"triangle over the top", {"0 0", "100 100", "-100 100"}},
      {"triangle over the right", {"0 0", "200 0", "100 100"}},
      {"aligned overlap", {"50 0", "150 0", "150 100", "50 100"}},
      {"crossing at its own nodes", {"50 50", "100 20", "150 50", "100 80"}},
      {"nested in a corner", {"0 0", "50 0", "50 50", "0 50"}},
      {"nested in a corner, a node on the side", {"0 0", "5 0", "50 0", "50 50", "0 50"}},
      {"nested on the middle of a side", {"20 0", "60 0", "60 40", "20 40"}},
      {"nested, nodes 0.4 mm off the side", {"20 0.0004", "60 -0.0003", "60 40", "20 40"}},
      {"neighbour on a side", {"100 0", "200 0", "200 100", "100 100"}},
      {"neighbour on part of a side", {"100 20", "150 20", "150 80", "100 80"}},
      {"neighbour 0.5 mm off part of a side", {"100.0005 20", "150 20", "150 80", "99.9996 80"}},
      {"node on a side", {"100 50", "150 0", "150 100"}},
      {"around it along two sides", {"0 0", "200 0", "200 200", "0 200"}},
      {"crossing it", {"50 50", "150 50", "150 150", "50 150"}},
      {"apart", {"300 0", "400 0", "400 100"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> m = {"AQUI", "PERM 1",  "THIC 10", "BASE -30", "RETU", "REFE",
                                  "1000 -2000 3", "RETU", "POLY", "INPUT A", "0 0", "100 0",
                                  "100 100", "0 100", "INPUT B"};
    m.insert(m.end(), c.nodes.begin(), c.nodes.end());
    m.insert(m.end(), {"RETU", "AQUI", "AUTO ON", "POLY A", "PERM 99 1 20", "POLY B",
                       "PERM 99.9 99 0.5", "RETU", "SOLV"});
    const std::vector<double> h = heads(m);
    EXPECT_EQ(AQDATA.NAQPOLY, 2);
    EXPECT_EQ(console().find("OVERLAPS"), std::string::npos);
    EXPECT_EQ(console().find("CONFLICTING"), std::string::npos);
    EXPECT_EQ(console().find("NO DOUBLETS ON ITS SIDES"), std::string::npos);
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], 3.0, 1e-5) << kPlaces[i];
  }
}

// Two squares turned by 17 degrees sharing part of a side, typed to three decimals (a node 0.51
// mm off the other's side), nothing flowing: solved, doublets on every side, heads 30.
TEST_F(AqCrossTest, TurnedNeighboursTypedToThreeDecimals) {
  const std::vector<std::string> m = {
      "POLY", "INPUT P0", "0 0", "95.534 29.552", "65.982 125.086", "-29.552 95.534", "INPUT P1",
      "89.623 48.659", "137.390 63.435", "122.614 111.202", "74.847 96.426", "RETU", "AQUI",
      "PERM 20", "THIC 20", "BASE 0", "POLY P0", "PERM 32.991 62.543 4", "POLY P1",
      "PERM 102.82 73.676 40", "RETU", "REFE", "3000 -200 30", "RETU", "SOLV"};
  resetCoreForTest();
  runMain(m);
  EXPECT_EQ(console().find("CONFLICTING"), std::string::npos);
  EXPECT_TRUE(aqBareSidePolygons().empty());
  for (const cdouble z : {cdouble(82.226, 72.539), cdouble(82.2, 72.6), cdouble(89.6, 48.66),
                          cdouble(50, 50), cdouble(110, 80), cdouble(-100, 300)})
    EXPECT_NEAR(SPHEADD(1, z), 30.0, 1e-5) << z;
}

// The ends of head elements beside two polygons are points the doublets are cut at, not the
// nodes of a side: the line from one canal's end to the next canal's, across the square, once
// made the layer one whose outlines cross and cut the square's doublets at (0, 50) and (100, 50).
TEST_F(AqCrossTest, HeadElementEndsMakeNoSides) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE 0", "AUTO ON", "RETU", "REFE", "1000 0 20",
           "RETU", "POLY", "INPUT A", "0 0", "100 0", "100 100", "0 100", "INPUT B", "200 0",
           "300 0", "300 100", "200 100", "RETU", "DROO", "CANA", "-500 50 -480 50 20 3",
           "CANA", "600 50 620 50 20 3", "RETU", "AQUI", "POLY A", "PERM 50 50 5", "POLY B",
           "PERM 250 50 5", "RETU"});
  ASSERT_GT(DBGETNUMBER(), 0);
  for (int i = 1; i <= DBGETNUMBER(); ++i) {
    int layer = 0, order = 0, over = 0;
    cdouble z1, z2;
    DBGET(i, layer, z1, z2, order, over);
    for (const cdouble& z : {z1, z2})
      EXPECT_TRUE(z.imag() != 50.0 || (z.real() != 0.0 && z.real() != 100.0)) << z;
  }
}

// A POLY refused (a key never stored, a bow-tie refused at input, one typed in place that crosses
// itself) leaves no polygon chosen: the values typed after it go nowhere, not to the polygon
// chosen before nor to the layer's global values.
TEST_F(AqCrossTest, ValuesAfterARefusedPolyGoNowhere) {
  const std::vector<std::string> kRefused[] = {
      {"POLY X", "PERM 350 100 40"},
      {"POLY B", "PERM 350 100 40", "THIC 350 100 3"},
      {"POLY", "INPUT C", "300 0", "400 200", "400 0", "300 200", "RETURN", "PERM 350 100 40"},
  };
  const auto model = [](const std::vector<std::string>& refused) {
    std::vector<std::string> m = {"AQUI", "PERM 20", "THIC 20", "BASE 0", "RETU", "REFE",
                                  "1000 0 30", "RETU", "GIVE", "UNIF 0.5 30", "RETU", "POLY",
                                  "INPUT A", "0 0", "200 0", "200 200", "0 200", "INPUT B",
                                  "300 0", "400 200", "400 0", "300 200", "RETURN", "AQUI",
                                  "POLY A", "PERM 100 50 5"};
    m.insert(m.end(), refused.begin(), refused.end());
    m.insert(m.end(), {"RETU", "SOLV"});
    return m;
  };
  const std::vector<double> plain = heads(model({}));
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(refused.front());
    const std::vector<double> h = heads(model(refused));
    EXPECT_EQ(AQDATA.NAQPOLY, 1);
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], plain[i], 1e-9) << kPlaces[i];
  }
}
