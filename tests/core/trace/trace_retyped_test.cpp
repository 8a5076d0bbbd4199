// A property typed again for a polygon takes effect whichever way it is typed again: in the
// same AQUIFER visit, in a later one, or after a solve. The tracer's travel time and the heads
// are those of the model that holds the last value alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/trace/trdata.h"
#include "core/trace/trpath.h"
#include "core/testreset.h"
#include "core/trace/trace_fixture.h"

using namespace core;

namespace {

enum class Again { None, SameVisit, NextVisit, AfterSolve };

struct Retyped {
  const char* name;
  Again again;
};

const Retyped kWays[] = {
    {"typed once", Again::None},
    {"again in the same visit", Again::SameVisit},
    {"again in a second visit", Again::NextVisit},
    {"again after a solve", Again::AfterSolve},
};

// Strip S (0 < x < 100) in uniform flow 1 along x (k 10, H 10, base 0, porosity 0.25 outside).
// first: the line typed first for the strip (or none); last: the value that must hold.
std::vector<std::string> stripModel(Again again, const std::string& first,
                                    const std::string& last) {
  std::vector<std::string> lines = {"poly", "input S", "0 -1000", "100 -1000", "100 1000",
                                    "0 1000", "retu", "aqui", "perm 10", "thic 10", "base 0",
                                    "poro 0.25", "poly S"};
  const std::vector<std::string> rest = {"refe", "1000 0 20", "retu", "give", "unif 1 0",
                                         "retu", "wind -500 -1500 500 1500"};
  switch (again) {
    case Again::None:
      lines.insert(lines.end(), {last, "retu"});
      lines.insert(lines.end(), rest.begin(), rest.end());
      break;
    case Again::SameVisit:
      lines.insert(lines.end(), {first, last, "retu"});
      lines.insert(lines.end(), rest.begin(), rest.end());
      break;
    case Again::NextVisit:
      lines.insert(lines.end(), {first, "retu", "aqui", "poly S", last, "retu"});
      lines.insert(lines.end(), rest.begin(), rest.end());
      break;
    case Again::AfterSolve:
      lines.insert(lines.end(), {first, "retu"});
      lines.insert(lines.end(), rest.begin(), rest.end());
      lines.insert(lines.end(), {"solv", "aqui", "poly S", last, "retu"});
      break;
  }
  lines.push_back("solv");
  return lines;
}

}  // namespace

class TraceRetypedTest : public TraceTestBase {};

// Porosity 0.1 in the strip after 0.25: from x = -200 over 400 m the time is
// 0.25 x 10 x 300 + 0.1 x 10 x 100 = 850 (n H L / Q0 by parts).
TEST_F(TraceRetypedTest, PorosityTypedAgainSetsTheTravelTime) {
  for (const Retyped& w : kWays) {
    SCOPED_TRACE(w.name);
    resetCoreForTest();
    host().stopRequested = false;
    model(stripModel(w.again, "poro 50 0 0.25", "poro 50 0 0.1"));
    EXPECT_FLOAT_EQ(AQPOROR4(1, cfloat(50.0f, 0.0f)), 0.1f);
    TRSETDEFSTEPS();
    TRDATA.LMAXDIST = LTRUE;
    TRDATA.MAXDIST = 400.0f;
    float x = -200.0f, y = 0.0f, z = 5.0f, s = 0.0f, dist = 0.0f, time = 0.0f, conc = 1.0f;
    TRPATHLINE(x, y, z, s, dist, time, conc);
    EXPECT_NEAR(x, 200.0f, 1e-3f);
    EXPECT_NEAR(time, 850.0f, 0.005f * 850.0f);
  }
}

// Each property that enters the heads, typed again in each way: the heads equal those of the
// model typed once with the last value.
TEST_F(TraceRetypedTest, PropertyTypedAgainSetsTheHeads) {
  struct Property {
    const char* first;
    const char* last;
  };
  const Property properties[] = {
      {"perm 50 0 100", "perm 50 0 3"},
      {"thic 50 0 30", "thic 50 0 6"},
      {"base 50 0 -15", "base 50 0 4"},
  };
  const cdouble points[] = {{50, 0}, {50, 300}, {-100, 20}, {250, -40}};
  for (const Property& p : properties) {
    resetCoreForTest();
    host().stopRequested = false;
    model(stripModel(Again::None, "", p.last));
    double expected[std::size(points)];
    for (std::size_t k = 0; k < std::size(points); ++k) expected[k] = SPHEADD(1, points[k]);
    for (const Retyped& w : kWays) {
      if (w.again == Again::None) continue;
      SCOPED_TRACE(std::string(p.last) + ", " + w.name);
      resetCoreForTest();
      host().stopRequested = false;
      model(stripModel(w.again, p.first, p.last));
      for (std::size_t k = 0; k < std::size(points); ++k)
        EXPECT_NEAR(SPHEADD(1, points[k]), expected[k], 1e-6) << points[k];
    }
  }
}
