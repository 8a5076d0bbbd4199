// The store's lines kept over frames (Xvfb): a frame after any change that alters the drawing
// shows the new state exactly as a frame drawn from nothing does, and frames of a moved camera
// draw the kept lines without building them again (a zoom until its scale has settled). The
// kept lines go into the frame through an image (sre::LayerImage): every such frame equals,
// pixel for pixel, the frame with the lines drawn directly, and the image is drawn again exactly
// when it must be.
#include <GL/glew.h>

#include <complex>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/polygon/Polygon.h"
#include "gui/tools/Toolkit.h"
#include "gui/well/Well.h"
#include "gui/well/WellTools.h"
#include "sre/Camera.h"
#include "sre/Framebuffer.h"
#include "sre/RenderPass.h"
#include "support/canvas_access.h"
#include "support/frame_check.h"
#include "support/gui_gpu_fixture.h"
#include "support/view_access.h"

using namespace aem;

namespace {

using P = std::complex<double>;

// Pixels whose red, green or blue differ by more than the tolerance (the frame checks' own by
// default), leaving out a band of edge pixels along the frame's sides.
int differingPixels(const Frame& a, const Frame& b, int tolerance = 2, int edge = 0) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (int y = edge; y < a.height - edge; ++y)
    for (int x = edge; x < a.width - edge; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * a.width + x;
      if (!nearColour(a.pixels[i], b.pixels[i], tolerance)) ++n;
    }
  return n;
}

// An off-screen frame target as the view makes one: an sRGB colour texture (multisampled with
// samples > 0) and a depth target. Read back through the window (resolved when multisampled).
struct Target {
  Target(int w, int h, int samples) : width(w), height(h) {
    glGenTextures(1, &colour);
    if (samples > 0) {
      glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colour);
      glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_SRGB8_ALPHA8, w, h, GL_TRUE);
      glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
      framebuffer = sre::Framebuffer::FramebufferBuilder().withMultisampleTexture(colour, w, h).build();
    } else {
      glGenTextures(1, &depth);
      glBindTexture(GL_TEXTURE_2D, colour);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glBindTexture(GL_TEXTURE_2D, depth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glBindTexture(GL_TEXTURE_2D, 0);
      framebuffer = sre::Framebuffer::FramebufferBuilder()
                        .withImageTextures(colour, depth, w, h, false)
                        .build();
    }
  }
  ~Target() {
    framebuffer.reset();
    glDeleteTextures(1, &colour);
    if (depth != 0) glDeleteTextures(1, &depth);
  }
  // The finished frame into the window's bottom left corner.
  void toWindow() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer->getFrameBufferId());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  int width, height;
  GLuint colour = 0, depth = 0;
  std::shared_ptr<sre::Framebuffer> framebuffer;
};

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
    // The zoom's settle reads the test's clock.
    Layers::setClock(g_, [this] { return time_; });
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
    screen_.reset();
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
  // Off-screen, as the view draws with its multisampling (a frame through the store's image and
  // one with its lines drawn directly then agree to the pixel).
  Frame frame(float dx = 0.0f, float dy = 0.0f, float zoom = 1.0f) {
    if (screen_ == nullptr) screen_ = std::make_unique<Target>(320, 240, 0);
    return frameOf(g_, screen_.get(), dx, dy, zoom);
  }
  // The same through a canvas into a target (the window for none); a target smaller than the
  // window shows as much of the world at the same scale. The canvas's units per pixel follow
  // the zoom, unless given.
  Frame frameOf(GraphicsWindow& g, const Target* target, float dx = 0.0f, float dy = 0.0f,
                float zoom = 1.0f, float unitsPerPixel = 0.0f) {
    const glm::vec3 centre(160.0f + dx, 120.0f + dy, 0.0f);
    const float halfHeight = 0.5f * static_cast<float>(target != nullptr ? target->height : 240);
    sre::Camera camera;
    camera.lookAt(centre + glm::vec3(0, 0, 10), centre, {0, 1, 0});
    camera.setOrthographicProjection(halfHeight * zoom, 1.0f, 20.0f);
    g.SetUnitsPerPixel(unitsPerPixel > 0.0f ? unitsPerPixel : zoom);
    auto builder = sre::RenderPass::create()
                       .withGUI(false)
                       .withCamera(camera)
                       .withClearColor(true, g.GetBackgroundColor());
    if (target != nullptr) builder.withFramebuffer(target->framebuffer);
    auto pass = builder.build();
    g.SetInFrameRender(true);
    g.Draw(pass);
    pass.finish();
    g.SetRenderPass(nullptr);
    g.SetInFrameRender(false);
    if (target == nullptr) return readFrame(pass);
    target->toWindow();
    Frame f;
    f.width = target->width;
    f.height = target->height;
    f.pixels = pass.readRawPixels(0, 0, static_cast<unsigned>(f.width),
                                  static_cast<unsigned>(f.height), true);
    return f;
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
  std::unique_ptr<Target> screen_;
  double time_ = 0.0;  // seconds on the canvas's clock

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

// Frames of a moved camera build nothing and match frames built from nothing; a zoom builds
// once its scale has settled (markers keep their size in pixels).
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
  // A zoom builds nothing until its scale has settled, then once, at the new scale.
  for (float zoom : {0.6f, 1.1f}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    const long before = builds();
    frame(0, 0, zoom);
    EXPECT_EQ(builds(), before);
    time_ += kZoomSettleSeconds;
    const Frame settled = frame(0, 0, zoom);
    EXPECT_EQ(builds(), before + 1);
    EXPECT_EQ(differingPixels(settled, freshFrame(0, 0, zoom)), 0);
  }
}

