// The view's keys, mouse and window events, and its camera over the canvas's world window.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>
#include <optional>

#include <imgui.h>
#include <imgui_internal.h>

#include "core/shell/readers.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/OrvikView.h"
#include "gui/tools/Toolkit.h"
#include "sre/imgui_sre.h"
#include "sre/SDLRenderer.h"
#include "sre/Camera.h"

namespace aem {

namespace {

constexpr float kZoomStep = 0.06f;
constexpr float kCameraHeight = 10.0f;

// A coordinate of the pointer as the tools get it: within the bound the commands read
// coordinates with, so that nothing is placed or dragged beyond it.
float toolCoordinate(float value) {
  constexpr float kBound = static_cast<float>(core::kMaxCoordinate);
  return std::clamp(value, -kBound, kBound);
}

// Screen pixel (y up) to world point of an orthographic camera looking down on the model.
glm::vec2 worldAt(const sre::Camera& camera, int width, int height, float px, float py) {
  const glm::mat4 inverse = glm::inverse(
      camera.getProjectionTransform({static_cast<unsigned>(std::max(width, 1)),
                                     static_cast<unsigned>(std::max(height, 1))}) *
      camera.getViewTransform());
  const glm::vec2 ndc(px / std::max(width, 1) * 2.0f - 1.0f,
                      py / std::max(height, 1) * 2.0f - 1.0f);
  const glm::vec4 p = inverse * glm::vec4(ndc, 0.0f, 1.0f);
  return glm::vec2(p) / p.w;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys

void OrvikView::OnKey(SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const Uint16 mod = event.key.keysym.mod;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // A key may edit through a tool or a window; the camera's keys only move the view.
  const bool cameraKey = ctrl && (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP ||
                                  key == SDLK_DOWN || key == SDLK_EQUALS || key == SDLK_MINUS);
  if (!cameraKey && app().graphics != nullptr) app().graphics->MarkModelChangedThroughFrame();
  if (event.type != SDL_KEYDOWN) return;
  // Behind a modal dialog only Escape (which leaves the dialog) and F8 act.
  if (ImGuiIsModalPopupOpen() && key != SDLK_F8 && key != SDLK_ESCAPE) {
    COREplbell();
    return;
  }
  if (key == SDLK_BACKSPACE && shift) {
    if (m_hidden || m_renderer->recordingEvents()) {
      const char* line = "Stopping program with Backpace + Shift";
      std::cerr << line << std::endl;
      if (m_console != nullptr) m_console->AddLine(line);
      drawFrame();
      drawFrame();
      if (m_console != nullptr) m_console->SetEntry(OrvikEntry::ReturnPath);
      m_confirmExit = false;
      m_exitRequested = true;
      app().exitRequested = true;
    } else {
      const char* line = "Logged attempt to stop program -- blocked to allow debugging";
      std::cerr << line << std::endl;
      if (m_console != nullptr) m_console->AddLine(line);
    }
    return;
  }
  if (ctrl && m_camera) {
    const float step = m_camera->getSpeed() / 5.0f;
    using Dir = sre::FPS_Camera::Direction;
    switch (key) {
      case SDLK_LEFT: m_camera->move(step, Dir::Left); return;
      case SDLK_RIGHT: m_camera->move(step, Dir::Right); return;
      case SDLK_UP: m_camera->move(step, Dir::Up); return;
      case SDLK_DOWN: m_camera->move(step, Dir::Down); return;
      case SDLK_EQUALS: Zoom(-kZoomStep); return;
      case SDLK_MINUS: Zoom(kZoomStep); return;
      default: break;
    }
  }
  switch (key) {
    case SDLK_ESCAPE:
      // A message box with OK on the screen takes Escape itself: nothing behind it closes.
      if (m_messageShown && !m_messageShowOk.empty() && m_messageShowOk.front()) break;
      m_escapePressed = true;
      app().escapePressed = true;
      break;
    case SDLK_F1: ToggleInputMode(); break;
    case SDLK_F2: ToggleResultsMode(); break;
    case SDLK_F3: ToggleLayerDialog(); break;
    case SDLK_F5: ToggleConsole(); break;
    case SDLK_F6:
      if (shift)
        ToggleDemoWindow();
      else
        ToggleShortcuts();
      break;
    case SDLK_F7:
      if (shift)
        ToggleMenuBar();
      else
        ToggleBasemap();
      break;
    case SDLK_F8: m_captureFrameRequest = true; break;
    case SDLK_F12: HideWindows(shift); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse

void OrvikView::OnMouse(SDL_Event& event) {
  if (!m_camera) return;
  int x = 0, y = 0;
  bool leftHeld = false;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      x = event.button.x;
      y = event.button.y;
      break;
    case SDL_MOUSEMOTION:
      x = event.motion.x;
      y = event.motion.y;
      leftHeld = (event.motion.state & SDL_BUTTON_LMASK) != 0;
      break;
    default: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      x = mx;
      y = my;
      break;
    }
  }
  const glm::vec2 world = worldAt(*m_camera, m_width, m_height, static_cast<float>(x),
                                  static_cast<float>(m_height - y));
  // The last event's point through the camera as it is now (a key, the core or a resize may
  // have moved the view since): a pan follows the pointer's move in pixels.
  if (m_lastMouseSeen) {
    const glm::vec2 last = worldAt(*m_camera, m_width, m_height,
                                   static_cast<float>(m_lastMousePixelX),
                                   static_cast<float>(m_height - m_lastMousePixelY));
    m_lastMouseX = last.x;
    m_lastMouseY = last.y;
  }
  const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0 ||
                    m_renderer->isKeyPressed(SDLK_LCTRL) || m_renderer->isKeyPressed(SDLK_RCTRL);
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  const bool up = event.type == SDL_MOUSEBUTTONUP;
  const int button = down || up ? event.button.button : 0;
  // A click, a drag or a tool's motion may edit the model; a pan (Ctrl and drag), a wheel and a
  // plain motion without a tool only move the view or the pointer.
  const bool toolCurrent = m_currentToolkit != nullptr && m_currentToolkit->CurrentTool() != nullptr;
  const bool anyButton = event.type == SDL_MOUSEMOTION && event.motion.state != 0;
  // A left drag starts at the first of its events that reaches the view. Its press may not (a
  // window took it, or it came in the frame the pointer left a window, which that frame still
  // counted as hovered): then its first motion is where it starts, never the point of an
  // earlier event elsewhere.
  if (down && button == SDL_BUTTON_LEFT) m_leftDragFollowed = true;
  if (event.type == SDL_MOUSEMOTION && !leftHeld) m_leftDragFollowed = false;
  if (event.type == SDL_MOUSEMOTION && leftHeld && !m_leftDragFollowed) {
    m_lastMouseX = world.x;
    m_lastMouseY = world.y;
    m_leftDragFollowed = true;
  }
  if (app().graphics != nullptr &&
      (down || up || (!ctrl && event.type == SDL_MOUSEMOTION && (toolCurrent || anyButton))))
    app().graphics->MarkModelChangedThroughFrame();
  if (ctrl) {
    m_contextMenuAllowed = false;
    if (down && button == SDL_BUTTON_LEFT) m_renderer->Begin(sre::Cursor::SizeAll);
    if (up && button == SDL_BUTTON_LEFT) m_renderer->End(sre::Cursor::SizeAll);
    if (event.type == SDL_MOUSEMOTION && leftHeld)
      m_camera->move(glm::vec3(m_lastMouseX - world.x, m_lastMouseY - world.y, 0.0f));
  } else if (m_currentToolkit != nullptr && m_currentToolkit->CurrentTool() != nullptr) {
    m_contextMenuAllowed = false;
    Toolkit_c& t = *m_currentToolkit;
    const float tx = toolCoordinate(world.x), ty = toolCoordinate(world.y);
    if (down && button == SDL_BUTTON_LEFT) t.MouseDown(tx, ty);
    if (down && button == SDL_BUTTON_RIGHT) t.RightMouseDown(tx, ty);
    if (up && button == SDL_BUTTON_LEFT) t.MouseUp(tx, ty);
    if (up && button == SDL_BUTTON_RIGHT) t.RightMouseUp(tx, ty);
    if (event.type == SDL_MOUSEMOTION) t.MouseMoved(tx, ty, leftHeld);
  } else {
    m_contextMenuAllowed = true;
  }
  if (event.type == SDL_MOUSEWHEEL) Zoom(static_cast<float>(event.wheel.y) * kZoomStep);
  // The point under the mouse now (after a pan the camera has moved).
  const glm::vec2 now = worldAt(*m_camera, m_width, m_height, static_cast<float>(x),
                                static_cast<float>(m_height - y));
  m_lastMouseX = now.x;
  m_lastMouseY = now.y;
  m_lastMousePixelX = x;
  m_lastMousePixelY = y;
  m_lastMouseSeen = true;
  if (up && button == SDL_BUTTON_LEFT) m_leftDragFollowed = false;
}

// ---------------------------------------------------------------------------------------------
// Window

void OrvikView::OnQuit() {
  if (app().endSignal != 0) {
    m_confirmExit = false;
    m_exitRequested = true;
    m_exitConfirmed = true;
    app().exitRequested = true;
    // Every loop ends: a line wait returns by the core's return path, a box or a question
    // unanswered, and no new wait starts.
    m_renderer->stopEventLoop();
    return;
  }
  // A hidden window has no one to answer a question: it ends at once, whatever is open.
  if (m_hidden) {
    m_confirmExit = false;
    if (ImGuiIsModalPopupOpen()) {
      m_exitRequested = true;
      m_exitConfirmed = true;
      app().exitRequested = true;
      m_renderer->stopEventLoop();
      return;
    }
  }
  if (ImGuiIsModalPopupOpen()) {
    COREplbell();
    return;
  }
  m_exitRequested = true;
  app().exitRequested = true;
  // A line wait ends first (the core returns by its return path); the next Idle frame asks.
  if (coreGate().WaitsForLine()) stopEventSubLoop();
}

void OrvikView::OnWindowEvent() {
  if (app().graphics != nullptr) SetDisplayScale(app().graphics->GetDisplayScale());
}

// ---------------------------------------------------------------------------------------------
// Camera and world window

float OrvikView::HalfHeight() const {
  if (!m_camera) return 0.0f;
  const glm::mat4 p = m_camera->getProjectionTransform({1u, 1u});
  return p[1][1] != 0.0f ? 1.0f / p[1][1] : 0.0f;
}

bool OrvikView::ZoomWithinLimit(float amount) const {
  if (amount >= 0.0f) return true;
  if (!m_camera || m_width <= 0 || m_height <= 0) return true;
  // Every pixel keeps at least one float step of the coordinates it shows.
  const float half = HalfHeight() * (1.0f + amount);
  const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
  const glm::vec3 c = m_camera->getPosition();
  const float reach = std::max(std::fabs(c.x) + half * aspect, std::fabs(c.y) + half);
  const float step = std::max(reach * FLT_EPSILON, FLT_MIN);
  return 2.0f * half / static_cast<float>(m_height) > step &&
         2.0f * half * aspect / static_cast<float>(m_width) > step;
}

void OrvikView::Zoom(float amount) {
  if (!m_camera || !ZoomWithinLimit(amount)) return;
  // About the map area's centre, where a fit puts the window's centre (pixels with y up).
  float a[4];
  CameraArea(a);
  const float cx = 0.5f * (a[0] + a[2]), cy = static_cast<float>(m_height) - 0.5f * (a[1] + a[3]);
  const glm::vec2 before = worldAt(*m_camera, m_width, m_height, cx, cy);
  m_camera->zoom(amount);
  const glm::vec2 after = worldAt(*m_camera, m_width, m_height, cx, cy);
  m_camera->move(glm::vec3(before.x - after.x, before.y - after.y, 0.0f));
}

void OrvikView::ZoomSteps(int n) { Zoom(static_cast<float>(n) * kZoomStep); }

namespace {

// A window shown in the last frame drawn (outside a frame: Active holds until the next begins;
// inside one, before the window is drawn again, WasActive), in display points; none when it is
// switched off. A window the core applies inside a frame (a plot drawn in the frame's render) is
// fitted to the same area as outside.
std::optional<ImRect> shownWindow(const char* name) {
  const ImGuiContext* context = ImGui::GetCurrentContext();
  if (context == nullptr) return std::nullopt;
  const ImGuiWindow* w = ImGui::FindWindowByName(name);
  if (w == nullptr || w->Hidden) return std::nullopt;
  if (!w->Active && !(context->WithinFrameScope && w->WasActive)) return std::nullopt;
  return ImRect(w->Pos, ImVec2(w->Pos.x + w->Size.x, w->Pos.y + w->Size.y));
}

}  // namespace

int OrvikView::PanelState(Panel panel) const {
  switch (panel) {
    case kToolkitPanel: return m_showInputToolkit ? 1 : m_showResultsToolkit ? 2 : 0;
    case kLayerPanel: return m_showLayerPanel ? 1 : 0;
    case kConsolePanel: return m_showConsole ? 1 : 0;
    case kShortcutsPanel: return m_showShortcuts ? 1 : 0;
    default: return m_showMainMenuBar ? 1 : 0;
  }
}

bool OrvikView::PanelOnScreen(Panel panel, float rect[4]) const {
  if (ImGui::GetCurrentContext() == nullptr) return false;
  if (panel == kMenuBarPanel) {
    rect[0] = rect[1] = 0.0f;
    rect[2] = ImGui::GetIO().DisplaySize.x;
    rect[3] = ImGuiBelowMenuBar();
    return rect[3] > 0.0f;
  }
  const char* const names[] = {
      m_currentToolkit != nullptr ? m_currentToolkit->Name() : "Input", "Layer",
      "Command Console", "Shortcuts"};
  const std::optional<ImRect> r = shownWindow(names[panel]);
  if (!r) return false;
  rect[0] = r->Min.x, rect[1] = r->Min.y, rect[2] = r->Max.x, rect[3] = r->Max.y;
  return true;
}

bool OrvikView::PanelForMapArea(Panel panel, float rect[4]) const {
  if (!m_fitPanels.held[panel]) return PanelOnScreen(panel, rect);
  std::copy(m_fitPanels.rect[panel], m_fitPanels.rect[panel] + 4, rect);
  return m_fitPanels.shown[panel];
}

bool OrvikView::AnyPanelHeld() const {
  return std::any_of(std::begin(m_fitPanels.held), std::end(m_fitPanels.held),
                     [](bool held) { return held; });
}

void OrvikView::ReleasePanels() { std::fill_n(m_fitPanels.held, kPanels, false); }

void OrvikView::MapArea(float worldWidth, float worldHeight, float area[4]) const {
  const ImGuiContext* context = ImGui::GetCurrentContext();
  const ImVec2 display = context != nullptr ? ImGui::GetIO().DisplaySize : ImVec2(0.0f, 0.0f);
  ImRect free(ImVec2(0.0f, 0.0f), display);
  if (display.x > 0.0f && display.y > 0.0f && worldWidth > 0.0f && worldHeight > 0.0f) {
    float p[4];
    free.Min.y = std::min(PanelForMapArea(kMenuBarPanel, p) ? p[3] : 0.0f, 0.5f * display.y);
    constexpr float kEdge = 2.0f;  // a docked panel touches the display's edge within this
    // The layer panel may stand beside the toolkit.
    for (Panel panel : {kToolkitPanel, kLayerPanel})
      if (PanelForMapArea(panel, p) && p[0] <= free.Min.x + kEdge && p[2] < 0.5f * display.x)
        free.Min.x = std::max(free.Min.x, p[2]);
    const auto scale = [&](const ImRect& r) {
      return std::min(r.GetWidth() / worldWidth, r.GetHeight() / worldHeight);
    };
    for (Panel panel : {kConsolePanel, kShortcutsPanel}) {
      if (!PanelForMapArea(panel, p)) continue;
      const ImRect r(p[0], p[1], p[2], p[3]);
      if (r.Max.x < display.x - kEdge || !r.Overlaps(free)) continue;
      ImRect beside = free, across = free;
      beside.Max.x = std::max(beside.Min.x, r.Min.x);
      if (r.Min.y <= free.Min.y + kEdge)
        across.Min.y = std::min(across.Max.y, r.Max.y);
      else
        across.Max.y = std::max(across.Min.y, r.Min.y);
      free = scale(across) > scale(beside) ? across : beside;
    }
    // A line of margin, so that what lies on the window's edge is seen whole.
    const float margin = ImGui::GetTextLineHeight();
    if (free.GetWidth() > 4.0f * margin && free.GetHeight() > 4.0f * margin) free.Expand(-margin);
    if (free.GetWidth() < 1.0f || free.GetHeight() < 1.0f) free = ImRect(ImVec2(0, 0), display);
  }
  area[0] = free.Min.x, area[1] = free.Min.y, area[2] = free.Max.x, area[3] = free.Max.y;
}

ImVec2 OrvikView::MapCentre() const {
  const float w = m_shownWindow[2] - m_shownWindow[0], h = m_shownWindow[3] - m_shownWindow[1];
  float area[4];
  MapArea(w > 0.0f && h > 0.0f ? w : 1.0f, w > 0.0f && h > 0.0f ? h : 1.0f, area);
  return ImVec2(0.5f * (area[0] + area[2]), 0.5f * (area[1] + area[3]));
}

void OrvikView::FitCameraToWorldWindow() {
  GraphicsWindow* graphics = app().graphics;
  if (graphics == nullptr) return;
  float window[4];
  graphics->Canvas().GetWindow(window[0], window[1], window[2], window[3]);
  // A new window from the core is fitted to the panels as they are. The fitted one brought back
  // (a plot redrawn), or the one the view showed last (a grid read back), keeps the fit and the
  // panels as the fit saw them, so the view does not move. A new window ends the held panels but
  // keeps that view, which comes back whole with its window (a section left).
  const auto same = [&](const float* w) { return std::equal(window, window + 4, w); };
  const bool fitted = same(m_fitWindow), shown = same(m_shownWindow);
  if (m_fitHolds && (fitted || shown)) {
    std::copy(m_fitWindow, m_fitWindow + 4, window);
  } else if (m_heldKept && (same(m_kept.fit) || same(m_kept.shown))) {
    m_heldKept = false;
    m_fitPanels = m_kept.panels;
    std::copy(m_kept.fit, m_kept.fit + 4, window);
  } else {
    if (AnyPanelHeld()) {
      m_heldKept = true;
      std::copy(m_fitWindow, m_fitWindow + 4, m_kept.fit);
      std::copy(m_shownWindow, m_shownWindow + 4, m_kept.shown);
      m_kept.panels = m_fitPanels;
    }
    ReleasePanels();
  }
  FitCameraTo(window);
}

void OrvikView::MapAreaInPixels(const float window[4], float a[4]) const {
  const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
  a[0] = 0.0f, a[1] = 0.0f, a[2] = w, a[3] = h;
  if (ImGui::GetCurrentContext() == nullptr) return;
  float points[4];
  MapArea(window[2] - window[0], window[3] - window[1], points);
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  if (display.x > 0.0f && display.y > 0.0f && points[2] > points[0] && points[3] > points[1]) {
    const float sx = w / display.x, sy = h / display.y;
    a[0] = points[0] * sx, a[1] = points[1] * sy, a[2] = points[2] * sx, a[3] = points[3] * sy;
  }
}

void OrvikView::VisibleCanvasInPixels(float a[4]) const {
  const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
  a[0] = 0.0f, a[1] = 0.0f, a[2] = w, a[3] = h;
  if (ImGui::GetCurrentContext() == nullptr) return;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  if (display.y > 0.0f) a[1] = std::min(ImGuiBelowMenuBar(), 0.5f * display.y) * h / display.y;
}

void OrvikView::CameraArea(float a[4]) const {
  const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
  std::copy(m_mapArea, m_mapArea + 4, a);
  if (!(a[2] > a[0] && a[3] > a[1] && a[2] <= w && a[3] <= h)) a[0] = a[1] = 0, a[2] = w, a[3] = h;
}

void OrvikView::FitCameraTo(const float window[4]) {
  if (!m_camera || m_width <= 0 || m_height <= 0) return;
  const float x1 = window[0], y1 = window[1], x2 = window[2], y2 = window[3];
  const float W = x2 - x1;
  const float H = y2 - y1;
  const float w = static_cast<float>(m_width);
  const float h = static_cast<float>(m_height);
  float a[4];
  MapAreaInPixels(window, a);
  for (int panel = 0; panel < kPanels; ++panel)
    if (!m_fitPanels.held[panel])
      m_fitPanels.shown[panel] = PanelOnScreen(static_cast<Panel>(panel), m_fitPanels.rect[panel]);
  // Pixels per world unit that show W x H whole in the area.
  const float s = std::min((a[2] - a[0]) / W, (a[3] - a[1]) / H);
  // Through the camera's own half height, so later zooms start from it.
  m_camera->setWorldHalfHeight(0.5f * h / s);
  const float cx = 0.5f * (a[0] + a[2]), cy = 0.5f * (a[1] + a[3]);
  m_camera->setPosition({x1 + W / 2.0f - (cx - 0.5f * w) / s,
                         y1 + H / 2.0f + (cy - 0.5f * h) / s, kCameraHeight});
  std::copy(a, a + 4, m_mapArea);
  std::copy(window, window + 4, m_fitWindow);
  m_fitHolds = true;
  m_fitCameraRequest = false;
}

void OrvikView::UpdateWorldWindowFromCamera() {
  GraphicsWindow* graphics = app().graphics;
  if (graphics == nullptr || !m_camera || m_width <= 0 || m_height <= 0) return;
  const float h = static_cast<float>(m_height);
  float a[4];
  CameraArea(a);
  // The area's corners (pixels with y up).
  const glm::vec2 p1 = worldAt(*m_camera, m_width, m_height, a[0], h - a[3]);
  const glm::vec2 p2 = worldAt(*m_camera, m_width, m_height, a[2], h - a[1]);
  m_camera->setSpeed((p2.x - p1.x) / 40.0f);
  // The core's window is all the canvas shows, so that its grids reach every visible point.
  float v[4];
  VisibleCanvasInPixels(v);
  const glm::vec2 q1 = worldAt(*m_camera, m_width, m_height, v[0], h - v[3]);
  const glm::vec2 q2 = worldAt(*m_camera, m_width, m_height, v[2], h - v[1]);
  float window[4] = {p1.x, p1.y, p2.x, p2.y};
  const float covered[4] = {q1.x, q1.y, q2.x, q2.y};
  // As fitted, a side of the area that the fitted window reaches keeps that window's number: a
  // window the view comes back to (a section left) stays what it was, not a recomputation.
  if (m_fitHolds && a[3] > a[1]) {
    const float within = 0.01f * (p2.y - p1.y) / (a[3] - a[1]);  // a hundredth of a pixel
    for (int k = 0; k < 4; ++k)
      if (std::fabs(window[k] - m_fitWindow[k]) <= within) window[k] = m_fitWindow[k];
  }
  std::copy(window, window + 4, m_shownWindow);
  CanvasCoordinates& canvas = graphics->Canvas();
  canvas.Set(window, covered);
  canvas.SetSetByCore(false);  // the camera now shows the core's window
  graphics->SetUnitsPerPixel(graphics->GetDisplayScale() * (p2.y - p1.y) / (a[3] - a[1]));
  m_coreWindowChanged = false;
  m_camera->resetChangedFlag();
}

void OrvikView::PanView(std::pair<float, float> point) {
  if (m_camera)
    m_camera->move(glm::vec3(m_lastMouseX - point.first, m_lastMouseY - point.second, 0.0f));
}

void OrvikView::CentreViewOn(double x, double y) {
  if (!m_camera || !(m_shownWindow[2] > m_shownWindow[0])) return;
  const double cx = 0.5 * (m_shownWindow[0] + m_shownWindow[2]);
  const double cy = 0.5 * (m_shownWindow[1] + m_shownWindow[3]);
  m_camera->move(glm::vec3(static_cast<float>(x - cx), static_cast<float>(y - cy), 0.0f));
  requestFrames();
}

bool OrvikView::MapAreaMoved(float area[4]) const {
  GraphicsWindow* graphics = app().graphics;
  if (graphics == nullptr || !(m_mapArea[2] > m_mapArea[0])) return false;
  float window[4];
  if (m_fitHolds)
    std::copy(m_fitWindow, m_fitWindow + 4, window);
  else
    graphics->Canvas().GetStoredWindow(window[0], window[1], window[2], window[3]);
  MapAreaInPixels(window, area);
  for (int k = 0; k < 4; ++k)
    if (std::fabs(area[k] - m_mapArea[k]) > 0.5f) return true;
  return false;
}

bool OrvikView::ViewMayFollow() const {
  return app().graphics != nullptr &&
         (app().graphics->Canvas().IsSetByCore() || CoreAtRest());
}

void OrvikView::ApplyWorldWindowToCamera() {
  GraphicsWindow* graphics = app().graphics;
  if (graphics == nullptr || !m_camera) return;
  const bool windowChanged = m_coreWindowChanged || m_sizeChanged;
  // A panel shown or hidden (a function key, a menu entry, a close button, the core) while the
  // fit holds leaves the map as it is.
  for (int panel = 0; panel < kPanels; ++panel) {
    const int state = PanelState(static_cast<Panel>(panel));
    if (state == m_panelStateSeen[panel]) continue;
    m_panelStateSeen[panel] = state;
    if (m_fitHolds) m_fitPanels.held[panel] = true;
  }
  // A new size fits the window to the panels as they are.
  if (m_sizeChanged) {
    ReleasePanels();
    m_heldKept = false;
  }
  // Has the map area moved (a panel shown, hidden, moved or resized, the panels' first frames)?
  float area[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const bool areaMoved =
      !m_fitCameraRequest && !windowChanged && !m_camera->isChanged() && MapAreaMoved(area);
  if (!m_fitCameraRequest && !windowChanged && !areaMoved && !m_camera->isChanged()) return;
  // A window the user made reaches the core: that waits for the core to be at rest.
  if (!ViewMayFollow()) return;
  if (m_fitCameraRequest || m_coreWindowChanged || (m_sizeChanged && !m_fitHolds)) {
    FitCameraToWorldWindow();
  } else if (m_fitHolds && (areaMoved || m_sizeChanged)) {
    // The view is still the last fit's: that window is fitted again.
    const float window[4] = {m_fitWindow[0], m_fitWindow[1], m_fitWindow[2], m_fitWindow[3]};
    FitCameraTo(window);
  } else if (areaMoved) {
    // The user placed the view: it stays, and the world window follows the new area.
    std::copy(area, area + 4, m_mapArea);
  } else {
    // The user moved the camera: the view stays as the user left it, and the world window
    // follows the area the panels leave now.
    m_fitHolds = false;
    ReleasePanels();
  }
  UpdateWorldWindowFromCamera();
}

void OrvikView::CoreWindowChanged() {
  m_coreWindowChanged = true;
  RefreshCanvas();
}

void OrvikView::RefreshCanvas() {
  if (!initializedOrvik) return;
  FitCameraToWorldWindow();
  UpdateWorldWindowFromCamera();
}

}  // namespace aem
