/*
 * Gives each test its own directory, renderer and hidden window, then drives the loop by hand.
 * Tests queue input with the push methods, which end in pushEvent and SDL's queue, and runFrames
 * then steps the renderer. TearDown undoes SetUp in reverse: renderer, working directory, files.
 */
#include "support/gpu_fixture.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdlib>

using sre::SDLRendererTestAccess;

void GpuTest::SetUp() {
  oldDir_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "orvik-gpu-test.XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
  char* made = mkdtemp(tmpl.data());
  ASSERT_NE(made, nullptr);
  dir_ = made;
  std::filesystem::current_path(dir_);
  sdl_ = std::make_unique<sre::SDLRenderer>();
  SDLRendererTestAccess::windowWidth(*sdl_) = 320;
  SDLRendererTestAccess::windowHeight(*sdl_) = 240;
  SDLRendererTestAccess::timePerFrame(*sdl_) = 0;
  // minimalRendering_ is read here, so a derived fixture must set it before this SetUp runs, for
  // example in its constructor.
  build(sdl_->init()
            .withSdlWindowFlags(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)
            .withMinimalRendering(minimalRendering_));
  // Whatever the server sent while the window appeared is not the test's input.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void GpuTest::build(sre::SDLRenderer::InitBuilder builder) { builder.build(); }

void GpuTest::TearDown() {
  sdl_.reset();
  std::filesystem::current_path(oldDir_);
  std::error_code ec;
  // With the error code, a failed removal does not throw out of TearDown.
  std::filesystem::remove_all(dir_, ec);
}

void GpuTest::runFrames(int n) {
  for (int i = 0; i < n; ++i) SDLRendererTestAccess::frame(*sdl_);
}

void GpuTest::pushEvent(SDL_Event event) {
  if (event.type != SDL_QUIT && event.type < SDL_USEREVENT) {
    // Window, keyboard, mouse and text events keep windowID at the same offset, so writing it
    // through the window member serves them all.
    event.window.windowID = SDL_GetWindowID(SDLRendererTestAccess::window(*sdl_));
  }
  SDL_PushEvent(&event);
}

void GpuTest::pushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  pushEvent(e);
}

void GpuTest::pushWindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  pushEvent(e);
}

void GpuTest::pushUserEvent() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  pushEvent(e);
}

void GpuTest::guiFrame(const std::function<void()>& body) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  body();
  // Render completes the draw data that GetDrawData hands to the back end, so it must come first.
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
