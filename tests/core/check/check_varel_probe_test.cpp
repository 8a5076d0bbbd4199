#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/elements/superposition.h"
#include "core/numerics/cmap.h"
#include "core/shell/format.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlextract.h"
#include "core/varel/mlside.h"
#include "core/varel/mlzm.h"
#include "varel_check_fixture.h"

using namespace core;

using Lines = std::vector<std::string>;

namespace {
const std::string kParam = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++";
const std::string kIllegal = "+++ILLEGAL COMMAND IN VAREL-CHECK++";
}  // namespace

// ---- Leaky strip ----

class CheckVarelStripTest : public VarelCheckTest {};

// The strip of width 100 between heads 10 and 12 under a leaky layer (head 8, c = 2 x 50) on an
// aquifer of kD = 100: lambda 100, Phi1 200, Phi2 400. Head, potential, leakage and discharge at
// both ends and in the middle.
TEST_F(CheckVarelStripTest, ValuesOfTheExactSolution) {
  struct Case {
    std::string command, x;
    std::string value;
  };
  const Case cases[] = {
      {"ahea", "-50", "1.00000E+01"},  {"ahea", "0", "1.06605E+01"},
      {"ahea", "50", "1.20000E+01"},   {"apot", "-50", "0.00000E+00"},
      {"apot", "0", "6.60457E+01"},    {"apot", "50", "2.00000E+02"},
      {"alea", "-50", "2.00000E-02"},  {"alea", "0", "2.66046E-02"},
      {"alea", "50", "4.00000E-02"},   {"adis", "-50", "-7.77602E-01"},
      {"adis", "0", "-1.91903E+00"},   {"adis", "50", "-3.55030E+00"},
  };
  std::vector<std::string> lines = {"para 100 10 12 8 20 5 2 50"};
  for (const Case& c : cases) lines.push_back(c.command + " " + c.x + " 7");
  lines.push_back("retu");
  const Lines out = report(lines);
  ASSERT_EQ(out.size(), std::size(cases));
  const MlStripData& s = MLSTRIPDATA;
  EXPECT_FLOAT_EQ(s.LAMBDA, 100.0f);
  EXPECT_FLOAT_EQ(s.PHI1, 200.0f);
  EXPECT_FLOAT_EQ(s.PHI2, 400.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.command + " " + c.x);
    const std::string tag = c.command == "ahea"   ? "RX,RY,RHEAD "
                            : c.command == "apot" ? "RX,RY,RPOT "
                            : c.command == "alea" ? "RX,RY,RLEAK "
                                                  : "RX,RY,RDIS ";
    EXPECT_EQ(out[i], tag + fmtE(std::stof(c.x), 13, 5) + "  7.00000E+00" +
                          fmtE(std::stod(c.value), 13, 5));
  }
}

// h1 = h2 = h0 gives the uniform solution; the discharge in the middle of any symmetric strip is
// zero; y only changes the RY column.
TEST_F(CheckVarelStripTest, UniformAndSymmetricStrips) {
  const Lines uniform =
      report({"para 80 8 8 8 20 5 2 50", "ahea 13 0", "alea 13 0", "adis 13 0", "retu"});
  EXPECT_EQ(uniform, (Lines{"RX,RY,RHEAD   1.30000E+01  0.00000E+00  8.00000E+00",
                            "RX,RY,RLEAK   1.30000E+01  0.00000E+00  0.00000E+00",
                            "RX,RY,RDIS   1.30000E+01  0.00000E+00  0.00000E+00"}));
  const Lines symmetric = report({"para 100 12 12 8 20 5 2 50", "adis 0 0", "ahea 20 1",
                                  "ahea 20 -300", "retu"});
  ASSERT_EQ(symmetric.size(), 3u);
  EXPECT_EQ(symmetric[0], "RX,RY,RDIS   0.00000E+00  0.00000E+00  0.00000E+00");
  EXPECT_EQ(symmetric[1].substr(0, 25), symmetric[2].substr(0, 25));
  EXPECT_EQ(symmetric[1].substr(38), symmetric[2].substr(38));
  EXPECT_NE(symmetric[1], symmetric[2]);
}

