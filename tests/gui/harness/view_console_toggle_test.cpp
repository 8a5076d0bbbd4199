// The console shown and hidden (F5) after a project is opened and solved: the map keeps its
// place and scale, the grid made by the solve still covers every point the canvas shows, and
// the project's window line stays the one the file was opened with. The other function keys
// that show and hide panels (F1, F2, F3, F6, F12 and Shift+F7 for the menu bar) keep the map
// and the window line likewise.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/harness/view_harness.h"
#include "gui/store/ArrayContainer.h"
#include "support/two_layer_project.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {


using Window = std::array<float, 4>;

class ConsoleToggleHarness : public ViewHarness {
 protected:
  Window coreWindow() {
    Window w{};
    aem::COREplgetwin(w[0], w[1], w[2], w[3]);
    return w;
  }
  Window worldWindow() {
    Window w{};
    aem::app().graphics->Canvas().GetStoredWindow(w[0], w[1], w[2], w[3]);
    return w;
  }
  // The world rectangle the canvas shows below the menu bar, through two canvas points.
  Window shownWorld() {
    const ImVec2 o = canvasPoint(0, 0), u = canvasPoint(100, 100);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const auto x = [&](float px) { return 100.0f * (px - o.x) / (u.x - o.x); };
    const auto y = [&](float py) { return 100.0f * (py - o.y) / (u.y - o.y); };
    return {x(0.0f), y(display.y), x(display.x), y(ImGui::GetFrameHeight())};
  }
  void pressF5() {
    play(EventScript().key(SDLK_F5));
    step(40);
  }
  // A fresh start, then Open of the two-layer project.
  void openTwoLayerProject() {
    std::ofstream("full1.dat") << kTwoLayerProject;
    start();
    step(3);
    const int loads = aem::app().store->ImportCount();
    atNextUpdate([this] {
      Access::pendingPath(view()) = std::filesystem::absolute("full1.dat");
      Access::pendingFileAction(view()) = aem::FileAction::Open;
    });
    ASSERT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads; }, 600));
    step(5);
  }
  void closeMessages() {
    while (!Access::messages(view()).empty()) {
      const std::size_t n = Access::messages(view()).size();
      const std::string name = Access::messageNames(view()).front();
      okWhenShown(name.c_str());
      ASSERT_TRUE(stepUntil([&] { return Access::messages(view()).size() < n; }, 300));
    }
  }
};

}  // namespace

TEST_F(ConsoleToggleHarness, F5KeepsTheMapAndTheGridCoversTheCanvas) {
  openTwoLayerProject();
  // Solved as the Shortcuts' Solve does, with its automatic grid.
  atNextUpdate([this] { Access::solveDialog(view())->Request(); });
  ASSERT_TRUE(stepUntil([] { return aem::CORElfgrnotset() == 0; }, 900));
  ASSERT_TRUE(stepUntil([&] { return Access::storedCommands(view()).empty(); }, 300));
  step(5);
  closeMessages();
  step(5);
  ASSERT_TRUE(Access::showConsole(view()));
  const Window gridded = coreWindow(), opened = worldWindow();
  const ImVec2 a0 = canvasPoint(-300, -400), b0 = canvasPoint(300, 400);
  screenshot("solved");
  // Once, twice and three times: the console hidden, shown, hidden.
  for (int toggle = 1; toggle <= 3; ++toggle) {
    SCOPED_TRACE(::testing::Message() << "F5 pressed " << toggle << " times");
    pressF5();
    EXPECT_EQ(Access::showConsole(view()), toggle % 2 == 0);
    EXPECT_EQ(windowRect("Command Console").has_value(), toggle % 2 == 0);
    const ImVec2 a = canvasPoint(-300, -400), b = canvasPoint(300, 400);
    EXPECT_NEAR(a.x, a0.x, 0.5f);
    EXPECT_NEAR(a.y, a0.y, 0.5f);
    EXPECT_NEAR(b.x, b0.x, 0.5f);
    EXPECT_NEAR(b.y, b0.y, 0.5f);
    // The grid made before reaches every point shown; a project saved now keeps its window.
    const Window shown = shownWorld(), core = coreWindow(), world = worldWindow();
    const float pixel = (gridded[2] - gridded[0]) / ImGui::GetIO().DisplaySize.x;
    EXPECT_LE(gridded[0], shown[0] + pixel);
    EXPECT_LE(gridded[1], shown[1] + pixel);
    EXPECT_GE(gridded[2], shown[2] - pixel);
    EXPECT_GE(gridded[3], shown[3] - pixel);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(core[k], gridded[k], pixel) << k;
      EXPECT_NEAR(world[k], opened[k], 1e-4f * (opened[2] - opened[0])) << k;
    }
    screenshot("toggled-" + std::to_string(toggle));
  }
}

TEST_F(ConsoleToggleHarness, FunctionKeysKeepTheMapInPlace) {
  openTwoLayerProject();
  step(15);
  const Window opened = worldWindow();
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
    const Window now = worldWindow();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(now[k], opened[k], 1e-4f * (opened[2] - opened[0]));
    screenshot("key-" + std::to_string(i));
  }
  EXPECT_TRUE(Access::showConsole(view()));
}
