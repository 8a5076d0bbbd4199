/*
 * Checks two steps applied to SDL events: scaling their coordinates in place, and choosing how
 * many queued events one frame may take. Scaling depends on the event type, with integer fields
 * losing their fraction and float fields keeping it. The batch test feeds event lists to
 * eventsForOneFrame, which returns the length of the leading run to handle now.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "sre/SDLRenderer.h"

TEST(EventScale, PointsToPixels) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 101;
  motion.motion.y = 33;
  motion.motion.xrel = -3;
  motion.motion.yrel = 1;
  sre::scaleEventCoordinates(motion, 1.5f);
  // 101 * 1.5 = 151.5 and 33 * 1.5 = 49.5 both lose their half when stored as integers.
  EXPECT_EQ(motion.motion.x, 151);
  EXPECT_EQ(motion.motion.y, 49);
  EXPECT_EQ(motion.motion.xrel, -4);  // truncated toward zero
  EXPECT_EQ(motion.motion.yrel, 1);

  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.x = 101;
  button.button.y = 33;
  sre::scaleEventCoordinates(button, 2.0f);
  EXPECT_EQ(button.button.x, 202);
  EXPECT_EQ(button.button.y, 66);

  struct WheelCase {
    float scale;
    int expected;
  };
  // The wheel step is scaled too: 1 * 1.5 = 1.5 becomes 1, while a scale of 2 doubles it.
  for (WheelCase c : {WheelCase{1.5f, 1}, WheelCase{2.0f, 2}, WheelCase{1.0f, 1}}) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    sre::scaleEventCoordinates(wheel, c.scale);
    EXPECT_EQ(wheel.wheel.y, c.expected) << c.scale;
  }

  SDL_Event finger{};
  finger.type = SDL_FINGERMOTION;
  finger.tfinger.x = 0.25f;
  finger.tfinger.dy = -0.5f;
  sre::scaleEventCoordinates(finger, 1.5f);
  // Finger fields are floats, so 0.25 * 1.5 stays 0.375 with nothing cut off.
  EXPECT_FLOAT_EQ(finger.tfinger.x, 0.375f);
  EXPECT_FLOAT_EQ(finger.tfinger.dy, -0.75f);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_a;
  // A key event carries no coordinates, so its key symbol must survive scaling.
  sre::scaleEventCoordinates(key, 2.0f);
  EXPECT_EQ(key.key.keysym.sym, SDLK_a);
}

// A key pressed and let go between two frames must still be seen pressed by one frame.
TEST(EventBatch, KeyReleaseOfAKeyPressedInTheSameFrameWaitsForTheNextFrame) {
  auto key = [](Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
  };
  auto text = [] {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    return e;
  };
  const SDL_Event downA = key(SDL_KEYDOWN, SDL_SCANCODE_A);
  const SDL_Event upA = key(SDL_KEYUP, SDL_SCANCODE_A);
  const SDL_Event downEnter = key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  const SDL_Event upEnter = key(SDL_KEYUP, SDL_SCANCODE_RETURN);
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::size_t taken;
  };
  // The count stops before the first release whose press is in the same list. In the typed letter
  // case, the release of A has no press here and passes; Enter goes down at index 1 and up at
  // index 2, so 2 events are taken and the text behind them waits too, which keeps the order.
  const Case cases[] = {
      {"nothing", {}, 0},
      {"press alone", {downA, text()}, 2},
      {"release of an earlier press", {upA, downEnter}, 2},
      {"press and release", {downA, text(), upA, downEnter}, 2},
      {"typed letter, then Enter pressed and let go", {upA, downEnter, upEnter, text()}, 2},
      {"two keys held together", {downA, downEnter, upA, upEnter}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(sre::eventsForOneFrame(c.events), c.taken) << c.name;
}
