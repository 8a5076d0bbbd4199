// Every solver family names what the condition check measures of it: a table that leaves one
// out, or names one without a measure or a reason, fails the contract; and the check measures
// every family so named, in a model that holds them all.
#include "core/solver/contract.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/check/condmiss.h"
#include "core/elements/superposition.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

void measure(int&) {}
void other(int&) {}

using Measure = SoConditionMeasure<void (*)(int&)>;

constexpr Measure kEvery[] = {
    {SOFML, measure}, {SOFCU, measure}, {SOFRF, nullptr, "held at its one point"},
    {SOFWL, other},   {SOFLS, other},   {SOFAR, measure},
    {SOFDR, other},   {SOFDB, other},   {SOFTEST, nullptr, "the test's"},
};
static_assert(soMeasuresEveryFamily(kEvery));

// The family after the last of a table that stops short: a new family appended to SoFamily.
constexpr Measure kShort[] = {
    {SOFML, measure}, {SOFCU, measure}, {SOFRF, nullptr, "held at its one point"},
    {SOFWL, other},   {SOFLS, other},   {SOFAR, measure},
    {SOFDR, other},   {SOFDB, other},
};
// A family with an empty reason and no measure.
constexpr Measure kUnmeasured[] = {
    {SOFML, measure}, {SOFCU, measure}, {SOFRF, nullptr, ""},
    {SOFWL, other},   {SOFLS, other},   {SOFAR, measure},
    {SOFDR, other},   {SOFDB, other},   {SOFTEST, nullptr, "the test's"},
};
constexpr Measure kNoReason[] = {
    {SOFML, measure}, {SOFCU, measure}, {SOFRF, nullptr, nullptr},
    {SOFWL, other},   {SOFLS, other},   {SOFAR, measure},
    {SOFDR, other},   {SOFDB, other},   {SOFTEST, nullptr, "the test's"},
};
// Two families swapped: line-sinks measured as wells and wells as line-sinks.
constexpr Measure kSwapped[] = {
    {SOFML, measure}, {SOFCU, measure}, {SOFRF, nullptr, "held at its one point"},
    {SOFLS, other},   {SOFWL, other},   {SOFAR, measure},
    {SOFDR, other},   {SOFDB, other},   {SOFTEST, nullptr, "the test's"},
};
// Every family, and one named twice.
constexpr Measure kTwice[] = {
    {SOFML, measure}, {SOFCU, measure}, {SOFRF, nullptr, "held at its one point"},
    {SOFWL, other},   {SOFLS, other},   {SOFAR, measure},
    {SOFDR, other},   {SOFDB, other},   {SOFDB, other}, {SOFTEST, nullptr, "the test's"},
};

TEST(ConditionMeasureTest, EveryFamilyNamesItsMeasureOrWhyNone) {
  struct Case {
    const char* what;
    bool every, expected;
  };
  const Case cases[] = {
      {"every family, a measure or a reason each", soMeasuresEveryFamily(kEvery), true},
      {"the last family left out", soMeasuresEveryFamily(kShort), false},
      {"a family with an empty reason", soMeasuresEveryFamily(kUnmeasured), false},
      {"a family with no reason", soMeasuresEveryFamily(kNoReason), false},
      {"two families out of order", soMeasuresEveryFamily(kSwapped), false},
      {"a family named twice", soMeasuresEveryFamily(kTwice), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.every, c.expected) << c.what;
}

}  // namespace

// A model of every family the check measures, each element beside a pumping well that bends its
// condition between its control points, a kilometre from the others; every head it holds is the
// reference's 20 (the square's doublets typed: automatic ones would be graded towards its well).
// Each family's element is named; the reference point, held at its one point, holds its head
// there.
class ConditionMeasureModelTest : public CoreTest {};

TEST_F(ConditionMeasureModelTest, TheCheckMeasuresEveryFamilyItNames) {
  const std::string model =
      "POLY / INPUT LAKE / 4300 0 / 4212.132 212.132 / 4000 300 / 3787.868 212.132 / 3700 0 / "
      "3787.868 -212.132 / 4000 -300 / 4212.132 -212.132 / INPUT SQ / 5900 -100 / 6100 -100 / "
      "6100 100 / 5900 100 / RETU / "
      "AQUI / PERM 10 / THIC 20 / BASE -50 / AUTO OFF / POLY SQ / "
      "PERM 6000 0 50 / RETU / REFE / 3000 5000 20 / RETU / "
      "DOUB / ORDE 3 / OVER 2 / ELEM / 5900 -100 / 6100 -100 / 6100 -100 / 6100 100 / 6100 100 / "
      "5900 100 / 5900 100 / 5900 -100 / RETU / "
      "WELL / GIVE / -40 -1 300 0.3 / 1000 3 300 0.3 / 2002 0 300 0.3 / 3000 0 300 0.3 / "
      "4310 0 500 0.3 / 5000 1 300 0.3 / 6103 0 300 0.3 / RETU / "
      "WELL / HEAD / 2000 0 20 0.3 / RETU / "
      "LINE / HEAD / -50 0 50 0 20 / RETU / "
      "DROO / CONT 5 / CANA / 950 0 1050 0 20 / RETU / "
      "AREL / RESI / 2900 -100 3100 -100 3100 100 2900 100 100 20 / RETU / "
      "VARE / POLY LAKE / RESI / 4000 0 100 20 / 4219.396 119.856 100 20 / "
      "4005.899 249.930 100 20 / 3786.504 130.074 100 20 / 3780.604 -119.856 100 20 / "
      "3994.101 -249.930 100 20 / 4213.496 -130.074 100 20 / RETU / "
      "STRI / OPEN / INPU SK / TIP / 4960 0 / 5000 0 / TIP / 5040 0 / RETURN / RETU / "
      "CURE / LAYE 1 / DOF 8 / STRI SK / HEAD / boundary condition / 4960 0 20 0.1 / return / "
      "RETU / SOLV / STOP";
  std::vector<std::string> lines;
  std::stringstream in(model);
  for (std::string l; std::getline(in, l, '/');)
    lines.push_back(l.substr(l.find_first_not_of(' '), l.find_last_not_of(' ') + 1 -
                                                           l.find_first_not_of(' ')));
  runMain(lines);
  const CondMissReport r = soConditionMisses();
  const char* const named[] = {"HEAD LINE-SINK 1", "CANAL 1", "HEAD WELL ", "AREA ELEMENT 1",
                               "VAREL POLYGON LAKE", "HEAD STRING 1", "DOUBLET "};
  for (const char* element : named) {
    bool found = false;
    for (const CondMiss& m : r.misses) found = found || m.element.rfind(element, 0) == 0;
    EXPECT_TRUE(found) << element;
  }
  EXPECT_NEAR(SPHEADD(1, cdouble(3000, 5000)), 20.0, 1e-4);
}

