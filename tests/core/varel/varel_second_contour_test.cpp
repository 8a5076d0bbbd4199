// A second VAREL of one kind on a polygon that carries one in the same layer and boundary is
// refused at input, naming the polygon: two such contours left the solve singular (every head
// 0). Another kind on the polygon is stored as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/solver/solver.h"
#include "core/varel/mlstore.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

const std::vector<std::string> kModel = {
    "POLY", "INPUT /V", "-40 30", "40 30", "40 80", "-40 80", "RETU",
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "-3000 500 30", "RETU",
    "WELL", "GIVE", "0 0 100 0.3", "RETU",
    "VARE", "POLY /V", "RESI", "-20 55 50 25", "RETU"};

class VarelSecondContourTest : public CoreTest {
 protected:
  double solvedHead(const std::vector<std::string>& more) {
    TearDown();
    SetUp();
    runMain(kModel);
    runMain(more);
    runMain({"SOLV"});
    EXPECT_GT(ISOLSTATE, 0) << console();
    return SPHEADD(1, cdouble(-20, 55));
  }
};

TEST_F(VarelSecondContourTest, ASecondContourOfTheKindIsRefused) {
  const double alone = solvedHead({});
  ASSERT_GT(alone, 20.0);
  const std::string refusal =
      "+++POLYGON /V CARRIES A VAREL OF THIS KIND IN LAYER 1 ALREADY (CONTOUR   1);";
  const struct {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"by coordinates", {"VARE", "POLY /V", "RESI", "20 55 50 25", "RETU"}},
      {"by key", {"VARE", "RESI POLY", "/V 20 55 50 25", "RETU"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double head = solvedHead(c.lines);
    EXPECT_EQ(MLDATA.NELEM, 1);
    ASSERT_FALSE(host().errors.empty()) << console();
    EXPECT_EQ(host().errors.front(), refusal) << console();
    EXPECT_DOUBLE_EQ(head, alone);
    EXPECT_EQ(console().find("SINGULAR"), std::string::npos) << console();
  }
}

TEST_F(VarelSecondContourTest, AnotherKindOnThePolygonIsStored) {
  const double alone = solvedHead({});
  const double head = solvedHead({"VARE", "POLY /V", "GIVE", "0 40 0.001", "0 70 0.001", "RETU"});
  EXPECT_EQ(MLDATA.NELEM, 3);
  for (const std::string& e : host().errors)  // the grid scratch file aside
    EXPECT_NE(e.find("ordflt.ra"), std::string::npos) << console();
  EXPECT_GT(head, alone);  // the given infiltration raises the head
}

}  // namespace
