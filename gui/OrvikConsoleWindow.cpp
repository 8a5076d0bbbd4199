// The console's window "Command Console".
#include <imgui.h>
#include <imgui_stdlib.h>

#include "gui/AppContext.h"
#include "gui/ImGuiMisc.h"
#include "gui/OrvikConsole.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {
// Frames drawn at most for the input field to take the keyboard after a focus request.
constexpr int kFocusFrames = 6;

void setKeyboardNavigation(bool on) {
  ImGuiIO& io = ImGui::GetIO();
  if (on)
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  else
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
}
}  // namespace

void OrvikConsole::Draw(const char* title, bool* shown) {
  if (shown != nullptr && !*shown) {
    if (InsideCore()) {
      m_entered = false;
      StopLineWait();
    } else {
      m_windowFocused = false;
      setKeyboardNavigation(true);
    }
    return;
  }
  ImGuiPlaceNextWindowAndSize(ImGui::GetIO().DisplaySize, ImGuiSizeInChars(ImVec2(83.1f, 25.32f)),
                              m_reposition, ImVec2(1.0f, 1.0f));
  if (!ImGui::Begin(title, shown)) {
    ImGui::End();
    return;
  }
  const ImGuiStyle& style = ImGui::GetStyle();
  const float footer = style.ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
  ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -footer), false,
                    ImGuiWindowFlags_HorizontalScrollbar);
  const bool logFocused = ImGui::IsWindowFocused();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImGuiSizeInChars(ImVec2(0.6f, 0.08f)));
  const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(m_log.size()));
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const std::string& line = m_log[static_cast<std::size_t>(i)];
      ImGui::TextUnformatted(line.data(), line.data() + line.size());
    }
  if (m_scrollRequest || (m_autoScroll && atBottom)) ImGui::SetScrollHereY(1.0f);
  m_scrollRequest = false;
  ImGui::PopStyleVar();
  ImGui::EndChild();

  ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x - style.WindowPadding.x);
  // The field takes the keyboard a frame after it was asked to; a window that appears may take
  // it first, so it is asked again every other frame, a few times. Frames go on until it has
  // it: the next key typed finds it. A box keeps the keyboard: the request waits until it
  // has closed.
  const bool boxOpen = ImGuiIsModalPopupOpen();
  if (m_focusRequest && !boxOpen && m_focusFrames % 2 == 0) ImGui::SetKeyboardFocusHere();
  if (ImGui::InputText("##", &m_input, ImGuiInputTextFlags_EnterReturnsTrue))
    SubmitInput(m_input);
  const bool inputFocused = ImGui::IsItemFocused() || ImGui::IsItemActive();
  if (m_focusRequest && !boxOpen) {
    if ((m_focusFrames > 0 && ImGui::IsItemActive()) || ++m_focusFrames > kFocusFrames) {
      m_focusRequest = false;
      m_focusFrames = 0;
    } else {
      requestFrames();
    }
  }
  ImGui::PopItemWidth();

  m_windowFocused = inputFocused || logFocused;
  setKeyboardNavigation(!m_windowFocused);
  if (m_wasFocused && !m_windowFocused && InsideCore()) StopLineWait();
  m_wasFocused = m_windowFocused;
  ImGuiCloseOnEscape(shown);
  ImGui::End();
}

}  // namespace aem
