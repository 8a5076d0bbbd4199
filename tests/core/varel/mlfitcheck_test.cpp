#include <algorithm>
#include <complex>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/check/condmiss.h"
#include "core/testreset.h"
#include "core/varel/mlfitcheck.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

using cd = std::complex<double>;

// A leaky top with its left side 3 m from a well: ten control points within 200 m of the well,
// the polygon reaching `half` metres from it.
std::vector<std::string> wellBySide(double half, const char* mode) {
  const std::string h = std::to_string(half);
  std::vector<std::string> lines = {
      "POLY", "INPUT P", "-3 -" + h, h + " -" + h, h + " " + h, "-3 " + h, "RETU",
      "AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "4000 0 20", "RETU",
      "WELL", "GIVE", "0 0 1000 0.3", "RETU", "VARE", mode, "POLY P", "RESI"};
  for (const char* p : {"0.5 0", "5 0", "0 5", "0 -5", "30 0", "0 30", "0 -30", "200 0", "0 200",
                        "0 -200"})
    lines.push_back(std::string(p) + " 100 20");
  for (const char* l : {"RETU", "WIND -1000 -1000 1000 1000", "SOLV"}) lines.push_back(l);
  return lines;
}

const cd kControl[] = {{0.5, 0}, {5, 0}, {0, 5}, {0, -5}, {30, 0}, {0, 30}, {0, -30}, {200, 0},
                       {0, 200}, {0, -200}};

// Probes across the side near the well, around the well and over the polygon.
std::vector<cd> probes(double half) {
  std::vector<cd> pts;
  for (const double dx : {-1e-3, 1e-3, -1.0, 1.0, -20.0, 20.0})
    for (const double y : {0.0, 3.0, 10.0, 50.0, 300.0, 0.5 * half, 0.95 * half})
      pts.emplace_back(-3.0 + dx, y);
  for (const cd z : {cd(0.3, 0), cd(2, 2), cd(10, 0), cd(-50, 0), cd(100, 100), cd(half / 2, 0),
                     cd(half / 2, -half / 2), cd(0.9 * half, 0.9 * half), cd(1.2 * half, 0)})
    pts.push_back(z);
  return pts;
}

}  // namespace

class VarelFitCheckTest : public CoreTest {};

