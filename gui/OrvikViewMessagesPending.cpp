// Temporary messages and questions of the view, until gui/OrvikViewMessages.cpp replaces this
// file: queued boxes shown one at a time, the waits and the busy dialog.
#include <iostream>

#include "gui/AppContext.h"
#include "gui/CoreRoutines.h"
#include "gui/OrvikConsole.h"
#include "gui/OrvikView.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {
// While the core waits for a console line, the waits below do not start an event loop of their
// own.
bool coreWaitsForLine() {
  return app().console != nullptr && app().console->State() == CoreState::WaitingForLine;
}
}  // namespace

void OrvikView::UserMessage(std::string_view text, std::string_view title, bool atFront,
                            bool waitForUser, bool showOk, bool* keepOpenFlag) {
  // Once the exit is confirmed, new messages are dropped.
  if (m_exitConfirmed) return;
  if (m_processDialogOpen && waitForUser) waitForUser = false;
  const std::string name = GetUniqueMessageName(title);
  // The five message queues run in parallel: the same position in each describes one box, so every
  // push and pop must touch all five at the same end.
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
  // A question on screen keeps its place; the message then waits in the queue until ShowMessages
  // finds no question shown.
  if (!m_questionShown) m_messageShown = true;
  if (waitForUser) WaitForUser();
}

std::string OrvikView::GetUniqueMessageName(std::string_view title) {
  std::string name(title);
  // With "Error" already queued the next box becomes "Error #2", then "Error #3". Popups are
  // opened by name, so two queued messages must not share one.
  for (int i = 2; !IsMessageNameUnique(name); ++i) name = std::string(title) + " #" + std::to_string(i);
  return name;
}

bool OrvikView::IsMessageNameUnique(const std::string& name) {
  for (const std::string& n : m_messageName)
    if (n == name) return false;
  return true;
}

// Puts the question at the front of its queues and, where a wait is possible, runs an event loop
// until ShowMessages has an answer and calls StopWaitingForUser. Otherwise it returns 2 at once
// and the caller collects the answer later with TakeQuestionAnswer.
int OrvikView::YesNoQuestion(std::string_view text, std::string_view title) {
  const std::string name = GetUniqueMessageName(title);
  m_question.emplace_front(text);
  m_questionName.push_front(name);
  m_questionAnswer.push_front(2);
  m_questionOpenPopup.push_front(true);
  if (!m_messageShown) m_questionShown = true;
  m_lastAnswer = 2;
  m_lastAnswerName = name;
  if (!app().frameRenderInProgress && !m_waitingForUser && !coreWaitsForLine()) {
    m_waitingForUser = true;
    app().viewWaiting = true;
    startEventSubLoop();
  }
  return TakeQuestionAnswer(title);
}

// Hands out an answer once: reading clears the name, so a second call gives 2. Clearing it while
// the question is still open loses nothing, because ShowMessages stores the name again with each
// frame's result.
int OrvikView::TakeQuestionAnswer(std::string_view title) {
  if (m_lastAnswerName != title) return 2;
  const int answer = m_lastAnswer;
  m_lastAnswer = 2;
  m_lastAnswerName.clear();
  return answer;
}

