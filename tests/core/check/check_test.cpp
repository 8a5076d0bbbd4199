#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/check/check.h"
#include "core/testreset.h"
#include "check_fixture.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// The number that follows text on the first console line holding it.
double valueAfter(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines) {
    const std::size_t at = l.find(text);
    if (at != std::string::npos) return std::strtod(l.c_str() + at + text.size(), nullptr);
  }
  ADD_FAILURE() << "no line with " << text;
  return 0.0;
}

const std::string kCheckBanner = "\\\\\\  Module=CHECK; Layer ";
const std::string kStringMissing = "+++ILLEGAL OR MISSING PARAMETERS IN STRING-CHECK+++";
const std::string kStringIllegal = "+++ILLEGAL COMMAND IN STRING-CHECK++";

}  // namespace

class CheckTest : public CoreTest {
 protected:
  // A model of two strings, then the lines.
  void runWithStrings(std::initializer_list<std::string> lines) {
    script({"stri", "inpu A", "tip", "0 0", "10 0", "cu", "15 2", "20 0", "return", "inpu B",
            "tip", "0 5", "10 5", "return", "retu"});
    runMain(lines);
  }
};

// The loop every submodule runs: matching, the two messages, the pause of LAYO and ranges that
// outlive a visit.
TEST_F(CheckTest, SubmoduleFrame) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string text;  // appears `times` times in the console
    int times;
  };
  const std::vector<Case> cases = {
      {"ret matches RETU", {"chec", "give", "ret"}, kCheckBanner, 2},
      {"missing number: missing message", {"chec", "stri", "rang", "retu"}, kStringMissing, 1},
      {"missing number: no illegal message", {"chec", "stri", "rang", "retu"}, kStringIllegal, 0},
      {"unreadable number: illegal message", {"chec", "stri", "rang x", "retu"}, kStringIllegal, 1},
      {"unreadable number: no missing message", {"chec", "stri", "rang x", "retu"}, kStringMissing, 0},
      {"unknown word: one message", {"chec", "stri", "frob", "summ", "retu"}, kStringIllegal, 1},
      {"unknown word: the next command runs", {"chec", "stri", "frob", "summ", "retu"},
       "NUMBER OF STRINGS ENTERED:    0", 1},
      {"range holds at the next visit", {"chec", "supe", "rang 1", "retu", "supe", "cent", "retu"},
       "BOX NUMBER:    1 CENTER", 1},
      {"range message deferred to the next pass", {"chec", "supe", "cent", "retu"},
       "+++YOU MUST SET THE RANGE FIRST+++", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // a fresh core and host for each case
    SetUp();
    for (const std::string& l : c.lines) host().script.push_back(l);
    runMain({});
    EXPECT_EQ(countLines(host().console, c.text), c.times);
  }
}

// LAYO waits for one line and discards it, even a command.
TEST_F(CheckTest, LayoutConsumesTheNextLine) {
  runWithStrings({"chec", "stri", "rang 1 2", "layo", "summ", "summ", "retu", "retu"});
  EXPECT_EQ(countLines(host().console, "NUMBER OF STRINGS ENTERED:    2"), 1);
}

// A failed RANG leaves its numbers stored; LAYO draws only the strings that exist, never the
// stale slots a strings reset leaves behind.
TEST_F(CheckTest, StringLayoutDrawsOnlyPresentStrings) {
  const std::initializer_list<std::string> layout = {"chec", "stri", "rang 1 300", "layo", "",
                                                     "retu", "retu"};
  runWithStrings(layout);
  EXPECT_EQ(countLines(host().console, "+++END ADDRESS OUT OF RANGE, THERE ARE    2 STRINGS+++"), 1);
  const std::size_t present = host().drawing.size();
  resetCoreForTest();
  runMain({"stri", "inpu A", "tip", "0 0", "10 0", "return", "inpu B", "tip", "0 5", "10 5",
           "return", "inpu C", "tip", "0 9", "10 9", "return", "retu"});
  STRRESET();
  ASSERT_GT(STRSTORE.NSEGS[3], 0);  // the third slot keeps its old string
  host().clearOutput();
  runWithStrings(layout);
  EXPECT_EQ(host().drawing.size(), present);
}

// A header above a run of one command; the header follows the run's first command.
TEST_F(CheckTest, HeaderRule) {
  runMain({"chec", "head 10 20", "head 10 20", "head 10 20 5", "omeg 1 1", "head 1 x", "head 1 1",
           "retu"});
  const std::string header = "LAYER      X             Y            HEAD";
  EXPECT_EQ(countLines(host().console, header), 2);
  EXPECT_EQ(countLines(host().console, header + "      MEAS.HEAD      DIFF."), 0);
  EXPECT_EQ(countLines(host().console, "  1  1.00000E+01  2.00000E+01  0.00000E+00  5.00000E+00 -5.00000E+00"), 1);
}

