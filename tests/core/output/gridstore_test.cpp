/*
 * Checks how a grid over the plot window is sized, filled with values, measured and named. The
 * tests set up a window or a fake grid, call the routines and read the results from the shared
 * globals GRIDWIN, GRIDDEF, GRIDXY and GRIDVALUES. GRCOMPUTE sizes the lattice and fills it in one
 * call, so the window and the selected kind must be in place before it.
 */
#include "core/output/gridstore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "grid_fixture.h"

using namespace core;

namespace {

struct SizingCase {
  float x1, y1, x2, y2;
  // The call gets n + 1, because the routine counts columns while a case counts the spacings
  // between them.
  int n;  // increments requested
  int nx, ny;
  float dx, dy;
  // True when the routine had to change the requested number and says so on the console.
  bool message;
};

const std::string kSetTo = "NUMBER OF INCREMENTS IS SET TO ";

}  // namespace

class GridStoreTest : public GridTest {};

TEST_F(GridStoreTest, SizingRuleFitsTheLatticeIntoWindowAndCapacity) {
  // The column spacing is the width over n, and the rows take the same spacing, rounded to whole
  // steps: 600 x 500 with n = 200 gives 3.0, and 500 / 3 = 166.7 becomes 167 steps or 168 rows. At
  // least two rows and two columns remain, so 300 x 40 with n = 3 stretches one row step to 40.
  // Where columns times rows would pass 1769 * 1769 = 3129361, the lattice is coarsened: 3000 x
  // 1500 ends at 2501 * 1251 = 3128751.
  const SizingCase cases[] = {
      {-200, -200, 200, 200, 50, 51, 51, 8.0f, 8.0f, false},
      {-200, -200, 200, 200, 20000, 1769, 1769, 400.0f / 1768, 400.0f / 1768, true},
      {-200, -200, 200, 200, 9999, 1769, 1769, 400.0f / 1768, 400.0f / 1768, true},
      {-200, -200, 200, 200, 0, 2, 2, 400.0f, 400.0f, true},
      {-200, -200, 200, 200, 1, 2, 2, 400.0f, 400.0f, false},
      {0, 0, 1000, 1, 100, 101, 2, 10.0f, 1.0f, false},
      {0, 0, 1, 100000, 10, 2, 10000, 1.0f, 100000.0f / 9999, true},
      {0, 0, 3000, 1500, 3000, 2501, 1251, 1.2f, 1.2f, true},
      {0, 0, 20, 10, 2, 3, 2, 10.0f, 10.0f, false},
      {-300, -250, 300, 250, 200, 201, 168, 3.0f, 3.0f, false},  // rows as the columns
      {0, 0, 300, 40, 3, 4, 2, 100.0f, 40.0f, false},           // lower than half a spacing
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE("window " + std::to_string(c.x2) + " x " + std::to_string(c.y2) + ", n " +
                 std::to_string(c.n));
    // Drops the console lines of the case before, since the message check counts them.
    host().clearOutput();
    window(c.x1, c.y1, c.x2, c.y2);
    // An impossible value, so that the later check proves the routine wrote it.
    int ld = -1;
    GRLATTICE(GRIDVALUES, ld, c.n + 1, kM);
    EXPECT_EQ(GRIDWIN.NX, c.nx);
    EXPECT_EQ(GRIDWIN.NY, c.ny);
    EXPECT_EQ(ld, c.nx);
    EXPECT_FLOAT_EQ(GRIDDEF.GDX, c.dx);
    EXPECT_FLOAT_EQ(GRIDDEF.GDY, c.dy);
    EXPECT_LE(static_cast<long long>(GRIDWIN.NX) * GRIDWIN.NY, 1769LL * 1769);
    EXPECT_EQ(GRIDXY.X[0], c.x1);
    EXPECT_EQ(GRIDXY.Y[0], c.y1);
    EXPECT_NEAR(GRIDXY.X[c.nx - 1], c.x2, 1e-3 * (c.x2 - c.x1));
    EXPECT_NEAR(GRIDXY.Y[c.ny - 1], c.y1 + (c.ny - 1) * c.dy, 1e-3 * (c.y2 - c.y1));
    // Rounding the rows lets the last one miss the window's top edge by up to half a spacing: in
    // the 600 x 500 case it lies at -250 + 167 * 3 = 251, one unit above 250 and within 1.5.
    EXPECT_LE(std::fabs(GRIDXY.Y[c.ny - 1] - c.y2), 0.5f * c.dy + 1e-3f * (c.y2 - c.y1));
    EXPECT_EQ(GRIDDEF.GX1, c.x1);
    EXPECT_EQ(GRIDDEF.GY2, c.y2);
    if (c.message) {
      ASSERT_EQ(lines().size(), 2u);
      EXPECT_EQ(lines()[0], kSetTo + fmtI(c.nx, 6) + " IN X-DIRECTION AND TO");
      // The 31 blanks equal the length of kSetTo, which puts the row count right under the column
      // count.
      EXPECT_EQ(lines()[1], std::string(31, ' ') + fmtI(c.ny, 6) + " IN Y-DIRECTION");
    } else {
      // The streamed text is evaluated only on failure, so lines()[0] is not touched while the
      // list is empty.
      EXPECT_TRUE(lines().empty()) << lines()[0];
    }
  }
}

