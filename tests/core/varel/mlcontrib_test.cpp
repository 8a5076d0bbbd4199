#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/streamcut.h"
#include "core/elements/superposition.h"
#include "core/shell/modelstate.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mldisch.h"
#include "core/varel/mlomega.h"
#include "mlkernel_fixture.h"

using namespace core;

class VarelContribTest : public VarelKernelTest {
 protected:
  void SetUp() override {
    VarelKernelTest::SetUp();
    // Two confined layers: k 10, thickness 10, bases 0 and -20.
    AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
    AQPUTLAYER(2, -20.0, 10.0, 10.0, 0.2, LTRUE);
    AQCHKLAYER(2);
  }
  // A contour of this kind on the pentagon with three control points; its number. Leaky
  // contours lie on bed 1 (bottom of layer 1).
  int contour(int kind, int boundary, cdouble shift = 0.0) {
    const int p = polygon(pentagon(shift), "P" + std::to_string(BNGETNPOLY() + 1));
    const int layer = 1;
    const int c = MLADDCONTOUR(layer, p, kind == MLK_LEAKY ? 2 : boundary, kind);
    const double given[3] = {-0.001, 0.002, 0.0005};
    const cdouble pts[3] = {{3, 2}, {8, 3}, {4, 6}};
    for (int j = 0; j < 3; ++j)
      push({.kind = kind, .layer = layer, .boundary = boundary, .bed = 1, .contour = c,
            .point = pts[j] + shift, .resist = 10.0, .given = given[j]});
    return c;
  }
  // Solved strengths set by hand for the head-dependent contour c.
  static void strengths(int c) {
    const double s[3] = {0.004, -0.001, 0.0025};
    for (int j = 1; j <= MLGETNCONTPT(c); ++j)
      LFMLSETSTRENGTH(MLGETADDELCONT(MLGETSUMOFPOINTS(c - 1) + j), s[j - 1]);
    LFMLSETCONTSTR(c, -0.0015);
  }
  void prepare(int c, bool approximate) {
    ASSERT_EQ(generateIn(approximate), 0);
    if (MLGETCONTTYPE(c) != MLK_GIVEN) {
      strengths(c);
      if (approximate) MLAPPRSUMDEP();
    }
  }
  static double phi(int L, const cdouble& z) {
    return (MLOMEGAGIVEN(L, z) + MLOMEGADEP(L, z)).real();
  }
  static double laplacian(int L, const cdouble& z, double h = 0.05) {
    return (phi(L, z + h) + phi(L, z - h) + phi(L, z + cdouble(0, h)) +
            phi(L, z - cdouble(0, h)) - 4.0 * phi(L, z)) /
           (h * h);
  }
  static double leak(int L, int J, const cdouble& z) {
    return MLLEAKGIVEN(L, J, z, 0.0) + MLLEAKDEP(L, J, z, 0.0);
  }
  static cdouble disch(int L, const cdouble& z) { return MLDISCHGIVEN(L, z) + MLDISCHDEP(L, z); }
};