// Frames of a zoom under way (the mouse wheel's steps) build nothing: the kept lines are drawn
// through the zoomed camera exactly where a build at the old scale puts them, and each such
// frame asks for a next one. Once the scale has not changed for the settle time, or has left
// twice or half the built scale, or when a frame builds anyway (an edit, a window from the
// core), the lines are built at the new scale and the frame equals one built from nothing; a
// zoom back to the built scale builds nothing.
TEST_F(StoreFrame, ZoomFramesKeepTheLinesUntilTheZoomSettles) {
  head_->ToggleSelected();  // a marker of its own colour
  store_.Selected(ArrayContainer_c::kHeadWell).Append(head_);
  int requests = 0;
  app().requestFrames = [&] { ++requests; };
  GraphicsWindow reference;  // the lines built anew in every frame, drawn directly
  Layers::setStoreImage(reference, false);
  reference.SetBackground(3);
  // The reference frame: the lines built at units per pixel `built`, seen through the zoom.
  const auto referenceFrame = [&](float zoom, float built) {
    reference.MarkModelChanged();
    app().graphics = &reference;
    const Frame f = frameOf(reference, screen_.get(), 0, 0, zoom, built);
    app().graphics = &g_;
    return f;
  };
  frame();
  float built = 1.0f;  // the scale of the last build

  struct Step {
    const char* name;
    double wait;  // seconds before the frame
    float zoom;
    std::function<void()> change;
    bool builds;
  };
  const float in = 1.0f - 0.06f, out = 1.0f + 0.06f;  // the view's wheel steps
  const std::vector<Step> steps = {
      {"unchanged", 0.5, 1, {}, false},
      {"a wheel step in", 0.02, in, {}, false},
      {"the scale held", 0.1, in, {}, false},
      {"held longer", 0.1, in, {}, false},
      {"settled", 0.1, in, {}, true},
      {"after the settle", 1.0, in, {}, false},
      {"wheel steps out", 0.02, out, {}, false},
      {"another", 0.2, out * out, {}, false},
      {"and another", 0.2, out * out * out, {}, false},
      {"held", 0.2, out * out * out, {}, false},
      {"settled out", 0.1, out * out * out, {}, true},
      {"zoomed away", 0.02, 2.0f, {}, false},
      {"back to the built scale", 0.02, out * out * out, {}, false},
      {"held there", 1.0, out * out * out, {}, false},
      {"zoom on", 0.02, 1.5f, {}, false},
      {"an edit in the zoom (a build)", 0.02, 1.5f, [&] { given_->MoveTo({100.5, 180.5}); }, true},
      {"after the edit", 1.0, 1.5f, {}, false},
      {"past half the built scale (a build)", 0.02, 0.5f, {}, true},
      {"a window from the core (a build)", 0.02, 0.75f,
       [&] { g_.Canvas().SetByORVIK(40, 30, 280, 210); }, true},
      {"after the window", 1.0, 0.75f, {}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.change) step.change();
    time_ += step.wait;
    const long before = builds();
    requests = 0;
    const Frame shown = frame(0, 0, step.zoom);
    EXPECT_EQ(builds() - before, step.builds ? 1 : 0);
    if (step.builds) built = step.zoom;
    // A frame is asked for while the shown lines are of another scale than the view's.
    EXPECT_EQ(requests > 0, built != step.zoom);
    writeArtefact(shown, std::string("store_zoom_") + step.name);
    EXPECT_EQ(differingPixels(shown, referenceFrame(step.zoom, built), 0, 3), 0);
    if (step.builds) {
      EXPECT_EQ(differingPixels(shown, freshFrame(0, 0, step.zoom)), 0);
    }
  }
}

