/*
 * Runs the curvilinear element input through the command interpreter and checks what reaches the
 * element tables. The scripts first define the polylines OPEN and RING, since a curvilinear string
 * refers to one of them by name; load() writes the lines to a project file and has MAIN call it.
 * The results are then read back through the CUSEND and CUGET routines and through the host's
 * error list. Besides full input, the tests cover strings that fail halfway, command files that
 * end early, module settings and the replaced entry points.
 */
#include "core/aquifer/testhooks.h"
#include "core/curel/cuinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/curel/cuservices.h"
#include "core/curel/cusetup.h"
#include "support/core_fixture.h"

namespace {

using namespace core;

class CuInputTest : public CoreTest {
 protected:
  // An open polyline OPEN of a curved and a straight segment and a closed triangle RING.
  static std::vector<std::string> polylines() {
    // The first "cu" of a polyline takes three points (node, arc point, node), later ones two,
    // because they start at the last node. Arc point 5 1 bends the first segment of OPEN, while 15
    // 0 lies on its chord. RING closes by ending on its first node, 0 20.
    return {"string", "  open", "  input OPEN", "  cu", "    0 0", "    5 1", "    10 0", "  cu",
            "    15 0", "    20 0", "    return", "  closed", "  input RING", "  cu", "    0 20",
            "    5 20", "    10 20", "  cu", "    10 25", "    10 30", "  cu", "    5 25",
            "    0 20", "    return", "  return"};
  }
  void load(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    writeFile(dir_ / "proj.dat", text + "switch\n  end\n");  // ends as a saved project ends
    runMain({"SWIT", "CALL proj.dat"});  // MAIN ends with the script, ready for another run
  }
  // Counts exact matches of the whole line, so other errors in the list do not disturb the result.
  int errorCount(const std::string& line) {
    int n = 0;
    for (const std::string& e : host().errors) n += e == line;
    return n;
  }
};

struct ReadBack {
  cdouble z;
  double v[8];  // resistance 1, 2, width, porosity, transmissivity, discharge, head, sep. head
};
// Reads data point k of string n. The result starts from zeros, and CUSENDBC fills it through its
// arguments.
ReadBack dataPoint(int n, int k) {
  ReadBack r{};
  CUSENDBC(n, k, r.z, r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5], r.v[6], r.v[7]);
  return r;
}

