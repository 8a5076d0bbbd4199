// The window's cost around a command, beside the headless host's cost for the same command in
// the same run. The model: 1000 head-specified line-sinks and 200 discharge-specified wells
// (1001 equations), read at start-up from Initaem.dat in a fresh directory.
// - BM_CommandHeadless: "switch s.cmd" (SOLV, then a 2 x 2 head grid written with AWRI) run by
//   the core's command loop under the headless host (orvik-core's host, without its process
//   start), from the main menu until the file has been read.
// - BM_CommandWindow: the same line submitted to the console of the real view with the core
//   Idle; frames stepped until the core has run it and rests again (its next line read, one
//   frame of the line wait, back to Idle).
// - BM_ShortcutsSolveHeadless / BM_ShortcutsSolveWindow: what the Shortcuts' Solve runs (the
//   solve, a grid of 100 and its contours): "iterate 0.05 3", "grid 100" and "plot" with the
//   default levels under the headless host; the Solve button's request in the window, frames
//   stepped until the grid is contoured and the core is Idle; the window in Results mode.
// Every iteration starts from the same state, set outside the timing: the solution reset as after
// a change of the model (the next solve builds and decomposes the matrix again) and no grid.
// - BM_WindowFrame: one frame of the view at rest with this model, the "one frame" of the
//   allowance.
// Wall time and the process's CPU time (the driver renders on threads of its own). Run under a
// display: tests/support/run-gpu build/bench/orvik_window_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/host/headless.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"
#include "core/solver/solver.h"
#include "core/testreset.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/app/OrvikView.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/testhooks.h"
#include "sre/SDLRenderer.h"
#include "support/sre_access.h"
#include "support/view_access.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLineSinks = 1000;
constexpr int kWells = 200;
const char* const kGridFile = "g.asc";

// A fresh directory with the model as Initaem.dat and the command file s.cmd, removed with
// what the runs wrote into it when the program ends.
struct ModelDirectory {
  fs::path path;
  ~ModelDirectory() {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(ec), ec);
    fs::remove_all(path, ec);
  }
};

fs::path modelDirectory() {
  static const ModelDirectory dir{[] {
    std::string tmpl = (fs::temp_directory_path() / "orvik-command-bench.XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    const fs::path d = tmpl;
    std::ofstream model(d / "Initaem.dat");
    model << "return\naqui\nperm 10\nthic 30\nbase 0\nretu\nrefe\n20000 0 40\nretu\nline\nhead\n";
    char line[128];
    for (int i = 0; i < kLineSinks; ++i) {
      const double x = (i % 40) * 250.0, y = (i / 40) * 250.0;
      std::snprintf(line, sizeof line, "%.1f %.1f %.1f %.1f %.2f\n", x, y, x + 100, y + 30,
                    20 + (i % 7) * 0.5);
      model << line;
    }
    model << "retu\nwell\ngive\n";  // GIVE opens the data lines; values on its own line are not read
    for (int i = 0; i < kWells; ++i) {
      std::snprintf(line, sizeof line, "%.1f %.1f %d 0.2\n", (i % 20) * 500.0 + 125,
                    (i / 20) * 600.0 + 125, 50 + i % 5 * 10);
      model << line;
    }
    model << "retu\n";
    std::ofstream(d / "s.cmd") << "solv\nwind 0 0 10000 6250\ngrid 2\ngrid\nawri\ngrid\n"
                               << kGridFile << "\nretu\nretu\n";
    return d;
  }()};
  return dir.path;
}

enum class Host { None, Headless, Window };
// Written by the benchmarks' set-ups; read by them.
Host g_host = Host::None;
// Written by the window's set-up; read by the window's benchmarks.
aem::OrvikView* g_view = nullptr;
// Written by the window's set-up and the benchmarks; read by the frame update's hook.
std::function<void()> g_onUpdate;
// Frame updates of the view, nested ones included: written by the hook, read by the benchmarks.
long g_updates = 0;

void dropWindow() {
  delete g_view;
  g_view = nullptr;
  aem::resetAppForTest();
}

// The headless host with the model read at start-up, the core at its main menu.
void headlessHost() {
  if (g_host == Host::Headless) return;
  dropWindow();
  fs::current_path(modelDirectory());
  core::resetCoreForTest();
  host::installHeadless(false);
  host::headless().keepDrawing = false;
  try {
    core::GUISETUP(1);
    core::GUISETUP(2);
  } catch (const host::EndOfInput&) {
  }
  g_host = Host::Headless;
}

void runHeadless(std::initializer_list<const char*> lines) {
  host::Headless& h = host::headless();
  h.clearOutput();
  for (const char* l : lines) h.script.emplace_back(l);
  try {
    core::GUISETUP(0);
  } catch (const host::EndOfInput&) {
  }
}

sre::SDLRenderer& renderer() { return g_view->Renderer(); }
void frame() { sre::SDLRendererTestAccess::frame(renderer()); }
bool coreIdle() { return !aem::app().console->InsideCore(); }

// Frames until done() holds, at most maxFrames.
bool frameUntil(const std::function<bool()>& done, int maxFrames = 2000) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}

