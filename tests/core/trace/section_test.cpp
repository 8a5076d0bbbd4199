// The SECTION module: points, curve tables and windows from commands, the drawing of PLOT and
// the way back to the plan view.
#include <algorithm>
#include <cmath>

#include "core/output/gridstore.h"
#include "core/shell/format.h"
#include "section_fixture.h"

using namespace core;

namespace {

int countOf(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// A point function that marks each slot with its layer and plan x.
float layerPlusX(int layer, const cfloat& z) { return 1000.0f * layer + z.real(); }

}  // namespace

// Uniform flow Q0 = 1 along x in one confined layer (kH = 100): the head falls by Q0 CX / (kH)
// per unit of S along any section line.
TEST_F(SectionTest, HeadOfUniformFlowIsLinearAlongTheLine) {
  aquifer({"give", "unif 1 0", "retu"});
  const struct {
    const char* line;
    float cx;
  } lines[] = {{"sect -50 0 50 0", 1.0f}, {"sect -30 -40 30 40", 0.6f}, {"sect 40 5 -40 5", -1.0f}};
  for (const auto& c : lines) {
    section({c.line, "comp 41"});
    const SectData& s = SECTDATA;
    ASSERT_EQ(s.N, 41);
    EXPECT_FLOAT_EQ(s.CX, c.cx) << c.line;
    const float slope = -1.0f * c.cx / 100.0f;
    for (int i = 1; i < s.N; ++i) {
      const float expected = s.V[0][0] + slope * s.S[i];
      EXPECT_NEAR(s.V[0][i], expected, 1e-5f * std::abs(expected)) << c.line << " point " << i;
    }
    EXPECT_FLOAT_EQ(s.S[40], s.L);
  }
}

// With a well every curve value is the head at the point of the line that S measures.
TEST_F(SectionTest, CurveValuesAreTheHeadAlongTheLine) {
  aquifer({"give", "unif 1 0", "retu", "well", "give", "0 0 100 1", "retu"});
  section({"sect -15 3 15 -3", "comp 37"});
  const SectData& s = SECTDATA;
  ASSERT_EQ(s.N, 37);
  for (int i = 0; i < s.N; ++i) {
    const cfloat z(s.X1 + s.CX * s.S[i], s.Y1 + s.CY * s.S[i]);
    EXPECT_EQ(s.V[0][i], SPHEAD(1, z)) << i;
    EXPECT_EQ(s.B[i], 0.0f);
  }
}

// Every one of 5000 points of each of six layers has its own slot.
TEST_F(SectionTest, FiveThousandPointsFillSixLayers) {
  SECTDATA.N = 5000;
  SECTDATA.X1 = 0;
  SECTDATA.Y1 = 0;
  SECTDATA.X2 = 4999;
  SECTDATA.Y2 = 0;
  float maximum = 0, minimum = 0;
  SECCOMPUTE(1, 6, layerPlusX, layerPlusX, layerPlusX, layerPlusX, layerPlusX, layerPlusX,
             maximum, minimum, LFALSE, LFALSE, LFALSE, LFALSE);
  for (int k = 1; k <= 6; ++k)
    for (int i = 0; i < 5000; i += 499) EXPECT_FLOAT_EQ(SECTDATA.V[k - 1][i], 1000.0f * k + i);
  EXPECT_FLOAT_EQ(SECTDATA.V[5][4999], 6000.0f + 4999.0f);
  EXPECT_FLOAT_EQ(minimum, 0.0f);  // B is zero
  EXPECT_FLOAT_EQ(maximum, 6000.0f + 4999.0f);
}

TEST_F(SectionTest, PlotRightAfterEntryComputes500Points) {
  aquifer({"give", "unif 1 0", "retu"});
  section({"sect -50 0 50 0", "plot"});
  const SectData& s = SECTDATA;
  EXPECT_EQ(s.N, 500);
  EXPECT_EQ(s.NX, 500);
  EXPECT_EQ(s.NY, 500);
  EXPECT_EQ(console().find("MIN VAL"), std::string::npos);
  EXPECT_TRUE(host().sectionMode);
  EXPECT_TRUE(isTrue(SECSTATE.LCOMPUTED));
  // Base and top of the layout, then the head curve, all in the section set.
  const auto& ops = host().drawing;
  const auto clear = std::find_if(ops.rbegin(), ops.rend(), [](const host::DrawOp& o) {
    return o.kind == host::DrawOp::ClearSection;
  });
  ASSERT_NE(clear, ops.rend());
  const auto lines = polylines({clear.base(), ops.end()});
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) ASSERT_EQ(l.size(), 500u);
  EXPECT_FLOAT_EQ(lines[0][7].second, -3.0f);
  EXPECT_FLOAT_EQ(lines[1][7].second, 7.0f);
  EXPECT_FLOAT_EQ(lines[2][0].first, 0.0f);
  EXPECT_FLOAT_EQ(lines[2][499].first, 100.0f);
  EXPECT_FLOAT_EQ(lines[2][499].second, s.V[0][499]);
  EXPECT_EQ(window(), (std::vector<float>{0.0f, -3.0f, 100.0f, s.V[0][0]}));
}

