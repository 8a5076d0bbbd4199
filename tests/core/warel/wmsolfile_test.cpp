/*
 * Writes the Bessel-well family to a file through WMIOSOL, reads it back into a reset store and
 * checks that nothing is lost. Equality is tested by bytes, since a second write must reproduce
 * the first file, and by exact potential, discharge and leakage values. Refused reads are tested
 * by patching a count in a good file. WMDATA is global, so each test depends on the order of
 * filling, writing, resetting and reading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/warel/testhooks.h"
#include "core/warel/wmdata.h"
#include "solstream.h"
#include "support/core_fixture.h"

using namespace core;
using soltest::patch;
using soltest::stream;

class WmSolFileTest : public CoreTest {
 protected:
  // Code 2 on layer 2 puts the element on boundary 3, the one below that layer, which is why the
  // leakage is asked for as WMLEAK(2, 3, ...). WMSETUP comes last because it derives the strength
  // and the active sides from the fields set here.
  void element() {
    WmData& d = WMDATA;
    d.NWM = 1;
    d.ZWELL[1] = {0.2, 0.5};
    d.QWELL[1] = 1.5f;
    d.RWELL[1] = 0.1f;
    d.OMEGA[1] = 0.8;
    d.NCORNER[1] = 2;
    d.CORNER[1][1] = {-1.0, 0.0};
    d.CORNER[1][2] = {1.5, 0.3};
    d.LAYCODE[1][2] = 2;
    d.LAYPRESENT[1][2] = LTRUE;
    d.NLAYBND[2][2] = 1;
    d.LABEL[1][0] = 0x41414141;
    WMSETUP();
  }
  // Puts wrong values in the constants and end flags, so that expectWorkReset passes only if the
  // transfer itself restored them. It is called before the write and again before the read, as
  // both must do so.
  void spoilWork() {
    WmData& d = WMDATA;
    d.HALF = d.ZERO = d.TWO = d.THREE = d.SIX = 7.0;
    d.LSTARTFLAG = d.LENDFLAG = LTRUE;
  }
  static void expectWorkReset() {
    const WmData& d = WMDATA;
    EXPECT_EQ(d.HALF, 0.5);
    EXPECT_EQ(d.ZERO, 0.0);
    EXPECT_EQ(d.TWO, 2.0);
    EXPECT_EQ(d.THREE, 3.0);
    EXPECT_EQ(d.SIX, 6.0);
    EXPECT_EQ(d.LSTARTFLAG, LFALSE);
    EXPECT_EQ(d.LENDFLAG, LFALSE);
  }
};

TEST_F(WmSolFileTest, EmptyFamilyRoundTrips) {
  ASSERT_EQ(stream("a.sol", BIN_WRITE, {WMIOSOL}), 0);
  resetWmDataForTest();
  ASSERT_EQ(stream("a.sol", BIN_READ, {WMIOSOL}), 0);
  ASSERT_EQ(stream("b.sol", BIN_WRITE, {WMIOSOL}), 0);
  EXPECT_EQ(readFile(dir_ / "a.sol"), readFile(dir_ / "b.sol"));
  EXPECT_EQ(WMDATA.NWM, 0);
}

// One element: the same bytes and the same influence after a read into a reset family.
TEST_F(WmSolFileTest, ElementRoundTrips) {
  element();
  // The second point lies close to the start corner, the third well away from the side, and the
  // last on the corner, which counts as inside.
  const cdouble probes[] = {{0.3, 0.9}, {-1.05, 0.02}, {4.0, -3.0}, {-1.0, 0.0}};
  cdouble before[4], dischBefore[4];
  double leakBefore = WMLEAK(2, 3, {-1.0, 0.0});
  ASSERT_NE(leakBefore, 0.0);
  WMDATA.LACTIVE[1][2] = LFALSE;  // the segment's sides cancel; keep one to see a potential
  for (int k = 0; k < 4; ++k) {
    before[k] = WMOMEGA(2, probes[k]);
    dischBefore[k] = WMDISCH(2, probes[k]);
  }
  spoilWork();
  ASSERT_EQ(stream("a.sol", BIN_WRITE, {WMIOSOL}), 0);
  expectWorkReset();
  WMRESET();
  resetWmDataForTest();
  spoilWork();
  ASSERT_EQ(stream("a.sol", BIN_READ, {WMIOSOL}), 0);
  expectWorkReset();
  WMDATA.LACTIVE[1][2] = LFALSE;  // the read makes the sides again from the corners
  EXPECT_EQ(WMDATA.NWM, 1);
  EXPECT_EQ(WMDATA.LABEL[1][0], 0x41414141);
  EXPECT_EQ(WMDATA.NLAYBND[2][2], 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(WMOMEGA(2, probes[k]), before[k]) << probes[k];
    EXPECT_EQ(WMDISCH(2, probes[k]), dischBefore[k]) << probes[k];
  }
  EXPECT_EQ(WMLEAK(2, 3, {-1.0, 0.0}), leakBefore);
  ASSERT_EQ(stream("b.sol", BIN_WRITE, {WMIOSOL}), 0);
  EXPECT_EQ(readFile(dir_ / "a.sol"), readFile(dir_ / "b.sol"));
}

// The element count and the side count are checked before anything further moves.
TEST_F(WmSolFileTest, CountsBeyondTheTables) {
  element();
  ASSERT_EQ(stream("good.sol", BIN_WRITE, {WMIOSOL}), 0);
  const std::string good = readFile(dir_ / "good.sol");
  struct Case {
    std::size_t offset;  // after the record's 4-byte frame
    std::int32_t value;
    std::vector<std::string> lines;
  } cases[] = {
      {4, 2,
       {"+++NUMBER OF BESSEL-WELL ELEMENTS READ FROM RESTART FILE IS    2",
        "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (   1); I/O ABORTED+++"}},
      {8, 3, {"+++ELEMENT    1 HAS    3 SIDES, WHICH EXCEEDS THE MAXIMUM OF    2"}},
      {8, -1, {"+++ELEMENT    1 HAS   -1 SIDES, WHICH EXCEEDS THE MAXIMUM OF    2"}},
  };
  for (const Case& c : cases) {
    resetWmDataForTest();
    writeFile(dir_ / "bad.sol", good);
    patch(dir_ / "bad.sol", c.offset, c.value);
    host().errors.clear();
    EXPECT_EQ(stream("bad.sol", BIN_READ, {WMIOSOL}), -2) << c.value;
    EXPECT_EQ(host().errors, c.lines);
    // Also holds for the side-count cases, where the element count of 1 was acceptable: a refused
    // read leaves no element behind.
    EXPECT_EQ(WMDATA.NWM, 0);
    EXPECT_EQ(WMDATA.NCORNER[1], 0);
  }
  writeFile(dir_ / "bad.sol", good);
  patch(dir_ / "bad.sol", 8, 2);  // the offsets are those of the counts
  EXPECT_EQ(stream("bad.sol", BIN_READ, {WMIOSOL}), 0);
}
