// The basemap in the running program: placed by its world file at the camera's pixels, tinted
// per mode, hidden in Results mode with auto-hide, moved by its transform, and kept when a later
// image does not decode.
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "core/output/device.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/FileBrowser.h"
#include "gui/harness/view_harness.h"
#include "gui/store/ArrayContainer.h"
#include "support/pending_calls.h"
#include "sre/Mesh.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;
using Access = aem::OrvikViewTestAccess;

namespace {

// A 100 × 100 image, red on its left half and blue on its right, over x 0..100, y 0..100.
void writeTwoColourMap(const std::filesystem::path& dir) {
  std::vector<unsigned char> pixels(100 * 100 * 3, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) pixels[(y * 100 + x) * 3 + (x < 50 ? 0 : 2)] = 255;
  ASSERT_NE(stbi_write_png((dir / "map.png").string().c_str(), 100, 100, 3, pixels.data(), 300),
            0);
  std::ofstream(dir / "map.pgw") << "1\n0\n0\n-1\n0.5\n99.5\n";
}

}  // namespace

class ViewBasemap : public ViewHarness {
 protected:
  // The program started, the map loaded as a confirmed "Load Basemap" choice loads it.
  void startWithMap() {
    start();
    step(3);
    writeTwoColourMap(dir_);
    load("map.png");
    ASSERT_TRUE(loaded_) << error_;
  }
  void load(const char* name) {
    bool done = false;
    atNextUpdate([this, name, &done] {
      loaded_ = view().LoadBasemap(dir_ / name, error_);
      done = true;
    });
    stepUntil([&] { return done; });
    step(2);
  }
  // The window shows x and y from −50 to 150 (the map in its middle), no GUI window but the
  // menu bar.
  void showWholeMap() {
    aem::app().graphics->Canvas().SetByORVIK(-50, -50, 150, 150);
    play(EventScript().key(SDLK_F12));
    step(3);
  }
  // The frame's pixel under a world point.
  glm::u8vec4 pixel(const Frame& f, float x, float y) {
    const ImVec2 p = canvasPoint(x, y);
    return f.at(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y));
  }
  bool loaded_ = false;
  std::string error_;
};