// The real view in the model's directory, set up and started: the model read, the core Idle.
// A line wait of the core's is ended at its first frame update (the user turns away).
void windowHost() {
  if (g_host == Host::Window) return;
  fs::current_path(modelDirectory());
  core::resetCoreForTest();
  aem::resetAppForTest();
  g_view = new aem::OrvikView();
  aem::app().view = g_view;
  g_view->Setup();
  sre::SDLRenderer& r = renderer();
  sre::SDLRendererTestAccess::timePerFrame(r) = 0;
  sre::SDLRendererTestAccess::running(r) = true;
  r.SetMinimalRendering(false);
  auto update = r.frameUpdate;
  r.frameUpdate = [update](float dt) {
    ++g_updates;
    if (g_onUpdate) g_onUpdate();
    update(dt);
  };
  g_onUpdate = [] {
    if (aem::coreGate().WaitsForLine()) aem::stopEventSubLoop();
  };
  frameUntil([] { return g_view->CoreInitialized() && coreIdle(); });
  for (int i = 0; i < 5; ++i) frame();
  g_host = Host::Window;
}

// Milliseconds, wall time and the process's CPU time.
void timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

// The counter "frames": the view's frames per iteration.
void countFrames(benchmark::State& state, long frames) {
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames),
                                                benchmark::Counter::kAvgIterations);
}

void checkGridFile(benchmark::State& state) {
  if (!fs::exists(kGridFile)) state.SkipWithError("the grid file was not written");
}

// The state each command starts from: the model as read, not solved, no grid.
void unsolved() {
  core::SORESET();
  core::GRCLEARMINMAX();
}

void BM_CommandHeadless(benchmark::State& state) {
  headlessHost();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(kGridFile);
    unsolved();
    state.ResumeTiming();
    runHeadless({"switch s.cmd"});
  }
  checkGridFile(state);
}
BENCHMARK(BM_CommandHeadless)->Apply(timed);

void BM_CommandWindow(benchmark::State& state) {
  windowHost();
  aem::OrvikConsole& console = *aem::app().console;
  long updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(kGridFile);
    unsolved();
    frame();  // the view at rest with the grid gone
    updates -= g_updates;
    state.ResumeTiming();
    console.SubmitInput("switch s.cmd");
    frame();  // the frame of the Enter key
    frameUntil([] { return fs::exists(kGridFile) && coreIdle(); });
    updates += g_updates;
  }
  countFrames(state, updates);
  checkGridFile(state);
}
BENCHMARK(BM_CommandWindow)->Apply(timed);

// The grid's window of the command file, in both hosts.
const char* const kWindow = "wind 0 0 10000 6250";

void BM_ShortcutsSolveHeadless(benchmark::State& state) {
  headlessHost();
  runHeadless({kWindow});
  for (auto _ : state) {
    state.PauseTiming();
    unsolved();
    state.ResumeTiming();
    runHeadless({"iterate 0.05 3", "grid 100", "plot", "d"});
  }
  if (aem::CORElfgrnotset() != 0) state.SkipWithError("no grid");
}
BENCHMARK(BM_ShortcutsSolveHeadless)->Apply(timed);

void BM_ShortcutsSolveWindow(benchmark::State& state) {
  windowHost();
  aem::OrvikView& view = *g_view;
  view.QueueCommand(kWindow);
  frameUntil([&] { return aem::OrvikViewTestAccess::storedCommands(view).empty() && coreIdle(); });
  if (!view.IsResultsMode()) view.SwitchToResultsMode();  // where the first Solve leaves it
  for (int i = 0; i < 3; ++i) frame();
  long updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    unsolved();
    frame();  // the view at rest with the grid gone
    updates -= g_updates;
    state.ResumeTiming();
    aem::OrvikViewTestAccess::solveDialog(view)->Apply();  // the button at rest
    frame();  // the frame of the click
    frameUntil([&] {
      return coreIdle() && aem::OrvikViewTestAccess::storedCommands(view).empty() &&
             !aem::OrvikViewTestAccess::gridCreated(view) && aem::CORElfgrnotset() == 0;
    });
    updates += g_updates;
  }
  countFrames(state, updates);
  if (aem::CORElfgrnotset() != 0) state.SkipWithError("no grid");
}
BENCHMARK(BM_ShortcutsSolveWindow)->Apply(timed);

void BM_WindowFrame(benchmark::State& state) {
  windowHost();
  for (auto _ : state) frame();
}
BENCHMARK(BM_WindowFrame)->Apply(timed);

}  // namespace
