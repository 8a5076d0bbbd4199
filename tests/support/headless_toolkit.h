// A GUI toolkit context without back ends for tests and benchmarks: fixed display, default font
// atlas built, no settings file, the key map filled so keyboard navigation may be turned on.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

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

// One toolkit frame drawing what `draw` draws.
template <class Draw>
void toolkitFrame(Draw&& draw) {
  ImGui::NewFrame();
  draw();
  ImGui::Render();
}

// Presses the item of the window that `draw` draws: two frames first (an auto-sized window
// settles over two), then two after the press. False when the window was never drawn.
template <class Draw>
bool pressToolkitItem(const char* window, const char* item, Draw&& draw) {
  toolkitFrame(draw);
  toolkitFrame(draw);
  ImGuiWindow* w = ImGui::FindWindowByName(window);
  if (w == nullptr) return false;
  ImGui::ActivateItem(w->GetID(item));
  toolkitFrame(draw);
  toolkitFrame(draw);
  return true;
}

// The window was drawn in the last frame.
inline bool toolkitWindowShown(const char* window) {
  ImGuiWindow* w = ImGui::FindWindowByName(window);
  return w != nullptr && w->Active;
}
