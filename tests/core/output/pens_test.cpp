/*
 * Tests the selection of pens, line types, markers and marker sizes by number, and the return to
 * an earlier selection. A choice goes through the tables in PLOTCOM to the device state DVSTATE
 * and, while a recording runs, also into a plot file as codes. PLOTCOM remembers the first and the
 * last choice, which PLRESTPEN uses later. The tests therefore check three places: device state,
 * remembered choices and recorded codes.
 */
#include "core/output/pens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/output/device.h"
#include "core/output/fiplot.h"
#include "core/output/plotopen.h"
#include "plot_fixture.h"

using namespace core;

using Codes = std::vector<std::int32_t>;

class PensTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    DRAWIN();  // default colour map 8, 5, 3, 4, ...
  }
  // Codes recorded while f runs (end code included).
  template <class F>
  Codes record(F&& f) {
    startRecording("pens.plt");
    f();
    // Closing writes the end code and completes the file, so it has to come before the codes are
    // read.
    FPCLOSE();
    return recordedCodes("pens.plt");
  }
};

TEST_F(PensTest, PenSelectionRecordsAndMapsColours) {
  const Codes codes = record([] {
    PLSETPEN(1);
    EXPECT_EQ(DVSTATE.LCOLOR, 8);
    EXPECT_EQ(DVSTATE.MCOLOR, 8);
    PLSETPEN(4);
    EXPECT_EQ(DVSTATE.LCOLOR, 4);
    PLSETLTYPE(3);
    PLSETMARK(8);
    PLSETMSIZE(2);
  });
  // Pen n records 200 + n and 280 + n, line type n 220 + n, marker n 240 + n and marker size n 260
  // + n.
  EXPECT_EQ(codes, (Codes{201, 281, 204, 284, 223, 248, 262, FPENDCODE}));
  EXPECT_EQ(DVSTATE.LTYPE, 3);
  EXPECT_EQ(DVSTATE.MTYPE, 1);  // marker 8 of the default table: type 1, "o"
  EXPECT_EQ(DVSTATE.MSIZE, 17);
}

TEST_F(PensTest, TemporaryPenIsNotRememberedByRestore) {
  const Codes codes = record([] {
    PLSETPEN(3);
    PLSETPEN(-5);
    PLRESTPEN(-1);
  });
  // The temporary pen 5 is recorded like any other, but the restore goes back to pen 3.
  EXPECT_EQ(codes, (Codes{203, 283, 205, 285, 203, 283, FPENDCODE}));
  EXPECT_EQ(DVSTATE.LCOLOR, DVSTATE.COLMAP[2]);
  EXPECT_EQ(PLOTCOM.PENFIRST[0], 3);
  EXPECT_EQ(PLOTCOM.PENLAST[0], 3);
}

TEST_F(PensTest, FirstPenStaysWithTheFirstPositiveSelection) {
  PLSETPEN(-6);  // first call, temporary: clears the flag, remembers nothing
  PLSETPEN(2);
  PLSETLTYPE(4);
  PLSETLTYPE(5);
  // Still the initial 1: the temporary call used up the first-call flag, so pen 2 only becomes the
  // last pen.
  EXPECT_EQ(PLOTCOM.PENFIRST[0], 1);
  EXPECT_EQ(PLOTCOM.PENLAST[0], 2);
  EXPECT_EQ(PLOTCOM.PENFIRST[1], 4);
  EXPECT_EQ(PLOTCOM.PENLAST[1], 5);
  // Digit 1 stands for the colour and 2 for the line type; a positive number restores the first
  // choice, a negative one the last. So 12 gives pen 1 and line type 4, and -2 gives line type 5.
  const Codes codes = record([] {
    PLRESTPEN(12);
    PLRESTPEN(-2);
    PLRESTPEN(7);  // no such choice
  });
  EXPECT_EQ(codes, (Codes{201, 281, 224, 225, FPENDCODE}));
  EXPECT_EQ(DVSTATE.LTYPE, 5);
  EXPECT_EQ(DVSTATE.LCOLOR, 8);
}

