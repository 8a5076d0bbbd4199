// The check after a solve command: elements that miss their conditions between control points
// are named, models that hold them are not.
#include "core/check/condmiss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/elements/doublets.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/solver/dbequations.h"
#include "core/solver/drequations.h"
#include "core/solver/lsequations.h"
#include "support/command_lines.h"
#include "support/core_fixture.h"

namespace {

const std::string kAquifer =
    "AQUI / PERM 10 / THIC 10 / BASE -20 / RETU / REFE / 0 2000 0 / RETU / GIVE / UNIF 0.5 20 / "
    "RETU / ";
const std::string kPolygon =
    "POLY / INPUT P0 / -660 470 / -453 470 / -453 789 / -660 789 / RETU / AQUI / PERM 11 / "
    "THIC 18 / BASE -33 / PORO 0.25 / ";
const std::string kPolygonRest =
    "AUTO ON / POLY P0 / PERM -556.5 629.5 1 / RETU / REFE / -159.2212181 4997.464217 22 / RETU "
    "/ GIVE / UNIF 0.4 284 / RETU / WIND -1000 -1000 1000 1000 / SOLV / STOP";

// A two-layer aquifer for leaky area elements.
const std::string kTwoLayers =
    "AQUI / LAYE 2 / PERM 10 / THIC 10 / BASE -20 / LAYE 1 / PERM 10 / THIC 10 / BASE 0 / RETU / "
    "REFE / 0 2000 20 / 0 2000 20 / RETU / GIVE / UNIF 0.5 0 / RETU / ";

// A given well at (0, y) pumping 300.
std::string well(double y) {
  char row[64];
  std::snprintf(row, sizeof row, "WELL / GIVE / 0 %g 300 0.3 / RETU / ", y);
  return row;
}

// One curvilinear string from (-40, 0) to (40, 0) through (0, 0), of the type and data-point
// values given, its elements of order dof.
std::string curString(const std::string& type, const std::string& values, int dof = 2) {
  return "STRI / OPEN / INPU SK / TIP / -40 0 / 0 0 / TIP / 40 0 / RETURN / RETU / CURE / LAYE 1 "
         "/ DOF " + std::to_string(dof) + " / STRI SK / " + type +
         " / boundary condition / -40 0 " + values + " / return / RETU / ";
}

// The square (-100, -100) to (100, 100) as n x n area elements, each line ending in `values`.
std::string squares(int n, const std::string& values) {
  std::string out;
  const double h = 200.0 / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x = -100.0 + i * h, y = -100.0 + j * h;
      char row[128];
      std::snprintf(row, sizeof row, "%g %g %g %g %g %g %g %g ", x, y, x + h, y, x + h, y + h, x,
                    y + h);
      out += row + values + " / ";
    }
  return out;
}

// The string types with the values of their data line (after x and y).
struct StringType {
  const char* type;
  const char* values;
  const char* name;  // as the check names it
};
const StringType kStringTypes[] = {
    {"HEAD", "5 0.1", "HEAD STRING 1"},
    {"DRAI", "0.1", "DRAIN STRING 1"},
    {"IMPE", "0.1", "NO-FLOW STRING 1"},
    {"LEAK", "50 0.1 0.3", "LEAKY STRING 1"},
    {"CRAC", "500 0.1 0.3", "CRACK STRING 1"},
    {"LDIS", "1 0.1", "DISCHARGE STRING 1"},
    {"RESI", "10 5 1", "RESISTANCE STRING 1"},
    {"MRES", "10 20 3 5 1", "MULTI-RESISTANCE STRING 1"},
};

// The lake of an octagon of radius 300 as one VAREL resistance element (resistance 100, head 5)
// with control points at `points`, a well 40 m off its shore.
std::string lake(const std::vector<std::pair<double, double>>& points) {
  std::string out =
      "POLY / INPUT LAKE / 300 0 / 212.132 212.132 / 0 300 / -212.132 212.132 / -300 0 / "
      "-212.132 -212.132 / 0 -300 / 212.132 -212.132 / RETU / AQUI / PERM 10 / THIC 20 / "
      "BASE -50 / RETU / REFE / 3000 0 5 / RETU / GIVE / UNIF 0.5 0 / RETU / WELL / GIVE / "
      "340 0 2000 0.3 / RETU / VARE / POLY LAKE / RESI / ";
  for (const auto& [x, y] : points) {
    char row[64];
    std::snprintf(row, sizeof row, "%.3f %.3f 100 5 / ", x, y);
    out += row;
  }
  return out + "RETU / SOLV / STOP";
}
const std::vector<std::pair<double, double>> kLake7 = {
    {0, 0},           {219.396, 119.856}, {5.899, 249.930},   {-213.496, 130.074},
    {-219.396, -119.856}, {-5.899, -249.930}, {213.496, -130.074}};
// A hexagonal lattice of spacing 120 within 250 of the lake's centre.
std::vector<std::pair<double, double>> lakeLattice() {
  std::vector<std::pair<double, double>> out;
  for (int j = -3; j <= 3; ++j)
    for (int i = -3; i <= 3; ++i) {
      const double x = 120.0 * i + 60.0 * (j & 1), y = 103.923 * j;
      if (std::hypot(x, y) <= 250.0) out.emplace_back(x + 0.37 * j, y + 0.23 * i);
    }
  return out;
}

// Four squares of 100 m (k 50, 2, 30, 5) meeting at (0, 0), at order `order`; with `near`, a
// vertex on each side that meets there, that far from it.
std::string fourSquares(int order, int near = 0) {
  const std::string d = std::to_string(near);
  const auto in = [&](const char* key, const std::string& first, const std::string& rest,
                      const std::string& last) {
    return std::string("INPUT ") + key + " / 0 0 / " + (near ? first + " / " : "") + rest +
           (near ? " / " + last : "") + " / ";
  };
  return "POLY / " + in("A", d + " 0", "100 0 / 100 100 / 0 100", "0 " + d) +
         in("B", "0 " + d, "0 100 / -100 100 / -100 0", "-" + d + " 0") +
         in("C", "-" + d + " 0", "-100 0 / -100 -100 / 0 -100", "0 -" + d) +
         in("D", "0 -" + d, "0 -100 / 100 -100 / 100 0", d + " 0") +
         "RETU / AQUI / PERM 10 / THIC 10 / BASE -20 / ORDE " + std::to_string(order) +
         " / AUTO ON / POLY A / PERM 50 50 50 / POLY B / PERM -50 50 2 / POLY C / PERM -50 -50 "
         "30 / POLY D / PERM 50 -50 5 / RETU / REFE / 0 2000 20 / RETU / GIVE / UNIF 0.5 20 / "
         "RETU / WIND -1000 -1000 1000 1000 / SOLV / STOP";
}

// A wall beside a well: the model solved, the element is named with a miss within `share` of
// `miss`, at a place within a metre of `at`, and within a factor 1.5 of the largest of 4001
// points along its record (its law's miss over the span the check measures), above the bound.
struct BesideWell {
  const char* name;
  std::string model;
  double miss;
  core::cdouble at;
};

class CondMissTest : public CoreTest {
 protected:
  template <std::size_t N>
  void expectNamedBesideWell(const BesideWell (&cases)[N], const char* element, double share) {
    for (const BesideWell& c : cases) {
      SCOPED_TRACE(c.name);
      TearDown();
      SetUp();
      runMain(commandLines(c.model + " / SOLV / STOP"));
      const core::CondMissReport report = core::soConditionMisses();
      const core::CondMiss* found = nullptr;
      for (const core::CondMiss& m : report.misses)
        if (m.element == element) found = &m;
      ASSERT_NE(found, nullptr) << console();
      EXPECT_NEAR(found->miss, c.miss, share * c.miss);
      EXPECT_LE(std::abs(found->at - c.at), 1.0);
      const core::CondHeads heads;
      const core::SoHeadAt head = [&heads](int L, const core::cdouble& z) {
        return heads.head(L, z);
      };
      core::SoMeasuredList list;
      core::DRCONDITIONS(1, head, list);
      const auto m = std::find_if(list.begin(), list.end(),
                                  [&](const core::SoMeasured& e) { return e.element == element; });
      ASSERT_NE(m, list.end());
      ASSERT_FALSE(m->knots.empty());
      const double a = m->knots.front(), b = m->knots.back();
      double truth = 0.0;
      core::cdouble where;
      for (int k = 0; k <= 4000; ++k) {
        const auto [d, z] = m->miss(a + (b - a) * k / 4000.0);
        if (d > truth) truth = d, where = z;
      }
      std::printf("%s: named %.4g at (%g, %g), largest of 4001 points %.4g at (%g, %g)\n", c.name,
                  found->miss, found->at.real(), found->at.imag(), truth, where.real(),
                  where.imag());
      EXPECT_GT(truth, report.bound);
      EXPECT_GE(found->miss, truth / 1.5);
      EXPECT_LE(found->miss, truth * 1.5);
    }
  }
};

