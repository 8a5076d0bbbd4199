/*
 * Tests the opening, paging and closing of a plot and the flags set by the GUI. DRAWIN fits the
 * device window and view offsets in GRIDDEF to the device, and PLENDPLOT puts back what the text
 * area changed. With the text area on, the two depend on their order, because PLENDPLOT can
 * restore only sizes that an earlier DRAWIN kept.
 */
#include "core/output/plotopen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/output/device.h"
#include "core/output/fiplot.h"
#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
#include "core/shell/units.h"
#include "plot_fixture.h"

using namespace core;

using Codes = std::vector<std::int32_t>;

class PlotOpenTest : public PlotTest {};

TEST_F(PlotOpenTest, PageRecordsItsSteps) {
  startRecording("page.plt");
  PLPAGE();
  PLPAGE2();
  FPCLOSE();
  // Both record the same nine items first; PLPAGE then also selects pen 1 and line type 1.
  EXPECT_EQ(recordedCodes("page.plt"),
            (Codes{100, 101, 241, 261, 103, 0, 0, 32767, 32767, 201, 281, 221,  // PLPAGE
                   100, 101, 241, 261, 103, 0, 0, 32767, 32767, FPENDCODE}));
}

TEST_F(PlotOpenTest, OpeningReportsABadWindowAndGoesOn) {
  // The right edge -1 lies left of the left edge 0, hence the negative base.
  PLSETWINDOW(0, 0, -1, 1);
  host().clearOutput();
  DRAWIN();
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++ WINDOW OF NEGATIVE BASE, PLEASE RE-ENTER+++"}));
  EXPECT_TRUE(ops(host::DrawOp::Window).empty());
  EXPECT_EQ(DVSTATE.OPEN, 0);
}

TEST_F(PlotOpenTest, EqualExtentsKeepViewOffsets) {
  commandLine("VIEW 1 0.5 0.25");
  PLVIEW();
  DRAWIN();
  EXPECT_EQ(GRIDDEF.NXDEV, 32767);
  EXPECT_EQ(GRIDDEF.NYDEV, 32767);
  // Half of 32767 is 16383.5, rounded to 16384; a quarter is 8191.75, rounded to 8192.
  EXPECT_EQ(GRIDDEF.IXVIEW, 16384);
  EXPECT_EQ(GRIDDEF.IYVIEW, 8192);
}

TEST_F(PlotOpenTest, DeviceWindowFromAFileScalesOffsets) {
  GRIDDEF.NXDEV = 16383;  // as read from a file
  GRIDDEF.IXVIEW = 10;
  GRIDDEF.IYVIEW = -3;
  DRAWIN();
  // The width grows from 16383 to 32767, about twice, so 10 becomes 20 and -3 becomes -6.
  EXPECT_EQ(GRIDDEF.IXVIEW, 20);
  EXPECT_EQ(GRIDDEF.IYVIEW, -6);
  GRIDDEF.NXDEV = 0;  // no width: offsets are left alone
  DRAWIN();
  EXPECT_EQ(GRIDDEF.IXVIEW, 20);
  EXPECT_EQ(GRIDDEF.NXDEV, 32767);
}

TEST_F(PlotOpenTest, TextAreaKeepsAndRestoresTheDeviceWindow) {
  PLOTCOM.LTEXT = LTRUE;
  PLOTCOM.LTRACE = LTRUE;
  PLOTCOM.TEXTLINES[2] = "OLD TEXT";
  PLENDPLOT();  // nothing kept yet: the device window stays
  EXPECT_EQ(GRIDDEF.NXDEV, 32767);
  EXPECT_TRUE(PLOTCOM.TEXTLINES[2].isBlank());

  DRAWIN();
  EXPECT_EQ(PLOTCOM.NXDEVKEEP, 32767);
  EXPECT_EQ(PLOTCOM.NYDEVKEEP, 32767);
  EXPECT_EQ(GRIDDEF.NYDEV, 32767);  // a text line as high as the device leaves no room below
  EXPECT_EQ(DVSTATE.TCOLOR, 8);
  // Changed by hand, so that 32767 afterwards shows the kept height was put back.
  GRIDDEF.NYDEV = 100;
  PLOTCOM.TEXTLINE = 4;
  PLENDPLOT();
  EXPECT_EQ(GRIDDEF.NYDEV, 32767);
  EXPECT_EQ(PLOTCOM.TEXTLINE, 1);
}

TEST_F(PlotOpenTest, EndOfPlotSelectsPenAndLineTypeOne) {
  DRAWIN();
  PLSETPEN(3);
  PLSETLTYPE(4);
  PLENDPLOT();
  // Pen 3 and line type 4 were active, so both values must come from PLENDPLOT.
  EXPECT_EQ(DVSTATE.LCOLOR, DVSTATE.COLMAP[0]);
  EXPECT_EQ(DVSTATE.LTYPE, 1);
}

TEST_F(PlotOpenTest, GuiFlagsAndConsoleCharacters) {
  IOSETOVERWRITE(1);
  EXPECT_EQ(LFIOOVERWRITE(), LTRUE);
  EXPECT_EQ(IOSETTINGS.LOVERWRITE, LTRUE);
  IOSETOVERWRITE(0);
  EXPECT_EQ(LFIOOVERWRITE(), LFALSE);
  PLSETAUTOCLEAR(LFALSE);
  EXPECT_EQ(LFPLAUTOCLEAR(), LFALSE);
  PLSETAUTOCLEAR(LTRUE);
  EXPECT_EQ(LFPLAUTOCLEAR(), LTRUE);
}
