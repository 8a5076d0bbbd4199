// The program started as the user starts it: defaults, modes, function keys and captures.
#include <imgui_internal.h>

#include <algorithm>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/tools/Toolkit.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;

namespace {

// The canvas background is grey in input mode and black in results mode, so counting pixels near
// these two colours tells which mode was really drawn.
const glm::u8vec4 kGrey = rgb(150, 150, 150);
const glm::u8vec4 kBlack = rgb(0, 0, 0);

// Matches a whole line exactly; a line that merely contains the text does not count.
bool logHas(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

}  // namespace

TEST_F(ViewHarness, StartsWithoutSettingsInInputModeOnGrey) {
  start();
  step(5);
  EXPECT_EQ(title(), "ORVIK (Input Mode) -- New File");
  const auto [w, h] = renderer().getWindowSize();
  EXPECT_EQ(w, 1130);
  EXPECT_EQ(h, 625);
  EXPECT_TRUE(view().IsInputMode());

  const Frame f = screenshot("input-mode");
  // Most of the window is the grey canvas; the console window covers its own part of it.
  EXPECT_GT(countNear(f, whole(f), kGrey, 3), area(whole(f)) / 3);
  const std::optional<ImRect> console = windowRect("Command Console");
  ASSERT_TRUE(console.has_value());
  const PixelRect c = inside(*console, f);
  // A window can be registered without being painted. Fewer than a tenth of its pixels may still
  // be canvas grey, which shows that the console was drawn over the canvas.
  EXPECT_LT(countNear(f, c, kGrey, 3), area(c) / 10);
  EXPECT_TRUE(windowRect("Input").has_value());
}

TEST_F(ViewHarness, F2SwitchesToResultsOnBlackAndF1Back) {
  start();
  step(3);
  play(EventScript().key(SDLK_F2));
  EXPECT_TRUE(view().IsResultsMode());
  EXPECT_EQ(title(), "ORVIK (Results Mode) -- New File");
  Frame f = screenshot("results-mode");
  EXPECT_GT(countNear(f, whole(f), kBlack, 3), area(whole(f)) / 3);
  // Black pixels alone could come from windows or text. Grey falling below one percent of the
  // frame shows that the background itself changed.
  EXPECT_LT(countNear(f, whole(f), kGrey, 3), area(whole(f)) / 100);
  EXPECT_TRUE(windowRect("Result").has_value());

  play(EventScript().key(SDLK_F1));
  EXPECT_TRUE(view().IsInputMode());
  EXPECT_EQ(title(), "ORVIK (Input Mode) -- New File");
  f = screenshot("input-again");
  EXPECT_GT(countNear(f, whole(f), kGrey, 3), area(whole(f)) / 3);
}

TEST_F(ViewHarness, F8CapturesTheFrame) {
  start();
  step(3);
  play(EventScript().key(SDLK_F8));
  EXPECT_TRUE(logHas(consoleLog(), "CAPTURED IMAGE #1"));
  EXPECT_EQ(renderer().numCapturedImages(), 1);
}

TEST_F(ViewHarness, UnderAModalPopupF8CapturesAndF1OnlyRings) {
  start();
  step(3);
  view().UserMessage("A box that stays.", "Information", false, false, true, nullptr);
  step(3);
  ASSERT_TRUE(popupOpen("Information"));
  // The bell is the BEL character on standard output.
  const auto bells = [](const std::string& out) {
    return std::count(out.begin(), out.end(), '\a');
  };
  // The capture starts just before the key is played and ends when its text is fetched, so each
  // key's bells are counted apart. Only one capture of standard output can be active at a time, so
  // the F1 part has to start a new one.
  testing::internal::CaptureStdout();
  play(EventScript().key(SDLK_F8));
  EXPECT_EQ(bells(testing::internal::GetCapturedStdout()), 0);
  EXPECT_TRUE(logHas(consoleLog(), "CAPTURED IMAGE #1"));

  // Taken before F1 is played, so the check holds whether the toolkit was shown or hidden at this
  // point.
  const bool inputShown = OrvikViewTestAccess::showInputToolkit(view());
  testing::internal::CaptureStdout();
  play(EventScript().key(SDLK_F1));
  EXPECT_EQ(bells(testing::internal::GetCapturedStdout()), 1);
  EXPECT_EQ(OrvikViewTestAccess::showInputToolkit(view()), inputShown);
  EXPECT_TRUE(popupOpen("Information"));
  screenshot("modal-box");
}

namespace {

// A tool that changes the display scale while the canvas is drawn, inside a toolkit frame.
class ScalingTool : public aem::Tool_c {
 public:
  ScalingTool(aem::Toolkit_c* toolkit, aem::OrvikView& view) : Tool_c("S", toolkit), view_(view) {}
  bool MouseDown(float, float) override { return true; }
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
  // Acts once for each request: a zero scale means nothing is pending, and the request is cleared
  // after use so that later frames leave the scale alone.
  void DrawOverlay() override {
    if (scale_ == 0.0f) return;
    view_.SetDisplayScale(scale_);
    // Read straight after the scale call, still within the same frame, to record whether the font
    // changed at once.
    fontInFrame_ = ImGui::GetIO().Fonts->Fonts[0]->FontSize;
    scale_ = 0.0f;
  }
  float scale_ = 0.0f;
  float fontInFrame_ = 0.0f;

 private:
  aem::OrvikView& view_;
};

}  // namespace

TEST_F(ViewHarness, AScaleChangeInsideAFrameRebuildsTheFontInTheNext) {
  start();
  step(3);
  EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 13.0f);
  ScalingTool tool(view().InputToolkit(), view());
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("S"));
  // With a request of 2, the first step calls DrawOverlay, which still sees the 13 pixel font. The
  // second step starts with the rebuilt one, 13 * 2 = 26.
  tool.scale_ = 2.0f;
  step(1);
  EXPECT_FLOAT_EQ(tool.fontInFrame_, 13.0f);  // the atlas is locked in the frame
  step(1);
  EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 26.0f);
  EXPECT_FLOAT_EQ(aem::app().graphics->GetDisplayScale(), 2.0f);
  const Frame f = screenshot("scale-two");
  // The console's text is drawn with the new atlas: the window still shows.
  const std::optional<ImRect> console = windowRect("Command Console");
  ASSERT_TRUE(console.has_value());
  const PixelRect c = inside(*console, f);
  EXPECT_LT(countNear(f, c, kGrey, 3), area(c) / 10);
  // The tool is a local of this test, so the toolkit must let go of it before it is destroyed. The
  // current tool is dropped first, then the whole list is emptied.
  view().InputToolkit()->DropCurrentTool();
  view().InputToolkit()->m_tools.clear();
}