// Draws at most the front message and the front question, and not both at once: each is drawn only
// while the other kind is not shown. When a message closes, a waiting question can open in the
// same frame.
void OrvikView::ShowMessages() {
  bool closed = false;
  if (!m_questionShown && !m_message.empty()) {
    // The popup is opened by a single request; the flag is cleared so that later frames only draw
    // it.
    if (m_messageOpenPopup.front()) {
      ImGuiOpenPopup(m_messageName.front());
      m_messageOpenPopup.front() = false;
    }
    m_messageShown = true;
    bool showOk = m_messageShowOk.front();
    // The caller's flag is copied into a local, so drawing the box does not change it.
    bool open = m_messageShowPtr.front() != nullptr ? *m_messageShowPtr.front() : true;
    if (ImGuiMessageBox(m_messageName.front(), m_message.front(), &showOk, &open)) {
      m_message.pop_front();
      m_messageName.pop_front();
      m_messageShowOk.pop_front();
      m_messageShowPtr.pop_front();
      m_messageOpenPopup.pop_front();
      m_messageShown = false;
      // The next box may have been open before a message was pushed in front of it, so it must be
      // asked to open again.
      if (!m_message.empty()) m_messageOpenPopup.front() = true;
      closed = true;
    }
  }
  if (!m_messageShown && !m_question.empty()) {
    if (m_questionOpenPopup.front()) {
      ImGuiOpenPopup(m_questionName.front());
      m_questionOpenPopup.front() = false;
    }
    m_questionShown = true;
    m_lastAnswer = ImGuiQuestionYesNo(m_questionName.front(), m_question.front());
    m_lastAnswerName = m_questionName.front();
    if (m_lastAnswer != 2) {
      m_question.pop_front();
      m_questionName.pop_front();
      m_questionAnswer.pop_front();
      m_questionOpenPopup.pop_front();
      m_questionShown = false;
      if (!m_question.empty()) m_questionOpenPopup.front() = true;
      closed = true;
    }
  }
  // The wait ends only when both queues are empty, so one wait covers boxes that were added while
  // it ran.
  if (closed && m_message.empty() && m_question.empty()) {
    StopWaitingForUser();
    if (m_console != nullptr) m_console->RequestFocus();
  }
}

void OrvikView::WaitForUser() {
  // An outer wait already serves new boxes, so no second loop is nested inside it; during a frame
  // render the box is just left in the queue for later frames.
  if (app().frameRenderInProgress || m_waitingForUser || coreWaitsForLine()) return;
  m_waitingForUser = true;
  app().viewWaiting = true;
  startEventSubLoop();
  m_waitingForUser = false;
  app().viewWaiting = false;
}

void OrvikView::StopWaitingForUser() {
  // Closing a box that nobody waited for must not stop an event loop.
  if (!m_waitingForUser) return;
  stopEventSubLoop();
  m_waitingForUser = false;
  app().viewWaiting = false;
}

void OrvikView::ShowProcessDialog(std::string_view text) {
  if (m_processDialogOpen || !initializedOrvik || m_processDialogShownByShell) return;
  // Set before UserMessage, because the box stays open only while this flag, passed by pointer, is
  // true. It also keeps messages that arrive meanwhile from waiting.
  m_processDialogOpen = true;
  UserMessage(text, "Please Wait", true, false, false, &m_processDialogOpen);
  std::string error;
  if (!m_renderer.processKeyPressedAndMouseDownEvents(&error)) std::cerr << error << std::endl;
  m_renderer.setPausePlayingEvents(true);
  m_renderer.setPauseRecordingEvents(true);
  // Frames are drawn here so that the box is on screen before control returns to the caller, whose
  // work may hold up the normal frames.
  for (int i = 0; i < 10; ++i) drawFrame();
}

// Holds one busy box over several core calls: with the shell flag set, ShowProcessDialog and
// ResumeAfterCore return early, and only EndProcessDialog takes the box down.
void OrvikView::ShowCalculating() {
  ShowProcessDialog("        Calculating...        ");
  m_processDialogShownByShell = true;
}

void OrvikView::ResumeAfterCore() {
  if (!initializedOrvik || m_processDialogShownByShell) return;
  // The box reads this flag through its keep-open pointer; the two frames below let it close.
  m_processDialogOpen = false;
  m_renderer.setPausePlayingEvents(false);
  m_renderer.setPauseRecordingEvents(false);
  drawFrame();
  drawFrame();
}

void OrvikView::EndProcessDialog() {
  if (!m_processDialogShownByShell) return;
  m_processDialogShownByShell = false;
  if (initializedOrvik) {
    m_processDialogOpen = false;
    m_renderer.setPausePlayingEvents(false);
    m_renderer.setPauseRecordingEvents(false);
    drawFrame();
    drawFrame();
  }
  COREplbell();
}

// AEM_ASSERT calls this before it tests its condition a second time. A failure to stop the
// recording goes to stderr, not into a message box that would need further frames.
void OrvikView::PrepareForAssert() {
  if (!m_renderer.recordingEvents()) return;
  std::string error;
  if (!m_renderer.stopRecordingEvents(&error)) std::cerr << error << std::endl;
  m_recordEvents = false;
  m_renderer.setWindowTitle("ORVIK");
}

// The handlers capture this view, so it must live as long as they stay in the context. Messages
// stored there earlier are not moved into the view's queues.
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
