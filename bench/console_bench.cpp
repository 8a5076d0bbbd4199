// One frame of the "Command Console" window on a toolkit context without back ends: the log is
// clipped to the visible lines, so a long log should cost no more than a short one.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <string>

#include "gui/OrvikConsole.h"

namespace {

struct Toolkit {
  Toolkit() {
    ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 800);
    io.DeltaTime = 1.0f / 60.0f;
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;  // the console turns navigation on
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~Toolkit() { ImGui::DestroyContext(ctx); }
  ImGuiContext* ctx;
};

// One frame; the vertex count of what the toolkit would hand to the renderer.
int consoleFrame(aem::OrvikConsole& console, bool& shown) {
  ImGui::NewFrame();
  console.Draw("Command Console", &shown);
  ImGui::Render();
  return ImGui::GetDrawData()->TotalVtxCount;
}

void BM_ConsoleFrame(benchmark::State& state) {
  Toolkit toolkit;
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