// Models that hold their conditions between control points within the bound: no message.
TEST_F(CondMissTest, ModelsThatHoldTheirConditionsSolveSilently) {
  struct Case {
    const char* name;
    std::string model;
  };
  const Case cases[] = {
      {"drain alone (holds one head within 2e-4 m)",
       kAquifer + "DROO / CONT 8 / DRAI / -40 0 40 0 / RETU / SOLV / STOP"},
      {"drain 20 m from a pumping well",
       kAquifer + "WELL / GIVE / 0 20 300 0.3 / RETU / DROO / CONT 8 / DRAI / -40 0 40 0 / RETU / "
                  "SOLV / STOP"},
      {"canal alone", kAquifer + "DROO / CONT 8 / CANA / -40 0 40 0 8 / RETU / SOLV / STOP"},
      {"impermeable wall in uniform flow",
       kAquifer + "DROO / CONT 8 / IMPE / -40 0 40 0 / RETU / SOLV / STOP"},
      {"head well in uniform flow", kAquifer + "WELL / HEAD / 0 0 5 0.3 / RETU / SOLV / STOP"},
      {"head well beside a given well 50 m away",
       kAquifer + "WELL / HEAD / 0 0 5 0.3 / GIVE / 50 0 100 0.3 / RETU / SOLV / STOP"},
      {"polygon side at order 6", kPolygon + "ORDE 6 / " + kPolygonRest},
      {"VAREL polygon of given strengths round a well, approximate sides (heads within 0.034 m "
       "of the exact sides')",
       "POLY / INPUT P / -3 -2000 / 2000 -2000 / 2000 2000 / -3 2000 / RETU / AQUI / PERM 10 / "
       "THIC 10 / BASE 0 / RETU / REFE / 4000 0 20 / RETU / WELL / GIVE / 0 0 1000 0.3 / RETU / "
       "VARE / APPR / POLY P / GIVE / 0.5 0 -0.001 / 5 0 -0.002 / 0 5 -0.003 / 0 -5 -0.001 / "
       "30 0 -0.002 / 0 30 -0.003 / 0 -30 -0.001 / 200 0 -0.002 / 0 200 -0.003 / 0 -200 -0.001 / "
       "RETU / WIND -1000 -1000 1000 1000 / SOLV / STOP"},
      {"curvilinear resistance string of two arcs at DOF 4 (within 0.03 m of DOF 8)",
       "AQUI / PERM 10 / THIC 10 / BASE 0 / RETU / REFE / 2000 0 20 / RETU / GIVE / UNIF 1 0 / "
       "RETU / WELL / GIVE / 0 -100 500 0.3 / RETU / STRI / OPEN / INPU RIVER / CU / -150 0 / "
       "-130 70 / 0 100 / CU / 65 115 / 150 0 / RETURN / RETU / CURE / LAYE 1 / DOF 4 / "
       "STRI RIVER / RESI / boundary condition / -150 0 1 15 5 / return / RETU / SOLV / STOP"},
      {"no elements of a measured kind", kAquifer + "WELL / GIVE / 0 0 100 0.3 / RETU / SOLV / STOP"},
      {"crack in uniform flow", kAquifer + "DROO / CONT 8 / CRAC / -40 0 40 0 500 0.1 0.3 / RETU / "
                                           "SOLV / STOP"},
      {"leaky wall in uniform flow", kAquifer + "DROO / CONT 8 / LEAK / -40 0 40 0 50 0.1 0.3 / "
                                                "RETU / SOLV / STOP"},
      {"crack and leaky wall 30 m from a pumping well",
       kAquifer + well(30) + "DROO / CONT 8 / CRAC / -40 0 40 0 500 0.1 0.3 / LEAK / "
                             "-40 60 40 60 50 0.1 0.3 / RETU / SOLV / STOP"},
      {"resistance area elements of 100 m in uniform flow",
       kAquifer + "AREL / RESI / " + squares(2, "100 5") + "RETU / SOLV / STOP"},
      {"multi-resistance area elements of 100 m in uniform flow",
       kAquifer + "AREL / MRES / " + squares(2, "100 200 6 5 7") + "RETU / SOLV / STOP"},
      {"polygon of a deeper base in a dry window: both sides dry at their bases",
       "POLY / INPUT S / -124 -1000 / 160 -1000 / 160 1000 / -124 1000 / RETU / AQUI / PERM 10 / "
       "THIC 52 / BASE -5 / AUTO ON / POLY S / PERM 18 0 62 / BASE 18 0 -8 / RETU / REFE / "
       "-3600 3470 19 / RETU / GIVE / UNIF 0.9 0 / RETU / WIND -1000 -1000 1000 1000 / SOLV / "
       "STOP"},
      {"leaky area elements of 50 m, a pumping well 300 m away",
       kTwoLayers + "WELL / GIVE / 400 50 300 0.3 / RETU / AREL / LEAK / " + squares(4, "200") +
           "RETU / SOLV / STOP"},
      {"well screened in two layers, a pumping well 300 m away",
       "AQUI / LAYE 1 / PERM 10 / THIC 10 / BASE 0 / LAYE 2 / PERM 20 / THIC 10 / BASE -20 / "
       "RETU / REFE / LAYE 1 / 2000 0 30 / LAYE 2 / 2000 0 30 / RETU / WELL / LAYE 1 / MULT 2 / "
       "0 0 100 0.3 / RETU / WELL / GIVE / 300 0 300 0.3 / RETU / SOLV / STOP"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // A leaky string that lets much through and a crack string that carries much: the flow the
  // element's own strength calls for counts with its sign.
  all.push_back({"permeable leaky string 30 m from a pumping well",
                 kAquifer + well(30) + curString("LEAK", "1 0.1 0.3") + "SOLV / STOP"});
  all.push_back({"transmissive crack string 30 m from a pumping well",
                 kAquifer + well(30) + curString("CRAC", "5000 0.1 0.3") + "SOLV / STOP"});
  for (const StringType& t : kStringTypes)
    all.push_back({t.type, kAquifer + well(30) + curString(t.type, t.values) + "SOLV / STOP"});
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(c.model));
    EXPECT_GE(countIn(console(), "SOLVING"), 2) << "the model did not solve";  // more: iterated
    EXPECT_EQ(countIn(console(), core::kMissPrefix), 0) << console();
    EXPECT_EQ(countIn(console(), "+++VAREL POLYGON"), 0) << console();
  }
}

// Models that miss a condition: the element is named once per solve command, with where, how
// much and the remedy.
TEST_F(CondMissTest, ElementsThatMissAreNamedWithTheirRemedy) {
  struct Case {
    const char* name;
    std::string model;
    std::vector<std::string> named;  // texts the message holds
    int messages;                    // elements named; -1: one or more
  };
  const Case cases[] = {
      {"drain beside a pumping well",
       kAquifer + "WELL / GIVE / 0 0.5 300 0.3 / RETU / DROO / CONT 8 / DRAI / -40 0 40 0 / RETU "
                  "/ SOLV / STOP",
       // The drain lies symmetric about the well: either end's miss may be the one named.
       {"DRAIN 1, LAYER 1", "HEAD ALONG IT OFF BY 2.897 AT (", "36.79", "SHORTER ELEMENTS"},
       1},
      {"polygon sides at order 2",
       kPolygon + "ORDE 2 / OVER 1 / " + kPolygonRest,
       {"DOUBLET 1, LAYER 1", "DOUBLET 3, LAYER 1", "HEAD ACROSS THE SIDE OFF BY 0.3046 AT",
        "A HIGHER ORDER (ORDE)"},
       4},
      {"canal 3 m from a pumping well at CONT 9",
       kAquifer + well(-3) + "DROO / CONT 9 / CANA / -50 0 50 0 10 / RETU / SOLV / STOP",
       {"CANAL 1, LAYER 1", "REMEDY: SHORTER ELEMENTS+++"},
       1},
      {"polygon sides at order 3, near their corners",
       kPolygon + "ORDE 3 / " + kPolygonRest,
       {"DOUBLET", "HEAD ACROSS THE SIDE", "A HIGHER ORDER (ORDE), OR SHORTER SIDES AT THE VERTEX"},
       -1},
      // At order 6 no higher order is left: the side and the place where vertices help.
      {"four squares at order 6, at the vertex they share",
       fourSquares(6), {"DOUBLET", "REMEDY: MORE VERTICES ON THE SIDE (", ") NEAR (0, 0)+++"}, -1},
      {"four squares at order 5, at the vertex they share",
       fourSquares(5), {"DOUBLET", "A HIGHER ORDER (ORDE), OR SHORTER SIDES AT THE VERTEX"}, -1},
      // The doublets typed: automatic ones would be graded towards the well.
      {"polygon side at order 6, a well 20 m inside",
       "AQUI / AUTO OFF / PERM 20 / THIC 20 / BASE 0 / RETU / REFE / 1000 0 25 / RETU / POLY / "
       "INPUT A / 0 0 / 200 0 / 200 200 / 0 200 / RETU / AQUI / POLY A / PERM 100 100 5 / RETU / "
       "DOUB / ORDE 6 / OVER 4 / ELEM / 0 0 / 200 0 / 200 0 / 200 200 / 200 200 / 0 200 / "
       "0 200 / 0 0 / RETU / WELL / GIVE / 20 100 300 0.3 / RETU / SOLV / STOP",
       {"DOUBLET 4, LAYER 1", "OFF BY 0.07797 AT (0, 99.985)",
        "REMEDY: MORE VERTICES ON THE SIDE (0, 200)-(0, 0) NEAR (0, 99.985)+++"},
       1},
      {"head string with a free end, a well 1 m off, DOF 8",
       kAquifer + well(1) + curString("HEAD", "5 0.1", 8) + "SOLV / STOP",
       {"HEAD STRING 1, LAYER 1"},
       1},
      {"short head line-sink drawing much: its head rises 0.14 m at its ends",
       kAquifer + "LINE / HEAD / -2 0 2 0 5 / RETU / SOLV / STOP",
       {"HEAD LINE-SINK 1, LAYER 1", "OFF BY 0.1365 AT (1.96, 0)", "SHORTER SEGMENTS"},
       1},
      {"two head wells 5 mm apart at different heads",
       "AQUI / PERM 10 / THIC 10 / BASE 0 / RETU / REFE / 1000 0 20 / RETU / WELL / HEAD / "
       "0 0 15 0.1 / 0.005 0 12 0.1 / RETU / SOLV / STOP",
       {"HEAD WELL 1", "HEAD WELL 2", "HEAD ON ITS SCREEN"},
       2},
      {"one strength along a long head line-sink in a gradient",
       kAquifer + "LINE / HEAD / -200 0 200 0 5 / RETU / SOLV / STOP",
       {"HEAD LINE-SINK 1", "HEAD ALONG IT", "SHORTER SEGMENTS"},
       1},
      {"crack 3 m from a pumping well",
       kAquifer + well(3) + "DROO / CONT 3 / CRAC / -40 0 40 0 500 0.1 0.3 / RETU / SOLV / STOP",
       {"CRACK 1, LAYER 1", "FLOW ALONG IT (AS A HEAD) OFF BY 1.039 AT (2.942, 0)",
        "REMEDY: MORE CONTROL POINTS (CONT)+++"},
       1},
      {"leaky wall 3 m from a pumping well",
       kAquifer + well(3) + "DROO / CONT 3 / LEAK / -40 0 40 0 50 0.1 0.3 / RETU / SOLV / STOP",
       {"LEAKY WALL 1, LAYER 1", "FLOW THROUGH IT (AS A HEAD) OFF BY 1.814 AT (-10.5",
        "REMEDY: MORE CONTROL POINTS (CONT)+++"},
       1},
      // Amounts as heads: 8 x 8 and 16 x 16 elements move the heads by 0.134-0.135 m.
      {"one resistance area element of 200 m in uniform flow",
       kAquifer + "AREL / RESI / " + squares(1, "100 5") + "RETU / SOLV / STOP",
       {"AREA ELEMENT 1, LAYER 1", "HEAD OVER IT OFF BY 0.1329 AT (", "SMALLER AREA ELEMENTS"},
       1},
      // 8 x 8 and 16 x 16 elements: 0.145-0.147 m.
      {"one leaky area element of 200 m, a pumping well 300 m away",
       kTwoLayers + "WELL / GIVE / 400 50 300 0.3 / RETU / AREL / LEAK / " + squares(1, "50") +
           "RETU / SOLV / STOP",
       {"AREA ELEMENT 1, LAYER 1", "HEAD OVER IT OFF BY 0.1448 AT (", "SMALLER AREA ELEMENTS"},
       1},
      // One head on both screens, held at their rims east of the centre: round them the well
      // 2 m off draws the heads 0.144 m apart.
      {"well screened in two layers, a pumping well 2 m off",
       "AQUI / LAYE 1 / PERM 10 / THIC 10 / BASE 0 / LAYE 2 / PERM 20 / THIC 10 / BASE -20 / "
       "RETU / REFE / LAYE 1 / 2000 0 30 / LAYE 2 / 2000 0 30 / RETU / WELL / LAYE 1 / MULT 2 / "
       "0 0 100 0.3 / RETU / WELL / GIVE / 2 0 300 0.3 / RETU / SOLV / STOP",
       {"MULTI-AQUIFER WELL 1, LAYER 1", "HEAD ON ITS SCREENS OFF BY 0.1443 AT (-0.3, 0)"},
       1},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Strings of the types whose condition a well 3 m away bends between control points.
  for (const StringType& t : kStringTypes) {
    const std::string type = t.type;
    if (type == "RESI" || type == "MRES") continue;
    all.push_back({t.type, kAquifer + well(3) + curString(t.type, t.values) + "SOLV / STOP",
                   {std::string(t.name) + ", LAYER 1", "A HIGHER ORDER (DOF)"},
                   1});
  }
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(c.model));
    const std::string text = console();
    if (c.messages >= 0) {
      EXPECT_EQ(countIn(text, core::kMissPrefix), c.messages) << text;
    } else {
      EXPECT_GE(countIn(text, core::kMissPrefix), 1) << text;
    }
    for (const std::string& s : c.named) EXPECT_NE(text.find(s), std::string::npos) << s;
  }
}

