#include <gtest/gtest.h>

#include <string>

#include "aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bntests.h"

using namespace core;

TEST_F(AqTest, HeadAndPotentialBranches) {
  struct Case {
    double k, H, b, head, pot;
  } cases[] = {
      {1, 10, 0, 5, 12.5},     // unconfined
      {1, 10, 0, 12, 70},      // confined: 1 * 10 * (12 - 5)
      {1, 10, 0, 10, 50},      // the top: both branches meet at 1/2 k H^2
      {10, 20, 0, 30, 4000},
      {10, 20, 0, 10, 500},
      {2, 5, -3, 0.5, 12.25},  // base below zero
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(AQHEADTOPOTKHB(c.head, c.k, c.H, c.b), c.pot) << c.head;
    EXPECT_DOUBLE_EQ(AQPOTTOHEADKHB(c.pot, c.k, c.H, c.b), c.head) << c.pot;
  }
  // Dry: below the base the potential is 0, and 0 or less gives the base back.
  EXPECT_EQ(AQHEADTOPOTKHB(-1, 1, 10, 0), 0.0);
  EXPECT_EQ(AQPOTTOHEADKHB(0, 1, 10, 0), 0.0);
  EXPECT_EQ(AQPOTTOHEADKHB(-3, 2, 5, -3), -3.0);
  // Round trip through the layer's values (layer 1 at start: k 1, H 10, b 0).
  for (double head : {0.001, 3.0, 9.999, 10.0, 10.001, 57.0}) {
    EXPECT_NEAR(AQPOTTOHEAD(1, AQHEADTOPOT(1, head, {5, 5}), {5, 5}), head, 1e-12) << head;
    const float h4 = static_cast<float>(head);
    EXPECT_NEAR(AQPOTTOHEADR4(1, AQHEADTOPOTR4(1, h4, {5, 5}), {5, 5}), h4, 1e-5f * (1 + h4));
  }
  EXPECT_EQ(AQHEADTOPOTR4(1, 12.0f, {0, 0}), 70.0f);
  EXPECT_EQ(AQPOTTOHEADR4(1, 12.5f, {0, 0}), 5.0f);
}

TEST_F(AqTest, ZeroHalfKHSquaredStopsOnlyForPositivePotential) {
  EXPECT_EQ(fatalText([] { AQPOTTOHEADKHB(1.0, 0.0, 10.0, 0.0); }), "hydraulic conductivity is zero");
  EXPECT_EQ(fatalText([] { AQPOTTOHEADKHB(1.0, 2.0, 0.0, 0.0); }), "thickness is zero");
  EXPECT_EQ(fatalText([] { EXPECT_EQ(AQPOTTOHEADKHB(0.0, 0.0, 0.0, 4.0), 4.0); }), "");
}

TEST_F(AqTest, ZeroConductivityOrThicknessIsRefusedWhereItEnters) {
  const std::string msg = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++";
  AQPUTLAYER(1, 2.0, 0.0, 10.0, 0.25, LTRUE);   // k 0
  AQPUTLAYER(1, 2.0, 3.0, -1.0, 0.25, LTRUE);   // H below 0
  EXPECT_FALSE(aqSetLayerValue(1, 1, 0.0));
  EXPECT_FALSE(aqSetLayerValue(2, 1, 0.0));
  const int c = AQADDPOLY(1, rect(0, 0, 10, 10, "A"));
  AQADDDATA(1, 1, c, -2.0, {1, 1});
  AQADDDATA(2, 1, c, 0.0, {1, 1});
  ASSERT_EQ(host().errors.size(), 6u);
  for (const auto& e : host().errors) EXPECT_EQ(e, msg);
  // Nothing stored: the layer keeps its start values, no data point exists.
  double base, k, H, por;
  LOGICAL set;
  AQGETLAYER(1, base, k, H, por, set);
  EXPECT_EQ(base, 0.0);
  EXPECT_EQ(k, 1.0);
  EXPECT_EQ(H, 10.0);
  EXPECT_FALSE(isTrue(set));
  EXPECT_EQ(AQGETNDATA(), 0);
  // A negative base or porosity is not refused; sound values are stored.
  AQPUTLAYER(2, -30.0, 5.0, 8.0, 0.2, LTRUE);
  AQGETLAYER(2, base, k, H, por, set);
  EXPECT_EQ(base, -30.0);
  EXPECT_EQ(k, 5.0);
  EXPECT_EQ(H, 8.0);
  EXPECT_EQ(por, 0.2);
  EXPECT_TRUE(isTrue(set));
  EXPECT_EQ(AQGETNLAYERS(), 2);
}

