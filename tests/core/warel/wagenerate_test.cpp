#include <cmath>
#include <numbers>

#include "core/aquifer/bnmarks.h"
#include "core/warel/testhooks.h"
#include "warel_fixture.h"

using namespace core;

namespace {

// Active flags of sides 1..n of the element set up last.
std::vector<int> activeSides() {
  std::vector<int> act;
  for (int k = 1; k <= WASIDEWORK.WANSIDES; ++k)
    if (isTrue(WASIDEWORK.WASIDEACT[k])) act.push_back(k);
  return act;
}

}  // namespace

using WaGenerateTest = WarelTest;

TEST_F(WaGenerateTest, WorkedExampleOfTheElementSetUp) {
  const int p = pentagon();
  WASETKERNEL();
  struct Case {
    cdouble well;
    double omega;
    std::vector<int> active;
    double close, sidefac;
  };
  const Case cases[] = {{{6.0, 1.5}, 0.5, {1, 2, 3, 5}, 1.82473, 3.12092},
                        {{-3.0, 4.0}, 0.5, {1, 4, 5}, -0.587667, 4.80960},
                        {{5.0, 4.0}, 5.0, {}, 0.0, WATWOPI * 0.7}};
  for (const Case& c : cases) {
    WASETTINGS.NWAREL = 0;
    const int e = element(1, p, c.well, c.omega, 0.7);
    WASETUPELEMENT(e);
    EXPECT_EQ(activeSides(), c.active) << c.well;
    EXPECT_NEAR(WASIDEWORK.WACLOSE, c.close, 5e-6 * std::max(1.0, std::fabs(c.close))) << c.well;
    EXPECT_NEAR(WAELEMENTS.WASIDEFAC[e], c.sidefac, 5e-6 * c.sidefac) << c.well;
    EXPECT_EQ(isTrue(WAELEMENTS.LWASIDENEAR[e]), !c.active.empty());
    if (c.active.empty()) continue;
    EXPECT_EQ(WASIDEWORK.WALASTSIDE, c.active.back());
    // Im of the first active side vanishes at its start; the last ends at the closing value.
    EXPECT_NEAR(waSideFunction(c.active.front(), {-1.0, 0.0}).imag(), 0.0, 1e-12);
    EXPECT_NEAR(waSideFunction(c.active.back(), {1.0, 0.0}).imag(), WASIDEWORK.WACLOSE, 1e-12);
    // The imaginary part continues from each active side to the next.
    for (std::size_t i = 1; i < c.active.size(); ++i)
      EXPECT_NEAR(waSideFunction(c.active[i], {-1.0, 0.0}).imag(),
                  waSideFunction(c.active[i - 1], {1.0, 0.0}).imag(), 1e-12);
  }
  // The first case's partial sides.
  WASETTINGS.NWAREL = 0;
  WASETUPELEMENT(element(1, p, {6.0, 1.5}, 0.5, 0.7));
  EXPECT_EQ(WASIDEWORK.WASIDET1[3], -1.0);
  EXPECT_NEAR(WASIDEWORK.WASIDET2[3], -0.407427, 5e-7);
  EXPECT_NEAR(WASIDEWORK.WASIDET1[5], -0.697876, 5e-7);
  EXPECT_EQ(WASIDEWORK.WASIDET2[5], 1.0);
}

// A side the reach circle only touches stays inactive.
TEST_F(WaGenerateTest, TouchingCircleLeavesTheSideInactive) {
  const int p = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "SQ");
  WASETKERNEL();
  // Reach 4/0.5 = 8 from (5, 8): side 1 (y = 0) lies exactly at distance 8.
  const int e = element(1, p, {5.0, 8.0}, 0.5, 1.0);
  WASETUPELEMENT(e);
  EXPECT_FALSE(isTrue(WASIDEWORK.WASIDEACT[1]));
  EXPECT_TRUE(isTrue(WASIDEWORK.WASIDEACT[3]));
}

