/*
 * Drives the plot window routines against a fixture: a test sets shared state or a command line,
 * calls the routine, then reads back the corners, the error lines and the recorded draw
 * operations. Storing a window and applying it to the host are separate effects, and several tests
 * assert that one happens without the other. Output accumulates in the host, so a test clears it
 * before the step it wants to measure. The view, distance and grid-range helpers are checked on
 * the same shared state.
 */
#include "core/output/plotwin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/shell/bridge.h"
#include "plot_fixture.h"

using namespace core;

namespace {

// The tests compare these texts whole, so a changed blank or plus sign fails them. Base refers to
// the x extent and height to the y extent.
const std::string kNegativeHeight = "+++ WINDOW OF NEGATIVE HEIGHT, PLEASE RE-ENTER+++";
const std::string kNegativeBase = "+++ WINDOW OF NEGATIVE BASE, PLEASE RE-ENTER+++";
const std::string kZeroBase = "+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++";
const std::string kZeroHeight = "+++ WINDOW OF ZERO HEIGHT, PLEASE RE-ENTER+++";

}  // namespace

class PlotWinTest : public PlotTest {
 protected:
  std::vector<float> window() {
    float w[4];
    PLGETWIN(w[0], w[1], w[2], w[3]);
    return {w[0], w[1], w[2], w[3]};
  }
};

TEST_F(PlotWinTest, ResetAppliesTheDefaultWindowOnce) {
  // These fields are first moved off their reset values, so a reset that skips one of them is
  // caught.
  GRIDWIN.NX = 50;
  GRIDWIN.NY = 40;
  GRIDWIN.X2 = 7.0f;
  GRIDDEF.IXVIEW = 99;
  GRIDDEF.NXDEV = 100;
  GRIDWIN.TITLE[0] = 0x41414141;
  PLRESET();
  EXPECT_EQ(window(), (std::vector<float>{-200, -200, 200, 200}));
  // The grid counts as not set right after a reset, although NX already holds 20.
  EXPECT_TRUE(isTrue(LFGRNOTSET()));
  EXPECT_EQ(GRIDWIN.NX, 20);
  EXPECT_EQ(GRIDWIN.PLSCALE, 1.0f);
  EXPECT_EQ(GRIDWIN.TITLE[0], 0x20202020);
  EXPECT_EQ(GRIDDEF.IXVIEW, 0);
  EXPECT_EQ(GRIDDEF.NXDEV, 32767);
  const auto win = ops(host::DrawOp::Window);
  ASSERT_EQ(win.size(), 1u);
  EXPECT_EQ(win[0].x, -200);
  EXPECT_EQ(win[0].y, -200);
  EXPECT_EQ(win[0].x2, 200);
  EXPECT_EQ(win[0].y2, 200);

  PLSHOWWIN();
  EXPECT_EQ(lines().back(), "WINDOW X1 Y1 X2 Y2 = -2.00000E+02 -2.00000E+02  2.00000E+02  2.00000E+02");
}

TEST_F(PlotWinTest, NearestIntegerRoundsHalvesAwayFromZero) {
  struct Case { float x; std::int32_t n; };
  // Beyond the 32-bit range the result saturates, and symmetrically: -1e20 gives minus the
  // maximum, one above the lowest integer.
  const Case cases[] = {{2.5f, 3},   {-2.5f, -3}, {2.4f, 2},   {-0.4f, 0},  {-0.5f, -1},
                        {0.0f, 0},   {16383.5f, 16384},
                        {1e20f, std::numeric_limits<std::int32_t>::max()},
                        {-1e20f, -std::numeric_limits<std::int32_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(PLNINT(c.x), c.n) << c.x;
}

TEST_F(PlotWinTest, AcceptanceReportsEveryFaultInOrderAndKeepsTheWindow) {
  struct Case { float w[4]; std::vector<std::string> messages; };
  // Zero extents are reported before negative ones, and base before height within each kind. For
  // 10 0 0 0 the equal y values give the zero height first, then x2 below x1 gives the negative
  // base.
  const Case cases[] = {
      {{0, 0, 0, 10}, {kZeroBase}},
      {{0, 5, 10, 5}, {kZeroHeight}},
      {{3, 3, 3, 3}, {kZeroBase, kZeroHeight}},
      {{10, 0, 0, 0}, {kZeroHeight, kNegativeBase}},
      {{10, 10, 0, 0}, {kNegativeBase, kNegativeHeight}},
  };
  for (const auto& c : cases) {
    host().clearOutput();
    // Zero serves as a marker: finding it again below shows that a faulty window leaves the scale
    // alone.
    GRIDWIN.PLSCALE = 0.0f;
    PLSETWINDOW(c.w[0], c.w[1], c.w[2], c.w[3]);
    EXPECT_EQ(errors(), c.messages);
    // The faulty corners are stored all the same; what they must not do is reach the host as a
    // Window operation.
    EXPECT_EQ(window(), (std::vector<float>{c.w[0], c.w[1], c.w[2], c.w[3]}));
    EXPECT_TRUE(ops(host::DrawOp::Window).empty());
    EXPECT_EQ(GRIDWIN.PLSCALE, 0.0f);
  }
}

TEST_F(PlotWinTest, WindNegativeHeightIsStoredReportedAndNotApplied) {
  commandLine("WIND 0 0 100 -50");
  PLWINDOW();
  EXPECT_EQ(lines(), (std::vector<std::string>{kNegativeHeight}));
  EXPECT_EQ(window(), (std::vector<float>{0, 0, 100, -50}));
  EXPECT_TRUE(ops(host::DrawOp::Window).empty());

  // A bare WIND lists the stored window and checks it again, so the fault comes back although no
  // new values were typed.
  host().clearOutput();
  commandLine("WIND");
  PLWINDOW();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "WINDOW X1 Y1 X2 Y2 =  0.00000E+00  0.00000E+00  1.00000E+02 -5.00000E+01",
                         kNegativeHeight}));
}

