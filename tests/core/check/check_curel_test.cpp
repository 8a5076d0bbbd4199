#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/curel/cudata.h"
#include "core/check/check.h"
#include "core/elements/superposition.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Aquifer k 10, H 10, base 0, reference head 20 at (1000, 0), uniform flow 1.
const std::vector<std::string> kAquifer = {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe",
                                           "1000 0 20", "retu", "give", "unif 1 0", "retu"};

// A straight polyline from (x, y1) to (x, y2) under key.
std::vector<std::string> polyline(const std::string& key, double x, double y1, double y2) {
  auto pt = [](double a, double b) { return std::to_string(a) + " " + std::to_string(b); };
  return {"inpu " + key, "cu", pt(x, y1), pt(x, (y1 + y2) / 2), pt(x, y2), "return"};
}

// The numbers of a control row ("  nr  x  y  values..."); empty for any other line.
std::vector<double> rowValues(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string t;
  while (in >> t) {
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return {};
    v.push_back(d);
  }
  return v.size() >= 4 ? v : std::vector<double>{};
}

// The rows of every table under title, in order.
std::vector<std::vector<double>> tableRows(const std::string& console, const std::string& title) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(console);
  std::string line;
  bool inside = false;
  int header = 0;
  while (std::getline(in, line)) {
    if (line == title) {
      inside = true;
      header = 2;
      continue;
    }
    if (!inside) continue;
    if (header > 0) {
      --header;
      continue;
    }
    std::vector<double> v = rowValues(line);
    if (v.empty()) {
      inside = false;
      continue;
    }
    rows.push_back(v);
  }
  return rows;
}

double rel(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

}  // namespace

class CheckCurelTest : public CoreTest {
 protected:
  void run(const std::vector<std::string>& lines) {
    for (const std::string& l : kAquifer) host().script.push_back(l);
    for (const std::string& l : lines) host().script.push_back(l);
    runMain({});
  }
  // Strings of every type on their own polylines, each fitted exactly (OVER 1).
  std::vector<std::string> everyType() {
    std::vector<std::string> m = {"stri", "open"};
    const char* keys[] = {"LK", "IM", "CR", "DR", "HD", "GV", "LD", "RS", "MR"};
    for (int i = 0; i < 9; ++i) {
      const auto p = polyline(keys[i], -400.0 + 100.0 * i, -20.0, 20.0);
      m.insert(m.end(), p.begin(), p.end());
    }
    m.push_back("retu");
    m.insert(m.end(), {"cure", "over 1"});
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"LEAK", "-400 0 100 1 0.3"},  {"IMPE", "-300 0 1"},         {"CRAC", "-200 0 40000 0.1 0.25"},
        {"DRAI", "-100 0 1"},        {"HEAD", "0 0 18 1"},         {"GIVE", "100 0 0.5 1"},
        {"LDIS", "200 0 0.3 1"},     {"RESI", "300 0 10 16 2"},    {"MRES", "400 0 10 50 17 16 2"}};
    for (int i = 0; i < 9; ++i) {
      m.insert(m.end(), {std::string("stri ") + keys[i], strings[i].first, "boundary condition",
                         strings[i].second, "return"});
    }
    m.push_back("retu");
    return m;
  }
};