// Before any PARA, and after a PARA that makes the width, thickness, conductivity or leakage
// factor zero, the evaluations print nothing and raise the parameter flags.
TEST_F(CheckVarelStripTest, DegenerateStripsAreRefused) {
  for (const std::string para : {"", "para 0 10 12 8 20 5 2 50", "para 100 10 12 8 0 5 2 50",
                                 "para 100 10 12 8 20 0 2 50", "para 100 10 12 8 20 5 0 50"}) {
    SCOPED_TRACE(para);
    Lines lines;
    if (!para.empty()) lines.push_back(para);
    for (const char* c : {"ahea 0 0", "apot 0 0", "alea 0 0", "adis 0 0"}) lines.push_back(c);
    lines.push_back("retu");
    EXPECT_EQ(report(lines), (Lines{kParam, kParam, kParam, kParam}));
  }
}

// ---- Influence-function probes ----

class CheckVarelProbeTest : public VarelCheckTest {
 protected:
  // A given contour on the square (0,0)-(100,100) with control points at (50, 50) and (30, 70).
  void model(bool approximate = true) {
    aquifer();
    contour_ = contourOn(square(0, 0, 100, "SQ"), MLK_GIVEN, 1, 1, {{50, 50}, {30, 70}},
                         {.given = 0.001}, "g");
    ASSERT_EQ(generateIn(approximate), 0);
    LFMLSETSTRENGTH(1, 0.002);
    LFMLSETSTRENGTH(2, -0.001);
  }
  // Two numbers after a tag in a D-field line.
  static cd pairAfter(const Lines& out, const std::string& tag) {
    for (const std::string& l : out)
      if (l.rfind(tag, 0) == 0) {
        std::string rest = l.substr(tag.size());
        for (char& c : rest)
          if (c == 'D') c = 'E';
        double a = 0.0, b = 0.0;
        std::sscanf(rest.c_str(), "%lf %lf", &a, &b);
        return {a, b};
      }
    ADD_FAILURE() << "no line " << tag;
    return {};
  }
  int contour_ = 0;
};

// CAPG: |P - control point|^3 / (9 x perimeter) for each control point of the range.
TEST_F(CheckVarelProbeTest, BasisFunctionOfTheRange) {
  model();
  EXPECT_EQ(report({"rang give 1", "capg 60 50", "retu"}),
            (Lines{"COLL.PT.NR:      1 X,Y:   6.00000D+01  5.00000D+01", "G:   2.77778E-01"}));
  // The probe point stays when no coordinates are typed.
  const Lines out = report({"rang give 1 2", "capg", "retu"});
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[1], "G:   2.77778E-01");
  EXPECT_EQ(out[3], "G: " + fmtE(std::pow(std::abs(cd(60, 50) - cd(30, 70)), 3) / 3600.0, 13, 5));
  EXPECT_EQ(out[4], kParam);
}

// TEST's local point is the probe point of a later CAPG (a missing coordinate makes it the
// origin); a TEST whose numbers are refused still sets it.
TEST_F(CheckVarelProbeTest, TestSharesItsPointWithCapg) {
  model();
  const auto g = [](cd p, cd zc) { return fmtE(std::pow(std::abs(p - zc), 3) / 3600.0, 13, 5); };
  Lines out = report({"rang give 1", "capg 60 50", "test 2 1 0.3", "capg", "retu"});
  ASSERT_GE(out.size(), 4u);
  // CAPG without coordinates still reports them missing, after its lines.
  EXPECT_EQ(out[out.size() - 3], "COLL.PT.NR:      1 X,Y:   0.00000D+00  0.00000D+00");
  EXPECT_EQ(out[out.size() - 2], "G: " + g(cd(0, 0), cd(50, 50)));
  EXPECT_EQ(out.back(), kParam);
  out = report({"rang give 1", "test 999 1 7 8", "capg", "retu"});
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], kParam);
  EXPECT_EQ(out[1], "COLL.PT.NR:      1 X,Y:   7.00000D+00  8.00000D+00");
}

