#include "core/output/gridout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/output/gridinput.h"
#include "core/shell/files.h"
#include "core/shell/modelstate.h"
#include "core/shell/units.h"
#include "grid_fixture.h"

using namespace core;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

class GridOutTest : public GridTest {
 protected:
  // The 3 x 2 grid on (0, 0, 20, 10) with V = x + 2y.
  void SetUp() override {
    GridTest::SetUp();
    fakeGrid(0, 0, 20, 10, 3);
    ASSERT_EQ(GRIDWIN.NX, 3);
    ASSERT_EQ(GRIDWIN.NY, 2);
  }
  void runGrid(std::initializer_list<std::string> lines) {
    script(lines);
    commandLine("GRID");
    int ld = 0;
    GRID(GRIDVALUES, ld, kM, fakeXY, fakeXY, fakeXY, fakeXY, fakeXY, fakeXY, fakeXY, fakeXY,
         fakeXY);
  }
};

TEST_F(GridOutTest, ArcInfoGridTopRowFirst) {
  const Lines text = textFile("g.asc", [](int unit) { GRARCINFO(GRIDVALUES, 3, unit); });
  EXPECT_EQ(text, (Lines{"ncols      3", "nrows      2", "xllcorner  -5.00000E+00",
                         "yllcorner  -5.00000E+00", "cellsize   1.00000E+01",
                         "nodata_value  -9999", "  2.00000E+01  3.00000E+01  4.00000E+01",
                         "  0.00000E+00  1.00000E+01  2.00000E+01"}));
}

TEST_F(GridOutTest, SurferGridBottomRowFirstWithFreshMinMax) {
  GRIDWIN.GRMIN = -1.0f;
  GRIDWIN.GRMAX = 1.0f;
  const Lines text = textFile("g.grd", [](int unit) { GRSURFER(GRIDVALUES, 3, unit); });
  EXPECT_EQ(text, (Lines{"DSAA", "  3   2", "  0.00000E+00  2.00000E+01",
                         "  0.00000E+00  1.00000E+01", "  0.00000E+00  4.00000E+01",
                         "  0.00000E+00  1.00000E+01  2.00000E+01",
                         "  2.00000E+01  3.00000E+01  4.00000E+01"}));
  EXPECT_EQ(GRIDWIN.GRMIN, 0.0f);
  EXPECT_EQ(GRIDWIN.GRMAX, 40.0f);
}

TEST_F(GridOutTest, TextGridColumnByColumn) {
  const Lines text = textFile("g.txt", [](int unit) { GRTEXTGRID(GRIDVALUES, 3, unit); });
  EXPECT_EQ(text, (Lines{"  0.00000E+00  0.00000E+00  0.00000E+00",
                         "  0.00000E+00  1.00000E+01  2.00000E+01",
                         "  1.00000E+01  0.00000E+00  1.00000E+01",
                         "  1.00000E+01  1.00000E+01  3.00000E+01",
                         "  2.00000E+01  0.00000E+00  2.00000E+01",
                         "  2.00000E+01  1.00000E+01  4.00000E+01"}));
}

TEST_F(GridOutTest, LongRowsWrapAfterFiveValues) {
  fakeGrid(0, 0, 11, 1, 12);
  ASSERT_EQ(GRIDWIN.NX, 12);
  ASSERT_EQ(GRIDWIN.NY, 2);
  const Lines text = textFile("g.asc", [](int unit) { GRARCINFO(GRIDVALUES, 12, unit); });
  ASSERT_EQ(text.size(), 6u + 6u);
  EXPECT_EQ(text[6].size(), 65u);
  EXPECT_EQ(text[7].size(), 65u);
  EXPECT_EQ(text[8], "  1.20000E+01  1.30000E+01");  // row y = 1 ends with x = 10, 11
  EXPECT_EQ(text[9], "  0.00000E+00  1.00000E+00  2.00000E+00  3.00000E+00  4.00000E+00");
}

