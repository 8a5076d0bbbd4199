// The two modes: titles, the refused switch in section mode, the switches after a solve.
#include <algorithm>
#include <utility>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;

TEST_F(ViewHarness, TitlesShowTheModeAndTheFileNamePart) {
  start();
  step(2);
  const struct {
    const char* path;
    bool results;
    const char* title;
  } cases[] = {
      {"/home/user/models/basin.dat", false, "ORVIK (Input Mode) -- basin.dat"},
      {"C:\\models\\river.dat", false, "ORVIK (Input Mode) -- river.dat"},
      {"plain.dat", true, "ORVIK (Results Mode) -- plain.dat"},
      {"", true, "ORVIK (Results Mode) -- New File"},
  };
  for (const auto& c : cases) {
    if (c.results) view().SwitchToResultsMode();
    view().SetWindowTitle(c.path);
    EXPECT_EQ(title(), c.title) << c.path;
  }
}

TEST_F(ViewHarness, F1IsRefusedInSectionModeWithAnError) {
  start();
  step(3);
  aem::app().console->SetSectionMode(true);
  const bool shown = OrvikViewTestAccess::showInputToolkit(view());
  std::string error;
  recordMessage("Error", error);
  okWhenShown("Error");
  play(EventScript().key(SDLK_F1));
  EXPECT_EQ(error, "Cannot toggle to Input Mode while in Section Mode.");
  EXPECT_EQ(OrvikViewTestAccess::showInputToolkit(view()), shown);
  EXPECT_TRUE(view().IsInputMode());
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());  // closed with OK
}

TEST_F(ViewHarness, AfterASolveResultsModeFollowsTheSetting) {
  start();
  step(2);
  aem::gAutoToggleResultsMode = false;
  view().AutoEnterResultsMode();
  EXPECT_TRUE(view().IsInputMode());
  aem::gAutoToggleResultsMode = true;
  view().AutoEnterResultsMode();
  EXPECT_TRUE(view().IsResultsMode());
  EXPECT_TRUE(OrvikViewTestAccess::showResultsToolkit(view()));
  EXPECT_FALSE(OrvikViewTestAccess::showInputToolkit(view()));
  // F2 in Results mode only toggles its window.
  play(EventScript().key(SDLK_F2));
  EXPECT_TRUE(view().IsResultsMode());
  EXPECT_FALSE(OrvikViewTestAccess::showResultsToolkit(view()));
}

// A new size shows the window the core asked for whole again, centred in the map area and
// tight on the side that limits it; the old size back gives the old view back.
TEST_F(ViewHarness, AfterAResizeTheWholeWorldWindowIsShownAgain) {
  start();
  step(2);
  aem::GraphicsWindow& g = *aem::app().graphics;
  g.Canvas().SetByORVIK(0, 0, 100, 100);
  step(4);
  float first[4];
  g.Canvas().GetStoredWindow(first[0], first[1], first[2], first[3]);
  const auto [w0, h0] = renderer().getWindowSize();
  for (const auto& [w, h] : {std::pair{500, 700}, std::pair{900, 300}, std::pair{w0, h0}}) {
    SDL_SetWindowSize(renderer().getSDLWindow(), w, h);
    step(5);
    float a[4];
    g.Canvas().GetStoredWindow(a[0], a[1], a[2], a[3]);
    EXPECT_LE(a[0], 0.01f) << w;
    EXPECT_LE(a[1], 0.01f) << w;
    EXPECT_GE(a[2], 99.99f) << w;
    EXPECT_GE(a[3], 99.99f) << w;
    EXPECT_NEAR(std::min(a[2] - a[0], a[3] - a[1]), 100.0f, 0.01f) << w;
    EXPECT_NEAR(a[0] + a[2], 100.0f, 0.01f) << w;
    EXPECT_NEAR(a[1] + a[3], 100.0f, 0.01f) << w;
    // The window taken back is the map area's.
    float area[4];
    view().MapAreaInPixels(a, area);
    EXPECT_NEAR((a[2] - a[0]) / (a[3] - a[1]), (area[2] - area[0]) / (area[3] - area[1]), 0.01f)
        << w;
  }
  float last[4];
  g.Canvas().GetStoredWindow(last[0], last[1], last[2], last[3]);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(last[k], first[k], 0.01f) << k;
}
