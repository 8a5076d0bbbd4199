// Heads and discharges of curved strings right up to their nodes. At a joint the two elements
// each carry a logarithm singular at the node, which cancel; near the node each element drops
// the node's share of its own. Where one dropped it and the other not (zones of different radii,
// each scaled by its own element's length), a ring round every joint read heads metres off (11.6
// on a head string of head 10, 1.5 cm from a joint of a 400 m and a 283 m element); where each
// dropped its whole logarithm, the discharge within the zone lost the change of the strength's
// slope at the joint.
//
// Off the string the potential is harmonic (the aquifer is confined), so at a point P the head and
// the discharge equal their means on a small circle round P that keeps clear of the string; and
// the head at a node of a sink string is the mean of the heads 1 mm round it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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
};

const KindCase kKinds[] = {{"HEAD", "10 1"}, {"RESI", "1 10 1"}, {"IMPE", "1"}};

// Three gently curved segments of different lengths (400, 172 and 189 m chords): start, arc
// point, end. Near a node each runs within two degrees of the way to its arc point.
const std::vector<std::vector<cdouble>> kSegments = {{{-200, -500}, {-195, -300}, {-200, -100}},
                                                     {{-200, -100}, {-133, -46}, {-60, 0}},
                                                     {{-60, 0}, {23, 46}, {100, 100}}};
// The two joints and the shorter chord at each.
struct Joint {
  cdouble node;
  double chord;
};
const Joint kJoints[] = {{{-200, -100}, 172.04650534085}, {{-60, 0}, 172.04650534085}};

// Distances from a joint as shares of the shorter element's chord.
const double kShares[] = {1e-5, 3e-5, 6e-5, 1e-4, 2e-4, 1e-3, 1e-2};

class JointTest : public CoreTest,
                  public ::testing::WithParamInterface<std::tuple<KindCase, int>> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const auto& [kind, dof] = GetParam();
    std::vector<std::string> lines = {"AQUI", "PERM 20", "THIC 15", "BASE -20", "RETU", "REFE",
                                      "0 1500 12", "RETU", "GIVE", "UNIF 0.2 30", "RETU", "WELL",
                                      "GIVE", "60 -60 300 0.3", "RETU", "STRI", "OPEN", "INPU R"};
    stringforms::appendCuSegments(lines, kSegments);
    lines.insert(lines.end(), {"RETURN", "RETU", "CURE", "LAYE 1", "DOF " + std::to_string(dof),
                               "STRI R", kind.command, "boundary condition",
                               "-200 -500 " + std::string(kind.values), "return", "RETU", "SOLV"});
    runMain(lines);
    ASSERT_EQ(CUGETNSTR(), 1);
  }
};

// Mean of head and discharge on a circle of radius r round c (64 points).
struct Means {
  double head = 0;
  cdouble disch;
};
Means meansRound(const cdouble& c, double r) {
  Means m;
  const int n = 64;
  for (int k = 0; k < n; ++k) {
    const cdouble z = c + std::polar(r, 2 * std::numbers::pi * k / n);
    m.head += SPHEADD(1, z) / n;
    m.disch += SPDISCHD(1, z) / static_cast<double>(n);
  }
  return m;
}

