#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/linesinks.h"
#include "core/elements/lsinput.h"
#include "core/elements/superposition.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelstate.h"
#include "core/solver/solver.h"
#include "sp_fixture.h"

using namespace core;

namespace {

using Lines = std::vector<std::string>;
const std::string kParams = "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++";
const std::string kIllegal = "+++ILLEGAL COMMAND IN LINESINK+++";
const std::string kFull = "+++MAXIMUM NUMBER OF LINE-SINKS, 1500 EXCEEDED+++";
const std::string kGivePrompt =
    "\\\\\\  Module=LINE-SINK; Layer=   1        Level=1  Routine=LINE-SINK GIVEN///";
const std::string kMenuTop =
    "\\\\\\  Module=LINE-SINK; Layer=   1        Level=1    Routine=INPUT        ///";

// Everything of one element that the module stores.
struct Element {
  int layer;
  cfloat z1, z2, zc;
  float sigma, res1, res2, sep, head, width, length;
  std::string label;
  bool operator==(const Element&) const = default;
};

Element element(int n) {
  const LsData& d = LSDATA;
  return {d.LSLAYER[n], d.LSZ1[n],      d.LSZ2[n],  d.LSZC[n],     d.LSSIGMA[n],
          d.LSRES1[n],  d.LSRES2[n],    d.LSSEPHEAD[n], d.LSHEAD[n], d.LSWIDTH[n],
          d.LSLENGTH[n], std::string(d.LSLABEL[n].view())};
}

}  // namespace

class LineSinkModuleTest : public SpTest {
 protected:
  void run(std::initializer_list<std::string> lines) {
    host().clearOutput();
    script(lines);
    LINESINK();
  }
  int count(const std::string& line) const {
    const auto& c = host::headless().console;
    return static_cast<int>(std::count(c.begin(), c.end(), line));
  }
};

// The one-line and the three-line form store the same element.
TEST_F(LineSinkModuleTest, GivenLineSinkOnOneLineAndOnThree) {
  run({"GIVE", "0 0 100 0 0.5 [drain]", "0 0", "100 0", "0.5 [drain]", "RETU"});
  EXPECT_EQ(host().menuPath, "linesink#");
  EXPECT_TRUE(host().errors.empty());
  ASSERT_EQ(LSNUMBER(), 2);
  const Element a = element(1);
  EXPECT_EQ(a.z1, cfloat(0, 0));
  EXPECT_EQ(a.z2, cfloat(100, 0));
  EXPECT_EQ(a.zc, cfloat(50, 0));
  EXPECT_EQ(a.sigma, 0.5f);
  EXPECT_EQ(a.length, 100.0f);
  EXPECT_EQ(a.label, "[drain]         ");
  EXPECT_EQ(element(2), a);
  EXPECT_EQ(LSDATA.LSNGIV[1], 2);
  EXPECT_EQ(LSDATA.LSGIVLIST[1][2], 2);
  // No prompt between the lines of the three-line form.
  EXPECT_EQ(count(kGivePrompt), 3);
}

TEST_F(LineSinkModuleTest, EveryKindStoresItsValues) {
  SOLVCOM.LCOINCHK[0] = LFALSE;
  run({"HEAD", "1 2 3 4 15", "RESI", "1 2 3 4 10 12 2 [r]", "1 2", "3 4", "10 12", "2",
       "MRES", "1 2 3 4 10 20 11 12 2", "1 2", "3 4", "10 20", "11 12", "2 [m_r]", "RETU"});
  EXPECT_TRUE(host().errors.empty());
  ASSERT_EQ(LSNUMBER(), 5);
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[0]));  // a new coincidence check is due
  const Element h = element(1), r = element(2), m = element(4);
  EXPECT_EQ(h.head, 15.0f);
  EXPECT_EQ(h.sigma, 0.0f);
  EXPECT_EQ(h.width, 0.0f);
  EXPECT_EQ(r.res1, 10.0f);
  EXPECT_EQ(r.head, 12.0f);
  EXPECT_EQ(r.width, 2.0f);
  EXPECT_EQ(r.res2, 0.0f);
  EXPECT_EQ(r.label, "[r]             ");
  Element r3 = element(3);
  r3.label = r.label;  // the second has no label
  EXPECT_EQ(r3, r);
  EXPECT_EQ(m.res1, 10.0f);
  EXPECT_EQ(m.res2, 20.0f);
  EXPECT_EQ(m.sep, 11.0f);
  EXPECT_EQ(m.head, 12.0f);
  EXPECT_EQ(m.width, 2.0f);
  Element m5 = element(5);
  EXPECT_EQ(m5.label, "[m r]           ");
  m5.label = m.label;
  EXPECT_EQ(m5, m);
  const LsData& d = LSDATA;
  EXPECT_EQ(d.LSNHEAD[1], 1);
  EXPECT_EQ(d.LSNRES[1], 2);
  EXPECT_EQ(d.LSNMRES[1], 2);
  EXPECT_EQ(d.LSMRESLIST[1][2], 5);
}