// A grid the header cannot describe: one column, or rows spread over a window lower than half a
// column spacing (300 x 40 in spacings of 100).
TEST_F(GridOutTest, ArcInfoRefusesGridsItsHeaderCannotDescribe) {
  struct Case {
    const char* name;  // also the file's
    void (*grid)();
    const char* message;
  };
  const Case cases[] = {
      {"column.asc", [] { GRIDWIN.NX = 1; }, "+++ERROR - ONLY ONE GRID COLUMN+++"},
      {"spread.asc", [] { fakeGrid(0, 0, 300, 40, 4); },
       "+++ERROR - GRID ROWS NOT SPACED AS ITS COLUMNS+++"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.grid();
    const int ld = GRIDWIN.NX;
    const Lines text = textFile(c.name, [ld](int unit) { GRARCINFO(GRIDVALUES, ld, unit); });
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(errors().back(), c.message);
  }
}

// The rows' spacing may differ from the columns' only by rounding: a share of 5e-5 of the cell
// passes, 5e-4 (well short of any visible misplacement, but a header out by a row over 2000
// rows) is refused.
TEST_F(GridOutTest, ArcInfoRowSpacingToleranceIsTight) {
  struct Case {
    double share;  // the rows' spacing over the columns', less one
    bool written;
  };
  const Case cases[] = {{0.0, true}, {5e-5, true}, {-5e-5, true}, {5e-4, false},
                        {-5e-4, false}, {5e-3, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    fakeGrid(0, 0, 20, 10, 3);
    ASSERT_EQ(GRIDXY.YD[0], 0.0);
    GRIDXY.YD[1] = 10.0 * (1.0 + c.share);
    host().clearOutput();
    const std::string name = "r" + std::to_string(++n) + ".asc";
    const Lines text = textFile(name, [](int unit) { GRARCINFO(GRIDVALUES, 3, unit); });
    EXPECT_EQ(text.size(), c.written ? 8u : 0u);
    EXPECT_EQ(console().find("NOT SPACED AS ITS COLUMNS") == std::string::npos, c.written);
  }
}

// A reader places node i of a row at xllcorner + (i + 1/2) cellsize: every node of the lattice,
// the far ones too, lies within 1e-4 of the cell and 5 mm of its place in the window (a cell
// size held alone to 5 mm moved the 26th node of a 10 km grid by 7 mm).
TEST_F(GridOutTest, ArcInfoHeaderPlacesEveryNode) {
  struct Case {
    float x1, y1, x2, y2;
    int points;
  };
  const Case cases[] = {{-477.9f, -346.12f, 685.36f, 306.07f, 9},
                        {-4000.01f, -3000.0f, 5987.65f, 3000.0f, 26},
                        {452000.4f, 6100000.0f, 467123.4f, 6110000.0f, 26},
                        {0.0f, 0.0f, 20.0f, 10.0f, 3}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    fakeGrid(c.x1, c.y1, c.x2, c.y2, c.points);
    const int nx = GRIDWIN.NX, ny = GRIDWIN.NY;
    const std::string name = "p" + std::to_string(++n) + ".asc";
    const Lines text = textFile(name, [nx](int unit) { GRARCINFO(GRIDVALUES, nx, unit); });
    ASSERT_GE(text.size(), 6u);
    const auto number = [&](int line) { return std::stod(text[line].substr(text[line].find(' '))); };
    const double xll = number(2), yll = number(3), size = number(4);
    double x1, y1, x2, y2;
    GRGETWINDOWD(x1, y1, x2, y2);
    const double cell = (x2 - x1) / (nx - 1);
    const double tol = std::min(1e-4 * cell, 5e-3);
    double worst = 0;
    for (int i = 0; i < nx; ++i) worst = std::max(worst, std::fabs(xll + (i + 0.5) * size - (x1 + i * cell)));
    for (int j = 0; j < ny; ++j) worst = std::max(worst, std::fabs(yll + (j + 0.5) * size - (y1 + j * cell)));
    EXPECT_LE(worst, tol);
  }
}

TEST_F(GridOutTest, SurferCountsAreWrittenInFull) {
  fakeGrid(0, 0, 1000, 1, 1001);
  ASSERT_EQ(GRIDWIN.NX, 1001);
  const Lines text = textFile("g.grd", [](int unit) { GRSURFER(GRIDVALUES, 1001, unit); });
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text[1], "1001   2");
}

TEST_F(GridOutTest, WithoutAGridOnlyTheHeadersAreWritten) {
  GRIDWIN.NY = 0;
  EXPECT_EQ(textFile("a.asc", [](int unit) { GRARCINFO(GRIDVALUES, 3, unit); }).size(), 6u);
  EXPECT_EQ(textFile("a.grd", [](int unit) { GRSURFER(GRIDVALUES, 3, unit); }).size(), 5u);
  EXPECT_TRUE(textFile("a.txt", [](int unit) { GRTEXTGRID(GRIDVALUES, 3, unit); }).empty());
}

// With no grid computed (none since a reset or a solve) every grid writer of the menus refuses
// with its message and asks for no file name; the outline of the layout is still written.
TEST_F(GridOutTest, WithoutAGridTheMenusWriteNoGridFile) {
  GRCLEARMINMAX();
  const auto count = [this] {
    const auto it = std::filesystem::directory_iterator(dir_);
    return std::distance(begin(it), end(it));
  };
  const auto before = count();
  runGrid({"WRIT", "AWRI", "GRID", "RETU", "SWRI", "GRID", "LAYO", "o.bna", "RETU", "RETU"});
  const std::string refusal = "+++NO GRID HAS BEEN COMPUTED: NOTHING IS WRITTEN+++";
  EXPECT_EQ(std::count(host().errors.begin(), host().errors.end(), refusal), 3) << console();
  EXPECT_TRUE(std::filesystem::exists("o.bna"));
  EXPECT_EQ(count(), before + 1);  // the outline alone
  EXPECT_TRUE(host().script.empty());
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
}

// At start-up the lattice of the window is made, its values zero: no grid is computed, and the
// writers refuse as after a solve, until one is.
TEST_F(GridOutTest, TheLatticeAloneIsNoGrid) {
  int ld = 0;
  GRINCR(GRIDVALUES, ld, kM);
  ASSERT_GT(GRIDWIN.NX, 0);
  runGrid({"WRIT", "AWRI", "GRID", "RETU", "RETU"});
  const std::string refusal = "+++NO GRID HAS BEEN COMPUTED: NOTHING IS WRITTEN+++";
  EXPECT_EQ(std::count(host().errors.begin(), host().errors.end(), refusal), 2) << console();
  host().clearOutput();
  GRCOMPUTE(GRIDVALUES, ld, kM, fakes(), 2);
  runGrid({"WRIT", "t.txt", "RETU"});
  EXPECT_TRUE(host().errors.empty()) << console();
  EXPECT_EQ(fileLines("t.txt").size(), 6u);
}

TEST_F(GridOutTest, MenusWriteTheFilesTheUserNames) {
  int ld = 0;
  GRCOMPUTE(GRIDVALUES, ld, kM, fakes(), 2);  // the GUI's copy in the scratch file
  V(1, 1) = 1234.0f;                          // replaced by the copy before writing
  runGrid({"WRIT", "t.txt",                                   //
           "AWRI", "LAYO", "GRID", "r", "GRID", "a.asc", "RETU",  //
           "SWRI", "GRID", "s.grd", "LAYO", "o.bna", "RETU", "RETU"});
  EXPECT_EQ(fileLines("t.txt").size(), 6u);
  EXPECT_EQ(fileLines("t.txt")[0], "  0.00000E+00  0.00000E+00  0.00000E+00");
  EXPECT_EQ(fileLines("a.asc").size(), 8u);
  EXPECT_EQ(fileLines("s.grd").size(), 7u);
  // Without elements of any family the outline file is empty.
  EXPECT_TRUE(std::filesystem::exists("o.bna"));
  EXPECT_TRUE(fileLines("o.bna").empty());
  EXPECT_TRUE(host().script.empty());
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
}

TEST_F(GridOutTest, NoTemporaryUnitLeavesWritAndTheSubMenus) {
  int ld = 0;
  GRCOMPUTE(GRIDVALUES, ld, kM, fakes(), 2);
  int st = 0;
  int units[5];
  for (int& u : units) u = GETTEMPUNIT(FILE_TEXT, st);
  runGrid({"AWRI", "GRID", "SWRI", "GRID", "WRIT", "RETU"});
  EXPECT_EQ(host().script.size(), 1u);  // WRIT left the module
  for (int u : units) FREETEMPUNIT(u, 1, st);
}