// Every type's two columns agree once the model is solved with exact fits; the impermeable wall
// carries no normal discharge. The side points lie 5e-4 element lengths off the string, so the
// jumps measured there differ from the conditions by about that offset times the discharge
// (relative to the resistance, transmissivity or strength): large resistance and transmissivity
// keep the leaky and crack columns within 1e-4, the discharge columns agree to 1e-2.
TEST_F(CheckCurelTest, ControlColumnsAgreeAfterAnExactSolve) {
  std::vector<std::string> m = everyType();
  m.insert(m.end(), {"solv", "iter 0.001", "chec", "cont", "retu", "stop"});
  run(m);
  const std::string out = console();
  struct Case {
    const char* title;
    int a, b;  // columns compared (indices into the row)
    double tol;
  };
  const Case cases[] = {
      {"CONTROL: CURVILINEAR LEAKY WALL", 3, 4, 1e-4},
      {"CONTROL: CURVILINEAR CRACK", 3, 4, 1e-4},
      {"CONTROL: CURVILINEAR DRAIN", 3, 4, 1e-8},
      {"CONTROL: CURVILINEAR HEAD SPECIFIED SINK", 3, 4, 1e-8},
      {"CONTROL: CURVILINEAR GIVEN DISCHARGE SINK", 3, 4, 1e-2},
      {"CONTROL: CURVILINEAR LEFT DISCHARGE SPECIFIED SINK", 3, 4, 1e-2},
      {"CONTROL: CURVILINEAR RESISTANCE SPECIFIED SINK", 3, 5, 1e-3},
      {"CONTROL: CURVILINEAR RESISTANCE SPECIFIED SINK", 4, 5, 1e-3},
      {"CONTROL: CURVILINEAR MULTI-RESISTANCE SPECIFIED SINK", 3, 5, 1e-3},
      {"CONTROL: CURVILINEAR MULTI-RESISTANCE SPECIFIED SINK", 4, 5, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto rows = tableRows(out, c.title);
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
      ASSERT_GT(r.size(), static_cast<std::size_t>(std::max(c.a, c.b)));
      EXPECT_LE(rel(r[c.a], r[c.b]), c.tol) << r[c.a] << " " << r[c.b];
    }
  }
  const auto wall = tableRows(out, "CONTROL: CURVILINEAR IMPERMEABLE WALL");
  ASSERT_EQ(wall.size(), 4u);
  for (const auto& r : wall) EXPECT_LE(std::fabs(r[3]), 1e-6);
  // The drain table leaves out its first control point.
  EXPECT_EQ(tableRows(out, "CONTROL: CURVILINEAR DRAIN").size() + 1,
            tableRows(out, "CONTROL: CURVILINEAR HEAD SPECIFIED SINK").size());
}

class CheckCurelReportTest : public CheckCurelTest {
 protected:
  void SetUp() override {
    CheckCurelTest::SetUp();
    std::vector<std::string> m = everyType();
    m.insert(m.end(), {"solv", "stop"});
    run(m);
  }
  // What a call writes.
  template <class F>
  std::string written(F f) {
    const std::size_t from = console().size();
    f();
    return console().substr(from);
  }
  static int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + 1))
      ++n;
    return n;
  }
};

// Mode 2 reports the check's selection only, mode 0 everything, any other mode the last choice.
TEST_F(CheckCurelReportTest, RestrictionFollowsTheModes) {
  CuState& s = CUSTATE;
  s.CHKLAYER = 1;
  s.CHKTYPE = 6;
  s.CHKFIRST = 1;
  s.CHKLAST = 1;
  const std::string all = "CONTROL: CURVILINEAR";
  const std::string head = "CONTROL: CURVILINEAR HEAD SPECIFIED SINK";
  struct Step {
    int mode;
    int tables;  // expected count of control tables
  };
  const Step steps[] = {{2, 1}, {1, 1}, {0, 9}, {1, 9}, {2, 1}, {7, 1}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.mode);
    const std::string out = written([&] { CUCHECKCONTROL(st.mode); });
    EXPECT_EQ(count(out, all), st.tables);
    EXPECT_EQ(count(out, head), 1);
  }
  s.CHKLAST = 0;  // the empty range of a reset
  EXPECT_EQ(written([] { CUCHECKCONTROL(2); }), "");
  s.CHKTYPE = 6;
  s.CHKFIRST = 1;
  s.CHKLAST = 1;
  s.CHKLAYER = 2;
  EXPECT_EQ(written([] { CUCHECKCONTROL(2); }), "");
}

// A drain string down to its first control point keeps its three header lines and no row.
TEST_F(CheckCurelReportTest, DrainWithOneControlPointHasOnlyItsHeader) {
  const int n = CUGETSTRLT(1, 1, 4);
  ASSERT_GT(CUGETNCP(n), 1);
  CUPUTNCP(n, 1);
  CUSTATE.CHKTYPE = 4;
  CUSTATE.CHKLAYER = 1;
  CUSTATE.CHKFIRST = 1;
  CUSTATE.CHKLAST = 1;
  const std::string out = written([] { CUCHECKCONTROL(2); });
  EXPECT_EQ(out,
            "\nCONTROL: CURVILINEAR DRAIN"
            "\nLAYER  1 STRING #   1 KEY DR"
            "\nEL.NR.   XCONTROL     YCONTROL     CONTROL HEAD  COMPUTED HEAD");
}