// For a contour of every kind with set strengths, in both modes: the Laplacian of the potential
// is the leakage through the contour's boundary (negated for a bottom contour), a leaky contour
// acts with opposite signs in the layers on either side of its bed, the discharge is -dOmega/dz
// and the single-precision wrappers round the double values.
TEST_F(VarelContribTest, PotentialLeakageAndDischargeAgree) {
  struct Case {
    int kind, boundary;
  };
  const Case cases[] = {{MLK_GIVEN, 1}, {MLK_GIVEN, 2}, {MLK_RES, 1},  {MLK_RES, 2},
                        {MLK_MRES, 1},  {MLK_MRES, 2},  {MLK_LEAKY, 2}};
  const cdouble inside[] = {{4, 4}, {7, 2.5}, {2, 5}};
  for (bool approximate : {true, false})
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << "kind " << k.kind << " boundary " << k.boundary
                                        << (approximate ? " approximate" : " exact"));
      MLGENERATEPOLY();
      const int c = contour(k.kind, k.boundary);
      prepare(c, approximate);
      // Layer 1: the contour's own layer; leaky contours act on layer 2 as well.
      const int J = k.boundary == 1 ? 1 : 2;
      const double s = k.boundary == 1 ? 1.0 : -1.0;
      for (const cdouble& z : inside) {
        const double q = leak(1, J, z);
        EXPECT_GT(std::fabs(q), 1e-5);
        EXPECT_NEAR(laplacian(1, z), s * q, 2e-6) << z;
        EXPECT_NEAR(std::abs(disch(1, z) - minusGradient([](const cdouble& w) { return phi(1, w); }, z)),
                    0.0, 2e-7)
            << z;
        if (k.kind == MLK_LEAKY) {
          EXPECT_NEAR(phi(2, z), -phi(1, z), 1e-12 * std::fabs(phi(1, z)) + 1e-14);
          EXPECT_NEAR(leak(2, 2, z), q, 1e-15);
          EXPECT_NEAR(laplacian(2, z), q, 2e-6);
        }
      }
      // Outside the polygon no leakage, and the potential is harmonic.
      EXPECT_EQ(leak(1, J, {20, 20}), 0.0);
      EXPECT_NEAR(laplacian(1, {20, 20}), 0.0, 2e-6);
      const std::complex<float> zf(4.25f, 3.5f);
      const cdouble zd(zf.real(), zf.imag());
      const auto round = [](const cdouble& w) {
        return std::complex<float>(static_cast<float>(w.real()), static_cast<float>(w.imag()));
      };
      EXPECT_EQ(MLOMEGAGIVENR4(1, zf), round(MLOMEGAGIVEN(1, zd)));
      EXPECT_EQ(MLOMEGADEPR4(1, zf), round(MLOMEGADEP(1, zd)));
      EXPECT_EQ(MLDISCHGIVENR4(1, zf), round(MLDISCHGIVEN(1, zd)));
      EXPECT_EQ(MLDISCHDEPR4(1, zf), round(MLDISCHDEP(1, zd)));
    }
}

// Infiltration 0.001 over a regular 100-gon of circumradius 100 on the top of a confined layer
// (T = 100): the heads of the radial recharge solution, from a constant given element and from a
// given contour of three equal control points, in both modes; far away the discharge is that of
// a well injecting the infiltration times the area.
TEST_F(VarelContribTest, CircularRechargeAreaMatchesTheRadialSolution) {
  const std::vector<cdouble> nodes = regular(100, 100.0);
  const double area = 50.0 * 100.0 * 100.0 * std::sin(2.0 * std::numbers::pi / 100.0);
  for (bool approximate : {true, false})
    for (bool constant : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (approximate ? "approximate" : "exact")
                                        << (constant ? " constant" : " contour"));
      MLGENERATEPOLY();
      const int p = polygon(nodes, "C" + std::to_string(BNGETNPOLY() + 1));
      const int c = MLADDCONTOUR(1, p, 1, MLK_GIVEN);
      if (constant) {
        push({.kind = -1, .contour = c, .point = 0.0, .given = -0.001});
      } else {
        for (const cdouble& z : {cdouble(30, 0), cdouble(-20, 40), cdouble(-10, -60)})
          push({.kind = 1, .contour = c, .point = z, .given = -0.001});
      }
      ASSERT_EQ(generateIn(approximate), 0);
      runMain({"REFE", "1000 0 20", "1000 0 20", "RETU", "SOLV"});  // heads above the top
      ASSERT_GT(SPHEADD(1, cdouble(400, 0)), 10.0);
      const auto h = [](double x) { return SPHEADD(1, cdouble(x, 0.0)); };
      EXPECT_NEAR(h(0) - h(50), 0.00625, 1e-7);
      EXPECT_NEAR(h(0) - h(200), 0.0596346, 1e-7);
      EXPECT_NEAR(h(200) - h(400), 0.0346346, 1e-7);
      EXPECT_NEAR(MLLEAKGIVEN(1, 1, {10, -20}, 0.0), -0.001, 1e-12);
      const cdouble z(700, 700);
      const double q = 0.001 * area / (2.0 * std::numbers::pi);
      EXPECT_NEAR((MLDISCHGIVEN(1, z) * z).real(), q, 1e-6 * q);
    }
}