// A project file: the polylines, then one "curel" group per type as the GUI writes them.
TEST_F(CuInputTest, ProjectFileGroupsOfEveryTypeLoad) {
  std::vector<std::string> lines = polylines();
  // Strings are numbered in file order across both "curel" groups, so the second group must add to
  // the first: its head string becomes number 6. A "return" ends the string, and the outer one
  // ends the module.
  const std::vector<std::string> curel = {
      "curel",
      "  layer 1", "  string RING", "  leaky", "  element 1 3 2.500000", "  element 2 1 1.000000",
      "  element 3 0 1.000000", "  boundary condition",
      "    1.0000000000e+00 2.0000000000e+01 1.500000 0.500000 0.300000",
      "    1.0000000000e+01 2.8000000000e+01 2.500000 0.600000 0.300000", "    return",
      "  layer 1", "  string RING", "  impermeable", "  boundary condition",
      "    5.0000000000e+00 2.0000000000e+01 0.200000", "    return",
      "  layer 2", "  string RING", "  crack", "  boundary condition",
      "    5.0000000000e+00 2.0000000000e+01 40.000000 0.100000 0.250000", "    return",
      "  layer 2", "  string OPEN", "  drain", "  boundary condition",
      "    5.0000000000e+00 1.0000000000e+00 0.300000", "    return",
      "  layer 2", "  string OPEN", "  qdrain 7.50000e+00", "  element 1 2 2.000000",
      "  element 2 2 2.000000", "  boundary condition",
      "    5.0000000000e+00 1.0000000000e+00 0.300000", "    return",
      "  return",
      "curel",
      "  layer 3", "  string OPEN", "  head", "  boundary condition",
      "    0.0000000000e+00 0.0000000000e+00 12.000000 1.000000",
      "    2.0000000000e+01 0.0000000000e+00 14.000000 1.000000", "    return",
      "  layer 3", "  string OPEN", "  given", "  boundary condition",
      "    0.0000000000e+00 0.0000000000e+00 2.00000e-01 1.000000", "    return",
      "  layer 3", "  string OPEN", "  ldischarge", "  boundary condition",
      "    0.0000000000e+00 0.0000000000e+00 -1.00000e-01 1.000000", "    return",
      "  layer 3", "  string OPEN", "  resistance", "  boundary condition",
      "    1.5000000000e+01 0.0000000000e+00 100.000000 11.000000 2.000000", "    return",
      "  layer 3", "  string OPEN", "  mresistance", "  boundary condition",
      "15.000000 0.000000 1000.000000 2000.000000 10.000000 20.000000 1.000000", "    return",
      "  return"};
  lines.insert(lines.end(), curel.begin(), curel.end());
  load(lines);
  // The message is evaluated only on failure, when the list has a first entry to show.
  EXPECT_TRUE(host().errors.empty()) << host().errors.front();
  int count = 0;
  CUSENDNUMSTR(count);
  ASSERT_EQ(count, 10);
  struct Expected {
    int polyline, type, layer;
    double q;
    int nbc;
  };
  const Expected strings[] = {{2, 1, 1, 0, 2}, {2, 2, 1, 0, 1}, {2, 3, 2, 0, 1}, {1, 4, 2, 0, 1},
                              {1, 5, 2, 7.5, 1}, {1, 6, 3, 0, 2}, {1, 7, 3, 0.2 * 20, 1},
                              {1, 8, 3, 0, 1}, {1, 9, 3, 0, 1}, {1, 10, 3, 0, 1}};
  for (int n = 1; n <= 10; ++n) {
    const Expected& x = strings[n - 1];
    int g = 0, t = 0, l = 0, nbc = 0, ncp = 0;
    double q = 0;
    CUSENDSTR(n, g, t, l, q, nbc, ncp);
    EXPECT_EQ(g, x.polyline) << n;
    EXPECT_EQ(t, x.type) << n;
    EXPECT_EQ(l, x.layer) << n;
    if (t != 7) {
      EXPECT_EQ(q, x.q) << n;  // the given string's total is its own result
    }
    EXPECT_EQ(nbc, x.nbc) << n;
    EXPECT_GT(ncp, 0) << n;
  }
  // Element lines set DOF and factor; without them the module's defaults (2 and 2.0) hold, and
  // a given string takes DOF 0 and factor 1.
  struct Elt {
    int n, k, dof;
    double f;
  };
  const Elt elements[] = {{1, 1, 3, 2.5}, {1, 2, 1, 1.0}, {1, 3, 0, 1.0}, {2, 1, 2, 2.0},
                          {4, 2, 2, 2.0}, {7, 1, 0, 1.0}, {7, 2, 0, 1.0}};
  for (const Elt& e : elements) {
    // Starts at -1 because 0 is a valid degree of freedom here, so a call that sets nothing cannot
    // pass.
    int dof = -1;
    double f = 0;
    CUSENDELEMENT(e.n, e.k, dof, f);
    EXPECT_EQ(dof, e.dof) << e.n << " " << e.k;
    EXPECT_EQ(f, e.f) << e.n << " " << e.k;
  }
  // Values land in the fields of their type.
  struct Value {
    int n, k, field;
    double value;
  };
  // The field order is that of ReadBack, not that of the input line. The mresistance line "1000
  // 2000 10 20 1" after its position puts 1000 and 2000 in fields 0 and 1, the separate head 10 in
  // field 7, the head 20 in field 6 and the width 1 in field 2.
  const Value values[] = {{1, 1, 0, 1.5}, {1, 1, 2, 0.5}, {1, 1, 3, 0.3}, {1, 2, 0, 2.5},
                          {2, 1, 2, 0.2}, {3, 1, 4, 40}, {3, 1, 2, 0.1}, {3, 1, 3, 0.25},
                          {4, 1, 2, 0.3}, {5, 1, 2, 0.3}, {6, 2, 6, 14}, {6, 2, 2, 1},
                          {7, 1, 5, 0.2}, {8, 1, 5, -0.1}, {9, 1, 0, 100}, {9, 1, 6, 11},
                          {9, 1, 2, 2},   {10, 1, 0, 1000}, {10, 1, 1, 2000}, {10, 1, 7, 10},
                          {10, 1, 6, 20}, {10, 1, 2, 1}};
  for (const Value& v : values)
    EXPECT_DOUBLE_EQ(dataPoint(v.n, v.k).v[v.field], v.value) << v.n << " " << v.k << " " << v.field;
  // Positions come back placed on the string.
  EXPECT_EQ(dataPoint(6, 2).z, cdouble(20, 0));
  EXPECT_EQ(dataPoint(1, 1).z, cdouble(1, 20));
  EXPECT_EQ(CUGETNSTRLT(3, 9), 1);
}

