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

#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cupotential.h"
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

// The model round the strings of these tests, up to the string's first element.
const std::vector<std::string> kStringModel = {
    "AQUI", "PERM 20", "THIC 15", "BASE -20", "RETU", "REFE", "0 1500 12", "RETU", "GIVE",
    "UNIF 0.2 30", "RETU", "WELL", "GIVE", "60 -60 300 0.3", "RETU", "STRI", "OPEN", "INPU R"};

// Distances from a joint as shares of the shorter element's chord.
const double kShares[] = {1e-5, 3e-5, 6e-5, 1e-4, 2e-4, 1e-3, 1e-2};

class JointTest : public CoreTest,
                  public ::testing::WithParamInterface<std::tuple<KindCase, int>> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const auto& [kind, dof] = GetParam();
    std::vector<std::string> lines = kStringModel;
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

// Heads and discharges at shares of `chord` from `node`, along the bisectors between the ways out
// of it (a free end: behind it and to either side), each against its mean on a ring round the
// point; at a joint of a sink string also the head at the node and next to it against its mean
// 1 mm round it (at a tip the head runs off as the root of the distance, and the mean of a ring
// round it is not its value).
void expectNodeIsItsMeans(const cdouble& node, const std::vector<double>& ways, double chord,
                          const std::vector<double>& shares, bool wall) {
  std::vector<std::pair<double, double>> dirs;  // direction, clearance as a share of distance
  if (ways.size() == 1) {
    for (double off : {std::numbers::pi, 0.5 * std::numbers::pi, -0.5 * std::numbers::pi})
      dirs.push_back({ways[0] + off, off == std::numbers::pi ? 1.0 : 0.8});
  } else {
    const double half = 0.5 * std::remainder(ways[1] - ways[0], 2 * std::numbers::pi);
    dirs = {{ways[0] + half, 0.8 * std::fabs(std::sin(half))},
            {ways[0] + half + std::numbers::pi, 0.8 * std::fabs(std::sin(half))}};
  }
  for (const auto& [dir, clear] : dirs) {
    for (double share : shares) {
      const double d = share * chord;
      const cdouble p = node + std::polar(d, dir);
      const Means m = meansRound(p, 0.5 * clear * d);
      const double h = SPHEADD(1, p);
      const cdouble w = SPDISCHD(1, p);
      EXPECT_NEAR(h, m.head, 1e-4) << "head at " << share << " of a chord from node ("
                                   << node.real() << ", " << node.imag() << ")";
      EXPECT_LT(std::abs(w - m.disch), 1e-6 * std::max(1.0, std::abs(w)))
          << "discharge at " << share << " of a chord from node (" << node.real() << ", "
          << node.imag() << "): " << w << " mean " << m.disch;
    }
  }
  if (wall || ways.size() == 1) return;
  const double mean = meansRound(node, 1e-3).head;
  for (double share : {0.0, 1e-6, 1e-5}) {
    const cdouble p = node + std::polar(share * chord, dirs[0].first);
    EXPECT_NEAR(SPHEADD(1, p), mean, 1e-3) << share << " of a chord from node (" << node.real()
                                           << ", " << node.imag() << ")";
  }
}

