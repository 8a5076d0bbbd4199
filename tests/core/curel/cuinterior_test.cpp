// The level inside a closed impermeable wall. No flow crosses the wall, so a constant added to its
// jump changes nothing outside; the solve takes the jump with zero mean over the wall's length, so
// that the level inside is the length-weighted mean of the heads just outside (a confined aquifer
// here, where heads and potentials are proportional). The same ring typed from another node, the
// other way round, mirrored or turned, or with the far well moved 1 cm, must give one level;
// before, the level (21.39 m here, 3 m above the mean) was left to the rounding and to the wall's
// small errors.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/curel/cudata.h"
#include "core/curel/cuservices.h"
#include "core/elements/superposition.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Five curved elements: node and arc point of each (the ring closes on the first node).
const cdouble kNodes[] = {{97.95734994, -541.9425242},
                          {293.5209167, -468.2712833},
                          {213.353358, -225.6252847},
                          {-31.75648474, -149.3330512},
                          {-103.0751399, -344.8278565}};
const cdouble kArcs[] = {{219.7564847, -542.6669488},
                         {291.0751399, -347.1721435},
                         {90.04265006, -150.0574758},
                         {-105.5209167, -223.7287167},
                         {-25.35335803, -466.3747153}};
const cdouble kCentre{94.0, -346.0};
const cdouble kInside[] = {{94, -346}, {50, -300}, {200, -450}};
const cdouble kOutside[] = {{300, -346}, {-120, -346}, {94, -560}, {600, 0}, {1200, -300}};

struct Variant {
  const char* name;
  bool mirror;    // y to -y
  bool turn;      // turned half round
  int start;      // element typed first
  bool reverse;   // typed the other way round
  double moved;   // the well moved east by this much
  double within;  // heads inside and outside agree with the first variant's within this
};

// Another first node places the wall's control points elsewhere: its heads, outside as well, move
// by some 4e-5. The well moved 1 cm changes the heads along the wall by about Q / (2 pi T) 0.01 /
// 950 = 1.8e-6 (and more near the well).
const Variant kVariants[] = {
    {"as typed", false, false, 0, false, 0.0, 0.0},
    {"mirrored", true, false, 0, false, 0.0, 1e-6},
    {"turned", false, true, 0, false, 0.0, 1e-6},
    {"reversed", false, false, 0, true, 0.0, 1e-6},
    {"from node 3", false, false, 2, false, 0.0, 1e-4},
    {"node 4 reversed, mirrored", true, false, 3, true, 0.0, 1e-4},
    {"well 1 cm", false, false, 0, false, 0.01, 2e-5},
};

cdouble place(const Variant& v, cdouble z) {
  if (v.mirror) z = std::conj(z);
  if (v.turn) z = -z;
  return z;
}

std::string xy(const cdouble& z) {
  return std::to_string(z.real()) + " " + std::to_string(z.imag());
}

class ClosedWallLevelTest : public CoreTest {
 protected:
  // The ring and an injecting well 950 m east of its middle, solved; extra lines before SOLV.
  void build(const Variant& v, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> lines = {
        "AQUI",
        "PERM 28",
        "THIC 10",
        "BASE -2",
        "RETU",
        "REFE",
        xy(place(v, {3684.83, 3379.65})) + " 18",
        "RETU",
        "WELL",
        "GIVE",
        xy(place(v, kCentre + cdouble(950.0 + v.moved, 0.0))) + " -300 0.3",
        "RETU",
        "STRI",
        "CLOS",
        "INPU C0"};
    struct Seg {
      cdouble a, arc, b;
    };
    std::vector<Seg> segs;
    for (int k = 0; k < 5; ++k) {
      const int i = (k + v.start) % 5;
      segs.push_back({kNodes[i], kArcs[i], kNodes[(i + 1) % 5]});
    }
    if (v.reverse) {
      std::vector<Seg> back;
      for (auto it = segs.rbegin(); it != segs.rend(); ++it)
        back.push_back({it->b, it->arc, it->a});
      segs = back;
    }
    for (std::size_t k = 0; k < segs.size(); ++k) {
      lines.push_back("CU");
      if (k == 0) lines.push_back(xy(place(v, segs[k].a)));
      lines.push_back(xy(place(v, segs[k].arc)));
      lines.push_back(xy(place(v, segs[k].b)));
    }
    lines.insert(lines.end(),
                 {"RETURN", "RETU", "CURE", "LAYE 1", "STRI C0", "IMPE", "boundary condition",
                  xy(place(v, segs[0].a)) + " 1", "return", "RETU"});
    lines.insert(lines.end(), extra.begin(), extra.end());
    lines.push_back("SOLV");
    runMain(lines);
    ASSERT_EQ(CUGETNSTR(), 1);
    for (const char* failure : {"SINGULAR", "NOT FINITE", "ABORTED", "UNDERSPECIFIED"})
      ASSERT_EQ(console().find(failure), std::string::npos) << failure;
  }

