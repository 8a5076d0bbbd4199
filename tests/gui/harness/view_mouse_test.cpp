// The mouse on the canvas: the current tool gets world points, Ctrl pans instead, the wheel
// zooms.
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/tools/Toolkit.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;

namespace {

// A tool that keeps the world points of its button presses.
class PointTool : public aem::Tool_c {
 public:
  explicit PointTool(aem::Toolkit_c* toolkit) : Tool_c("P", toolkit) {}
  bool MouseDown(float x, float y) override {
    downs.emplace_back(x, y);
    return true;
  }
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
  std::vector<std::pair<float, float>> downs;
};

}  // namespace

class ViewMouse : public ViewHarness {
 protected:
  void startWithTool() {
    start();
    step(3);
    tool_ = std::make_unique<PointTool>(view().InputToolkit());
    ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("P"));
    aem::app().graphics->Canvas().SetByORVIK(0, 0, 1000, 1000);
    step(3);
  }
  bool covered(const ImVec2& p) {
    bool covered = false;
    for (const char* w : {"Command Console", "Input", "Layer", "Shortcuts"})
      if (auto r = windowRect(w)) covered = covered || r->Contains(p);
    return covered;
  }
  // A canvas point where no window of the GUI lies.
  ImVec2 freeCanvasPoint(float& x, float& y) {
    for (x = 100; x < 1000; x += 100)
      for (y = 900; y > 0; y -= 100) {
        const ImVec2 p = canvasPoint(x, y);
        if (!covered(p)) return p;
      }
    ADD_FAILURE() << "no free canvas point";
    return ImVec2(0, 0);
  }
  void TearDown() override {
    if (view().InputToolkit() != nullptr) view().InputToolkit()->DropCurrentTool();
    ViewHarness::TearDown();
    tool_.reset();
  }
  std::unique_ptr<PointTool> tool_;
};

