#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/arel/arel.h"
#include "core/check/check.h"
#include "core/elements/superposition.h"
#include "core/aquifer/aqdata.h"
#include "core/vardens/vardens.h"
#include "check_fixture.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// The numbers of the last console line that starts with tag (up to the first word that is not a
// number).
std::vector<double> numbersAfter(const std::string& text, const std::string& tag) {
  std::istringstream lines(text);
  std::string line, found;
  while (std::getline(lines, line))
    if (line.rfind(tag, 0) == 0) found = line;
  std::vector<double> v;
  if (found.empty()) return v;
  std::string rest = found.substr(tag.size());
  for (char& c : rest)
    if (c == 'D') c = 'E';
  std::istringstream in(rest);
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// A control-point row: x, y, head difference, leakage x resistance, leakage.
std::vector<double> rowOf(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  std::string line, found;
  while (std::getline(lines, line))
    if (line.size() > 64 && line.find(label) == 64) found = line;
  std::vector<double> v;
  std::istringstream in(found.substr(0, 63));
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

class CheckArelTest : public CoreTest {
 protected:
  void run(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) host().script.push_back(l);
    runMain({});
  }
  // CHECK on these lines, in the model that the last run left.
  void check(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) host().script.push_back(l);
    try {
      CHECKINPUT();
    } catch (const host::EndOfInput&) {
    }
  }
  std::vector<std::string> aquifer(const std::string& thickness) {
    return {"aqui", "perm 10", "thic " + thickness, "base 0", "retu", "refe", "1000 0 20", "retu",
            "give", "unif 1 0", "retu", "well", "head", "0 0 15 0.3", "retu"};
  }

  // The resistance element's condition (head difference = leakage x resistance) at its control
  // point after the aquifer's solve.
  void expectConditionMet(const std::string& thickness, const std::string& solve, double tol) {
    run(joined({aquifer(thickness),
                {"arel", "resi", "0 0 100 0 100 100 0 100 100 25 [sq]", "retu", solve, "chec",
                 "cont", "retu", "stop"}}));
    const auto row = rowOf(console(), "[sq]");
    ASSERT_EQ(row.size(), 5u) << console();
    EXPECT_NE(row[4], 0.0);
    EXPECT_NEAR(row[2], row[3], tol * std::fabs(row[3]));
    EXPECT_NEAR(row[3], 100.0 * row[4], 1e-5 * std::fabs(row[3]));
  }
};

TEST_F(CheckArelTest, ResistanceConditionMetConfined) { expectConditionMet("10", "solv", 1e-4); }

TEST_F(CheckArelTest, ResistanceConditionMetUnconfined) {
  expectConditionMet("30", "iter 0.001", 1e-3);
}

// Without variable density: FIDIF headings; the top element shows computed - given head, the
// bottom one given - computed.
TEST_F(CheckArelTest, HeadDifferenceSignByBoundary) {
  run(joined({aquifer("10"),
              {"arel", "resi", "0 0 100 0 100 100 0 100 100 25 [top]", "bott", "resi",
               "300 0 400 0 400 100 300 100 100 12 [bottom]", "retu", "solv", "chec", "cont",
               "retu", "stop"}}));
  const std::string text = console();
  EXPECT_EQ(countLines(host().console, "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK"), 2);
  EXPECT_EQ(countLines(host().console, "FIDIFDENSCOR"), 0);
  const auto top = rowOf(text, "[top]");
  const auto bottom = rowOf(text, "[bottom]");
  ASSERT_EQ(top.size(), 5u);
  ASSERT_EQ(bottom.size(), 5u);
  const float htop = static_cast<float>(SPHEADD(1, {50.0, 50.0}));
  const float hbottom = static_cast<float>(SPHEADD(1, {350.0, 50.0}));
  EXPECT_NEAR(top[2], htop - 25.0f, 1e-5 * std::fabs(top[2]));
  EXPECT_NEAR(bottom[2], 12.0f - hbottom, 1e-5 * std::fabs(bottom[2]));
  // The solve met both conditions, whatever the sign of the leakage.
  EXPECT_NEAR(top[2], top[3], 1e-4 * std::fabs(top[3]));
  EXPECT_NEAR(bottom[2], bottom[3], 1e-4 * std::fabs(bottom[3]));
}

