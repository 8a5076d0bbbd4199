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

// Twelve errors queued under the load's "Please Wait": each box comes on the screen in turn, is
// closed with a played click on "OK", and the program goes on.
TEST_F(ViewHarness, TwelveErrorsOfALoadAreShownOneByOne) {
  start();
  step(3);
  FILE* f = std::fopen("twelve.dat", "w");
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 12; ++i) std::fputs("pause\n", f);
  std::fclose(f);

  aem::app().console->LoadFileIntoORVIK("twelve.dat");
  step(1);  // the load's busy box goes in the loop's next frame
  ASSERT_EQ(OrvikViewTestAccess::messages(view()).size(), 12u);

  std::vector<std::string> closed;
  auto seen = std::make_shared<int>(0);
  std::string current;
  eachUpdate([&, seen] {
    const auto& names = OrvikViewTestAccess::messageNames(view());
    if (names.empty()) return true;
    if (playing()) return false;
    if (names.front() != current) {
      current = names.front();
      *seen = 0;
    }
    if (!popupOpen(current.c_str()) || ++*seen < 4) return false;
    // Only one box on the screen at a time.
    for (std::size_t i = 1; i < names.size(); ++i) EXPECT_FALSE(popupOpen(names[i].c_str()));
    closed.push_back(current);
    const ImVec2 p = okButton(current.c_str());
    startPlaying(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    return false;
  });
  ASSERT_TRUE(stepUntil([this] { return popupOpen("Error #11"); }, 600));
  step(4);
  const Frame shown = screenshot("error-11");
  const std::optional<ImRect> box = windowRect("Error #11");
  ASSERT_TRUE(box.has_value());
  // The box's left third stands over the canvas: covered now, grey again once all are closed.
  PixelRect left = inside(*box, shown);
  left.x1 = left.x0 + (left.x1 - left.x0) / 3;
  const glm::u8vec4 grey = rgb(150, 150, 150);
  EXPECT_LT(countNear(shown, left, grey, 3), area(left) / 10);
  ASSERT_TRUE(stepUntil([this] { return OrvikViewTestAccess::messages(view()).empty(); }, 600));
  step(2);
  const Frame after = screenshot("all-closed");
  EXPECT_GT(countNear(after, left, grey, 3), area(left) * 9 / 10);

  ASSERT_EQ(closed.size(), 12u);
  EXPECT_EQ(closed[0], "Error");
  EXPECT_EQ(closed[1], "Error #2");
  EXPECT_EQ(closed[10], "Error #11");
  EXPECT_EQ(closed[11], "Error #12");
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
