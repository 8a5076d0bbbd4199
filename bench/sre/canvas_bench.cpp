// One canvas frame as the program draws it: the model store's drawing (set-up done, Input mode)
// of 500 curvilinear strings of 20 straight elements each, every element a line through its tip
// and a dot at each node, about 120,000 segments in the store's layer, rebuilt every frame (each
// frame is marked changed, as after an edit); then the canvas's Draw into a pass on an
// 800 x 600 hidden window, finished on the GPU. The counter "segments" is what the last frame
// drew.
// Run under a display: tests/support/run-gpu build/bench/orvik_sre_bench
#include <benchmark/benchmark.h>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/curvi/CurviString.h"
#include "gui/app/GraphicsWindow.h"
#include "sre/SDLRenderer.h"
#include "support/canvas_access.h"
#include "canvas_pass.h"

namespace {

constexpr int kStrings = 500;
constexpr int kElementsPerString = 20;

struct CanvasFrame {
  CanvasFrame() {
    sdl.init().withSdlWindowFlags(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN).build();
    camera.setWindowCoordinates();
    aem::app().graphics = &graphics;
    aem::app().store = &store;
    aem::app().setupDone = true;
    // Strings in rows across the window, each element 2 units long.
    for (int s = 0; s < kStrings; ++s) {
      aem::CurviString_c* string = store.AllocateCurviString();
      const double x0 = (s % 10) * 80.0, y = (s / 10) * 12.0;
      for (int e = 0; e < kElementsPerString; ++e) {
        const std::complex<double> a(x0 + 2.0 * e, y), b(x0 + 2.0 * e + 2.0, y + 1.0);
        auto* element = new aem::CurviElement_c(a);
        element->SetGeometry(a, 0.5 * (a + b), b, 0.01);
        string->AddElement(element);
      }
    }
  }
  ~CanvasFrame() {
    aem::InfArray<aem::AEMObject_c*>& strings = store.CurviStrings();
    for (int i = strings.Count() - 1; i >= 0; --i) delete strings[i];
    strings.Clear();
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
  for (auto _ : state) {
    c.graphics.MarkModelChanged();
    c.frame();
  }
  state.SetItemsProcessed(state.iterations() * kStrings * kElementsPerString);
  state.counters["segments"] =
      static_cast<double>(verticesOf(aem::GraphicsWindowTestAccess::store(c.graphics)).size() / 2);
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