// Values whose 1/2 k H^2 underflows or overflows single precision would make the head of a positive
// potential unreachable: refused against every partner they may meet in the layer.
TEST_F(AqTest, ConductivityAndThicknessWhoseScaleIsNotNormalAreRefused) {
  struct Case {
    double k, H;
    bool normal;
  } cases[] = {
      {1.0, 10.0, true},      {1e-30, 1e-3, true},   {1e-20, 1e10, true},
      {1.0, 1e-25, false},    {1e39, 1.0, false},    {1.0, 1e30, false},
      {1e-40, 1.0, false},    {0.0, 1.0, false},     {1.0, -1.0, false},
      {1e300, 1e300, false},  {1e-200, 1e-200, false},
  };
  for (const Case& c : cases) EXPECT_EQ(aqScaleNormal(c.k, c.H), c.normal) << c.k << " " << c.H;
  const std::string msg = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++";
  EXPECT_FALSE(aqSetLayerValue(2, 1, 1e-25));  // with the layer's k 1
  const int c = AQADDPOLY(1, rect(0, 0, 10, 10, "A"));
  AQADDDATA(1, 1, c, 1e-30, {1, 1});           // fine with H 10
  EXPECT_FALSE(aqSetLayerValue(2, 1, 1e-5));   // fine with k 1, not with the data point
  AQADDDATA(2, 1, c, 1e-5, {2, 2});            // the same for a data point
  AQADDDATA(2, 2, c, 1e-5, {2, 2});            // another layer: no such partner
  AQPUTLAYER(1, 0.0, 1e-30, 10.0, 0.2, LTRUE);  // a pair pushed at once
  AQPUTLAYER(1, 0.0, 1e-20, 1e-10, 0.2, LTRUE);
  EXPECT_EQ(host().errors, std::vector<std::string>(4, msg));
  EXPECT_EQ(AQGETNDATA(), 2);
  EXPECT_EQ(AQDATA.KLAYER[1], 1e-30);
  EXPECT_EQ(AQDATA.HLAYER[1], 10.0);
}

TEST_F(AqTest, LayerNumberChecks) {
  EXPECT_EQ(AQCHKLAYER(9), 6);
  EXPECT_EQ(AQGETNLAYERS(), 6);
  EXPECT_EQ(console(),
            "+++LAYER NUMBER MUST BE LESS THAN  7\n"
            ": IT IS SET TO  6 NOW+++");
  AQRESET();
  host().clearOutput();
  EXPECT_EQ(AQCHKLAYER(0), 1);
  EXPECT_EQ(AQCHKLAYER(3), 3);
  EXPECT_EQ(AQGETNLAYERS(), 3);
  EXPECT_EQ(AQCHKSEPBOUND(0), 1);
  EXPECT_EQ(AQCHKSEPBOUND(6), 5);
  EXPECT_EQ(AQGETNLAYERS(), 3);  // left alone on a clamped boundary number
  EXPECT_EQ(AQCHKSEPBOUND(4), 4);
  EXPECT_EQ(AQGETNLAYERS(), 5);
  EXPECT_EQ(AQCHKLAYERNR(-2), 1);
  EXPECT_EQ(AQCHKLAYERNR(8), 6);
  EXPECT_EQ(AQGETNLAYERS(), 5);
  EXPECT_EQ(console(),
            "+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++\n"
            "+++seperating boundary number must be greater than 1; it is set to 1 now+++\n"
            "+++seperating boundary number must be less than   6  ;it is set to   5 now+++\n"
            "+++layer number must be greater than 1; it is set to 1now+++\n"
            "+++layer number must be less than   7; it is set to   6 now+++");
}

