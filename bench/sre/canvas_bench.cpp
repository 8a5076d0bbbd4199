// One canvas frame as the program draws it: the model store's drawing of 100,000 segments with
// MoveTo/LineTo in the 17 palette colours (into the model layer, rebuilt every frame), then the
// canvas's Draw into a pass on an 800 x 600 hidden window, finished on the GPU.
// Run under a display: tests/support/run-gpu build/bench/orvik_sre_bench
#include <benchmark/benchmark.h>

#include "gui/AppContext.h"
#include "gui/GraphicsWindow.h"
#include "gui/pending.h"
#include "sre/SDLRenderer.h"
#include "canvas_pass.h"

namespace {

constexpr int kSegments = 100000;
// One code for each palette entry.
constexpr int kCodes[aem::kPaletteSize] = {0, 6, 8, 17, 9, 12, 21, 10, 19, 1, 18, 5, 22, 7, 23, 3, 20};

struct CanvasFrame {
  CanvasFrame() {
    sdl.init().withSdlWindowFlags(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN).build();
    camera.setWindowCoordinates();
    aem::app().graphics = &graphics;
    aem::app().store = &store;
    aem::setPendingStoreDrawForTest([this] {
      for (int i = 0; i < kSegments; ++i) {
        const double x = i % 800, y = (i / 800) % 600;
        graphics.SetColorByType(kCodes[i % aem::kPaletteSize]);
        graphics.MoveTo({x, y});
        graphics.LineTo({x + 5, y + 3});
      }
    });
  }
  void frame() { renderCanvasFrame(graphics, camera); }
  sre::SDLRenderer sdl;
  sre::Camera camera;
  aem::GraphicsWindow graphics;
  aem::ArrayContainer_c store;
};

void BM_CanvasFrame(benchmark::State& state) {
  static CanvasFrame c;
  c.frame();  // warm: vertex slots at full size, shader built
  for (auto _ : state) c.frame();
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
