// The drawing helpers and the core's markers, counted in the canvas's core-layout layer at one
// world unit per pixel (a line layer needs a context).
#include <cmath>
#include <vector>

#include "core/shell/bridge.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/app/OrvikView.h"
#include "support/canvas_access.h"
#include "support/core_calls.h"
#include "support/gui_gpu_fixture.h"

using namespace aem;

namespace {

class Drawing : public GuiGpuTest {
 protected:
  void SetUp() override {
    GuiGpuTest::SetUp();
    app().graphics = &g_;
    g_.SetUnitsPerPixel(1.0);
    g_.BeginCoreLayout();
  }

  // The segments drawn since the last call, as (from, to) pairs.
  struct Segment {
    glm::vec3 a, b;
    double length() const { return std::hypot(b.x - a.x, b.y - a.y); }
  };
  std::vector<Segment> drawn() {
    const std::vector<glm::vec3> v = verticesOf(Layers::coreLayout(g_));
    std::vector<Segment> segments;
    for (std::size_t i = seen_; i + 1 < v.size(); i += 2) segments.push_back({v[i], v[i + 1]});
    seen_ = v.size();
    return segments;
  }
  // Largest distance of a drawn vertex from the centre along x or y.
  static double reach(const std::vector<Segment>& s, double cx, double cy) {
    double r = 0;
    for (const auto& seg : s)
      for (const glm::vec3& p : {seg.a, seg.b})
        r = std::max({r, std::abs(p.x - cx), std::abs(p.y - cy)});
    return r;
  }

  GraphicsWindow g_;
  std::size_t seen_ = 0;
};

TEST_F(Drawing, CirclesBySegmentCount) {
  Geometry_c::DrawCircle({5, 5}, 0.0);
  EXPECT_TRUE(drawn().empty());

  Geometry_c::DrawCircleWithSegments({0, 0}, 4.0, 2);  // fewer than 3: a triangle
  auto s = drawn();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s.back().b.x, 4.0, 1e-5);  // closed at the start
  EXPECT_NEAR(s.back().b.y, 0.0, 1e-5);

  // One segment per 2 pixels of arc: 31 for radius 10, none of them a sliver.
  Geometry_c::DrawCircle({0, 0}, 10.0);
  s = drawn();
  ASSERT_EQ(s.size(), 31u);
  for (const auto& seg : s) EXPECT_GT(seg.length(), 1.5);
  EXPECT_NEAR(reach(s, 0, 0), 10.0, 1e-5);

  // A disk of radius 4 is six diameters drawn with pen width 4; the width is put back.
  g_.SetPenWidth(2);
  Geometry_c::DrawDiskMarker({0, 0}, 8);
  s = drawn();
  ASSERT_EQ(s.size(), 6u);
  for (const auto& seg : s) EXPECT_NEAR(seg.length(), 8.0, 1e-5);
  EXPECT_EQ(Lines::widths(Layers::coreLayout(g_)).back(), LineWidthInPixels(4, 3, 1.0f));
  EXPECT_EQ(g_.GetPenWidth(), 2);
}

// The core's markers by symbol: the size is halved (truncated) except for the circle, which
// is always 5 pixels across; "+" of size 20 has arms of 5 pixels, "#" of size 7 a half side of
// 1.5.
TEST_F(Drawing, MarkersBySymbolOfTheCore) {
  const struct {
    char symbol;
    int size;
    std::size_t segments;
    double reach;
  } cases[] = {
      {'O', 1, 7, 2.5}, {'o', 40, 7, 2.5}, {'#', 7, 4, 1.5},  {'+', 20, 4, 5.0},
      {'x', 9, 8, 2.0}, {'*', 8, 8, 2.0},  {'Q', 5, 8, 1.0},  {'T', 4, 3, 1.0},
      {'z', 7, 0, 0.0}, {'#', 1, 4, 0.0},
  };
  for (const auto& c : cases) {
    core::guiCallbacks().drawMarker(100.0, 50.0, c.size, c.symbol);
    const auto s = drawn();
    EXPECT_EQ(s.size(), c.segments) << c.symbol << c.size;
    EXPECT_NEAR(reach(s, 100, 50), c.reach, 1e-5) << c.symbol << c.size;
  }
}

// At rest the styled line goes through the core's plot kernel: style, move, draw.
TEST_F(Drawing, StyledLineAtRestGoesThroughTheCore) {
  resetCoreCalls();
  Geometry_c::DrawStyledLine({0, 0}, {3, 4}, 2);
  EXPECT_EQ(coreCalls("COREplsetmarkersize"), 1);
  EXPECT_EQ(coreCalls("COREplmovedraw"), 2);
  const auto s = drawn();
  ASSERT_FALSE(s.empty());
  EXPECT_NEAR(s.front().a.x, 0.0, 1e-5);
  EXPECT_NEAR(s.back().b.x, 3.0, 1e-5);
  EXPECT_NEAR(s.back().b.y, 4.0, 1e-5);
}

// While the core waits for a line the styled line is a plain line and the core is not entered.
TEST_F(Drawing, StyledLineWhileTheCoreWaitsIsPlain) {
  OrvikConsole console;
  OrvikView view;
  app().console = &console;
  app().view = &view;
  console.Initialize();
  CoreState during = CoreState::Idle;
  app().startEventSubLoop = [&] {
    if (during != CoreState::Idle) return;
    during = console.State();
    resetCoreCalls();
    Geometry_c::DrawStyledLine({0, 0}, {3, 4}, 2);
  };
  app().stopEventSubLoop = [] {};
  drawn();
  console.SubmitInput("well");
  console.ProcessUserEntry();
  ASSERT_EQ(during, CoreState::WaitingForLine);
  const auto s = drawn();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0].length(), 5.0);
  EXPECT_EQ(coreCalls("COREplsetmarkersize"), 0);
  EXPECT_EQ(coreCalls("COREplmovedraw"), 0);
}

}  // namespace