TEST_F(GridStoreTest, LatticeClearsValuesAndIncrKeepsTheColumnCount) {
  window(-200, -200, 200, 200);
  // GRINCR takes the column count from here: 11 columns over a width of 400 are 40 apart, which
  // puts X[10] at -200 + 10 * 40 = 200.
  GRIDWIN.NX = 11;
  // A leftover value that the new lattice has to zero.
  GRIDVALUES[0] = 5.0f;
  int ld = 0;
  GRINCR(GRIDVALUES, ld, kM);
  EXPECT_EQ(GRIDWIN.NX, 11);
  EXPECT_EQ(GRIDWIN.NY, 11);
  EXPECT_EQ(ld, 11);
  EXPECT_EQ(GRIDVALUES[0], 0.0f);
  EXPECT_EQ(GRIDXY.X[10], 200.0f);
}

TEST_F(GridStoreTest, ComputationFillsEveryPointWithTheKindsFunction) {
  window(0, 0, 20, 10);
  int ld = 0;
  // Static, so that the lambda can write it without a capture; it outlives the test body and is
  // therefore reset on the next line.
  static int busyDuringFill;
  busyDuringFill = 0;
  GridFirstFunctions f = fakes();
  f[0] = [](const cdouble& z) {
    busyDuringFill = host::headless().busy;
    return static_cast<float>(z.real() + 2.0 * z.imag());
  };
  GRCOMPUTE(GRIDVALUES, ld, kM, f, 2);
  EXPECT_EQ(ld, 3);
  ASSERT_EQ(GRIDWIN.NY, 2);
  // Points are 10 apart both ways, so x + 2y becomes 10(i - 1) + 20(j - 1), with its maximum 20 +
  // 20 = 40 at column 3, row 2.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(V(i, j), 10.0f * (i - 1) + 20.0f * (j - 1));
  EXPECT_EQ(GRIDWIN.GRMIN, 0.0f);
  EXPECT_EQ(GRIDWIN.GRMAX, 40.0f);
  EXPECT_EQ(busyDuringFill, 1);
  EXPECT_EQ(host().busy, 0);
  EXPECT_EQ(host().yields, 3);  // one progress step per column
  // The GUI takes its copy from the scratch file: the six values, one record.
  EXPECT_EQ(std::filesystem::file_size("ordflt.ra"), 25608u);
}

