// Values beyond single precision typed into the modules: each is refused as a missing value
// (the module's "ILLEGAL OR MISSING PARAMETERS" line), nothing is stored, and the model solves
// to the heads it had.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelstate.h"
#include "support/core_fixture.h"

namespace {

// The lines end with SOLV, read in the main menu, so every case below starts from a solved model
// with a well, a line and density points.
const std::vector<std::string> kModel = {
    "AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
    "WELL", "GIVE", "0 0 10 0.1", "RETU", "LINE", "GIVE", "-50 20 -30 20 0.05", "RETU",
    "VDEN", "INPU", "0 0 5 1025", "30 0 5 1030", "RETU", "SOLV"};

class SingleRangeTest : public CoreTest {
 protected:
  // Takes the heads in layer 1 at three fixed points in a fixed order, so that two calls can be
  // compared element by element.
  static std::vector<double> heads() {
    std::vector<double> h;
    for (const core::cdouble z : {core::cdouble(50, 50), core::cdouble(-40, 10), core::cdouble(5, -80)})
      h.push_back(core::SPHEADD(1, z));
    return h;
  }
};

}  // namespace

TEST_F(SingleRangeTest, ValuesBeyondSingleRangeAreRefused) {
  host().throwOnFatal = true;
  runMain(kModel);
  // An infinite head would equal itself after the refused input and hide a change, and NaN never
  // compares equal, so the comparisons below need finite heads to start from.
  for (double h : heads()) ASSERT_TRUE(std::isfinite(h)) << console();
  core::SETTIME(2.5);
  struct Case {
    std::vector<std::string> lines;
    const char* refusal;  // nullptr: a menu without that line
  };
  // Single precision ends near 3.4e38. The values 1e39, -3.5e38 and 1e308 lie beyond it but are
  // finite in double precision, so a check for a valid double alone would let them through.
  const Case cases[] = {
      {{"WELL", "FACT 1e39", "RETU"}, "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++"},
      {{"WELL", "GIVE", "1e39 0 10 0.1", "RETU"}, "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++"},
      {{"WELL", "GIVE", "10 10 -1e39 0.1", "RETU"}, "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++"},
      {{"WELL", "GIVE", "10 10 10 1e39", "RETU"}, "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++"},
      {{"LINE", "GIVE", "-10 0 1e39 0 0.1", "RETU"}, "ILLEGAL OR MISSING PARAMETERS"},
      {{"DROO", "CRACK", "60 0 80 1e308 5 0.1 0.3", "RETU"}, "ILLEGAL OR MISSING PARAMETERS"},
      {{"CHEC", "LEAK 1e39 0", "RETU"}, "+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++"},
      {{"TIME 1e39"}, "+++ILLEGAL OR MISSING PARAMETERS IN MAIN+++"},
      {{"TIME -3.5e38"}, "+++ILLEGAL OR MISSING PARAMETERS IN MAIN+++"},
      {{"VDEN", "TIME 1e39", "RETU"}, "+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++"},
      {{"VDEN", "CONV 1e39", "RETU"}, "+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++"},
      {{"VDEN", "DBLE -1e39", "RETU"}, "+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++"},
      {{"TRAC", "SET", "MAXS 1e39", "RETU", "RETU"}, nullptr},
  };
  for (const Case& c : cases) {
    // A one-line case has no second line: 1 % 1 is 0, so the trace shows its only line twice
    // instead of reading past the end.
    SCOPED_TRACE(c.lines[0] + " " + c.lines[1 % c.lines.size()]);
    const std::vector<double> before = heads();
    host().clearOutput();
    std::vector<std::string> lines = c.lines;
    // SOLV lets a value that was stored after all show up in the heads, and a bare TIME prints the
    // current time for the check below.
    lines.insert(lines.end(), {"SOLV", "TIME"});
    runMain(lines);
    if (c.refusal) {
      EXPECT_NE(console().find(c.refusal), std::string::npos) << console();
    }
    EXPECT_EQ(console().find("Infinity"), std::string::npos) << console();
    EXPECT_EQ(console().find("NaN"), std::string::npos) << console();
    // Back in MAIN, the time as it was.
    EXPECT_NE(console().find("CURRENT TIME IS   2.50000E+00"), std::string::npos) << console();
    EXPECT_EQ(heads(), before);
  }
}