TEST_F(ViewMouse, TheToolGetsTheWorldPointAndCtrlPansInstead) {
  startWithTool();
  float x = 0, y = 0;
  const ImVec2 p = freeCanvasPoint(x, y);
  play(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
  ASSERT_EQ(tool_->downs.size(), 1u);
  const float tolerance = 2.0f * static_cast<float>(aem::app().graphics->GetUnitsPerPixel());
  EXPECT_NEAR(tool_->downs[0].first, x, tolerance);
  EXPECT_NEAR(tool_->downs[0].second, y, tolerance);

  // Ctrl held: the drag pans the view and never reaches the tool.
  float w0[4], w1[4];
  aem::app().graphics->Canvas().GetStoredWindow(w0[0], w0[1], w0[2], w0[3]);
  const ImVec2 q = canvasPoint(x, y);
  SDL_SetModState(KMOD_LCTRL);  // held through the whole drag
  play(EventScript().drag(static_cast<int>(q.x), static_cast<int>(q.y),
                          static_cast<int>(q.x) + 40, static_cast<int>(q.y)));
  SDL_SetModState(KMOD_NONE);
  step(2);
  EXPECT_EQ(tool_->downs.size(), 1u);
  aem::app().graphics->Canvas().GetStoredWindow(w1[0], w1[1], w1[2], w1[3]);
  const float moved = w0[0] - w1[0];
  EXPECT_NEAR(moved, 40 * aem::app().graphics->GetUnitsPerPixel(), 3 * tolerance);
  EXPECT_NEAR(w1[2] - w1[0], w0[2] - w0[0], tolerance);
}

// A Ctrl drag pressed on the map in the frame the pointer left the console (the frame before
// counted the pointer as over the console) is the map's from its press: the model follows the
// pointer from there and stays in the frame instead of jumping by the way from the console,
// where the view's last mouse event was.
TEST_F(ViewMouse, APanPressedAsThePointerLeavesAWindowFollowsThePointerFromThePress) {
  start();
  step(3);
  std::ofstream("model.dat") << "aqui\nperm 10\nthic 10\nbase 0\nretu\n"
                                "line\ngive\n500 50 500 950 0.05 [ls]\nretu\nretu\n";
  aem::app().console->LoadFileIntoORVIK("model.dat");
  aem::app().graphics->Canvas().SetByORVIK(0, 0, 1000, 1000);
  step(3);
  // A row where the line-sink and the drag's points lie outside every window.
  float y = 900;
  for (; y > 100; y -= 100)
    if (!covered(canvasPoint(300, y)) && !covered(canvasPoint(500, y)) &&
        !covered(canvasPoint(600, y)))
      break;
  ASSERT_GT(y, 100) << "no free row";
  const ImVec2 line = canvasPoint(500, y);
  const ImVec2 start = canvasPoint(300, y);
  const std::optional<ImRect> console = windowRect("Command Console");
  ASSERT_TRUE(console.has_value());
  const ImVec2 c = console->GetCenter();

  // The frame's column of the line in the row, the first from the left within the range.
  const auto lineColumn = [](const Frame& f, int row, int from, int to) {
    const glm::u8vec4 background = f.at(from, row);
    for (int x = from; x <= to; ++x)
      if (!nearColour(f.at(x, row), background, 20)) return x;
    return -1;
  };
  const Frame before = screenshot("before");
  const int row = before.height - 1 - static_cast<int>(line.y);
  const int x0 = lineColumn(before, row, static_cast<int>(start.x), static_cast<int>(line.x) + 10);
  ASSERT_NEAR(x0, line.x, 3) << "the line-sink is not drawn";
  float w0[4], w1[4];
  aem::app().graphics->Canvas().GetStoredWindow(w0[0], w0[1], w0[2], w0[3]);

  const int sx = static_cast<int>(start.x), sy = static_cast<int>(start.y);
  SDL_SetModState(KMOD_LCTRL);
  play(EventScript()
           .click(static_cast<int>(c.x), static_cast<int>(c.y))
           .pause(3)
           .moveAndPress(sx, sy)
           .heldMove(sx + 20, sy)
           .heldMove(sx + 40, sy)
           .release(sx + 40, sy));
  SDL_SetModState(KMOD_NONE);
  step(2);
  aem::app().graphics->Canvas().GetStoredWindow(w1[0], w1[1], w1[2], w1[3]);
  const double perPixel = aem::app().graphics->GetUnitsPerPixel();
  // Followed from the press: 40 pixels to the right.
  EXPECT_NEAR((w0[0] - w1[0]) / perPixel, 40, 1.5);
  EXPECT_NEAR((w0[1] - w1[1]) / perPixel, 0, 1.5);
  const Frame after = screenshot("after");
  EXPECT_NEAR(lineColumn(after, row, static_cast<int>(start.x), static_cast<int>(line.x) + 60),
              x0 + 40, 1)
      << "the model is not where the pan put it";
}

// A Ctrl arrow key during a Ctrl drag moves the view by its step, and the drag's next motion
// moves it on from there by the pointer's move: the pan does not take the key's step back.
TEST_F(ViewMouse, AKeyPanDuringADragIsKept) {
  startWithTool();
  float x = 0, y = 0;
  const ImVec2 p = freeCanvasPoint(x, y);
  const int sx = static_cast<int>(p.x), sy = static_cast<int>(p.y);
  float w0[4], w1[4];
  aem::app().graphics->Canvas().GetStoredWindow(w0[0], w0[1], w0[2], w0[3]);
  const double perPixel = aem::app().graphics->GetUnitsPerPixel();
  const double keyStep = view().GetCamera()->getSpeed() / 5.0;
  SDL_SetModState(KMOD_LCTRL);
  play(EventScript()
           .moveAndPress(sx, sy)
           .heldMove(sx + 20, sy)
           .key(SDLK_RIGHT, KMOD_LCTRL)
           .heldMove(sx + 40, sy)
           .release(sx + 40, sy));
  SDL_SetModState(KMOD_NONE);
  step(2);
  EXPECT_TRUE(tool_->downs.empty());
  aem::app().graphics->Canvas().GetStoredWindow(w1[0], w1[1], w1[2], w1[3]);
  EXPECT_NEAR(w1[0] - w0[0], keyStep - 40 * perPixel, 1.5 * perPixel);
  EXPECT_NEAR(w1[1] - w0[1], 0, 1.5 * perPixel);
}

// Where the view shows coordinates beyond the bound the commands read them with, the tool gets
// the pointer's point at the bound: a click or a drag places nothing beyond it.
TEST_F(ViewMouse, TheToolGetsPointsWithinTheBoundOfCoordinates) {
  startWithTool();
  float x = 0, y = 0;
  const ImVec2 p = freeCanvasPoint(x, y);  // x and y at least 100 in a window of 1000
  aem::app().graphics->Canvas().SetByORVIK(0, 0, 1e18f, 1e18f);
  step(3);
  play(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
  aem::app().graphics->Canvas().SetByORVIK(-1e18f, -1e18f, -1e17f, -1e17f);  // x, y at most -1e17
  step(3);
  play(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
  const float bound = 1e15f;
  ASSERT_EQ(tool_->downs.size(), 2u);
  EXPECT_EQ(tool_->downs[0], std::make_pair(bound, bound));
  EXPECT_EQ(tool_->downs[1], std::make_pair(-bound, -bound));
}
