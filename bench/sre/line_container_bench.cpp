// A canvas layer's cost per frame: 100,000 two-vertex segments in 10 (colour, width) groups,
// drawn into a pass on an 800 x 600 hidden window and finished on the GPU. Refill clears and
// adds every segment again (the model layer); Unchanged draws the filled container as it is.
// Run under a display: tests/support/run-gpu build/bench/orvik_sre_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "sre/LineContainer.h"
#include "sre/RenderPass.h"
#include "sre/SDLRenderer.h"

namespace {

constexpr int kSegments = 100000;
constexpr int kGroups = 10;

struct Canvas {
  Canvas() {
    sdl.init().withSdlWindowFlags(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN).build();
    camera.setWindowCoordinates();
    for (int g = 0; g < kGroups; ++g) {
      colours.emplace_back(0.1f * static_cast<float>(g), 0.5f, 1.0f - 0.1f * static_cast<float>(g), 1.0f);
    }
    for (int i = 0; i < kSegments; ++i) {
      float x = static_cast<float>(i % 800), y = static_cast<float>((i / 800) % 600);
      segments.push_back({{x, y, 0}, {x + 5, y + 3, 0}});
    }
  }
  void fill() {
    lines.clear();
    for (int i = 0; i < kSegments; ++i) {
      int g = i % kGroups;
      lines.add(segments[static_cast<size_t>(i)], colours[static_cast<size_t>(g)], 1.0f + static_cast<float>(g % 2),
                sre::MeshTopology::Lines);
    }
  }
  void frame() {
    auto pass = sre::RenderPass::create().withGUI(false).withCamera(camera).withClearColor(true, {1, 1, 1, 1}).build();
    lines.draw(pass);
    pass.finish();
    pass.finishGPUCommandBuffer();
  }
  sre::SDLRenderer sdl;
  sre::Camera camera;
  sre::LineContainer lines;
  std::vector<sre::Color> colours;
  std::vector<std::vector<glm::vec3>> segments;
};

Canvas& canvas() {
  static Canvas c;
  return c;
}

void BM_LineContainerRefill(benchmark::State& state) {
  Canvas& c = canvas();
  c.fill();
  c.frame();  // warm: vertex slots at full size, shader built
  for (auto _ : state) {
    c.fill();
    c.frame();
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_LineContainerRefill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LineContainerUnchanged(benchmark::State& state) {
  Canvas& c = canvas();
  c.fill();
  c.frame();
  for (auto _ : state) c.frame();
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_LineContainerUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
