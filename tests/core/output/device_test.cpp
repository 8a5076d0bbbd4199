/*
 * Drives the plot device through the DV calls and the PL calls above them, and checks what they
 * leave in two places: the global DVSTATE and GRIDDEF blocks, and the list of drawing operations
 * the host keeps. DRAWIN comes first where a test needs a loaded colour map, since colour numbers
 * pass through that map before they reach the canvas. Tests that count operations call clearOutput
 * just before the step under test, so that set-up operations do not enter the count.
 */
#include "core/output/device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "plot_fixture.h"

using namespace core;

class DeviceTest : public PlotTest {
 protected:
  static std::vector<std::int32_t> colorMap() {
    return {std::begin(DVSTATE.COLMAP), std::end(DVSTATE.COLMAP)};
  }
};

TEST_F(DeviceTest, OpeningFollowsThePaletteOnlyWithColours) {
  DRAWIN();
  EXPECT_EQ(colorMap(), (std::vector<std::int32_t>{8, 5, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Device state loaded from the record as it stands; the text colour goes to the canvas.
  EXPECT_EQ(DVSTATE.LCOLOR, 1);
  EXPECT_EQ(DVSTATE.MSIZE, 12);  // marker-size table entry 1
  EXPECT_EQ(DVSTATE.MTYPE, 1);   // marker table entry 1
  ASSERT_FALSE(host().drawing.empty());
  EXPECT_EQ(host().drawing.front().kind, host::DrawOp::Color);
  EXPECT_EQ(host().drawing.front().i, 1);

  // The second DRAWIN must replace what the first left: entries 1 to 3 change from 8, 5, 3 to 3,
  // 1, 2, while 4 to 10 hold their own number either way.
  PLOTCOM.LCOLOR = LFALSE;
  DRAWIN();
  EXPECT_EQ(colorMap(), (std::vector<std::int32_t>{3, 1, 2, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(DeviceTest, ColourClassesGiveCanvasCodes) {
  struct Case { std::int32_t rgb[3]; int code; };
  const Case cases[] = {
      // The four palettes.
      {{600, 600, 0}, 6},      {{600, 0, 0}, 12},       {{0, 600, 0}, 2},
      {{1000, 1000, 400}, 14}, {{1000, 400, 400}, 4},   {{400, 1000, 400}, 10},
      {{600, 600, 600}, 8},    {{600, 0, 600}, 5},      {{0, 600, 600}, 3},
      {{1000, 1000, 1000}, 15}, {{1000, 400, 1000}, 13}, {{400, 1000, 1000}, 11},
      // Class bounds 333/334, 500/501, 750/751 and no match.
      {{501, 750, 333}, 6},    {{751, 1000, 334}, 14},  {{500, 500, 500}, 1},
      {{750, 334, 333}, 1},
  };
  for (const auto& c : cases) {
    std::int32_t out[3] = {};
    // Index 4 counts from one, so the code lands in COLMAP[3]. A bound shows in pairs: {501, 750,
    // 333} still gives 6 like {600, 600, 0}, while {750, 334, 333} mixes the classes of two
    // palettes and falls back to 1.
    DVCOLCLASS(PLWS, 4, c.rgb, out);
    EXPECT_EQ(DVSTATE.COLMAP[3], c.code) << c.rgb[0] << ' ' << c.rgb[1] << ' ' << c.rgb[2];
    EXPECT_EQ(out[2], c.rgb[2]);
  }
  // An index outside the map sets nothing.
  const auto before = colorMap();
  const std::int32_t rgb[3] = {600, 0, 0};
  std::int32_t out[3];
  DVCOLCLASS(PLWS, 0, rgb, out);
  DVCOLCLASS(PLWS, 11, rgb, out);
  EXPECT_EQ(colorMap(), before);
}

TEST_F(DeviceTest, MarkersReachTheCanvasWithSymbolSizeAndColour) {
  DRAWIN();
  // Colour 2 is looked up in the map DRAWIN loaded, where entry 2 is 5; hence the 5 expected from
  // the canvas.
  DVSETMCOL(PLWS, 2);
  struct Case { int type; int sizeCode; char symbol; int size; };
  const Case cases[] = {{1, 1, 'o', 12}, {2, 2, '+', 17}, {3, 3, 'x', 10}, {4, 0, '#', 14},
                        {5, 5, '*', 14}, {6, 4, 'D', 14}, {7, 1, 'T', 12}, {8, 1, 'Q', 12},
                        {9, 1, '?', 12}, {0, 1, '?', 12}};
  for (const auto& c : cases) {
    host().clearOutput();
    DVSETMARK(PLWS, c.type);
    DVSETMSIZE(PLWS, c.sizeCode);
    const float p[2] = {1.5f, -2.25f};
    PLMOVEDRAW(p, PLMARK);
    ASSERT_EQ(host().drawing.size(), 2u);
    EXPECT_EQ(host().drawing[0].kind, host::DrawOp::Color);
    EXPECT_EQ(host().drawing[0].i, 5);
    const auto& m = host().drawing[1];
    EXPECT_EQ(m.kind, host::DrawOp::Marker);
    EXPECT_EQ(m.symbol, c.symbol) << c.type;
    EXPECT_EQ(m.i, c.size) << c.sizeCode;
    EXPECT_EQ(m.x, 1.5);
    EXPECT_EQ(m.y, -2.25);
  }
}

TEST_F(DeviceTest, PolylineDrawsConnectedSegmentsInTheLineColour) {
  DRAWIN();
  PLSETPEN(4);
  host().clearOutput();
  const float pts[4][2] = {{0, 0}, {1e6f, 0}, {0, 3}, {0, 0}};
  PLMOVEDRAW(pts[0], PLMOVE);
  for (int k = 1; k < 4; ++k) PLMOVEDRAW(pts[k], PLDRAW);
  PLMOVEDRAW(pts[1], 2);  // no such mode: nothing
  const auto& d = host().drawing;
  // One move, then a colour and a draw for each of three segments: 1 + 3 * 2 = 7. The colour is
  // sent again before each segment, and the call with mode 2 adds nothing.
  ASSERT_EQ(d.size(), 7u);
  EXPECT_EQ(d[0].kind, host::DrawOp::Move);
  for (int k = 1; k < 7; k += 2) {
    EXPECT_EQ(d[k].kind, host::DrawOp::Color);
    EXPECT_EQ(d[k].i, 4);
    EXPECT_EQ(d[k + 1].kind, host::DrawOp::Draw);
  }
  EXPECT_EQ(d[2].x, 1e6);  // far outside the window, unchanged

  host().clearOutput();
  const float c[2] = {0, 0};
  PLCIRCLE(c, 10.0f);
  ASSERT_EQ(host().drawing.size(), 1u);
  EXPECT_EQ(host().drawing[0].kind, host::DrawOp::Circle);
  EXPECT_EQ(host().drawing[0].r, 10.0);
}

TEST_F(DeviceTest, ClearSetsAttributesToMinusOneOnce) {
  DRAWIN();
  DVSETLCOL(PLWS, 3);
  DVCLEAR(PLWS);
  EXPECT_EQ(DVSTATE.LCOLOR, -1);
  EXPECT_EQ(DVSTATE.OPEN, -1);
  // LCOLOR is already -1, so only a planted value can show whether a second clear writes.
  DVSTATE.LCOLOR = 7;  // a cleared device is not cleared again
  DVCLEAR(PLWS);
  EXPECT_EQ(DVSTATE.LCOLOR, 7);
  // Colour values outside the map are ignored.
  DVSETLCOL(PLWS, 0);
  DVSETMCOL(PLWS, 11);
  DVSETTCOL(PLWS, -3);
  EXPECT_EQ(DVSTATE.LCOLOR, 7);
  EXPECT_EQ(DVSTATE.MCOLOR, -1);
  EXPECT_EQ(DVSTATE.TCOLOR, -1);
  PLSETLINESTYLE(6);
  EXPECT_EQ(DVSTATE.LTYPE, 6);
}

TEST_F(DeviceTest, DeviceWindowFollowsTheDisplayShape) {
  struct Case { int w, h; std::int32_t p, q, nx, ny; };
  // The longer side gets 32767 and the shorter its share with the fraction dropped: 32767 * 850 /
  // 1100 = 25319.95 gives 25319.
  const Case cases[] = {
      {800, 800, 32767, 32767, 32767, 32767},
      {1100, 850, 32767, 25319, 32767, 25319},
      {850, 1100, 25319, 32767, 25319, 32767},
      {0, 0, 32767, 32767, 32767, 32767},  // no size reported: square
  };
  for (const auto& c : cases) {
    host().canvasWidth = c.w;
    host().canvasHeight = c.h;
    // Reset so that the sizes of the previous case cannot pass for the result of this one.
    GRIDDEF.NXDEV = GRIDDEF.NYDEV = 32767;
    std::int32_t out[DVOUTWORDS] = {};
    DVOPEN(PLWS, PLOTCOM.DEVREC, out);
    EXPECT_EQ(out[DVOUT_XEXTENT - 1], c.p) << c.w << 'x' << c.h;
    EXPECT_EQ(out[DVOUT_YEXTENT - 1], c.q) << c.w << 'x' << c.h;
    DRAWIN();
    EXPECT_EQ(GRIDDEF.NXDEV, c.nx) << c.w << 'x' << c.h;
    EXPECT_EQ(GRIDDEF.NYDEV, c.ny) << c.w << 'x' << c.h;
  }
}

TEST_F(DeviceTest, CanvasCellsFromDisplayAndCanvasSize) {
  host().canvasWidth = 1100;
  host().canvasHeight = 850;
  DRAWIN();
  std::int32_t out[DVOUTWORDS] = {};
  DVCANVAS(PLWS, 0, 0, out);
  // Seven words are compared, from out[1] on; the last two are the extents of the 1100 by 850
  // display.
  EXPECT_EQ((std::vector<std::int32_t>(out + 1, out + 8)),
            (std::vector<std::int32_t>{1, 1, 1, 1, 1, 32767, 25319}));
}