// A window without extent (also one that single precision collapses) is refused with its own
// line: the window stays, and no later line is read as a window.
TEST_F(PlotWinTest, WindWithoutExtentIsRefusedAndReadsNoFurtherLine) {
  // Near 10000000 neighbouring floats are 1 apart, so the four different numbers of the last case
  // all become 10000000 and both extents vanish.
  const struct {
    const char* line;
    std::vector<std::string> errors;
  } cases[] = {
      {"WIND 5 5 5 5", {kZeroBase, kZeroHeight}},
      {"WIND 5 5 5 6", {kZeroBase}},
      {"WIND 9999999.9991 9999999.9995 10000000 10000000.002", {kZeroBase, kZeroHeight}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    host().clearOutput();
    host().errors.clear();
    // These lines are bait: the second holds four readable numbers, and a count of zero lines read
    // proves that neither was taken.
    script({"SAVE", "again 1 2 3 4"});
    commandLine(c.line);
    PLWINDOW();
    EXPECT_EQ(errors(), c.errors);
    EXPECT_EQ(host().linesRead, 0);
    // Unlike a negative height, which WIND stores, a zero extent leaves the earlier corners in
    // place.
    EXPECT_EQ(window(), (std::vector<float>{-200, -200, 200, 200}));
    EXPECT_TRUE(ops(host::DrawOp::Window).empty());
  }
}

// In a script the commands after a refused window run: the SAVE writes its file.
TEST_F(PlotWinTest, ScriptGoesOnAfterARefusedWindow) {
  // SAVE takes its answers from the lines after it, so a refused window that swallowed a line
  // would shift them and m.sol would not appear.
  runMain({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "10003000 10000000 20", "RETU",
           "WELL", "GIVE", "10000000 10000000 1000 0.3", "RETU", "SOLV",
           "WIND 9999999.9991 9999999.9995 10000000 10000000.002", "SAVE", "SOL", "m.sol",
           "RETU", "STOP"});
  std::vector<std::string> window;
  for (const std::string& e : errors())
    if (e.find("WINDOW") != std::string::npos) window.push_back(e);
  EXPECT_EQ(window, (std::vector<std::string>{kZeroBase, kZeroHeight}));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "m.sol")) << console();
}

TEST_F(PlotWinTest, WindWithMissingOrBadValuesChangesNothing) {
  for (const char* line : {"WIND 10 20", "WIND 1 2 x 4"}) {
    commandLine(line);
    PLWINDOW();
    EXPECT_TRUE(isTrue(PARSERSTATE.LILLEGAL)) << line;
    // The readable leading numbers must not be stored on their own: WIND 10 20 leaves x1 and y1 at
    // -200.
    EXPECT_EQ(window(), (std::vector<float>{-200, -200, 200, 200})) << line;
  }
  EXPECT_TRUE(host().drawing.empty());
  EXPECT_TRUE(errors().empty());
}

