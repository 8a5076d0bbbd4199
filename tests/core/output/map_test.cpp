/*
 * Tests the MAP menu and the plotting of a map made of curves and point series. Scripted commands
 * go through MAP(), which changes the shared table MPCOM, and MPPLOT turns that table into drawing
 * operations that the host records. COORD holds the x and y values of the items one after another,
 * while ITEMS holds a point count for each item, positive for a curve and negative for a point
 * series. Map files are built here byte by byte, so reading and saving are checked against the
 * layout itself.
 */
#include "core/output/map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/output/device.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotwin.h"
#include "core/shell/modelstate.h"
#include "core/shell/units.h"
#include "plot_fixture.h"

using namespace core;
using Kind = host::DrawOp::Kind;

namespace {

// A map file built from the layout: 4-byte items in 25,600-byte records framed by their length.
struct MapFile {
  // Plain items without padding or record lengths; bytes() adds both.
  std::string items;
  // Returns the object itself, so calls can be chained in file order.
  MapFile& i4(std::int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    items.append(b, 4);
    return *this;
  }
  MapFile& r4(float v) {
    // Carries the bit pattern of the float over unchanged; a conversion would store a rounded
    // whole number.
    std::int32_t i;
    std::memcpy(&i, &v, 4);
    return i4(i);
  }
  std::string bytes() const {
    std::string padded = items;
    // Rounds up to whole records: the 20 items of smallMap are 80 bytes and become 25600, while an
    // empty file stays empty.
    padded.resize((padded.size() + 25599) / 25600 * 25600, '\0');
    // The length 4 must be given, since the text starts with a zero byte and would otherwise end
    // at once. Read with the low byte first it is 0x6400 = 25600.
    const std::string frame("\x00\x64\x00\x00", 4);  // 25600
    std::string out;
    for (std::size_t pos = 0; pos < padded.size(); pos += 25600)
      out += frame + padded.substr(pos, 25600) + frame;
    return out;
  }
};

// Window (-5, -5, 20, 20), a curve of three points and a point series of two.
MapFile smallMap() {
  MapFile f;
  for (float v : {-5.0f, -5.0f, 20.0f, 20.0f}) f.r4(v);
  // Ten coordinate values, one curve, one point series, two items in total.
  f.i4(10).i4(1).i4(1).i4(2);
  for (float v : {0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 10.0f, 5.0f, 5.0f, 6.0f, 6.0f}) f.r4(v);
  // Three pairs belong to the curve and the next two to the series; 3 + 2 pairs match the ten
  // values announced above.
  f.i4(3).i4(-2);
  return f;
}

struct Op {
  Kind kind;
  double x, y;
  // Lets whole lists of operations be compared, with exact coordinates.
  bool operator==(const Op&) const = default;
};

}  // namespace

class MapTest : public PlotTest {
 protected:
  // The lines must end with RETU, which leaves the menu. MPCOM is not reset between calls, so one
  // test can build up a map in several runs.
  void runMap(std::initializer_list<std::string> lines) {
    script(lines);
    MAP();
  }
  // The map drawn on an open plot: moves, lines and markers in order.
  std::vector<Op> drawnMap() {
    DRAWIN();
    // Opening the plot records operations of its own, which must not count as part of the map.
    host().drawing.clear();
    MPPLOT();
    std::vector<Op> out;
    for (const auto& op : host().drawing)
      if (op.kind == Kind::Move || op.kind == Kind::Draw || op.kind == Kind::Marker)
        out.push_back({op.kind, op.x, op.y});
    return out;
  }
  // Copies only the NITEMS places in use, not the whole table.
  std::vector<std::int32_t> items() const {
    return {MPCOM.ITEMS, MPCOM.ITEMS + MPCOM.NITEMS};
  }
  std::vector<float> coords() const { return {MPCOM.COORD, MPCOM.COORD + MPCOM.NCOORD}; }
  int count(const std::string& line) {
    int n = 0;
    for (const auto& l : host().console) n += l == line;
    return n;
  }
};