TEST_F(AqTest, StackAndLayerOfAnElevation) {
  AQRESET();
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(AQBASELAYER(j), -11.0f * (j - 1)) << j;
  AQCHKLAYER(2);
  struct Case {
    float z;
    int layer;
  } cases[] = {
      {10.0f, 1},     // the top of layer 1 belongs to it
      {10.001f, 0},   // above the system
      {0.0f, 1},      // the base of layer 1
      {-0.5f, -1},    // separating boundary 1
      {-1.0f, 2},     // the top of layer 2
      {-11.0f, 2},
      {-11.5f, 0},    // below the lowest base in use
  };
  for (const auto& c : cases) EXPECT_EQ(AQFINDLAYER(3.0f, 4.0f, c.z), c.layer) << c.z;

  // A changed layer is seen by the next query at the same point: the cache does not hold.
  EXPECT_EQ(AQFINDLAYER(3.0f, 4.0f, -0.5f), -1);
  ASSERT_TRUE(aqSetLayerValue(3, 1, -0.75));
  EXPECT_EQ(AQFINDLAYER(3.0f, 4.0f, -0.5f), 1);

  // Restacking from new thicknesses.
  ASSERT_TRUE(aqSetLayerValue(3, 1, 100.0));
  ASSERT_TRUE(aqSetLayerValue(2, 2, 4.0));
  AQDATA.SEPTHICK[1] = 2.0;
  AQSTACKLAYERS();
  EXPECT_EQ(AQBASELAYER(2), 94.0f);   // 100 - 4 - 2
  EXPECT_EQ(AQBASELAYER(3), 83.0f);   // 94 - 10 - 1
}

TEST_F(AqTest, SeparatingBoundaryThicknessAndPorosity) {
  AQRESET();
  EXPECT_EQ(AQTHICKSEP(-1, {0, 0}), 1.0);
  EXPECT_EQ(AQTHICKSEP(-2, {0, 0}), 1.0);  // 0 - 10 - (-11)
  EXPECT_EQ(AQTHICKSEP(2, {0, 0}), 10.0);
  // Base data of layer 1 inside a polygon shifts the boundary there only; not clamped.
  const int c = AQADDPOLY(1, rect(0, 0, 10, 10, "A"));
  AQADDDATA(3, 1, c, -15.0, {5, 5});
  EXPECT_EQ(AQTHICKR4(-2, {5.0f, 5.0f}), -14.0f);  // -15 - 10 - (-11)
  EXPECT_EQ(AQTHICKR4(-2, {50.0f, 5.0f}), 1.0f);
  // Porosity: no element gives one to a boundary, so the boundary value; layers their own.
  EXPECT_EQ(AQPOROR4(0, {1.0f, 1.0f}), 0.3f);
  EXPECT_EQ(AQPOROR4(-3, {1.0f, 1.0f}), 0.3f);
  AQADDDATA(4, 1, c, 0.12, {5, 5});
  EXPECT_EQ(AQPOROR4(1, {5.0f, 5.0f}), 0.12f);
  EXPECT_EQ(AQPOROR4(1, {50.0f, 5.0f}), 0.3f);
}

TEST_F(AqTest, InnermostPolygonAndPerKindRules) {
  AQRESET();
  const int big = rect(0, 0, 100, 100, "BIG");
  const int small = rect(10, 10, 20, 20, "SMALL");
  // Polygon 1 and 2 on the same keyed polygon (equal areas), 3 inside them.
  const int p1 = AQADDPOLY(1, big);
  const int p2 = AQADDPOLY(1, big);
  const int p3 = AQADDPOLY(1, small);
  AQADDDATA(1, 1, p1, 2.0, {50, 50});
  AQADDDATA(1, 1, p2, 3.0, {50, 50});
  AQADDDATA(1, 1, p3, 7.0, {15, 15});
  AQADDDATA(1, 1, p3, 8.0, {16, 16});  // a second one in the small polygon
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  double k, H, b, n;
  AQPROPERTIES(1, {50, 50}, k, H, b, n);
  EXPECT_EQ(k, 2.0);  // the lower number among equal areas
  EXPECT_EQ(H, 10.0);
  AQPROPERTIES(1, {15, 15}, k, H, b, n);
  EXPECT_EQ(k, 8.0);  // the polygon's assigned value: its last data point
  AQPROPERTIES(1, {500, 50}, k, H, b, n);
  EXPECT_EQ(k, 1.0);
  AQPROPERTIES(2, {15, 15}, k, H, b, n);  // another layer is not affected
  EXPECT_EQ(k, 1.0);
  EXPECT_EQ(AQCOND(1, {15, 15}), 8.0);   // the data-point rule: the last typed, as above
  EXPECT_EQ(AQCOND(1, {50, 50}), 2.0);
  EXPECT_EQ(AQCONDR4(1, {500.0f, 50.0f}), 1.0f);
  EXPECT_EQ(AQTOP(1, {15, 15}), 10.0);
}