TEST_F(PlotWinTest, ViewSetsOffsetsFromTheDeviceWindow) {
  commandLine("VIEW 2 0.5 0.25");
  PLVIEW();
  // The fractions are taken of a device size of 32767 and rounded to nearest: 0.5 gives 16383.5,
  // hence 16384, and 0.25 gives 8191.75, hence 8192.
  EXPECT_EQ(GRIDDEF.IXVIEW, 16384);
  EXPECT_EQ(GRIDDEF.IYVIEW, 8192);
  EXPECT_EQ(GRIDDEF.VIEWFACTOR, 2.0f);
  EXPECT_EQ(ops(host::DrawOp::Window).size(), 1u);

  commandLine("VIEW 3 0.5");  // three tokens: offsets back to 0
  PLVIEW();
  EXPECT_EQ(GRIDDEF.IXVIEW, 0);
  EXPECT_EQ(GRIDDEF.IYVIEW, 0);
  EXPECT_EQ(GRIDDEF.VIEWFACTOR, 3.0f);

  // The offsets are made nonzero again first; after the previous step they are 0, and keeping them
  // could not be told from clearing them.
  commandLine("VIEW 2 0.5 0.25");
  PLVIEW();
  commandLine("VIEW x 0.1 0.1");  // unreadable factor: stored as 0, offsets kept
  PLVIEW();
  EXPECT_EQ(GRIDDEF.VIEWFACTOR, 0.0f);
  EXPECT_EQ(GRIDDEF.IXVIEW, 16384);
  commandLine("VIEW");  // no factor: kept, and the missing parameter stops the command
  PLVIEW();
  EXPECT_EQ(GRIDDEF.VIEWFACTOR, 0.0f);
  EXPECT_EQ(GRIDDEF.IXVIEW, 16384);
  EXPECT_TRUE(isTrue(PARSERSTATE.LMISSING));
}

TEST_F(PlotWinTest, WindowMeasuresAndInsideTest) {
  PLRESET();
  // Both measures use the window diagonal, 400 times the root of 2 or 565.685: one multiplies by
  // it, the other divides.
  EXPECT_NEAR(PLWINDIST(0.5f), 282.84271f, 1e-3f);
  EXPECT_NEAR(PLWINDIVDIAG(565.685425f), 1.0f, 1e-6f);
  struct Case { float p[2]; bool inside; };
  // The edges belong to the window. Floats near 200 are about 0.000015 apart, so 200.0001 is still
  // a distinct value outside.
  const Case cases[] = {{{-200, -200}, true}, {{200, 200}, true},  {{0, 200}, true},
                        {{200.0001f, 0}, false}, {{0, -200.0001f}, false}};
  for (const auto& c : cases) EXPECT_EQ(isTrue(LFPLINWIN(c.p)), c.inside) << c.p[0] << ' ' << c.p[1];
}

TEST_F(PlotWinTest, GuiHandsItsWindowBackAndSaveSlotRestoresWithoutApplying) {
  host().window[0] = 0;
  host().window[1] = 0;
  host().window[2] = 10;
  host().window[3] = 5;
  GETGUIWINDOW();
  EXPECT_EQ(window(), (std::vector<float>{0, 0, 10, 5}));
  EXPECT_EQ(GRIDWIN.PLSCALE, 1.0f);

  PLSAVEWIN();
  PLSETWINDOW(1, 1, 2, 2);
  // Clearing after PLSETWINDOW leaves just what the restore itself would draw.
  host().clearOutput();
  PLRESTWIN();
  EXPECT_EQ(window(), (std::vector<float>{0, 0, 10, 5}));
  EXPECT_TRUE(host().drawing.empty());
}

TEST_F(PlotWinTest, GridRangeAndConstants) {
  GRIDWIN.GRMAX = 9.0f;
  GRIDWIN.GRMIN = -3.0f;
  float lo = 0, hi = 0;
  GRGETMINMAX(lo, hi);
  EXPECT_EQ(lo, -3.0f);
  EXPECT_EQ(hi, 9.0f);
  GRIDWIN.NX = 2;
  GRIDWIN.NY = 1;
  EXPECT_FALSE(isTrue(LFGRNOTSET()));
  EXPECT_EQ(RHUGE(), 1.0e25f);
  EXPECT_EQ(RTINY(), 1.0e-25f);
  EXPECT_EQ(DHUGE(), 1.0e50);
  EXPECT_EQ(DTINY(), 1.0e-50);
}

// The window shown at map coordinates gives every corner as typed, to its digits: six digits
// would show 5999683.3 as 5.99968E+06, 3.3 m off.
TEST_F(PlotWinTest, WindShowsMapCoordinatesToTheirDigits) {
  commandLine("WIND 499500.25 5999683.3 500500 6000450");
  PLWINDOW();
  host().clearOutput();
  commandLine("WIND");
  PLWINDOW();
  ASSERT_FALSE(lines().empty());
  // Float corners are 0.5 apart at this size and would hold 5999683.5, so the .3 shown here needs
  // more precision than PLGETWIN hands out. Shorter values are padded to five decimals.
  EXPECT_EQ(lines()[0], "WINDOW X1 Y1 X2 Y2 = 4.9950025E+05 5.9996833E+06  5.00500E+05  6.00045E+06");
}