TEST_F(MapTest, EntryBuildsCurvesAndPointSeries) {
  // A letter ends the entry and is the next command; bad numbers are refused, short lines add
  // the origin.
  runMap({"CURV", "0 0", "10 0", "10 10", "POIN", "5 5", "6 x", "6 6", "curv", "", "7", "RETU"});
  // "6 x" is refused with a message, yet the entry goes on, so "6 6" becomes the second point of
  // the series.
  EXPECT_EQ(items(), (std::vector<std::int32_t>{3, -2, 2}));
  EXPECT_EQ(coords(), (std::vector<float>{0, 0, 10, 0, 10, 10, 5, 5, 6, 6, 0, 0, 0, 0}));
  EXPECT_EQ(MPCOM.NCURVES, 2);
  EXPECT_EQ(MPCOM.NPOINTSERIES, 1);
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++ILLEGAL COMMAND IN MAP+++"}));
  EXPECT_EQ(count("\\\\\\  Module=MAP                 Level=1    Routine=INPUT POINTS      ///"),
            4);
  EXPECT_EQ(host().menuPath, "map#");
}

TEST_F(MapTest, EntryTakesTheWorldWindowAndWindCommandsFollowIt) {
  // Set before MAP is entered, so the first MAPW shows it; the second MAPW shows the window given
  // by WIND inside the menu.
  PLSETWINDOW(1, 2, 3, 4);
  runMap({"MAPW", "WIND 0 0 100 50", "MAPW", "RETU"});
  EXPECT_EQ(count("X1,Y1,X2,Y2=  0.100000E+01  0.200000E+01  0.300000E+01  0.400000E+01"), 1);
  EXPECT_EQ(count("X1,Y1,X2,Y2=  0.000000E+00  0.000000E+00  0.100000E+03  0.500000E+02"), 1);
}

TEST_F(MapTest, PlotSwitchAndBadCommands) {
  runMap({"PLOT ON", "RETU"});
  EXPECT_TRUE(isTrue(MPCOM.LPLOT));
  // A missing parameter has its own message, whereas an unknown word after PLOT is reported like
  // an unknown command.
  runMap({"PLOT", "PLOT SOMETIMES", "XYZ", "PLOT OFF", "RETU"});
  EXPECT_FALSE(isTrue(MPCOM.LPLOT));
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++ILLEGAL OR MISSING PARAMETERS IN MAP+++",
                                                "+++ILLEGAL COMMAND IN MAP+++",
                                                "+++ILLEGAL COMMAND IN MAP+++"}));
}

TEST_F(MapTest, DrawsCurvesAsLinesAndPointSeriesAsMarkers) {
  runMap({"CURV", "0 0", "10 0", "10 10", "POIN", "5 5", "6 6", "PLOT ON", "RETU"});
  const std::vector<Op> expected{{Kind::Move, 0, 0},    {Kind::Draw, 10, 0},
                                 {Kind::Draw, 10, 10},  {Kind::Marker, 5, 5},
                                 {Kind::Marker, 6, 6}};
  EXPECT_EQ(drawnMap(), expected);
  const PlotCom& p = PLOTCOM;
  // Curves use the fourth entry of the colour and line type tables, markers the second entry of
  // the symbol and size tables.
  EXPECT_EQ(PLOTCOM.PENLAST[0], p.COLTAB[3]);
  EXPECT_EQ(DVSTATE.LTYPE, p.LTTAB[3]);
  // The host still holds the full log of drawnMap(), including the symbol and size that Op leaves
  // out.
  for (const auto& op : host().drawing) {
    if (op.kind != Kind::Marker) continue;
    EXPECT_EQ(op.symbol, DVMARKSYMBOL(p.MKTAB[1]));
    EXPECT_EQ(op.i, DVMARKSIZE(p.MSTAB[1]));
  }
}

TEST_F(MapTest, NothingDrawnWhenOffEmptyOrWithoutWindow) {
  runMap({"CURV", "0 0", "1 1", "RETU"});
  EXPECT_TRUE(drawnMap().empty());  // switch off
  runMap({"RESE", "PLOT ON", "RETU"});
  EXPECT_TRUE(drawnMap().empty());  // no items
  EXPECT_TRUE(errors().empty());

  runMap({"CURV", "0 0", "1 1", "RETU"});
  host().drawing.clear();
  // Items exist again and the switch is still on from the run before, so only the zero scale can
  // stop the plot. It counts as a missing window and is reported.
  GRIDWIN.PLSCALE = 0.0f;
  MPPLOT();
  EXPECT_TRUE(host().drawing.empty());
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++MISSING WINDOW PARAMETERS IN MAP PLOT+++"}));
}