// DENS: one block per side of the element's polygon; without a range only the deferred message.
TEST_F(CheckVarelProbeTest, DensityOfEverySide) {
  model();
  EXPECT_EQ(report({"dens 10 10", "retu"}), Lines{"+++YOU MUST SET THE RANGE FIRST+++"});
  const Lines out = report({"rang give 2", "dens 10 10", "retu"});
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[0], "COLL.PT.NR:      2 POLYGON NR:    1 SIDE NR:    1");
  EXPECT_EQ(out[1], "X,Y:  -8.00000D-01  2.00000D-01");
  EXPECT_EQ(out[9], "COLL.PT.NR:      2 POLYGON NR:    1 SIDE NR:    4");
  EXPECT_EQ(out[10], "X,Y:   8.00000D-01  2.00000D-01");
}

// TEST: on the side between its ends the side potential jumps by the density there; away from
// the side it does not jump. JUMP: ten value lines and four empty lines.
TEST_F(CheckVarelProbeTest, JumpsAcrossASide) {
  model(false);
  const Lines on = report({"test 2 1 0.3 0", "retu"});
  ASSERT_EQ(on.size(), 7u);
  EXPECT_EQ(on[0], "IAD,ISIDE,ICONT     2     1     1");
  const cd jump = pairAfter(on, "PJUMPOMEGA");
  const int iz = MLZMINDEX(2, 1, 1);
  const cd density = MLSIDEFUNCAUX(0.3, iz, 1, 1);
  EXPECT_GT(std::abs(jump), 1.0);
  EXPECT_NEAR(std::abs(jump - density) / std::abs(density), 0.0, 1e-4);
  const Lines off = report({"test 2 1 0.3 0.5", "retu"});
  EXPECT_LT(std::abs(pairAfter(off, "PJUMPOMEGA")), 1e-6 * std::abs(jump));

  const Lines ends = report({"jump 2 1", "retu"});
  ASSERT_EQ(ends.size(), 13u);
  EXPECT_EQ(ends[0], "IPOINT,IADZM,ISIDE,ICONT     2     5     1     1");
  auto blank = [](const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; };
  EXPECT_EQ(std::count_if(ends.begin(), ends.end(), blank), 4);
  EXPECT_TRUE(blank(ends[6]) && blank(ends[7]) && blank(ends[11]) && blank(ends[12]));
  EXPECT_NEAR(std::abs(pairAfter(ends, "PJUMPOMLEFT") - pairAfter(ends, "PDENSLEFT")), 0.0,
              1e-4 * std::abs(pairAfter(ends, "PDENSLEFT")));
}

// Numbers that address no zm point or element are refused: TEST, JUMP, FAR and EXAM.
TEST_F(CheckVarelProbeTest, NumbersBeyondTheStoreAreRefused) {
  model();
  const Lines out = report({"test 999 1 0 0", "test 1 5 0 0", "test 0 1 0 0", "jump 3 1",
                            "jump 1 0", "far 1 1 2", "far 1 9 1", "exam 3 1 1", "exam 1 5 1",
                            "retu"});
  Lines expected(5, kParam);
  for (int far = 0; far < 2; ++far) {
    for (const std::string& l : report({"far", "retu"})) expected.push_back(l);
    expected.push_back(kParam);
  }
  expected.insert(expected.end(), {kParam, kParam});
  EXPECT_EQ(out, expected);
  // Nothing was switched on: the given potential is the full sum.
  const cd z(40, 40);
  const cd before = MLOMEGAGIVEN(1, z);
  check({"exam 9 9 0", "retu"});
  EXPECT_EQ(MLOMEGAGIVEN(1, z), before);
}