// A well 3 m from a long side: where the side is long against that distance the approximate
// heads jump across the side, and SOLV says so naming the polygon and side; wherever it says
// nothing the approximate heads stay within 1 % of the range of the exact heads at the control
// points (and within 1 mm when that range is small).
TEST_F(VarelFitCheckTest, ApproximateHeadsAreExactOrTheSideIsNamed) {
  struct Case {
    double half;
    bool message;
  } const cases[] = {{2000, true}, {1000, true}, {250, false}, {210, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE("polygon to " + std::to_string(k.half));
    resetCoreForTest();
    runMain(wellBySide(k.half, "EXAC"));
    ASSERT_TRUE(mlFitMisfits().empty());  // the exact form needs no check
    std::vector<double> exact;
    for (const cd& z : probes(k.half)) exact.push_back(SPHEADD(1, z));
    double lo = 1e300, hi = -1e300;
    for (const cd& z : kControl) lo = std::min(lo, SPHEADD(1, z)), hi = std::max(hi, SPHEADD(1, z));
    ASSERT_GT(hi - lo, 1.0);

    resetCoreForTest();
    runMain(wellBySide(k.half, "APPR"));
    const std::vector<MlFitMisfit> named = mlFitMisfits();
    EXPECT_EQ(!named.empty(), k.message);
    bool side4 = false;
    for (const MlFitMisfit& m : named) {
      if (m.side == 0) continue;  // the inside, which the side's misfit reaches
      side4 = true;
      EXPECT_EQ(m.side, 4);  // the side by the well
      EXPECT_EQ(m.e, 1);     // its nearest control point, 0.5 m from the well
    }
    EXPECT_EQ(side4, k.message);
    double worst = 0.0;
    const std::vector<cd> pts = probes(k.half);
    for (std::size_t i = 0; i < pts.size(); ++i)
      worst = std::max(worst, std::abs(SPHEADD(1, pts[i]) - exact[i]));
    if (k.message) {
      // The fault the message stands for: a visible jump across the side.
      EXPECT_GT(std::abs(SPHEADD(1, {-3.001, 0}) - SPHEADD(1, {-2.999, 0})), 0.01 * (hi - lo));
    } else {
      EXPECT_LT(worst, std::max(0.01 * (hi - lo), 1e-3));
    }
  }
}

// The inside of the polygon: where the side's misfit reaches it the check names the inside with
// a misfit close to the difference between the approximate and exact heads there.
TEST_F(VarelFitCheckTest, TheInsideIsNamedWithTheHeadsItMisses) {
  runMain(wellBySide(2000, "APPR"));
  const std::vector<MlFitMisfit> named = mlFitMisfits();
  const MlFitMisfit* inside = nullptr;
  for (const MlFitMisfit& m : named)
    if (m.side == 0) inside = &m;
  ASSERT_NE(inside, nullptr);
  const cd at = inside->at;
  const double misfit = inside->head, approximate = SPHEADD(1, at);
  resetCoreForTest();
  runMain(wellBySide(2000, "EXAC"));
  const double off = std::abs(approximate - SPHEADD(1, at));
  EXPECT_GT(misfit, 0.5 * off);
  EXPECT_LT(misfit, 2.0 * off);
}

// Without a close control point the check is silent, and in the exact form it never runs.
TEST_F(VarelFitCheckTest, NoMessageWithoutACloseControlPoint) {
  for (const char* mode : {"APPR", "EXAC"}) {
    SCOPED_TRACE(mode);
    resetCoreForTest();
    runMain({"POLY", "INPUT Q", "-500 -500", "500 -500", "500 500", "-500 500", "RETU", "AQUI",
             "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "4000 0 20", "RETU", "WELL", "GIVE",
             "0 0 1000 0.3", "RETU", "VARE", mode, "POLY Q", "RESI", "50 0 100 20",
             "-150 100 100 20", "100 -200 100 20", "RETU", "SOLV"});
    EXPECT_TRUE(mlFitMisfits().empty());
  }
}

namespace {

// Two resistance elements `gap` metres apart below (x, y), a well pumping 1 m above the upper one,
// in a polygon 3 km by 1.7 km.
std::vector<std::string> pairBesideWell(double x, double y, double gap, const char* mode) {
  const auto at = [](double a, double b, const char* rest) {
    char text[64];
    std::snprintf(text, sizeof text, "%g %g %s", a, b, rest);
    return std::string(text);
  };
  std::vector<std::string> lines = {
      "POLY", "INPUT P", "-216 -1115", "2793 -1115", "2793 594", "-216 594", "RETU", "AQUI",
      "PERM 8", "THIC 9", "BASE -43", "PORO 0.25", "RETU", "REFE", "4527.098762 -2122.587289 25",
      "RETU", "WELL", "GIVE", at(x, y + 1, "826 0.3"), "RETU", "VARE", mode};
  if (std::string(mode) == "EXAC") lines.push_back("TERM 9990");  // long dilogarithm series
  for (const std::string& l : {std::string("POLY P"), std::string("RESI"), at(x, y, "294 19"),
                               at(x, y - gap, "294 19"), std::string("RETU"),
                               std::string("WIND -1000 -1000 1000 1000"), std::string("SOLV"),
                               std::string("STOP")})
    lines.push_back(l);
  return lines;
}

}  // namespace

// After an APPR solve the heads at the control points are measured with the exact sides at the
// solved strengths. A pair of control points 4 m apart a few metres from a long side meets its
// condition there only by the tables, and the far heads move by 2 % of the control-point range:
// the element is named with EXAC as the remedy. Pairs whose APPR heads lie within 1 % of the
// EXAC heads (near a corner, inside, in the far corner) stay silent.
TEST_F(VarelFitCheckTest, ControlPointsMissedByTheTablesAreNamed) {
  struct Case {
    double x, y, gap;
    bool named;
  } const cases[] = {
      {-199, 583, 4, false},  // beside the corner, 11 m from the upper side
      {-100, 500, 10, false},
      {2780, -1100, 4, false},
      {500, 590, 4, true},  // 4 m from the upper side, far from its ends
      {1000, -1100, 4, true},
  };
  const cd probes[] = {{0, 0}, {1000, -500}, {2000, -1000}, {100, 100}};
  for (const Case& k : cases) {
    SCOPED_TRACE("pair at " + std::to_string(k.x) + " " + std::to_string(k.y));
    TearDown();
    SetUp();
    runMain(pairBesideWell(k.x, k.y, k.gap, "EXAC"));
    ASSERT_TRUE(mlControlMisses().empty());
    std::vector<double> exact;
    for (const cd& z : probes) exact.push_back(SPHEADD(1, z));

    TearDown();
    SetUp();
    runMain(pairBesideWell(k.x, k.y, k.gap, "APPR"));
    const std::vector<MlControlMiss> named = mlControlMisses();
    ASSERT_EQ(named.size(), k.named ? 1u : 0u);
    const double range = std::abs(SPHEADD(1, {k.x, k.y}) - SPHEADD(1, {k.x, k.y - k.gap}));
    double worst = 0.0;
    for (std::size_t i = 0; i < std::size(probes); ++i)
      worst = std::max(worst, std::abs(SPHEADD(1, probes[i]) - exact[i]));
    if (k.named) {
      EXPECT_GT(worst, 0.015 * range);
      EXPECT_NEAR(named[0].range, range, 1e-9);
      EXPECT_GT(named[0].head, named[0].bound);
      EXPECT_EQ(named[0].bound, kMissShare * range);
      EXPECT_NE(console().find("MISSED: VAREL POLYGON P, ELEMENT"), std::string::npos) << console();
      EXPECT_NE(console().find("REMEDY: EXAC+++"), std::string::npos) << console();
    } else {
      EXPECT_LT(worst, 0.01 * range);
    }
  }
}

namespace {

struct Cluster {
  double x0, y0, x1, y1;  // the polygon
  double perm, thick, base;
  cd ref;
  double refHead;
  cd well;
  double discharge, res, top;
};

// Sixteen resistance elements round a well, four each 1, 5, 30 and 150 m from it, in a large
// polygon.
std::vector<std::string> clusterRoundWell(const Cluster& k, const char* mode) {
  const auto num = [](double a) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", a);
    return std::string(text);
  };
  const auto pt = [&](double a, double b) { return num(a) + " " + num(b); };
  std::vector<std::string> lines = {
      "POLY", "INPUT P", pt(k.x0, k.y0), pt(k.x1, k.y0), pt(k.x1, k.y1), pt(k.x0, k.y1), "RETU",
      "AQUI", "PERM " + num(k.perm), "THIC " + num(k.thick), "BASE " + num(k.base), "PORO 0.25",
      "RETU", "REFE", pt(k.ref.real(), k.ref.imag()) + " " + num(k.refHead), "RETU", "WELL",
      "GIVE", pt(k.well.real(), k.well.imag()) + " " + pt(k.discharge, 0.3), "RETU", "VARE", mode,
      "POLY P", "RESI"};
  for (const double d : {1.0, 5.0, 30.0, 150.0})
    for (const cd u : {cd(1, 0), cd(0, 1), cd(-1, 0), cd(0, -1)}) {
      const cd z = k.well + d * u;
      lines.push_back(pt(z.real(), z.imag()) + " " + pt(k.res, k.top));
    }
  for (const char* l : {"RETU", "WIND -1000 -1000 1000 1000", "SOLV"}) lines.push_back(l);
  return lines;
}

}  // namespace

