// SAVE and READ through the IO module: solution with grid, the layout file, and the temporary
// units on the ways out of the dialogue.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/elements/wells.h"
#include "core/output/iomodule.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/shell/files.h"
#include "core/shell/modelstate.h"
#include "support/core_fixture.h"

namespace {

// The script must be queued before this call: GUISETUP(0) reads commands until the lines run out
// and leaves by EndOfInput, which is the expected end here.
void runScript() {
  core::GUISETUP(1);
  core::INITGRIDSCRATCH();
  EXPECT_THROW(core::GUISETUP(0), host::EndOfInput);
}

// Direction 41 writes a file and 73 reads one.
void io(int direction) { core::IO(core::GRIDVALUES, core::MAXGRIDSIDE, direction); }

}  // namespace

TEST_F(CoreTest, BothSolutionAndGridComeBackFromOneFile) {
  script({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "1000 0 20", "retu", "give",
          "unif 1 0", "retu", "well", "head", "0 0 15 0.3", "retu", "solv", "grid",
          "wind -100 -100 100 100", "grid 10", "retu"});
  runScript();
  const int n = core::GRIDWIN.NX * core::GRIDWIN.NY;
  ASSERT_GT(n, 0) << console();
  // A copy is needed because the array is zeroed and then refilled in place.
  const std::vector<float> grid(core::GRIDVALUES, core::GRIDVALUES + n);
  script({"b", "both.sol"});
  io(41);
  ASSERT_NE(console().find("BOTH SOLUTION AND GRID HAVE BEEN WRITTEN TO FILE"), std::string::npos);

  // Model, grid values and the changed flag are wiped, so whatever the checks find afterwards was
  // brought back by the read.
  core::RESETALL();
  std::fill(core::GRIDVALUES, core::GRIDVALUES + n, 0.0f);
  core::WLSETCHANGED(core::LFALSE);
  const int created = host::headless().gridsCreated;
  script({"BOTH", "both.sol"});
  io(73);
  ASSERT_NE(console().find("BOTH SOLUTION AND GRID HAVE BEEN READ FROM FILE"), std::string::npos)
      << console();
  EXPECT_EQ(core::WLDATA.NWELL, 1);
  EXPECT_TRUE(core::isTrue(core::LFWLCHANGED()));
  EXPECT_EQ(host::headless().gridsCreated, created + 1);
  ASSERT_EQ(core::GRIDWIN.NX * core::GRIDWIN.NY, n);
  // Compares bit patterns, so the values must survive the file without rounding.
  EXPECT_EQ(std::memcmp(grid.data(), core::GRIDVALUES, n * sizeof(float)), 0);
}

TEST_F(CoreTest, LayoutFileHoldsPenRecordsOfTheCurrentLayer) {
  script({"give", "pond", "0 0 5 0.1", "retu", "retu", "well", "give", "10 20 100 0.3", "retu",
          "line", "give", "-50 60 50 60 0.05", "retu"});
  runScript();
  script({"l", "lay.bin"});
  io(41);
  std::ifstream in("lay.bin", std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // One record of 25600 bytes with a 4-byte length before and after it.
  ASSERT_GE(b.size(), 25608u) << console();
  // Item k starts at byte 4 + 4k, behind the leading record length; this holds only within the
  // first record.
  auto i4 = [&](std::size_t k) { std::int32_t v; std::memcpy(&v, &b[4 + 4 * k], 4); return v; };
  auto r4 = [&](std::size_t k) { float v; std::memcpy(&v, &b[4 + 4 * k], 4); return v; };
  // Circle of the pond, marker of the well, move and draw of the line-sink.
  EXPECT_EQ(i4(0), -2);
  // The pond takes items 0 to 3: code -2, centre x and y, radius 5.
  EXPECT_EQ(r4(1), 0.0f);
  EXPECT_EQ(r4(3), 5.0f);
  // The well takes three items: code -1, x and y.
  EXPECT_EQ(i4(4), -1);
  EXPECT_EQ(r4(5), 10.0f);
  EXPECT_EQ(r4(6), 20.0f);
  // A line takes two entries of three items, code 0 for the move to its start and code 1 for the
  // draw to its end.
  EXPECT_EQ(i4(7), 0);
  EXPECT_EQ(r4(8), -50.0f);
  EXPECT_EQ(i4(10), 1);
  EXPECT_EQ(r4(11), 50.0f);
  EXPECT_EQ(r4(12), 60.0f);
}

TEST_F(CoreTest, AbortedNamePromptsLeaveEveryTemporaryUnitFree) {
  // Repeated, so that a unit kept by any aborted prompt would add up.
  for (int k = 0; k < 5; ++k) {
    script({"sol", "r"});
    io(41);
    script({"s", "RET"});
    io(73);
  }
  script({"l", "nosuch.sol", "r", "r"});  // read refuses a layout and asks again
  io(73);
  int st = 0;
  std::vector<int> units;
  // Taking all NTEMPUNITS units at once succeeds only if none is still held.
  for (int k = 0; k < core::NTEMPUNITS; ++k) {
    units.push_back(core::GETTEMPUNIT(core::FILE_BINARY, st));
    EXPECT_EQ(st, 0);
  }
  for (int u : units) core::FREETEMPUNIT(u, 1, st);
}
