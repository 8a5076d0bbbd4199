// One frame of the model store's drawing: 1500 head and given wells, 500 polygons of 100 nodes,
// 300 aquifer inhomogeneities and 3000 doublets on the current layer, drawn by the store into the
// canvas's store layer and then by the canvas into a pass on an 800 x 600 hidden window,
// finished on the GPU. The kinds of frame:
// - Rebuild: every frame marked changed, so the store draws everything anew (the reference: what
//   every frame cost before the store's lines were kept);
// - AfterEdit: one well moved before each frame;
// - Unchanged: nothing changed, the built lines drawn again;
// - Pan: the camera moved by a few pixels each frame, nothing else changed;
// - PanFar: the camera moved past the store image's margin each frame (to 250 pixels right and
//   back), so each frame draws the store's image again;
// - Zoom: the camera zoomed in and out by a wheel step (6 %) about the view's centre each
//   frame, the canvas's units per pixel following as the view sets them: a zoom under way, so
//   the kept lines are drawn at the new scale (the store's image drawn again) and never built.
// Pan, PanFar and Zoom run with the argument "samples": 1 draws into the window, as the view
// does on a software renderer; 4 into the view's 4-sample target, resolved into the window,
// as it does on a hardware one.
// Run under a display: tests/support/run-gpu build/bench/orvik_sre_bench
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <complex>
#include <memory>

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/doublet/Doublet.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/polygon/Polygon.h"
#include "gui/well/Well.h"
#include "sre/SDLRenderer.h"
#include "support/canvas_access.h"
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
  void frame() {
    const double start = processSeconds();
    drawSeconds += renderCanvasFrame(graphics, camera, multisample.get());
    frameProcessSeconds += processSeconds() - start;
  }
  // Frames from now on into the window (1) or a target of that many samples.
  void useSamples(int samples) {
    multisample.reset();
    if (samples > 1) multisample = std::make_unique<MultisampleTarget>(800, 600, samples);
  }
  long builds() const { return aem::GraphicsWindowTestAccess::storeBuilds(graphics); }
  long redraws() const { return aem::GraphicsWindowTestAccess::storeImageRedraws(graphics); }
  sre::SDLRenderer sdl;
  sre::Camera camera;
  aem::GraphicsWindow graphics;
  aem::ArrayContainer_c store;
  std::unique_ptr<MultisampleTarget> multisample;
  double drawSeconds = 0.0;          // main-thread CPU in GraphicsWindow::Draw
  double frameProcessSeconds = 0.0;  // CPU of all threads in the frames
};

StoreFrame& storeFrame() {
  static StoreFrame s;
  return s;
}

// Counters: "builds" of the store's lines in the measured frames, "redraws" of the store's image
// in them, "segments" drawn per frame, "draw_ms" the main-thread CPU per frame in
// GraphicsWindow::Draw (the program's own work and, in a frame that draws the store's image,
// the driver's work on that image), "process_ms" the CPU per frame of all threads (the
// rasterizer's as well: on a loaded machine a steadier figure than the real time).
void finish(benchmark::State& state, long builds, long redraws) {
  StoreFrame& s = storeFrame();
  state.counters["draw_ms"] = 1e3 * s.drawSeconds / static_cast<double>(state.iterations());
  state.counters["process_ms"] =
      1e3 * s.frameProcessSeconds / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() *
                          (kWells + kPolygons + kInhomogeneities + kDoublets));
  state.counters["builds"] = static_cast<double>(builds);
  state.counters["redraws"] = static_cast<double>(redraws);
  state.counters["segments"] = static_cast<double>(
      verticesOf(aem::GraphicsWindowTestAccess::store(storeFrame().graphics)).size() / 2);
}

