// Counts read from a solution file against the tables they bound: each section refuses a count
// beyond its capacity with its message and moves nothing more.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/elements/doublets.h"
#include "core/elements/given.h"
#include "core/elements/wells.h"
#include "core/elements/solelements.h"
#include "core/output/solsections.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "core/aquifer/bnstore.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Both tests use this one unit, so it has to be closed before it is opened again.
constexpr int kUnit = 77;

// Writes the 4-byte items as one stream, then reads the file back with section.
int readCrafted(const std::vector<std::int32_t>& items, void (*section)(int, int, int&)) {
  // A section is a function that moves its items in either direction, chosen by its first
  // argument. Here the items are written raw, so counts that a real model could not hold reach the
  // section on reading.
  int status = 0;
  EXPECT_EQ(fioOpen(kUnit, "crafted.sol", "UNKNOWN", FileForm::Unformatted), 0);
  IOBINSTART(BIN_WRITE, kUnit, status);
  // IOBIN4A gets a pointer it may write through, as the same call serves reading, so the const
  // items are copied first.
  std::vector<std::int32_t> copy = items;
  IOBIN4A(copy.data(), static_cast<int>(copy.size()), kUnit, BIN_WRITE, status);
  IOBINFINISH(BIN_WRITE, kUnit, status);
  fioClose(kUnit);
  // The write half must end with 0, so that a nonzero value returned at the end stems from the
  // read half.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fioOpen(kUnit, "crafted.sol", "OLD", FileForm::Unformatted), 0);
  IOBINSTART(BIN_READ, kUnit, status);
  section(BIN_READ, kUnit, status);
  // Closed also after a refusal, or the next case could not open the unit.
  fioClose(kUnit);
  return status;
}

}  // namespace