TEST_F(CuInputTest, FailedInputLeavesNoTrace) {
  // Only the string's own "return" is given, so the module stays open and OPEN stays selected for
  // the strings that follow. The second set closes with two returns, for its string and for the
  // module.
  const std::vector<std::string> first = {"curel", "string OPEN", "head", "boundary condition",
                                          "0 0 12 1", "return"};
  // OPEN has two segments, which makes element 3 out of range. After each failure the next type
  // word must again be taken as the start of a new string.
  const std::vector<std::string> failing = {
      // a resistance point of width 0, a bad word, RETURN without points, a bad element number
      "resistance", "boundary condition", "0 0 1 5 0",
      "resistance", "boundary condition", "0 0 1 5 2", "frob",
      "drain", "boundary condition", "return",
      "given", "element 3 1 1", "boundary condition"};
  const std::vector<std::string> second = {"head", "element 1 4 3", "boundary condition",
                                           "0 0 10 1", "return", "return"};
  // The family's counts and the second string's runs.
  auto state = [] {
    // Space left behind by a failed string would shift the second string's first element, boundary
    // condition, control point and pool pointers. The four type counts are those of the head
    // string that is kept and of the resistance, drain and given strings that are dropped.
    return std::vector<int>{CUGETNSTR(),      CUGETFIRSTELT(2), CUGETFIRSTBC(2),
                            CUGETFIRSTCP(2),  CUGETSTRRPTR(2),  CUGETSTRCPTR(2),
                            CUGETNREAL(),     CUGETNCOMPLEX(),  CUGETNCP(2),
                            CUGETNSTRLT(1, 6), CUGETNSTRLT(1, 9), CUGETNSTRLT(1, 4),
                            CUGETNSTRLT(1, 7), CUGETDOF(CUGETFIRSTELT(2))};
  };
  std::vector<std::string> clean = polylines();
  clean.insert(clean.end(), first.begin(), first.end());
  clean.insert(clean.end(), second.begin(), second.end());
  load(clean);
  const std::vector<int> expected = state();
  // Shows that the reference run itself loaded both strings, so that the later comparison is not
  // between two empty models. The last value is the 4 of "element 1 4 3".
  EXPECT_EQ(expected[0], 2);
  EXPECT_EQ(expected.back(), 4);

  // Polylines and elements are both cleared, so that the second run starts from the same state as
  // the first and its numbers can be compared directly. The error list is emptied for the counts
  // below.
  resetStringsForTest();
  CURESET();
  host().errors.clear();
  std::vector<std::string> lines = polylines();
  lines.insert(lines.end(), first.begin(), first.end());
  lines.insert(lines.end(), failing.begin(), failing.end());
  lines.insert(lines.end(), second.begin(), second.end());
  load(lines);
  EXPECT_EQ(state(), expected);
  EXPECT_EQ(errorCount("+++ILLEGAL OR MISSING BOUNDARY CONDITIONS IN CURVILINEAR ELEMENT+++"), 1);
  EXPECT_EQ(errorCount("+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++"), 2);
  EXPECT_EQ(errorCount("ELEMENT NUMBER OUT OF RANGE; INPUT OF THE CURVILINEAR ELEMENT IS ABORTED"),
            1);
}

