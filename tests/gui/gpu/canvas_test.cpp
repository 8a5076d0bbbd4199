// The canvas in a window (Xvfb): the real core draws through the GUI's callbacks into the line
// layers, frames are drawn with a test camera fitted to the canvas window and read back.
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/output/device.h"
#include "core/shell/bridge.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviString.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/tools/Toolkit.h"
#include "gui/app/OrvikView.h"
#include "gui/store/ArrayContainer.h"
#include "support/pending_calls.h"
#include "sre/Camera.h"
#include "sre/RenderPass.h"
#include "support/canvas_access.h"
#include "support/frame_check.h"
#include "support/gui_gpu_fixture.h"

using namespace aem;

namespace {

glm::u8vec4 pixelOf(const RGB_Color& c) {
  return glm::u8vec4(c.m_r, c.m_g, c.m_b, 255);
}

class OverlayTool : public Tool_c {
 public:
  OverlayTool(Toolkit_c* kit, GraphicsWindow& g) : Tool_c("OV", kit), g_(g) {}
  bool MouseDown(float, float) override { return false; }
  bool MouseMoved(float, float, bool) override { return false; }
  bool MouseUp(float, float) override { return false; }
  // A magenta stroke along the top of the canvas.
  void DrawOverlay() override {
    g_.SetColorByType(5);
    g_.MoveTo({20.5, 220.5});
    g_.LineTo({300.5, 220.5});
  }

 private:
  GraphicsWindow& g_;
};

class Canvas : public GuiGpuTest {
 protected:
  void SetUp() override {
    GuiGpuTest::SetUp();
    AppContext& a = app();
    a.console = &console_;
    a.values = &values_;
    a.view = &view_;
    a.store = &store_;
    a.graphics = &g_;
    a.toolkit = &kit_;
    // The core's line waits take the next scripted line; without one the core climbs back.
    a.startEventSubLoop = [this] {
      if (lines_.empty()) return;
      const std::string line = lines_.front();
      lines_.pop_front();
      console_.SubmitInput(line);
    };
    a.stopEventSubLoop = [] {};
    console_.Initialize();
    g_.Canvas().SetSetByCore(false);
    g_.SetBackground(3);  // grey: black and white lines both show
  }
  // The lines typed one after the other, the later ones answering the core's line waits.
  void script(std::vector<std::string> lines) {
    lines_.assign(lines.begin() + 1, lines.end());
    console_.SubmitInput(lines.front());
    console_.ProcessUserEntry();
    ASSERT_TRUE(lines_.empty());
  }

  // One frame of the canvas through a camera fitted to its window (320 x 240 world units on
  // 320 x 240 pixels: world and pixel coordinates agree).
  Frame frame() {
    float x1, y1, x2, y2;
    g_.Canvas().GetStoredWindow(x1, y1, x2, y2);
    const glm::vec3 centre(0.5f * (x1 + x2), 0.5f * (y1 + y2), 0.0f);
    sre::Camera camera;
    camera.lookAt(centre + glm::vec3(0, 0, 10), centre, {0, 1, 0});
    camera.setOrthographicProjection(0.5f * (y2 - y1), 1.0f, 20.0f);
    auto pass = sre::RenderPass::create()
                    .withGUI(false)
                    .withCamera(camera)
                    .withClearColor(true, g_.GetBackgroundColor())
                    .build();
    const bool outer = g_.IsInFrameRender();
    g_.SetInFrameRender(true);
    g_.Draw(pass);
    pass.finish();
    g_.SetRenderPass(nullptr);
    g_.SetInFrameRender(outer);
    return readFrame(pass);
  }

