// The console's window "Command Console".
#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "gui/app/AppContext.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/bridge/OrvikConsole.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {
// Frames drawn at most for the input field to take the keyboard after a focus request.
constexpr int kFocusFrames = 6;
// Points kept free between the console's default size and the map's centre.
constexpr float kCentreMargin = 8.0f;

void AppendUtf8(std::string& text, unsigned int c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void setKeyboardNavigation(bool on) {
  ImGuiIO& io = ImGui::GetIO();
  if (on)
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  else
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
}
}  // namespace

bool OrvikConsole::TakeTypedAhead(bool boxOpen) {
  ImGuiIO& io = ImGui::GetIO();
  for (ImWchar c : io.InputQueueCharacters) AppendUtf8(m_typedAhead, c);
  io.InputQueueCharacters.resize(0);
  // Enter belongs to an open box; else it ends the line typed ahead.
  const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                     ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
  if (!enter || boxOpen) return false;
  m_typedLines.push_back(m_input + m_typedAhead);
  m_input.clear();
  m_typedAhead.clear();
  return true;
}

bool OrvikConsole::TypedCommandRuns() const {
  return m_typedCommandRuns && coreGate().State() == CoreState::Running;
}

bool OrvikConsole::KeepsTyping() const {
  // Once keys are kept, the keys after them are too until they are in the field: the field
  // would take a later key first. A box that waits for the user takes its own keys.
  return !coreGate().WaitsForUser() &&
         (TypedCommandRuns() || !m_typedLines.empty() || !m_typedAhead.empty());
}

