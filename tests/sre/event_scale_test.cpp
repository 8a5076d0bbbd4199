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
  EXPECT_FLOAT_EQ(finger.tfinger.x, 0.375f);
  EXPECT_FLOAT_EQ(finger.tfinger.dy, -0.75f);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_a;
  sre::scaleEventCoordinates(key, 2.0f);
  EXPECT_EQ(key.key.keysym.sym, SDLK_a);
}