// The multi-resistance table takes resistance 2 where the head is above the separating head and
// resistance 1 where it is at it: B = (h - head)/resistance.
TEST_F(CheckCurelReportTest, MultiResistanceChoosesItsResistanceByTheSeparatingHead) {
  const int n = CUGETSTRLT(1, 1, 10);
  const int c = CUGETFIRSTCP(n);
  const cdouble zc = CUGETCPZ(c);
  const double h = SPHEADD(1, zc);
  ASSERT_GT(h, 17.0);  // above the separating head that the string was entered with
  CUSTATE.CHKTYPE = 10;
  CUSTATE.CHKLAYER = 1;
  CUSTATE.CHKFIRST = 1;
  CUSTATE.CHKLAST = 1;
  const auto firstB = [&] {
    const auto rows =
        tableRows(written([] { CUCHECKCONTROL(2); }),
                  "CONTROL: CURVILINEAR MULTI-RESISTANCE SPECIFIED SINK");
    EXPECT_FALSE(rows.empty());
    return rows.empty() ? 0.0 : rows[0][4];
  };
  EXPECT_NEAR(firstB(), (h - 16.0) / 50.0, 1e-3 * std::fabs((h - 16.0) / 50.0));
  CUPUTCPSEPHEAD(c, h);
  EXPECT_NEAR(firstB(), (h - 16.0) / 10.0, 1e-3 * std::fabs((h - 16.0) / 10.0));
}

// The summary counts the strings of each type per layer; without strings it is the total line.
TEST_F(CheckCurelReportTest, Summary) {
  const std::string out = written([] { CUCHECKSUMMARY(); });
  EXPECT_EQ(count(out, "\nTOTAL NUMBER OF CURVILINEAR ELEMENT STRINGS   :   9"), 1);
  EXPECT_EQ(count(out, "\nCURVILINEAR ELEMENT SUMMARY - AQUIFER NR    1"), 1);
  EXPECT_EQ(count(out, " :   1"), 9) << out;
  EXPECT_EQ(count(out, "\n   TYPE DISCHARGE SPECIFIED DRAIN             :   0"), 1);
  EXPECT_EQ(count(out, "\n   TYPE MULTI-RESISTANCE SINK                 :   1"), 1);
}

TEST_F(CheckCurelTest, SummaryWithoutStringsIsTheTotalLine) {
  run({"aqui", "laye 3", "retu", "stop"});
  const std::size_t from = console().size();
  CUCHECKSUMMARY();
  EXPECT_EQ(console().substr(from), "\nTOTAL NUMBER OF CURVILINEAR ELEMENT STRINGS   :   0");
}

// A well's cut (along -x from it) passes between the side points of the crack's control point
// at (5, 5): the stream-function difference there is the flow between them, not the jump.
TEST_F(CheckCurelTest, CrackColumnsAgreeWhereAWellsCutPassesBetweenTheSidePoints) {
  std::vector<std::string> m = {"well", "give", "50 5 100 0.1", "retu", "stri", "open",
                                "inpu CR", "cu", "-20 -20", "0 0", "20 20", "return", "retu",
                                "cure", "over 1", "stri CR", "crac", "boundary condition",
                                "-20 -20 40000 0.1 0.25", "return", "retu",
                                "solv", "chec", "cont", "retu", "stop"};
  run(m);
  const auto rows = tableRows(console(), "CONTROL: CURVILINEAR CRACK");
  ASSERT_EQ(rows.size(), 4u);
  bool crossed = false;
  for (const auto& r : rows) {
    crossed = crossed || (r[1] == 5.0 && r[2] == 5.0);
    EXPECT_LE(rel(r[3], r[4]), 1e-4) << r[1] << " " << r[2] << ": " << r[3] << " " << r[4];
  }
  EXPECT_TRUE(crossed);
}
