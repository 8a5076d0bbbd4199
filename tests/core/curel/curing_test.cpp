// A ring typed the other way round or from another node: the same heads. A ring that takes up
// water has its total discharge as an unknown, whose column spreads the total alike over the
// ring's elements and whose block holds the points of every element. Typed the other way round
// from the same node the heads agree to the solve's rounding (1e-7 of the head change; 4.5e-3
// before, when the total sat on the first element and held its points only). The first node
// still fixes the level of the ring's jump and so answers for one parameter less than the
// others: from another node the heads move by up to 2.4e-5 of the head change (6e-4 before).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/curel/cudata.h"
#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "support/core_fixture.h"
#include "string_forms.h"

using namespace core;

namespace {

struct RingKind {
  const char* command;  // the type command of SD/CUREL
  const char* values;   // its data point's values after x and y
};

const RingKind kRingKinds[] = {
    {"HEAD", "13 1"}, {"RESI", "1 13 1"}, {"MRES", "1 2 12 13 1"}, {"LEAK", "10 1 0.3"}};

// Four curved segments of a ring, none alike: start, arc point and end of each.
const cdouble kRing[][3] = {{{-100, 0}, {-80, 60}, {0, 90}},
                            {{0, 90}, {70, 70}, {110, 0}},
                            {{110, 0}, {60, -50}, {0, -70}},
                            {{0, -70}, {-70, -60}, {-100, 0}}};

const cdouble kPoints[] = {{0, 0},    {30, 20},    {-200, 10}, {200, -20},
                           {0, 150},  {-20, -120}, {300, 200}, {-105, 3}};

class RingStartTest : public CoreTest, public ::testing::WithParamInterface<RingKind> {
 protected:
  // The ring from its first node forward (A), from its third node forward (B), from its first
  // node backward (C).
  void SetUp() override {
    CoreTest::SetUp();
    std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE",
                                      "0 1000 20", "RETU", "GIVE", "UNIF 0.1 30", "RETU",
                                      "WELL", "GIVE", "200 -150 100 0.3", "RETU", "STRI"};
    const std::vector<std::pair<int, bool>> forms = {{0, false}, {2, false}, {0, true}};
    for (std::size_t f = 0; f < forms.size(); ++f) {
      std::vector<std::vector<cdouble>> segs;
      for (int k = 0; k < 4; ++k) {
        const auto& s = kRing[(forms[f].first + k) % 4];
        segs.push_back({s[0], s[1], s[2]});
      }
      if (forms[f].second) {
        std::reverse(segs.begin(), segs.end());
        for (auto& s : segs) std::swap(s[0], s[2]);  // still from the first node
      }
      lines.insert(lines.end(), {"CLOS", std::string("INPU ") + char('A' + f)});
      stringforms::appendCuSegments(lines, segs);
      lines.push_back("RETURN");
      start_[f] = segs[0][0];
    }
    lines.push_back("RETU");
    runMain(lines);
  }

  // The heads with the string on ring key (none for an empty key), solved.
  std::vector<double> heads(const std::string& key, int which = 0) {
    runMain(stringforms::cuSolveLines(key, GetParam().command, GetParam().values, start_[which]));
    return stringforms::headsAt(kPoints);
  }

  cdouble start_[3];
};

