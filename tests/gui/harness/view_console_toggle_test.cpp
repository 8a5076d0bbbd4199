// The console shown and hidden (F5) after a project is opened and solved: the map keeps its
// place and scale, the grid made by the solve still covers every point the canvas shows, and
// the project's window line stays the one the file was opened with.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/harness/view_harness.h"
#include "gui/store/ArrayContainer.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {

// Two layers, a polygon inhomogeneity with automatic doublets, two given wells, aquitard points
// and a curvilinear head string; its window is taller than wide.
const char* const kFull =
    "window -400.87524 -508.76944 400.87527 508.76947\nfitwindow\n"
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\n"
    "aquifer\n  layer 2\n  global\n    base -40\n    perm 5\n    thick 20\n    por 0.3\n  ret\n"
    "reference\n  layer 1\n  1000 0 25\n  return\nreference\n  layer 2\n  1000 0 25\n  return\n"
    "polygon\n  input POLYGON_#1\n  169.36542 226.69585\n  344.42014 226.69585\n"
    "  475.71115 96.28008\n  169.36542 51.641155\n  return\n"
    "aquifer\n  order 6\n  overspec 4\n  auto on\n  layer 1\n  polygon POLYGON_#1\n"
    "    perm 256.8928 139.16849 50\n  return\n"
    "well\n  layer 1\n  given\n  81.83808 139.16849 200 0.03 [#1]\n"
    "  -93.21663 69.14659 200 0.03 [#2]\n  return\n"
    "atard\n  layer 1\n  lkup off\n  polygon POLYGON_#1\n  lresistivity\n  delta 0\n"
    "  339.47205 112.280136 1000 [#2]\n  return\n"
    "atard\n  layer 2\n  top\n  polygon POLYGON_#1\n  fhead\n  delta 0\n"
    "  269.29697 156.13959 20 [#1]\n  return\n"
    "string\n  open\n  input STRING_#1\n  cu\n    -381.6 -53.39\n    -276.6 -97.16\n"
    "    -162.8 -132.17\n  cu\n    -67.47 -161.5\n    38.51 -175.93\n  cu\n    143.97 -190.29\n"
    "    274.04 -208.0\n    return\n  return\n"
    "curel\n  layer 1\n  string STRING_#1\n  head\n  element 1 6 4.000000\n"
    "  element 2 6 4.000000\n  element 3 6 4.000000\n  boundary condition\n"
    "    -329.14 -74.50 20 1\n    213.54 -199.76 18 1\n    return\n  return\n"
    "switch\n  end\n";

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
  std::ofstream("full1.dat") << kFull;
  start();
  step(3);
  const int loads = aem::app().store->ImportCount();
  atNextUpdate([this] {
    Access::pendingPath(view()) = std::filesystem::absolute("full1.dat");
    Access::pendingFileAction(view()) = aem::FileAction::Open;
  });
  ASSERT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads; }, 600));
  step(5);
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
