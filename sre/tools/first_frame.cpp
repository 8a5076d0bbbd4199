// Builds an 800 x 600 hidden window with its renderer, presents one frame (a line layer and a
// toolkit window) and exits. Prints the time of each start-up step in milliseconds: SDL_Init,
// window, context and GLEW, toolkit, first frame. Run under a display (tests/support/run-gpu).
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>

#include "sre/LineContainer.h"
#include "sre/RenderPass.h"
#include "sre/SDLRenderer.h"

namespace {
using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

int main() {
  auto t0 = Clock::now();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_Init(0xF231);
  auto tInit = Clock::now();
  SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
  if (probe != nullptr) SDL_DestroyWindow(probe);
  auto tWindow = Clock::now();

  sre::SDLRenderer r;
  r.init().withSdlWindowFlags(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN).build();
  auto tRenderer = Clock::now();
  ImGui::GetIO().IniFilename = nullptr;  // a measurement leaves no settings file behind
  // The toolkit's share of the build, measured on a second context set up the same way.
  ImGuiContext* own = ImGui::GetCurrentContext();
  auto k0 = Clock::now();
  ImGuiContext* second = ImGui::CreateContext();
  ImGui::SetCurrentContext(second);
  ImGui_ImplSDL2_InitForOpenGL(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext());
  ImGui_ImplOpenGL3_Init(nullptr);
  auto k1 = Clock::now();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(second);
  ImGui::SetCurrentContext(own);
  double toolkit = ms(k0, k1);

  // The first frame as the application draws it: a line layer of 1,000 segments and the
  // toolkit's frame with one window, in one render pass.
  sre::Camera camera;
  camera.setWindowCoordinates();
  sre::LineContainer lines;
  for (int i = 0; i < 1000; ++i) {
    float x = static_cast<float>(i % 800), y = static_cast<float>(i % 600);
    lines.add({{x, y, 0}, {x + 20, y + 10, 0}}, sre::Color(0.2f, 0.2f, 0.8f, 1), 1.0f, sre::MeshTopology::Lines);
  }
  r.frameRender = [&] {
    auto pass = sre::RenderPass::create().withCamera(camera).withClearColor(true, {1, 1, 1, 1}).build();
    lines.draw(pass);
    ImGui::Begin("Probe");
    ImGui::Text("first frame");
    ImGui::End();
    pass.finish();
  };
  r.drawFrame();
  auto tFrame = Clock::now();
  std::printf("SDL_Init %.1f ms, window %.1f ms, context and GLEW %.1f ms, toolkit %.1f ms, "
              "first frame %.1f ms\n",
              ms(t0, tInit), ms(tInit, tWindow), ms(tWindow, tRenderer) - toolkit, toolkit,
              ms(tRenderer, tFrame));
  return 0;
}
