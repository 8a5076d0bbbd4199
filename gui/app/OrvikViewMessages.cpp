// Messages, questions and the busy dialog of the view. Callers queue; the frame render shows the
// front of the message queue or of the question queue as a modal popup, one at a time. A caller
// that must wait runs the engine's sub-loop until both queues are empty again.
#include <imgui.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GuiAssert.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/app/OrvikView.h"
#include "gui/util/TextUtil.h"
#include "sre/imgui_sre.h"
#include "sre/SDLRenderer.h"

namespace aem {

namespace {

// Frames a box is drawn for, whatever the input, once it went on the screen: it opens, takes
// its size and settles (the engine's own count after a modal opens starts at the last event).
constexpr int kPopupFrames = 10;

// The name was made from the title: the title itself or the title, " #" and a number.
bool nameOfTitle(std::string_view name, std::string_view title) {
  if (name == title) return true;
  if (name.size() < title.size() + 3 || name.substr(0, title.size()) != title) return false;
  std::string_view rest = name.substr(title.size());
  if (rest.substr(0, 2) != " #") return false;
  rest.remove_prefix(2);
  for (char c : rest)
    if (c < '0' || c > '9') return false;
  return true;
}

// The window was drawn, not only sized unseen, in the frame that ended last.
bool drawnInLastFrame(const std::string& name) {
  if (ImGui::GetCurrentContext() == nullptr) return false;
  const ImGuiWindow* w = ImGui::FindWindowByName(name.c_str());
  return w != nullptr && w->Active && !w->Hidden;
}

template <class... Seq>
void popFronts(Seq&... seq) {
  (seq.pop_front(), ...);
}

// Width of each button of a question with its own buttons, in character widths.
constexpr float kChoiceButtonChars = 10.0f;

// A centred modal box with the text and one button per label, all of one width: the index of
// the button pressed, -1 while none was.
int choiceBox(const std::string& name, const std::string& text,
              const std::vector<std::string>& labels) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(name.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    return -1;
  ImGuiBoxText(text, 54, ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y);
  const float width = ImGuiWidthInChars(kChoiceButtonChars);
  int choice = -1;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    if (ImGui::Button(labels[i].c_str(), ImVec2(width, 0)) && choice < 0) {
      ImGui::CloseCurrentPopup();
      choice = static_cast<int>(i);
    }
  }
  ImGui::EndPopup();
  return choice;
}

}  // namespace

void OrvikView::UserMessage(std::string_view text, std::string_view title, bool atFront,
                            bool waitForUser, bool showOk, bool* keepOpenFlag) {
  if (m_exitConfirmed) return;
  if (m_gatherErrors && title == "Error") {
    m_commandMessages.emplace_back(text);
    return;
  }
  // Raised while a file loads: one error of the load's report, which follows the load.
  if (title == "Error" && app().console != nullptr &&
      app().console->TakeLoadError(std::string(text)))
    return;
  // Without a visible window nobody can close a box: it goes to standard error and the events
  // go on (the quit key still ends the program).
  if (m_hidden) {
    std::cerr << title << ": " << text << std::endl;
    return;
  }
  if (m_processDialogOpen && waitForUser) {
    std::cerr << "+++ DEVELOPER ATTENTION: Show UserMessage without waiting "
              << " for user (waitForUser set to false)" << std::endl;
    waitForUser = false;
  }
  const std::string name = GetUniqueMessageName(title);
  if (atFront) {
    m_message.emplace_front(text);
    m_messageName.push_front(name);
    m_messageShowOk.push_front(showOk);
    m_messageShowPtr.push_front(keepOpenFlag);
    m_messageOpenPopup.push_front(true);
  } else {
    m_message.emplace_back(text);
    m_messageName.push_back(name);
    m_messageShowOk.push_back(showOk);
    m_messageShowPtr.push_back(keepOpenFlag);
    m_messageOpenPopup.push_back(true);
  }
  if (!m_questionShown) m_messageShown = true;
  requestFrames();  // on the screen without waiting for the next input
  if (waitForUser) WaitForUser();
}

// "Error", "Error #2", "Error #3" ... without a bound: a long run of errors keeps every message.
std::string OrvikView::GetUniqueMessageName(std::string_view title) {
  std::string name(title);
  for (int i = 2; !IsMessageNameUnique(name); ++i)
    name = std::string(title) + " #" + std::to_string(i);
  return name;
}

bool OrvikView::IsMessageNameUnique(const std::string& name) {
  for (const std::string& n : m_messageName)
    if (n == name) return false;
  return true;
}

