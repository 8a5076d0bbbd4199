// The polygon tools in the running program: drawing a triangle with "+P", then dragging nodes
// and sides with "P"; the core holds the polygon after the next frame.
#include <cmath>
#include <complex>
#include <span>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/polygon/Polygon.h"
#include "gui/tools/Toolkit.h"
#include "tests/gui/harness/view_harness.h"

namespace {

using P = std::complex<double>;

class PolygonHarness : public ViewHarness {
 protected:
  // The window point of a world point, in whole pixels.
  std::pair<int, int> at(P z) {
    const ImVec2 p = canvasPoint(static_cast<float>(z.real()), static_cast<float>(z.imag()));
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
  }
  EventScript& click(EventScript& s, P z) {
    const auto [x, y] = at(z);
    return s.click(x, y);
  }
  void drag(P from, P to) {
    const auto [x0, y0] = at(from);
    const auto [x1, y1] = at(to);
    play(EventScript().drag(x0, y0, x1, y1));
    step(2);
  }
  // The core's nodes of polygon 1.
  std::vector<P> coreNodes() {
    std::complex<double> nodes[100];
    int codes[32] = {};
    int n = 0, keyLength = 0;
    aem::COREbngetpolygon(nodes, n, codes, keyLength, 1);
    return {nodes, nodes + n};
  }
  aem::Polygon_c* polygon() { return aem::app().store->PolygonAt(0); }
  double pixel() { return aem::app().graphics->GetUnitsPerPixel(); }

  void drawTriangle() {
    start();
    step(3);
    ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+P"));
    EventScript s;
    for (P z : triangle_) click(s, z);
    click(s, triangle_[0]);
    play(s);
    step(2);
  }

  // Left of the console window.
  const std::vector<P> triangle_ = {{-250, -50}, {-50, -50}, {-150, 100}};
};

bool near(P a, P b, double tolerance) { return std::abs(a - b) <= tolerance; }

}  // namespace

TEST_F(PolygonHarness, NewPolygonToolDrawsATriangleTheCoreHolds) {
  drawTriangle();
  aem::ArrayContainer_c& store = *aem::app().store;
  ASSERT_EQ(store.PolygonCount(), 1);
  EXPECT_STREQ(polygon()->GetKey(), "POLYGON_#1");
  ASSERT_EQ(polygon()->GetNodeCount(), 3);
  ASSERT_EQ(aem::COREbngetnpoly(), 1);
  const std::vector<P> nodes = coreNodes();
  ASSERT_EQ(nodes.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(nodes[i], triangle_[i], pixel())) << i;

  const Frame f = screenshot("triangle");
  const auto frameAt = [&](P z) {
    const auto [x, y] = at(z);
    return f.at(x, f.height - 1 - y);
  };
  const glm::u8vec4 background = frameAt({-150, 0});  // inside, away from the sides
  // A side's midpoint and a node's disk differ from the canvas; beside the disk it does not.
  EXPECT_FALSE(nearColour(frameAt({-150, -50}), background, 8));
  EXPECT_FALSE(nearColour(frameAt(triangle_[2] + P(0, -2 * pixel())), background, 8));
  EXPECT_TRUE(nearColour(frameAt(triangle_[2] + P(12 * pixel(), 0)), background, 8));
}

TEST_F(PolygonHarness, JointToolMovesInsertsAndJoinsNodes) {
  drawTriangle();
  ASSERT_EQ(aem::app().store->PolygonCount(), 1);
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("P"));

  // A node dragged: the core has it at the new place.
  drag(triangle_[1], {-30, -30});
  ASSERT_EQ(coreNodes().size(), 3u);
  EXPECT_TRUE(near(coreNodes()[1], {-30, -30}, 2 * pixel()));

  // A side dragged: a node inserted after the side's start.
  const P middle = 0.5 * (polygon()->GetNode(0) + polygon()->GetNode(1));
  drag(middle, middle - P(0, 50));
  ASSERT_EQ(polygon()->GetNodeCount(), 4);
  EXPECT_TRUE(near(polygon()->GetNode(1), middle - P(0, 50), 2 * pixel()));
  EXPECT_EQ(coreNodes().size(), 4u);

  // The new node dropped on its neighbour: joined.
  drag(polygon()->GetNode(1), triangle_[0] + P(3 * pixel(), 0));
  ASSERT_EQ(polygon()->GetNodeCount(), 3);
  EXPECT_EQ(coreNodes().size(), 3u);
}