TEST_F(PensTest, RestoreFallsBackToPenOneWhenTheColourIsGone) {
  PLSETPEN(2);  // first pen: colour value 2
  PLSETLTYPE(2);
  PLOTCOM.COLTAB[1] = 9;  // as PSET LCTY 2 9: value 2 stands nowhere now
  const Codes codes = record([] { PLRESTPEN(12); });
  // No pen has colour value 2 any more, so pen 1 is recorded while the device still gets the
  // remembered value.
  EXPECT_EQ(codes, (Codes{201, 281, 222, FPENDCODE}));
  EXPECT_EQ(DVSTATE.LCOLOR, DVSTATE.COLMAP[1]);  // still colour value 2
}

TEST_F(PensTest, ManualColoursPromptOncePerChangeAndSetNoDeviceColour) {
  PLOTCOM.LMANCOLOR = LTRUE;
  DVSETLCOL(PLWS, 6);
  script({"", "", "unused"});
  PLSETPEN(2);
  PLSETPEN(2);
  PLSETPEN(3);
  // The second call for pen 2 asks nothing, which leaves the third scripted line unread.
  EXPECT_EQ(host().linesRead, 2);
  const std::vector<std::string> prompts = {"CHANGE PEN (COLOR TYPE=  2), THEN PRESS ENTER",
                                            "CHANGE PEN (COLOR TYPE=  3), THEN PRESS ENTER"};
  std::vector<std::string> seen;
  for (const auto& l : lines())
    if (l.rfind("CHANGE PEN", 0) == 0) seen.push_back(l);
  EXPECT_EQ(seen, prompts);
  EXPECT_EQ(DVSTATE.LCOLOR, 6);
  EXPECT_EQ(PLOTCOM.LASTPROMPT, 3);
}

TEST_F(PensTest, ColoursOffLeavePensAloneButRestoreStillSetsColours) {
  PLOTCOM.LCOLOR = LFALSE;
  DVSETLCOL(PLWS, 5);
  const Codes codes = record([] {
    PLSETPEN(4);
    EXPECT_EQ(DVSTATE.LCOLOR, 5);
    PLRESTPEN(1);
  });
  EXPECT_EQ(codes, (Codes{201, 281, FPENDCODE}));
  EXPECT_EQ(DVSTATE.LCOLOR, 8);
  // The ignored PLSETPEN(4) did not count as a first selection.
  EXPECT_TRUE(isTrue(PLOTCOM.LFIRSTPEN));
}

TEST_F(PensTest, NumbersOutsideTheTablesAreIgnored) {
  DVSETLCOL(PLWS, 2);
  DVSETLTYPE(PLWS, 3);
  DVSETMARK(PLWS, 4);
  DVSETMSIZE(PLWS, 2);
  const DvState before = DVSTATE;
  const Codes codes = record([] {
    // The tables have ten places, so 11 and -11 lie just outside; INT32_MIN has no positive
    // counterpart and would overflow if its sign were simply turned.
    for (int i : {0, 11, -11, 1000, INT32_MIN}) {
      PLSETPEN(i);
      PLSETLTYPE(i);
      PLSETMARK(i);
      PLSETMSIZE(i);
    }
    // Markers and sizes have no temporary form, so a negative number within the range is ignored
    // too.
    PLSETMARK(-1);
    PLSETMSIZE(-1);
  });
  EXPECT_EQ(codes, (Codes{FPENDCODE}));
  EXPECT_EQ(DVSTATE.LCOLOR, before.LCOLOR);
  EXPECT_EQ(DVSTATE.LTYPE, before.LTYPE);
  EXPECT_EQ(DVSTATE.MTYPE, before.MTYPE);
  EXPECT_EQ(DVSTATE.MSIZE, before.MSIZE);
  EXPECT_TRUE(isTrue(PLOTCOM.LFIRSTPEN));
  EXPECT_EQ(PLOTCOM.PENLAST[0], 1);
}

TEST_F(PensTest, MarkerSizesByNumber) {
  struct Case { int number; std::int32_t size; };
  // Number n reads place n - 1, so this changes size number 3.
  PLOTCOM.MSTAB[2] = 2167;  // as PSET PMHI 3 3 would set it
  const Case cases[] = {{1, 12}, {2, 17}, {3, 14}, {4, 12}, {10, 12}};
  for (const auto& c : cases) {
    PLSETMSIZE(c.number);
    EXPECT_EQ(DVSTATE.MSIZE, c.size) << c.number;
  }
}