// Refused entries store nothing and bring the entry prompt back; comments are skipped; a
// command line (COMM too) ends the entry.
TEST_F(LineSinkModuleTest, RefusedEntriesAndComments) {
  run({"GIVE",
       "0 0 100",           // the fourth coordinate is missing
       "",                  // blank
       "* a comment",       // skipped
       "0 0 100 0 abc",     // the rate unreadable
       "0 0", "100 x",      // point 2 unreadable: no further line is read
       "RESI", "0 0 10 0 5 12 0",  // a bed of no width
       "1 1", "2 2", "5",  // the head is missing on the third line: no fourth line is read
       "COMM", "RETU"});
  EXPECT_EQ(host().errors, Lines(6, kParams));
  EXPECT_EQ(LSNUMBER(), 0);
  EXPECT_EQ(count(kGivePrompt), 6);
  // COMM was taken as a command: it ended the entry.
  EXPECT_EQ(count(kMenuTop), 2);
}

TEST_F(LineSinkModuleTest, CommandsOfTheMenu) {
  run({"SBFA 4", "FOO", "SBFA", "LAYE 2", "GIVE", "0 0 10 0 1", "LAYE 3", "HEAD", "0 0 10 0 5",
       "RETU"});
  EXPECT_EQ(host().errors, Lines({kIllegal, kParams}));
  EXPECT_EQ(LSDATA.LSSBFAR, 2.0f);
  EXPECT_EQ(LSDATA.LSLAYER[1], 2);
  EXPECT_EQ(LSDATA.LSLAYER[2], 3);
  EXPECT_EQ(GETCURLAYER(), 3);
  EXPECT_EQ(count("\\\\\\  Module=LINE-SINK; Layer=   3        Level=1  Routine=LINE-SINK HEAD ///"),
            2);
  // The module takes the model's layer on entry.
  SETLAYER(2);
  run({"GIVE", "0 0 10 0 1", "RETU"});
  EXPECT_EQ(LSDATA.LSLAYER[3], 2);
  // RESE asks first.
  run({"RESE", "NO", "RETU"});
  EXPECT_EQ(LSNUMBER(), 3);
  run({"RESE", "YES", "RETU"});
  EXPECT_EQ(LSNUMBER(), 0);
  EXPECT_EQ(LSDATA.LSSBFAR, 1.5f);
}

// FCHA n counts within the current layer's head list.
TEST_F(LineSinkModuleTest, ChangeOfAHeadLineSink) {
  AQCHKLAYER(2);
  run({"HEAD", "0 0 10 0 5 [a]", "LAYE 2", "GIVE", "1 1 2 2 3", "HEAD", "0 0 20 0 6 [b]",
       "FCHA 2", "FCHA 1", "-5 1 5 3 7.5", "FCHA", "FCHA 1", "1 2 3", "RETU"});
  EXPECT_EQ(host().errors,
            Lines({"+++HEAD SPECIFIED LINE-SINK NUMBER OUT OF RANGE+++", kParams, kParams}));
  const Element a = element(1), b = element(3);
  EXPECT_EQ(a.z2, cfloat(10, 0));  // layer 1's is untouched
  EXPECT_EQ(b.z1, cfloat(-5, 1));
  EXPECT_EQ(b.z2, cfloat(5, 3));
  EXPECT_EQ(b.zc, cfloat(0, 2));
  EXPECT_FLOAT_EQ(b.length, std::sqrt(104.0f));
  EXPECT_EQ(b.head, 7.5f);
  EXPECT_EQ(b.label, "[b]             ");
  EXPECT_EQ(b.layer, 2);
  // A layer without head line-sinks.
  run({"LAYE 3", "FCHA 1", "RETU"});
  EXPECT_EQ(host().errors, Lines{"+++HEAD SPECIFIED LINE-SINK NUMBER OUT OF RANGE+++"});
}

