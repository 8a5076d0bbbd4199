// The view's camera over the canvas's world window: fitting, updating, panning and the zoom
// limit, with the real core behind the canvas.
#include <gtest/gtest.h>

#include <cfloat>

#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/OrvikView.h"
#include "support/gui_fixture.h"
#include "support/view_access.h"

using namespace aem;
using Access = OrvikViewTestAccess;

class ViewCamera : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app().view = &view_;
    app().graphics = &g_;
    startCore();
    Access::camera(view_) = sre::FPS_Camera::create()
                                .withPosition({0.0f, -2.5f, 4.0f})
                                .withWorldUpDirection({0.0f, 1.0f, 0.0f})
                                .withWorldHalfHeight(3.5f)
                                .build();
    Access::initialized(view_) = true;
    resize(400, 400);
  }
  void resize(int w, int h) {
    Access::width(view_) = w;
    Access::height(view_) = h;
  }
  std::vector<float> window() {
    float w[4];
    g_.Canvas().GetStoredWindow(w[0], w[1], w[2], w[3]);
    return {w[0], w[1], w[2], w[3]};
  }
  sre::FPS_Camera& camera() { return *Access::camera(view_); }

  OrvikView view_;
  GraphicsWindow g_;
};

TEST_F(ViewCamera, TheWholeWorldWindowIsFittedIntoTheScreen) {
  const struct {
    int w, h;
    float x1, y1, x2, y2;  // from the core
    float half;
    std::vector<float> shown;
  } cases[] = {
      // Twice as wide as high in a square window: half height W/2, the full width visible.
      {400, 400, 0, 0, 200, 100, 100, {0, -50, 200, 150}},
      // A square world window in a wide window: half height H/2.
      {800, 400, 0, 0, 200, 200, 100, {-100, 0, 300, 200}},
  };
  for (const auto& c : cases) {
    resize(c.w, c.h);
    g_.Canvas().SetByORVIK(c.x1, c.y1, c.x2, c.y2);
    EXPECT_FLOAT_EQ(Access::halfHeight(view_), c.half);
    const std::vector<float> shown = window();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(shown[i], c.shown[i], 1e-3f) << i;
    EXPECT_FLOAT_EQ(camera().getSpeed(), (c.shown[2] - c.shown[0]) / 40.0f);
    EXPECT_NEAR(g_.GetUnitsPerPixel(), (c.shown[3] - c.shown[1]) / c.h, 1e-6);
    EXPECT_FALSE(g_.Canvas().IsSetByCore());
  }
}

TEST_F(ViewCamera, PanAndZoomMoveTheWorldWindowInTheSameUpdate) {
  g_.Canvas().SetByORVIK(0, 0, 200, 200);
  Access::lastMouseX(view_) = 50;
  Access::lastMouseY(view_) = 50;
  view_.PanView({40.0f, 50.0f});  // the point grabbed at 50 is now under the mouse at 40
  Access::applyWorldWindow(view_);
  std::vector<float> w = window();
  EXPECT_NEAR(w[0], 10, 1e-3f);
  EXPECT_NEAR(w[2], 210, 1e-3f);
  EXPECT_NEAR(g_.GetUnitsPerPixel(), 0.5, 1e-6);
  float core[4];
  COREplgetwin(core[0], core[1], core[2], core[3]);
  EXPECT_NEAR(core[0], 10, 1e-3f);  // the core's window follows

  view_.ZoomSteps(-5);  // five steps in: 0.7 of the half height
  Access::applyWorldWindow(view_);
  w = window();
  EXPECT_NEAR(w[2] - w[0], 140, 1e-3f);
  EXPECT_NEAR(w[0] + w[2], 220, 1e-3f);  // around the same centre
  EXPECT_NEAR(g_.GetUnitsPerPixel(), 140.0 / 400, 1e-6);
  EXPECT_NEAR(camera().getSpeed(), 140.0f / 40, 1e-5f);
  EXPECT_FALSE(camera().isChanged());
}

TEST_F(ViewCamera, ZoomingInStopsAtTheFloatResolutionOfTheCoordinates) {
  g_.Canvas().SetByORVIK(1.0e6f, 1.0e6f, 1.0e6f + 100, 1.0e6f + 100);
  for (int i = 0; i < 400; ++i) {
    Access::zoom(view_, -0.5f);
    Access::applyWorldWindow(view_);
    const std::vector<float> w = window();
    ASSERT_LT(w[0], w[2]) << i;
    ASSERT_LT(w[1], w[3]) << i;
    ASSERT_GT(g_.GetUnitsPerPixel(), 0.0) << i;
  }
  // Each pixel still shows a coordinate of its own.
  const float half = Access::halfHeight(view_);
  EXPECT_GT(2 * half / 400, 1.0e6f * FLT_EPSILON);
  EXPECT_LT(half, 50.0f);
  Access::zoom(view_, -0.5f);
  EXPECT_FLOAT_EQ(Access::halfHeight(view_), half);
  // Out again it goes freely.
  Access::zoom(view_, 1.0f);
  EXPECT_FLOAT_EQ(Access::halfHeight(view_), 2 * half);
}
