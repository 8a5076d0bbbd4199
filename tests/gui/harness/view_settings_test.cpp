// The settings file as the running program takes it: window, scale, testing, the recorder.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;

namespace {

// Only queues the event: SDL copies it, and nothing reacts until a later step lets the program
// poll its queue. A pushed event leaves SDL's own keyboard state as it was, so the modifiers have
// to travel in the event itself.
void pushKey(SDL_Keycode key, Uint16 mod, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

}  // namespace

TEST_F(ViewHarness, SettingsShapeTheWindowTheScaleAndTheDrawing) {
  start(R"({"display scale": 2, "initial app size": {"width": 640, "height": 480},
            "testing": true})");
  step(3);
  // The display scale enlarges fonts and spacing, not the window: 640 by 480 stays as asked at
  // scale 2.
  const auto [w, h] = renderer().getWindowSize();
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_FALSE(OrvikViewTestAccess::multisampling(view()));
  EXPECT_FALSE(OrvikViewTestAccess::dpiScaling(view()));
  // 13 pixels at scale 2.
  EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 26.0f);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().ItemSpacing.x, 22.0f);  // (11, 7) at scale 2
  EXPECT_FLOAT_EQ(aem::app().graphics->GetDisplayScale(), 2.0f);
  EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);  // "imgui.ini" neither read nor written
  // The console, laid out in characters of the doubled font, would cover most of the small
  // window: it takes the whole of the bottom right quarter, the most it may.
  const Frame f = screenshot("scale-two-testing");
  const std::optional<ImRect> console = windowRect("Command Console");
  ASSERT_TRUE(console.has_value());
  const PixelRect c = inside(*console, f);
  // At least 80% of a quarter of the frame: for 640 by 480 pixels, 307200 / 4 * 8 / 10 = 61440.
  EXPECT_GT(area(c), area(whole(f)) / 4 * 8 / 10);
  // The window's centre. ImRect counts its top left edge as inside, so the console has to start
  // beyond this point in x or in y.
  EXPECT_FALSE(console->Contains(ImVec2(320, 240)));
  EXPECT_LT(countNear(f, c, rgb(150, 150, 150), 3), area(c) / 10);
}

TEST_F(ViewHarness, ARecorderThatCannotStartShowsItsErrorInTheFirstFrame) {
  // Written before the start, so that the recorder finds its file name taken.
  std::ofstream("taken.txt") << "already here\n";
  start(R"({"record events file": "taken.txt"})");
  std::string error;
  // Set up before any frame is stepped, since the box comes with the first one.
  recordMessage("Error", error);
  okWhenShown("Error");
  EXPECT_TRUE(
      stepUntil([&] { return !error.empty() && OrvikViewTestAccess::messages(view()).empty(); }));
  EXPECT_NE(error.find("taken.txt"), std::string::npos) << error;
  EXPECT_EQ(title(), "ORVIK (Input Mode) -- New File");
  EXPECT_FALSE(renderer().recordingEvents());
}

TEST_F(ViewHarness, ShiftBackspaceWhileRecordingEndsAndKeepsTheRecording) {
  start(R"({"record events file": "session.txt"})");
  step(3);
  EXPECT_TRUE(renderer().recordingEvents());
  // This key press also serves as the mark looked for in the recording below.
  pushKey(SDLK_F2, KMOD_NONE, true);
  pushKey(SDLK_F2, KMOD_NONE, false);
  step(3);
  EXPECT_TRUE(view().IsResultsMode());
  // Shift goes down first and comes up last, and both Backspace events carry it as their modifier.
  // All four wait in the queue until the stepping below.
  pushKey(SDLK_LSHIFT, KMOD_LSHIFT, true);
  pushKey(SDLK_BACKSPACE, KMOD_LSHIFT, true);
  pushKey(SDLK_BACKSPACE, KMOD_LSHIFT, false);
  pushKey(SDLK_LSHIFT, KMOD_NONE, false);
  EXPECT_TRUE(stepUntil([this] { return !loopRunning(); }, 100));
  EXPECT_EQ(view().ExitStatus(), 0);
  EXPECT_FALSE(popupOpen("Exit Orvik"));  // no question
  EXPECT_TRUE(std::filesystem::exists("session.txt"));
  // Read only after the loop has ended. The spaces around the key code keep it from matching
  // digits within a longer number.
  std::ifstream in("session.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(" " + std::to_string(SDLK_F2) + " "), std::string::npos);
  const auto log = consoleLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "Stopping program with Backpace + Shift"), log.end());
}
