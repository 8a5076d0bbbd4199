// An open curved string typed from either end: the same heads. Each element takes control points
// for the unknowns it answers for, and an unknown two elements share (a node between them, the
// string's total discharge, a drain's common head) is shared half and half, so the points fall
// alike whichever end comes first. Walls (whose unknowns are all shared so) agree to rounding;
// strings of a total discharge keep its term on the first element, within the bound below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/curel/cudata.h"
#include "core/elements/superposition.h"
#include "support/core_fixture.h"
#include "string_forms.h"

using namespace core;

namespace {

struct KindCase {
  const char* command;  // the type command of SD/CUREL
  const char* values;   // its data point's values after x and y
  double share;         // the heads may differ by this share of the string's head change
};

// Walls and cracks: rounding only (5e-2 of the head change before the points were shared). The
// others as measured: 1.4e-5 for a head string (1.4e-3 before), 3e-3 for drains, 1.2e-5 for
// resistance strings (1e-4 before their total was spread alike over the string and its block
// held every element's points), 1.1e-5 for a given discharge, marched from the first end.
const KindCase kKinds[] = {
    {"LEAK", "10 1 0.3", 1e-6},    {"IMPE", "1", 1e-6},       {"CRAC", "100 1 0.3", 1e-6},
    {"HEAD", "13 1", 1e-4},        {"DRAI", "1", 1e-2},       {"QDRA 300", "1", 1e-2},
    {"RESI", "1 13 1", 5e-5},      {"MRES", "1 2 12 13 1", 5e-5}, {"GIVE", "2 1", 1e-4},
};

// Three curved segments, none alike: start, arc point and end of each.
const cdouble kSegments[][3] = {{{-150, 0}, {-110, 50}, {-60, 70}},
                                {{-60, 70}, {0, 75}, {50, 60}},
                                {{50, 60}, {90, 40}, {110, -10}}};

const cdouble kPoints[] = {{-100, -10}, {100, -10}, {0, 40}, {0, 90},  {-160, 10},
                           {120, -20},  {-60, 60},  {60, 50}, {300, 200}};

class StringDirectionTest : public CoreTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  // The aquifer, its flow, a well and the string's polyline typed forward (F) and backward (B).
  void SetUp() override {
    CoreTest::SetUp();
    std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE",
                                      "0 1000 20", "RETU", "GIVE", "UNIF 0.1 30", "RETU",
                                      "WELL", "GIVE", "200 -150 100 0.3", "RETU", "STRI", "OPEN"};
    for (const bool backward : {false, true}) {
      std::vector<std::vector<cdouble>> segs;
      for (const auto& s : kSegments) segs.push_back({s[0], s[1], s[2]});
      if (backward) {
        std::reverse(segs.begin(), segs.end());
        for (auto& s : segs) std::swap(s[0], s[2]);
      }
      lines.push_back(backward ? "INPU B" : "INPU F");
      stringforms::appendCuSegments(lines, segs);
      lines.push_back("RETURN");
      start_[backward ? 1 : 0] = segs[0][0];
    }
    lines.push_back("RETU");
    runMain(lines);
  }

  // The heads with the string on polyline key (none for an empty key), solved.
  std::vector<double> heads(const std::string& key, int which = 0) {
    runMain(stringforms::cuSolveLines(key, GetParam().command, GetParam().values, start_[which]));
    return stringforms::headsAt(kPoints);
  }

  cdouble start_[2];
};

TEST_P(StringDirectionTest, TypedFromEitherEndGivesTheSameHeads) {
  const std::vector<double> none = heads("");
  const std::vector<double> forward = heads("F", 0);
  ASSERT_EQ(CUGETNSTR(), 1);
  const std::vector<double> backward = heads("B", 1);
  ASSERT_EQ(CUGETNSTR(), 1);
  double change = 0.0;
  for (std::size_t i = 0; i < none.size(); ++i)
    change = std::max(change, std::fabs(forward[i] - none[i]));
  ASSERT_GT(change, 1e-3);
  for (std::size_t i = 0; i < forward.size(); ++i)
    EXPECT_NEAR(backward[i], forward[i], GetParam().share * change)
        << "at (" << kPoints[i].real() << ", " << kPoints[i].imag() << "), head change " << change;
  // The free ends of a head or drain string at the default order miss their head, and are named.
  const std::string kind = GetParam().command;
  const bool headEnds = kind == "HEAD" || kind == "DRAI" || kind == "QDRA 300";
  for (const char* warning : {"MAXIMUM ITERATIONS", "CONDITION MISSED", "ABORTED"})
    if (!headEnds || std::string(warning) != "CONDITION MISSED") {
      EXPECT_EQ(console().find(warning), std::string::npos) << warning;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StringDirectionTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           return std::string(info.param.command).substr(0, 4);
                         });

}  // namespace