TEST_F(CuInputTest, EndOfCommandFile) {
  // In the boundary stage the string is completed, in the element stage it is removed.
  writeFile(dir_ / "b.dat", "CURE\nSTRI OPEN\nDRAI\nboundary condition\n0 0 1\n");
  writeFile(dir_ / "e.dat", "CURE\nSTRI OPEN\nHEAD\nelement 1 2 2\n");
  std::vector<std::string> lines = polylines();
  lines.push_back("RETU");
  load(lines);
  // The file that fails comes second, so the single string left must be the drain of the first
  // file, untouched by the removal.
  runMain({"SWIT", "CALL b.dat", "RETU", "SWIT", "CALL e.dat", "RETU"});
  ASSERT_EQ(CUGETNSTR(), 1);
  EXPECT_EQ(CUGETSTRTYPE(1), 4);
  EXPECT_EQ(CUGETNBC(1), 1);
  EXPECT_GT(CUGETNCP(1), 0);
  EXPECT_EQ(errorCount("+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++"), 1);
}

TEST_F(CuInputTest, ModuleSettings) {
  // After "SBFA 2" and then the unreadable "SBFA x" the first parameter is 1 and not the 2 typed,
  // while 20 is taken as given. Both values are exact in single precision, so they can be compared
  // for equality.
  runMain({"CURE", "SBFA 2", "SBTR 20", "DRAW ON", "SBFA x", "RETU", "STOP"});
  EXPECT_EQ(CUSTATE.PARAM1, 1.0f);
  EXPECT_EQ(CUSTATE.PARAM2, 20.0f);
  EXPECT_TRUE(isTrue(CUSTATE.LDRAWCP));
}

TEST_F(CuInputTest, ObsoleteEntriesSayWhatReplacedThem) {
  struct Case {
    LOGICAL (*entry)();
    const char* line;
  };
  // The old names remain callable without arguments. Each must return false and report exactly one
  // line naming its successor.
  const Case cases[] = {
      {LFCUSETSTRING, "LFCUSETSTRING HAS BEEN REPLACED BY LFCUSETSTR"},
      {CUSENDNUMSTRING, "CUSENDNUMSTRING HAS BEEN REPLACED BY CUSENDNUMSTR"},
      {CUSENDSTRING, "CUSENDSTRING HAS BEEN REPLACED BY CUSENDSTR"},
      {LFCUSETGEOM, "LFCUSETGEOM HAS BEEN REPLACED BY LFCUSETELEMENT"},
      {CUSENDGEOM, "CUSENDGEOM HAS BEEN REPLACED BY CUSENDELEMENT"},
      {CUSETSTRENGTHFLAGS, "CUSETSTRENGTHFLAGS HAS BEEN REPLACED BY LFCUSETSTRENGTHFLAGS"},
      {LFCUSETCON, "LFCUSETCON HAS BEEN REPLACED BY LFCUGENERATECON"}};
  for (const Case& c : cases) {
    // Emptied for each entry, as the size check would otherwise count the messages of those before
    // it.
    host().errors.clear();
    EXPECT_EQ(c.entry(), LFALSE) << c.line;
    ASSERT_EQ(host().errors.size(), 1u) << c.line;
    EXPECT_EQ(host().errors[0], c.line);
  }
}

}  // namespace
