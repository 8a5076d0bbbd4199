// The frame target's samples in the running program: on a software renderer (Xvfb's Mesa, where
// these tests run) frames are drawn straight into the window with one sample, and the model is
// drawn as it should be; "Smooth Lines" still turns the multisampled target on.
#include <GL/glew.h>

#include <fstream>

#include "core/output/device.h"
#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/harness/view_harness.h"
#include "sre/Framebuffer.h"
#include "sre/Renderer.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;

namespace {

// A line-sink along y = 500 and a slanted double-root crack from (200, 200) to (400, 300).
const char* const kModel =
    "aqui\nperm 10\nthic 10\nbase 0\nretu\n"
    "line\ngive\n100 500 400 500 0.05 [ls]\nretu\nretu\n"
    "droo\ncrack\n200 200 400 300 5 0.1 0.3 [dr]\nretu\n";

}  // namespace

class ViewSamples : public ViewHarness {
 protected:
  glm::u8vec4 colourAt(const Frame& f, float x, float y) {
    const ImVec2 p = canvasPoint(x, y);
    return f.at(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y));
  }
  // Pixels around the middle of the crack that are neither the background nor the pen's
  // colour: the blended edges of multisampled lines.
  int blended(const Frame& f, glm::u8vec4 background, glm::u8vec4 pen) {
    const ImVec2 a = canvasPoint(260, 230), b = canvasPoint(340, 270);
    const PixelRect r{static_cast<int>(a.x), f.height - 1 - static_cast<int>(a.y),
                      static_cast<int>(b.x), f.height - 1 - static_cast<int>(b.y)};
    int n = 0;
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        if (!nearColour(f.at(x, y), background, 8) && !nearColour(f.at(x, y), pen, 8)) ++n;
    return n;
  }
};

TEST_F(ViewSamples, ASoftwareRendererDrawsSingleSampledFramesOfTheModel) {
  start();  // no settings: not a test run, so only the renderer decides
  ASSERT_TRUE(sre::isSoftwareRenderer(sre::graphicsInfo().glRendererText))
      << "GPU tests run on Xvfb's software renderer, not on "
      << sre::graphicsInfo().glRendererText;
  step(3);
  std::ofstream("model.dat") << kModel;
  aem::app().console->LoadFileIntoORVIK("model.dat");
  aem::app().graphics->Canvas().SetByORVIK(0, 0, 1000, 1000);
  step(3);

  EXPECT_FALSE(OrvikViewTestAccess::multisampling(view()));
  EXPECT_EQ(OrvikViewTestAccess::multisampleFramebuffer(view()), nullptr);
  const Frame plain = screenshot("one-sample");
  const aem::RGB_Color pen = aem::app().graphics->ColorOfType(core::DVSTATE.LCOLOR);
  const glm::u8vec4 penColour = rgb(pen.m_r, pen.m_g, pen.m_b);
  const glm::u8vec4 background = colourAt(plain, 600, 700);
  int seen = 0;
  for (float x = 150; x <= 350; x += 25)
    if (nearColour(colourAt(plain, x, 500), penColour, 8)) ++seen;
  EXPECT_GE(seen, 6) << "the line-sink is not drawn in its colour";
  // The crack is drawn, with hard edges.
  EXPECT_GT(countNear(plain, whole(plain), penColour, 8), 0);
  EXPECT_EQ(blended(plain, background, penColour), 0);

  // "Smooth Lines" turned on: the 4-sample target, and the same model with smoothed edges.
  OrvikViewTestAccess::multisampling(view()) = true;
  step(2);
  ASSERT_NE(OrvikViewTestAccess::multisampleFramebuffer(view()), nullptr);
  const Frame smooth = screenshot("four-samples");
  seen = 0;
  for (float x = 150; x <= 350; x += 25)
    if (nearColour(colourAt(smooth, x, 500), penColour, 8)) ++seen;
  EXPECT_GE(seen, 6);
  EXPECT_GT(blended(smooth, background, penColour), 10);
}