// A case's name: the string kind and its degrees of freedom.
std::string kindAndDof(const ::testing::TestParamInfo<std::tuple<KindCase, int>>& info) {
  return std::string(std::get<0>(info.param).command) + "_DOF" +
         std::to_string(std::get<1>(info.param));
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

// sum a[j] t^j and its derivative.
std::pair<double, double> polyAt(const double* a, int n, double t) {
  double p = 0.0, d = 0.0;
  for (int j = n - 1; j >= 0; --j) d = d * t + p, p = p * t + a[j];
  return {p, d};
}

// The string's own discharge potential at z from its strength S (the jump of the stream function
// across a sink string, of the potential across a doublet string) along its elements, integrated
// numerically: a sink string's density -dS/ds in log|z - zeta| / 2 pi, its total discharge
// spread by basis F's strength on the carrying element; a doublet string's S in the Cauchy
// kernel. Gauss-Legendre on panels halving towards both ends of every element, so that a point a
// hundred-thousandth of an element from a node is integrated to the digits, and none wider than
// a sixteenth of the element, so that a point a few tens of metres out is too (one panel over
// the middle half, before, left 7.8e-4 m of head 40 m from a 400 m element).
double strengthIntegrated(const cdouble& z, bool doublet) {
  static const double x[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                              -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                              0.7966664774136267,  0.9602898564975363};
  static const double g[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                              0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                              0.2223810344533745, 0.1012285362903763};
  std::vector<double> cuts = {-1.0};
  for (int k = 40; k >= 1; --k) cuts.push_back(-1.0 + std::ldexp(1.0, -k));
  for (int k = 1; k <= 40; ++k) cuts.push_back(1.0 - std::ldexp(1.0, -k));
  cuts.push_back(1.0);
  std::vector<double> panels;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const int n = static_cast<int>(std::ceil(8.0 * (cuts[k + 1] - cuts[k])));
    for (int j = 0; j < n; ++j) panels.push_back(cuts[k] + (cuts[k + 1] - cuts[k]) * j / n);
  }
  panels.push_back(1.0);
  cuts = panels;
  const double Q = CUGETQTOT(1);
  const int iq = CUGETIQELT(1);
  double phi = 0.0;
  for (int e = CUGETFIRSTELT(1); e < CUGETFIRSTELT(1) + CUGETNELT(1); ++e) {
    CuCurvedSets f, F;
    cuCurvedBlocks(e, 0, f);
    cuBasisSets(e, true, 1, F);
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      const double a = cuts[k], h = (cuts[k + 1] - a) / 2;
      for (int q = 0; q < 8; ++q) {
        const double t = a + h * (1.0 + x[q]);
        const cdouble zeta = cuElementPoint(e, t);
        auto [s, ds] = polyAt(f.r, f.nr, t);
        if (!doublet && e == iq) {
          const auto [sf, dsf] = polyAt(F.r, F.nr, t);
          s += Q * sf, ds += Q * dsf;
        }
        if (doublet) {
          const cdouble dzeta = (cuElementPoint(e, t + 1e-7) - cuElementPoint(e, t - 1e-7)) / 2e-7;
          phi += g[q] * h * (s * dzeta / (zeta - z) / cdouble(0, 2 * std::numbers::pi)).real();
        } else {
          phi -= g[q] * h * ds * std::log(std::abs(z - zeta)) / (2 * std::numbers::pi);
        }
      }
    }
  }
  return phi;
}

// From every node of the string, at 1e-5 to 1e-3 of the shorter chord, the string's own potential
// less its value at 1e-2 equals that of its strength integrated numerically, to 1e-5 m of head
// (before, 1.6e-4 m off beside a sink string's first node, 6e-5 m beyond its free end).
TEST_P(JointTest, PotentialNearNodesIsItsStrengthIntegrated) {
  const bool doublet = std::string(std::get<0>(GetParam()).command) == "IMPE";
  struct Way {
    cdouble node;
    double chord, dir;
  };
  std::vector<Way> ways;
  ways.push_back({kSegments[0][0], std::abs(kSegments[0][2] - kSegments[0][0]),
                  std::arg(kSegments[0][0] - kSegments[0][1])});
  for (std::size_t n = 0; n < std::size(kJoints); ++n) {
    const double a1 = std::arg(kSegments[n][1] - kJoints[n].node);
    const double a2 = std::arg(kSegments[n + 1][1] - kJoints[n].node);
    ways.push_back({kJoints[n].node, kJoints[n].chord, a1 + 0.5 * std::remainder(a2 - a1, 2 * std::numbers::pi)});
  }
  ways.push_back({kSegments[2][2], std::abs(kSegments[2][2] - kSegments[2][0]),
                  std::arg(kSegments[2][2] - kSegments[2][1])});
  const double T = 20.0 * 15.0;
  for (const Way& w : ways) {
    const cdouble z0 = w.node + std::polar(1e-2 * w.chord, w.dir);
    const double own0 = CUOMEGADEP(1, z0).real(), ref0 = strengthIntegrated(z0, doublet);
    for (double share : {1e-5, 1e-4, 1e-3}) {
      const cdouble z = w.node + std::polar(share * w.chord, w.dir);
      const double own = CUOMEGADEP(1, z).real() - own0, ref = strengthIntegrated(z, doublet) - ref0;
      EXPECT_NEAR(own / T, ref / T, 1e-5) << share << " of a chord from (" << w.node.real() << ", "
                                          << w.node.imag() << ")";
    }
  }
}

