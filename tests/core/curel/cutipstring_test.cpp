// Strings entered as straight line segments (TIP) of every type: two segments solve as the same
// ditch in eight segments and in CU segments do, and a lone segment as one straight CU segment; a given-discharge string extracts its given total; resistance strings
// converge without the iteration message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/curel/cudata.h"
#include "core/elements/superposition.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

struct TypeCase {
  const char* command;  // the type command of SD/CUREL
  const char* data;     // its one data point at the start of the ditch
};

const TypeCase kTypes[] = {
    {"LEAK", "-100 0 10 1 0.3"},  {"IMPE", "-100 0 1"},    {"CRAC", "-100 0 100 1 0.3"},
    {"DRAI", "-100 0 1"},         {"QDRA 300", "-100 0 1"}, {"HEAD", "-100 0 13 1"},
    {"GIVE", "-100 0 2 1"},       {"LDIS", "-100 0 0.5 1"}, {"RESI", "-100 0 1 13 1"},
    {"MRES", "-100 0 1 2 12 13 1"},
};

// Points beside the ditch from (-100, 0) to (100, 0), near its ends and its middle.
const cdouble kPoints[] = {{-50.0, -5.0}, {0.0, 5.0}, {-75.0, 5.0}, {-50.0, 10.0},
                           {20.0, -15.0}, {95.0, 3.0}, {0.0, 60.0}};

class TipDitchTest : public CoreTest {
 protected:
  // The aquifer, its uniform flow and the ditch's polylines: TIPn of n TIP segments, CU8 of
  // eight CU segments and CU1 of one, with their arc points on the chords.
  void SetUp() override {
    CoreTest::SetUp();
    std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 10", "BASE -20", "RETU", "REFE",
                                      "0 3000 0", "RETU", "GIVE", "UNIF 1 30", "RETU", "STRI",
                                      "OPEN"};
    for (int n : {1, 2, 8}) {
      lines.push_back("INPU TIP" + std::to_string(n));
      for (int k = 1; k <= n; ++k) {
        lines.push_back("TIP");
        if (k == 1) lines.push_back("-100 0");
        lines.push_back(std::to_string(-100.0 + 200.0 * k / n) + " 0");
      }
      lines.push_back("RETURN");
    }
    lines.push_back("INPU CU8");
    for (int k = 1; k <= 8; ++k) {
      lines.push_back("CU");
      if (k == 1) lines.push_back("-100 0");
      lines.push_back(std::to_string(-100.0 + 25.0 * (k - 0.5)) + " 0");
      lines.push_back(std::to_string(-100.0 + 25.0 * k) + " 0");
    }
    lines.insert(lines.end(), {"RETURN", "INPU CU1", "CU", "-100 0", "0 0", "100 0", "RETURN",
                               "RETU"});
    runMain(lines);
  }

  // A string of type t on polyline key alone, with DOF dof, solved; the heads at kPoints, empty
  // when the string was not made.
  std::vector<double> solve(const std::string& key, const TypeCase& t, int dof = 2) {
    runMain({"CURE", "RESE", "YES", "LAYE 1", "DOF " + std::to_string(dof), "STRI " + key,
             t.command, "boundary condition", t.data, "return", "RETU", "SOLV"});
    std::vector<double> h;
    if (CUGETNSTR() == 0) return h;
    for (const cdouble& z : kPoints) h.push_back(SPHEADD(1, z));
    return h;
  }

  void expectNear(const std::vector<double>& got, const std::vector<double>& want,
                  const std::string& what, double within = 0.01) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], want[i], within)
          << what << " at (" << kPoints[i].real() << ", " << kPoints[i].imag() << ")";
  }
};

class TipStringTest : public TipDitchTest, public ::testing::WithParamInterface<TypeCase> {
 protected:
  std::vector<double> solve(const std::string& key) { return TipDitchTest::solve(key, GetParam()); }
};

TEST_P(TipStringTest, OneOrTwoTipSegmentsSolveAsEightSegmentsAndCuSegments) {
  const TypeCase& t = GetParam();
  const bool given = std::string(t.command) == "GIVE";
  const std::vector<double> cu = solve("CU8");
  ASSERT_FALSE(cu.empty());
  const std::vector<double> eight = solve("TIP8");
  if (given) {
    EXPECT_NEAR(CUGETQTOT(1), 400.0, 1e-6) << "eight TIP segments";
  }
  const std::vector<double> two = solve("TIP2");
  if (given) {
    EXPECT_NEAR(CUGETQTOT(1), 400.0, 1e-6) << "two TIP segments";
  }
  expectNear(eight, cu, "eight TIP segments against CU segments");
  expectNear(two, eight, "two TIP segments against eight");
  expectNear(two, cu, "two TIP segments against CU segments");

  const std::vector<double> one = solve("TIP1");
  const std::vector<double> cu1 = solve("CU1");
  ASSERT_FALSE(one.empty());
  expectNear(one, cu1, "one TIP segment against one CU segment", 1e-9);
  EXPECT_EQ(console().find("MAXIMUM ITERATIONS"), std::string::npos);
  EXPECT_EQ(console().find("SINGULAR"), std::string::npos);
  EXPECT_EQ(console().find("INCORRECT LENGTH"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryType, TipStringTest, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TypeCase>& info) {
                           std::string name = info.param.command;
                           return name.substr(0, 4);
                         });

// The ditch of given total discharge 300 has the head 13.04496 along it (closed form); two tip
// segments reach it at every degree of freedom, the high ones included.
TEST_F(TipDitchTest, TwoTipSegmentsSolveAtEveryDegree) {
  const TypeCase qdrain = {"QDRA 300", "-100 0 1"};
  for (int dof = 0; dof <= 12; ++dof) {
    ASSERT_FALSE(solve("TIP2", qdrain, dof).empty()) << dof;
    for (const cdouble& z : {cdouble(-50, 0), cdouble(0, 0), cdouble(50, 0)})
      EXPECT_NEAR(SPHEADD(1, z), 13.04496, 0.01) << "DOF " << dof << " at " << z.real();
  }
  EXPECT_EQ(console().find("ILL-CONDITIONED"), std::string::npos);
}

}  // namespace
