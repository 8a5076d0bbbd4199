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

TEST_F(ViewHarness, AfterAResizeTheWholeWorldWindowIsShownAgain) {
  start();
  step(2);
  aem::GraphicsWindow& g = *aem::app().graphics;
  g.Canvas().SetByORVIK(0, 0, 100, 100);
  step(2);
  for (const auto& [w, h] : {std::pair{500, 700}, std::pair{900, 300}}) {
    float b[4], a[4];
    g.Canvas().GetStoredWindow(b[0], b[1], b[2], b[3]);
    SDL_SetWindowSize(renderer().getSDLWindow(), w, h);
    step(5);
    g.Canvas().GetStoredWindow(a[0], a[1], a[2], a[3]);
    // The window shown before lies inside, tight on the side that limits it, around its centre.
    EXPECT_LE(a[0], b[0] + 0.01f) << w;
    EXPECT_LE(a[1], b[1] + 0.01f) << w;
    EXPECT_GE(a[2], b[2] - 0.01f) << w;
    EXPECT_GE(a[3], b[3] - 0.01f) << w;
    const bool wide = static_cast<float>(w) / h > (b[2] - b[0]) / (b[3] - b[1]);
    if (wide)
      EXPECT_NEAR(a[3] - a[1], b[3] - b[1], 0.01f) << w;
    else
      EXPECT_NEAR(a[2] - a[0], b[2] - b[0], 0.01f) << w;
    EXPECT_NEAR(a[0] + a[2], b[0] + b[2], 0.01f) << w;
    EXPECT_NEAR((a[2] - a[0]) / (a[3] - a[1]), static_cast<float>(w) / h, 0.01f) << w;
  }
}
