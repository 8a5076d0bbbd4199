// After a solve, a property polygon with a side that has no doublets where the values either side
// of it differ is named once; one whose sides all carry doublets (automatic, typed, or its
// neighbour's), or whose values equal those round it, is not.
#include "core/check/baresides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_lines.h"
#include "support/core_fixture.h"

namespace {

std::string named(const std::string& key) {
  return "+++WARNING: PROPERTY POLYGON " + key +
         ":\n   NO DOUBLETS ON ITS SIDES; AUTO ON OR DOUB MAKES THEM+++";
}

// k 20 round a square A (0, 0)-(200, 200) and, where asked, a square B beside it sharing its
// side x = 200; the values of A and B, doublets typed in layer 1, the AUTO switch.
std::string model(const std::string& a, const std::string& b, const std::string& doublets,
                  const std::string& autoSwitch) {
  std::string m = "AQUI / PERM 20 / THIC 20 / BASE 0 / AUTO " + autoSwitch +
                  " / RETU / REFE / 1000 0 30 / RETU / GIVE / UNIF 0.5 30 / RETU / POLY / "
                  "INPUT A / 0 0 / 200 0 / 200 200 / 0 200 / RETU / ";
  if (!b.empty()) m += "POLY / INPUT B / 200 0 / 400 0 / 400 200 / 200 200 / RETU / ";
  m += "AQUI / POLY A / " + a + " / ";
  if (!b.empty()) m += "POLY B / " + b + " / ";
  m += "RETU / ";
  if (!doublets.empty()) m += "DOUB / ORDE 6 / OVER 2 / ELEM / " + doublets + " / RETU / ";
  return m + "SOLV / STOP";
}

// The four sides of A as typed doublets.
const std::string kSidesOfA = "0 0 / 200 0 / 200 0 / 200 200 / 200 200 / 0 200 / 0 200 / 0 0";

class BareSidesTest : public CoreTest {};

}  // namespace

TEST_F(BareSidesTest, PolygonsWithSidesWithoutDoubletsAreNamedOnce) {
  struct Case {
    const char* name;
    std::string model;
    std::vector<std::string> keys;  // the polygons named
  };
  const Case cases[] = {
      {"AUTO OFF, no DOUB", model("PERM 100 100 5", "", "", "OFF"), {"A"}},
      {"AUTO ON", model("PERM 100 100 5", "", "", "ON"), {}},
      {"AUTO OFF, every side typed", model("PERM 100 100 5", "", kSidesOfA, "OFF"), {}},
      {"AUTO OFF, a side typed in two pieces",
       model("PERM 100 100 5", "",
             "0 0 / 120 0 / 200 0 / 120 0 / 200 0 / 200 200 / 200 200 / 0 200 / 0 200 / 0 0",
             "OFF"),
       {}},
      {"AUTO OFF, three sides typed",
       model("PERM 100 100 5", "", "0 0 / 200 0 / 200 0 / 200 200 / 200 200 / 0 200", "OFF"),
       {"A"}},
      {"AUTO OFF, a side typed only half-way",
       model("PERM 100 100 5", "", "0 0 / 100 0 / 200 0 / 200 200 / 200 200 / 0 200 / 0 200 / 0 0",
             "OFF"),
       {"A"}},
      // The values round it: nothing jumps across the sides.
      {"AUTO OFF, the polygon's values those of the layer",
       model("PERM 100 100 20 / PORO 100 100 0.1", "", "", "OFF"), {}},
      // A thickness alone differs.
      {"AUTO OFF, another thickness", model("THIC 100 100 30", "", "", "OFF"), {"A"}},
      // B's side on A is A's doublet; its other three sides have none.
      {"AUTO OFF, A typed, B beside it", model("PERM 100 100 5", "PERM 300 100 40", kSidesOfA, "OFF"),
       {"B"}},
      // B as A inside: only the outer sides jump.
      {"AUTO OFF, A typed, B beside it with A's values",
       model("PERM 100 100 5", "PERM 300 100 5", kSidesOfA +
                                                    " / 200 0 / 400 0 / 400 0 / 400 200 / 400 200 "
                                                    "/ 200 200",
             "OFF"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    runMain(commandLines(c.model));
    const std::string text = console();
    ASSERT_NE(text.find("SOLVING"), std::string::npos) << text;
    EXPECT_EQ(countIn(text, "+++WARNING: PROPERTY POLYGON"), static_cast<int>(c.keys.size()))
        << text;
    for (const std::string& key : c.keys) EXPECT_EQ(countIn(text, named(key)), 1) << text;
  }
}
