// The area elements' section of the solution file through the IO module.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "arel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/arel/arboxes.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/output/iomodule.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"

using namespace core;

namespace {

std::vector<char> bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ArSolTest : public ArelTest {
 protected:
  void save(const std::string& name) {
    script({"sol", name});
    IO(GRIDVALUES, MAXGRIDSIDE, 41);
  }
  void read(const std::string& name, const std::string& after = "") {
    script({"s", name});
    if (!after.empty()) script({after});
    IO(GRIDVALUES, MAXGRIDSIDE, 73);
  }
  // Two layers in uniform flow with one element of each kind, solved.
  void model() {
    AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
    AQPUTLAYER(2, -20.0, 10.0, 10.0, 0.2, LTRUE);
    AQCHKLAYER(2);
    runMain({"GIVE", "UNIF 1 0", "RETU", "REFE", "1000 0 25", "RETU", "AREL",
             "GIVE", "0 0 40 0 40 30 0 30 0.001 [g]", "RESI", "100 0 140 0 140 40 100 40 200 30",
             "MRES", "-100 0 -60 0 -60 40 -100 40 100 200 28 29 27", "LEAK",
             "0 100 40 100 40 140 0 140 50 0.25", "DRAW ON", "SBFA 3", "RART 0.002", "RETU",
             "SOLV"});
  }
  static std::vector<double> heads() {
    std::vector<double> h;
    for (int L = 1; L <= 2; ++L)
      for (cdouble z : {cdouble(20, 15), cdouble(120, 20), cdouble(-80, 10), cdouble(300, -90)})
        h.push_back(SPHEADD(L, z));
    return h;
  }
};

}  // namespace

// A solved model with one element of each kind: read after a reset it gives the same heads and
// is written again byte for byte; settings and switches come back.
TEST_F(ArSolTest, ElementsOfEveryKindComeBack) {
  model();
  runMain({"SUPE", "BWIN -200 -200 200 200", "XBOX 4", "SOLV", "RETU"});
  ASSERT_TRUE(isTrue(LFSBON()));
  int listed = 0;
  for (int b = 1; b <= 17; ++b) listed += ARSBDATA.ARNTOT[b];
  ASSERT_GT(listed, 0);
  ASSERT_EQ(ARDATA.NAREL, 4) << console();
  const std::vector<double> before = heads();
  ASSERT_NE(before[0], before[4]);
  save("a.sol");
  RESETALL();
  ASSERT_EQ(ARDATA.NAREL, 0);
  ARSBDATA.ARSBFAR = 1.0f;
  read("a.sol");
  ASSERT_NE(console().find("SOLUTION FILE HAS BEEN READ"), std::string::npos) << console();
  ASSERT_EQ(ARDATA.NAREL, 4);
  EXPECT_EQ(heads(), before);
  EXPECT_EQ(ARSBDATA.ARSBFAR, 1.5f);
  EXPECT_EQ(ARSET.ARVERTTOL, 0.002f);
  EXPECT_TRUE(isTrue(ARSET.ARDRAWSW[4][2]));
  EXPECT_EQ(ARDATA.ARVAL[4][ARV_POROSITY], 0.25f);
  EXPECT_EQ(ARDATA.ARZ[1][1], cfloat(20, 15));  // geometry rebuilt
  EXPECT_TRUE(isTrue(LFSBON()));
  save("b.sol");
  EXPECT_EQ(bytes("a.sol"), bytes("b.sol"));
}

// A family without elements still writes its counts and settings; a file holding 3001
// elements is refused with the family's message and the model stays as it was.
TEST_F(ArSolTest, EmptyFamilyAndTooManyElements) {
  ARSET.ARFARRAD = 2.5f;
  ARSET.ARDRAWSW[1][1] = LTRUE;
  save("empty.sol");
  RESETALL();
  ARSET.ARFARRAD = 1.5f;
  ARSET.ARDRAWSW[1][1] = LFALSE;
  read("empty.sol");
  EXPECT_EQ(ARSET.ARFARRAD, 2.5f);
  EXPECT_TRUE(isTrue(ARSET.ARDRAWSW[1][1]));

  // Files of two and three elements differ first in the count.
  auto element = [](double x) {
    add(ARK_GIVEN, 1, 1, {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}}, {.sigma = 1});
  };
  element(0);
  element(10);
  save("two.sol");
  element(20);
  save("three.sol");
  const std::vector<char> two = bytes("two.sol"), three = bytes("three.sol");
  std::size_t at = 0;
  while (at < two.size() && two[at] == three[at]) ++at;
  ASSERT_LT(at, two.size());
  ASSERT_EQ(two[at], 2);
  ASSERT_LT(at % 25608, 25600u);  // the count lies within one record
  std::vector<char> bad = two;
  const std::int32_t count = 3001;
  std::memcpy(bad.data() + at, &count, 4);
  {
    std::ofstream out("bad.sol", std::ios::binary);
    out.write(bad.data(), static_cast<std::streamsize>(bad.size()));
  }
  host().errors.clear();
  read("bad.sol", "r");
  const std::vector<std::string> want = {
      "+++NUMBER OF AREA-ELEMENTS READ FROM RESTART FILE IS 3001",
      "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (3000); I/O ABORTED+++"};
  ASSERT_GE(host().errors.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(host().errors.begin(), host().errors.begin() + 2), want);
  EXPECT_EQ(ARDATA.NAREL, 3);
  EXPECT_EQ(ARDATA.ARZ[3][2], cfloat(20, 0));
}

// A far-field radius that input refuses (0, negative, below the smallest float) is refused on
// reading too, with the input's message, and the model keeps its radius.
TEST_F(ArSolTest, FarRadiusNotPositiveIsRefused) {
  for (float bad : {0.0f, -1.0f, -3e38f}) {
    SCOPED_TRACE(bad);
    ARSET.ARFARRAD = bad;
    std::remove("bad.sol");
    save("bad.sol");
    ARSET.ARFARRAD = 1.5f;
    host().errors.clear();
    read("bad.sol", "r");
    ASSERT_FALSE(host().errors.empty());
    EXPECT_EQ(host().errors.front(), "+++THE FAR-FIELD RADIUS (RARF) MUST BE POSITIVE+++");
    EXPECT_EQ(ARSET.ARFARRAD, 1.5f);
    EXPECT_EQ(console().find("SOLUTION FILE HAS BEEN READ"), std::string::npos);
  }
}