// Discharge of a well of 100 in an aquifer with k H = 100: Qx = -Q x / (2 pi r^2), and the flux
// through a segment that subtends a right angle at the well is Q / 4.
TEST_F(CheckTest, DischargeOfAWell) {
  runMain({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "1000 0 20", "retu", "well",
           "give", "0 0 100 0.3", "retu", "retu", "solv", "chec", "disc 10 0 0.5",
           "ndis 1 -1 1 1 1e-5 20", "retu"});
  const double pi = 3.14159265358979;
  EXPECT_NEAR(valueAfter(host().console, "QX       , QY        "), -100.0 / (2.0 * pi * 10.0), 1e-5);
  EXPECT_NEAR(valueAfter(host().console, "QX APPROX, QY APPROX "), -100.0 / (2.0 * pi * 10.0), 1e-3);
  EXPECT_NEAR(valueAfter(host().console, "FLUX= "), 25.0, 1e-3);
}

// Each answer of the solution carries one line while the model is not solved: never solved,
// changed since (an element, TIME), or after a refused solve; a solve or a solution file read
// makes it the model's again. The aquifer's data need no solution.
TEST_F(CheckTest, AnswersOfAnUnsolvedModelSayItOnce) {
  const std::string note =
      "+++NOTE: THE MODEL IS NOT SOLVED (CHANGED SINCE ITS LAST SOLVE, OR NEVER)+++";
  const std::vector<std::string> answers = {"chec", "head 10 0", "omeg 10 0", "disc 10 0",
                                            "perm 10 0", "retu"};
  const auto notes = [&] {
    return std::count(host().console.begin(), host().console.end(), note);
  };
  struct Step {
    const char* name;
    std::vector<std::string> lines;
    long notes;  // of the three answers of the solution
  };
  const Step steps[] = {
      {"never solved",
       {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "1000 0 20", "retu", "well",
        "give", "0 0 100 0.3", "retu"},
       3},
      {"solved", {"solv"}, 0},
      {"solution saved", {"save", "sol", "m.sol", "retu"}, 0},
      {"a well added", {"well", "give", "50 0 100 0.3", "retu"}, 3},
      {"solution read", {"read", "sol", "m.sol", "retu"}, 0},
      {"another time", {"time 5"}, 3},
      {"solved again", {"solv"}, 0},
      {"crossing canals refused", {"droo", "cana", "-40 0 40 0 8", "cana", "0 -40 0 40 9", "retu",
                                   "solv"}, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    host().clearOutput();
    std::vector<std::string> lines = s.lines;
    lines.insert(lines.end(), answers.begin(), answers.end());
    runMain(lines);
    EXPECT_EQ(notes(), s.notes) << console();
  }
}

// Uniform flow of 1 along x: the flux to the left of a segment is its length times the
// component of the flow across it.
TEST_F(CheckTest, FluxOfUniformFlow) {
  runMain({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "1000 0 20", "retu", "give",
           "unif 1 0", "retu", "solv", "chec", "ndis 0 0 0 10", "retu"});
  EXPECT_NEAR(valueAfter(host().console, "FLUX= "), -10.0, 1e-4);
  host().clearOutput();
  runMain({"chec", "ndis 0 10 0 0", "retu"});
  EXPECT_NEAR(valueAfter(host().console, "FLUX= "), 10.0, 1e-4);
}

// The check's values live for the whole run: the boundary choice survives leaving CHECK, and
// LAYE clamps the check layer without adding layers to the model.
TEST_F(CheckTest, PersistentChoices) {
  runMain({"chec", "bott", "retu", "chec", "leak 1 1", "laye 9", "retu", "aqui", "retu", "chec",
           "retu"});
  EXPECT_EQ(countLines(host().console, "LAYER Bot       X           Y         LEAKAGE"), 1);
  EXPECT_EQ(countLines(host().console, "+++layer number must be less than   7; it is set to   6 now+++"), 1);
  EXPECT_EQ(countLines(host().console, "MODULE=AQUIFER; LAYER=   1"), 1);
  // Every entry takes the model's layer again.
  EXPECT_EQ(countLines(host().console, kCheckBanner + "   1,Bot"), 4);
  EXPECT_EQ(countLines(host().console, kCheckBanner + "   6,Bot"), 1);
}

// The menu path lets the console re-enter a submodule; the superblock check sends none, and a
// replayed pass sends nothing.
TEST_F(CheckTest, MenuPaths) {
  runMain({"chec", "give"});
  EXPECT_EQ(host().menuPath, "check#given#");
  TearDown();
  SetUp();
  runMain({"chec", "supe"});
  EXPECT_EQ(host().menuPath, "check#");
  TearDown();
  SetUp();
  host().replay = true;
  runMain({"chec", "stri"});
  EXPECT_EQ(host().menuPath, "");
}
