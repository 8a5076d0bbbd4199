// Start-up of the core program and the automatic doublets of polygon input.
//
// BM_CoreStartStop runs orvik-core with the single line STOP as a child process and reports the
// child's CPU time (user + system) as the iteration time and its own peak resident size (taken
// as /usr/bin/time takes them); the reference BM_ProcessStartTrue runs /bin/true the same way
// (process creation and loading). With ORVIK_STARTUP_REFERENCE naming another build of the core
// program (an earlier commit's), BM_CoreStartStopReference runs that one the same way in the same
// run.
//
// BM_PolygonInput/squares/auto enters squares of 100 nodes (25 a side, side 100, neighbours
// sharing sides, 8 a row), each with POLY INPUT and then AQUI ORDE 2, OVER 1, AUTO ON or OFF, POLY,
// PERM, RETU: every AQUI exit remakes the doublets of all polygons entered so far. The doublet
// cost is the time with AUTO ON minus the time with AUTO OFF (the reference) of the same count.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/elements/doublets.h"
#include "bench/squares.h"
#include "core/host/headless.h"
#include "core/shell/mainloop.h"
#include "core/shell/units.h"
#include "core/testreset.h"

extern char** environ;

namespace {

// Runs the program with standard input from the file and output to /dev/null, through the small
// launcher (bench/tools/startup_launch.cpp): the child's CPU seconds and its own peak resident
// kilobytes, or a negative time on failure. Spawned from here, the child would carry this
// process's peak into its own at exec.
double runChild(const char* program, const char* input, long& maxRssKb) {
  int out[2];
  if (pipe(out) != 0) return -1.0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  char* argv[] = {const_cast<char*>(ORVIK_STARTUP_LAUNCH), const_cast<char*>(program),
                  const_cast<char*>(input), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, ORVIK_STARTUP_LAUNCH, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char text[128] = {};
  std::size_t size = 0;
  while (failed == 0 && size + 1 < sizeof text) {
    const ssize_t n = read(out[0], text + size, sizeof text - 1 - size);
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  close(out[0]);
  int status = 0;
  if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1.0;
  double cpu = -1.0;
  int childStatus = -1;
  if (std::sscanf(text, "%lf %ld %d", &cpu, &maxRssKb, &childStatus) != 3 || childStatus != 0)
    return -1.0;
  return cpu;
}

void childBench(benchmark::State& state, const char* program) {
  char dir[] = "/tmp/orvik-startup-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string input = std::string(dir) + "/stop.in";
  if (FILE* f = std::fopen(input.c_str(), "w")) {
    std::fputs("STOP\n", f);
    std::fclose(f);
  }
  if (chdir(dir) != 0) state.SkipWithError("no temporary directory");
  long rss = 0, maxRss = 0;
  for (auto _ : state) {
    const double cpu = runChild(program, input.c_str(), rss);
    if (cpu < 0) {
      state.SkipWithError("the program did not run");
      break;
    }
    if (rss > maxRss) maxRss = rss;
    state.SetIterationTime(cpu);
  }
  state.counters["max_rss_MB"] = static_cast<double>(maxRss) / 1024.0;
  std::string rm = "rm -rf " + std::string(dir);
  if (chdir("/tmp") != 0 || std::system(rm.c_str()) != 0) state.SkipWithError("no clean-up");
}

void BM_CoreStartStop(benchmark::State& state) { childBench(state, ORVIK_CORE_PROGRAM); }
BENCHMARK(BM_CoreStartStop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ProcessStartTrue(benchmark::State& state) { childBench(state, "/bin/true"); }
BENCHMARK(BM_ProcessStartTrue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

const bool g_referenceRegistered = [] {
  const char* program = std::getenv("ORVIK_STARTUP_REFERENCE");
  if (program == nullptr || *program == '\0') return false;
  benchmark::RegisterBenchmark("BM_CoreStartStopReference",
                               [program](benchmark::State& state) { childBench(state, program); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(50);
  return true;
}();


// Doublets stored for n squares: 100 per square less the sides shared with a square to the left
// or below, 25 each; the table holds at most MAXDB.
int expectedDoublets(int n) {
  int shared = 0;
  for (int p = 0; p < n; ++p) shared += (p % 8 != 0) + (p >= 8);
  const int total = 100 * n - 25 * shared;
  return total < core::MAXDB ? total : core::MAXDB;
}

void BM_PolygonInput(benchmark::State& state) {
  const int squares = static_cast<int>(state.range(0));
  const bool autoOn = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    core::resetCoreForTest();
    host::installHeadless(false);
    host::headless().script = bench::squaresScript(squares, autoOn);
    state.ResumeTiming();
    try {
      core::MAIN();
    } catch (const host::EndOfInput&) {
    }
    if (core::DBGETNUMBER() != (autoOn ? expectedDoublets(squares) : 0))
      state.SkipWithError("unexpected doublets");
  }
  core::IODELCONSOLE();
}
BENCHMARK(BM_PolygonInput)
    ->ArgsProduct({{40, 80}, {0, 1}})
    ->ArgNames({"squares", "auto"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