// FAR: the five setting lines, and with a zm point its centre and three lines per term.
TEST_F(CheckVarelProbeTest, FarFieldData) {
  model(false);
  const Lines settings = report({"far", "retu"});
  EXPECT_EQ(settings,
            (Lines{"FAR-FIELD DATA VARELS WITHOUT CONSTANT TERM:",
                   "DIMENSIONLESS DISTANCE:   2.00000E+00", "NR. OF TERMS:               50",
                   "MAXIMUM NUMBER OF TERMS     50", "ZMMAX                     2.50000E+00"}));
  const Lines point = report({"far 1 2 1", "retu"});
  ASSERT_EQ(point.size(), 5u + 1u + 3u * 50u);
  const int iz = MLZMINDEX(1, 2, 1);
  EXPECT_EQ(iz, 2);
  cd pzm, ff;
  MLGETPZM(pzm, iz);
  MLGETFFCOEF(ff, 3, iz);
  EXPECT_EQ(point[5], "POINT      1 SIDE      2 POLYGN      1CTR PT " +
                          fmtE(static_cast<float>(pzm.real()), 13, 5) +
                          fmtE(static_cast<float>(pzm.imag()), 13, 5));
  EXPECT_EQ(point[12], "TERM      3 FF COEFFICIENT " + fmtE(static_cast<float>(ff.real()), 13, 5) +
                           fmtE(static_cast<float>(ff.imag()), 13, 5));
  EXPECT_EQ(point[13].substr(0, 26), "TERM      3 AN COEFFICIENT");
}

// EXAM 1 1 1: the given potential is the first given element's side-1 term times its strength;
// EXAM 1 1 0 gives back the full sum exactly.
TEST_F(CheckVarelProbeTest, ExaminationOfOneSide) {
  model();
  runMain({"SOLV"});
  const cd z(40, 60);
  const cd full = MLOMEGAGIVEN(1, z);
  const double headBefore = SPHEADD(1, z);
  check({"exam 1 1 1", "retu"});
  cd side;
  MLAPPRLOAD(1, 1);
  MLOMEGASIDE(side, z, MLGETPTRS(1, 1, 1), 1, 1);
  const cd examined = MLOMEGAGIVEN(1, z);
  EXPECT_NE(examined, full);
  EXPECT_NEAR(std::abs(examined - MLGETSTRENGTH(MLGETPTRS(1, 1, 1)) * side), 0.0,
              1e-12 * std::abs(examined));
  EXPECT_NE(SPHEADD(1, z), headBefore);
  check({"exam 1 1 0", "retu"});
  EXPECT_EQ(MLOMEGAGIVEN(1, z), full);
  EXPECT_EQ(SPHEADD(1, z), headBefore);
  check({"exam 1 1 1", "exam", "retu"});  // EXAM alone switches off
  EXPECT_EQ(MLOMEGAGIVEN(1, z), full);
}

// PLEA adds each polygon's discharge to the running sum; LZER resets it; a missing or unknown
// key is refused.
TEST_F(CheckVarelProbeTest, PolygonLeakageWithRunningSum) {
  model();
  square(-50, -50, 200, "BIG");
  const int big = BNGETNPOLY();
  const double total = MLPOLYEXTRACT(big);
  ASSERT_NE(total, 0.0);
  const Lines out = report({"plea BIG", "plea BIG", "lzer", "plea BIG", "plea", "plea NONE",
                            "retu"});
  const std::string head = "POLY NR,TOT.LEAK,CUM.LEAK" + fmtI(big, 6) + fmtE(total, 20, 12, 'D');
  EXPECT_EQ(out, (Lines{head + fmtE(total, 20, 12, 'D'), head + fmtE(2 * total, 20, 12, 'D'),
                        head + fmtE(total, 20, 12, 'D'), kParam, kIllegal}));
}