// A named miss is the discretisation's: refining the element (more control points, a higher
// order, smaller area elements) makes the largest miss of its family smaller.
TEST_F(CondMissTest, NamedMissesShrinkWhenTheElementIsRefined) {
  struct Case {
    const char* name;
    std::string coarse, fine;
    std::string family;  // the start of the element's name
  };
  const Case cases[] = {
      {"crack, CONT 3 and 9",
       kAquifer + well(3) + "DROO / CONT 3 / CRAC / -40 0 40 0 500 0.1 0.3 / RETU / SOLV / STOP",
       kAquifer + well(3) + "DROO / CONT 9 / CRAC / -40 0 40 0 500 0.1 0.3 / RETU / SOLV / STOP",
       "CRACK "},
      {"leaky wall in uniform flow, CONT 3 and 5",
       "AQUI / PERM 10 / THIC 10 / BASE -20 / RETU / REFE / 0 2000 0 / RETU / GIVE / UNIF 1 0 / "
       "RETU / DROO / CONT 3 / LEAK / 0 -50 0 50 10 1 0.3 / RETU / SOLV / STOP",
       "AQUI / PERM 10 / THIC 10 / BASE -20 / RETU / REFE / 0 2000 0 / RETU / GIVE / UNIF 1 0 / "
       "RETU / DROO / CONT 5 / LEAK / 0 -50 0 50 10 1 0.3 / RETU / SOLV / STOP",
       "LEAKY WALL "},
      {"leaky wall, CONT 3 and 9",
       kAquifer + well(3) + "DROO / CONT 3 / LEAK / -40 0 40 0 50 0.1 0.3 / RETU / SOLV / STOP",
       kAquifer + well(3) + "DROO / CONT 9 / LEAK / -40 0 40 0 50 0.1 0.3 / RETU / SOLV / STOP",
       "LEAKY WALL "},
      {"head string, DOF 1 and 4",
       kAquifer + well(3) + curString("HEAD", "5 0.1", 1) + "SOLV / STOP",
       kAquifer + well(3) + curString("HEAD", "5 0.1", 4) + "SOLV / STOP", "HEAD STRING "},
      {"no-flow string, DOF 2 and 8",
       kAquifer + well(3) + curString("IMPE", "0.1", 2) + "SOLV / STOP",
       kAquifer + well(3) + curString("IMPE", "0.1", 8) + "SOLV / STOP", "NO-FLOW STRING "},
      {"crack string, DOF 2 and 8",
       kAquifer + well(3) + curString("CRAC", "500 0.1 0.3", 2) + "SOLV / STOP",
       kAquifer + well(3) + curString("CRAC", "500 0.1 0.3", 8) + "SOLV / STOP", "CRACK STRING "},
      {"resistance area elements, 1 and 4 x 4",
       kAquifer + "AREL / RESI / " + squares(1, "100 5") + "RETU / SOLV / STOP",
       kAquifer + "AREL / RESI / " + squares(4, "100 5") + "RETU / SOLV / STOP", "AREA ELEMENT "},
      {"leaky area elements, 1 and 4 x 4",
       kTwoLayers + "WELL / GIVE / 400 50 300 0.3 / RETU / AREL / LEAK / " + squares(1, "50") +
           "RETU / SOLV / STOP",
       kTwoLayers + "WELL / GIVE / 400 50 300 0.3 / RETU / AREL / LEAK / " + squares(4, "50") +
           "RETU / SOLV / STOP",
       "AREA ELEMENT "},
      {"canal 3 m from a pumping well, one element and four (CONT 9)",
       kAquifer + well(-3) + "DROO / CONT 9 / CANA / -50 0 50 0 10 / RETU / SOLV / STOP",
       kAquifer + well(-3) +
           "DROO / CONT 9 / CANA / -50 0 -25 0 10 / -25 0 0 0 10 / 0 0 25 0 10 / 25 0 50 0 10 / "
           "RETU / SOLV / STOP",
       "CANAL "},
      {"head line-sink of 400 m in a gradient, one segment and eight",
       kAquifer + "LINE / HEAD / -200 0 200 0 5 / RETU / SOLV / STOP",
       kAquifer + "LINE / HEAD / -200 0 -150 0 5 / -150 0 -100 0 5 / -100 0 -50 0 5 / "
                  "-50 0 0 0 5 / 0 0 50 0 5 / 50 0 100 0 5 / 100 0 150 0 5 / 150 0 200 0 5 / "
                  "RETU / SOLV / STOP",
       "HEAD LINE-SINK "},
      {"polygon at order 3 and 6, near its corners", kPolygon + "ORDE 3 / " + kPolygonRest,
       kPolygon + "ORDE 6 / " + kPolygonRest, "DOUBLET "},
      {"four squares at order 6, and with a vertex 5 m from the one they share", fourSquares(6),
       fourSquares(6, 5), "DOUBLET "},
      {"resistance area element typed from another corner, 1 and 4 x 4",
       kAquifer + well(0) + "AREL / RESI / 210 100 10 100 10 -100 210 -100 100 5 / RETU / SOLV / STOP",
       kAquifer + well(0) + "AREL / RESI / " + [] {
         std::string out;
         for (int i = 0; i < 4; ++i)
           for (int j = 0; j < 4; ++j) {
             char row[160];
             const double x = 10.0 + 50.0 * i, y = -100.0 + 50.0 * j;
             std::snprintf(row, sizeof row, "%g %g %g %g %g %g %g %g 100 5 / ", x, y, x + 50, y,
                           x + 50, y + 50, x, y + 50);
             out += row;
           }
         return out;
       }() + "RETU / SOLV / STOP",
       "AREA ELEMENT "},
  };
  // The family's largest miss, named or not.
  const auto largest = [this](const std::string& model, const std::string& family) {
    TearDown();
    SetUp();
    runMain(commandLines(model));
    const core::CondMissReport r = core::soConditionMisses();
    double worst = 0.0;
    for (const core::CondMiss& m : r.misses)
      if (m.element.rfind(family, 0) == 0) worst = std::max(worst, m.miss);
    return std::pair{worst, r.bound};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [coarse, bound] = largest(c.coarse, c.family);
    const auto [fine, fineBound] = largest(c.fine, c.family);
    EXPECT_GT(coarse, bound) << "the coarse model is not named";
    EXPECT_LT(fine, 0.75 * coarse);
  }
}

// The largest of miss(z) at 4001 points from z1 to z2, the ends left out by `hair`.
double largestAlong(core::cdouble z1, core::cdouble z2, double hair,
                    const std::function<double(const core::cdouble&)>& miss) {
  double worst = 0.0;
  for (int k = 0; k <= 4000; ++k) {
    const double t = hair + (1.0 - 2.0 * hair) * k / 4000.0;
    worst = std::max(worst, miss(z1 + t * (z2 - z1)));
  }
  return worst;
}
double headMiss(const core::cdouble& z, double target) {
  return std::fabs(core::SPHEADD(1, z) - target);
}
// The head just left of z1 -> z2 less the head just right of it, at z.
double jumpAcross(const core::cdouble& z, const core::cdouble& z1, const core::cdouble& z2) {
  const core::cdouble off = core::cdouble(0.0, 1e-6) * (z2 - z1);
  return std::fabs(core::SPHEADD(1, z + off) - core::SPHEADD(1, z - off));
}

