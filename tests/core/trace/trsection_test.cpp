// The trace section submenu: the section along a picked path, its menu and its drawing.
#include <algorithm>

#include "core/trace/trsection.h"
#include "core/trace/trwindows.h"
#include "section_fixture.h"

using namespace core;

namespace {

const std::string kBanner1 =
    "\\\\\\  Module=TRACE               Level=2    Routine=SECTION INPUT     ///";

int countOf(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

}  // namespace

class TraceSectionTest : public SectionTest {
 protected:
  void SetUp() override {
    SectionTest::SetUp();
    aquifer({});
    path();
  }
  // A bent path of three points: (0, 0), (6, 8), (6, 18), 10 apart.
  void path() {
    SectData& s = SECTDATA;
    s.N = 3;
    const float x[] = {0, 6, 6}, y[] = {0, 8, 18}, d[] = {0, 10, 20};
    std::copy_n(x, 3, s.S);
    std::copy_n(y, 3, s.B);
    std::copy_n(d, 3, s.D);
  }
  // The submenu on these lines; false when it ran out of lines.
  bool menu(std::initializer_list<std::string> lines, int first = 1, int last = 1,
            LOGICAL mirror = LFALSE) {
    for (const auto& l : lines) host().script.push_back(l);
    host().clearOutput();
    host().stopRequested = false;
    try {
      TRSECTIONMENU(first, last, mirror, plotted_, returned_);
    } catch (const host::EndOfInput&) {
      return false;
    }
    return true;
  }
  LOGICAL plotted_ = LFALSE, returned_ = LFALSE;
};

// S becomes the distance along the path, B the base of the last layer; the window spans the
// path and the range with a margin of 1 % (layer from -3 to 7).
TEST_F(TraceSectionTest, ComputesAlongThePath) {
  ASSERT_TRUE(menu({"plot"}));
  const SectData& s = SECTDATA;
  EXPECT_EQ(std::vector<float>(s.S, s.S + 3), (std::vector<float>{0, 10, 20}));
  EXPECT_EQ(std::vector<float>(s.B, s.B + 3), (std::vector<float>{-3, -3, -3}));
  EXPECT_EQ(s.V[0][1], 7.0f);
  EXPECT_EQ(s.W[0][2], -3.0f);
  EXPECT_EQ(window(), (std::vector<float>{0, -3.1f, 20, 7.1f}));
  EXPECT_EQ(countOf(host().console, "MIN VAL AND MAX VAL :  -0.300000E+01  0.700000E+01"), 1);
  // The banner follows the computation; the first pass writes none of its own.
  EXPECT_EQ(countOf(host().console, kBanner1), 1);
  EXPECT_TRUE(isTrue(plotted_));
  EXPECT_FALSE(isTrue(returned_));
  EXPECT_TRUE(host().sectionMode);
}

TEST_F(TraceSectionTest, PlotDrawsBottomSurfaceAndBase) {
  menu({"plot"});
  auto lines = polylines(host().drawing);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (Polyline{{0, -3}, {10, -3}, {20, -3}}));
  EXPECT_EQ(lines[1], (Polyline{{0, 7}, {10, 7}, {20, 7}}));
  EXPECT_EQ(lines[2], lines[0]);
  EXPECT_EQ(SECTDATA.NX, 3);
  // LOWB OFF leaves the bottom and the surface; a mirrored path is drawn from its end.
  path();
  menu({"lowb off", "plot"}, 1, 1, LTRUE);
  lines = polylines(host().drawing);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], (Polyline{{20, 7}, {10, 7}, {0, 7}}));
}

// The layers from LA down to LB are computed, and drawn from the larger number down.
TEST_F(TraceSectionTest, ReversedLayerRange) {
  for (int k = 1; k <= 3; ++k) std::fill_n(SECTDATA.W[k - 1], 3, -999.0f);
  menu({"plot"}, 2, 1);
  EXPECT_EQ(SECTDATA.W[0][0], -3.0f);
  EXPECT_NE(SECTDATA.W[1][0], -999.0f);
  EXPECT_EQ(SECTDATA.W[2][0], -999.0f);
  const auto lines = polylines(host().drawing);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3][0].second, 7.0f);   // layer 1 surface after both curves of layer 2
  EXPECT_EQ(lines[4][0].second, -3.0f);
}

TEST_F(TraceSectionTest, VfacRescalesWithoutW) {
  menu({"vfac 2", "plot"});
  EXPECT_EQ(window(), (std::vector<float>{0, -6.2f, 20, 14.2f}));
  path();
  SECTDATA.VFAC = 1;
  menu({"vfac 2 x", "plot"});
  EXPECT_EQ(SECTDATA.VFAC, 2.0f);
  EXPECT_EQ(window(), (std::vector<float>{0, -3.1f, 20, 7.1f}));
}

// RETU returns with both flags; a RETU that the GUI replays with neither and keeps the
// recompute flag, so the next entry does not compute and its first pass writes no banner.
TEST_F(TraceSectionTest, ReturnAndReplayedReturn) {
  ASSERT_TRUE(menu({"retu"}));
  EXPECT_TRUE(isTrue(plotted_));
  EXPECT_TRUE(isTrue(returned_));
  EXPECT_TRUE(isTrue(TRSECTMENU.LRECOMPUTE));

  path();
  host().replay = true;
  ASSERT_TRUE(menu({"retu"}));
  EXPECT_FALSE(isTrue(plotted_));
  EXPECT_FALSE(isTrue(returned_));
  EXPECT_FALSE(isTrue(TRSECTMENU.LRECOMPUTE));
  host().replay = false;

  menu({"vfac"});
  EXPECT_EQ(host().console.front(), "vfac");
  EXPECT_EQ(countOf(host().console, kBanner1), 1);  // after the VFAC line only
  EXPECT_EQ(SECTDATA.S[1], 10.0f);
}

// After PLOT the next entry computes again, from the refilled path.
TEST_F(TraceSectionTest, ReentryRecomputes) {
  menu({"plot"});
  path();
  SECTDATA.D[2] = 30;
  menu({"plot"});
  EXPECT_EQ(SECTDATA.S[2], 30.0f);
  EXPECT_EQ(GRIDWIN.X2, 30.0f);
  EXPECT_EQ(SECTDATA.N, 3);
}

TEST_F(TraceSectionTest, MessagesOfBadLines) {
  menu({"wind 1 2", "bogus", "lowb maybe"});
  EXPECT_EQ(host().errors, (std::vector<std::string>{kSecMissing.data(), kSecIllegal.data(),
                                                     kSecIllegal.data()}));
}