// Boundary 1 feeds group 1 with the top sign, boundary nb + 1 group nb with the bottom sign, an
// inner boundary both; a boundary beyond nb + 1 takes part in neither pass.
TEST_F(WaGenerateTest, GroupsAndSigns) {
  layers(2);
  const int p = pentagon();
  WASETKERNEL();
  const int top = element(1, p, {6.0, 1.5}, 0.5, 0.7);
  generate();
  ASSERT_EQ(WASIDELISTS.NSIDEBND[1], 4);
  EXPECT_EQ(WASIDELISTS.NSIDEBND[2], 0);
  WAEVAL = WaEval{};
  WASIDEFETCH(BNSIDEINDEX(WASIDELISTS.ISIDEBND[1][1], 1));
  const cdouble topCoef = WAEVAL.near1[0];
  EXPECT_NE(std::abs(topCoef), 0.0);
  // The same element on boundary 2 (inner): group 1 with the bottom sign, group 2 with the top.
  WAELEMENTS.WAIBND[top] = 2;
  generate();
  ASSERT_EQ(WASIDELISTS.NSIDEBND[1], 4);
  ASSERT_EQ(WASIDELISTS.NSIDEBND[2], 4);
  WASIDEFETCH(BNSIDEINDEX(WASIDELISTS.ISIDEBND[1][1], 1));
  EXPECT_NEAR(std::abs(WAEVAL.near1[0] + topCoef), 0.0, 1e-12 * std::abs(topCoef));
  WASIDEFETCH(BNSIDEINDEX(WASIDELISTS.ISIDEBND[2][1], 2));
  EXPECT_NEAR(std::abs(WAEVAL.near1[0] - topCoef), 0.0, 1e-12 * std::abs(topCoef));
  // A second element with the same sides: the fits add on the shared sides.
  element(2, p, {6.0, 1.5}, 0.5, 0.7);
  generate();
  ASSERT_EQ(WASIDELISTS.NSIDEBND[2], 4);
  WASIDEFETCH(BNSIDEINDEX(WASIDELISTS.ISIDEBND[2][1], 2));
  EXPECT_NEAR(std::abs(WAEVAL.near1[0] - 2.0 * topCoef), 0.0, 1e-12 * std::abs(topCoef));
  // Boundary 4 with two layers: nothing registered.
  WASETTINGS.NWAREL = 0;
  element(4, p, {6.0, 1.5}, 0.5, 0.7);
  generate();
  EXPECT_EQ(WASIDELISTS.NSIDEBND[1] + WASIDELISTS.NSIDEBND[2], 0);
  EXPECT_TRUE(WASIDESTORE.allocated);
  EXPECT_EQ(WASIDESTORE.NS, 0);
}

// More than 1000 new sides in one layer's list abort the generation: one error line, the side
// storage released, every list empty, and the family silent until a generation succeeds.
TEST_F(WaGenerateTest, TooManySidesAbortTheGeneration) {
  layers(1);
  WASETKERNEL();
  int last = 0;
  for (int c = 0; c < 11; ++c) {
    std::vector<cdouble> nodes;
    for (int i = 0; i < 100; ++i)
      nodes.push_back(cdouble{100.0 * c, 0.0} + std::polar(10.0, 2.0 * std::numbers::pi * i / 100));
    std::vector<int> key = {'C', 'A' + c};
    BNADDPOLYGON(nodes.data(), 100, key.data(), 2);
    last = element(1, BNGETNPOLY(), {100.0 * c, 0.0}, 0.01, 1.0);
  }
  generate();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "+++MORE THAN 1000 WAREL SIDES IN LAYER  1; GENERATION ABORTED+++");
  EXPECT_EQ(WASIDELISTS.NSIDEBND[1], 0);
  EXPECT_FALSE(WASIDESTORE.allocated);
  EXPECT_EQ(std::abs(WAOMEGA(1, {3.0, 1.0})), 0.0);
  // Fewer elements: the generation succeeds and the family acts again.
  WASETTINGS.NWAREL = last - 1;
  generate();
  EXPECT_EQ(WASIDELISTS.NSIDEBND[1], 1000);
  EXPECT_NE(std::abs(WAOMEGA(1, {3.0, 1.0})), 0.0);
}

TEST_F(WaGenerateTest, StorageShortageStopsTheProgram) {
  layers(1);
  const int p = pentagon();
  WASETKERNEL();
  element(1, p, {6.0, 1.5}, 0.5, 0.7);
  host().throwOnFatal = true;
  waFailNextAllocationForTest();
  try {
    generate();
    FAIL() << "no stop";
  } catch (const host::FatalStop& stop) {
    EXPECT_NE(std::string(stop.what()).find("+++insufficient memory to store all requested warels+++"),
              std::string::npos);
  }
}

// The core entry of the GUI generates what was pushed.
TEST_F(WaGenerateTest, GuiEntryGenerates) {
  layers(1);
  const int p = pentagon();
  WAPUT(LTRUE, 1, p, 100.0);
  AQDATA.KLAYER[1] = 10.0;
  AQDATA.HLAYER[1] = 10.0;
  LOGICAL confined = LFALSE;
  WAPUTWELL(1, 1, confined, {6.0, 1.5}, 100.0, 0.1, nullptr);
  ASSERT_EQ(WASETTINGS.NWAREL, 1);
  GUIALLOCWARELS();
  EXPECT_GT(WASIDELISTS.NSIDEBND[1], 0);
  EXPECT_TRUE(WASIDESTORE.allocated);
}