// The named amount of an element lies within a factor 1.5 of the largest miss that 4001 points
// along it find, wherever that lies: at the ends, beside a well, at a polygon's corners.
TEST_F(CondMissTest, NamedAmountsWithinAHalfOfTheLargestMiss) {
  using core::cdouble;
  struct Case {
    const char* name;
    std::string model, element;
    std::function<double()> truth;
  };
  const Case cases[] = {
      {"drain 0.5 m from a pumping well",
       kAquifer + well(0.5) + "DROO / CONT 8 / DRAI / -40 0 40 0 / RETU / SOLV / STOP", "DRAIN 1",
       [] {
         const double h = core::SPHEADD(1, {-40, 0});
         return largestAlong({-40, 0}, {40, 0}, 0.0, [h](const cdouble& z) { return headMiss(z, h); });
       }},
      {"canal 3 m from a pumping well at CONT 9",
       kAquifer + well(-3) + "DROO / CONT 9 / CANA / -50 0 50 0 10 / RETU / SOLV / STOP",
       "CANAL 1",
       [] {
         return largestAlong({-50, 0}, {50, 0}, 0.0, [](const cdouble& z) { return headMiss(z, 10); });
       }},
      {"long head line-sink in a gradient",
       kAquifer + "LINE / HEAD / -200 0 200 0 5 / RETU / SOLV / STOP", "HEAD LINE-SINK 1",
       [] {
         return largestAlong({-200, 0}, {200, 0}, 0.01, [](const cdouble& z) { return headMiss(z, 5); });
       }},
      {"head string with a free end, a well 1 m off, DOF 8",
       kAquifer + well(1) + curString("HEAD", "5 0.1", 8) + "SOLV / STOP", "HEAD STRING 1",
       [] {
         return largestAlong({-40, 0}, {40, 0}, 0.0, [](const cdouble& z) { return headMiss(z, 5); });
       }},
      {"polygon side at order 3, to its corners",
       kPolygon + "ORDE 3 / " + kPolygonRest, "DOUBLET 2",
       [] {
         const cdouble a(-453, 470), b(-453, 789);
         return largestAlong(a, b, 1e-4, [&](const cdouble& z) { return jumpAcross(z, a, b); });
       }},
      {"four squares at order 6, to the vertex they share",
       fourSquares(6), "", [] { return 0.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(c.model));
    const core::CondMissReport r = core::soConditionMisses();
    if (c.element.empty()) {
      // Every side that meets the vertex: the largest named against the largest jump found.
      double named = 0.0, truth = 0.0;
      for (const core::CondMiss& m : r.misses) named = std::max(named, m.miss);
      for (const cdouble& end : {cdouble(100, 0), cdouble(0, 100), cdouble(-100, 0), cdouble(0, -100)})
        truth = std::max(truth, largestAlong({0, 0}, end, 1e-4, [&](const cdouble& z) {
                           return jumpAcross(z, {0, 0}, end);
                         }));
      EXPECT_GT(truth, r.bound);
      EXPECT_GE(named, truth / 1.5) << console();
      EXPECT_LE(named, truth * 1.5);
      continue;
    }
    const core::CondMiss* found = nullptr;
    for (const core::CondMiss& m : r.misses)
      if (m.element == c.element) found = &m;
    ASSERT_NE(found, nullptr) << console();
    const double truth = c.truth();
    std::printf("%s: named %.4g, largest of 4001 points %.4g\n", c.name, found->miss, truth);
    EXPECT_GE(found->miss, truth / 1.5);
    EXPECT_LE(found->miss, truth * 1.5);
  }
}

// The spread of the heads on rings of 1 mm to 1 cm round z: largest less smallest.
double spreadRound(const core::cdouble& z) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (const double r : {1e-3, 2e-3, 5e-3, 1e-2})
    for (int a = 0; a < 72; ++a) {
      const double t = 2.0 * std::numbers::pi * (a + 0.5) / 72.0;
      const double h = core::SPHEADD(1, z + std::polar(r, t));
      lo = std::min(lo, h), hi = std::max(hi, h);
    }
  return hi - lo;
}

// Three zones meeting at (100, 100), a well 3 m off, as digitised; with `vertex`, one more on
// the side the check names, a metre from the point.
std::string junction(bool vertex) {
  return std::string("POLY / INPUT A / 0 0 / 100 0 / ") + (vertex ? "100 99 / " : "") +
         "100 100 / 0 100 / INPUT B / 100 0 / 200 0 / 200 100 / 100 100 / " +
         (vertex ? "100 99 / " : "") +
         "INPUT C / 100 100 / 200 100 / 200 200 / 100 200 / RETU / AQUI / PERM 10 / THIC 20 / "
         "BASE 0 / POLY A / PERM 50 50 50 / POLY B / PERM 150 50 2 / POLY C / PERM 150 150 200 / "
         "RETU / REFE / 3000 -200 40 / RETU / WELL / GIVE / 103 101 800 0.2 / RETU / GIVE / "
         "UNIF 1 30 / RETU / SOLV / STOP";
}

// Where sides meet (a corner, a junction of zones, a line-sink across a side), the heads round
// the point differ by the jumps of every side there: the doublets' miss named there is within
// 1.5 times the spread of the heads 1 mm to 1 cm round it, and nothing is named where that spread
// is within the bound. Measured at a hundredth of a millimetre from the point, the junction was
// named 8.436 (spread 0.16), the faces' junction 2.53 (the same zones typed crossing were
// silent) and the crossing 31.03 (spread 0.008, bound 0.078).
TEST_F(CondMissTest, WhereSidesMeetTheAmountIsTheSpreadOfHeadsRoundThePoint) {
  struct Case {
    const char* name;
    std::string model;
    core::cdouble point;
    bool remedyOf = false;  // the case before it with its remedy followed
  };
  const Case cases[] = {
      {"three zones at a junction, a well 3 m off", junction(false), {100, 100}},
      {"the remedy followed: a vertex a metre from the junction", junction(true), {100, 100}, true},
      {"crossing zones typed as five faces, a well 2.8 m from a junction",
       "POLY / INPUT AL / 0 0 / 40 0 / 40 40 / 0 40 / INPUT C / 40 0 / 60 0 / 60 40 / 40 40 / "
       "INPUT AR / 60 0 / 100 0 / 100 40 / 60 40 / INPUT BB / 40 -30 / 60 -30 / 60 0 / 40 0 / "
       "INPUT BT / 40 40 / 60 40 / 60 70 / 40 70 / RETU / AQUI / PERM 10 / THIC 20 / BASE 0 / "
       "POLY AL / PERM 20 20 20 / POLY C / PERM 50 20 5 / POLY AR / PERM 80 20 20 / POLY BB / "
       "PERM 50 -15 5 / POLY BT / PERM 50 55 5 / RETU / REFE / 3000 -200 40 / RETU / WELL / "
       "GIVE / 62 38 800 0.2 / RETU / GIVE / UNIF 1 30 / RETU / SOLV / STOP",
       {60, 40}},
      {"a head line-sink across a side 1.8 m from a corner",
       "POLY / INPUT P / 0 0 / 100 0 / 100 100 / 0 100 / RETU / AQUI / PERM 10 / THIC 20 / "
       "BASE 0 / AUTO ON / POLY P / PERM 50 50 1 / RETU / REFE / 2000 100 40 / RETU / LINE / "
       "HEAD / 27 50 -17 128.5 32.2253 / RETU / SOLV / STOP",
       {0, 50 + 27 * 78.5 / 44}},
  };
  double before = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(c.model));
    const core::CondMissReport r = core::soConditionMisses();
    double named = 0.0;
    for (const core::CondMiss& m : r.misses)
      if (m.element.starts_with("DOUBLET") && std::abs(m.at - c.point) <= 0.02)
        named = std::max(named, m.miss);
    const double spread = spreadRound(c.point);
    std::printf("%s: named %.4g, spread %.4g, bound %.4g\n", c.name, named, spread, r.bound);
    if (spread <= r.bound) {
      EXPECT_EQ(named, 0.0) << console();
    } else {
      EXPECT_GE(named, spread / 1.5) << console();
      EXPECT_LE(named, spread * 1.5) << console();
    }
    if (c.remedyOf) {
      EXPECT_LE(named, before);  // the remedy never makes it larger
    }
    before = named;
  }
}

// The doublets' first scan takes its control points' deviations from the accuracy test after the
// solve, but only while the doublet stands as that test measured it: a strength changed since
// (as a solution file read or a failed solve puts back) is measured afresh. The change here,
// T2 - T0 of the strength's Chebyshev terms, leaves the jump at the ends where the first scan
// measures itself and moves it between them, where the control points' old figures said nothing.
TEST_F(CondMissTest, DoubletsMeasuredAfreshWhereTheirStrengthsChanged) {
  runMain(commandLines(kPolygon + "ORDE 4 / " + kPolygonRest));
  const core::CondMissReport before = core::soConditionMisses();
  for (const core::CondMiss& m : before.misses) EXPECT_NE(m.element, "DOUBLET 2");
  const core::cdouble a(-453, 470), b(-453, 789), mid = (a + b) / 2.0;
  const double end = core::DBSTRENGTH(2, a), middle = core::DBSTRENGTH(2, mid);
  core::DBARRAYS.DBA[2][1] -= 50.0;
  core::DBARRAYS.DBA[2][3] += 50.0;
  core::DBEXPAND();
  EXPECT_NEAR(core::DBSTRENGTH(2, a), end, 1e-9);
  EXPECT_NEAR(core::DBSTRENGTH(2, mid), middle - 100.0, 1e-9);
  // Every point of the first scan reads the jump as it now stands.
  const core::CondHeads heads;
  const core::SoHeadAt head = [&heads](int L, const core::cdouble& z) { return heads.head(L, z); };
  core::SoMeasuredList list;
  core::DBCONDITIONS(1, head, list);
  const auto record = std::find_if(list.begin(), list.end(),
                                   [](const core::SoMeasured& m) { return m.element == "DOUBLET 2"; });
  ASSERT_NE(record, list.end());
  ASSERT_GT(record->first.size(), 4u);
  for (const double u : record->first) {
    const auto [miss, at] = record->miss(u);
    EXPECT_NEAR(miss, jumpAcross(at, a, b), 0.02) << u;
  }
  const core::CondMissReport after = core::soConditionMisses();
  const auto named = std::find_if(after.misses.begin(), after.misses.end(),
                                  [](const core::CondMiss& m) { return m.element == "DOUBLET 2"; });
  ASSERT_NE(named, after.misses.end()) << console();
  EXPECT_GE(named->miss, jumpAcross(mid, a, b) / 1.5);
}

