// A solved model written as an ArcInfo grid through command text, against the closed form of a
// head-specified well in uniform flow, and a window that is not square against the heads at the
// rows' places.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/shell/entry.h"
#include "support/core_fixture.h"

namespace {

// k = 10, H = 10, b = 0 (confined where the head exceeds 10); uniform flow 1 in +x; reference
// head 20 at (1000, 0); well at the origin, radius 0.3, head 15 at its control point (0.3, 0).
double closedFormHead(double x, double y) {
  const double kH = 100.0, rw = 0.3;
  const double phiRef = kH * 20.0 - 0.5 * kH * 10.0;
  const double phiWell = kH * 15.0 - 0.5 * kH * 10.0;
  const double c = phiWell + rw;  // -x at the control point
  const double q = 2.0 * std::numbers::pi * (phiRef + 1000.0 - c) / std::log(1000.0 / rw);
  const double phi = -x + q / (2.0 * std::numbers::pi) * std::log(std::hypot(x, y) / rw) + c;
  return (phi + 0.5 * kH * 10.0) / kH;
}

}  // namespace

TEST_F(CoreTest, SolvedWellInUniformFlowWrittenAsArcInfoGrid) {
  script({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "1000 0 20", "retu", "give",
          "unif 1 0", "retu", "well", "head", "0 0 15 0.3", "retu", "solv", "grid 50", "grid",
          "awri", "grid", "heads.asc", "retu", "retu", "st"});
  try {
    core::GUISETUP(1);
    core::INITGRIDSCRATCH();
    core::GUISETUP(0);
  } catch (const host::EndOfInput&) {
    FAIL() << "the script ran out:\n" << console();
  }

  std::ifstream in("heads.asc");
  ASSERT_TRUE(in) << console();
  std::string word;
  int ncols = 0, nrows = 0;
  double xll = 0, yll = 0, cell = 0, nodata = 0;
  in >> word >> ncols >> word >> nrows >> word >> xll >> word >> yll >> word >> cell >> word >>
      nodata;
  ASSERT_EQ(ncols, 51);
  ASSERT_EQ(nrows, 51);
  EXPECT_DOUBLE_EQ(cell, 8.0);
  int checked = 0;
  for (int row = 0; row < nrows; ++row) {
    const double y = yll + cell * (nrows - 1 - row) + cell / 2;  // rows top first
    for (int col = 0; col < ncols; ++col) {
      double value = 0;
      ASSERT_TRUE(in >> value);
      const double x = xll + cell * col + cell / 2;
      if (std::hypot(x, y) <= 1.0) continue;
      const double exact = closedFormHead(x, y);
      EXPECT_NEAR(value, exact, 1e-5 * std::abs(exact)) << "at (" << x << ", " << y << ")";
      ++checked;
    }
  }
  EXPECT_EQ(checked, 51 * 51 - 1);
}

// A window 600 wide and 500 high in uniform flow along y: the file's header places every row by
// one cell size, and every row holds the head at the y so given, the top row included. Run after
// GRID 200 with the given commands before the files are written.
void expectRowsWhereTheHeaderPlacesThem(const std::vector<std::string>& afterGrid) {
  std::vector<std::string> lines = {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe",
                                    "0 1000 20", "retu", "give", "unif 1 90", "retu", "solv",
                                    "wind -300 -250 300 250", "grid 200"};
  lines.insert(lines.end(), afterGrid.begin(), afterGrid.end());
  lines.insert(lines.end(), {"grid", "awri", "grid", "heads.asc", "retu", "swri", "grid",
                             "heads.grd", "retu", "retu", "st"});
  for (const auto& l : lines) host::headless().script.push_back(l);
  try {
    core::GUISETUP(1);
    core::INITGRIDSCRATCH();
    core::GUISETUP(0);
  } catch (const host::EndOfInput&) {
    FAIL() << "the script ran out:\n" << host::consoleText();
  }

  std::ifstream in("heads.asc");
  ASSERT_TRUE(in) << host::consoleText();
  std::string word;
  int ncols = 0, nrows = 0;
  double xll = 0, yll = 0, cell = 0, nodata = 0;
  in >> word >> ncols >> word >> nrows >> word >> xll >> word >> yll >> word >> cell >> word >>
      nodata;
  ASSERT_EQ(ncols, 201) << host::consoleText();
  EXPECT_DOUBLE_EQ(cell, 3.0);
  EXPECT_DOUBLE_EQ(xll, -301.5);
  // The rows cover the window's height to within half a cell.
  EXPECT_LE(std::fabs(nrows * cell - (500.0 + cell)), cell / 2);
  for (int row = 0; row < nrows; ++row) {
    const double y = yll + cell * (nrows - 1 - row) + cell / 2;
    for (int col = 0; col < ncols; ++col) {
      double value = 0;
      ASSERT_TRUE(in >> value) << "row " << row;
      const double x = xll + cell * col + cell / 2;
      ASSERT_NEAR(value, core::SPHEADD(1, core::cdouble(x, y)), 2e-4)
          << "at (" << x << ", " << y << ")";
    }
  }
  double extra = 0;
  EXPECT_FALSE(in >> extra) << "values beyond the header's rows";

  // The Surfer file gives the same extent.
  std::ifstream grd("heads.grd");
  int nx = 0, ny = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  ASSERT_TRUE(grd >> word >> nx >> ny >> x1 >> x2 >> y1 >> y2);
  EXPECT_EQ(ny, nrows);
  EXPECT_NEAR(x1, -300.0, 1e-3);
  EXPECT_NEAR(x2, 300.0, 1e-3);
  EXPECT_NEAR(y1, -250.0, 1e-3);
  EXPECT_NEAR(y2, -250.0 + cell * (nrows - 1), 1e-3);
}

TEST_F(CoreTest, ArcInfoRowsOfAWindowNotSquareLieWhereTheHeaderPlacesThem) {
  expectRowsWhereTheHeaderPlacesThem({});
}

// A window moved after the grid was computed leaves the written grid where it was computed.
TEST_F(CoreTest, GridFilesKeepTheirPlaceWhenTheWindowMovesAfterGrid) {
  expectRowsWhereTheHeaderPlacesThem({"wind 0 0 100 50"});
}