// Away from the string, where each element takes its far series or its near form whole: the
// potential at points 10 to 60 m out (beside the elements' middles and arc points, beyond the
// ends, inside the bends) less its value at one of them is its strength integrated, to 1e-6 m of
// head (the far series, cut after 30 terms, are within 2e-7 m of it at |BIGZ| = 1.36).
TEST_P(JointTest, PotentialAwayFromTheStringIsItsStrengthIntegrated) {
  const bool doublet = std::string(std::get<0>(GetParam()).command) == "IMPE";
  const cdouble z0(-260, -300);
  const cdouble points[] = {{-250, -300}, {-150, -300}, {-200, -550}, {-250, -100}, {-100, -100},
                            {-200, -50},  {100, 150},   {-160, -50},  {-90, 40},    {40, 0}};
  const double T = 20.0 * 15.0;
  const double own0 = CUOMEGADEP(1, z0).real(), ref0 = strengthIntegrated(z0, doublet);
  for (const cdouble& z : points) {
    const double own = CUOMEGADEP(1, z).real() - own0, ref = strengthIntegrated(z, doublet) - ref0;
    EXPECT_NEAR(own / T, ref / T, 1e-6) << "(" << z.real() << ", " << z.imag() << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(KindsAndDof, JointTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Values(2, 4, 8)),
                         kindAndDof);

}  // namespace

namespace {

// A string with a tip element at either end: TIP, CU, CU, TIP (300, 400, 172 and 189 m chords).
// Straight tip elements leave the two nodes they share with curved ones and their own free ends.
const std::vector<cdouble> kTipNodes = {{-200, -800}, {-200, -500}, {-200, -100}, {-60, 0}, {100, 100}};
const cdouble kTipArcs[] = {{-200, -650}, {-195, -300}, {-133, -46}, {20, 50}};

class TipJointTest : public CoreTest,
                     public ::testing::WithParamInterface<std::tuple<KindCase, int>> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const auto& [kind, dof] = GetParam();
    std::vector<std::string> lines = kStringModel;
    lines.insert(lines.end(), {"TIP", stringforms::cuXY(kTipNodes[0]), stringforms::cuXY(kTipNodes[1]),
                               "CU", stringforms::cuXY(kTipArcs[1]), stringforms::cuXY(kTipNodes[2]),
                               "CU", stringforms::cuXY(kTipArcs[2]), stringforms::cuXY(kTipNodes[3]),
                               "TIP", stringforms::cuXY(kTipNodes[4]), "RETURN", "RETU", "CURE",
                               "LAYE 1", "DOF " + std::to_string(dof), "STRI R", kind.command,
                               "boundary condition",
                               stringforms::cuXY(kTipNodes[0]) + " " + kind.values, "return",
                               "RETU", "SOLV"});
    runMain(lines);
    ASSERT_EQ(CUGETNSTR(), 1);
    ASSERT_EQ(CUGETNELT(1), 4);
  }
};