TEST_F(MapTest, FileFromTheLayoutIsReadDrawnAndSavedBack) {
  const std::string golden = smallMap().bytes();
  writeFile("small.map", golden);
  // PLOT ON is given after READ, because reading a map does not turn the plot on.
  runMap({"READ", "small.map", "PLOT ON", "MAPW", "SAVE", "copy.map", "RETU"});
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(items(), (std::vector<std::int32_t>{3, -2}));
  EXPECT_EQ(MPCOM.NCURVES, 1);
  EXPECT_EQ(MPCOM.NPOINTSERIES, 1);
  EXPECT_EQ(count("X1,Y1,X2,Y2= -0.500000E+01 -0.500000E+01  0.200000E+02  0.200000E+02"), 1);
  // Byte for byte, so the zero padding and the record lengths must match as well.
  EXPECT_EQ(readFile("copy.map"), golden);
  const std::vector<Op> expected{{Kind::Move, 0, 0},    {Kind::Draw, 10, 0},
                                 {Kind::Draw, 10, 10},  {Kind::Marker, 5, 5},
                                 {Kind::Marker, 6, 6}};
  EXPECT_EQ(drawnMap(), expected);
  // Both the read and the save have given their temporary unit back.
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
}

TEST_F(MapTest, SaveResetReadRestoresTheMapWithThePlotOff) {
  runMap({"CURV", "1 2", "3 4", "POIN", "-1 -2", "PLOT ON", "SAVE", "m.map", "RESE", "MAPW",
          "READ", "m.map", "RETU"});
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(items(), (std::vector<std::int32_t>{2, -1}));
  EXPECT_EQ(coords(), (std::vector<float>{1, 2, 3, 4, -1, -2}));
  // The switch was on before SAVE, but neither the reset nor the read brings it back.
  EXPECT_FALSE(isTrue(MPCOM.LPLOT));
}

TEST_F(MapTest, MaximaAreShownOnTheOutputChannel) {
  runMap({"MAXI", "RETU"});
  EXPECT_EQ(count("MAXIMUM NUMBER OF COORDINATES:    10000"), 1);
  EXPECT_EQ(count("MAXIMUM NUMBER OF ITEMS      :     5000"), 1);
}

TEST_F(MapTest, FullItemTableRefusesANewItem) {
  // Raising the counters is enough to make the table look full; the curve count is raised too, so
  // that it agrees with the number of items.
  MPCOM.NITEMS = MPMAXITEMS;
  MPCOM.NCURVES = MPMAXITEMS;
  runMap({"CURV", "RETU"});
  EXPECT_EQ(MPCOM.NITEMS, MPMAXITEMS);
  EXPECT_EQ(MPCOM.NCURVES, MPMAXITEMS);
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"+++MAXIMUM NUMBER OF ITEMS (=CURVES + POINT SERIES) EXCEEDED;",
                                      "THE MAXIMUM IS   5000+++"}));
}

TEST_F(MapTest, FullCoordinateTableRefusesThePointAndEndsTheEntry) {
  // One curve with one point less than the maximum leaves room for exactly one pair: "1 2" fills
  // the last two places and "3 4" no longer fits.
  MPCOM.NITEMS = MPCOM.NCURVES = 1;
  MPCOM.ITEMS[0] = MPMAXPOINTS - 1;
  MPCOM.NCOORD = MPMAXCOORD - 2;
  // "3 4" is refused; the entry is over, so "5 6" is read as a command.
  runMap({"POIN", "1 2", "3 4", "5 6", "RETU"});
  // The new series stays in the map with the single point it accepted.
  EXPECT_EQ(items(), (std::vector<std::int32_t>{MPMAXPOINTS - 1, -1}));
  EXPECT_EQ(MPCOM.NCOORD, MPMAXCOORD);
  EXPECT_EQ(MPCOM.COORD[MPMAXCOORD - 1], 2.0f);
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"+++MAXIMUM NUMBER OF COORDINATE PAIRS EXCEEDED, THE MAXIMUM IS",
                                      " 10000+++", "+++ILLEGAL COMMAND IN MAP+++"}));
}