// Control points clustered round a well take cone strengths that cancel by orders of magnitude
// away from the cluster, so a relative error of the side kernels reaches the heads many times
// over. The exact form's dilogarithm series used to stop at the start TERM's term count (a few
// 1e-6 of Li2 at |u| = 0.5), and its heads 2 km from the cluster lay 0.14 m from the APPR heads
// (2.8 % of the control-point head range; with TERM 9990 0.3 mm). Both forms agree within the
// promise, and SOLV names nothing.
TEST_F(VarelFitCheckTest, ClusteredControlPointsAgreeInBothForms) {
  const Cluster cases[] = {
      {72, -1975, 3690, 1694, 11, 6, -31, {-4382.574768, -2406.873159}, 28, {2548, 137}, 439, 235, 16},
      {60, -752, 2321, 2852, 7, 6, -31, {4347.832874, 2469.078633}, 27, {1293, -439}, 721, 63, 26},
  };
  for (const Cluster& k : cases) {
    SCOPED_TRACE("well at " + std::to_string(k.well.real()) + " " + std::to_string(k.well.imag()));
    std::vector<cd> pts;
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 6; ++j)
        pts.emplace_back(k.x0 + (k.x1 - k.x0) * (i + 0.5) / 8, k.y0 + (k.y1 - k.y0) * (j + 0.5) / 6);
    std::vector<cd> control;
    for (const double d : {1.0, 5.0, 30.0, 150.0})
      for (const cd u : {cd(1, 0), cd(0, 1), cd(-1, 0), cd(0, -1)}) control.push_back(k.well + d * u);

    TearDown();
    SetUp();
    runMain(clusterRoundWell(k, "EXAC"));
    std::vector<double> exact;
    for (const cd& z : pts) exact.push_back(SPHEADD(1, z));
    double lo = 1e300, hi = -1e300;
    for (const cd& z : control) lo = std::min(lo, SPHEADD(1, z)), hi = std::max(hi, SPHEADD(1, z));
    ASSERT_GT(hi - lo, 1.0);

    TearDown();
    SetUp();
    runMain(clusterRoundWell(k, "APPR"));
    EXPECT_TRUE(mlFitMisfits().empty());
    EXPECT_TRUE(mlControlMisses().empty());
    double worst = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i)
      worst = std::max(worst, std::abs(SPHEADD(1, pts[i]) - exact[i]));
    EXPECT_LT(worst, 0.01 * (hi - lo));
  }
}