// A corner 2 m from a well: a control point a millimetre from the vertex missed by 92 m, and
// the iteration stopped as "repeating itself" with the heads right. It converges, and its heads
// are those of the same polygon with every side in fifteen.
TEST_F(CondMissTest, ACornerBesideAWellConvergesWithTheHeadsOfFinerSides) {
  const std::pair<double, double> corners[] = {
      {141.137, 8.961}, {-8.961, 141.137}, {-101.484, 36.069}, {48.614, -96.108}};
  const auto model = [&](int parts) {
    std::string out = "POLY / INPUT P0 / ";
    for (int i = 0; i < 4; ++i) {
      const auto [x0, y0] = corners[i];
      const auto [x1, y1] = corners[(i + 1) % 4];
      for (int k = 0; k < parts; ++k) {
        char row[64];
        std::snprintf(row, sizeof row, "%.6f %.6f / ", x0 + (x1 - x0) * k / parts,
                      y0 + (y1 - y0) * k / parts);
        out += row;
      }
    }
    return out + "RETU / AQUI / PERM 5 / THIC 20 / BASE 0 / POLY P0 / PERM 19.827 22.514 25 / "
                 "RETU / REFE / 3000 -200 40 / RETU / WELL / GIVE / 48.487 -94.112 100 0.2 / "
                 "RETU / GIVE / UNIF 1 0 / RETU / SOLV / STOP";
  };
  const core::cdouble probes[] = {{0, 0}, {47, -93}, {60, -80}, {48.5, -97}, {-50, 50}};
  runMain(commandLines(model(1)));
  EXPECT_EQ(console().find("REPEATS ITSELF"), std::string::npos) << console();
  EXPECT_EQ(console().find(core::kMissPrefix), std::string::npos) << console();
  std::vector<double> heads;
  for (const core::cdouble& z : probes) heads.push_back(core::SPHEADD(1, z));
  TearDown();
  SetUp();
  runMain(commandLines(model(15)));
  for (std::size_t k = 0; k < std::size(probes); ++k)
    EXPECT_NEAR(core::SPHEADD(1, probes[k]), heads[k], 1e-3);
}

// A river of straight legs and two quarter circles of radius 200 meeting at (0, 100), a well
// 5 m inside the bend, at order dof; the arcs cut at the angles `cuts` (degrees, from 180 down to
// 90 on the left, mirrored on the right).
std::string meander(int dof, const std::vector<double>& cuts = {}) {
  const auto at = [](double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    char row[64];
    std::snprintf(row, sizeof row, "%.5f %.5f", 200.0 * std::cos(a), -100.0 + 200.0 * std::sin(a));
    return std::string(row);
  };
  std::vector<double> left = {180.0};
  left.insert(left.end(), cuts.begin(), cuts.end());
  left.push_back(90.0);
  std::string arcs;
  for (std::size_t k = 0; k + 1 < left.size(); ++k)
    arcs += "CU / " + at((left[k] + left[k + 1]) / 2) + " / " + at(left[k + 1]) + " / ";
  for (std::size_t k = left.size() - 1; k > 0; --k)
    arcs += "CU / " + at(180.0 - (left[k] + left[k - 1]) / 2) + " / " + at(180.0 - left[k - 1]) + " / ";
  return "AQUI / PERM 20 / THIC 15 / BASE -20 / RETU / REFE / 0 1500 12 / RETU / WELL / GIVE / "
         "0 95 600 0.3 / RETU / STRI / OPEN / INPU RIVER / TIP / -200 -800 / -200 -500 / CU / "
         "-200 -300 / -200 -100 / " + arcs + "CU / 200 -300 / 200 -500 / TIP / 200 -800 / RETURN / "
         "RETU / CURE / LAYE 1 / DOF " + std::to_string(dof) + " / STRI RIVER / HEAD / "
         "boundary condition / -200 -800 10 1 / 200 -800 9 1 / return / RETU / SOLV / STOP";
}

// A string's remedy, followed, makes its miss smaller: a higher order where the order can still
// follow what bends the head, shorter elements next to a well nearer the element than its order
// follows (a river's bend 5 m from a well misses by more at DOF 12 than at DOF 8), shorter
// elements alone at the highest order.
TEST_F(CondMissTest, StringRemediesFollowedShrinkTheMiss) {
  struct Case {
    const char* name;
    std::string model, remedy, followed;
  };
  const std::string halves =
      "TIP / -40 0 / -20 0 / CU / -10 0 / 0 0 / CU / 10 0 / 20 0 / TIP / 40 0";
  const auto headString = [](double wellY, int dof, const std::string& elements) {
    char well[64];
    std::snprintf(well, sizeof well, "WELL / GIVE / 0 %g 300 0.3 / RETU / ", wellY);
    return kAquifer + well + "STRI / OPEN / INPU SK / " + elements +
           " / RETURN / RETU / CURE / LAYE 1 / DOF " + std::to_string(dof) +
           " / STRI SK / HEAD / boundary condition / -40 0 5 0.1 / return / RETU / SOLV / STOP";
  };
  const std::string whole = "TIP / -40 0 / 0 0 / TIP / 40 0";
  const Case cases[] = {
      {"river's bend 5 m from a well, DOF 4", meander(4), "SHORTER ELEMENTS NEXT TO THE WELL",
       meander(4, {93})},
      {"river's bend 5 m from a well, DOF 8", meander(8), "SHORTER ELEMENTS NEXT TO THE WELL",
       meander(8, {93})},
      {"river's bend 5 m from a well, DOF 12", meander(12), "SHORTER ELEMENTS NEXT TO THE WELL",
       meander(12, {93})},
      {"head string 3 m from a well, DOF 2", headString(3, 2, whole), "A HIGHER ORDER (DOF)",
       headString(3, 6, whole)},
      {"head string 1 m from a well, DOF 12", headString(1, 12, whole), "REMEDY: SHORTER ELEMENTS+++",
       headString(1, 12, halves)},
  };
  const auto largest = [this](const std::string& model) {
    TearDown();
    SetUp();
    runMain(commandLines(model));
    double worst = 0.0;
    for (const core::CondMiss& m : core::soConditionMisses().misses)
      if (m.element.find("STRING") != std::string::npos) worst = std::max(worst, m.miss);
    return worst;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double named = largest(c.model);
    EXPECT_NE(console().find(c.remedy), std::string::npos) << console();
    EXPECT_LT(largest(c.followed), 0.75 * named);
  }
}

// A no-flow string 1 m from a well lets water through beside the well: the amount named lies within
// a factor 1.5 of how far its heads beside the string lie from those of the same string cut into
// twenty elements (2.41 m at DOF 8, where the flow from a control point over T gave 1.19).
TEST_F(CondMissTest, NoFlowStringNamedWithTheHeadsItsLeakMoves) {
  using core::cdouble;
  // The string from (-100, 0) to (100, 0) as n straight elements at order dof.
  const auto model = [](int n, int dof) {
    std::string out =
        "AQUI / PERM 10 / THIC 10 / BASE 0 / RETU / REFE / 0 1000 25 / RETU / GIVE / UNIF 0.2 0 / "
        "RETU / WELL / GIVE / -40 -1 500 0.3 / RETU / STRI / OPEN / INPU R / ";
    for (int i = 0; i < n; ++i) {
      const double a = -100.0 + 200.0 * i / n, b = -100.0 + 200.0 * (i + 1) / n;
      char row[96];
      std::snprintf(row, sizeof row, "CU / %s%g 0 / %g 0 / ",
                    i == 0 ? "-100 0 / " : "", (a + b) / 2.0, b);
      out += row;
    }
    return out + "RETURN / RETU / CURE / LAYE 1 / DOF " + std::to_string(dof) +
           " / STRI R / IMPE / boundary condition / -100 0 0.5 / return / RETU / SOLV / STOP";
  };
  // Heads 2 cm to either side of the string, every half metre.
  const auto sides = [] {
    std::vector<double> h;
    for (int k = 1; k < 400; ++k)
      for (double y : {0.02, -0.02}) h.push_back(core::SPHEADD(1, cdouble(-100.0 + 0.5 * k, y)));
    return h;
  };
  for (int dof : {2, 8}) {
    SCOPED_TRACE(dof);
    TearDown();
    SetUp();
    runMain(commandLines(model(20, dof)));
    const std::vector<double> fine = sides();
    TearDown();
    SetUp();
    runMain(commandLines(model(2, dof)));
    const std::vector<double> coarse = sides();
    double truth = 0.0;
    for (std::size_t i = 0; i < fine.size(); ++i)
      truth = std::max(truth, std::fabs(coarse[i] - fine[i]));
    const core::CondMissReport r = core::soConditionMisses();
    ASSERT_EQ(r.misses.size(), 1u) << console();
    std::printf("DOF %d: named %.4g, heads beside it off by %.4g\n", dof, r.misses[0].miss, truth);
    EXPECT_GE(r.misses[0].miss, truth / 1.5);
    EXPECT_LE(r.misses[0].miss, truth * 1.5);
  }
}

// A no-flow string along a property polygon's side, through its corner (0, 0): the doublets' jumps
// differ there and the water circles the corner through the string. The amount named lies within
// a factor 1.5 of how far its heads beside the string lie from those of eight elements at DOF 8
// (taken pointwise 1 cm from the corner the flow gave 4274 where the heads are 39 m off), and
// the remedy, a node at the corner, meets the condition.
TEST_F(CondMissTest, NoFlowStringThroughAPolygonCornerNamedWithTheHeadsItMoves) {
  using core::cdouble;
  const auto model = [](const std::string& segments, int dof) {
    return "POLY / INPUT A / 0 0 / 100 0 / 100 100 / 0 100 / RETU / AQUI / PERM 10 / THIC 10 / "
           "BASE 0 / AUTO ON / ORDE 6 / OVER 4 / POLY A / PERM 50 50 50 / RETU / REFE / 1000 0 "
           "20 / RETU / GIVE / UNIF 1 0 / RETU / STRI / OPEN / INPU WALL / " +
           segments + "RETURN / RETU / CURE / DOF " + std::to_string(dof) +
           " / STRI WALL / IMPE / boundary condition / 0 -10 1 / return / RETU / SOLV / STOP";
  };
  std::string eight = "CU / 0 -50 / ";
  for (int y = -50; y < 30; y += 10)
    eight += std::string(y > -50 ? "CU / " : "") + "0 " + std::to_string(y + 5) + " / 0 " +
             std::to_string(y + 10) + " / ";
  // Heads 0.3 m to either side of the string, every half metre.
  const auto sides = [] {
    std::vector<double> h;
    for (int k = 0; k <= 160; ++k)
      for (double x : {0.3, -0.3}) h.push_back(core::SPHEADD(1, cdouble(x, -50.0 + 0.5 * k)));
    return h;
  };
  runMain(commandLines(model(eight, 8)));
  const std::vector<double> fine = sides();
  TearDown();
  SetUp();
  runMain(commandLines(model("CU / 0 -50 / 0 -10 / 0 30 / ", 4)));
  const std::vector<double> coarse = sides();
  double truth = 0.0;
  for (std::size_t i = 0; i < fine.size(); ++i)
    truth = std::max(truth, std::fabs(coarse[i] - fine[i]));
  const core::CondMissReport r = core::soConditionMisses();
  const auto wall = std::find_if(r.misses.begin(), r.misses.end(), [](const auto& m) {
    return m.element.rfind("NO-FLOW STRING", 0) == 0;
  });
  ASSERT_NE(wall, r.misses.end()) << console();
  std::printf("named %.4g, heads beside it off by %.4g\n", wall->miss, truth);
  EXPECT_GE(wall->miss, truth / 1.5);
  EXPECT_LE(wall->miss, truth * 1.5);
  EXPECT_EQ(wall->remedy, "A NODE AT THE PROPERTY POLYGON'S CORNER ON IT");
  // The remedy followed: a node at the corner.
  TearDown();
  SetUp();
  runMain(commandLines(model("TIP / 0 -50 / 0 -10 / TIP / 0 0 / TIP / 0 30 / ", 4)));
  for (const auto& m : core::soConditionMisses().misses)
    EXPECT_NE(m.element.rfind("NO-FLOW STRING", 0), 0u) << console();
}

