// The store's lines kept over frames (Xvfb): a frame after any change that alters the drawing
// shows the new state exactly as a frame drawn from nothing does, and frames of a moved camera
// draw the kept lines without building them again.
#include <complex>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gui/AppContext.h"
#include "gui/ArrayContainer.h"
#include "gui/GraphicsWindow.h"
#include "gui/OrvikConsole.h"
#include "gui/OrvikValues.h"
#include "gui/OrvikView.h"
#include "gui/Polygon.h"
#include "gui/Toolkit.h"
#include "gui/Well.h"
#include "gui/WellTools.h"
#include "sre/Camera.h"
#include "sre/RenderPass.h"
#include "support/canvas_access.h"
#include "support/frame_check.h"
#include "support/gui_gpu_fixture.h"
#include "support/view_access.h"

using namespace aem;

namespace {

using P = std::complex<double>;

// Pixels whose red, green or blue differ by more than the frame checks' tolerance.
int differingPixels(const Frame& a, const Frame& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (!nearColour(a.pixels[i], b.pixels[i])) ++n;
  return n;
}

class StoreFrame : public GuiGpuTest {
 protected:
  void SetUp() override {
    GuiGpuTest::SetUp();
    AppContext& a = app();
    a.console = &console_;
    a.values = &values_;
    a.view = &view_;
    a.store = &store_;
    a.graphics = &g_;
    a.toolkit = &input_;
    // The core's line waits take the next scripted line; without one the core climbs back.
    a.startEventSubLoop = [this] {
      if (lines_.empty()) return;
      const std::string line = lines_.front();
      lines_.pop_front();
      console_.SubmitInput(line);
    };
    a.stopEventSubLoop = [] {};
    console_.Initialize();
    a.setupDone = true;
    OrvikViewTestAccess::inputToolkit(view_) = &input_;
    OrvikViewTestAccess::resultsToolkit(view_) = &results_;
    OrvikViewTestAccess::currentToolkit(view_) = &input_;
    g_.SetBackground(3);
    // A head well, a given well on layer 1 and one on layer 2, and a polygon (drawn in the
    // contrast colour).
    head_ = addWell(new HeadWell_c, 1, {60.5, 60.5});
    given_ = addWell(new GivenWell_c, 1, {160.5, 120.5});
    addWell(new GivenWell_c, 2, {250.5, 180.5});
    const P ring[4] = {{200.5, 40.5}, {290.5, 40.5}, {290.5, 100.5}, {200.5, 100.5}};
    store_.NewPolygon(ring, 4, "P");
    store_.BuildVisibleLists();
  }
  void TearDown() override {
    OrvikViewTestAccess::inputToolkit(view_) = nullptr;
    OrvikViewTestAccess::resultsToolkit(view_) = nullptr;
    OrvikViewTestAccess::currentToolkit(view_) = nullptr;
    GuiGpuTest::TearDown();
  }
  Well_c* addWell(Well_c* well, int layer, P at) {
    well->m_layer = layer;
    well->MoveTo(at);
    store_.AddToKind(well);
    return well;
  }

  // One frame through a camera on the 320 x 240 canvas window (a world unit per pixel), moved
  // by (dx, dy) world units and zoomed by the factor.
  Frame frame(float dx = 0.0f, float dy = 0.0f, float zoom = 1.0f) {
    const glm::vec3 centre(160.0f + dx, 120.0f + dy, 0.0f);
    sre::Camera camera;
    camera.lookAt(centre + glm::vec3(0, 0, 10), centre, {0, 1, 0});
    camera.setOrthographicProjection(120.0f * zoom, 1.0f, 20.0f);
    g_.SetUnitsPerPixel(zoom);
    auto pass = sre::RenderPass::create()
                    .withGUI(false)
                    .withCamera(camera)
                    .withClearColor(true, g_.GetBackgroundColor())
                    .build();
    g_.SetInFrameRender(true);
    g_.Draw(pass);
    pass.finish();
    g_.SetRenderPass(nullptr);
    g_.SetInFrameRender(false);
    return readFrame(pass);
  }
  // The same frame with the store's lines built from nothing.
  Frame freshFrame(float dx = 0.0f, float dy = 0.0f, float zoom = 1.0f) {
    g_.MarkModelChanged();
    return frame(dx, dy, zoom);
  }
  long builds() const { return Layers::storeBuilds(g_); }
  // The lines typed one after the other, the later ones answering the core's line waits.
  void script(std::vector<std::string> lines) {
    lines_.assign(lines.begin() + 1, lines.end());
    console_.SubmitInput(lines.front());
    console_.ProcessUserEntry();
    ASSERT_TRUE(lines_.empty());
  }

