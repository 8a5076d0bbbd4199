// The model store's drawing in the running program: the core's layouts of the elements typed
// into the console, in input and results mode, and in frames drawn while the core waits or
// grids.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/output/device.h"
#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/harness/view_harness.h"
#include "support/canvas_access.h"

using aem::CoreState;

namespace {

// A line-sink, a pond and a double-root element.
const char* const kModel =
    "aqui\nperm 10\nthic 10\nbase 0\nretu\n"
    "line\ngive\n100 500 400 500 0.05 [ls]\nretu\n"
    "give\npond\n700 300 50 0.1\nretu\nretu\n"
    "droo\ncrack\n200 200 400 300 5 0.1 0.3 [dr]\nretu\n";

std::vector<glm::vec3> layouts() { return verticesOf(Layers::coreLayout(*aem::app().graphics)); }

bool hasSegment(const std::vector<glm::vec3>& v, glm::vec2 a, glm::vec2 b) {
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
    const glm::vec2 p(v[i]), q(v[i + 1]);
    const auto near = [](glm::vec2 x, glm::vec2 y) { return glm::distance(x, y) < 0.01f; };
    if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a))) return true;
  }
  return false;
}

// Vertices of the layout within the distance range of a centre.
int onRing(const std::vector<glm::vec3>& v, glm::vec2 c, float r) {
  return static_cast<int>(std::count_if(v.begin(), v.end(), [&](const glm::vec3& p) {
    return std::abs(glm::distance(glm::vec2(p), c) - r) < 0.5f;
  }));
}

}  // namespace

class ViewStore : public ViewHarness {
 protected:
  void startWithModel() {
    start();
    step(3);
    std::ofstream("model.dat") << kModel;
    aem::app().console->LoadFileIntoORVIK("model.dat");
    aem::app().graphics->Canvas().SetByORVIK(0, 0, 1000, 1000);
    step(3);
  }
  // The core layouts in the fifth of ten frames drawn while the core waits for a line in WELL.
  std::vector<glm::vec3> layoutsDuringAWait() {
    aem::OrvikConsole& console = *aem::app().console;
    std::vector<glm::vec3> inside;
    int waited = 0;
    eachUpdate([&] {
      if (console.State() != CoreState::WaitingForLine) return false;
      if (++waited == 5) inside = layouts();
      if (waited < 10) return false;
      aem::stopEventSubLoop();
      return true;
    });
    console.SubmitInput("well");
    step(2);
    EXPECT_EQ(waited, 10);
    return inside;
  }
  // The colour of a canvas point in the frame (the frame's rows count from the bottom).
  glm::u8vec4 colourAt(const Frame& f, float x, float y) {
    const ImVec2 p = canvasPoint(x, y);
    return f.at(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y));
  }
};

TEST_F(ViewStore, InputModeDrawsTheCoreLayoutsAtLevelTwo) {
  startWithModel();
  ASSERT_TRUE(view().IsInputMode());
  const std::vector<glm::vec3> v = layouts();
  ASSERT_FALSE(v.empty());
  for (const glm::vec3& p : v) EXPECT_EQ(p.z, aem::DepthOfLevel(2));
  EXPECT_TRUE(hasSegment(v, {100, 500}, {400, 500}));
  EXPECT_TRUE(hasSegment(v, {200, 200}, {400, 300}));
  EXPECT_GE(onRing(v, {700, 300}, 50), 12);

  // On the screen at the camera's pixels, in the colour the core's pen chose (as the canvas
  // shows it on its background).
  const Frame f = screenshot("input-layouts");
  const aem::RGB_Color pen = aem::app().graphics->ColorOfType(core::DVSTATE.LCOLOR);
  const glm::u8vec4 colour = rgb(pen.m_r, pen.m_g, pen.m_b);
  int seen = 0;
  for (float x = 150; x <= 350; x += 25)
    if (nearColour(colourAt(f, x, 500), colour, 8)) ++seen;
  EXPECT_GE(seen, 6);

  // Frames drawn while the core waits for a line in WELL show the same layouts.
  EXPECT_EQ(layoutsDuringAWait(), v);
}

TEST_F(ViewStore, ResultsModeDrawsTheLayoutOfTheLayer) {
  startWithModel();
  play(EventScript().key(SDLK_F2));
  ASSERT_TRUE(view().IsResultsMode());
  step(2);
  const std::vector<glm::vec3> v = layouts();
  ASSERT_FALSE(v.empty());
  for (const glm::vec3& p : v) EXPECT_EQ(p.z, aem::DepthOfLevel(2));
  EXPECT_TRUE(hasSegment(v, {100, 500}, {400, 500}));
  screenshot("results-layouts");

  EXPECT_EQ(layoutsDuringAWait(), v);
}