TEST_F(AqTest, InsideCacheFollowsChangesOfThePolygons) {
  AQRESET();
  const int a = rect(0, 0, 10, 10, "A");
  const int far = rect(50, 50, 60, 60, "FAR");
  AQADDDATA(1, 1, AQADDPOLY(1, a), 4.0, {5, 5});
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  EXPECT_EQ(AQCOND(1, {5, 5}), 4.0);
  // Property polygon 1 is now another keyed polygon: the same point and number must be tested
  // again.
  AQRESETGUI();
  AQADDDATA(1, 1, AQADDPOLY(1, far), 6.0, {55, 55});
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  EXPECT_EQ(AQCOND(1, {5, 5}), 1.0);
  double k, H, b, n;
  AQPROPERTIES(1, {5, 5}, k, H, b, n);
  EXPECT_EQ(k, 1.0);
}

// A head asks every property polygon at one point (its properties, then its constants): the
// answers kept for that point are each polygon's own test, whichever polygon is asked first and
// whichever point came before, on sides, corners, inside and outside.
TEST_F(AqTest, InsideAnswersKeptForAPointAreEachPolygonsOwn) {
  AQRESET();
  const int keyed[] = {rect(0, 0, 100, 100, "BIG"), rect(10, 10, 20, 20, "SMALL"),
                       rect(20, 10, 30, 20, "NEXT"), rect(200, 0, 210, 10, "APART")};
  const cdouble within[] = {{50, 50}, {15, 15}, {25, 15}, {205, 5}};
  int poly[4];
  for (int j = 0; j < 4; ++j) {
    poly[j] = AQADDPOLY(1, keyed[j]);
    AQADDDATA(1, 1, poly[j], 2.0 + j, within[j]);
  }
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  const cdouble points[] = {{15, 15}, {20, 15}, {20, 20}, {25, 15}, {50, 50}, {100, 50},
                            {205, 5}, {150, 5}, {-1, -1}, {15, 15}, {10, 10}, {200, 10}};
  const int orders[3][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};
  for (int round = 0; round < 3; ++round)
    for (const cdouble& z : points)
      for (const int j : orders[round]) {
        const bool own = isTrue(LFBNINPOLY(z, AQDATA.AQPOLYBN[poly[j]], AQDATA.AQTOL));
        EXPECT_EQ(aqInsidePoly(z, poly[j]), own) << z << " in polygon " << j;
        EXPECT_EQ(aqInsidePoly(z, poly[j]), own) << z << " in polygon " << j << ", asked again";
      }
}

TEST_F(AqTest, TransmissivityAndSaturatedThickness) {
  AQRESET();
  EXPECT_EQ(AQTRANSKHB(15, 2, 10, 0), 20.0);
  EXPECT_EQ(AQTRANSKHB(4, 2, 10, 0), 8.0);
  EXPECT_EQ(AQTRANSKHB(-1, 2, 10, 0), 0.0);
  EXPECT_EQ(AQTRANS(1, 4, {0, 0}), 4.0);
  EXPECT_EQ(AQTRANSR4(1, 12.0f, {0, 0}), 10.0f);
  // Without a solution the potential is 0, so the head lies at the base: the floor 0.01.
  ASSERT_TRUE(aqSetLayerValue(3, 1, 5.0));
  EXPECT_EQ(AQSATTHICKR4(1, {1.0f, 1.0f}), 0.01f);
  EXPECT_EQ(AQSATTOPR4(1, {1.0f, 1.0f}), 5.01f);
  // The base moves: the cached answers do not survive the change.
  ASSERT_TRUE(aqSetLayerValue(3, 1, 7.0));
  EXPECT_EQ(AQSATTOPR4(1, {1.0f, 1.0f}), 7.01f);
}
