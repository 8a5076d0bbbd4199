// The two modes: titles, the refused switch in section mode, the switches after a solve.
#include "gui/AppContext.h"
#include "gui/OrvikConsole.h"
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
  eachUpdate([&] {
    const auto& names = OrvikViewTestAccess::messageNames(view());
    if (!names.empty() && names.front() == "Error") error = OrvikViewTestAccess::messages(view()).front();
    return !error.empty();
  });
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
