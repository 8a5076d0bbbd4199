// Start-up to first frame: a fresh process builds the window (800 x 600, hidden) with its
// renderer, presents one frame and exits. The figure is spawn to exit; the counters are the
// program's own split, averaged over the iterations. Run under a display:
//   tests/support/run-gpu build/bench/orvik_sre_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  double init = 0, window = 0, context = 0, toolkit = 0, first = 0;
  for (auto _ : state) {
    FILE* child = popen(SRE_FIRST_FRAME_PROGRAM, "r");
    if (child == nullptr) {
      state.SkipWithError("cannot start the program");
      return;
    }
    std::string last;
    char line[512];
    while (fgets(line, sizeof line, child) != nullptr) last = line;
    if (pclose(child) != 0) {
      state.SkipWithError("the program failed");
      return;
    }
    double a, b, c, d, e;
    if (std::sscanf(last.c_str(),
                    "SDL_Init %lf ms, window %lf ms, context and GLEW %lf ms, toolkit %lf ms, "
                    "first frame %lf ms",
                    &a, &b, &c, &d, &e) == 5) {
      init += a;
      window += b;
      context += c;
      toolkit += d;
      first += e;
    }
  }
  auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
  state.counters["sdl_init_ms"] = avg(init);
  state.counters["window_ms"] = avg(window);
  state.counters["context_glew_ms"] = avg(context);
  state.counters["toolkit_ms"] = avg(toolkit);
  state.counters["first_frame_ms"] = avg(first);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
