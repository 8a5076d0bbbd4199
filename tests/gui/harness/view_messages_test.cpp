// Message boxes of the running program: a project whose lines the core refuses one by one.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;

// Twelve errors raised under the load's "Please Wait" join its one report: one box after the
// load, closed with a played click on "OK", and the program goes on with the canvas clear.
TEST_F(ViewHarness, TwelveErrorsOfALoadAreShownInOneBox) {
  start();
  step(3);
  FILE* f = std::fopen("twelve.dat", "w");
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 12; ++i) std::fputs("pause\n", f);
  std::fclose(f);

  std::vector<std::string> closed;
  std::string text;
  recordMessage("Error", text);
  auto seen = std::make_shared<int>(0);
  eachUpdate([&, seen] {
    const auto& names = OrvikViewTestAccess::messageNames(view());
    if (names.empty() || playing() || names.front() != "Error") return false;
    if (!popupOpen("Error") || ++*seen < 4) return false;
    *seen = 0;
    closed.push_back(names.front());
    const ImVec2 p = okButton("Error");
    startPlaying(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    return false;
  });
  aem::app().console->LoadFileIntoORVIK("twelve.dat");
  ASSERT_TRUE(stepUntil([this] { return OrvikViewTestAccess::messages(view()).empty(); }, 600));
  step(2);
  EXPECT_EQ(text.rfind("12 errors occurred while opening file (the first 5 are listed)", 0), 0u)
      << text;
  EXPECT_EQ(closed, std::vector<std::string>{"Error"});
  const Frame after = screenshot("all-closed");
  const glm::u8vec4 grey = rgb(150, 150, 150);
  PixelRect centre = whole(after);
  centre.x0 += (centre.x1 - centre.x0) / 3;
  centre.x1 -= (centre.x1 - centre.x0) / 2;
  EXPECT_GT(countNear(after, centre, grey, 3), area(centre) / 2);
  EXPECT_TRUE(loopRunning());
  EXPECT_FALSE(aem::app().exitRequested);
  EXPECT_EQ(title(), "ORVIK (Input Mode) -- New File");
}

// A box taller than the window scrolls its text inside and keeps OK on the screen; Escape closes
// a box that has only OK, and leaves a box without OK (its work is not done) alone.
TEST_F(ViewHarness, BoxesFitTheWindowAndEscapeClosesAnOkBox) {
  start();
  step(3);
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "+++ line " + std::to_string(i) + " of the error+++\n";
  atNextUpdate([&] { view().UserMessage(text, "Error", false, false, true, nullptr); });
  ASSERT_TRUE(stepUntil([this] { return popupOpen("Error"); }, 60));
  step(4);
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const std::optional<ImRect> box = windowRect("Error");
  ASSERT_TRUE(box.has_value());
  EXPECT_GE(box->Min.x, 0.0f);
  EXPECT_GE(box->Min.y, 0.0f);
  EXPECT_LE(box->Max.x, display.x);
  EXPECT_LE(box->Max.y, display.y);
  const ImVec2 ok = okButton("Error");
  play(EventScript().click(static_cast<int>(ok.x), static_cast<int>(ok.y)));
  EXPECT_TRUE(stepUntil([this] { return !popupOpen("Error"); }, 60)) << "OK is where it shows";

  atNextUpdate([&] { view().UserMessage("Short.", "Information", false, false, true, nullptr); });
  ASSERT_TRUE(stepUntil([this] { return popupOpen("Information"); }, 60));
  step(4);
  play(EventScript().key(SDLK_ESCAPE));
  EXPECT_TRUE(stepUntil([this] { return !popupOpen("Information"); }, 60));

  bool working = true;
  atNextUpdate([&] { view().UserMessage("Working", "Busy", false, false, false, &working); });
  ASSERT_TRUE(stepUntil([this] { return popupOpen("Busy"); }, 60));
  step(4);
  play(EventScript().key(SDLK_ESCAPE));
  step(4);
  EXPECT_TRUE(popupOpen("Busy"));
  working = false;
  EXPECT_TRUE(stepUntil([this] { return !popupOpen("Busy"); }, 60));
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
}