TEST_F(SectionTest, LayerNumbersAreCheckedAndCopied) {
  const struct {
    const char* line;
    int lay1, lay2, messages;
  } cases[] = {{"laye 2", 2, 2, 0}, {"laye 3 1", 3, 1, 0}, {"laye 9", 6, 6, 2},
               {"laye 0 2", 1, 2, 1}, {"laye 4 -1", 4, 1, 1}};
  for (const auto& c : cases) {
    section({c.line});
    EXPECT_EQ(SECSTATE.LAY1, c.lay1) << c.line;
    EXPECT_EQ(SECSTATE.LAY2, c.lay2) << c.line;
    EXPECT_EQ(static_cast<int>(host().errors.size()), c.messages) << c.line;
  }
}

// With the range reversed COMP computes no layer and the layout draws nothing, but PLOT still
// draws the stored curves of layers 3, 2 and 1 in that order.
TEST_F(SectionTest, ReversedRangeDrawsOnlyTheStoredCurves) {
  aquifer({});
  for (int k = 1; k <= 3; ++k) std::fill_n(SECTDATA.V[k - 1], 5000, 100.0f * k);
  section({"laye 3 1", "comp 4", "plot"});
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(SECTDATA.V[k - 1][0], 100.0f * k);
  EXPECT_NE(console().find("MIN VAL AND MAX VAL :   0.100000E+26 -0.100000E+26"),
            std::string::npos);
  const auto lines = polylines(host().drawing);
  ASSERT_EQ(lines.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    ASSERT_EQ(lines[j].size(), 4u);
    EXPECT_FLOAT_EQ(lines[j][3].second, 100.0f * (3 - j));
  }
}

TEST_F(SectionTest, VfacRescalesOnlyWithW) {
  section({"wind 0 -10 100 10", "vfac 2"});
  EXPECT_EQ(SECTDATA.VFAC, 2.0f);
  EXPECT_EQ(window(), (std::vector<float>{0, -10, 100, 10}));
  section({"vfac 2 w"});
  EXPECT_EQ(window(), (std::vector<float>{0, -20, 100, 20}));
  // Later rescales scale the window of the first one.
  section({"wind 10 -1 50 1", "vfac 3 W"});
  EXPECT_EQ(window(), (std::vector<float>{0, -30, 100, 30}));
  section({"vfac 5 x"});
  EXPECT_EQ(SECTDATA.VFAC, 5.0f);
  EXPECT_EQ(window(), (std::vector<float>{0, -30, 100, 30}));
}

// The vertical range of a stream-function section (0 along y = 0 without elements) in a layer
// from -3 to 7, under the range switches.
TEST_F(SectionTest, RangeSwitches) {
  aquifer({});
  const struct {
    std::initializer_list<std::string> switches;
    float minimum, maximum;
  } cases[] = {
      {{"psi"}, -3, 7},
      {{"psi", "base off"}, 0, 7},
      {{"psi", "base on", "top off"}, -3, 0},
      {{"psi", "surf on"}, -3, 7},
      {{"psi", "surf off", "base off"}, 0, 0},
  };
  for (const auto& c : cases) {
    section(c.switches);
    section({"sect -50 0 50 0", "comp 5"});
    EXPECT_FLOAT_EQ(GRIDWIN.Y1, c.minimum) << *c.switches.begin();
    EXPECT_FLOAT_EQ(GRIDWIN.Y2, c.maximum);
  }
  EXPECT_TRUE(isTrue(LFGRKIND(GRIDDEF, GRKIND_PSI)));
  section({"surf"});
  EXPECT_TRUE(isTrue(LFGRKIND(GRIDDEF, GRKIND_SURF)));
  EXPECT_FALSE(isTrue(SECSTATE.LSURFRANGE));
}

