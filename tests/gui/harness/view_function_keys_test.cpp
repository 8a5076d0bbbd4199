// The function keys that show and hide panels (F1, F2, F3, F5, F6, F12 and Shift+F7 for the menu
// bar) after a project is opened: the map keeps its place and scale whatever the panels do, and
// the world window (the project's window line) stays the one the file was opened with.
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/harness/view_harness.h"
#include "gui/store/ArrayContainer.h"
#include "support/two_layer_project.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

TEST_F(ViewHarness, FunctionKeysKeepTheMapInPlace) {
  std::ofstream("full1.dat") << kTwoLayerProject;
  start();
  step(3);
  const int loads = aem::app().store->ImportCount();
  atNextUpdate([this] {
    Access::pendingPath(view()) = std::filesystem::absolute("full1.dat");
    Access::pendingFileAction(view()) = aem::FileAction::Open;
  });
  ASSERT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads; }, 600));
  step(20);
  const auto world = [] {
    std::array<float, 4> w{};
    aem::app().graphics->Canvas().GetStoredWindow(w[0], w[1], w[2], w[3]);
    return w;
  };
  const std::array<float, 4> opened = world();
  const ImVec2 a0 = canvasPoint(-300, -400), b0 = canvasPoint(300, 400);
  screenshot("opened");
  // All hidden, the console back, then the other panels one by one, the results toolkit, all
  // hidden with the menu bar and back again.
  const std::vector<std::pair<SDL_Keycode, Uint16>> keys = {
      {SDLK_F12, KMOD_NONE}, {SDLK_F5, KMOD_NONE}, {SDLK_F1, KMOD_NONE}, {SDLK_F3, KMOD_NONE},
      {SDLK_F6, KMOD_NONE},  {SDLK_F2, KMOD_NONE}, {SDLK_F1, KMOD_NONE}, {SDLK_F12, KMOD_LSHIFT},
      {SDLK_F7, KMOD_LSHIFT}, {SDLK_F1, KMOD_NONE}, {SDLK_F5, KMOD_NONE}};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "key " << i << ": " << SDL_GetKeyName(keys[i].first)
                                      << (keys[i].second != KMOD_NONE ? " with Shift" : ""));
    play(EventScript().key(keys[i].first, keys[i].second));
    step(40);
    const ImVec2 a = canvasPoint(-300, -400), b = canvasPoint(300, 400);
    EXPECT_NEAR(a.x, a0.x, 0.5f);
    EXPECT_NEAR(a.y, a0.y, 0.5f);
    EXPECT_NEAR(b.x, b0.x, 0.5f);
    EXPECT_NEAR(b.y, b0.y, 0.5f);
    const std::array<float, 4> now = world();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(now[k], opened[k], 1e-4f * (opened[2] - opened[0]));
    screenshot("key-" + std::to_string(i));
  }
  EXPECT_TRUE(Access::showConsole(view()));
}
