/*
 * Builds an SDL event recording as text: the steps go through motion, button and keyLine, or
 * format a line themselves, and append to lines_ under the next number from frame_. Each step
 * returns the script, so calls chain and their order is the order in the file. text and write only
 * read this state, so a script can be written and then extended.
 */
#include "support/event_script.h"

#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

namespace {
const Uint32 kWindow = 2;  // the window of the fixed first line
}

void EventScript::motion(int x, int y, Uint32 buttons) {
  std::ostringstream s;
  s << frame_++ << ' ' << SDL_MOUSEMOTION << " 0 " << kWindow << " 0 " << buttons << ' ' << x << ' ' << y
    << " 0 0 #motion";
  lines_.push_back(s.str());
}

void EventScript::button(int x, int y, bool down, int which) {
  std::ostringstream s;
  s << frame_++ << ' ' << (down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP) << " 0 " << kWindow << " 0 "
    << which << ' ' << (down ? SDL_PRESSED : SDL_RELEASED) << " 1 0 " << x << ' ' << y << " #button";
  lines_.push_back(s.str());
}

void EventScript::keyLine(SDL_Keycode key, Uint16 modifiers, bool down) {
  std::ostringstream s;
  s << frame_++ << ' ' << (down ? SDL_KEYDOWN : SDL_KEYUP) << " 0 " << kWindow << ' '
    << (down ? SDL_PRESSED : SDL_RELEASED) << " 0 0 0 " << SDL_GetScancodeFromKey(key) << ' ' << key << ' '
    << modifiers << " #key";
  lines_.push_back(s.str());
}

EventScript& EventScript::click(int x, int y) {
  motion(x, y, 0);
  button(x, y, true);
  button(x, y, false);
  return *this;
}

EventScript& EventScript::move(int x, int y) {
  motion(x, y, 0);
  return *this;
}

EventScript& EventScript::rightClick(int x, int y) {
  motion(x, y, 0);
  button(x, y, true, SDL_BUTTON_RIGHT);
  button(x, y, false, SDL_BUTTON_RIGHT);
  return *this;
}

EventScript& EventScript::drag(int x0, int y0, int x1, int y1) {
  motion(x0, y0, 0);
  button(x0, y0, true);
  // A stop halfway with the button held; the midpoint is cut to whole points, so (10, 10) to (21,
  // 30) passes through (15, 20).
  motion((x0 + x1) / 2, (y0 + y1) / 2, SDL_BUTTON_LMASK);
  motion(x1, y1, SDL_BUTTON_LMASK);
  button(x1, y1, false);
  return *this;
}

EventScript& EventScript::moveAndPress(int x, int y) {
  motion(x, y, 0);
  // Takes back the number the motion used up: with frame_ at 5, the motion is written as 5 and
  // leaves 6, and this makes the press 5 as well.
  --frame_;
  button(x, y, true);
  return *this;
}

EventScript& EventScript::heldMove(int x, int y) {
  motion(x, y, SDL_BUTTON_LMASK);
  return *this;
}

EventScript& EventScript::release(int x, int y) {
  button(x, y, false);
  return *this;
}

EventScript& EventScript::key(SDL_Keycode key, Uint16 modifiers) {
  const std::pair<Uint16, SDL_Keycode> held[] = {
      {KMOD_LCTRL, SDLK_LCTRL}, {KMOD_LSHIFT, SDLK_LSHIFT}, {KMOD_LALT, SDLK_LALT}};
  for (auto [mask, modifierKey] : held) {
    // Tests for a shared bit, so KMOD_CTRL, which covers left and right, presses the left key.
    // Ctrl with one key gives four lines: Ctrl down, key down, key up, Ctrl up.
    if (modifiers & mask) keyLine(modifierKey, modifiers, true);
  }
  keyLine(key, modifiers, true);
  keyLine(key, modifiers, false);
  for (auto [mask, modifierKey] : held) {
    if (modifiers & mask) keyLine(modifierKey, KMOD_NONE, false);
  }
  return *this;
}

EventScript& EventScript::quit() {
  lines_.push_back(std::to_string(frame_++) + ' ' + std::to_string(SDL_QUIT) + " 0 #quit");
  return *this;
}

EventScript& EventScript::type(const std::string& text) {
  std::ostringstream s;
  // Quoting escapes quotes and backslashes, so text with spaces stays one field.
  s << frame_++ << ' ' << SDL_TEXTINPUT << " 0 " << kWindow << ' ' << std::quoted(text) << " #text";
  lines_.push_back(s.str());
  return *this;
}

EventScript& EventScript::pause(int frames) {
  for (int i = 0; i < frames; ++i) lines_.push_back(std::to_string(frame_++) + " #no event");
  return *this;
}

std::string EventScript::text() const {
  // The fixed motion line takes frame 0, which is why frame_ starts at 1.
  std::string t =
      "# File containing imgui.ini file and recorded SDL events for playback\n"
      "#\n"
      "# No imgui.ini file loaded, using default window placement -- imgui.ini size:\n"
      "0\n"
      "#\n"
      "# Recorded SDL events:\n"
      "# Format: frame_number event_data #comment\n"
      "0 1024 0 2 0 0 100 100 0 0 #motion (released)\n";
  for (const std::string& line : lines_) t += line + "\n";
  return t;
}

void EventScript::write(const std::string& path) const { std::ofstream(path, std::ios::binary) << text(); }
