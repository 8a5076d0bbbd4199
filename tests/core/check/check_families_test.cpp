#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "check_fixture.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Aquifer k 10, H 20, base 0, reference head 20 at (1000, 0), uniform flow 1.
const std::vector<std::string> kAquifer = {"aqui", "perm 10", "thic 20", "base 0", "retu", "refe",
                                           "1000 0 20", "retu", "give", "unif 1 0", "retu"};

// Two given wells and a head well; two given line-sinks and a head line-sink; a canal, a drain
// and a leaky wall; three resistivity points on the top of layer 1.
const std::vector<std::string> kElements = {
    "well", "give", "100 200 10", "50 50 10", "head", "0 0 15 0.3", "retu",
    "line", "give", "-50 60 50 60 0.05", "-50 80 50 80 0.01", "head", "-20 0 20 0 15", "retu",
    "droo", "canal", "0 50 0 70 12", "drain", "50 -10 50 10 4", "leak", "0 -40 0 -60 2 0.1 0.3",
    "retu",
    "poly", "input A", "0 0", "100 0", "100 100", "0 100", "retu",
    "atar", "poly A", "rres", "10 10 100", "90 10 200", "90 90 300", "retu", "retu",
    "solv"};

}  // namespace

class CheckFamiliesTest : public CoreTest {
 protected:
  void run(const std::vector<std::string>& model, const std::vector<std::string>& lines) {
    for (const std::string& l : model) host().script.push_back(l);
    for (const std::string& l : lines) host().script.push_back(l);
    runMain({});
  }
};

// The range rules of the submodules built on per-layer lists, one case per rule.
TEST_F(CheckFamiliesTest, RangeRules) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // after "chec"
    std::string text;
    int times;
  };
  const std::vector<Case> cases = {
      {"well: beyond the count", {"well", "rang give 1 5"},
       "+++END ADDRESS OUT OF RANGE, THERE ARE      2 SUCH WELLS+++", 1},
      {"well: kind word missing", {"well", "rang", "retu"},
       "+++ILLEGAL OR MISSING PARAMETERS IN WELL-CHECK+++", 1},
      {"well: bad kind word", {"well", "rang frob 1", "retu"}, "+++ILLEGAL COMMAND IN WELL-CHECK+++", 1},
      {"well: range used before RANG is deferred", {"well", "disc", "retu"},
       "+++YOU MUST SET THE RANGE FIRST+++", 1},
      {"well: CONT of a given range", {"well", "rang give 1", "cont"},
       "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++", 1},
      {"well: RANG 0 1 lists position 1", {"well", "rang give 0 1", "disc"}, "NR,DISCHARGE    1", 1},
      {"line-sink: start beyond the count", {"line", "rang head 3"},
       "+++START ADDRESS OUT OF RANGE, THERE ARE      1 SUCH LINESINKS+++", 1},
      {"line-sink: a given range makes CONT write nothing",
       {"line", "rang give 1 2", "cont"}, "CONTROL: LINE-SINK", 0},
      {"line-sink: numbers missing", {"line", "rang head", "retu"},
       "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK-CHECK+++", 1},
      {"line-sink: LAYE to an empty layer clears the range",
       {"line", "rang give 1 2", "laye 2", "disc", "retu"}, "+++YOU MUST SET THE RANGE FIRST+++", 1},
      {"doublet: start beyond the doublets", {"doub", "rang 1"},
       "+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH DOMAINS+++", 1},
      {"doublet: CONT without range", {"doub", "cont"},
       "+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++", 1},
      {"double-root: beyond the kind's block", {"droo", "rang leak 2"},
       "+++ STARTING ADDRESS OUT OF RANGE +++", 1},
      {"double-root: end beyond the block", {"droo", "rang cana 1 3"},
       "+++ ENDING ADDRESS OUT OF RANGE +++", 1},
      {"double-root: a range within the block", {"droo", "rang drai 1"},
       "LAYER=    1  TYPE=DRAIN    START NR=   3   END NR=   3", 1},
      {"double-root: a start at the int limit saturates", {"droo", "rang cana 2147483647", "ends"},
       "+++ STARTING ADDRESS OUT OF RANGE +++", 1},
      {"double-root: LAYE to another layer drops the range",
       {"droo", "rang drai 1", "laye 2", "ends", "retu"}, "+++YOU MUST SET THE RANGE FIRST+++", 1},
      {"aquitard: no points at the default bottom", {"atar", "rang rres 1"},
       "+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH DATA POINTS+++", 1},
      {"aquitard: RANG 0 lists from 1", {"atar", "top", "rang rres 0 1", "stre"},
       "   1  1.00000E+01  1.00000E+01", 1},
      {"aquitard: end beyond the points", {"atar", "top", "rang rres 2 7"},
       "+++END ADDRESS OUT OF RANGE, THERE ARE      3 SUCH DATA POINTS+++", 1},
  };
  std::vector<std::string> model = kAquifer;
  model.insert(model.end(), kElements.begin(), kElements.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<std::string> lines = {"chec"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    run(model, lines);
    EXPECT_EQ(countLines(host().console, c.text), c.times);
  }
}