// The point sinks' cuts along -x from node 1: for a contour of each kind in both modes, the
// difference of the principal stream functions with the cut amount added is the flow across
// each segment (by quadrature of the discharge), whether the segment crosses the cut, ends or
// starts on it, passes close to the node, crosses it far off or stays clear of it; the same for
// the unit cones and constant the solver's columns take.
TEST_F(VarelContribTest, StreamCutsMakeDifferencesTheFlowAcrossSegments) {
  struct Segment {
    cdouble a, b;
  };
  const Segment segments[] = {
      {{-20, -10}, {-20, 10}}, {{-20, 10}, {-20, -10}}, {{-20, -10}, {-20, 0}},
      {{-20, 0}, {-20, 10}},   {{30, -10}, {30, 10}},   {{-2, -1}, {-3, 1}},
      {{5, -20}, {-40, 15}},   {{-500, -300}, {-400, 200}}};
  const auto flowAcross = [](const Segment& s, auto w) { return spFlowAcross(s.a, s.b, 300, w); };
  struct Case {
    int kind, boundary;
  };
  const Case cases[] = {{MLK_GIVEN, 1}, {MLK_RES, 2}, {MLK_MRES, 1}, {MLK_LEAKY, 2}};
  for (bool approximate : {true, false})
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << "kind " << k.kind << " boundary " << k.boundary
                                        << (approximate ? " approximate" : " exact"));
      MLGENERATEPOLY();
      const int c = contour(k.kind, k.boundary);
      prepare(c, approximate);
      const auto psi = [](const cdouble& z) {
        return (MLOMEGAGIVEN(1, z) + MLOMEGADEP(1, z)).imag();
      };
      const auto cut = [](const cdouble& z, const cdouble& z2) {
        return MLSTREAMCUTGIVEN(1, z, z2) + MLSTREAMCUTDEP(1, z, z2);
      };
      // The net flow, a jump of the cut, is well above the tolerance.
      const double jump = std::fabs(cut({-20, 10}, {-20, -10}));
      EXPECT_GT(jump, 0.05);
      for (const Segment& s : segments) {
        const double want = flowAcross(s, [](const cdouble& z) { return disch(1, z); });
        EXPECT_NEAR(psi(s.b) - psi(s.a) + cut(s.b, s.a), want, 1e-4 * jump) << s.a << s.b;
      }
      if (approximate) continue;
      for (int j = 0; j <= MLGETNCONTPT(c); ++j) {
        const int e = j == 0 ? 0 : MLGETADDELCONT(MLGETSUMOFPOINTS(c - 1) + j);
        const auto unit = [&](const cdouble& z) {
          cdouble w;
          if (e == 0)
            MLOMEGACONT(w, z, c);
          else
            MLOMEGAEL(w, z, e);
          return w.imag();
        };
        for (const Segment& s : segments) {
          const double want = flowAcross(s, [&](const cdouble& z) {
            cdouble w;
            if (e == 0)
              MLDISCHCONT(w, z, c);
            else
              MLDISCHEL(w, z, e);
            return w;
          });
          const double got = unit(s.b) - unit(s.a) +
                             (e == 0 ? MLSTREAMCUTCONT(c, s.b, s.a) : MLSTREAMCUTEL(e, s.b, s.a));
          EXPECT_NEAR(got, want, 1e-4 * (1.0 + std::fabs(want))) << "element " << e << s.a << s.b;
        }
      }
    }
}