std::string OrvikView::AskQuestion(std::string_view text, std::string_view title) {
  const std::string name = GetUniqueMessageName(title);
  m_question.emplace_front(text);
  m_questionName.push_front(name);
  m_questionAnswer.push_front(2);
  m_questionOpenPopup.push_front(true);
  if (!m_messageShown) m_questionShown = true;
  m_lastAnswer = 2;
  m_lastAnswerName = name;
  requestFrames();
  WaitForUser();
  return name;
}

int OrvikView::YesNoQuestion(std::string_view text, std::string_view title) {
  // Compared with the name the question got, so a numbered name still finds its answer.
  if (m_lastAnswerName != AskQuestion(text, title)) return 2;
  const int answer = m_lastAnswer;
  m_lastAnswer = 2;
  m_lastAnswerName.clear();
  return answer;
}

int OrvikView::ChoiceQuestion(std::string_view text, std::string_view title,
                              const std::vector<std::string>& buttons) {
  m_questionButtons.emplace_back(GetUniqueMessageName(title), buttons);
  m_lastChoice = -1;
  if (m_lastAnswerName != AskQuestion(text, title) || m_lastAnswer == 2) return -1;
  const int choice = m_lastChoice;
  m_lastAnswer = 2;
  m_lastAnswerName.clear();
  m_lastChoice = -1;
  return choice;
}

int OrvikView::TakeQuestionAnswer(std::string_view title) {
  if (!nameOfTitle(m_lastAnswerName, title)) return 2;
  const int answer = m_lastAnswer;
  m_lastAnswer = 2;
  m_lastAnswerName.clear();
  return answer;
}

// A message box; a solve's warnings show the lines that name a place as links, and a click on
// one closes the box with the view centred on that place. True on the frame it closes.
bool OrvikView::messageBox(const std::string& name, const std::string& text, bool showOk,
                           bool open) {
  if (!showOk || !nameOfTitle(name, "Solve Warnings"))
    return ImGuiMessageBox(name, text, &showOk, &open);
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  const auto isLink = [](std::string_view line) { return PlaceInLine(line).has_value(); };
  const bool links = std::any_of(lines.begin(), lines.end(), isLink);
  const int line = ImGuiMessageBoxWithLinks(
      name, text, isLink, links ? "Click a blue line to centre the map on its place." : "");
  if (line >= 0 && line < static_cast<int>(lines.size()))
    if (const auto place = PlaceInLine(lines[static_cast<std::size_t>(line)])) {
      CentreViewOn((*place)[0], (*place)[1]);
      m_regridForView = true;
    }
  return line != -2;
}

void OrvikView::ShowMessages() {
  AEM_ASSERT(m_message.size() == m_messageName.size() &&
             m_message.size() == m_messageShowOk.size() &&
             m_message.size() == m_messageShowPtr.size() &&
             m_message.size() == m_messageOpenPopup.size());
  AEM_ASSERT(m_question.size() == m_questionName.size() &&
             m_question.size() == m_questionAnswer.size() &&
             m_question.size() == m_questionOpenPopup.size());

  bool closed = false;
  if (!m_questionShown && !m_message.empty()) {
    if (m_messageOpenPopup.front()) {
      ImGuiOpenPopup(m_messageName.front());
      m_messageOpenPopup.front() = false;
      m_popupFrames = 0;
    }
    m_messageShown = true;
    bool showOk = m_messageShowOk.front();
    bool* keepOpen = m_messageShowPtr.front();
    bool open = keepOpen != nullptr ? *keepOpen : true;
    // A box opening, or one without OK whose work has ended, needs frames while nothing moves.
    if (++m_popupFrames <= kPopupFrames || !open) requestFrames();
    if (messageBox(m_messageName.front(), m_message.front(), showOk, open)) {
      popFronts(m_message, m_messageName, m_messageShowOk, m_messageShowPtr, m_messageOpenPopup);
      m_messageShown = false;
      if (!m_message.empty()) m_messageOpenPopup.front() = true;
      closed = true;
    }
  }

  if (!m_messageShown && !m_question.empty()) {
    if (m_questionOpenPopup.front()) {
      ImGuiOpenPopup(m_questionName.front());
      m_questionOpenPopup.front() = false;
      m_popupFrames = 0;
    }
    m_questionShown = true;
    if (++m_popupFrames <= kPopupFrames) requestFrames();
    const std::string& name = m_questionName.front();
    const auto own = std::find_if(m_questionButtons.begin(), m_questionButtons.end(),
                                  [&](const auto& entry) { return entry.first == name; });
    if (own == m_questionButtons.end()) {
      m_lastAnswer = ImGuiQuestionYesNo(name, m_question.front());
    } else {
      m_lastChoice = choiceBox(name, m_question.front(), own->second);
      m_lastAnswer = m_lastChoice < 0 ? 2 : 0;
      if (m_lastChoice >= 0) m_questionButtons.erase(own);
    }
    m_lastAnswerName = name;
    if (m_lastAnswer != 2) {
      popFronts(m_question, m_questionName, m_questionAnswer, m_questionOpenPopup);
      m_questionShown = false;
      if (!m_question.empty()) m_questionOpenPopup.front() = true;
      closed = true;
    }
  }

  if (closed) requestFrames();  // the box goes off the screen, the next one comes on
  if (closed && m_message.empty() && m_question.empty()) {
    StopWaitingForUser();
    if (m_console != nullptr) m_console->RequestFocus();
  }
}