TEST_F(GridStoreTest, OnlyTheSelectedKindIsFilled) {
  window(0, 0, 20, 10);
  GridFirstFunctions f;
  f[0] = [](const cdouble&) { return 1.0f; };
  f[1] = [](const cdouble&) { return 2.0f; };
  f[2] = [](const cdouble&) { return 3.0f; };
  f[3] = [](const cdouble&) { return 4.0f; };
  f[4] = [](const cdouble&) { return 5.0f; };
  f[5] = [](const cdouble&) { return 6.0f; };
  f[6] = [](const cdouble&) { return 7.0f; };
  f[7] = [](const cdouble&) { return 8.0f; };
  f[8] = [](const cdouble&) { return 9.0f; };
  // Kind k uses f[k - 1], which returns the constant k, so minimum and maximum both equal k unless
  // another function also wrote values.
  for (int kind = 1; kind <= 9; ++kind) {
    GRSETKIND(kind);
    int ld = 0;
    GRCOMPUTE(GRIDVALUES, ld, kM, f, 2);
    EXPECT_EQ(GRIDWIN.GRMIN, static_cast<float>(kind));
    EXPECT_EQ(GRIDWIN.GRMAX, static_cast<float>(kind));
  }
}

TEST_F(GridStoreTest, KindSelectionSetsExactlyOneFlagAndTellsTheGui) {
  for (int k : {0, 25, -3}) {
    // Selects a different kind first, so that the fall back to HEAD shows as a real change.
    GRSETKIND(7);
    GRSETKIND(k);
    EXPECT_TRUE(isTrue(GRIDDEF.HEAD)) << k;
    EXPECT_FALSE(isTrue(GRIDDEF.RRES)) << k;
  }
  for (int k = 1; k <= NGRIDKINDS; ++k) {
    GRSETKIND(k);
    EXPECT_EQ(host().gridKind, k);
    for (int other = 1; other <= NGRIDKINDS; ++other)
      EXPECT_EQ(isTrue(LFGRKIND(GRIDDEF, other)), other == k) << k << " " << other;
  }
  GRSETKIND(GRKIND_MFHE);
  EXPECT_TRUE(isTrue(GRIDDEF.MFHE));
  GRSETKIND(GRKIND_DENS);
  EXPECT_TRUE(isTrue(GRIDDEF.DENS));
}

TEST_F(GridStoreTest, GridStringNamesTheCurrentKind) {
  int name[GRIDNAMELEN];
  int length = 0;
  // Before any grid exists the answer is "No Grid"; the text comes as one character code per int,
  // and only length tells where it ends.
  GETGRIDSTRING(name, length);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(std::string(name, name + length), "No Grid");
  GRSETKIND(GRKIND_PSI);
  fakeGrid(0, 0, 20, 10, 3);
  GETGRIDSTRING(name, length);
  EXPECT_EQ(length, 15);
  EXPECT_EQ(std::string(name, name + length), "Stream Function");
  GRSETKIND(GRKIND_FHEA);
  GETGRIDSTRING(name, length);
  EXPECT_EQ(std::string(name, name + length), "Surface Head (fistar)");
}

TEST_F(GridStoreTest, MinMaxOfEqualValuesAndOfNoPoints) {
  fakeGrid(0, 0, 20, 10, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) V(i, j) = 7.5f;
  GRMINMAX(GRIDVALUES, 3);
  EXPECT_EQ(GRIDWIN.GRMIN, 7.5f);
  EXPECT_EQ(GRIDWIN.GRMAX, 7.5f);
  // Without rows no value is compared and the starting limits remain, which leaves the minimum
  // above the maximum.
  GRIDWIN.NY = 0;
  GRMINMAX(GRIDVALUES, 3);
  EXPECT_EQ(GRIDWIN.GRMIN, 1.0e20f);
  EXPECT_EQ(GRIDWIN.GRMAX, -1.0e20f);
}

TEST_F(GridStoreTest, AutoClearRemovesTheOldContours) {
  window(0, 0, 20, 10);
  int ld = 0;
  PLSETAUTOCLEAR(LTRUE);
  GRCOMPUTE(GRIDVALUES, ld, kM, fakes(), 2);
  EXPECT_EQ(ops(host::DrawOp::ClearContours).size(), 1u);
  PLSETAUTOCLEAR(LFALSE);
  GRCOMPUTE(GRIDVALUES, ld, kM, fakes(), 2);
  // The drawing log keeps growing, so a count still at 1 means the second computation cleared
  // nothing.
  EXPECT_EQ(ops(host::DrawOp::ClearContours).size(), 1u);
}
