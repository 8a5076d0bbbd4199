// The console's window in the engine's loop (Xvfb): line waits are the engine's sub-loops, the
// console is drawn in every frame, keys are played as SDL events.
#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/store/ArrayContainer.h"
#include "support/pending_calls.h"
#include "sre/imgui_sre.h"
#include "support/gui_gpu_fixture.h"

using namespace aem;

namespace {

class ConsoleWindow : public GuiGpuTest {
 protected:
  void build(sre::SDLRenderer::InitBuilder builder) override {
    sre::SDLRendererTestAccess::windowWidth(*sdl_) = 800;
    sre::SDLRendererTestAccess::windowHeight(*sdl_) = 600;
    builder.build();
  }
  void SetUp() override {
    GuiGpuTest::SetUp();
    app().console = &console_;
    app().values = &values_;
    r().keyEvent = [](SDL_Event& e) {
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) app().escapePressed = true;
    };
    r().frameRender = [this] {
      guiFrame([this] {
        console_.Draw("Command Console", &shown_);
        if (ImGuiWindow* w = ImGui::FindWindowByName("Command Console")) {
          pos_ = w->Pos;
          size_ = w->Size;
        }
        charSize_ = ImGuiSizeInChars(ImVec2(83.1f, 25.32f));
      });
    };
    console_.Initialize();
  }
  void pushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    pushEvent(e);
  }

  // Runs the loop; step(frame) plays the test's part in each frame update (also in frames of
  // the console's line waits). The loop ends at frame `last`.
  void play(int last, const std::function<void(int)>& step) {
    int frame = 0;
    r().frameUpdate = [&](float) {
      ++frame;
      step(frame);
      if (frame >= last) r().stopEventLoop();
      console_.ProcessUserEntry();
    };
    r().startEventLoop();
  }

  OrvikConsole console_;
  Values_c values_;
  bool shown_ = true;
  ImVec2 pos_{0, 0}, size_{0, 0}, charSize_{0, 0};
};

int indexOf(const std::vector<std::string>& lines, const std::string& part) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST_F(ConsoleWindow, TypedLineReachesTheWaitingModuleAndQueuedCommandsRunAfterIt) {
  std::vector<CoreState> states;
  play(60, [&](int frame) {
    states.push_back(console_.State());
    switch (frame) {
      case 2: console_.SubmitInput("well"); break;  // the core waits inside WELL from here on
      case 6: pushText("xyz"); break;
      case 7: pushKey(SDLK_RETURN, true); break;
      case 8: pushKey(SDLK_RETURN, false); break;
      case 20: console_.RunCommand("* command from a dialog"); break;
      default: break;
    }
  });
  const std::vector<std::string>& log = console_.Log();
  const int typed = indexOf(log, "xyz");
  const int refused = indexOf(log, "+++ILLEGAL COMMAND IN WELL+++");
  const int queued = indexOf(log, "* command from a dialog");
  EXPECT_GE(typed, 0);
  EXPECT_GT(refused, typed);
  EXPECT_GT(queued, refused);
  EXPECT_EQ(states[4], CoreState::WaitingForLine);
  EXPECT_EQ(console_.State(), CoreState::Idle);
  // Bottom right, 83.1 x 25.32 character units but no more than the display's bottom-right
  // quarter (less a margin), so the map's centre stays free.
  EXPECT_NEAR(size_.x, std::min(charSize_.x, 392.0f), 0.5f);
  EXPECT_NEAR(size_.y, std::min(charSize_.y, 292.0f), 0.5f);
  EXPECT_LT(size_.x, charSize_.x);
  EXPECT_NEAR(pos_.x + size_.x, 800.0f, 0.5f);
  EXPECT_NEAR(pos_.y + size_.y, 600.0f, 0.5f);
}

TEST_F(ConsoleWindow, EscapeClosesTheWindowAndEndsTheWait) {
  play(40, [&](int frame) {
    if (frame == 2) console_.SubmitInput("well");
    if (frame == 10) pushKey(SDLK_ESCAPE, true);
    if (frame == 11) pushKey(SDLK_ESCAPE, false);
  });
  EXPECT_FALSE(shown_);
  EXPECT_EQ(console_.State(), CoreState::Idle);
  EXPECT_EQ(console_.MenuPath(), "well#");
}