// The refusal's box does not hold up the drag: the button's release still reaches the tool,
// and the box is answered after it.
TEST_F(PolygonHarness, DragThatWouldCrossTheRingStopsAtTheLastGoodPosition) {
  drawTriangle();
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("P"));
  drag({-150, -50}, {-150, -100});
  ASSERT_EQ(polygon()->GetNodeCount(), 4);
  // Through (-225, -37.5), still sound, to (-300, 25), where the side from it to the next node
  // crosses the closing side: the drag stops with a box that says where.
  std::string box;
  recordMessage("Error", box);
  okWhenShown("Error");
  drag(polygon()->GetNode(1), {-300, 25});
  EXPECT_NE(box.find("CROSSES ITSELF AT"), std::string::npos) << box;
  ASSERT_EQ(polygon()->GetNodeCount(), 4);
  EXPECT_EQ(polygon()->IsSelfIntersecting(), 0);
  EXPECT_TRUE(near(polygon()->GetNode(1), {-225, -37.5}, 3 * pixel())) << polygon()->GetNode(1);
  ASSERT_EQ(coreNodes().size(), 4u);
  EXPECT_TRUE(near(coreNodes()[1], polygon()->GetNode(1), 1e-9));
}

// A drag stopped while the button is held (Escape, or F2 into Results mode, drops the tool)
// ends where its last move left it: the store, the core and the drawn outline agree, and a
// later release moves nothing.
TEST_F(PolygonHarness, DragStoppedByDroppingTheToolEndsWhereTheModelHoldsIt) {
  drawTriangle();
  const P target(-30, 60);
  for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_F2}) {
    SCOPED_TRACE(key == SDLK_ESCAPE ? "Escape" : "F2");
    if (view().IsResultsMode()) view().EnterNewModelMode();
    ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("P"));
    const auto [x0, y0] = at(polygon()->GetNode(1));
    const auto [x1, y1] = at(target);
    const auto [x2, y2] = at({-100, -120});
    play(EventScript().moveAndPress(x0, y0).heldMove((x0 + x1) / 2, (y0 + y1) / 2)
             .heldMove(x1, y1).key(key).heldMove(x2, y2).release(x2, y2));
    step(3);
    EXPECT_EQ(view().InputToolkit()->CurrentTool(), nullptr);
    ASSERT_EQ(polygon()->GetNodeCount(), 3);
    ASSERT_EQ(coreNodes().size(), 3u);
    EXPECT_TRUE(near(polygon()->GetNode(1), target, 3 * pixel())) << polygon()->GetNode(1);
    EXPECT_TRUE(near(coreNodes()[1], polygon()->GetNode(1), 1e-9)) << coreNodes()[1];
  }
  // Back in Input mode the outline is drawn there: the moved side's midpoint differs from the
  // canvas beside the triangle's centre, the old side's midpoint does not.
  view().EnterNewModelMode();
  step(3);
  const Frame f = screenshot("stopped");
  const auto frameAt = [&](P z, int dx = 0, int dy = 0) {
    const auto [x, y] = at(z);
    return f.at(x + dx, f.height - 1 - y + dy);
  };
  const glm::u8vec4 background = frameAt((triangle_[0] + target + triangle_[2]) / 3.0);
  // A line one pixel wide: drawn when any pixel within one of the point differs.
  const auto drawn = [&](P z) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (!nearColour(frameAt(z, dx, dy), background, 8)) return true;
    return false;
  };
  EXPECT_TRUE(drawn(0.5 * (triangle_[0] + target)));
  EXPECT_FALSE(drawn(0.5 * (triangle_[0] + triangle_[1])));
}
