// The window's strings are the strings as typed: a solve that puts nodes into a head string
// where it crosses a property polygon's side, and one that fails, leave the store's strings
// (and a saved project) as typed, and a failed solve leaves the core's as typed too.
#include <gtest/gtest.h>

#include <string>

#include "core/curel/cudata.h"
#include "gui/curvi/CurviString.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

class CurviTypedTest : public PolygonTest {
 protected:
  void load(const char* name, const std::string& text) {
    writeFile(dir_ / name, text);
    console_.LoadFileIntoORVIK((dir_ / name).string());
    store_.FromORVIK();
  }
  void solve() {
    type("SOLV");
    store_.FromORVIK();
  }
  int elementsOfFirstString() {
    InfArray<AEMObject_c*>& strings = store_.CurviStrings();
    if (strings.Count() < 1) return -1;
    return static_cast<CurviString_c*>(strings[0])->Count();
  }
};

// A square of k 50 in k 10 and a river typed as two elements, the first across its west side.
const char* const kProject =
    "polygon\n  input P\n  0 0\n  100 0\n  100 100\n  0 100\n  return\n"
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.25\n  ret\n"
    "aquifer\n  layer 1\n  auto on\n  polygon P\n  perm 50 50 50\n  ret\n"
    "reference\n  layer 1\n  2000 0 40\n  return\n"
    "string\n  open\n  input RIVER\n  cu\n    -50 50\n    -20 52\n    10 50\n  cu\n    30 50\n"
    "    50 50\n    return\n  return\n"
    "curel\n  layer 1\n  string RIVER\n  head\n  element 1 2 2.000000\n  element 2 2 2.000000\n"
    "  boundary condition\n    -50 50 35 1\n    return\n  return\n"
    "switch\n  end\n";
// Two head wells of different heads at one point: a solve fails.
const char* const kConflict =
    "well\n  layer 1\n  head\n  300 300 19 0.3\n  300 300 21 0.3\n  return\nswitch\n  end\n";

}  // namespace

// A first solve that fails: the core's strings are as typed again, and the store's stay so.
TEST_F(CurviTypedTest, FailedSolveLeavesTheStringsAsTyped) {
  startCore();
  load("river.dat", kProject);
  ASSERT_EQ(elementsOfFirstString(), 2);
  load("wells.dat", kConflict);
  solve();
  EXPECT_EQ(core::CUGETNELT(1), 2);
  EXPECT_EQ(elementsOfFirstString(), 2);
}

// A solve puts nodes into the core's string at the side; the store's string, and the project
// saved, stay as typed; a solve that fails after it leaves the core's as that solve left them.
TEST_F(CurviTypedTest, SolvedStringsStayAsTypedInTheWindow) {
  startCore();
  load("river.dat", kProject);
  solve();
  const int pieces = core::CUGETNELT(1);
  EXPECT_GT(pieces, 2);
  EXPECT_EQ(elementsOfFirstString(), 2);
  load("wells.dat", kConflict);
  solve();
  EXPECT_EQ(core::CUGETNELT(1), pieces);
  EXPECT_EQ(elementsOfFirstString(), 2);
  const std::string saved = store_.ProjectText();
  EXPECT_NE(saved.find("element 2 "), std::string::npos) << saved;
  EXPECT_EQ(saved.find("element 3 "), std::string::npos) << saved;
}
