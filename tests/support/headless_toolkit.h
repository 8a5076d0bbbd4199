// A GUI toolkit context without back ends for tests and benchmarks: fixed display, default font
// atlas built, no settings file, the key map filled so keyboard navigation may be turned on.
#pragma once

#include <imgui.h>

class HeadlessToolkit {
 public:
  explicit HeadlessToolkit(ImVec2 display = ImVec2(800, 600)) : ctx_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60.0f;
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~HeadlessToolkit() { ImGui::DestroyContext(ctx_); }
  HeadlessToolkit(const HeadlessToolkit&) = delete;
  HeadlessToolkit& operator=(const HeadlessToolkit&) = delete;

 private:
  ImGuiContext* ctx_;
};