// Square polygon of k 50 in an aquifer of k 10 under uniform flow 0.5: the doublets hold the
// heads equal across the boundary at their control points, exactly with as many points as
// coefficients, to the least-squares accuracy with two points per coefficient.
TEST_F(CheckFamiliesTest, DoubletsHoldTheHeadsEqual) {
  for (int overspec : {1, 2}) {
    SCOPED_TRACE(overspec);
    TearDown();
    SetUp();
    run({"poly", "input SQ", "-50 -50", "50 -50", "50 50", "-50 50", "retu", "aqui", "perm 10",
         "thic 10", "base 0", "orde 6", "over " + std::to_string(overspec), "auto on", "poly SQ",
         "perm 0 0 50", "retu", "refe", "1000 0 20", "retu", "give", "unif 0.5 0", "retu", "solv"},
        {"chec", "cont"});
    int wet = 0;
    double worst = 0.0;
    for (const std::string& l : host().console) {
      if (l.rfind("X,Y,HEAD+,HEAD-   ", 0) != 0) continue;
      ++wet;
      std::string s = l.substr(18);
      for (char& ch : s)
        if (ch == 'D') ch = 'E';
      char* end = nullptr;
      std::strtod(s.c_str(), &end);
      std::strtod(end, &end);
      const double plus = std::strtod(end, &end);
      const double minus = std::strtod(end, &end);
      worst = std::max(worst, std::fabs(plus - minus));
    }
    EXPECT_EQ(wet, 24 * overspec);
    EXPECT_LE(worst, overspec == 1 ? 1e-4 : 2e-3);  // the listing shows 6 digits of 25
  }
}

// Before any solve (no reference point) the control report takes the sides as a solve would;
// side data without conductivity (as a solution file may carry them) show nothing instead of
// ending the program.
TEST_F(CheckFamiliesTest, DoubletReportBeforeASolveAndWithoutSideConductivity) {
  host().throwOnFatal = true;
  const std::vector<std::string> model = {
      "poly", "input SQ", "-50 -50", "50 -50", "50 50", "-50 50", "retu", "aqui", "perm 10",
      "thic 10", "base 0", "auto on", "orde 2", "over 1", "poly SQ", "perm 0 0 50", "retu"};
  const std::vector<std::string> report = {"chec", "doub", "test 7 2.5", "rang 1 2", "cont",
                                           "retu", "retu"};
  const auto reported = [this] {
    int n = 0;
    for (const std::string& l : host().console)
      n += l.rfind("X,Y,HEAD+,HEAD-", 0) == 0 || l.rfind("DRY:", 0) == 0;
    return n;
  };
  run(model, report);
  ASSERT_EQ(DBGETNUMBER(), 4);
  EXPECT_EQ(reported(), 4);  // the control points of elements 1 and 2
  EXPECT_TRUE(isTrue(DBARRAYS.DBREADY[1]));
  EXPECT_EQ(DBARRAYS.DBSIDE[1][DBK1] * DBARRAYS.DBSIDE[1][DBK2], 500.0);

  host().clearOutput();
  for (int j : {1, 2}) DBARRAYS.DBSIDE[j][DBK1] = 0.0;
  run({}, report);
  EXPECT_EQ(reported(), 0);
}