namespace {

// Twelve resistance elements 1 to 150 m round a well 8 m from the left side of a polygon
// 3.8 km by 2.9 km, each side cut into `pieces`.
std::vector<std::string> clusterInCorner(int pieces, const char* mode) {
  const cd corner[] = {{-219, -712}, {3611, -712}, {3611, 2211}, {-219, 2211}};
  std::vector<std::string> lines = {"POLY", "INPUT P"};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < pieces; ++j) {
      const cd z = corner[i] + (corner[(i + 1) % 4] - corner[i]) * (double(j) / pieces);
      lines.push_back(std::to_string(z.real()) + " " + std::to_string(z.imag()));
    }
  for (const char* l : {"RETU", "AQUI", "PERM 7", "THIC 46", "BASE -5", "PORO 0.25", "RETU",
                        "REFE", "755.843368 -4942.539914 29", "RETU", "GIVE", "UNIF 0.4 75",
                        "RETU", "WELL", "GIVE", "-211 -686 915 0.3", "RETU", "VARE"})
    lines.push_back(l);
  lines.insert(lines.end(), {mode, "POLY P", "RESI"});
  for (const char* p : {"-210 -686", "-211 -685", "-212 -686", "-211 -687", "-206 -686",
                        "-211 -681", "-216 -686", "-211 -691", "-181 -686", "-211 -656",
                        "-61 -686", "-211 -536"})
    lines.push_back(std::string(p) + " 223 17");
  for (const char* l : {"RETU", "WIND -1000 -1000 1000 1000", "SOLV"}) lines.push_back(l);
  return lines;
}

}  // namespace

// The tables miss the exact sides at the cluster's control points by 8 mm at most, within
// every bound there, but the strengths that meet the conditions with the exact sides differ,
// and their cones cancel far from the cluster: APPR and EXAC heads 2.5 km away differed by
// 0.16 m (3.2 % of the control-point head range, over a water table a fifth as thick as at the
// cluster) with no message. The inside is named now; with each side cut in four the two forms
// agree and nothing is named.
TEST_F(VarelFitCheckTest, StrengthsMovedByTheExactSidesAreCountedInside) {
  const cd far[] = {{3000, 2000}, {2500, 2100}, {3500, 2100}, {1700, 700}};
  for (const int pieces : {1, 4}) {
    SCOPED_TRACE(std::to_string(pieces) + " pieces a side");
    TearDown();
    SetUp();
    runMain(clusterInCorner(pieces, "EXAC"));
    std::vector<double> exact;
    for (const cd& z : far) exact.push_back(SPHEADD(1, z));
    TearDown();
    SetUp();
    runMain(clusterInCorner(pieces, "APPR"));
    double worst = 0.0;
    for (std::size_t i = 0; i < std::size(far); ++i)
      worst = std::max(worst, std::abs(SPHEADD(1, far[i]) - exact[i]));
    const std::vector<MlFitMisfit> named = mlFitMisfits();
    const bool inside = std::any_of(named.begin(), named.end(),
                                    [](const MlFitMisfit& m) { return m.side == 0; });
    if (pieces == 1) {
      EXPECT_GT(worst, 0.1);
      EXPECT_TRUE(inside);
    } else {
      EXPECT_LT(worst, 0.01);
      EXPECT_TRUE(named.empty());
    }
  }
}
