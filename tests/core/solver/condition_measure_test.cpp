// Every solver family names what the condition check measures of it: a table that leaves one
// out, or names one without a measure or a reason, fails the contract.
#include "core/solver/contract.h"

#include <gtest/gtest.h>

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