  // The store's drawing: the core's layouts in Idle frames, and a curvilinear string of one
  // straight element along the bottom of the canvas, selected (so drawn in colour code 5, apart
  // from the core's layouts, with its node dots).
  void storeDrawsStrokeAndLayouts() {
    app().setupDone = true;
    CurviString_c* string = store_.AllocateCurviString();
    auto* element = new CurviElement_c({20.5, 20.5});
    element->SetGeometry({20.5, 20.5}, {160.5, 20.5}, {300.5, 20.5}, 1.0);
    string->AddElement(element);
    element->ToggleSelected();
  }
  void TearDown() override {
    InfArray<AEMObject_c*>& strings = store_.CurviStrings();
    for (int i = strings.Count() - 1; i >= 0; --i) delete strings[i];
    strings.Clear();
    GuiGpuTest::TearDown();
  }

  const std::vector<std::string> model_ = {
      "aqui", "perm 10", "thic 10", "base 0", "retu",
      "refe", "600 120 20", "retu",
      "give", "unif 1 0", "retu",
      "line", "head", "100.5 120.5 220.5 120.5 15 [river]", "retu",
      "solv", "wind 0 0 320 240"};

  std::deque<std::string> lines_;
  OrvikConsole console_;
  Values_c values_;
  OrvikView view_;
  ArrayContainer_c store_;
  GraphicsWindow g_;
  Toolkit_c kit_{"Input"};
};

TEST_F(Canvas, RoutesPickTheFirstLayerThatIsOn) {
  auto& contours = Layers::contours(g_);
  g_.SetColorByType(12);
  g_.MoveTo({0, 0});
  g_.LineTo({1, 1});  // no frame, no route: dropped
  EXPECT_TRUE(verticesOf(Layers::model(g_)).empty());
  EXPECT_EQ(contours.size(), 1u);

  g_.BeginTraceLines(4);
  EXPECT_EQ(g_.BeginContourLines(3), 3);
  g_.MoveTo({0, 0});
  g_.LineTo({2, 0});
  EXPECT_EQ(verticesOf(*contours.back()),
            (std::vector<glm::vec3>{{0, 0, 0.1f}, {2, 0, 0.1f}}));
  EXPECT_TRUE(verticesOf(Layers::trace(g_)).empty());
  g_.EndContourLines();
  g_.LineTo({3, 0});
  EXPECT_EQ(verticesOf(Layers::trace(g_)).size(), 2u);
  g_.EndTraceLines();
  g_.BeginSectionLines(0);
  g_.BeginContourLines(9);
  g_.BeginCoreLayout();  // checked before every other route
  g_.LineTo({4, 0});     // from the pen position at the depth it was set with
  EXPECT_EQ(verticesOf(Layers::coreLayout(g_)),
            (std::vector<glm::vec3>{{3, 0, 0.1f}, {4, 0, 0.7f}}));
  g_.EndCoreLayout();
  g_.EndContourLines();
  g_.LineTo({5, 0});
  EXPECT_EQ(verticesOf(Layers::section(g_)).size(), 2u);
  g_.EndSectionLines();
  EXPECT_TRUE(verticesOf(Layers::model(g_)).empty());

  // Width and colour of the pen: codes 6 and 4 at display scale 2.
  g_.SetPenWidth(6);
  g_.SetPenWidthModifier(4);
  g_.SetDisplayScale(2.0f);
  g_.BeginTraceLines(2);
  g_.LineTo({6, 0});
  g_.EndTraceLines();
  const auto& trace = Layers::trace(g_);
  EXPECT_EQ(Lines::widths(trace).back(), 14.0f);
  EXPECT_EQ(Lines::colours(trace).back(), RGB_Color(5).ToSreColor());
  EXPECT_EQ(Lines::widths(trace).front(), 3.0f);  // the initial pen

  // A cleared plot leaves one empty layer, which takes the next contour line.
  contours.push_back(std::make_shared<sre::LineContainer>());
  g_.ClearContourPlot();
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_TRUE(verticesOf(*contours[0]).empty());
  g_.BeginContourLines(3);
  g_.LineTo({7, 0});
  g_.EndContourLines();
  EXPECT_EQ(verticesOf(*contours[0]).size(), 2u);

  // The core's clear does nothing during a queued batch; the menu's clear does.
  {
    CoreGate::QueuedCommands batch(coreGate());
    ECLEARGUICONTOURS();
    g_.ClearContourPlot(false);
    EXPECT_EQ(verticesOf(*contours[0]).size(), 2u);
    g_.ClearContourPlot(true);
    EXPECT_TRUE(verticesOf(*contours[0]).empty());
  }

  // Added plots: kept beside the others, or alone when the core clears before plotting.
  COREplsetautoclear(false);
  g_.AddContourPlot(nullptr);
  EXPECT_EQ(contours.size(), 2u);
  auto own = std::make_shared<sre::LineContainer>();
  COREplsetautoclear(true);
  g_.AddContourPlot(own);
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_EQ(contours[0], own);
}

TEST_F(Canvas, LineSinkLayoutDrawnInAnIdleFrame) {
  script({"line", "give", "40.5 100.5 280.5 100.5 0.05 [ls]", "retu", "wind 0 0 320 240"});
  storeDrawsStrokeAndLayouts();
  const Frame f = frame();
  writeArtefact(f, "canvas_linesink_layout");

  EXPECT_EQ(verticesOf(Layers::coreLayout(g_)),
            (std::vector<glm::vec3>{{40.5f, 100.5f, 0.0f}, {280.5f, 100.5f, 0.0f}}));
  const RGB_Color sent(PaletteIndexOfCode(core::DVSTATE.LCOLOR));
  ASSERT_NE(sent.m_palette, 3) << "the layout would not show on the grey background";
  const auto box = boundingBox(f, pixelOf(sent), 8);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->x0, 40, 1);
  EXPECT_NEAR(box->x1, 280, 1);
  EXPECT_NEAR(box->y0, 99, 1);
  // Frames draw with width code 2: 1 + 1 pixels at the medium modifier, 3 when thick.
  EXPECT_EQ(box->y1 - box->y0 + 1, 2);
  EXPECT_GT(countNear(f, {45, 95, 275, 105}, pixelOf(sent), 8), 2 * 225);