TEST_F(MapTest, BadFilesAreRefusedAndLeaveTheMapAsItWas) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> errors;
  };
  const std::string readError = "+++I/O ERROR IN READING MAP+++";
  // Builds the start of a file: four window values, then the counts of coordinates, curves, point
  // series and items.
  auto header = [](std::int32_t ncoord, std::int32_t ncurv, std::int32_t npoin, std::int32_t n) {
    MapFile f;
    for (int k = 0; k < 4; ++k) f.r4(1.0f);
    return f.i4(ncoord).i4(ncurv).i4(npoin).i4(n);
  };
  // One item above the limit of 5000; the header alone is enough for the refusal.
  MapFile tooManyItems = header(0, 5001, 0, 5001);
  MapFile mismatch = header(4, 1, 0, 1);  // the curve claims 3 points, 2 are stored
  // Four values are two pairs, but the item says three.
  mismatch.r4(7).r4(7).r4(8).r4(8).i4(3);
  MapFile counts = header(0, 1, 1, 1);    // curves plus point series differ from the items
  MapFile longRecord;                     // items straddle into a second record that is missing
  longRecord = header(MPMAXCOORD, 1, 0, 1);
  for (int k = 0; k < MPMAXCOORD; ++k) longRecord.r4(0);
  longRecord.i4(MPMAXPOINTS);
  std::string cut = longRecord.bytes();
  // Keeps 4 + 25600 + 4 bytes, exactly the first framed record, so the read runs out of data
  // inside the coordinates.
  cut.resize(25608);
  const std::vector<Case> cases{
      {"empty file", "", {readError}},
      {"too many coordinates",
       header(MPMAXCOORD + 2, 1, 0, 1).bytes(),
       {"+++MAXIMUM NUMBER OF COORDINATE PAIRS EXCEEDED, THE MAXIMUM IS", " 10000+++", readError}},
      {"too many items",
       tooManyItems.bytes(),
       {"+++MAXIMUM NUMBER OF ITEMS (=CURVES + POINT SERIES) EXCEEDED;", "THE MAXIMUM IS   5000+++",
        readError}},
      {"negative count", header(-2, 0, 0, 0).bytes(), {readError}},
      {"items and coordinates disagree", mismatch.bytes(), {readError}},
      {"curve and series counts disagree", counts.bytes(), {readError}},
      {"cut short", cut, {readError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MPRESET();
    // Puts a small map in place, so that a refused read which had already overwritten something
    // would show.
    runMap({"CURV", "1 1", "2 2", "RETU"});
    // Held on the heap and compared as a block, which covers the counters, the switch and the
    // unused table places.
    const auto before = std::make_unique<MpCom>(MPCOM);
    // Only the messages of the READ below may remain for the comparison.
    host().clearOutput();
    writeFile("bad.map", c.bytes);
    runMap({"READ", "bad.map", "RETU"});
    EXPECT_EQ(errors(), c.errors);
    EXPECT_EQ(std::memcmp(before.get(), &MPCOM, sizeof(MpCom)), 0);
    EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
  }
}

TEST_F(MapTest, AbortedFilePromptsChangeNothing) {
  runMap({"CURV", "1 1", "RETU"});
  const auto before = std::make_unique<MpCom>(MPCOM);
  // R and RET answer the file name prompts and give up the command without a message; the final
  // RETU leaves the menu.
  runMap({"READ", "R", "SAVE", "RET", "RETU"});
  EXPECT_EQ(std::memcmp(before.get(), &MPCOM, sizeof(MpCom)), 0);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
}

TEST_F(MapTest, ModelResetEmptiesTheMap) {
  runMap({"CURV", "1 1", "2 2", "PLOT ON", "RETU"});
  RESETALL();
  EXPECT_EQ(MPCOM.NITEMS, 0);
  EXPECT_EQ(MPCOM.NCOORD, 0);
  EXPECT_FALSE(isTrue(MPCOM.LPLOT));
  EXPECT_TRUE(drawnMap().empty());
}