TEST_F(ViewBasemap, MapLiesUnderTheModelAtTheCamerasPixelsTintedPerMode) {
  start();
  step(3);
  // Project → "Load Basemap" opens the browser for a ".png" file.
  const auto bar = windowRect("##MainMenuBar");
  ASSERT_TRUE(bar);
  play(EventScript().click(static_cast<int>(bar->Min.x + 20), static_cast<int>(bar->GetCenter().y)));
  ASSERT_TRUE(popupOpen("##Menu_00"));
  ImGuiWindow* menu = ImGui::FindWindowByName("##Menu_00");
  const float pitch = ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y;
  const ImVec2 entry(menu->DC.CursorStartPos.x + 10,
                     menu->DC.CursorStartPos.y + 4 * pitch + ImGui::GetFontSize() / 2);
  play(EventScript().click(static_cast<int>(entry.x), static_cast<int>(entry.y)));
  EXPECT_EQ(Access::chosenFileAction(view()), aem::FileAction::LoadBasemap);
  ASSERT_EQ(Access::currentBrowser(view()), Access::openBrowser(view()));
  EXPECT_EQ(Access::openBrowser(view())->ExtensionFilters(), (std::vector<std::string>{".png"}));
  step(3);
  const ImVec2 cancel = Access::openBrowser(view())->ItemCenter("Cancel");
  play(EventScript().click(static_cast<int>(cancel.x), static_cast<int>(cancel.y)));

  writeTwoColourMap(dir_);
  load("map.png");
  ASSERT_TRUE(loaded_) << error_;
  auto mesh = Access::basemapMesh(view());
  EXPECT_EQ(mesh->getLocation(), glm::vec3(50, 50, -0.3f));
  EXPECT_EQ(mesh->getScaling(), glm::vec3(50, 50, 1));
  // The view was fitted to the map: the map area shows it whole, tight on one side, centred.
  float x1, y1, x2, y2;
  aem::app().graphics->Canvas().GetStoredWindow(x1, y1, x2, y2);
  EXPECT_LE(x1, 0.5f);
  EXPECT_LE(y1, 0.5f);
  EXPECT_GE(x2, 99.5f);
  EXPECT_GE(y2, 99.5f);
  EXPECT_NEAR(std::min(x2 - x1, y2 - y1), 100.0f, 0.5f);
  EXPECT_NEAR(x1 + x2, 100.0f, 0.5f);
  EXPECT_NEAR(y1 + y2, 100.0f, 0.5f);

  // A line-sink across the map: the model is drawn over it.
  std::ofstream("model.dat") << "aqui\nperm 10\nthic 10\nbase 0\nretu\n"
                                "line\ngive\n-20 30 120 30 0.05 [ls]\nretu\nretu\n";
  aem::app().console->LoadFileIntoORVIK("model.dat");
  showWholeMap();
  Frame input = screenshot("input");
  const aem::RGB_Color pen = aem::app().graphics->ColorOfType(core::DVSTATE.LCOLOR);
  for (const float x : {10.0f, 40.0f, 60.0f, 90.0f})
    EXPECT_TRUE(nearColour(pixel(input, x, 30), rgb(pen.m_r, pen.m_g, pen.m_b), 8)) << x;
  // 80 % of the image's own colours in Input mode.
  EXPECT_TRUE(nearColour(pixel(input, 25, 50), rgb(204, 0, 0), 2));
  EXPECT_TRUE(nearColour(pixel(input, 75, 50), rgb(0, 0, 204), 2));
  EXPECT_TRUE(nearColour(pixel(input, -25, 50), rgb(150, 150, 150), 3)) << "canvas beside it";
  // The map's red half ends at its outer edges, at the camera's pixels; the inner edge at x 50
  // within the one texel over which filtering blends red into blue.
  const auto box = boundingBox(input, rgb(204, 0, 0), 6);
  ASSERT_TRUE(box);
  const ImVec2 lo = canvasPoint(0, 0), hi = canvasPoint(50, 100);
  const float texel = (hi.x - lo.x) / 50.0f;
  EXPECT_NEAR(box->x0, lo.x, 2);
  EXPECT_NEAR(box->x1, hi.x, texel + 1);
  EXPECT_NEAR(box->y0, input.height - lo.y, 2);
  EXPECT_NEAR(box->y1, input.height - hi.y, 2);

  // 40 % in Results mode; a brightness of 100 is the image itself, 0 black.
  play(EventScript().key(SDLK_F2));
  Frame results = screenshot("results");
  EXPECT_TRUE(nearColour(pixel(results, 25, 50), rgb(102, 0, 0), 2));
  EXPECT_TRUE(nearColour(pixel(results, 75, 50), rgb(0, 0, 102), 2));
  view().SetBasemapBrightness(true, 100);
  Frame full = screenshot("full");
  EXPECT_TRUE(nearColour(pixel(full, 25, 50), rgb(255, 0, 0), 2));
  EXPECT_TRUE(nearColour(pixel(full, 75, 50), rgb(0, 0, 255), 2));
  view().SetBasemapBrightness(true, 0);
  EXPECT_TRUE(nearColour(pixel(screenshot("dark"), 75, 50), rgb(0, 0, 0), 2));
  play(EventScript().key(SDLK_F1));
  view().SetBasemapBrightness(true, 40);
  EXPECT_TRUE(nearColour(pixel(screenshot("input-again"), 25, 50), rgb(204, 0, 0), 2))
      << "a change in the other mode leaves this one";
}

TEST_F(ViewBasemap, AutoHideHidesTheMapInResultsModeWhateverF7Chose) {
  startWithMap();
  showWholeMap();
  const glm::u8vec4 black = rgb(0, 0, 0);
  view().SetAutoHideBasemap(true);
  play(EventScript().key(SDLK_F7));  // hidden by hand
  EXPECT_FALSE(Access::basemapVisible(view()));
  play(EventScript().key(SDLK_F2));
  EXPECT_TRUE(nearColour(pixel(screenshot("results"), 25, 50), black, 3));
  play(EventScript().key(SDLK_F1));
  EXPECT_TRUE(Access::basemapVisible(view())) << "F1 shows it again";
  EXPECT_GT(pixel(screenshot("input"), 25, 50).r, 150);
  play(EventScript().key(SDLK_F2));
  EXPECT_FALSE(Access::basemapVisible(view()));
}