// A line-sink beside wells misses most opposite a well: named there (within a tenth of its
// length) with an amount within a factor 1.5 of the largest miss of 4001 points along it.
TEST_F(CondMissTest, LineSinksBesideWellsNamedOppositeTheWell) {
  using core::cdouble;
  struct Case {
    const char* name;
    std::string wells, line;
    cdouble z1, z2;
    double head;
  };
  const std::string aquifer =
      "AQUI / PERM 10 / THIC 10 / BASE -20 / RETU / REFE / 0 2000 20 / RETU / ";
  const Case cases[] = {
      {"two wells 3 m off", "-60 3 300 0.3 / 60 3 300 0.3", "-200 0 200 0 22.3", {-200, 0},
       {200, 0}, 22.3},
      {"one well 3 m off", "-60 3 300 0.3", "-200 0 200 0 19.5", {-200, 0}, {200, 0}, 19.5},
      {"a well 1 m off a short one", "-40 -1 300 0.3", "-50 0 50 0 20", {-50, 0}, {50, 0}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(aquifer + "WELL / GIVE / " + c.wells + " / RETU / LINE / HEAD / " + c.line +
                  " / RETU / SOLV / STOP"));
    const core::CondMissReport r = core::soConditionMisses();
    const core::CondMiss* found = nullptr;
    for (const core::CondMiss& m : r.misses)
      if (m.element == "HEAD LINE-SINK 1") found = &m;
    ASSERT_NE(found, nullptr) << console();
    double truth = 0.0;
    cdouble where;
    for (int k = 0; k <= 4000; ++k) {
      const cdouble z = c.z1 + (0.01 + 0.98 * k / 4000.0) * (c.z2 - c.z1);
      const double d = headMiss(z, c.head);
      if (d > truth) truth = d, where = z;
    }
    std::printf("%s: named %.4g at (%g, %g), largest of 4001 points %.4g at (%g, %g)\n", c.name,
                found->miss, found->at.real(), found->at.imag(), truth, where.real(),
                where.imag());
    EXPECT_GE(found->miss, truth / 1.5);
    EXPECT_LE(found->miss, truth * 1.5);
    EXPECT_LE(std::abs(found->at - where), 0.1 * std::abs(c.z2 - c.z1));
  }
}

// A leaky wall's law bends most opposite a well beside it, between its control points: both
// scans take that point. The figures are the law's largest miss found by sampling the heads and
// discharges either side of the wall (1e-6 of it off) at 2000 points; before, the first case was
// named 0.318 elsewhere and the second not at all.
TEST_F(CondMissTest, LeakyWallsBesideWellsNamedOppositeTheWell) {
  using Case = BesideWell;
  const Case cases[] = {
      {"a well 0.7 m off, five control points",
       "AQUI / PERM 26 / THIC 14 / BASE -58 / RETU / REFE / -2465.644121 4349.781497 28 / RETU / "
       "DROO / CONT 5 / LEAK / 300 218 484 54 14.4 0.7 0.3 / RETU / "
       "WELL / GIVE / 300.833 213.215 549 0.3 / RETU",
       1.005, {302.84, 215.47}},
      {"a well 9 m off, two control points",
       "AQUI / PERM 27 / THIC 48 / BASE -11 / RETU / REFE / -4731.790411 1615.598807 18 / RETU / "
       "GIVE / UNIF 0.1 36 / RETU / DROO / CONT 2 / LEAK / 292 378 135 267 5.5 0.2 0.3 / RETU / "
       "WELL / GIVE / 228.548 376.858 700 0.3 / RETU",
       0.1416, {248.755, 347.424}},
  };
  expectNamedBesideWell(cases, "LEAKY WALL 1", 0.1);
}

// A crack beside a well: its flow law bends most near the well. Both scans take the point
// opposite it, and the first scan also those the well's distance on either side, where the flow
// along the crack the well draws is largest. The figures are the check's, within 0.1 % of the
// largest of 4001 points; with the opposite point alone, where the well draws no flow along the
// crack, the first two were named 3.417 and 5.948 and the small well's 0.0143 was not named at
// all (its first scan stayed below the share of the bound that starts the dense scan).
TEST_F(CondMissTest, CracksBesideWellsNamedOppositeTheWell) {
  using Case = BesideWell;
  const Case cases[] = {
      {"a well 0.6 m off, five control points",
       "AQUI / PERM 45 / THIC 14 / BASE -58 / RETU / REFE / -2465.644121 4349.781497 28 / RETU / "
       "DROO / CONT 5 / CRAC / -395 -186 -161 -246 1154 0.5 0.3 / RETU / "
       "WELL / GIVE / -348.504 -198.477 794 0.3 / RETU",
       4.077, {-348.891, -197.823}},
      {"a well 0.4 m off, seven control points",
       "AQUI / PERM 6 / THIC 14 / BASE -58 / RETU / REFE / -2465.644121 4349.781497 28 / RETU / "
       "DROO / CONT 7 / CRAC / 92 313 -29 327 1780 0.5 0.3 / RETU / "
       "WELL / GIVE / 9.169 322.215 513 0.3 / RETU",
       11.99, {8.847, 322.621}},
      {"a small well 0.55 m off, one control point",
       "AQUI / PERM 47 / THIC 48 / BASE -10 / RETU / REFE / 4986.953265 360.9669478 21 / RETU / "
       "DROO / CRAC / -318 372 -356 341 1588 0.6 0.3 / RETU / "
       "WELL / GIVE / -352.904 342.818 17 0.3 / RETU",
       0.01432, {-353.676, 342.896}},
  };
  expectNamedBesideWell(cases, "CRACK 1", 0.02);
}

// A multi-resistance VAREL holds the aquitard's heads at its control points as a resistance
// VAREL of the same law holds its own: the check's range of heads held, and so its bound, is
// one for both (the multi-resistance form once held none: range 0, bound 0.01, and named a miss
// of 0.012 that the resistance form's bound of 0.04 leaves).
TEST_F(CondMissTest, MultiResistanceVarelHoldsItsHeadsAsAResistanceVarel) {
  const std::string model =
      "POLY / INPUT V1 / 563 -322 / 766 -322 / 766 -31 / 563 -31 / RETU / "
      "AQUI / PERM 28 / THIC 14 / BASE -46 / RETU / REFE / -3475.538581 -3594.528004 22 / RETU / "
      "GIVE / UNIF 0.2 82 / RETU / ";
  const std::string well = "WELL / GIVE / 659.37 -212.87 595 0.3 / RETU / SOLV / STOP";
  const std::string forms[] = {
      model + "ATAR / POLY V1 / MRES / 664.5 -176.5 / 290 -100 / RETU / MFHE / 664.5 -176.5 / "
              "18 -100 / RETU / RETU / VARE / POLY V1 / MRES / 602 -259 / 709 -221 / 664 -117 / "
              "RETU / " + well,
      model + "VARE / POLY V1 / RESI / 602 -259 290 18 / 709 -221 290 18 / 664 -117 290 18 / "
              "RETU / " + well,
  };
  std::vector<core::CondMissReport> reports;
  for (const std::string& f : forms) {
    TearDown();
    SetUp();
    runMain(commandLines(f));
    reports.push_back(core::soConditionMisses());
  }
  EXPECT_NEAR(reports[0].range, 4.0, 1e-9);
  EXPECT_DOUBLE_EQ(reports[0].range, reports[1].range);
  EXPECT_DOUBLE_EQ(reports[0].bound, reports[1].bound);
  EXPECT_TRUE(reports[0].misses.empty()) << console();
}

