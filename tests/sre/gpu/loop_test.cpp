/*
 * Drives the renderer's event loop with pushed SDL events and records which frames are drawn and
 * which callbacks are called. With minimal rendering on, a frame is drawn only for a while after
 * some activity, and the frame number stands still when the loop idles. Other tests cover
 * minimizing, the routing of events, keys while a text field has the focus, and keyboard
 * navigation under Ctrl and arrow keys. The last one nests a sub-loop in the main loop and follows
 * both to their end.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "sre/imgui_sre.h"
#include "support/gpu_fixture.h"

using sre::SDLRendererTestAccess;

namespace {

class MinimalLoop : public GpuTest {
 protected:
  // Set in the constructor because googletest runs it before SetUp, where the base class does its
  // work.
  MinimalLoop() { minimalRendering_ = true; }
  void SetUp() override {
    GpuTest::SetUp();
    // Installed after the base SetUp; it notes the number of each frame that is really drawn.
    r().frameRender = [this] { drawn.push_back(r().getFrameNumber()); };
  }
  // Both ends are included, so range(0, 6) has seven entries.
  static std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
  std::vector<int> drawn;
};

TEST_F(MinimalLoop, AnEventDrawsSevenFramesThenTheLoopIdles) {
  runFrames(3);
  EXPECT_TRUE(drawn.empty());
  // The event arrives at frame 0, so frames 0 to 6 are drawn. The remaining passes of the 20 draw
  // nothing and leave the number at 7.
  pushUserEvent();
  runFrames(20);
  EXPECT_EQ(drawn, range(0, 6));
  EXPECT_EQ(r().getFrameNumber(), 7);

  drawn.clear();
  r().SetAppUpdated(true);  // while idle: like an event at frame 7
  runFrames(20);
  EXPECT_EQ(drawn, range(7, 13));
  EXPECT_EQ(r().getFrameNumber(), 14);
}

TEST_F(MinimalLoop, HeldKeyKeepsEveryFrameDrawn) {
  pushKey(SDLK_LSHIFT, true);
  runFrames(30);
  EXPECT_EQ(drawn, range(0, 29));
  EXPECT_TRUE(r().isKeyPressed(SDLK_LSHIFT));
  // The release counts as an event at frame 30, which adds frames 30 to 36.
  pushKey(SDLK_LSHIFT, false);
  runFrames(30);
  EXPECT_EQ(drawn, range(0, 36));
  EXPECT_FALSE(r().isAnyKeyPressed());
}

TEST_F(MinimalLoop, ModalPopupWidensTheWindowToTenFrames) {
  r().frameRender = [this] {
    drawn.push_back(r().getFrameNumber());
    guiFrame([] {
      ImGuiOpenPopup("Busy");
      // ImGui wants EndPopup only when BeginPopupModal has returned true.
      if (ImGui::BeginPopupModal("Busy")) ImGui::EndPopup();
    });
  };
  pushUserEvent();
  runFrames(30);
  EXPECT_TRUE(ImGuiIsModalPopupOpen());
  // An event at frame 0 with a reach of ten keeps drawing up to and including frame 10, eleven
  // frames in all.
  EXPECT_EQ(drawn, range(0, 10));
  EXPECT_EQ(r().getFrameNumber(), 11);
}

TEST_F(GpuTest, MinimizedWindowDrawsNothingUntilRestored) {
  int renders = 0, restored = 0;
  r().frameRender = [&] { ++renders; };
  r().windowRestored = [&] { ++restored; };
  runFrames(2);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  runFrames(3);
  // A direct call must respect the minimized state just as the loop does.
  r().drawFrame();
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(r().getFrameNumber(), 2);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  runFrames(2);
  r().drawFrame();
  // Two frames before minimizing, two after restoring and one from the direct call make 5.
  EXPECT_EQ(renders, 5);
  EXPECT_EQ(r().getFrameNumber(), 5);
  EXPECT_EQ(restored, 1);
}

// Which callback each kind of event reaches when the toolkit wants neither keyboard nor mouse.
TEST_F(GpuTest, EventsReachTheirCallbacks) {
  std::vector<std::string> calls;
  r().keyEvent = [&](SDL_Event& e) { calls.push_back("key " + std::to_string(e.key.keysym.sym)); };
  r().mouseEvent = [&](SDL_Event&) { calls.push_back("mouse"); };
  r().touchEvent = [&](SDL_Event&) { calls.push_back("touch"); };
  r().otherEvent = [&](SDL_Event&) { calls.push_back("other"); };
  r().quitEvent = [&] { calls.push_back("quit"); };
  r().windowSizeChanged = [&] { calls.push_back("size changed"); };
  r().windowMaximized = [&] { calls.push_back("maximized"); };
  r().windowRestored = [&] { calls.push_back("restored"); };

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  pushKey(SDLK_q, true);
  pushEvent(motion);
  pushEvent(finger);
  pushUserEvent();
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  pushWindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_MOVED);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushEvent(quit);
  // One pass handles the whole queue in order. The moved and minimized events leave no entry in
  // the list.
  runFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"key " + std::to_string(SDLK_q), "mouse", "touch",
                                             "other", "size changed", "maximized", "restored",
                                             "quit"}));
}

TEST_F(GpuTest, HotKeysPassATextFieldThatHasTheKeyboard) {
  std::vector<SDL_Keycode> keys;
  r().keyEvent = [&](SDL_Event& e) { keys.push_back(e.key.keysym.sym); };
  bool focus = true;
  // The buffer lives outside the callback because InputText edits it in place from frame to frame.
  char text[32] = "";
  r().frameRender = [&] {
    guiFrame([&] {
      ImGui::Begin("Console");
      if (focus) ImGui::SetKeyboardFocusHere();
      // Focus is requested once, in the first frame, and must then hold by itself.
      focus = false;
      ImGui::InputText("##line", text, sizeof text);
      ImGui::End();
    });
  };
  runFrames(3);
  // Without the keyboard captured by ImGui, the letter below would reach keyEvent too and the test
  // would prove nothing.
  ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
  pushKey(SDLK_F5, true);
  pushKey(SDLK_F5, false);
  pushKey(SDLK_a, true);
  pushKey(SDLK_a, false);
  pushKey(SDLK_ESCAPE, true);
  // A key let go in the frame it was pressed in is let go in the next one.
  runFrames(3);
  EXPECT_EQ(keys, (std::vector<SDL_Keycode>{SDLK_F5, SDLK_F5, SDLK_ESCAPE}));
}

TEST_F(GpuTest, CtrlArrowSuspendsKeyboardNavigationOnlyIfItWasOn) {
  auto navigation = [] {
    return (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) != 0;
  };
  ASSERT_TRUE(navigation());
  pushKey(SDLK_LCTRL, true);
  pushKey(SDLK_RIGHT, true);
  runFrames(1);
  EXPECT_FALSE(navigation());
  EXPECT_TRUE(SDLRendererTestAccess::navigationSuspended(r()));
  // Letting go of the arrow is enough to bring navigation back, although Ctrl is still held.
  pushKey(SDLK_RIGHT, false);
  runFrames(1);
  EXPECT_TRUE(navigation());

  // Now navigation is off beforehand, so the release must not switch it on.
  ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
  pushKey(SDLK_UP, true);
  runFrames(1);
  pushKey(SDLK_UP, false);
  pushKey(SDLK_LCTRL, false);
  runFrames(1);
  EXPECT_FALSE(navigation());
  EXPECT_FALSE(SDLRendererTestAccess::navigationSuspended(r()));
}

TEST_F(GpuTest, OneSubLoopAtATimeAndStopEndsBothLoops) {
  LogCapture log;
  int updates = 0, renders = 0;
  r().frameRender = [&] { ++renders; };
  r().startEventSubLoop();  // no main loop yet: returns at once
  EXPECT_EQ(updates + renders, 0);
  // The first update belongs to the outer frame and starts the sub-loop. The second, in the first
  // inner frame, is refused and logged. The third, in the next inner frame, stops both loops.
  r().frameUpdate = [&](float) {
    ++updates;
    if (updates == 1) r().startEventSubLoop();  // runs the inner frames
    if (updates == 2) r().startEventSubLoop();  // refused inside the sub-loop
    if (updates == 3) r().stopEventLoop();
  };
  r().startEventLoop();
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(renders, 3);  // two inner frames, then the outer one finishes
  EXPECT_EQ(r().getFrameNumber(), 3);
  EXPECT_EQ(log.messages(sre::LogType::Info),
            std::vector<std::string>{"Multiple simultaneous render sub-loops attempted"});
}

}  // namespace