// Every node that borders a tip element: the two joints of a tip and a curved element, and the
// tips' free ends. Before, within the node zone of a joint (2 cm here) each element took one node
// value: heads 0.37 m off beside a wall, discharges off by up to 1.2 at a head string's carrying
// node, where the total discharge was nil over 7 cm; and within 1e-4 of a chord of a tip the
// discharge was that of one point on the element (off by up to 70).
TEST_P(TipJointTest, HeadsAndDischargesNearTipNodesAreTheirMeansRoundThem) {
  const bool wall = std::string(std::get<0>(GetParam()).command) == "IMPE";
  for (int n : {0, 1, 3, 4}) {
    const cdouble node = kTipNodes[n];
    std::vector<double> ways;
    double chord = 1e300;
    for (int k : {n - 1, n}) {
      if (k < 0 || k >= 4) continue;
      ways.push_back(std::arg(kTipArcs[k] - node));
      chord = std::min(chord, std::abs(kTipNodes[k + 1] - kTipNodes[k]));
    }
    expectNodeIsItsMeans(node, ways, chord, {std::begin(kShares), std::end(kShares)}, wall);
  }
}

INSTANTIATE_TEST_SUITE_P(KindsAndDof, TipJointTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Values(2, 4, 8)),
                         kindAndDof);

}  // namespace

namespace {

// Strings typed of TIP segments alone: two tip elements that meet at a bend (400 and 172 m
// chords), and four segments in line, whose ends are tip elements and whose middle two are
// straight elements. A resistance string has no tip elements: its TIP segments are straight.
struct TipLayout {
  const char* name;
  std::vector<cdouble> nodes;
};
const TipLayout kTipLayouts[] = {
    {"TwoTips", {{-200, -500}, {-200, -100}, {-60, 0}}},
    {"FourInLine", {{-200, -500}, {-200, -300}, {-150, -250}, {-100, -200}, {100, 0}}}};

// With 3e-4, a circle that crosses the radius of the total discharge's point sink at the
// carrying node of two tip elements (1e-4 of the two chords together).
const double kTipShares[] = {1e-5, 3e-5, 6e-5, 1e-4, 2e-4, 3e-4, 1e-3, 1e-2};

class TipTipJointTest
    : public CoreTest,
      public ::testing::WithParamInterface<std::tuple<KindCase, int, TipLayout>> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const auto& [kind, dof, layout] = GetParam();
    std::vector<std::string> lines = kStringModel;
    for (std::size_t k = 1; k < layout.nodes.size(); ++k) {
      lines.push_back("TIP");
      if (k == 1) lines.push_back(stringforms::cuXY(layout.nodes[0]));
      lines.push_back(stringforms::cuXY(layout.nodes[k]));
    }
    lines.insert(lines.end(), {"RETURN", "RETU", "CURE", "LAYE 1", "DOF " + std::to_string(dof),
                               "STRI R", kind.command, "boundary condition",
                               stringforms::cuXY(layout.nodes[0]) + " " + kind.values, "return",
                               "RETU", "SOLV"});
    runMain(lines);
    ASSERT_EQ(CUGETNSTR(), 1);
    ASSERT_EQ(CUGETNELT(1), static_cast<int>(layout.nodes.size()) - 1);
  }
};

TEST_P(TipTipJointTest, HeadsAndDischargesNearNodesAreTheirMeansRoundThem) {
  const bool wall = std::string(std::get<0>(GetParam()).command) == "IMPE";
  const std::vector<cdouble>& nodes = std::get<2>(GetParam()).nodes;
  const int last = static_cast<int>(nodes.size()) - 1;
  for (int n = 0; n <= last; ++n) {
    const cdouble node = nodes[n];
    std::vector<double> ways;
    double chord = 1e300;
    for (int k : {n - 1, n + 1}) {
      if (k < 0 || k > last) continue;
      ways.push_back(std::arg(nodes[k] - node));
      chord = std::min(chord, std::abs(nodes[k] - node));
    }
    expectNodeIsItsMeans(node, ways, chord, {std::begin(kTipShares), std::end(kTipShares)},
                         wall);
  }
}

INSTANTIATE_TEST_SUITE_P(
    KindsDofAndLayouts, TipTipJointTest,
    ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Values(2, 4, 8),
                       ::testing::ValuesIn(kTipLayouts)),
    [](const ::testing::TestParamInfo<std::tuple<KindCase, int, TipLayout>>& info) {
      return std::string(std::get<0>(info.param).command) + "_DOF" +
             std::to_string(std::get<1>(info.param)) + "_" + std::get<2>(info.param).name;
    });

}  // namespace