  // The heads just outside the wall, extrapolated onto it, averaged over its length.
  static double outsideMean() {
    double sum = 0.0, length = 0.0;
    const int f = CUGETFIRSTELT(1);
    constexpr int kSteps = 200;
    constexpr double d = 0.2;
    for (int e = f; e < f + CUGETNELT(1); ++e)
      for (int j = 0; j < kSteps; ++j) {
        cdouble t0 = -1.0 + 2.0 * j / kSteps, t1 = -1.0 + 2.0 * (j + 1) / kSteps,
                tm = 0.5 * (t0 + t1);
        const cdouble a = CUPOINTAT(t0, e), b = CUPOINTAT(t1, e), m = CUPOINTAT(tm, e);
        cdouble n = (b - a) * cdouble(0.0, 1.0) / std::abs(b - a);
        if (std::abs(m + n - kCentre) < std::abs(m - n - kCentre)) n = -n;
        const double h = 2.0 * SPHEADD(1, m + d * n) - SPHEADD(1, m + 2.0 * d * n);
        sum += h * std::abs(b - a);
        length += std::abs(b - a);
      }
    return sum / length;
  }
};

TEST_F(ClosedWallLevelTest, LevelInsideIsTheMeanOutsideWhicheverWayTheRingIsTyped) {
  std::vector<double> level, outside;
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    if (&v != &kVariants[0]) {  // a fresh program for each
      TearDown();
      SetUp();
    }
    build(v);
    for (const cdouble& z : kInside) level.push_back(SPHEADD(1, place(v, z)));
    for (const cdouble& z : kOutside) outside.push_back(SPHEADD(1, place(v, z)));
    if (&v == &kVariants[0]) {
      // Still water inside (to the wall's own accuracy): one level, the mean of the heads along the
      // outside.
      EXPECT_NEAR(level[1], level[0], 1e-4);
      EXPECT_NEAR(level[2], level[0], 1e-4);
      EXPECT_NEAR(level[0], outsideMean(), 2e-4);
      // Outside as the solve gave before the level was fixed, but for the wall's leak of that
      // level's 3 m (1e-4).
      const double before[] = {18.3436, 18.2039, 18.2511};
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(outside[i], before[i], 2e-4);
    }
  }
  const std::size_t ni = std::size(kInside), no = std::size(kOutside);
  for (std::size_t k = 1; k < std::size(kVariants); ++k) {
    SCOPED_TRACE(kVariants[k].name);
    const double within = kVariants[k].within;
    for (std::size_t i = 0; i < ni; ++i) EXPECT_NEAR(level[k * ni + i], level[i], within);
    for (std::size_t i = 0; i < no; ++i) EXPECT_NEAR(outside[k * no + i], outside[i], within);
  }
}

TEST_F(ClosedWallLevelTest, LayerUnderAnImpermeableBedKeepsItsLevel) {
  // A second layer that no aquitard data join to the first: the ring's level is the one-layer
  // model's (before, 27 m apart at a checker seed).
  build(kVariants[0]);
  std::vector<double> alone;
  for (const cdouble& z : kInside) alone.push_back(SPHEADD(1, z));
  TearDown();
  SetUp();
  build(kVariants[0], {"AQUI", "LAYE 2", "PERM 20", "THIC 20", "BASE -40", "PORO 0.25", "RETU",
                       "LAYE 2", "REFE", "0 3000 30", "RETU", "LAYE 1"});
  ASSERT_EQ(AQGETNLAYERS(), 2);
  for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_NEAR(SPHEADD(1, kInside[i]), alone[i], 1e-6);
}

TEST_F(ClosedWallLevelTest, HeadInsideKeepsItsLevel) {
  // A head well inside fixes the level itself and draws nothing through the wall.
  build(kVariants[0], {"WELL", "HEAD", "60 -300 25 0.3", "RETU"});
  for (const cdouble& z : kInside) EXPECT_NEAR(SPHEADD(1, z), 25.0, 1e-3);
}

}  // namespace
