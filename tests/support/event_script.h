// Events files written from a short script, for GUI tests that play input back: clicks and
// drags at window points (in points), key presses with modifiers, typed text and pauses. Each
// step takes frames of its own, so the loop plays one step's events per pass.
//
//   EventScript().click(40, 30).type("12.5").key(SDLK_RETURN).pause(3).write("input.txt");
//   r().startEventRecorder(recording = false, playing = true, "input.txt", error);
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

class EventScript {
 public:
  // Moves the pointer there, then presses and releases the left button.
  EventScript& click(int x, int y);
  // Moves the pointer there, no button held.
  EventScript& move(int x, int y);
  // The same with the right button.
  EventScript& rightClick(int x, int y);
  // Presses the left button at the first point, moves with it held, releases at the second.
  EventScript& drag(int x0, int y0, int x1, int y1);
  // A drag in parts: the pointer moved there and the left button pressed in one frame (so the
  // frame before judges both), moves with the button held, the release.
  EventScript& moveAndPress(int x, int y);
  EventScript& heldMove(int x, int y);
  EventScript& release(int x, int y);
  // Presses and releases the key; the modifiers are held around it.
  EventScript& key(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
  EventScript& type(const std::string& text);
  EventScript& pause(int frames);
  // The window system's quit event (the window's close button).
  EventScript& quit();

  // The events file: the header without settings, the fixed first line, the script's lines.
  std::string text() const;
  void write(const std::string& path) const;

 private:
  void motion(int x, int y, Uint32 buttons);
  void button(int x, int y, bool down, int which = SDL_BUTTON_LEFT);
  void keyLine(SDL_Keycode key, Uint16 modifiers, bool down);

  int frame_ = 1;
  std::vector<std::string> lines_;
};
