/*
 * Round-trips reference points through the shared RFDATA store, by way of the put and get
 * functions, then covers resetting, the equation count and the layer range check.
 */
#include <gtest/gtest.h>

#include <string>

#include "aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"

using namespace core;

TEST_F(AqTest, ReferencePointIsKeptInSinglePrecision) {
  RFDATA.RFCONST[2] = 5.0f;  // a constant of an earlier solution
  PutRfPoint(2, 10.1, {1.1, -2.3}, LTRUE);
  double head;
  cdouble z;
  LOGICAL set;
  GetRfPoint(2, head, z, set);
  // The head passes through a float on its way in, so 10.1 comes back as the double that equals
  // 10.1f, not as 10.1. An exact comparison is therefore right here.
  EXPECT_EQ(head, 10.100000381469727);
  EXPECT_EQ(z, cdouble(cfloat(1.1f, -2.3f)));
  EXPECT_TRUE(isTrue(set));
  EXPECT_TRUE(isTrue(LfRfSet(2)));
  EXPECT_FALSE(isTrue(LfRfSet(1)));
  EXPECT_EQ(GetRfHeadR4(2), 10.1f);
  EXPECT_EQ(GetRfHead(2), 10.100000381469727);
  cfloat c;
  GetRfConst(c, 2, {0, 0});
  EXPECT_EQ(c, cfloat(0, 0));  // a new point clears the constant

  PutRfSet(2, LFALSE);
  EXPECT_FALSE(isTrue(LfRfSet(2)));
  PutRfChanged(LFALSE);
  EXPECT_FALSE(isTrue(LfRfChanged()));

  RFDATA.RFCONST[3] = 2.5f;
  PutRfSet(3, LTRUE);
  // Slot 3 was given a constant and a set flag just before, so the loop below sees real data
  // cleared as well as slots that were already empty.
  ResetRf();
  EXPECT_TRUE(isTrue(LfRfChanged()));
  for (int j = 1; j <= 6; ++j) {
    EXPECT_FALSE(isTrue(LfRfSet(j))) << j;
    GetRfConst(c, j, {0, 0});
    EXPECT_EQ(c, cfloat(0, 0)) << j;
    EXPECT_EQ(GetRfHeadR4(j), 0.0f) << j;
  }
}

TEST_F(AqTest, ReferenceEquationsFollowTheLayersInUse) {
  EXPECT_EQ(GetRfNumEqs(), 1);
  AQCHKLAYER(3);
  EXPECT_EQ(GetRfNumEqs(), 3);
}

TEST_F(AqTest, LayerOutsideOneToSixStopsTheSetFlagAccessors) {
  struct Case {
    int layer;
    bool put;
    const char* text;
  } cases[] = {
      {7, false, "iLayer.gt.nRfMxL in LfRfSet"},
      {7, true, "iLayer.gt.nRfMxL in PutRfSet"},
      {0, false, "iLayer.lt.1 in LfRfSet"},
      {-1, true, "iLayer.lt.1 in PutRfSet"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fatalText([&] {
                if (c.put)
                  PutRfSet(c.layer, LTRUE);
                else
                  LfRfSet(c.layer);
              }),
              c.text)
        << c.layer;
  }
  // Layers 1 and 6 are the inclusive limits. An empty text means that no fatal stop was raised.
  EXPECT_EQ(fatalText([] { LfRfSet(6); PutRfSet(1, LTRUE); }), "");
}