// A contour of one control point: the leakage inside is its constant plus the cone of its
// element (the solver keeps that cone 0); outside nothing.
TEST_F(VarelContribTest, SinglePointContourLeaksItsConstantAndCone) {
  const std::vector<cdouble> nodes = pentagon();
  const int c = MLADDCONTOUR(1, polygon(nodes, "S"), 1, MLK_RES);
  push({.kind = MLK_RES, .contour = c, .point = {4, 4}, .resist = 10.0});
  ASSERT_EQ(generateIn(true), 0);
  LFMLSETCONTSTR(c, 0.002);
  LFMLSETSTRENGTH(1, 0.5);
  const cdouble z(6, 3);
  EXPECT_NEAR(MLLEAKDEP(1, 1, z, 0.0), 0.002 + 0.5 * std::abs(z - cdouble(4, 4)) / perimeter(nodes),
              1e-15);
  EXPECT_EQ(MLLEAKDEP(1, 2, z, 0.0), 0.0);
  EXPECT_EQ(MLLEAKDEP(1, 1, {30, 0}, 0.0), 0.0);
}

// In a list the constant of a contour counts once per run of its elements: elements of one
// contour split by another contour's element add it twice.
TEST_F(VarelContribTest, ContourConstantOncePerRun) {
  const int p = polygon(pentagon(), "R");
  const int c1 = MLADDCONTOUR(1, p, 1, MLK_RES), c2 = MLADDCONTOUR(1, p, 1, MLK_RES);
  for (int c : {c1, c2, c1})
    push({.kind = MLK_RES, .contour = c, .point = {4.0 + c, 4}, .resist = 10.0});
  push({.kind = MLK_RES, .contour = c2, .point = {3, 3}, .resist = 10.0});
  ASSERT_EQ(generateIn(true), 0);
  LFMLSETCONTSTR(c1, 1.0);
  LFMLSETCONTSTR(c2, 10.0);
  EXPECT_NEAR(MLLEAKDEP(1, 1, {4, 2}, 0.0), 22.0, 1e-12);
}

// The porosity of a bed at a point is that of the last listed leaky element whose contour holds
// the point; 0 elsewhere and for layers.
TEST_F(VarelContribTest, PorosityOfTheLastContainingLeakyElement) {
  const int c1 = MLADDCONTOUR(1, polygon(pentagon(), "A"), 2, MLK_LEAKY);
  const int c2 = MLADDCONTOUR(1, polygon(pentagon(cdouble(5, 0)), "B"), 2, MLK_LEAKY);
  push({.kind = MLK_LEAKY, .bed = 1, .contour = c1, .point = {3, 3}, .porosity = 0.1});
  push({.kind = MLK_LEAKY, .bed = 1, .contour = c2, .point = {9, 3}, .porosity = 0.4});
  ASSERT_EQ(generateIn(true), 0);
  EXPECT_EQ(MLPOROSITYAT(-1, {1, 3}), 0.1);
  EXPECT_EQ(MLPOROSITYAT(-1, {8, 3}), 0.4);
  EXPECT_EQ(MLPOROSITYAT(-1, {30, 3}), 0.0);
  EXPECT_EQ(MLPOROSITYAT(-2, {8, 3}), 0.0);
  EXPECT_EQ(MLPOROSITYAT(1, {8, 3}), 0.0);
  EXPECT_EQ(MLPOROSITYATR4(-1, {8.0f, 3.0f}), 0.4f);
}

