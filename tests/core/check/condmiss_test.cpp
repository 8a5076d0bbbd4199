// The check after a solve command: elements that miss their conditions between control points
// are named, models that hold them are not.
#include "core/check/condmiss.h"

#include <gtest/gtest.h>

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(lines(c.model));
    EXPECT_EQ(count(console(), "SOLVING"), 2) << "the model did not solve";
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(lines(c.model));
    const std::string text = console();
    EXPECT_EQ(count(text, core::kMissPrefix), c.messages) << text;
    for (const std::string& s : c.named) EXPECT_NE(text.find(s), std::string::npos) << s;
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
