// The view's shortcut keys with the console's line focused: Ctrl+= and Ctrl+- zoom the map and
// type nothing into the line (the system sends their text as well), while the same keys without
// Ctrl, and AltGr's Ctrl+Alt, type as usual.
#include <SDL.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/harness/view_harness.h"

namespace {

class KeysHarness : public ViewHarness {
 protected:
  // A press as the window system sends it: the modifiers down, the key down, its text, the key
  // up, the modifiers up.
  void press(SDL_Keycode key, Uint16 mods, const char* text) {
    const Uint32 window = SDL_GetWindowID(renderer().getSDLWindow());
    std::vector<SDL_Keycode> held;
    if (mods & KMOD_LCTRL) held.push_back(SDLK_LCTRL);
    if (mods & KMOD_RALT) held.push_back(SDLK_RALT);
    const auto keyEvent = [&](Uint32 type, SDL_Keycode k, Uint16 m) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = window;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = k;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
      e.key.keysym.mod = m;
      SDL_PushEvent(&e);
    };
    for (SDL_Keycode k : held) keyEvent(SDL_KEYDOWN, k, mods);
    keyEvent(SDL_KEYDOWN, key, mods);
    if (*text != '\0') {
      SDL_Event t{};
      t.type = SDL_TEXTINPUT;
      t.text.windowID = window;
      std::strncpy(t.text.text, text, sizeof t.text.text - 1);
      SDL_PushEvent(&t);
    }
    keyEvent(SDL_KEYUP, key, mods);
    for (SDL_Keycode k : held) keyEvent(SDL_KEYUP, k, KMOD_NONE);
    step(4);
  }
  // World units across 100 display points of the map.
  float unitsPer100Points() {
    return 100.0f * 100.0f / (canvasPoint(100, 0).x - canvasPoint(0, 0).x);
  }
  // The text of the field being edited (the console's line), as the toolkit holds it.
  static std::string lineTyped() {
    const ImGuiInputTextState& state = GImGui->InputTextState;
    if (GImGui->ActiveId == 0 || state.ID != GImGui->ActiveId) return "(no field active)";
    std::string text;
    for (int i = 0; i < state.CurLenW; ++i) text += static_cast<char>(state.TextW[i]);
    return text;
  }
};

}  // namespace

TEST_F(KeysHarness, CtrlEqualsAndMinusZoomWithoutTypingIntoTheConsoleLine) {
  start();
  typeLines({"WIND 0 0 1000 1000"});
  step(5);
  // The console's line takes the keyboard, as a click on it gives it.
  const std::optional<ImRect> consoleWindow = windowRect("Command Console");
  ASSERT_TRUE(consoleWindow.has_value());
  const ImGuiStyle& style = ImGui::GetStyle();
  play(EventScript().click(static_cast<int>(consoleWindow->Min.x + style.WindowPadding.x + 40),
                           static_cast<int>(consoleWindow->Max.y - style.WindowPadding.y -
                                            ImGui::GetFrameHeight() / 2)));
  step(3);
  ASSERT_TRUE(aem::app().console->WindowFocused());
  const float before = unitsPer100Points();
  press(SDLK_x, KMOD_NONE, "x");
  for (int i = 0; i < 25; ++i) press(SDLK_EQUALS, KMOD_LCTRL, "=");
  const float zoomedIn = unitsPer100Points();
  EXPECT_LT(zoomedIn, 0.5f * before) << "25 steps in";
  for (int i = 0; i < 3; ++i) press(SDLK_MINUS, KMOD_LCTRL, "-");
  EXPECT_GT(unitsPer100Points(), zoomedIn) << "3 steps out";
  // Without Ctrl, and with AltGr (Ctrl+Alt on some systems), the keys type.
  press(SDLK_EQUALS, KMOD_NONE, "=");
  press(SDLK_q, KMOD_LCTRL | KMOD_RALT, "@");
  press(SDLK_y, KMOD_NONE, "y");
  EXPECT_EQ(lineTyped(), "x=@y");
}
