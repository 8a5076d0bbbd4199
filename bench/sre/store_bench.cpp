// One frame of the model store's drawing: 1500 head and given wells, 500 polygons of 100 nodes,
// 300 aquifer inhomogeneities and 3000 doublets on the current layer, drawn by
// ArrayContainer_c::Draw into the model layer and then by the canvas into a pass on an
// 800 x 600 hidden window, finished on the GPU.
// Run under a display: tests/support/run-gpu build/bench/orvik_sre_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>

#include "gui/AppContext.h"
#include "gui/Aquifer.h"
#include "gui/ArrayContainer.h"
#include "gui/Doublet.h"
#include "gui/GraphicsWindow.h"
#include "gui/Polygon.h"
#include "gui/Well.h"
#include "sre/SDLRenderer.h"
#include "canvas_pass.h"

namespace {

constexpr int kWells = 1500;
constexpr int kPolygons = 500;
constexpr int kNodes = 100;
constexpr int kInhomogeneities = 300;
constexpr int kDoublets = 3000;

struct StoreFrame {
  StoreFrame() {
    sdl.init().withSdlWindowFlags(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN).build();
    camera.setWindowCoordinates();
    aem::app().graphics = &graphics;
    aem::app().store = &store;
    aem::app().setupDone = true;
    for (int i = 0; i < kWells; ++i) {
      aem::Well_c* well = i % 2 == 0 ? static_cast<aem::Well_c*>(new aem::HeadWell_c)
                                     : static_cast<aem::Well_c*>(new aem::GivenWell_c);
      well->m_layer = 1;
      well->m_position = {double(i % 800), double((i * 7) % 600)};
      store.AddToKind(well);
    }
    std::complex<double> ring[kNodes];
    for (int p = 0; p < kPolygons; ++p) {
      const std::complex<double> centre((p * 37) % 800, (p * 53) % 600);
      for (int k = 0; k < kNodes; ++k)
        ring[k] = centre + std::polar(20.0, 2.0 * M_PI * k / kNodes);
      aem::Polygon_c* polygon = store.NewPolygon(ring, kNodes, "P");
      if (p < kInhomogeneities) {
        aem::PolyAquifer_c* aquifer = store.NewPolyAquifer();
        aquifer->m_layer = 1;
        aquifer->AttachToPolygon(polygon);
        aquifer->m_position = centre;
      }
      // Six doublets along sides of each polygon.
      for (int d = 0; d < kDoublets / kPolygons; ++d) {
        auto* doublet = new aem::Doublet_c;
        doublet->m_layer = 1;
        doublet->SetEnds(ring[d * 10], ring[d * 10 + 1]);
        store.Doublets().Append(doublet);
      }
    }
    store.BuildVisibleLists();
  }
  void frame() { renderCanvasFrame(graphics, camera); }
  sre::SDLRenderer sdl;
  sre::Camera camera;
  aem::GraphicsWindow graphics;
  aem::ArrayContainer_c store;
};

void BM_StoreFrame(benchmark::State& state) {
  static StoreFrame s;
  s.frame();  // warm: vertex slots at full size, shader built
  for (auto _ : state) s.frame();
  state.SetItemsProcessed(state.iterations() *
                          (kWells + kPolygons + kInhomogeneities + kDoublets));
}
BENCHMARK(BM_StoreFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