// Where an element's first scan comes to its share of the bound but not to the bound, its dense
// scan sets the amount: a canal (a quarter of the bound) and a head line-sink (half of it) whose
// heads bend most beside the end of another line-sink, between their first-scan points, are named
// with the largest miss of 4001 points along them. Every head held lies within 7 cm of 20: the
// bound is 1 cm.
TEST_F(CondMissTest, DenseScanFromTheShareOfTheBound) {
  using core::cdouble;
  const std::string aquifer =
      "AQUI / PERM 10 / THIC 10 / BASE -20 / RETU / REFE / 0 2000 20 / RETU / LINE / HEAD / ";
  struct Case {
    const char* name;
    std::string model;
    std::string element;
    double share;
    bool canal;
  };
  const Case cases[] = {
      {"canal of CONT 2, a line-sink ending 2 m off it",
       aquifer + "-70 2 -70 60 19.93 / RETU / DROO / CONT 2 / CANA / -100 0 100 0 20 / RETU / "
                 "SOLV / STOP",
       "CANAL 1", 0.25, true},
      {"head line-sink, another ending 1 m off it",
       aquifer + "-100 0 100 0 20 / -40 1 -40 60 19.96 / RETU / SOLV / STOP", "HEAD LINE-SINK 1",
       0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(c.model));
    const core::CondMissReport r = core::soConditionMisses();
    ASSERT_NEAR(r.bound, 0.01, 1e-12);
    // The element's record as the check takes it, with the check's heads.
    const core::CondHeads heads;
    const core::SoHeadAt head = [&heads](int L, const cdouble& z) { return heads.head(L, z); };
    core::SoMeasuredList list;
    (c.canal ? core::DRCONDITIONS : core::LSCONDITIONS)(1, head, list);
    const core::SoMeasured* m = nullptr;
    for (const core::SoMeasured& e : list)
      if (e.element == c.element) m = &e;
    ASSERT_NE(m, nullptr);
    double first = 0.0, truth = 0.0;
    cdouble where;
    for (const double t : m->first) first = std::max(first, m->miss(t).first);
    for (int k = 0; k <= 4000; ++k) {
      const auto [miss, z] = m->miss(0.001 + 0.998 * k / 4000.0);
      if (miss > truth) truth = miss, where = z;
    }
    std::printf("%s: first scan %.4g, largest %.4g at (%g, %g)\n", c.name, first, truth,
                where.real(), where.imag());
    // The first scan at the share of the bound or above, below twice the share; the miss beyond.
    ASSERT_GE(first, c.share * r.bound);
    ASSERT_LT(first, 2.0 * c.share * r.bound);
    ASSERT_GT(truth, 1.25 * r.bound);
    const core::CondMiss* found = nullptr;
    for (const core::CondMiss& e : r.misses)
      if (e.element == c.element) found = &e;
    ASSERT_NE(found, nullptr) << console();
    EXPECT_GE(found->miss, truth / 1.1);
    EXPECT_LE(found->miss, truth * 1.01);
    EXPECT_LT(std::abs(found->at - where), 5.0);
  }
}

