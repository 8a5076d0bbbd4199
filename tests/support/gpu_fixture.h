// Fixture for tests that need a window and an OpenGL context (label gpu, run under Xvfb by
// run-gpu): a fresh temporary working directory and an SDLRenderer with a hidden 320 x 240
// window whose loop waits no time between frames. Frames are run one pass at a time.
//
//   TEST_F(GpuTest, Something) {
//     int drawn = 0;
//     r().frameRender = [&] { guiFrame([] { ImGui::Button("OK"); }); ++drawn; };
//     pushKey(SDLK_F5, true);
//     runFrames(3);
//   }
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "sre/SDLRenderer.h"
#include "support/log_capture.h"
#include "support/sre_access.h"

class GpuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the renderer; SetUp calls it unless a test's fixture overrides buildOptions.
  virtual void build(sre::SDLRenderer::InitBuilder builder);
  sre::SDLRenderer& r() { return *sdl_; }
  sre::Renderer& renderer() { return *sre::SDLRendererTestAccess::renderer(*sdl_); }

  // n passes of the loop's frame step (events, update, render, present), deltaTime 0.
  void runFrames(int n);
  // Events for the next pass, in the window's coordinates.
  void pushEvent(SDL_Event event);
  void pushKey(SDL_Keycode key, bool down);
  void pushWindowEvent(SDL_WindowEventID id);
  void pushUserEvent();
  // One GUI-toolkit frame around body: new frame of both back ends, body, render and draw.
  static void guiFrame(const std::function<void()>& body);

  std::unique_ptr<sre::SDLRenderer> sdl_;
  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
  bool minimalRendering_ = false;
};