// Frames drawn during a grid with progress dots leave the contour plots alone.
TEST_F(ViewStore, GridWithProgressDotsAddsNothingToTheContours) {
  start();
  step(3);
  std::ofstream("model.dat") << "aqui\nperm 10\nthic 10\nbase 0\nretu\nrefe\n1000 0 20\nretu\n"
                                "give\nunif 1 0\nretu\nwell\nhead\n0 0 15 0.3\nretu\nsolv\n"
                                "grid\nwind -100 -100 100 100\ngrid 100\nretu\n";
  auto& contours = Layers::contours(*aem::app().graphics);
  std::size_t drawn = 0;
  for (const auto& c : contours) drawn += verticesOf(*c).size();
  // Every reading of the clock is a second later.
  double seconds = 0;
  aem::app().clock = [&seconds] { return seconds += 1.0; };
  const aem::YieldCounts before = aem::yieldCounts();
  int inside = 0;
  std::size_t most = drawn;
  eachUpdate([&] {
    if (aem::app().console->State() == CoreState::Idle) return false;
    ++inside;
    std::size_t n = 0;
    for (const auto& c : contours) n += verticesOf(*c).size();
    most = std::max(most, n);
    return false;
  });
  aem::app().console->LoadFileIntoORVIK("model.dat");
  const long progressFrames = aem::yieldCounts().frames - before.frames;
  EXPECT_GE(progressFrames, std::max(2L, fewestProgressFrames(before)));
  EXPECT_GE(inside, progressFrames);
  EXPECT_EQ(most, drawn);
  // Once the core is at rest (the loop's next frames) the new grid is contoured automatically.
  step(2);
  std::size_t after = 0;
  for (const auto& c : contours) after += verticesOf(*c).size();
  EXPECT_GT(after, drawn);
}


// The running program draws the kept store lines in frames without input or change, and builds
// them again once a typed command changed the store.
TEST_F(ViewStore, FramesWithoutChangesKeepTheStoresLines) {
  startWithModel();
  aem::GraphicsWindow& g = *aem::app().graphics;
  step(3);
  const long built = Layers::storeBuilds(g);
  step(5);
  EXPECT_EQ(Layers::storeBuilds(g), built) << "frames without a change built the lines again";
  std::ofstream("well.dat") << "well\ngiven\n500 500 7 0.5 [W]\nreturn\n";
  aem::app().console->LoadFileIntoORVIK("well.dat");
  step(5);
  EXPECT_GT(Layers::storeBuilds(g), built);
  const std::vector<glm::vec3> lines = verticesOf(Layers::store(g));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const glm::vec3& v) {
    return std::abs(v.x - 500.0f) < 20.0f && std::abs(v.y - 500.0f) < 20.0f;
  })) << "the typed well is not drawn";
}

// The running program under minimal rendering: wheel steps zoom the view and build nothing; the
// frames of the zoom under way ask for the next ones, so the frame after the settle time comes
// without input and builds the lines once, at the new scale. (The canvas's clock is the test's.)
TEST_F(ViewStore, WheelZoomBuildsTheStoresLinesOnceItHasSettled) {
  startWithModel();
  aem::GraphicsWindow& g = *aem::app().graphics;
  double now = 0.0;
  Layers::setClock(g, [&now] { return now; });
  // The pointer on the canvas, away from the GUI's windows, so the wheel reaches the view.
  ImVec2 free(-1, -1);
  for (float x = 100; x < 1000 && free.x < 0; x += 100)
    for (float y = 900; y > 0 && free.x < 0; y -= 100) {
      const ImVec2 p = canvasPoint(x, y);
      bool covered = false;
      for (const char* w : {"Command Console", "Input", "Layer", "Shortcuts"})
        if (auto r = windowRect(w)) covered = covered || r->Contains(p);
      if (!covered) free = p;
    }
  ASSERT_GE(free.x, 0.0f) << "no free canvas point";
  play(EventScript().move(static_cast<int>(free.x), static_cast<int>(free.y)));
  renderer().SetMinimalRendering(true);
  step(20);
  const long built = Layers::storeBuilds(g);
  const double scale = g.GetUnitsPerPixel();
  for (int i = 0; i < 3; ++i) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(renderer().getSDLWindow());
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    step(1);
    now += 0.05;
  }
  EXPECT_GT(g.GetUnitsPerPixel(), scale * 1.1) << "the wheel did not zoom out";
  step(20);  // past the frames drawn after input
  EXPECT_EQ(Layers::storeBuilds(g), built) << "the zoom built the lines";
  now += aem::kZoomSettleSeconds;
  step(2);
  EXPECT_EQ(Layers::storeBuilds(g), built + 1) << "no frame built the lines after the settle";
  now += 1.0;
  step(20);
  EXPECT_EQ(Layers::storeBuilds(g), built + 1);
  renderer().SetMinimalRendering(false);
  Layers::setClock(g, {});
}
