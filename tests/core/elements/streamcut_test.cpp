#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "core/elements/linesinks.h"
#include "core/elements/streamcut.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/elements/wlinput.h"
#include "sp_fixture.h"

using namespace core;

namespace {

constexpr double kPi = 3.14159265358979323846;

cfloat f(const cdouble& z) { return cfloat(static_cast<float>(z.real()), static_cast<float>(z.imag())); }

// The segments of the tables: from a to b.
struct Segment {
  cdouble a, b;
};

// Change of the flow across the path from a to b.
template <class W>
double flowAcross(const Segment& s, W w) {
  return spFlowAcross(s.a, s.b, 400, w);
}

}  // namespace

class StreamCutTest : public SpTest {};

// A unit well at the origin, its cut along -x: the principal stream functions' difference
// with the cut amount added is the flow across each segment, whether the segment crosses the
// cut, ends on it, starts on it, passes close to the well or stays clear of the cut.
TEST_F(StreamCutTest, WellDifferenceIsTheFlowAcrossTheSegment) {
  script({"GIVE", "0 0 100 0.3", "RETU"});
  WELL();
  const Segment table[] = {
      {{-100, -50}, {-100, 50}}, {{-100, 50}, {-100, -50}}, {{-100, -50}, {-100, 0}},
      {{-100, 0}, {-100, 50}},   {{-2, -1}, {-2, 1}},       {{100, -50}, {100, 50}},
      {{-100, -50}, {50, 80}},   {{-5, 3}, {-300, -1}},
  };
  for (const Segment& s : table) {
    cfloat a, b;
    WLOMEGACOEF(a, s.b, 1);
    WLOMEGACOEF(b, s.a, 1);
    const double got = static_cast<double>(a.imag()) - b.imag() + WLSTREAMCUT(1, s.b, s.a);
    const double want = flowAcross(s, [](const cdouble& z) {
      cfloat w;
      WLDISCHCOEF(w, z, WLDATA.ZW[1], WLDATA.RW[1]);
      return cdouble(w);
    });
    EXPECT_NEAR(got, want, 2e-5) << s.a << " -> " << s.b;
  }
  // Within the rim the well has no stream function: nothing to add.
  EXPECT_EQ(WLSTREAMCUT(1, {-0.1, 0.01}, {-0.1, -0.01}), 0.0);
}

// Unit line-sinks, one along x and one skewed, their cut beyond the first end: the same for
// segments crossing that cut, ending on it, crossing the extension beyond the second end and
// passing the element. A segment through the element itself takes the flow on either side of
// it, not the water the element takes up where it crosses (which depends on the end it is
// counted from): the same with the element's ends swapped. Those segments are halved at the
// crossing, where the quadrature's panels meet.
TEST_F(StreamCutTest, LineSinkDifferenceIsTheFlowAcrossTheSegment) {
  struct Case {
    cdouble z1, z2;
    Segment s;
  } table[] = {
      {{-10, 0}, {10, 0}, {{-30, -20}, {-30, 20}}},
      {{-10, 0}, {10, 0}, {{-30, 20}, {-30, -20}}},
      {{-10, 0}, {10, 0}, {{-30, -20}, {-30, 0}}},
      {{-10, 0}, {10, 0}, {{30, -20}, {30, 20}}},
      {{-10, 0}, {10, 0}, {{-12, 1}, {40, 3}}},
      {{-10, 0}, {10, 0}, {{-11, -0.5}, {-11, 0.5}}},
      {{-50, -20}, {70, 40}, {{-100, -20}, {-60, -70}}},
      {{-50, -20}, {70, 40}, {{0, 100}, {300, -100}}},
      {{-10, 0}, {10, 0}, {{0, 5}, {0, -5}}},
      {{10, 0}, {-10, 0}, {{0, 5}, {0, -5}}},
      {{-10, 0}, {10, 0}, {{4, -3}, {4, 3}}},
      {{10, 0}, {-10, 0}, {{4, -3}, {4, 3}}},
      {{-50, -20}, {70, 40}, {{-9, -14}, {-19, 10}}},
      {{70, 40}, {-50, -20}, {{-9, -14}, {-19, 10}}},
  };
  for (const Case& c : table) {
    cfloat a, b;
    LSOMEGACOEF(a, c.s.b, f(c.z1), f(c.z2));
    LSOMEGACOEF(b, c.s.a, f(c.z1), f(c.z2));
    const double got = static_cast<double>(a.imag()) - b.imag() +
                       LSSTREAMCUT(f(c.z1), f(c.z2), c.s.b, c.s.a);
    const double want = flowAcross(c.s, [&](const cdouble& z) {
      cfloat w;
      cdouble at = z;
      LSDISCHCOEF(w, at, f(c.z1), f(c.z2));
      return cdouble(w);
    });
    EXPECT_NEAR(got, want, 2e-4 * std::abs(c.z2 - c.z1)) << c.s.a << " -> " << c.s.b;
  }
}
