// The mouse on the canvas: the current tool gets world points, Ctrl pans instead, the wheel
// zooms.
#include <memory>
#include <vector>

#include "gui/AppContext.h"
#include "gui/GraphicsWindow.h"
#include "gui/Toolkit.h"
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
  // A canvas point where no window of the GUI lies.
  ImVec2 freeCanvasPoint(float& x, float& y) {
    for (x = 100; x < 1000; x += 100)
      for (y = 900; y > 0; y -= 100) {
        const ImVec2 p = canvasPoint(x, y);
        bool covered = false;
        for (const char* w : {"Command Console", "Input", "Layer", "Shortcuts"})
          if (auto r = windowRect(w)) covered = covered || r->Contains(p);
        if (!covered) return p;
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