TEST_F(CoreTest, SectionCountsBeyondTheTablesAreRefusedWithTheirMessages) {
  // The status and the full list of message lines are both expected exactly; items holds just
  // enough of the section to reach the bad count.
  struct Case {
    const char* name;
    void (*section)(int, int, int&);
    std::vector<std::int32_t> items;
    int status;
    std::vector<std::string> lines;
  };
  // DRIOSOL reads these ten items before its element count, so they are supplied as zeros and dr()
  // appends the part under test: dr({11}) makes 11 the eleventh item.
  const std::vector<std::int32_t> drTables(2 * 5, 0);  // one layer: two rows of five
  auto dr = [&](std::vector<std::int32_t> tail) {
    std::vector<std::int32_t> v = drTables;
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  // Most bad counts are one above the limit, as 1501 against 1500. For "node used twice" the items
  // are 2 polygons of 3 and 3 sides, 6 nodes in total, then nodes 1 2 3 and 3 4 5: polygon 2 takes
  // node 3 again. In "node outside the store" the total is 3, so node 4 does not exist. A negative
  // count gets the same message as one too large. The status is -100 for layers and doublets and
  // -2 for the others.
  const Case cases[] = {
      {"layers", AQIOSOL, {7}, -100,
       {"+++the number of layers read equals    7 which is more than the maximum.",
        "the maximum is    6 +++"}},
      {"aquifer data", AQIOSOL, {1, 0, 4001, 0}, -2,
       {"+++THE NUMBER OF DATA POINTS READ INTO THE AQUIFER MODULE",
        "EQUALS   4001 AND EXCEEDS THE MAXIMUM OF   4000"}},
      {"polygons", BNIOSOL, {2501}, -2,
       {"+++NUMBER OF POLYGONS READ FROM RESTART FILE IS  2501",
        "AND EXCEEDS THE MAXIMUM ALLOWABLE NUMBER ( 2500); I/O ABORTED+++"}},
      {"polygon sides", BNIOSOL, {2, 4, 101}, -2,
       {"+++NUMBER OF SIDES OF POLYGON NR     2 READ FROM RESTART FILE IS   101",
        "AND EXCEEDS THE MAXIMUM ALLOWABLE NUMBER (  100); I/O ABORTED+++"}},
      {"node used twice", BNIOSOL, {2, 3, 3, 6, 1, 2, 3, 3, 4, 5}, -2,
       {"+++NODE NUMBER      3 OF POLYGON NR     2 READ FROM RESTART FILE",
        "IS OUT OF RANGE OR USED TWICE; I/O ABORTED+++"}},
      {"node outside the store", BNIOSOL, {1, 3, 3, 1, 2, 4}, -2,
       {"+++NODE NUMBER      4 OF POLYGON NR     1 READ FROM RESTART FILE",
        "IS OUT OF RANGE OR USED TWICE; I/O ABORTED+++"}},
      {"x-boxes", SBIOSOL, {4, 11, 2, 10}, -2,
       {"+++NUMBER OF X-BOXES,     11 ON FILE IS GREATER THAN MAX OF     10 +++"}},
      {"boxes", SBIOSOL, {101, 10, 10, 10}, -2,
       {"+++NUMBER OF BOXES,    101 ON FILE IS GREATER THAN MAX OF    100 +++"}},
      {"terms", SBIOSOL, {4, 2, 2, 51}, -2,
       {"+++MAX NUMBER OF TERMS IN TAYLOR SERIES FOR EACH BOX,     51",
        "IS LARGER THAN THE MAXIMUM OF     50"}},
      {"ponds", GVIOSOL, {21}, -2,
       {"+++NUMBER OF PONDS READ FROM RESTART FILE IS    21",
        "AND EXCEEDS MACIMUM ALLOWABLE NUMBER (   20); I/O ABORTED+++"}},
      {"wells", WLIOSOL, {1501}, -2,
       {"+++NUMBER OF WELLS READ FROM RESTART FILE IS  1501",
        "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER ( 1500); I/O ABORTED+++"}},
      {"negative wells", WLIOSOL, {-1}, -2,
       {"+++NUMBER OF WELLS READ FROM RESTART FILE IS    -1",
        "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER ( 1500); I/O ABORTED+++"}},
      {"line-sinks", LSIOSOL, {1501}, -2,
       {"+++NUMBER OF LINE-SINKS READ FROM RESTART FILE IS  1501",
        "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER ( 1500); I/O ABORTED+++"}},
      {"double-roots", DRIOSOL, dr({11}), -2,
       {"+++NUMBER OF DOUBLE-ROOT ELEMENTS READ FROM RESTART FILE IS   11",
        "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (  10); I/O ABORTED+++"}},
      {"central variables", DRIOSOL, dr({1, 101}), -2,
       {"+++NUMBER OF VARIABLES IN CENTRAL POLYNOMIALS READ FROM FILE IS   101",
        "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (  100); I/O ABORTED+++"}},
      {"doublets", DBIOSOL, {3001}, -100,
       {"+++TOO MANY DOUBLETS READ FROM RESTART FILE;",
        "THE NUMBER READ IS   3001 AND THE MAXIMUM IS   3000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The error list is kept by the host across cases, so it is emptied to leave only the lines of
    // this one.
    host::headless().errors.clear();
    EXPECT_EQ(readCrafted(c.items, c.section), c.status);
    std::vector<std::string> got;
    // Blank lines are dropped before comparing. The rest must match in number, order and text, so
    // an extra message fails the case as well.
    for (const std::string& e : host::headless().errors)
      if (e.find_first_not_of(' ') != std::string::npos) got.push_back(e);
    EXPECT_EQ(got, c.lines);
  }
}

TEST_F(CoreTest, KeyPoolIsMovedInGroupsOfFourCharacters) {
  // 7 used characters take three items, 8 take two.
  for (const auto& [used, groups] : {std::pair{7, 3}, std::pair{8, 2}, std::pair{0, 0}}) {
    SCOPED_TRACE(used);
    // Each round starts from an empty store: with no polygons the rest of the section has a fixed
    // length, and only the pool can change the size.
    resetCoreForTest();
    // Setting the used length is enough, since the test counts items and does not look at the
    // characters.
    BNSTATE.NBNKEYPOOL = used;
    int status = 0;
    ASSERT_EQ(fioOpen(kUnit, "keys.sol", "UNKNOWN", FileForm::Unformatted), 0);
    IOBINSTART(BIN_WRITE, kUnit, status);
    BNIOSOL(BIN_WRITE, kUnit, status);
    // Read after the section and before IOBINFINISH, while the position still tells how much the
    // section put in. It advances by 2 for a 4-byte item: 0 used characters give 20, 8 give 24 and
    // 7 give 26.
    const int words = BINRECORD.NPOS;
    IOBINFINISH(BIN_WRITE, kUnit, status);
    fioClose(kUnit);
    // count, node total, two tolerances (r4 + r8), switch, capacity, used, groups, group counts.
    EXPECT_EQ(words, 2 * (1 + 1 + 1 + 2 + 1 + 1 + 1 + groups + 2));
  }
}