TEST_P(JointTest, HeadsAndDischargesNearJointsAreTheirMeansRoundThem) {
  for (std::size_t n = 0; n < std::size(kJoints); ++n) {
    const Joint& j = kJoints[n];
    const cdouble before = kSegments[n][1] - j.node, after = kSegments[n + 1][1] - j.node;
    // The directions of the two elements leaving the node, nearly: their arc points.
    const double a1 = std::arg(before), a2 = std::arg(after);
    const double half = 0.5 * std::remainder(a2 - a1, 2 * std::numbers::pi);
    // Clearance of the bisector from either element, as a share of the distance (the elements
    // curve away from their first directions by little this close).
    const double clear = 0.8 * std::fabs(std::sin(half));
    for (double side : {0.0, std::numbers::pi}) {
      const double dir = a1 + half + side;
      for (double share : kShares) {
        const double d = share * j.chord;
        const cdouble p = j.node + std::polar(d, dir);
        const Means m = meansRound(p, 0.5 * clear * d);
        const double h = SPHEADD(1, p);
        const cdouble w = SPDISCHD(1, p);
        EXPECT_NEAR(h, m.head, 1e-4) << "head at " << share << " of a chord from joint " << n
                                     << " (" << p.real() << ", " << p.imag() << ")";
        EXPECT_LT(std::abs(w - m.disch), 1e-6 * std::max(1.0, std::abs(w)))
            << "discharge at " << share << " of a chord from joint " << n;
      }
    }
    // At and next to the node of a sink string: the mean 1 mm round it. A wall's sides differ
    // there by its strength at the node: no one head to meet.
    if (std::string(std::get<0>(GetParam()).command) == "IMPE") continue;
    const double mean = meansRound(j.node, 1e-3).head;
    for (double share : {0.0, 1e-6, 1e-5}) {
      const cdouble p = j.node + std::polar(share * j.chord, a1 + half);
      EXPECT_NEAR(SPHEADD(1, p), mean, 1e-3) << share << " of a chord from joint " << n;
    }
  }
}

// At a free end nothing meets the element's own logarithm, whose coefficient vanishes there; at
// the first node of a sink string the total discharge's point sink meets its basis's. Heads and
// discharges are their means round the point on every way out of the end but along the element
// (a ring of 1.6e-4 m and discharges 2.5 times too small within 5e-5 of a chord, before).
TEST_P(JointTest, HeadsAndDischargesNearFreeEndsAreTheirMeansRoundThem) {
  struct End {
    cdouble node, arc;
    double chord;
  };
  const End ends[] = {{kSegments[0][0], kSegments[0][1], std::abs(kSegments[0][2] - kSegments[0][0])},
                      {kSegments[2][2], kSegments[2][1], std::abs(kSegments[2][2] - kSegments[2][0])}};
  for (const End& end : ends) {
    const double along = std::arg(end.arc - end.node);
    for (double off : {std::numbers::pi, 0.5 * std::numbers::pi, -0.5 * std::numbers::pi,
                       0.75 * std::numbers::pi, 0.25 * std::numbers::pi}) {
      const double clear = off > 0.6 * std::numbers::pi || off < -0.6 * std::numbers::pi
                               ? 1.0 : 0.8 * std::fabs(std::sin(off));
      for (double share : kShares) {
        const double d = share * end.chord;
        const cdouble p = end.node + std::polar(d, along + off);
        const Means m = meansRound(p, 0.5 * clear * d);
        const double h = SPHEADD(1, p);
        const cdouble w = SPDISCHD(1, p);
        EXPECT_NEAR(h, m.head, 1e-4) << "head at " << share << " of a chord from the end ("
                                     << end.node.real() << ", " << end.node.imag() << ") way " << off;
        EXPECT_LT(std::abs(w - m.disch), 1e-6 * std::max(1.0, std::abs(w)))
            << "discharge at " << share << " of a chord from the end (" << end.node.real() << ", "
            << end.node.imag() << ") way " << off << ": " << w << " mean " << m.disch;
      }
    }
    // At and next to the end of a sink string: the mean 1 mm round it.
    if (std::string(std::get<0>(GetParam()).command) == "IMPE") continue;
    const double mean = meansRound(end.node, 1e-3).head;
    for (double share : {0.0, 1e-6, 1e-5}) {
      const cdouble p = end.node + std::polar(share * end.chord, along + std::numbers::pi);
      EXPECT_NEAR(SPHEADD(1, p), mean, 1e-3) << share << " of a chord from the end ("
                                             << end.node.real() << ", " << end.node.imag() << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KindsAndDof, JointTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Values(2, 4, 8)),
                         [](const ::testing::TestParamInfo<std::tuple<KindCase, int>>& info) {
                           return std::string(std::get<0>(info.param).command) + "_DOF" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
