#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "core/aquifer/bnmarks.h"
#include "core/output/solfile.h"
#include "core/output/solsections.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "core/shell/modelstate.h"
#include "core/warel/testhooks.h"
#include "solstream.h"
#include "warel_fixture.h"

using namespace core;

using soltest::patch;
using soltest::kUnit;
using soltest::stream;

class WaSolFileTest : public WarelTest {
 protected:
  void SetUp() override {
    WarelTest::SetUp();
    layers(2);
    const int p = pentagon();
    WASETKERNEL();
    element(1, p, {6.0, 1.5}, 0.5, 0.7, 0.05);
    element(2, p, {4.0, 6.0}, 0.8, -0.3, 0.05);
    generate();
  }
  const cdouble probes_[3] = {{5.0, 4.0}, {11.0, 2.0}, {30.0, -20.0}};
};

TEST_F(WaSolFileTest, ArrayLengths) {
  BNINITSIDES(1);
  LOGICAL isNew;
  int i;
  for (int k = 0; k < 3; ++k) BNADDSIDE({0.0, double(k)}, {1.0, double(k)}, isNew, i, 1);
  int status;
  WASIDEALLOC(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(WASIDESTORE.len1, 33);
  EXPECT_EQ(WASIDESTORE.len2, 30);
  EXPECT_EQ(WASIDESTORE.len3, 45);
  EXPECT_EQ(WASIDESTORE.near1.size(), 33u);
  WASIDEFREE(status);
  EXPECT_EQ(status, 0);
  WASIDEFREE(status);
  EXPECT_NE(status, 0);  // nothing to release
}

// Write, reset, read, write: the same bytes and the same potential; the polygon section brings
// the side groups back.
TEST_F(WaSolFileTest, RoundTrip) {
  cdouble before[3];
  for (int i = 0; i < 3; ++i) before[i] = WAOMEGA(1, probes_[i]);
  ASSERT_EQ(stream("a.sol", BIN_WRITE, {BNIOSOL, WAIOSOL}), 0);
  const BnSideStore groups = BNSIDESTORE;
  RESETALL();
  ASSERT_EQ(WASETTINGS.NWAREL, 0);
  ASSERT_EQ(BNNSIDESTOTAL(), 0);
  ASSERT_EQ(stream("a.sol", BIN_READ, {BNIOSOL, WAIOSOL}), 0);
  EXPECT_EQ(BNSIDESTORE.NBNGROUPS, groups.NBNGROUPS);
  for (int g = 1; g <= groups.NBNGROUPS; ++g) {
    ASSERT_EQ(BNSIDESTORE.NBNGSIDES[g], groups.NBNGSIDES[g]);
    for (int i = 1; i <= groups.NBNGSIDES[g]; ++i) {
      const int t = groups.IBNGSIDE[g][i];
      EXPECT_EQ(BNSIDESTORE.IBNGSIDE[g][i], t);
      EXPECT_EQ(BNSIDESTORE.ZBNSSTART[t], groups.ZBNSSTART[t]);
      EXPECT_EQ(BNSIDESTORE.ZBNSEND[t], groups.ZBNSEND[t]);
    }
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WAOMEGA(1, probes_[i]), before[i]) << probes_[i];
  ASSERT_EQ(stream("b.sol", BIN_WRITE, {BNIOSOL, WAIOSOL}), 0);
  EXPECT_EQ(readFile(dir_ / "a.sol"), readFile(dir_ / "b.sol"));
}

TEST_F(WaSolFileTest, CountsBeyondTheTables) {
  // Byte offsets in the section of two elements, after the file's 4-byte record frame: order,
  // far terms, (factor), element count, ..., the six list counts after the labels.
  struct Case {
    std::size_t offset;
    std::int32_t value;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {4, 26,
       {"+++The order of the warel elements read in from file is   26",
        "   This is higher than the maximum of   25", "   allowed by this version of the program+++"}},
      {8, 51,
       {"+++The number of terms in the far-field,   51", "   exceeds the maximum of   50",
        "   allowed byt this version of the program+++"}},
      {20, 1001,
       {"+++The number of WARELS read from the file, 1001", "   is larger than the maximum of 1000",
        "   allowed by this version of the program+++"}},
      {232, 1001, {}}};
  ASSERT_EQ(stream("good.sol", BIN_WRITE, {WAIOSOL}), 0);
  const std::string good = readFile(dir_ / "good.sol");
  for (const Case& c : cases) {
    writeFile(dir_ / "bad.sol", good);
    patch(dir_ / "bad.sol", c.offset, c.value);
    const WaSettings settings = WASETTINGS;
    host().errors.clear();
    EXPECT_EQ(stream("bad.sol", BIN_READ, {WAIOSOL}), -2) << c.offset;
    EXPECT_EQ(host().errors, c.lines);
    EXPECT_EQ(WASETTINGS.NTNEAR, settings.NTNEAR);
    EXPECT_EQ(WASETTINGS.NWAREL, settings.NWAREL);
  }
  // The offsets are those of the counts: the unpatched file reads back.
  writeFile(dir_ / "bad.sol", good);
  patch(dir_ / "bad.sol", 232, WASIDELISTS.NSIDEBND[2]);
  EXPECT_EQ(stream("bad.sol", BIN_READ, {WAIOSOL}), 0);
}

// A far radius at or below 0 in the file is refused, as FAR refuses it typed.
TEST_F(WaSolFileTest, FarRadiusAtOrBelowZeroIsRefused) {
  ASSERT_EQ(stream("good.sol", BIN_WRITE, {WAIOSOL}), 0);
  for (double r : {0.0, -2.5}) {
    WASETTINGS.RFARSIDE = r;
    ASSERT_EQ(stream("bad.sol", BIN_WRITE, {WAIOSOL}), 0);
    WASETTINGS.RFARSIDE = 2.5;
    host().errors.clear();
    EXPECT_EQ(stream("bad.sol", BIN_READ, {WAIOSOL}), -2) << r;
    EXPECT_NE(host().errors.at(0).find("WELL AREA FAR-FIELD RADIUS"), std::string::npos);
  }
  EXPECT_EQ(stream("good.sol", BIN_READ, {WAIOSOL}), 0);
}

TEST_F(WaSolFileTest, ReleasedStorageAndFailedAllocation) {
  int status;
  WASIDEFREE(status);
  ASSERT_EQ(stream("free.sol", BIN_WRITE, {BNIOSOL, WAIOSOL}), 0);
  RESETALL();
  ASSERT_EQ(stream("free.sol", BIN_READ, {BNIOSOL, WAIOSOL}), 0);
  ASSERT_TRUE(WASIDESTORE.allocated);
  EXPECT_EQ(WASIDESTORE.NS, BNNSIDESTOTAL());
  for (const cdouble& v : WASIDESTORE.near1) EXPECT_EQ(v, cdouble{});
  // A read whose side storage cannot be allocated moves nothing into it.
  waFailNextAllocationForTest();
  host().errors.clear();
  EXPECT_EQ(stream("free.sol", BIN_READ, {BNIOSOL, WAIOSOL}), -2);
  EXPECT_FALSE(WASIDESTORE.allocated);
  const std::vector<std::string> lines = {"+++ERROR: REQUIRED STORAGE COULD NOT BE ALLOCATED",
                                          "INSUFFICIENT MEMORY+++"};
  EXPECT_EQ(host().errors, lines);
}

// Side groups in the polygon section: spoiled counts or numbers are refused, and the driver
// puts the model back, side store included.
TEST_F(WaSolFileTest, PolygonSectionSideGroups) {
  // The group count's offset: where the section with groups departs from the one without.
  ASSERT_EQ(stream("groups.sol", BIN_WRITE, {BNIOSOL}), 0);
  const BnSideStore good = BNSIDESTORE;
  BNSIDESTORE.NBNGROUPS = 0;
  ASSERT_EQ(stream("none.sol", BIN_WRITE, {BNIOSOL}), 0);
  BNSIDESTORE = good;
  const std::string with = readFile(dir_ / "groups.sol"), without = readFile(dir_ / "none.sol");
  std::size_t ng = 0;
  while (ng < with.size() && with[ng] == without[ng]) ++ng;
  const int nsg = BNNSIDESTOTAL();
  const std::size_t firstSide = ng + 8 + 4 * good.NBNGROUPS + 32 * nsg;
  struct Case { std::size_t offset; std::int32_t value; };
  for (const Case& c : {Case{ng, 7}, Case{ng + 4, 5001}, Case{ng + 8, nsg + 1}, Case{firstSide, 0}}) {
    writeFile(dir_ / "bad.sol", with);
    patch(dir_ / "bad.sol", c.offset, c.value);
    EXPECT_EQ(stream("bad.sol", BIN_READ, {BNIOSOL}), -2) << c.offset;
    BNSIDESTORE = good;
  }
  writeFile(dir_ / "bad.sol", with);
  EXPECT_EQ(stream("bad.sol", BIN_READ, {BNIOSOL}), 0);
  EXPECT_EQ(std::memcmp(&BNSIDESTORE, &good, sizeof(BnSideStore)), 0);

  // Through the driver: a refused side number puts the model back, side store included.
  int status = 0;
  ASSERT_EQ(fioOpen(kUnit, "whole.sol", "UNKNOWN", FileForm::Unformatted), 0);
  IOBINSTART(BIN_WRITE, kUnit, status);
  IOSOLUTION(BIN_WRITE, kUnit, status);
  IOBINFINISH(BIN_WRITE, kUnit, status);
  fioClose(kUnit);
  ASSERT_EQ(status, 0);
  const std::string whole = readFile(dir_ / "whole.sol");
  const std::size_t at = whole.find(with.substr(ng - 64, 64 + 8));
  ASSERT_NE(at, std::string::npos);
  patch(dir_ / "whole.sol", at + 64 + 8 + 4 * good.NBNGROUPS + 32 * nsg, 0);
  RESETALL();
  ASSERT_EQ(fioOpen(kUnit, "whole.sol", "OLD", FileForm::Unformatted), 0);
  IOBINSTART(BIN_READ, kUnit, status);
  IOSOLUTION(BIN_READ, kUnit, status);
  fioClose(kUnit);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(BNNSIDESTOTAL(), 0);
  EXPECT_EQ(WASETTINGS.NWAREL, 0);
}