// The 1501st line-sink, of any kind and layer, is refused and nothing changes.
TEST_F(LineSinkModuleTest, CapacityIsOnAllLineSinksTogether) {
  const float v[5] = {1.0f};
  for (int i = 0; i < MAXLS - 1; ++i)
    ASSERT_EQ(lsStore(1, LSKIND_GIVEN, {0, 0}, {1, 0}, v, LabelText(), false), i + 1);
  AQCHKLAYER(2);
  run({"LAYE 2", "HEAD", "0 0 10 0 5", "0 0 10 0 6", "RESI", "0 0", "RETU"});
  EXPECT_EQ(host().errors, Lines({kFull, kFull}));
  EXPECT_EQ(LSNUMBER(), MAXLS);
  EXPECT_EQ(LSDATA.LSNHEAD[2], 1);
  EXPECT_EQ(LSDATA.LSHEAD[MAXLS], 5.0f);
  EXPECT_EQ(lsStore(1, LSKIND_GIVEN, {0, 0}, {1, 0}, v, LabelText(), false), 0);
  EXPECT_EQ(LSDATA.LSNGIV[1], MAXLS - 1);
}

TEST_F(LineSinkModuleTest, ProjectBlockReadsBack) {
  LSWRITE();
  EXPECT_TRUE(host().saveLines.empty());  // no line-sinks, no block
  AQCHKLAYER(2);
  run({"LAYE 2", "MRES", "1 2 3 4 10 20 11 12 2", "HEAD", "5 6 7 8 9.5 [h_2]", "LAYE 1",
       "RESI", "0 0 10 0 5 12.25 3 [res]", "GIVE", "0 0 100 0 0.5 [drain]",
       "-1.5 2.25 1e6 -3e-4 -0.125", "HEAD", "0 0 1 1 123456.7", "RETU"});
  LSWRITE();
  const Lines expected = {
      "linesink",
      "  layer  1",
      "  given",
      "   0.00000000E+00  0.00000000E+00",
      "   1.00000000E+02  0.00000000E+00",
      "   5.00000000E-01 [drain]",
      "  given",
      "  -1.50000000E+00  2.25000000E+00",
      "   1.00000000E+06 -3.00000014E-04",
      "  -1.25000000E-01",
      "  layer  1",
      "  head",
      "   0.00000000E+00  0.00000000E+00",
      "   1.00000000E+00  1.00000000E+00",
      "   1.23456703E+05",
      "  layer  2",
      "  head",
      "   5.00000000E+00  6.00000000E+00",
      "   7.00000000E+00  8.00000000E+00",
      "   9.50000000E+00 [h_2]",
      "  layer  1",
      "  resistance",
      "   0.00000000E+00  0.00000000E+00",
      "   1.00000000E+01  0.00000000E+00",
      "   5.00000000E+00  1.22500000E+01",
      "   3.00000000E+00 [res]",
      "  layer  2",
      "  mresistance",
      "   1.00000000E+00  2.00000000E+00",
      "   3.00000000E+00  4.00000000E+00",
      "   1.00000000E+01  2.00000000E+01",
      "   1.10000000E+01  1.20000000E+01",
      "   2.00000000E+00",
      "  return"};
  EXPECT_EQ(host().saveLines, expected);

  // Loading the block: the same elements, kind by kind, the labels back from their brackets
  // (the blank of "[h 2]" too), the values exact.
  std::vector<Element> before;
  for (int n : {4, 5, 6, 2, 3, 1}) before.push_back(element(n));
  LSRESET();
  SETLAYER(1);
  host().clearOutput();
  for (const std::string& line : expected) script({line});
  try {
    MAIN();
  } catch (const host::EndOfInput&) {
  }
  EXPECT_TRUE(host().errors.empty());
  ASSERT_EQ(LSNUMBER(), 6);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(element(n), before[n - 1]) << n;
  EXPECT_EQ(element(4).label, "[h 2]           ");
}

// An element shorter than a millimetre, or than a millionth of the largest coordinate of its
// ends (x or y), is refused; one just longer is stored. Floats step by 64 near 1e9, so the
// lengths below are exact.
TEST_F(LineSinkModuleTest, ShortElementsForWhereTheyLie) {
  struct Case {
    const char* line;
    bool stored;
  };
  const Case cases[] = {
      {"5 1e9 5 1.000000128e9 0.5", false},  // 128 against 1000, the place in y
      {"5 1e9 5 1.00000096e9 0.5", false},   // 960
      {"5 1e9 5 1.000001024e9 0.5", true},   // 1024
      {"1e9 5 1.00000096e9 5 0.5", false},   // the same along x
      {"1e9 5 1.000001024e9 5 0.5", true},
      {"-1e9 -1e9 -1.00000096e9 -1e9 0.5", false},
      {"0 5 0 5.0009 0.5", false},  // under a millimetre near the origin
      {"0 5 0 5.0011 0.5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    SetUp();
    run({"GIVE", c.line, "RETU"});
    EXPECT_EQ(LSNUMBER(), c.stored ? 1 : 0);
    EXPECT_EQ(console().find("LINE-SINK TOO SHORT") == std::string::npos, c.stored);
  }
}