  std::deque<std::string> lines_;

  OrvikConsole console_;
  Values_c values_;
  OrvikView view_;
  ArrayContainer_c store_;
  GraphicsWindow g_;
  Toolkit_c input_{"Input"};
  Toolkit_c results_{"Result"};
  Well_c* head_ = nullptr;
  Well_c* given_ = nullptr;
};

TEST_F(StoreFrame, EveryChangeOfTheDrawingShowsInTheNextFrame) {
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"well moved", [&] { given_->MoveTo({100.5, 180.5}); }},
      {"well added by its tool",
       [&] {
         AddWellTool_c tool(&input_);
         tool.SetKind(AddWellTool_c::kGiven);
         ASSERT_TRUE(tool.MouseDown(40.5f, 200.5f));
       }},
      {"well selected",
       [&] {
         head_->ToggleSelected();
         store_.Selected(ArrayContainer_c::kHeadWell).Append(head_);
       }},
      {"selection cleared", [&] { store_.UnselectAll(); }},
      {"well picked", [&] { store_.AddToPickList(given_); }},
      {"pick list emptied", [&] { store_.RemoveFromPickList(given_); }},
      {"well deleted", [&] { ASSERT_EQ(store_.DeleteElement(head_), 1); }},
      {"layer 2 shown",
       [&] {
         values_.PutILayer(2);
         ASSERT_EQ(values_.Layer(), 2);
       }},
      {"layer 1 shown again", [&] { values_.PutILayer(1); }},
      {"black background", [&] { g_.SetBackground(0); }},
      {"thick lines", [&] { g_.SetPenWidthModifier(4); }},
      {"results mode",
       [&] {
         OrvikViewTestAccess::currentToolkit(view_) = &results_;
         app().toolkit = &results_;
       }},
      {"input mode",
       [&] {
         OrvikViewTestAccess::currentToolkit(view_) = &input_;
         app().toolkit = &input_;
       }},
  };
  Frame before = frame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    // A layer shown anew is filed by the store's refresh (the layer panel's).
    if (std::string(c.name).find("layer") != std::string::npos) store_.BuildVisibleLists();
    const Frame after = frame();
    const Frame fresh = freshFrame();
    writeArtefact(after, std::string("store_frame_") + c.name);
    EXPECT_GT(differingPixels(before, after), 0) << "the change does not show";
    EXPECT_EQ(differingPixels(after, fresh), 0) << "the frame is not the model's picture";
    before = fresh;
  }
}

// The store's changes that come from the core: an import rebuilds the lines.
TEST_F(StoreFrame, ImportFromTheCoreShowsInTheNextFrame) {
  store_.ToORVIK();
  const Frame before = frame();
  script({"well", "given", "30.5 30.5 5 0.5 [N]", "retu"});
  ASSERT_TRUE(store_.CoreChanged());
  store_.FromORVIK();
  const Frame after = frame();
  EXPECT_GT(differingPixels(before, after), 0);
  EXPECT_EQ(differingPixels(after, freshFrame()), 0);
}

// Frames of a moved camera build nothing and match frames built from nothing; a zoom rebuilds
// (markers keep their size in pixels).
TEST_F(StoreFrame, PannedFramesReuseTheLinesAndMatchAFreshFrame) {
  head_->ToggleSelected();
  store_.Selected(ArrayContainer_c::kHeadWell).Append(head_);
  const Frame still = frame();
  long built = builds();
  EXPECT_EQ(differingPixels(frame(), still), 0);
  const struct {
    float dx, dy;
  } pans[] = {{0, 0}, {7, 3}, {-31, 12}, {100, -50}, {-2.5f, 0.25f}};
  for (const auto& p : pans) {
    SCOPED_TRACE(testing::Message() << "pan " << p.dx << ", " << p.dy);
    const Frame panned = frame(p.dx, p.dy);
    EXPECT_EQ(builds(), built) << "a pan built the lines again";
    const Frame fresh = freshFrame(p.dx, p.dy);
    EXPECT_EQ(differingPixels(panned, fresh), 0);
    EXPECT_EQ(builds(), built + 1);
    frame();  // the view back where the lines were built: nothing built again
    EXPECT_EQ(builds(), built + 1);
    built = builds();
  }
  for (float zoom : {0.5f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    const long before = builds();
    const Frame zoomed = frame(0, 0, zoom);
    EXPECT_EQ(builds(), before + 1);
    EXPECT_EQ(differingPixels(zoomed, freshFrame(0, 0, zoom)), 0);
  }
}

}  // namespace