// The store's image against its lines drawn directly, on the window and on off-screen targets
// as the view uses (single and 4 samples, sRGB): other layers' lines cross the store's below,
// at and above its levels, and every frame of the sequence (camera still, moved by whole pixels,
// by a part of a pixel, past the image's margin, zoomed, the zoom settled, an edit, a new target
// size) equals the directly drawn frame in every channel; the image is drawn exactly where the
// step says (not in a frame that builds the lines: that one draws them directly, the next draws
// the image).
TEST_F(StoreFrame, TheStoreImageEqualsTheLinesDrawnDirectly) {
  GraphicsWindow directCanvas;  // the same layers, the store's lines drawn directly
  Layers::setStoreImage(directCanvas, false);
  for (GraphicsWindow* g : {&g_, &directCanvas}) {
    g->SetBackground(3);
    // Contour and trace lines across wells and the polygon, from below the store's levels to
    // above them, one at the wells' own level.
    const sre::Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    sre::LineContainer& contours = *Layers::contours(*g).back();
    contours.add({{20.5f, 60.5f, DepthOfLevel(1)}, {300.5f, 62.5f, DepthOfLevel(1)}}, red, 5.0f,
                 sre::MeshTopology::Lines);
    contours.add({{60.5f, 10.5f, DepthOfLevel(2)}, {62.5f, 230.5f, DepthOfLevel(2)}}, red, 5.0f,
                 sre::MeshTopology::Lines);
    contours.add({{150.0f, 100.0f, DepthOfLevel(3)}, {300.0f, 130.0f, DepthOfLevel(3)}}, blue,
                 3.0f, sre::MeshTopology::Lines);
    Layers::trace(*g).add({{190.0f, 30.0f, DepthOfLevel(6)}, {300.0f, 110.0f, DepthOfLevel(6)}},
                          blue, 4.0f, sre::MeshTopology::Lines);
  }
  head_->ToggleSelected();
  store_.Selected(ArrayContainer_c::kHeadWell).Append(head_);

  struct Step {
    const char* name;
    float dx, dy, zoom;
    int size;  // the target's width (4:3), 0 for the window
    std::function<void()> change;
    int redraws;
    float built;  // the units per pixel the shown lines are built at (0: the zoom's)
    double wait;  // seconds before the frame
  };
  const std::vector<Step> steps = {
      {"first frame (a build: lines drawn directly)", 0, 0, 1, 320, {}, 0, 0, 0},
      {"image drawn", 0, 0, 1, 320, {}, 1, 0, 0},
      {"unchanged", 0, 0, 1, 320, {}, 0, 0, 0},
      {"pan by whole pixels", 7, 3, 1, 320, {}, 0, 0, 0},
      {"pan back and on", -31, 12, 1, 320, {}, 0, 0, 0},
      {"pan to the margin's end", 80, -60, 1, 320, {}, 0, 0, 0},
      {"pan by a part of a pixel", -2.5f, 0.25f, 1, 320, {}, 1, 0, 0},
      {"pan past the margin", 100, -50, 1, 320, {}, 1, 0, 0},
      {"zoom (the lines kept)", 100, -50, 0.5f, 320, {}, 1, 1, 0},
      {"after the zoom", 100, -50, 0.5f, 320, {}, 0, 1, 0.1},
      {"zoom settled (a build)", 100, -50, 0.5f, 320, {}, 0, 0, kZoomSettleSeconds},
      {"after the settle", 100, -50, 0.5f, 320, {}, 1, 0, 0},
      {"well moved", 100, -50, 0.5f, 320, [&] { given_->MoveTo({100.5, 180.5}); }, 0, 0, 0},
      {"after the edit", 100, -50, 0.5f, 320, {}, 1, 0, 0},
      {"target resized", 100, -50, 0.5f, 256, {}, 1, 0, 0},
      {"unchanged after the resize", 100, -50, 0.5f, 256, {}, 0, 0, 0},
  };
  const struct {
    const char* name;
    int samples;  // -1: the window
  } targets[] = {{"window", -1}, {"single sample", 0}, {"4 samples", 4}};
  // The window's own rasterisation differs from an off-screen target's where a line ends exactly
  // on a pixel centre (two pixels of this model): the image is drawn off-screen, so a frame in
  // the window through the image is compared with the lines drawn directly off-screen, at the
  // window's format.
  const Target offscreen(320, 240, 0);
  // Next to the view's edge a wide line whose middle lies outside is dropped when drawn
  // directly (clipped before it is widened) but shows from the image's margin: the comparison
  // leaves out the band of half the widest line (5 pixels).
  constexpr int kEdge = 3;
  for (const auto& kind : targets) {
    SCOPED_TRACE(kind.name);
    given_->MoveTo({160.5, 120.5});
    g_.MarkModelChanged();
    std::unique_ptr<Target> target;
    for (const Step& step : steps) {
      if (kind.samples < 0 && step.size != 320) continue;  // the window keeps its size
      SCOPED_TRACE(step.name);
      if (kind.samples >= 0 && (target == nullptr || target->width != step.size))
        target = std::make_unique<Target>(step.size, step.size * 3 / 4, kind.samples);
      if (step.change) step.change();
      time_ += step.wait;
      const long before = Layers::storeImageRedraws(g_);
      const long builds = Layers::storeBuilds(g_);
      const Frame shown = frameOf(g_, target.get(), step.dx, step.dy, step.zoom);
      const bool direct = Layers::storeBuilds(g_) != builds;  // a build: lines drawn directly
      EXPECT_EQ(Layers::storeImageRedraws(g_) - before, step.redraws);
      const int width = kind.samples < 0 ? 320 : step.size;
      if (step.redraws > 0) {
        EXPECT_EQ(Layers::storeImageSize(g_), glm::ivec2(width + 2 * (width / 4),
                                                         width * 3 / 4 + 2 * (width * 3 / 16)));
      }
      app().graphics = &directCanvas;
      directCanvas.MarkModelChanged();
      const Frame reference =
          frameOf(directCanvas, target != nullptr || direct ? target.get() : &offscreen, step.dx,
                  step.dy, step.zoom, step.built);
      app().graphics = &g_;
      writeArtefact(shown, std::string("store_image_") + kind.name + "_" + step.name);
      EXPECT_EQ(differingPixels(shown, reference, 0, kEdge), 0);
      EXPECT_GT(differingPixels(shown, Frame{shown.width, shown.height,
                                             std::vector<glm::u8vec4>(shown.pixels.size(),
                                                                      shown.pixels[0])}),
                1000)
          << "the frame shows next to nothing";
    }
  }
}

}  // namespace
