// The area families' lists for the condition check: one record an element or contour whose law
// the solver writes, as the solver collects them, with the heads they hold and their laws over
// their areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/solver/arequations.h"
#include "core/solver/mlequations.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

class AreaConditionsTest : public CoreTest {};

// Two layers; a given, a resistance and a leaky area element; a resistance and a leaky VAREL
// polygon of three control points each; a well in layer 2 under them all.
TEST_F(AreaConditionsTest, OneRecordAnElementOrContourWhoseLawTheRowsWrite) {
  resetCoreForTest();
  host().clearOutput();
  runMain({"POLY", "INPUT A", "300 0", "500 0", "500 200", "300 200", "INPUT B", "600 0",
           "800 0", "800 200", "600 200", "RETU", "AQUI", "LAYE 1", "PERM 10", "THIC 30",
           "BASE 20", "LAYE 2", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "LAYE 1",
           "3000 0 45", "LAYE 2", "3000 0 45", "RETU", "WELL", "LAYE 2", "GIVE", "400 250 300 0.3",
           "RETU", "AREL", "LAYE 1", "GIVE", "0 0 100 0 100 100 0 100 0.0001", "RESI",
           "100 0 200 0 200 100 100 100 50 44", "LEAK", "0 150 200 150 200 250 0 250 20", "RETU",
           "VARE", "LAYE 1", "POLY A", "RESI", "350 50 80 44", "450 50 80 44.5", "400 150 80 44",
           "POLY B", "LEAK", "650 50 0.5 0.25", "750 50 0.5 0.25", "700 150 0.5 0.25", "RETU", "SOLV"});
  ASSERT_TRUE(host().errors.empty()) << host().errors[0];
  const SoHeadAt head = [](int L, const cdouble& z) { return SPHEADD(L, z); };
  SoMeasuredList list;
  ARCONDITIONS(AQGETNLAYERS(), head, list);
  MLCONDITIONS(AQGETNLAYERS(), head, list);
  struct Expected {
    const char* element;
    int layer;
    std::vector<double> held;
    double x0, x1, y0, y1;  // the element's box
  };
  const Expected expected[] = {
      {"AREA ELEMENT 2", 1, {44.0}, 100, 200, 0, 100},
      {"AREA ELEMENT 3", 1, {}, 0, 200, 150, 250},
      {"VAREL POLYGON A", 1, {44.0, 44.5, 44.0}, 300, 500, 0, 200},
      {"VAREL POLYGON B", 1, {}, 600, 800, 0, 200},
  };
  std::string names;
  for (const SoMeasured& m : list) names += m.element + "; ";
  ASSERT_EQ(list.size(), std::size(expected)) << names << console();
  for (std::size_t k = 0; k < list.size(); ++k) {
    const SoMeasured& m = list[k];
    const Expected& x = expected[k];
    SCOPED_TRACE(x.element);
    EXPECT_EQ(m.element, x.element);
    EXPECT_EQ(m.layer, x.layer);
    EXPECT_EQ(m.quantity, "HEAD OVER IT");
    ASSERT_EQ(m.held.size(), x.held.size());
    for (std::size_t h = 0; h < x.held.size(); ++h) EXPECT_NEAR(m.held[h], x.held[h], 1e-5);
    ASSERT_TRUE(m.firstOver && m.denseOver);
    // Beside the well the law misses: some head, placed within the element, in the record's
    // layer or (across a bed) the one below it.
    const SoMiss first = m.firstOver(), dense = m.denseOver(0.0);
    EXPECT_GT(first.miss, 0.0);
    EXPECT_GT(dense.miss, 0.0);
    EXPECT_TRUE(std::isfinite(dense.miss));
    EXPECT_TRUE(dense.layer == x.layer || dense.layer == x.layer + 1) << dense.layer;
    EXPECT_GE(dense.at.real(), x.x0);
    EXPECT_LE(dense.at.real(), x.x1);
    EXPECT_GE(dense.at.imag(), x.y0);
    EXPECT_LE(dense.at.imag(), x.y1);
  }
}

// A record's amount is the head change that leaking by the law everywhere would make: within
// 1.25x of how far the heads over the element move when it is refined, in uniform flow (a
// resistance area element of 200 m split 8 x 8; a VAREL polygon of the same square, its four
// control points 100 m apart brought to 25 m).
TEST_F(AreaConditionsTest, AmountsAreTheHeadsOfTheElementRefined) {
  const std::string aquifer =
      "AQUI / PERM 10 / THIC 10 / BASE -20 / RETU / REFE / 0 2000 0 / RETU / GIVE / UNIF 0.5 20 / "
      "RETU / ";
  // The square (-100, -100) to (100, 100) as n x n area elements, or as a VAREL polygon with
  // control points on an n x n lattice.
  const auto g = [](double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g ", v);
    return std::string(s);
  };
  const auto area = [&g](int n) {
    std::string out = "AREL / RESI / ";
    const double h = 200.0 / n;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double x = -100.0 + i * h, y = -100.0 + j * h;
        out += g(x) + g(y) + g(x + h) + g(y) + g(x + h) + g(y + h) + g(x) + g(y + h) + "100 5 / ";
      }
    return out + "RETU / ";
  };
  const auto varel = [&g](int n) {
    std::string out = "POLY / INPUT SQ / -100 -100 / 100 -100 / 100 100 / -100 100 / RETU / "
                      "VARE / POLY SQ / RESI / ";
    const double h = 200.0 / n;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        out += g(-100.0 + (i + 0.5) * h) + g(-100.0 + (j + 0.5) * h) + "100 5 / ";
    return out + "RETU / ";
  };
  struct Case {
    const char* name;
    std::function<std::string(int)> element;
    int coarse, fine;
    bool varel;
  };
  const Case cases[] = {{"area element", area, 1, 8, false}, {"VAREL polygon", varel, 2, 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto heads = [&](int n) {
      TearDown();
      SetUp();
      std::vector<std::string> lines;
      std::stringstream in(aquifer + c.element(n) + "SOLV");
      for (std::string l; std::getline(in, l, '/');) {
        const auto a = l.find_first_not_of(' '), b = l.find_last_not_of(' ');
        lines.push_back(l.substr(a, b - a + 1));
      }
      runMain(lines);
      EXPECT_EQ(console().find("REFUSED"), std::string::npos) << console();
      std::vector<double> h;
      for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j)
          h.push_back(SPHEADD(1, cdouble(-100.0 + 10 * i, -100.0 + 10 * j)));
      return h;
    };
    const std::vector<double> fine = heads(c.fine);
    const std::vector<double> coarse = heads(c.coarse);
    const SoHeadAt head = [](int L, const cdouble& z) { return SPHEADD(L, z); };
    SoMeasuredList list;
    (c.varel ? MLCONDITIONS : ARCONDITIONS)(AQGETNLAYERS(), head, list);
    ASSERT_EQ(list.size(), 1u) << console();
    const double named = list[0].denseOver(0.0).miss;
    double truth = 0.0;
    for (std::size_t k = 0; k < fine.size(); ++k)
      truth = std::max(truth, std::fabs(coarse[k] - fine[k]));
    std::printf("%s: named %.4g, heads move %.4g\n", c.name, named, truth);
    EXPECT_GE(named, truth / 1.25);
    EXPECT_LE(named, truth * 1.25);
  }
}