// A VAREL resistance element holds its law (leakage = (head - 5) / 100) at its control points
// only: the lake of seven points is named with the head change its misses make, within 1.5x of
// how far its heads lie from the same lake at a lattice of 40 m, and more control points make it
// smaller.
TEST_F(CondMissTest, VarelLawMeasuredOverItsPolygon) {
  // The heads on a 10 m lattice inside the octagon (its sides lie 277.16 from its centre).
  const auto heads = [] {
    std::vector<double> h;
    for (int i = -28; i <= 28; ++i)
      for (int j = -28; j <= 28; ++j) {
        const core::cdouble z(10.0 * i, 10.0 * j);
        bool inside = true;
        for (int k = 0; k < 8; ++k)
          inside = inside && (z * std::polar(1.0, -(k + 0.5) * std::numbers::pi / 4)).real() <
                                 0.99 * 277.164;
        if (inside) h.push_back(core::SPHEADD(1, z));
      }
    return h;
  };
  const auto lattice = [](double spacing) {
    std::vector<std::pair<double, double>> out;
    for (int i = -8; i <= 8; ++i)
      for (int j = -8; j <= 8; ++j) {
        const double x = spacing * i + 0.37 * j, y = spacing * j + 0.23 * i;
        if (std::hypot(x, y) <= 265.0) out.emplace_back(x, y);
      }
    return out;
  };
  runMain(commandLines(lake(kLake7)));
  const std::string text = console();
  EXPECT_NE(text.find(std::string(core::kMissPrefix) + "VAREL POLYGON LAKE, LAYER 1"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("MORE CONTROL POINTS OVER THE POLYGON"), std::string::npos);
  core::CondMissReport r = core::soConditionMisses();
  ASSERT_EQ(r.misses.size(), 1u);
  const double coarse = r.misses[0].miss;
  const std::vector<double> h7 = heads();
  TearDown();
  SetUp();
  runMain(commandLines(lake(lattice(40.0))));
  const std::vector<double> hfine = heads();
  ASSERT_EQ(h7.size(), hfine.size());
  double truth = 0.0;
  for (std::size_t k = 0; k < h7.size(); ++k) truth = std::max(truth, std::fabs(h7[k] - hfine[k]));
  std::printf("lake of 7 points: named %.4g, heads within %.4g of a 40 m lattice\n", coarse, truth);
  EXPECT_GE(coarse, truth / 1.5);
  EXPECT_LE(coarse, truth * 1.5);
  TearDown();
  SetUp();
  const auto points = lakeLattice();
  runMain(commandLines(lake(points)));
  r = core::soConditionMisses();
  double fine = 0.0;
  for (const core::CondMiss& m : r.misses) fine = std::max(fine, m.miss);
  std::printf("lake of %zu points: named %.4g\n", points.size(), fine);
  EXPECT_LT(fine, 0.75 * coarse);
}

// An area element's miss is named as the head change that leaking by its law everywhere makes:
// within 1.5x of how far its heads lie from 8 x 8 elements in its place (on a 10 m lattice over
// it, in every layer), whether a well lies far, inside or in the layer below.
TEST_F(CondMissTest, AreaElementAmountsAreTheHeadsOfFinerElements) {
  const std::string twoLayers =
      "AQUI / LAYE 1 / PERM 10 / THIC 30 / BASE 20 / LAYE 2 / PERM 10 / THIC 10 / BASE 0 / RETU / "
      "REFE / LAYE 1 / 1900 -100 45 / LAYE 2 / 1900 -100 45 / RETU / ";
  struct Case {
    const char* name;
    std::string model;  // up to the elements
    std::string kind;   // the area elements' module line
    std::string values;
    int layers;
    core::cdouble well;  // no lattice point within a metre of it
  };
  const Case cases[] = {
      {"resistance, uniform flow", kAquifer, "RESI", "100 5", 1, {1e9, 0}},
      {"resistance, a well at its control point", kAquifer + well(0), "RESI", "100 5", 1, {0, 0}},
      {"multi-resistance, a well inside", kAquifer + "WELL / GIVE / 30 -20 300 0.3 / RETU / ",
       "MRES", "100 200 6 5 7", 1, {30, -20}},
      {"leaky, a well in the layer below at its corner",
       twoLayers + "WELL / LAYE 2 / GIVE / 99 99 500 0.3 / RETU / ", "LAYE 1 / LEAK", "20", 2,
       {99, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto heads = [this, &c](int n) {
      runMain(commandLines(c.model + "AREL / " + c.kind + " / " + squares(n, c.values) +
                    "RETU / SOLV / STOP"));
      std::vector<double> h;
      for (int L = 1; L <= c.layers; ++L)
        for (int i = 0; i <= 20; ++i)
          for (int j = 0; j <= 20; ++j) {
            const core::cdouble z(-100.0 + 10.0 * i, -100.0 + 10.0 * j);
            if (std::abs(z - c.well) > 1.0) h.push_back(core::SPHEADD(L, z));
          }
      return h;
    };
    TearDown();
    SetUp();
    const std::vector<double> coarse = heads(1);
    const core::CondMissReport r = core::soConditionMisses();
    ASSERT_EQ(r.misses.size(), 1u) << console();
    TearDown();
    SetUp();
    const std::vector<double> fine = heads(8);
    double truth = 0.0;
    for (std::size_t k = 0; k < coarse.size(); ++k)
      truth = std::max(truth, std::fabs(coarse[k] - fine[k]));
    std::printf("%s: named %.4g, heads within %.4g of 8 x 8 elements\n", c.name,
                r.misses[0].miss, truth);
    EXPECT_GE(r.misses[0].miss, truth / 1.5);
    EXPECT_LE(r.misses[0].miss, truth * 1.5);
  }
}

// An area element is measured over its whole area: typed from any corner it is named alike, with
// the same amount at the same place.
TEST_F(CondMissTest, AreaElementsAlikeFromEveryCorner) {
  const char* orders[] = {"10 -100 210 -100 210 100 10 100", "210 100 10 100 10 -100 210 -100",
                          "210 -100 210 100 10 100 10 -100", "10 100 10 -100 210 -100 210 100"};
  std::vector<core::CondMiss> found;
  for (const char* corners : orders) {
    SCOPED_TRACE(corners);
    TearDown();
    SetUp();
    runMain(commandLines(kAquifer + "WELL / GIVE / 0 0 300 0.3 / RETU / AREL / RESI / " + corners +
                  " 100 5 / RETU / SOLV / STOP"));
    EXPECT_EQ(countIn(console(), "AREA ELEMENT 1, LAYER 1"), 1) << console();
    const core::CondMissReport r = core::soConditionMisses();
    ASSERT_EQ(r.misses.size(), 1u);
    found.push_back(r.misses[0]);
  }
  for (const core::CondMiss& m : found) {
    EXPECT_NEAR(m.miss, found[0].miss, 1e-3 * found[0].miss);
    EXPECT_LT(std::abs(m.at - found[0].at), 1.0);
  }
}

// The check names the misses of each solve command once: SOLV iterates up to three times, a
// second SOLV names them again; a time-stepping solve names them at every step.
TEST_F(CondMissTest, OnceForEverySolveCommand) {
  const std::string model = kAquifer +
                            "WELL / GIVE / 0 0.5 300 0.3 / RETU / DROO / CONT 8 / DRAI / "
                            "-40 0 40 0 / RETU / SOLV / SOLV / ";
  runMain(commandLines(model + "STOP"));
  EXPECT_EQ(countIn(console(), core::kMissPrefix), 2) << console();
  TearDown();
  SetUp();
  runMain(commandLines(model + "TSTE 1 / NSTE 3 / TSOL / 0.05 3 / 0.05 3 / 0.05 3 / STOP"));
  EXPECT_EQ(countIn(console(), core::kMissPrefix), 5) << console();
}

// The check reads the model: the heads and the misses are those of the solve, and measuring
// twice gives the same figures.
TEST_F(CondMissTest, MeasuresWithoutChangingTheModel) {
  runMain(commandLines(kAquifer +
                "WELL / GIVE / 0 0.5 300 0.3 / RETU / DROO / CONT 8 / DRAI / -40 0 40 0 / RETU "
                "/ SOLV / STOP"));
  const core::CondMissReport a = core::soConditionMisses();
  const core::CondMissReport b = core::soConditionMisses();
  ASSERT_EQ(a.misses.size(), 1u);
  ASSERT_EQ(b.misses.size(), 1u);
  EXPECT_EQ(a.misses[0].miss, b.misses[0].miss);
  EXPECT_EQ(a.range, b.range);
  EXPECT_NEAR(a.misses[0].miss, 2.897, 5e-3);  // at (37, 0), 3 m from the end
  // The bound: a share of the heads held (the drain's 1.832 and the reference's 0), at least of
  // the floor.
  EXPECT_NEAR(a.bound, core::kMissShare * std::max(a.range, core::kMissFloor), 1e-12);
}

// Without superblocks the check sums the line-sinks itself, far ones by their far-field form:
// on a lattice of head line-sinks of many lengths and directions, among given wells, each miss it
// names is the head the superposition gives there less the element's head, and the heads of the
// model are the same after the check.
TEST_F(CondMissTest, LineSinksSummedByTheCheckGiveTheSuperpositionsHeads) {
  std::string model =
      kAquifer + "WELL / GIVE / 35 60 200 0.3 / 400 -20 -150 0.3 / RETU / LINE / HEAD / ";
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      const double x = 120.0 * i, y = 110.0 * j, len = 20.0 + 13.0 * ((i * 7 + j * 3) % 6);
      const double a = 0.45 * (i + 2 * j);
      char row[96];
      std::snprintf(row, sizeof row, "%.3f %.3f %.3f %.3f %.2f / ", x, y, x + len * std::cos(a),
                    y + len * std::sin(a), 20.0 - 0.5 * i - 0.3 * j);
      model += row;
    }
  }
  runMain(commandLines(model + "RETU / SOLV / STOP"));
  ASSERT_EQ(core::LSNUMBER(), 36);
  const core::cdouble probe(250.0, 170.0);
  const double before = core::SPHEADD(1, probe);
  const core::CondMissReport r = core::soConditionMisses();
  EXPECT_EQ(core::SPHEADD(1, probe), before);
  int measured = 0;
  for (const core::CondMiss& m : r.misses) {
    if (m.element.rfind("HEAD LINE-SINK ", 0) != 0) continue;
    const int n = std::stoi(m.element.substr(15));
    SCOPED_TRACE(m.element);
    EXPECT_NEAR(m.miss, std::fabs(core::SPHEADD(1, m.at) - core::LSDATA.LSHEAD[n]), 1e-4);
    ++measured;
  }
  EXPECT_GE(measured, 5);
}

// A regional model, large enough that the check gathers its line-sinks and wells into cells and
// takes far cells by their expansions: given and head wells, a lattice of head line-sinks, a
// drain beside a well and a polygon at order 2 without overspecification. The check names the
// same elements at the same places whether it takes far cells by their expansions, sums every
// element one by one or leaves all to the superposition. Heads and misses agree with the sum one by one within
// kCellTol (the expansions' tails, below 2e-8 of the strengths); with the superposition within
// kSumTol, its single-precision sums of single-precision terms (seen: 1.2e-4 m on heads near 20
// m, 2.5e-5 m on misses; the check summed in double before it took cells).
TEST_F(CondMissTest, FastHeadsAgreeWithTheSumsOneByOne) {
  constexpr double kCellTol = 1e-6, kSumTol = 3e-4;  // metres; the smallest bound is 0.01 m
  std::string model = kPolygon +
                      "AUTO ON / ORDE 2 / OVER 1 / POLY P0 / PERM -556.5 629.5 1 / RETU / REFE / -159.2212181 "
                      "4997.464217 22 / RETU / GIVE / UNIF 0.4 284 / RETU / WELL / GIVE / ";
  char row[128];
  std::vector<core::cdouble> wells;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j) {
      const double x = -1400.0 + 530.0 * i + 17.0 * (j % 3), y = -900.0 + 610.0 * j + 11.0 * i;
      std::snprintf(row, sizeof row, "%.2f %.2f %.1f 0.3 / ", x, y, 40.0 + 15.0 * ((i + j) % 4));
      model += row;
      wells.emplace_back(x, y);
    }
  model += "312 1500.5 120 0.3 / HEAD / 900 -300 21 0.3 / RETU / LINE / HEAD / ";
  int lineSinks = 0;
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) {
      const double x = -1500.0 + 300.0 * i + 45.0, y = -1000.0 + 300.0 * j + 80.0;
      if (x > -760.0 && x < -350.0 && y > 370.0 && y < 890.0) continue;  // clear of the polygon
      const double a = 0.41 * (i * 11 + j), len = 30.0 + 7.0 * ((i + 2 * j) % 5);
      std::snprintf(row, sizeof row, "%.3f %.3f %.3f %.3f %.3f / ", x, y, x + len * std::cos(a),
                    y + len * std::sin(a), 21.5 - 0.0004 * x + 0.0002 * y);
      model += row;
      ++lineSinks;
    }
  model += "RETU / DROO / CONT 8 / DRAI / 260 1500 340 1500 / RETU / SOLV / STOP";
  runMain(commandLines(model));
  ASSERT_EQ(core::LSNUMBER(), lineSinks);
  ASSERT_EQ(countIn(console(), "SOLVING"), 2) << console();

  const auto report = [](core::CondSum sum) {
    core::condMissSum = sum;
    const core::CondMissReport r = core::soConditionMisses();
    core::condMissSum = core::CondSum::Cells;
    return r;
  };
  const core::CondMissReport fast = report(core::CondSum::Cells);
  for (const auto& [other, tol] : {std::pair{core::CondSum::Elements, kCellTol},
                                   std::pair{core::CondSum::Superposition, kSumTol}}) {
    SCOPED_TRACE(other == core::CondSum::Elements ? "one by one" : "superposition");
    const core::CondMissReport direct = report(other);
    // An element whose miss lies within the tolerance of the bound may be named by one sum
    // and not the other; every other element is named by both, at the same place.
    const auto near = [&](double miss) { return std::fabs(miss - fast.bound) <= tol; };
    const auto find = [](const core::CondMissReport& r, const std::string& e) {
      for (const core::CondMiss& m : r.misses)
        if (m.element == e) return &m;
      return static_cast<const core::CondMiss*>(nullptr);
    };
    for (const core::CondMiss& d : direct.misses) {
      if (!near(d.miss)) {
        EXPECT_NE(find(fast, d.element), nullptr) << d.element;
      }
    }
    bool drain = false, doublet = false;
    for (const core::CondMiss& f : fast.misses) {
      SCOPED_TRACE(f.element);
      const core::CondMiss* d = find(direct, f.element);
      if (d == nullptr) {
        EXPECT_TRUE(near(f.miss)) << f.miss;
        continue;
      }
      // The dense scan's steps follow the heads: alike where the sums agree to 1e-6; the
      // superposition's rounding may lead them to another point of nearly the same miss.
      if (other == core::CondSum::Elements) {
        EXPECT_LE(std::abs(f.at - d->at), 0.05);
      }
      EXPECT_NEAR(f.miss, d->miss, other == core::CondSum::Elements ? tol : 2 * tol);
      drain |= f.element.rfind("DRAIN", 0) == 0;
      doublet |= f.element.rfind("DOUBLET", 0) == 0;
    }
    EXPECT_TRUE(drain && doublet) << "the model no longer misses where it should";
    EXPECT_NEAR(fast.range, direct.range, tol);
  }

  // Heads over the model and past it, round the well rims and along the line-sinks.
  std::vector<core::cdouble> points;
  for (int i = 0; i <= 40; ++i)
    for (int j = 0; j <= 40; ++j) points.emplace_back(-3000.0 + 150.0 * i, -2500.0 + 140.0 * j);
  for (const core::cdouble& w : wells)
    for (const double r : {0.3, 0.31, 2.0}) points.push_back(w + core::cdouble(r, 0.0));
  for (int n = 1; n <= core::LSNUMBER(); ++n)
    for (const double t : {0.25, 0.5, 0.75}) {
      const core::cdouble z1(core::LSDATA.LSZ1[n].real(), core::LSDATA.LSZ1[n].imag());
      const core::cdouble z2(core::LSDATA.LSZ2[n].real(), core::LSDATA.LSZ2[n].imag());
      points.push_back(z1 + t * (z2 - z1));
    }
  std::vector<double> fastHeads;
  {
    const core::CondHeads heads;
    for (const core::cdouble& z : points) fastHeads.push_back(heads.head(1, z));
  }
  core::condMissSum = core::CondSum::Elements;
  const core::CondHeads oneByOne;
  core::condMissSum = core::CondSum::Cells;
  double worst[2] = {0.0, 0.0};
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double d[2] = {std::fabs(fastHeads[k] - oneByOne.head(1, points[k])),
                         std::fabs(fastHeads[k] - core::SPHEADD(1, points[k]))};
    EXPECT_LE(d[0], kCellTol) << points[k];
    EXPECT_LE(d[1], kSumTol) << points[k];
    worst[0] = std::max(worst[0], d[0]), worst[1] = std::max(worst[1], d[1]);
  }
  std::printf("largest differences of %zu heads: %.3g m one by one, %.3g m superposition\n",
              points.size(), worst[0], worst[1]);
}

// The dense scan finds the largest miss along an element to a small part of its samples' spacing,
// whether it lies between samples, at an end or at a knot, and its search stops within a few
// misses where the largest is smooth or at an end.
TEST(CondDenseAlongTest, FindsTheLargestMissInAFewSteps) {
  struct Case {
    const char* name;
    std::vector<double> knots;
    std::function<double(double)> miss;
    double at, largest;
  };
  const Case cases[] = {
      {"smooth, between samples", {0.0, 1.0}, [](double t) { return 1.0 - (t - 0.37) * (t - 0.37); },
       0.37, 1.0},
      {"narrow, between samples", {0.0, 1.0},
       [](double t) { return std::exp(-std::pow((t - 0.53) / 0.05, 2)); }, 0.53, 1.0},
      {"at an end", {0.01, 0.99}, [](double t) { return 2.0 - t; }, 0.01, 1.99},
      {"at a knot, a kink", {0.0, 0.4, 1.0}, [](double t) { return 1.0 - std::fabs(t - 0.4); },
       0.4, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int misses = 0;
    const core::CondLargest m = core::condDenseAlong(c.knots, [&](double t) {
      ++misses;
      return std::pair{c.miss(t), core::cdouble(t, 0.0)};
    });
    EXPECT_NEAR(m.miss, c.largest, 1e-4 * c.largest);
    EXPECT_NEAR(m.at.real(), c.at, 0.01);
    const int samples =
        static_cast<int>(c.knots.size() + core::kDenseSamples * (c.knots.size() - 1));
    EXPECT_LE(misses - samples, 10);
  }
}

}  // namespace

