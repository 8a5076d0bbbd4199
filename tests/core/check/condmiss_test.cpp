// The check after a solve command: elements that miss their conditions between control points
// are named, models that hold them are not.
#include "core/check/condmiss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "support/core_fixture.h"

namespace {

// Command lines written as the issue writes them: one command a line where separated by " / ".
std::vector<std::string> lines(const std::string& model) {
  std::vector<std::string> out;
  std::stringstream in(model);
  std::string line;
  while (std::getline(in, line, '/')) {
    const auto a = line.find_first_not_of(' '), b = line.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? std::string() : line.substr(a, b - a + 1));
  }
  return out;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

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

class CondMissTest : public CoreTest {};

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
      {"short head line-sink", kAquifer + "LINE / HEAD / -2 0 2 0 5 / RETU / SOLV / STOP"},
      {"polygon side at order 6", kPolygon + "ORDE 6 / " + kPolygonRest},
      {"polygon side at order 3", kPolygon + "ORDE 3 / " + kPolygonRest},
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
      {"leaky area elements of 50 m, a pumping well 300 m away",
       kTwoLayers + "WELL / GIVE / 400 50 300 0.3 / RETU / AREL / LEAK / " + squares(4, "200") +
           "RETU / SOLV / STOP"},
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
    runMain(lines(c.model));
    EXPECT_GE(count(console(), "SOLVING"), 2) << "the model did not solve";  // more: iterated
    EXPECT_EQ(count(console(), core::kMissPrefix), 0) << console();
  }
}

// Models that miss a condition: the element is named once per solve command, with where, how
// much and the remedy.
TEST_F(CondMissTest, ElementsThatMissAreNamedWithTheirRemedy) {
  struct Case {
    const char* name;
    std::string model;
    std::vector<std::string> named;  // texts the message holds
    int messages;                    // elements named
  };
  const Case cases[] = {
      {"drain beside a pumping well",
       kAquifer + "WELL / GIVE / 0 0.5 300 0.3 / RETU / DROO / CONT 8 / DRAI / -40 0 40 0 / RETU "
                  "/ SOLV / STOP",
       {"DRAIN 1, LAYER 1", "HEAD ALONG IT OFF BY 2.449 AT (35, 0)", "MORE CONTROL POINTS (CONT)"},
       1},
      {"polygon sides at the default order",
       kPolygon + kPolygonRest,
       {"DOUBLET 1, LAYER 1", "DOUBLET 3, LAYER 1", "HEAD ACROSS THE SIDE OFF BY 0.1988",
        "A HIGHER ORDER (ORDE)"},
       2},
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
       {"CRACK 1, LAYER 1", "FLOW ALONG IT (AS A HEAD) OFF BY 0.1921 AT (19.96, 0)",
        "MORE CONTROL POINTS (CONT)"},
       1},
      {"leaky wall 3 m from a pumping well",
       kAquifer + well(3) + "DROO / CONT 3 / LEAK / -40 0 40 0 50 0.1 0.3 / RETU / SOLV / STOP",
       {"LEAKY WALL 1, LAYER 1", "FLOW THROUGH IT (AS A HEAD) OFF BY 1.55 AT (-19.96, 0)",
        "MORE CONTROL POINTS (CONT)"},
       1},
      {"one resistance area element of 200 m in uniform flow",
       kAquifer + "AREL / RESI / " + squares(1, "100 5") + "RETU / SOLV / STOP",
       {"AREA ELEMENT 1, LAYER 1", "HEAD OVER IT OFF BY 0.08641 AT (-50, -50)",
        "SMALLER AREA ELEMENTS"},
       1},
      {"one leaky area element of 200 m, a pumping well 300 m away",
       kTwoLayers + "WELL / GIVE / 400 50 300 0.3 / RETU / AREL / LEAK / " + squares(1, "50") +
           "RETU / SOLV / STOP",
       {"AREA ELEMENT 1, LAYER 1", "HEAD ACROSS THE BED OFF BY 0.3375 AT (50, -50)",
        "SMALLER AREA ELEMENTS"},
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
    runMain(lines(c.model));
    const std::string text = console();
    EXPECT_EQ(count(text, core::kMissPrefix), c.messages) << text;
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
  };
  // The family's largest miss, named or not.
  const auto largest = [this](const std::string& model, const std::string& family) {
    TearDown();
    SetUp();
    runMain(lines(model));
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

// The check names the misses of each solve command once: SOLV iterates up to three times, a
// second SOLV names them again; a time-stepping solve names them at every step.
TEST_F(CondMissTest, OnceForEverySolveCommand) {
  const std::string model = kAquifer +
                            "WELL / GIVE / 0 0.5 300 0.3 / RETU / DROO / CONT 8 / DRAI / "
                            "-40 0 40 0 / RETU / SOLV / SOLV / ";
  runMain(lines(model + "STOP"));
  EXPECT_EQ(count(console(), core::kMissPrefix), 2) << console();
  TearDown();
  SetUp();
  runMain(lines(model + "TSTE 1 / NSTE 3 / TSOL / 0.05 3 / 0.05 3 / 0.05 3 / STOP"));
  EXPECT_EQ(count(console(), core::kMissPrefix), 5) << console();
}

// The check reads the model: the heads and the misses are those of the solve, and measuring
// twice gives the same figures.
TEST_F(CondMissTest, MeasuresWithoutChangingTheModel) {
  runMain(lines(kAquifer +
                "WELL / GIVE / 0 0.5 300 0.3 / RETU / DROO / CONT 8 / DRAI / -40 0 40 0 / RETU "
                "/ SOLV / STOP"));
  const core::CondMissReport a = core::soConditionMisses();
  const core::CondMissReport b = core::soConditionMisses();
  ASSERT_EQ(a.misses.size(), 1u);
  ASSERT_EQ(b.misses.size(), 1u);
  EXPECT_EQ(a.misses[0].miss, b.misses[0].miss);
  EXPECT_EQ(a.range, b.range);
  EXPECT_NEAR(a.misses[0].miss, 2.449, 5e-4);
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
  runMain(lines(model + "RETU / SOLV / STOP"));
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

}  // namespace