// Elements that a solution file can carry although entry never stores them: one without control
// points, one with a single pole. The report and the pole listing say so and go on.
TEST_F(CheckFamiliesTest, DoubleRootElementsTheEntryRefuses) {
  run(kAquifer, {"droo", "canal", "0 50 0 70 12", "drain", "50 -10 50 10 4", "retu", "solv"});
  ASSERT_EQ(DRDATA.NDR, 2);
  DRDATA.DRNCP[1] = 0;  // the canal
  host().console.clear();
  run({}, {"chec", "cont", "retu"});
  EXPECT_EQ(countLines(host().console, "ILLEGAL NR OF CONTROL POINTS IN DRCNTRL"), 1);
  EXPECT_EQ(countLines(host().console, "CONTROL: DROOT FOR DRAIN"), 1);
  // A single pole has no position; the listing goes on with the next element.
  DRDATA.DRNPOLE[1] = 1;
  DRDATA.DRORDER[1] = 1;
  DRDATA.DRNPOLE[2] = 2;
  DRDATA.DRORDER[2] = 1;
  host().console.clear();
  host().throwOnFatal = true;
  run({}, {"chec", "droo", "rang cana 1 2", "pole", "retu"});
  EXPECT_EQ(countLines(host().console, "ILLEGAL CALL IN CFDRDL"), 1);
  EXPECT_EQ(countLines(host().console, "EL NR=   2  NR.POLES=   2"), 1);
}

// The two dry branches of the doublet control-point report: a first strength coefficient of
// doublet 1 (side y = -50; TEST) that takes its plus side's potential below 0.0001 reports that
// side dry at each of its control points (base and potential of that side, head of the other),
// one the other way the minus side.
TEST_F(CheckFamiliesTest, DoubletReportShowsEitherSideDry) {
  struct Case {
    const char* test;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{"test 1 -2e4", "DRY:X,Y,HEAD+,BASE+", "        POT+ ,HEAD-"},
                        Case{"test 1 2e4", "DRY:X,Y,HEAD-,BASE-", "        POT- ,HEAD+"}}) {
    SCOPED_TRACE(c.test);
    TearDown();
    SetUp();
    run({"poly", "input SQ", "-50 -50", "50 -50", "50 50", "-50 50", "retu", "aqui", "perm 10",
         "thic 10", "base 0", "orde 6", "over 1", "auto on", "poly SQ", "perm 0 0 50", "retu",
         "refe", "1000 0 20", "retu", "give", "unif 0.5 0", "retu", "solv"},
        {});
    ASSERT_EQ(DBGETNUMBER(), 4);
    host().console.clear();
    run({}, {"chec", "doub", c.test, "rang 1 4", "cont", "retu", "retu"});
    const std::vector<std::string>& out = host().console;
    const auto numbers = [](const std::string& line) {
      std::string s = line.substr(19);
      for (char& ch : s)
        if (ch == 'D') ch = 'E';
      std::vector<double> v;
      char* p = s.data();
      for (char* end = nullptr;; p = end) {
        const double x = std::strtod(p, &end);
        if (end == p) break;
        v.push_back(x);
      }
      return v;
    };
    int dry = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const bool report = out[i].rfind("DRY:", 0) == 0 || out[i].rfind("X,Y,HEAD+,HEAD-", 0) == 0;
      if (!report || numbers(out[i]).size() != 4 || numbers(out[i])[1] != -50.0) continue;
      ++dry;
      ASSERT_EQ(out[i].substr(0, 19), c.first);
      ASSERT_LT(i + 1, out.size());
      ASSERT_EQ(out[i + 1].substr(0, 19), c.second);
      const std::vector<double> a = numbers(out[i]), b = numbers(out[i + 1]);
      ASSERT_EQ(b.size(), 2u);
      EXPECT_LT(std::abs(a[0]), 50.0);  // on the side
      EXPECT_EQ(a[3], 0.0);             // the dry side's base
      EXPECT_LT(b[0], 1e-4);            // its potential
      EXPECT_GT(b[1], 0.01);            // the other side's head, above its base
    }
    EXPECT_EQ(dry, DBDATA.DBNCP[1]);
    EXPECT_EQ(dry, 6);
  }
}