  g_.SetPenWidthModifier(4);
  const auto thick = boundingBox(frame(), pixelOf(sent), 8);
  ASSERT_TRUE(thick.has_value());
  EXPECT_EQ(thick->y1 - thick->y0 + 1, 3);
}

TEST_F(Canvas, ContourPlotOfTheCoreStaysOverLaterFrames) {
  std::vector<std::string> lines = model_;
  for (const char* l : {"grid 40", "plot", "d"}) lines.push_back(l);
  script(lines);
  storeDrawsStrokeAndLayouts();
  auto& contours = Layers::contours(g_);
  ASSERT_FALSE(contours.empty());
  const std::vector<glm::vec3> plotted = verticesOf(*contours.back());
  ASSERT_GT(plotted.size(), 40u);
  const sre::Color contourColour = Lines::colours(*contours.back()).front();
  const glm::u8vec4 contourPixel(contourColour.r * 255.0f + 0.5f, contourColour.g * 255.0f + 0.5f,
                                 contourColour.b * 255.0f + 0.5f, 255);
  const glm::u8vec4 stroke = pixelOf(RGB_Color(PaletteIndexOfCode(5)));
  ASSERT_FALSE(nearColour(contourPixel, stroke, 8));

  std::size_t stringVertices = 0;
  for (int i = 0; i < 3; ++i) {
    const Frame f = frame();
    if (i == 0) stringVertices = modelVerticesOf(g_).size();
    if (i == 0) writeArtefact(f, "canvas_contour_plot");
    EXPECT_GT(countNear(f, {0, 30, 319, 239}, contourPixel, 8), 200) << "frame " << i;
    EXPECT_GT(countNear(f, {20, 18, 300, 23}, stroke, 8), 2 * 250) << "frame " << i;
    // The model layer holds this frame's string only; the plot is unchanged.
    EXPECT_GT(stringVertices, 2u);
    EXPECT_EQ(modelVerticesOf(g_).size(), stringVertices);
    EXPECT_EQ(verticesOf(*contours.back()), plotted);
  }
}

