#include <cmath>
#include <complex>

#include "arel_fixture.h"
#include "core/arel/arinfl.h"
#include "core/elements/streamcut.h"

using namespace core;

namespace {

// -Im of the integral of the element's discharge along a to b (the flow across the segment),
// by the midpoint rule on fine panels.
double flowAcross(const cdouble& a, const cdouble& b, int e) {
  const int panels = 20000;
  const cdouble h = (b - a) / static_cast<double>(panels);
  cdouble sum;
  for (int p = 0; p < panels; ++p) {
    const cdouble z = a + h * (p + 0.5);
    cfloat w;
    ARQINFL(w, cfloat(static_cast<float>(z.real()), static_cast<float>(z.imag())), e);
    sum += cdouble(w) * h;
  }
  return -sum.imag();
}

}  // namespace

// A unit area element's stream function jumps on a cut from a corner near it and from its
// centre far away: the principal difference with the cut amount added is the flow across each
// segment, near, far and from one to the other. Inside it the stream function is no harmonic
// one: for a segment through it, into it or within it the amount makes the difference the flow
// as well.
TEST_F(ArelTest, StreamDifferenceIsTheFlowAcrossTheSegment) {
  add(ARK_GIVEN, 1, 1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {.sigma = 1.0f});
  const struct {
    cdouble a, b;
  } table[] = {
      {{-3, -2}, {-3, 2}},       {{-3, 2}, {-3, -2}},     {{-100, -50}, {-100, 50}},
      {{-3, -2}, {-300, 100}},   {{-100, 5}, {-100, 60}}, {{20, -40}, {20, 40}},
      {{-40, -30}, {-40, 1}},    {{5, -5}, {5, 15}},      {{5, 5}, {20, 5}},
      {{2, 3}, {8, 7}},          {{-5, 12}, {12, -5}},
  };
  for (const auto& s : table) {
    cfloat a, b;
    ARINFL(a, cfloat(static_cast<float>(s.b.real()), static_cast<float>(s.b.imag())), 1);
    ARINFL(b, cfloat(static_cast<float>(s.a.real()), static_cast<float>(s.a.imag())), 1);
    const double got = static_cast<double>(a.imag()) - b.imag() + ARSTREAMCUT(1, s.b, s.a);
    EXPECT_NEAR(got, flowAcross(s.a, s.b, 1), 2e-3) << s.a << " -> " << s.b;
  }
}
