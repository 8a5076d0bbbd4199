// One frame of the "Command Console" window on a toolkit context without back ends: the log is
// clipped to the visible lines, so a long log should cost no more than a short one.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <string>

#include "gui/bridge/OrvikConsole.h"
#include "support/headless_toolkit.h"

namespace {

// One frame; the vertex count of what the toolkit would hand to the renderer.
int consoleFrame(aem::OrvikConsole& console, bool& shown) {
  ImGui::NewFrame();
  console.Draw("Command Console", &shown);
  ImGui::Render();
  return ImGui::GetDrawData()->TotalVtxCount;
}

void BM_ConsoleFrame(benchmark::State& state) {
  HeadlessToolkit toolkit(ImVec2(1280, 800));
  aem::OrvikConsole console;
  const int lines = static_cast<int>(state.range(0));
  for (int i = 1; i <= lines; ++i)
    console.AddLine(" Line " + std::to_string(i) +
                    " of the log: HEAD AT (  1.2345678E+03,  -2.3456789E+02) IS  1.0000000E+01");
  bool shown = true;
  for (int i = 0; i < 3; ++i) consoleFrame(console, shown);  // placement and scroll settle
  int vertices = 0;
  for (auto _ : state) {
    vertices = consoleFrame(console, shown);
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = vertices;
}
BENCHMARK(BM_ConsoleFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