// Section mode neither draws the map nor lets F7 toggle it.
TEST_F(ViewBasemap, SectionModeKeepsTheMapAway) {
  startWithMap();
  showWholeMap();
  aem::app().console->SetSectionMode(true);
  std::string error;
  recordMessage("Error", error);
  okWhenShown("Error");
  play(EventScript().key(SDLK_F7));
  EXPECT_TRUE(stepUntil([&] { return !error.empty(); }));
  EXPECT_EQ(error, "The basemap cannot be toggled in section mode.");
  EXPECT_TRUE(Access::basemapVisible(view()));
  const Frame f = screenshot("section");
  EXPECT_EQ(countNear(f, whole(f), rgb(204, 0, 0), 6), 0);
  aem::app().console->SetSectionMode(false);
}

TEST_F(ViewBasemap, TransformIsAppliedFromTheLoadTimePlacement) {
  startWithMap();
  Access::basemapScale(view()) = 2.0f;
  Access::basemapTranslation(view()) = glm::vec3(10, -5, 0);
  auto mesh = Access::basemapMesh(view());
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(view().TransformBaseMapApply());
    EXPECT_EQ(mesh->getLocation(), glm::vec3(110, 95, -0.6f)) << "apply " << i + 1;
    EXPECT_EQ(mesh->getScaling(), glm::vec3(100, 100, 1)) << "apply " << i + 1;
  }
  // A new load starts again from its own placement; the transform values stay.
  load("map.png");
  EXPECT_EQ(Access::basemapMesh(view())->getLocation(), glm::vec3(50, 50, -0.3f));
  EXPECT_EQ(Access::basemapScale(view()), 2.0f);
}

TEST_F(ViewBasemap, ZeroDivisorInTheCalculatorCopiesNothing) {
  startWithMap();
  Access::calculateBasemapTransform(view()) = true;
  Access::copyBasemapTransform(view()) = true;
  Access::showTransformBasemap(view()) = true;
  step(3);
  ASSERT_TRUE(windowRect("Transform Basemap"));
  // All points at zero: no result; the transform stays as it was.
  EXPECT_EQ(Access::basemapScale(view()), 1.0f);
  EXPECT_EQ(Access::basemapTranslation(view()), glm::vec3(0));
  // Two usable point pairs: copied every frame, applied only by "Apply".
  Access::basemapPoints(view()) = {10, 20, 120, 140, 30, 60, 160, 220};
  step(2);
  EXPECT_FLOAT_EQ(Access::basemapScale(view()), 2.0f);
  EXPECT_EQ(Access::basemapTranslation(view()), glm::vec3(100, 100, 0));
  EXPECT_EQ(Access::basemapMesh(view())->getLocation(), glm::vec3(50, 50, -0.3f));
  Access::basemapPoints(view()).x2 = 10;  // shares x with point 1
  step(2);
  EXPECT_FLOAT_EQ(Access::basemapScale(view()), 2.0f) << "the last usable values stay";
  const Frame f = screenshot("transform");
  EXPECT_TRUE(f.width > 0);
}

TEST_F(ViewBasemap, ImageThatDoesNotDecodeLeavesThePreviousMap) {
  startWithMap();
  showWholeMap();
  const auto mesh = Access::basemapMesh(view());
  const glm::u8vec4 red = pixel(screenshot("before"), 25, 50);
  std::ofstream(dir_ / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\nno pixels here";
  std::ofstream(dir_ / "broken.pgw") << "1 0 0 -1 0.5 99.5\n";
  load("broken.png");
  EXPECT_FALSE(loaded_);
  EXPECT_EQ(error_, "The file 'broken.png' could not be read as an image from\n\n" +
                        dir_.string() + "\n");
  EXPECT_EQ(Access::basemapMesh(view()), mesh);
  EXPECT_TRUE(loopRunning());
  EXPECT_TRUE(nearColour(pixel(screenshot("after"), 25, 50), red, 2));
}

// The setting "basemap file" loads the map on the first frame, as a confirmed choice would.
TEST_F(ViewBasemap, BasemapFileSettingLoadsOnTheFirstFrame) {
  writeTwoColourMap(dir_);
  start(R"({"basemap file": ")" + (dir_ / "map.png").string() + R"("})");
  step(3);
  EXPECT_TRUE(Access::basemapLoaded(view()));
  EXPECT_TRUE(Access::basemapVisible(view()));
  EXPECT_EQ(Access::basemapMesh(view())->getLocation(), glm::vec3(50, 50, -0.3f));
}
