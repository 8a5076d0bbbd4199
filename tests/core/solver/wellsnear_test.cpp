// The wells the condition check looks beside: how near an element a well counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/solver/drequations.h"
#include "core/solver/lsequations.h"
#include "support/core_fixture.h"

using namespace core;

class WellsNearTest : public CoreTest {};

// A well bends an element's condition most opposite itself within three of the element's lengths:
// the first scan of a head line-sink, a canal and a no-flow wall, each 20 m long, takes the point
// opposite a well 59.8 m off it (2.99 lengths, opposite t = 0.31) and none opposite a well 60.2 m
// off it (3.01 lengths, opposite t = 0.69); the elements lie a kilometre apart.
TEST_F(WellsNearTest, FirstScansTakeTheWellsWithinThreeLengths) {
  runMain({"AQUI", "PERM 10", "THIC 10", "BASE -20", "RETU", "REFE", "0 5000 20", "RETU",
           "WELL", "GIVE", "-3.8 59.8 100 0.3", "3.8 60.2 100 0.3", "996.2 -59.8 100 0.3",
           "1003.8 -60.2 100 0.3", "2059.8 -3.8 100 0.3", "2060.2 3.8 100 0.3", "RETU",
           "LINE", "HEAD", "-10 0 10 0 20", "RETU",
           "DROO", "CANA", "990 0 1010 0 20", "IMPE", "2000 -10 2000 10", "RETU"});
  ASSERT_TRUE(host().errors.empty()) << host().errors[0];
  SoMeasuredList list;
  const SoHeadAt head = [](int, const cdouble&) { return 20.0; };
  LSCONDITIONS(AQGETNLAYERS(), head, list);
  DRCONDITIONS(AQGETNLAYERS(), head, list);
  ASSERT_EQ(list.size(), 3u);
  for (const SoMeasured& m : list) {
    SCOPED_TRACE(m.element);
    const auto takes = [&m](double t) {
      return std::any_of(m.first.begin(), m.first.end(),
                         [t](double f) { return std::fabs(f - t) < 1e-6; });
    };
    EXPECT_TRUE(takes(0.31));
    EXPECT_FALSE(takes(0.69));
  }
}