// Storage elements add nothing at time step 0 until a later step has been evaluated; a new
// model holds them back again, so one model gives the same step-0 values whatever ran before.
TEST_F(VarelContribTest, StorageHeldBackAtStepZeroUntilALaterStep) {
  const auto model = [&] {
    MLGENERATEPOLY();
    const int c = MLADDCONTOUR(1, polygon(pentagon(), "S" + std::to_string(BNGETNPOLY() + 1)), 1,
                               MLK_STOR);
    push({.kind = MLK_STOR, .contour = c, .point = {4, 4}});
    // A resistance contour of no strength far away: the family has head-dependent elements.
    const int r = MLADDCONTOUR(1, polygon(pentagon(cdouble(100, 0)), "R" + std::to_string(c)), 1,
                               MLK_RES);
    push({.kind = MLK_RES, .contour = r, .point = {104, 4}, .resist = 10.0});
    MLSTOR.NSTORL[1] = 1;
    MLSTOR.STORELEM[1][1] = 1;
    MLSTOR.STORINDEX[1][1] = 1;
    EXPECT_EQ(generateIn(false), 0);
    LFMLSETCONTSTR(c, 0.003);
  };
  const cdouble z(5, 5);
  model();
  SETISTEP(0);
  EXPECT_EQ(MLSTRENGTHAT(1, z), 0.0);
  const cdouble quiet = MLOMEGADEP(1, z) - 0.0;
  SETISTEP(2);
  EXPECT_EQ(MLSTRENGTHAT(1, z), 0.003);
  EXPECT_NE(MLOMEGADEP(1, z), quiet);
  EXPECT_NE(MLDISCHDEP(1, z), cdouble(0.0));
  SETISTEP(0);
  EXPECT_EQ(MLSTRENGTHAT(1, z), 0.003);  // released for the rest of the model
  model();
  EXPECT_EQ(MLSTRENGTHAT(1, z), 0.0);
  EXPECT_EQ(MLOMEGADEP(1, z), quiet);
  EXPECT_EQ(MLDISCHDEP(1, z), cdouble(0.0));
}

// Examination: every potential is one side term of the examined element of its own contour;
// the side terms with the point sink make up the element's unit cone outside the polygon, and a
// side beyond the polygon gives 0.
TEST_F(VarelContribTest, ExaminationTakesTheElementsOwnContour) {
  const int p1 = polygon(square2(), "Q"), p2 = polygon(pentagon(cdouble(20, 0)), "P");
  const int c1 = MLADDCONTOUR(1, p1, 1, MLK_GIVEN), c2 = MLADDCONTOUR(1, p2, 1, MLK_GIVEN);
  push({.kind = 1, .contour = c2, .point = {24, 3}, .given = 1.0});
  push({.kind = 1, .contour = c2, .point = {28, 2}, .given = 2.0});
  push({.kind = 1, .contour = c1, .point = {0, 0}, .given = 1.0});
  for (bool approximate : {true, false}) {
    ASSERT_EQ(generateIn(approximate), 0);
    const cdouble z(5, 30);
    const int e = MLGETPTRS(1, 1, 1);
    ASSERT_EQ(MLGETCONT(e), c2);
    cdouble sides = 0.0;
    for (int k = 1; k <= BNNSIDES(p2); ++k) {
      MLSETEXAMINE(1, k, 1);
      sides += MLOMEGAGIVEN(1, z);
    }
    MLSETEXAMINE(1, BNNSIDES(p2) + 1, 1);
    EXPECT_EQ(MLOMEGAGIVEN(1, z), cdouble(0.0));
    MLSETEXAMINE(1, 1, 0);
    const int pos = MLGETZMPTRPTR(e);
    const cdouble sink = mlPointSink(z, p2, MLGETGVAL(MLGETSUMOFPOINTS(c2 - 1) + pos));
    EXPECT_NEAR(std::abs(sides + MLGETSTRENGTH(e) * sink - MLGETSTRENGTH(e) * omegaEl(z, e)), 0.0,
                1e-12);
  }
}

// Nothing while the generation is not valid.
TEST_F(VarelContribTest, NothingWhileTheGenerationIsInvalid) {
  const int c = contour(MLK_GIVEN, 1);
  ASSERT_EQ(generateIn(true), 0);
  ASSERT_NE(MLLEAKGIVEN(1, 1, {4, 4}, 0.0), 0.0);
  mlInvalidateGeneration();
  EXPECT_EQ(MLLEAKGIVEN(1, 1, {4, 4}, 0.0), 0.0);
  EXPECT_EQ(MLOMEGAGIVEN(1, {4, 4}), cdouble(0.0));
  EXPECT_EQ(MLDISCHGIVEN(1, {4, 4}), cdouble(0.0));
  (void)c;
}