TEST_P(RingStartTest, AnyStartNodeAndDirectionGiveTheSameHeads) {
  const std::vector<double> none = heads("");
  const std::vector<double> a = heads("A", 0);
  ASSERT_EQ(CUGETNSTR(), 1);
  double change = 0.0;
  for (std::size_t i = 0; i < none.size(); ++i) change = std::max(change, std::fabs(a[i] - none[i]));
  ASSERT_GT(change, 1e-3);
  for (int which : {1, 2}) {
    const std::vector<double> b = heads(std::string(1, char('A' + which)), which);
    ASSERT_EQ(CUGETNSTR(), 1);
    const double share = which == 1 ? 5e-5 : 1e-6;
    for (std::size_t i = 0; i < a.size(); ++i)
      EXPECT_NEAR(b[i], a[i], share * change)
          << (which == 1 ? "from another node" : "the other way round") << " at ("
          << kPoints[i].real() << ", " << kPoints[i].imag() << "), head change " << change;
  }
  // A head ring at the default order misses its head by 0.097 m at its sharp corner (110, 0),
  // which the condition check names (DOF 8 holds it); the other kinds are silent.
  const bool headRing = std::string(GetParam().command) == "HEAD";
  for (const char* warning : {"MAXIMUM ITERATIONS", "CONDITION MISSED", "ABORTED"})
    if (!headRing || std::string(warning) != "CONDITION MISSED") {
      EXPECT_EQ(console().find(warning), std::string::npos) << warning;
    }
}

INSTANTIATE_TEST_SUITE_P(SinkAndWall, RingStartTest, ::testing::ValuesIn(kRingKinds),
                         [](const ::testing::TestParamInfo<RingKind>& info) {
                           return std::string(info.param.command);
                         });

}  // namespace

namespace {

// A square ring of four straight sides: at OVER 0 and 1 each side took exactly as many equally
// spaced control points as unknowns, and a pattern of strengths whose potential vanishes at all
// of them made the system singular ("+++ILL-CONDITIONED MATRIX!+++", heads 0) for every ring
// that takes up water. Now each kind solves at every OVER, with the heads of OVER 2.
class RingOverTest : public CoreTest {
 protected:
  // Heads at the centre, on three sides and outside, with the ring of `command` at OVER `over`;
  // false when the solve reported ill-conditioning.
  bool heads(const RingKind& kind, int over, std::vector<double>& h) {
    const std::size_t before = console().size();
    runMain({"AQUI", "PERM 100", "THIC 10", "BASE 0", "RETU", "REFE", "1000 -2000 1000", "RETU",
             "GIVE", "UNIF 0.5 0", "RETU", "STRI", "CLOS", "INPU R", "CU", "0 0", "50 0",
             "100 0", "CU", "100 50", "100 100", "CU", "50 100", "0 100", "CU", "0 50", "0 0",
             "RETURN", "RETU", "CURE", "OVER " + std::to_string(over), "STRI R", kind.command,
             "boundary condition", std::string("0 0 ") + kind.values, "return", "RETU", "SOLV"});
    const bool ill = console().find("ILL-CONDITIONED", before) != std::string::npos;
    h = stringforms::headsAt(kOnRing);
    resetCoreForTest();
    return !ill;
  }
  static constexpr cdouble kOnRing[] = {{50, 50}, {50, 0}, {100, 50}, {25, 100}, {300, 50}};
};

TEST_F(RingOverTest, EveryKindSolvesAtEveryOverspecification) {
  const RingKind kinds[] = {{"HEAD", "990 1"},
                            {"RESI", "1 990 1"},
                            {"MRES", "1 2 980 990 1"},
                            {"DRAI", "1"},
                            {"QDRA 50", "1"}};
  for (const RingKind& kind : kinds) {
    SCOPED_TRACE(kind.command);
    std::vector<double> two;
    ASSERT_TRUE(heads(kind, 2, two));
    for (int over : {0, 1}) {
      SCOPED_TRACE("OVER " + std::to_string(over));
      std::vector<double> h;
      EXPECT_TRUE(heads(kind, over, h));
      for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], two[i], 0.01) << i;
      const std::string k = kind.command;
      // A head ring holds its head along its sides, a drain one level along them all.
      for (std::size_t i = 1; i <= 3; ++i) {
        if (k == "HEAD") {
          EXPECT_NEAR(h[i], 990.0, 0.01) << i;
        } else if (k == "DRAI" || k == "QDRA 50") {
          EXPECT_NEAR(h[i], h[1], 0.01) << i;
        }
      }
    }
  }
}

}  // namespace