void BM_StoreFrameRebuild(benchmark::State& state) {
  StoreFrame& s = storeFrame();
  s.frame();  // warm: vertex slots at full size, shader built
  const long before = s.builds();
  const long redrawn = s.redraws();
  s.drawSeconds = 0.0;
  s.frameProcessSeconds = 0.0;
  for (auto _ : state) {
    s.graphics.MarkModelChanged();
    s.frame();
  }
  finish(state, s.builds() - before, s.redraws() - redrawn);
}
BENCHMARK(BM_StoreFrameRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreFrameAfterEdit(benchmark::State& state) {
  StoreFrame& s = storeFrame();
  s.frame();
  auto* well = static_cast<aem::Point_c*>(s.store.All(aem::ArrayContainer_c::kHeadWell)[0]);
  const std::complex<double> home = well->GetPosition();
  const long before = s.builds();
  const long redrawn = s.redraws();
  s.drawSeconds = 0.0;
  s.frameProcessSeconds = 0.0;
  int i = 0;
  for (auto _ : state) {
    well->MoveTo(home + std::complex<double>(++i % 2, 0.0));
    s.frame();
  }
  well->MoveTo(home);
  finish(state, s.builds() - before, s.redraws() - redrawn);
}

BENCHMARK(BM_StoreFrameAfterEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreFrameUnchanged(benchmark::State& state) {
  StoreFrame& s = storeFrame();
  s.frame();
  const long before = s.builds();
  const long redrawn = s.redraws();
  s.drawSeconds = 0.0;
  s.frameProcessSeconds = 0.0;
  for (auto _ : state) s.frame();
  finish(state, s.builds() - before, s.redraws() - redrawn);
}
BENCHMARK(BM_StoreFrameUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames with the camera moved before each by offset(i), i = 1, 2, ...
template <typename Offset>
void panFrames(benchmark::State& state, Offset offset) {
  StoreFrame& s = storeFrame();
  s.useSamples(static_cast<int>(state.range(0)));
  s.frame();
  const long before = s.builds();
  const long redrawn = s.redraws();
  s.drawSeconds = 0.0;
  s.frameProcessSeconds = 0.0;
  int i = 0;
  for (auto _ : state) {
    const glm::vec2 d = offset(++i);
    s.camera.setViewTransform(glm::translate(glm::mat4(1.0f), glm::vec3(-d.x, -d.y, 0.0f)));
    s.frame();
  }
  s.camera.setViewTransform(glm::mat4(1.0f));
  finish(state, s.builds() - before, s.redraws() - redrawn);
  s.useSamples(1);
}

void BM_StoreFramePan(benchmark::State& state) {
  panFrames(state, [](int i) {
    return glm::vec2(static_cast<float>(i % 16), static_cast<float>(i % 5));
  });
}
BENCHMARK(BM_StoreFramePan)
    ->ArgName("samples")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StoreFramePanFar(benchmark::State& state) {
  panFrames(state, [](int i) { return glm::vec2(i % 2 == 0 ? 0.0f : 250.0f, 0.0f); });
}
BENCHMARK(BM_StoreFramePanFar)
    ->ArgName("samples")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StoreFrameZoom(benchmark::State& state) {
  StoreFrame& s = storeFrame();
  s.useSamples(static_cast<int>(state.range(0)));
  s.frame();
  // The window's own pixel projection, zoomed by the factor about the view's centre.
  const auto zoomTo = [&s](float factor) {
    constexpr float cx = 400.0f, cy = 300.0f;
    s.camera.setProjectionTransform(glm::ortho(cx - cx * factor, cx + cx * factor,
                                               cy - cy * factor, cy + cy * factor, 1.0f, -1.0f));
    s.graphics.SetUnitsPerPixel(factor);
  };
  const long before = s.builds();
  const long redrawn = s.redraws();
  s.drawSeconds = 0.0;
  s.frameProcessSeconds = 0.0;
  int i = 0;
  for (auto _ : state) {
    zoomTo(++i % 2 == 0 ? 1.0f : 1.0f - 0.06f);
    s.frame();
  }
  finish(state, s.builds() - before, s.redraws() - redrawn);
  s.camera.setWindowCoordinates();
  s.graphics.SetUnitsPerPixel(1.0);
  s.graphics.MarkModelChanged();  // the lines built at the window's scale again
  s.useSamples(1);
  s.frame();
}
BENCHMARK(BM_StoreFrameZoom)
    ->ArgName("samples")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
