// The console shown and hidden (F5) leaves the map where it was: each world point stays on its
// pixel and the core's window (what a grid covers) stays the whole canvas.
#include <array>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/ArrayContainer.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {

const char* const kModel =
    "window -400.87524 -508.76944 400.87527 508.76947\nfitwindow\n"
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\n"
    "reference\n  layer 1\n  1000 0 25\n  return\n"
    "well\n  layer 1\n  given\n  81.8 139.2 200 0.03 [W1]\n  return\nswitch\n  end\n";

class ConsoleToggle : public ViewHarness {
 protected:
  std::array<float, 4> coreWindow() {
    std::array<float, 4> w{};
    aem::COREplgetwin(w[0], w[1], w[2], w[3]);
    return w;
  }
};

}  // namespace

TEST_F(ConsoleToggle, F5KeepsTheMapsPlaceAndScale) {
  std::ofstream("model.dat") << kModel;
  start();
  step(3);
  const int loads = aem::app().store->ImportCount();
  atNextUpdate([this] {
    Access::pendingPath(view()) = std::filesystem::absolute("model.dat");
    Access::pendingFileAction(view()) = aem::FileAction::Open;
  });
  ASSERT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads; }, 600));
  typeLines({"solv"});
  step(40);
  const ImVec2 a0 = canvasPoint(-300, -400), b0 = canvasPoint(300, 400);
  const std::array<float, 4> window0 = coreWindow();
  ASSERT_TRUE(Access::showConsole(view()));
  for (int toggle = 1; toggle <= 4; ++toggle) {
    SCOPED_TRACE(toggle);
    play(EventScript().key(SDLK_F5));
    step(40);
    EXPECT_EQ(Access::showConsole(view()), toggle % 2 == 0);
    const ImVec2 a = canvasPoint(-300, -400), b = canvasPoint(300, 400);
    EXPECT_NEAR(a.x, a0.x, 1.0f);
    EXPECT_NEAR(a.y, a0.y, 1.0f);
    EXPECT_NEAR(b.x, b0.x, 1.0f);
    EXPECT_NEAR(b.y, b0.y, 1.0f);
    const std::array<float, 4> window = coreWindow();
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(window[k], window0[k], 1e-3f * std::fabs(window0[2] - window0[0])) << k;
  }
}