// A multi-resistance element keeps its first pair while the computed head does not exceed its
// separating head, and takes the second just above it.
TEST_F(CheckArelTest, MultiResistancePairAtSeparatingHead) {
  run(joined({aquifer("10"),
              {"arel", "mres", "0 0 100 0 100 100 0 100 100 300 22 21 23 [mr]", "retu",
               "solv"}}));
  ArData& d = ARDATA;
  ASSERT_EQ(d.NAREL, 1);
  const float phi = static_cast<float>(SPHEADD(1, {50.0, 50.0}));
  const float leak = SPLEAK(1, 1, d.ARZ[1][1], 0.0f);
  struct Case {
    const char* name;
    float sephead;
    float res, head;
  };
  const Case cases[] = {{"at the separating head", phi, 100.0f, 21.0f},
                        {"just above it", std::nextafter(phi, 0.0f), 300.0f, 23.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.ARVAL[1][ARV_SEPHEAD] = c.sephead;
    host().console.clear();
    check({"cont", "retu"});
    const auto row = rowOf(console(), "[mr]");
    ASSERT_EQ(row.size(), 5u) << console();
    EXPECT_NEAR(row[2], phi - c.head, 1e-5 * std::fabs(phi - c.head));
    EXPECT_NEAR(row[3], c.res * leak, 1e-5 * std::fabs(c.res * leak));
  }
}

// One layer in use: the summary still names the leaky elements of bed 1, as boundary 2, and the
// control report has no leaky section.
TEST_F(CheckArelTest, OneLayerSummaryAndReport) {
  run(joined({aquifer("10"), {"stop"}}));
  ASSERT_EQ(AQGETNLAYERS(), 1);
  const int label[4] = {0x20202020, 0x20202020, 0x20202020, 0x20202020};
  ASSERT_GT(ARPUT(ARK_LEAKY, 1, 2, 1, {50, 50}, {0, 0}, {100, 0}, {100, 100}, {0, 100}, 0.3, 1,
                  50, 0, 0, 0, 0, 0, label),
            0);
  ASSERT_EQ(AQGETNLAYERS(), 1);
  host().console.clear();
  ARCHECKSUMM();
  ARCHECKCONT(0);
  const std::string text = console();
  EXPECT_EQ(countLines(host().console, "  IN BOUNDARY    2 WITH LEAKAGE SPECIFIED                   :   1"), 1)
      << text;
  EXPECT_EQ(countLines(host().console, "CONTROL POINTS FOR AREA ELEMENTS"), 1);
  EXPECT_EQ(countLines(host().console, "LEAKY ELEMENTS;"), 0);
}

// Mode 2 reuses the filter of the last CONT; mode 0 reports everything again; a model without
// elements gets nothing at all.
TEST_F(CheckArelTest, ReportModes) {
  ARCHECKCONT(0);
  EXPECT_EQ(console().find("CONTROL POINTS"), std::string::npos);
  run(joined({aquifer("10"),
              {"arel", "resi", "0 0 100 0 100 100 0 100 100 25 [a]",
               "300 0 400 0 400 100 300 100 100 25 [b]", "retu", "solv", "chec", "arel",
               "rang resi 2", "cont", "retu", "retu", "stop"}}));
  host().console.clear();
  ARCHECKCONT(2);
  ARCHECKCONT(7);  // keeps the filter
  EXPECT_EQ(countLines(host().console, "[a]"), 0);
  EXPECT_EQ(countLines(host().console, "[b]"), 2);
  host().console.clear();
  ARCHECKCONT(0);
  ARCHECKCONT(7);  // keeps the whole report
  EXPECT_EQ(countLines(host().console, "[a]"), 2);
  EXPECT_EQ(countLines(host().console, "[b]"), 2);
}

class CheckVardensTest : public CheckArelTest {
 protected:
  // Layer 1 (k 10, H 20, base 0) with three density points, reference density 1000.
  void model() {
    run(joined({aquifer("20"),
                {"vden", "laye 1", "inpu", "0 0 10 1000", "100 0 10 1010", "0 100 10 1025",
                 "retu", "solv"}}));
  }
};

// The fit interpolates its points: CONT shows the measured density as the density there.
TEST_F(CheckVardensTest, ControlShowsFitThroughPoints) {
  model();
  check({"vden", "cont", "retu", "retu"});
  const VdData& d = VDDATA;
  ASSERT_EQ(d.NVDLAY[1], 3);
  for (int j = 1; j <= 3; ++j) {
    const int p = d.IVDPT[1][j];
    EXPECT_NEAR(VDDENSITY(1, d.VDX[p], d.VDY[p], d.VDZ[p]), d.VDDENS[p], 1e-10 * d.VDDENS[p]);
  }
  for (const char* row : {"  0.00000D+00  0.00000D+00  1.00000D+01  1.00000D+03  1.00000D+03",
                          "  1.00000D+02  0.00000D+00  1.00000D+01  1.01000D+03  1.01000D+03",
                          "  0.00000D+00  1.00000D+02  1.00000D+01  1.02500D+03  1.02500D+03"})
    EXPECT_EQ(countLines(host().console, row), 1) << console();
}

// CONT leaves excluded points out, and a range that outlived points of the layer is cut to the
// points there are.
TEST_F(CheckVardensTest, ControlSkipsExcludedAndClipsStaleRange) {
  model();
  VdData& d = VDDATA;
  d.IVDFLAG[d.IVDPT[1][2]] = 1;
  check({"vden", "rang 1 3", "retu", "retu"});
  d.NVDLAY[1] = 2;  // the third point has gone since RANG
  host().console.clear();
  check({"vden", "cont", "retu", "retu"});
  const std::string text = console();
  EXPECT_EQ(countLines(host().console, "  0.00000D+00  0.00000D+00  1.00000D+01"), 1) << text;
  EXPECT_EQ(countLines(host().console, "  1.00000D+02  0.00000D+00  1.00000D+01"), 0);
  EXPECT_EQ(countLines(host().console, "  0.00000D+00  1.00000D+02  1.00000D+01"), 0);
}

// HTPO with the head that POTH printed gives back POTH's potential; a point outside every
// layer gets its first line only.
TEST_F(CheckVardensTest, HeadAndPotentialRoundTrip) {
  model();
  check({"vden", "poth 30 40 5 1234.5", "retu", "retu"});
  const auto first = numbersAfter(console(), "HEAD    , POTENTIAL : ");
  ASSERT_EQ(first.size(), 2u) << console();
  std::ostringstream head;
  head.precision(6);
  head << std::scientific << first[0];
  host().console.clear();
  check({"vden", "htpo 30 40 5 " + head.str(), "poth 30 40 25 1", "retu", "retu"});
  const auto back = numbersAfter(console(), "HEAD    , POTENTIAL : ");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_NEAR(back[1], 1234.5, 1e-5 * 1234.5);
  EXPECT_EQ(countLines(host().console, "LAYER, X,Y,Z        :    0"), 1);
  EXPECT_EQ(countLines(host().console, "HEAD    , POTENTIAL :"), 1);
}

// SJUM across equal sides keeps the elevation; with a thinner far side the streamline keeps its
// share of the discharge (the flow is uniform over the thickness).
TEST_F(CheckVardensTest, StreamlineJump) {
  model();
  check({"vden", "sjum 10 10 10 0 10 0 20 10 0 20", "retu", "retu"});
  auto v = numbersAfter(console(), "X,Y,ZIN,ZOUT           : ");
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[3], v[2], VDDATA.VDACCURACY);
  EXPECT_EQ(countLines(host().console, "STREAMLINE"), 0);
  check({"vden", "sjum 10 10 15 0 10 0 20 10 0 5", "retu", "retu"});
  v = numbersAfter(console(), "X,Y,ZIN,ZOUT           : ");
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[3], 15.0 / 20.0 * 5.0, VDDATA.VDACCURACY);
}
