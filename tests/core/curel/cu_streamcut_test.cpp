#include <gtest/gtest.h>

#include <cmath>

#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cupotential.h"
#include "core/curel/cu_fixture.h"
#include "core/elements/streamcut.h"

using namespace core;

namespace {

// -Im of the integral of the unit total's discharge from a to b (the flow across the segment),
// by the midpoint rule on fine panels.
double flowAcross(int q, const cdouble& a, const cdouble& b) {
  const int panels = 40000;
  const cdouble h = (b - a) / static_cast<double>(panels);
  cdouble sum;
  for (int p = 0; p < panels; ++p) {
    cdouble w;
    CUDISCHQTOT(w, a + h * (p + 0.5), q, 1);
    sum += w * h;
  }
  return -sum.imag();
}

}  // namespace

// The unit total discharge of a string cuts along -x from the start node of its element, or of
// an open string starting with a tip element back along that tip and beyond: the principal
// difference with the cut amount added is the flow across each segment, whether it crosses the
// cut (either way), ends on it or stays clear; nothing is added for a segment through the string
// or for a doublet string.
TEST_F(CuTest, StringTotalDifferenceIsTheFlowAcrossTheSegment) {
  mixedFamily();
  // A head string running south with tip ends: its cut runs north from its second node.
  const int v = addString({0, 20}, {{{0, 18}, {}, true}, {{0, 14}}, {{0, 12}, {}, true}}, 6);
  CUPUTIQELT(v, CUGETFIRSTELT(v) + 1);
  const struct {
    int s;
    cdouble a, b;
  } table[] = {
      {1, {-5, -3}, {-5, 3}},   {1, {-5, 3}, {-5, -3}},  {1, {-5, -3}, {-5, 0}},
      {1, {20, -3}, {20, 3}},   {1, {-30, 10}, {-1, -9}}, {4, {-8, -1}, {-8, 1}},
      {4, {-8, 1}, {-20, -3}},  {3, {3, -6}, {9, -6}},   {3, {9, -6}, {3, -6}},
      {v, {-3, 30}, {3, 30}},   {v, {3, 40}, {-3, 25}},  {v, {-3, 5}, {3, 5}},
  };
  for (const auto& c : table) {
    const int q = CUGETIQELT(c.s);
    cdouble a, b;
    CUPOTQTOT(a, c.b, q, 1);
    CUPOTQTOT(b, c.a, q, 1);
    const double got = a.imag() - b.imag() + CUSTREAMCUT(c.s, c.b, c.a);
    EXPECT_NEAR(got, flowAcross(q, c.a, c.b), 1e-5) << c.s << ": " << c.a << " -> " << c.b;
  }
  // Through the string's first tip element, across its cut: nothing to add.
  EXPECT_EQ(CUSTREAMCUT(1, {1, -1}, {1, 1}), 0.0);
  // The doublet ring has no total discharge.
  EXPECT_EQ(CUSTREAMCUT(2, {-5, 6}, {-5, 4}), 0.0);
}