bool OrvikConsole::KeepTyping(const SDL_Event& event) {
  if (!KeepsTyping()) return false;
  if (event.type == SDL_TEXTINPUT) {
    m_typedAhead += event.text.text;
    return true;
  }
  if (event.type != SDL_KEYDOWN || (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0)
    return false;
  switch (event.key.keysym.sym) {
    case SDLK_TAB:
      m_typedAhead += ' ';
      return true;
    case SDLK_BACKSPACE:
      // The last character, with the continuation bytes of its UTF-8 form.
      while (!m_typedAhead.empty() && (m_typedAhead.back() & 0xC0) == 0x80) m_typedAhead.pop_back();
      if (!m_typedAhead.empty()) m_typedAhead.pop_back();
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      m_typedLines.push_back(std::move(m_typedAhead));
      m_typedAhead.clear();
      return true;
    default:
      return false;
  }
}

void OrvikConsole::SubmitTypedLine() {
  std::string line = std::move(m_typedLines.front());
  m_typedLines.pop_front();
  // What was typed after this line stays in the field.
  std::string rest = std::move(m_input);
  SubmitInput(line);
  m_input = std::move(rest);
}

void OrvikConsole::WrapLog(float width) {
  const float fontSize = ImGui::GetFontSize();
  std::size_t from = m_logRows.size() - 1;  // lines wrapped so far
  if (width != m_wrapWidth || fontSize != m_wrapFontSize || from > m_log.size()) from = 0;
  // The last line wrapped may have grown since (characters are appended to it).
  if (from > 0) --from;
  m_wrapWidth = width;
  m_wrapFontSize = fontSize;
  m_logRows.resize(m_log.size() + 1);
  const float rowHeight = ImGui::GetTextLineHeight();
  for (std::size_t i = from; i < m_log.size(); ++i) {
    const std::string& line = m_log[i];
    const float height =
        ImGui::CalcTextSize(line.data(), line.data() + line.size(), false, width).y;
    const int rows = std::max(1, static_cast<int>(std::lround(height / rowHeight)));
    m_logRows[i + 1] = m_logRows[i] + rows;
  }
}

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
  // In the bottom right quarter at most: the map's centre, where models start, stays free.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const ImVec2 wanted = ImGuiSizeInChars(ImVec2(83.1f, 25.32f));
  const ImVec2 size(std::min(wanted.x, 0.5f * display.x - kCentreMargin),
                    std::min(wanted.y, 0.5f * display.y - kCentreMargin));
  ImGuiPlaceNextWindowAndSize(display, size, m_reposition, ImVec2(1.0f, 1.0f));
  if (!ImGui::Begin(title, shown)) {
    ImGui::End();
    return;
  }
  const ImGuiStyle& style = ImGui::GetStyle();
  const float footer = style.ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
  // Long lines wrap at the window's width: a core message reads whole.
  ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -footer), false);
  const bool logFocused = ImGui::IsWindowFocused();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImGuiSizeInChars(ImVec2(0.6f, 0.08f)));
  const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
  WrapLog(ImGui::GetContentRegionAvail().x);
  // Only the lines in sight are drawn; the others keep their heights.
  const float rowHeight = ImGui::GetTextLineHeight();
  const float gap = ImGui::GetStyle().ItemSpacing.y;
  const auto top = [&](std::size_t i) {
    return static_cast<float>(m_logRows[i]) * rowHeight + static_cast<float>(i) * gap;
  };
  const float start = ImGui::GetCursorPosY();
  const float seenFrom = ImGui::GetScrollY() - start;
  const float seenTo = seenFrom + ImGui::GetWindowHeight();
  // The first line that ends below seenFrom.
  std::size_t first = 0;
  for (std::size_t hi = m_log.size(); first < hi;) {
    const std::size_t mid = (first + hi) / 2;
    if (top(mid + 1) <= seenFrom)
      first = mid + 1;
    else
      hi = mid;
  }
  ImGui::SetCursorPosY(start + top(first));
  ImGui::PushTextWrapPos(0.0f);
  for (std::size_t i = first; i < m_log.size() && top(i) < seenTo; ++i)
    ImGui::TextUnformatted(m_log[i].data(), m_log[i].data() + m_log[i].size());
  ImGui::PopTextWrapPos();
  ImGui::SetCursorPosY(start + top(m_log.size()));
  if (m_scrollRequest || (m_autoScroll && atBottom))
    ImGui::SetScrollFromPosY(ImGui::GetCursorPosY() - ImGui::GetScrollY(), 1.0f);
  m_scrollRequest = false;
  ImGui::PopStyleVar();
  ImGui::EndChild();

  ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x - style.WindowPadding.x);
  // The field takes the keyboard a frame after it was asked to; a window that appears may take
  // it first, so it is asked again every other frame, a few times. Frames go on until it has
  // it: the next key typed finds it. A box keeps the keyboard: the request waits until it
  // has closed.
  const bool boxOpen = ImGuiIsModalPopupOpen();
  // Asked again while it has the keyboard, the field would select its text.
  const bool fieldActive = ImGui::GetActiveID() == ImGui::GetID("##");
  if (m_focusRequest && !boxOpen && !fieldActive && m_focusFrames % 2 == 0)
    ImGui::SetKeyboardFocusHere();
  // Keys typed while the field waits for the keyboard, and in the frame it takes it (it reads
  // no keys in that frame), are kept and put in the field when it has the keyboard; keys that
  // another field takes are its own.
  const bool enterTaken = m_focusRequest && ImGui::GetActiveID() == 0 && TakeTypedAhead(boxOpen);
  auto takeTypedAhead = [](ImGuiInputTextCallbackData* data) {
    // A tab, typed or pasted from a spreadsheet, goes in as the blank the core reads it as.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
      if (data->EventChar == '\t') data->EventChar = ' ';
      return 0;
    }
    OrvikConsole& console = *static_cast<OrvikConsole*>(data->UserData);
    std::string& ahead = console.m_typedAhead;
    // Kept while the core runs a typed command: the lines typed meanwhile come first.
    if (!ahead.empty() && !console.TypedCommandRuns() && console.m_typedLines.empty()) {
      data->InsertChars(data->BufTextLen, ahead.data(), ahead.data() + ahead.size());
      data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
      ahead.clear();
    }
    return 0;
  };
  const bool submitted =
      ImGui::InputText("##", &m_input,
                       ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways |
                           ImGuiInputTextFlags_CallbackCharFilter |
                           ImGuiInputTextFlags_AllowTabInput,
                       takeTypedAhead, this);
  // A field taking the keyboard in this frame may still see the Enter taken above.
  if (submitted && !enterTaken) SubmitInput(m_input);
  const bool inputFocused = ImGui::IsItemFocused() || ImGui::IsItemActive();
  // A line typed ahead goes to the core once it is free: at rest, or reading a line in a module
  // (where the lines typed before it led).
  const bool free = coreGate().Idle() || coreGate().WaitsForLine();
  if (ImGui::IsItemActive() && !m_typedLines.empty() && free && !m_entered && !m_lastCommandValid)
    SubmitTypedLine();
  if (free && !m_entered && !m_lastCommandValid) m_typedCommandRuns = false;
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