// No wait inside a frame render, inside another wait or inside the console's line wait: the
// popup stays queued and the loop that runs shows it.
void OrvikView::WaitForUser() {
  CoreGate& gate = coreGate();
  if (!gate.MayWaitForUser()) return;
  gate.SetWaitsForUser(true);
  // Also when the loop ended otherwise, could not start or threw.
  struct EndOfWait {
    CoreGate& gate;
    ~EndOfWait() { gate.SetWaitsForUser(false); }
  } endOfWait{gate};
  startEventSubLoop();
}

void OrvikView::StopWaitingForUser() {
  if (!coreGate().WaitsForUser()) return;
  stopEventSubLoop();
  coreGate().SetWaitsForUser(false);
}

void OrvikView::ShowProcessDialog(std::string_view text, bool drawNow) {
  if (m_processDialogOpen || !initializedOrvik || m_processDialogShownByShell) return;
  m_processDialogOpen = true;
  std::string error;
  if (!m_renderer->processKeyPressedAndMouseDownEvents(&error)) std::cerr << error << std::endl;
  m_renderer->setPausePlayingEvents(true);
  m_renderer->setPauseRecordingEvents(true);
  // The box of the last busy phase, not yet closed, stays for this one.
  if (!m_messageShowPtr.empty() && m_messageShowPtr.front() == &m_processDialogOpen) {
    m_message.front() = text;
    return;
  }
  UserMessage(text, "Please Wait", true, false, false, &m_processDialogOpen);
  if (!drawNow) return;
  // On the screen before the work starts: frames until it has been drawn (it takes its size
  // unseen in its first frame), at most kPopupFrames.
  for (int i = 0; i < kPopupFrames; ++i) {
    drawFrame();
    if (!m_messageName.empty() && drawnInLastFrame(m_messageName.front())) break;
  }
}

void OrvikView::ShowCalculating() {
  ShowProcessDialog("        Calculating...        ");
  m_processDialogShownByShell = true;
}

// The box goes off the screen in the loop's next frame: the core goes on without waiting for
// it (its next line read, or the frame update the command returns to).
void OrvikView::ResumeAfterCore() {
  if (!initializedOrvik || m_processDialogShownByShell) return;
  m_processDialogOpen = false;
  m_renderer->setPausePlayingEvents(false);
  m_renderer->setPauseRecordingEvents(false);
  requestFrames();
}

void OrvikView::EndProcessDialog() {
  if (!m_processDialogShownByShell) return;
  m_processDialogShownByShell = false;
  if (initializedOrvik) {
    m_processDialogOpen = false;
    m_renderer->setPausePlayingEvents(false);
    m_renderer->setPauseRecordingEvents(false);
    requestFrames();
  }
  COREplbell();
}

void OrvikView::PrepareForAssert() {
  if (!m_renderer->recordingEvents()) return;
  std::string error;
  if (!m_renderer->stopRecordingEvents(&error)) {
    std::cerr << error << std::endl;
    UserMessage(error, "Error", false, true, true, nullptr);
  }
  m_recordEvents = false;
  m_renderer->setWindowTitle("ORVIK");
}

void OrvikView::InstallMessageHandlers() {
  AppContext& a = app();
  a.userMessage = [this](const UserMessageRecord& m) {
    UserMessage(m.text, m.title, m.atFront, m.waitForUser, m.showOk, m.keepOpen);
  };
  a.yesNoQuestion = [this](std::string_view text, std::string_view title) {
    return YesNoQuestion(text, title);
  };
  a.takeQuestionAnswer = [this](std::string_view title) { return TakeQuestionAnswer(title); };
}

}  // namespace aem