// A frame drawn while the core plots (as from its yield): the frame's own lines go to the model
// layer, the core's plot continues in its layer at its level from where its pen was, and the
// layouts of the last Idle frame stay on the screen.
TEST_F(Canvas, FrameInsideACoreCallKeepsTheCoresRoutesAndPen) {
  script(model_);
  storeDrawsStrokeAndLayouts();
  OverlayTool tool(&kit_, g_);
  ASSERT_TRUE(kit_.SelectToolByLabel("OV"));
  frame();  // Idle: the river's layout
  const std::vector<glm::vec3> layout = verticesOf(Layers::coreLayout(g_));
  // The store's string at level 2 and the tool's stroke at level 9.
  const std::vector<glm::vec3> model = modelVerticesOf(g_);
  ASSERT_GT(model.size(), 4u);
  for (const glm::vec3& v : {glm::vec3(20.5f, 20.5f, 0.0f), glm::vec3(300.5f, 20.5f, 0.0f),
                             glm::vec3(20.5f, 220.5f, 0.7f), glm::vec3(300.5f, 220.5f, 0.7f)})
    EXPECT_EQ(std::count(model.begin(), model.end(), v), 1);
  const RGB_Color layoutColour(PaletteIndexOfCode(core::DVSTATE.LCOLOR));

  struct Seen {
    bool drawn = false;
    CoreState state = CoreState::Idle;
    bool routeOnAfter = false;
    std::vector<glm::vec3> model, layout;
    int layoutPixels = 0, overlayPixels = 0;
  } seen;
  core::GuiCallbacks& cb = core::guiCallbacks();
  const auto drawLine = cb.drawLine;
  int segments = 0;
  cb.drawLine = [&](double x, double y) {
    drawLine(x, y);
    if (++segments != 5) return;
    seen.drawn = true;
    seen.state = console_.State();
    const Frame f = frame();
    writeArtefact(f, "canvas_frame_inside_core");
    seen.routeOnAfter = Layers::contourRoute(g_);
    seen.model = modelVerticesOf(g_);
    seen.layout = verticesOf(Layers::coreLayout(g_));
    seen.layoutPixels = countNear(f, {105, 115, 215, 125}, pixelOf(layoutColour), 8);
    seen.overlayPixels = countNear(f, {25, 218, 295, 223}, pixelOf(RGB_Color(11)), 8);
  };
  for (const char* l : {"grid 40", "plot", "d"}) lines_.push_back(l);
  const std::string first = lines_.front();
  lines_.pop_front();
  console_.SubmitInput(first);
  console_.ProcessUserEntry();
  cb.drawLine = drawLine;

  ASSERT_TRUE(seen.drawn);
  EXPECT_EQ(seen.state, CoreState::Running);
  EXPECT_TRUE(seen.routeOnAfter);
  // The same string and stroke as in the Idle frame.
  EXPECT_EQ(seen.model, model);
  EXPECT_EQ(seen.layout, layout);
  EXPECT_GT(seen.layoutPixels, 100);
  EXPECT_GT(seen.overlayPixels, 2 * 250);

  // Nothing of the frame in the plot; every contour vertex at the plot's level (3), and no
  // segment leaps from where the frame left the pen.
  const std::vector<glm::vec3> plotted = verticesOf(*Layers::contours(g_).back());
  ASSERT_GT(plotted.size(), 40u);
  float longest = 0.0f;
  for (std::size_t i = 0; i < plotted.size(); ++i) {
    EXPECT_FLOAT_EQ(plotted[i].z, 0.1f) << i;
    if (i % 2 == 1) longest = std::max(longest, glm::distance(plotted[i - 1], plotted[i]));
  }
  EXPECT_LT(longest, 30.0f);  // a grid cell's diagonal is about 11
  for (const glm::vec3& v : seen.model)
    EXPECT_EQ(std::count(plotted.begin(), plotted.end(), v), 0);
}

}  // namespace
