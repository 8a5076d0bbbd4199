/*
 * Keeps the tools of a toolkit and passes canvas events, coordinate requests and panel drawing to
 * the one that is current. Tools register themselves on construction, and m_currentTool is the
 * single record of which is on; the buttons are drawn from it each frame. A change of tool, by
 * button or by label, first drops the old tool and then asks the new one, which may refuse and
 * leave none current. Tool_c supplies default answers for the handlers a tool need not override.
 */
#include "gui/tools/Toolkit.h"

#include <imgui_internal.h>

#include <cstring>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/GuiAssert.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {

// Copies at most size characters and terminates them.
void copyText(char* dst, const char* src, int size) {
  // The target needs size + 1 bytes: a label of 70 characters gives n = 64 and the terminator goes
  // to dst[64], the last byte of m_label. A null source gives an empty text.
  std::size_t n = src != nullptr ? std::strlen(src) : 0;
  if (n > static_cast<std::size_t>(size)) n = static_cast<std::size_t>(size);
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace

Tool_c::Tool_c(const char* label, Toolkit_c* toolkit) : m_toolkit(toolkit) {
  AEM_ASSERT(toolkit != nullptr);
  copyText(m_label, label, kLabelSize);
  // The derived part of the tool is not built yet, so AddTool may store the pointer but must not
  // call the tool's virtual methods. The toolkit keeps this pointer, so the tool must live as long
  // as the toolkit uses it.
  toolkit->AddTool(this);
}

Tool_c::~Tool_c() = default;

double ToolPickDistance() {
  constexpr int kPickPixels = 10;
  return app().graphics != nullptr ? app().graphics->PixelsToWorld(kPickPixels) : kPickPixels;
}

// The default answer true lets a tool without conditions become current.
bool Tool_c::GainCurToolFocus() { return true; }
bool Tool_c::LoseCurToolFocus() { return true; }
bool Tool_c::RightMouseDown(float, float) { return true; }
bool Tool_c::RightMouseUp(float, float) { return true; }
void Tool_c::DrawOverlay() {}
void Tool_c::OptionPanel() {}

std::complex<double> Tool_c::GetCoordinate() {
  ShowUserMessage(
      "ORVIK requested a coordinate but current tool does not provide coordinates -- please "
      "select, for example, the 'CR' (Cross) tool.",
      "Error");
  // (0, 0) could also be a real point, so callers that need to know ask HasCoordinate first.
  return {0.0, 0.0};
}

bool Tool_c::HasCoordinate() { return false; }
bool Tool_c::SetCoordinateValid(bool) { return false; }

Toolkit_c::Toolkit_c(const char* name) { copyText(m_name, name, kNameSize); }

void Toolkit_c::AddTool(Tool_c* tool) { m_tools.push_back(tool); }

void Toolkit_c::DropCurrentTool() {
  if (m_currentTool == nullptr) return;
  // The answer is ignored: a tool cannot refuse to be dropped. It is still m_currentTool during
  // this call.
  m_currentTool->LoseCurToolFocus();
  m_currentTool = nullptr;
}

bool Toolkit_c::SelectToolByLabel(std::string_view label) {
  Tool_c* found = nullptr;
  // Labels are compared as stored, so one cut at 64 characters is found only by its cut form.
  for (Tool_c* tool : m_tools)
    if (std::string_view(tool->m_label) == label) found = tool;
  if (found == nullptr) return false;
  DropCurrentTool();
  // A refusal leaves no tool current, yet the method answers true because the label was found.
  // Selecting the tool that is already current drops it and gives it the focus afresh.
  if (found->GainCurToolFocus()) m_currentTool = found;
  return true;
}

void Toolkit_c::RequestReposition() {
  m_reposition = true;
  for (Tool_c* tool : m_tools) tool->m_reposition = true;
}

void Toolkit_c::ShowOptionPanel() {
  if (m_currentTool != nullptr && m_currentTool->m_optionPanelOpen) m_currentTool->OptionPanel();
}

std::complex<double> Toolkit_c::GetCoordinate() {
  if (m_currentTool != nullptr) return m_currentTool->GetCoordinate();
  ShowUserMessage(
      "This command requires a coordinate. Please select a tool, for example the 'CR' (Cross) "
      "tool, and use it to select a point.",
      "Error");
  return {0.0, 0.0};
}

bool Toolkit_c::HasCoordinate() { return m_currentTool != nullptr && m_currentTool->HasCoordinate(); }

bool Toolkit_c::MouseDown(float x, float y) {
  return m_currentTool != nullptr && m_currentTool->MouseDown(x, y);
}
bool Toolkit_c::MouseMoved(float x, float y, bool leftHeld) {
  return m_currentTool != nullptr && m_currentTool->MouseMoved(x, y, leftHeld);
}
bool Toolkit_c::MouseUp(float x, float y) {
  return m_currentTool != nullptr && m_currentTool->MouseUp(x, y);
}
bool Toolkit_c::RightMouseDown(float x, float y) {
  return m_currentTool != nullptr && m_currentTool->RightMouseDown(x, y);
}
bool Toolkit_c::RightMouseUp(float x, float y) {
  return m_currentTool != nullptr && m_currentTool->RightMouseUp(x, y);
}

ImVec2 Toolkit_c::ButtonCenter(std::size_t i) const {
  return i < m_buttonCenters.size() ? m_buttonCenters[i] : ImVec2(-1.0f, -1.0f);
}

// Acts only on a real change. With Z current, pressing E drops Z and then asks E; if E refuses,
// both buttons show off in the next frame. Pressing Z again just drops it.
void Toolkit_c::PressButton(Tool_c* tool, bool on) {
  if (on && tool != m_currentTool) {
    DropCurrentTool();
    if (tool->GainCurToolFocus()) m_currentTool = tool;
  } else if (!on && tool == m_currentTool) {
    DropCurrentTool();
  }
}

void Toolkit_c::Draw(bool* open) {
  ImGuiPlaceNextWindow(ImVec2(0.0f, ImGuiBelowMenuBar()), m_reposition, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImGuiSizeInChars(ImVec2(0.6f, 0.3f)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImGuiSizeInChars(ImVec2(0.7f, 0.3f)));
  // Typing in the console keeps its focus when the toolkit appears.
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
  if (ImGui::GetIO().WantTextInput) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
  // Cleared each frame, so that no old centre remains when Begin answers false and the buttons are
  // skipped.
  m_buttonCenters.assign(m_tools.size(), ImVec2(-1.0f, -1.0f));
  if (ImGui::Begin(m_name, open, flags)) {
    const float border = 2.0f * ImGuiSeparatorTextBorderSize();
    const ImVec2 chars = ImGuiSizeInChars(ImVec2(4.44f, 1.54f));
    const ImVec2 size(chars.x + border, chars.y + border);
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
      Tool_c* tool = m_tools[i];
      // Odd buttons join the line of the one before, which gives two columns: 0 and 1, then 2 and
      // 3.
      if (i % 2 == 1) ImGui::SameLine();
      // The index as id keeps buttons with equal labels apart.
      ImGui::PushID(static_cast<int>(i));
      // A copy for the toggle to flip; m_currentTool itself changes only through PressButton,
      // where the new tool can refuse.
      bool on = tool == m_currentTool;
      if (ImGuiToggleButton(tool->m_label, &on, size)) PressButton(tool, on);
      // These calls describe the item submitted last, so they must follow the button directly.
      const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
      m_buttonCenters[i] = ImVec2((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
      ImGuiDelayedTooltip(tool->m_tooltip);
      ImGui::PopID();
    }
  }
  // The click counts wherever the mouse is, not just over this window.
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Right) && m_currentTool != nullptr)
    m_currentTool->m_optionPanelOpen = true;
  // Escape leaves a modal dialog first.
  if (app().escapePressed && !ImGuiIsModalPopupOpen()) {
    if (m_currentTool != nullptr) {
      DropCurrentTool();
      // Clearing the flag spends the key press, so later readers in the frame do not act on it
      // too. One Escape drops the tool, and another can then close the window.
      app().escapePressed = false;
    } else {
      ImGuiCloseOnEscape(open);
    }
  }
  ImGui::End();
  // Matches the two pushes above and runs whether or not the window was drawn.
  ImGui::PopStyleVar(2);
}

void DrawCurrentToolOverlay() {
  Toolkit_c* toolkit = app().toolkit;
  // A tool can stay current in a toolkit that is not app().toolkit; its overlay is then not drawn.
  if (toolkit != nullptr && toolkit->CurrentTool() != nullptr)
    toolkit->CurrentTool()->DrawOverlay();
}

}  // namespace aem