// The surface switch adds the water table to the layout, the lower boundary switch the base of
// the base polygons.
TEST_F(SectionTest, LayoutFollowsItsSwitches) {
  aquifer({});
  const struct {
    std::initializer_list<std::string> switches;
    std::size_t lines;
  } cases[] = {{{}, 3}, {{"surf on"}, 4}, {{"lowb on"}, 5}, {{"top off", "base off"}, 3},
               {{"surf off", "lowb off"}, 1}};
  for (const auto& c : cases) {
    section(c.switches);
    section({"comp 6", "plot"});
    EXPECT_EQ(polylines(host().drawing).size(), c.lines);
  }
}

TEST_F(SectionTest, ZeroLengthLineIsRefused) {
  section({"sect 5 5 15 5", "sect 7 1 7 1"});
  EXPECT_EQ(host().errors, (std::vector<std::string>{kSecMissing.data()}));
  EXPECT_EQ(SECTDATA.X1, 5.0f);
  EXPECT_EQ(SECTDATA.X2, 15.0f);
  EXPECT_EQ(SECTDATA.L, 10.0f);
  // A bad number reads as 0: a line that then ends where it starts keeps the line too.
  section({"sect 0 0 0 x"});
  EXPECT_EQ(SECTDATA.X1, 5.0f);
  EXPECT_EQ(SECTDATA.Y2, 5.0f);
  section({"sect -3e30 0 3e30 0"});
  EXPECT_EQ(SECTDATA.X1, 5.0f);
  EXPECT_EQ(SECTDATA.L, 10.0f);
  // Otherwise the numbers read so far stay.
  section({"sect 1 2 x"});
  EXPECT_EQ((std::vector<float>{SECTDATA.X1, SECTDATA.Y1, SECTDATA.X2, SECTDATA.Y2}),
            (std::vector<float>{1, 2, 0, 5}));
}

TEST_F(SectionTest, ReturnRestoresThePlanView) {
  aquifer({});
  section({"sect -50 0 50 0", "plot"});
  ASSERT_TRUE(host().sectionMode);
  leave();
  EXPECT_FALSE(host().sectionMode);
  EXPECT_EQ(window(), (std::vector<float>{-100, -100, 100, 100}));
  const SectData& s = SECTDATA;
  EXPECT_EQ(s.N, 500);
  EXPECT_EQ(s.S[0], -100.0f);
  EXPECT_FLOAT_EQ(s.S[499], 100.0f);
  EXPECT_TRUE(isTrue(SECSTATE.LFIRSTENTRY));
  EXPECT_FALSE(isTrue(SECSTATE.LCOMPUTED));
}

// A RETU replayed by the GUI returns and leaves section mode, windows and flags alone, so the
// replayed path re-enters the module as it was and saves no plan window again.
TEST_F(SectionTest, ReplayedReturnLeavesTheSectionAlone) {
  aquifer({});
  section({"sect -50 0 50 0", "plot"});
  const auto shown = window();
  host().replay = true;
  leave();
  EXPECT_TRUE(host().sectionMode);
  EXPECT_EQ(window(), shown);
  EXPECT_TRUE(isTrue(SECSTATE.LCOMPUTED));
  section({"wind 1 2 3 4"});
  EXPECT_EQ(std::vector<float>(SECSTATE.PLANWIN, SECSTATE.PLANWIN + 4),
            (std::vector<float>{-100, -100, 100, 100}));
}

// A point count from a file may exceed the tables or be 1: RETU clamps it and spreads S only
// where there is a spacing.
TEST_F(SectionTest, ReturnClampsTheCountFromAFile) {
  section({});
  SECTDATA.N = 7000;
  leave();
  EXPECT_EQ(SECTDATA.N, 5000);
  EXPECT_EQ(countOf(host().console, "NUMBER OF INCREMENTS IS SET TO   5000"), 1);
  section({});
  SECTDATA.N = 1;
  leave();
  EXPECT_EQ(SECTDATA.S[0], -200.0f);
  EXPECT_TRUE(std::isfinite(SECTDATA.S[0]));
}

TEST_F(SectionTest, PlotResetRestoresTheTable) {
  SECTDATA.N = 77;
  SECTDATA.VFAC = 3;
  SECTDATA.X1 = 9;
  SECSETDEFAULTS();
  const SectData& s = SECTDATA;
  EXPECT_EQ((std::vector<float>{s.VFAC, s.X1, s.Y1, s.X2, s.Y2, s.L, s.CX, s.CY}),
            (std::vector<float>{1, -1, 0, 1, 0, 2, 1, 0}));
  EXPECT_EQ(s.N + s.NX + s.NY, 60);
}
