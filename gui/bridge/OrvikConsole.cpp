#include "gui/bridge/OrvikConsole.h"

#include <algorithm>

#include "core/shell/switch.h"
#include "core/shell/text.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreMessages.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/CoreStrings.h"
#include "gui/bridge/External.h"
#include "gui/app/GuiAssert.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/OrvikView.h"
#include "gui/util/TextUtil.h"

namespace aem {

namespace {
// Return steps handed out past the return path before the core is taken to be lost.
constexpr int kMaxExtraReturnSteps = 100;
// Errors (and notices) of a file load that its box names.
constexpr std::size_t kLoadErrorsShown = 5;

// "2 errors occurred while opening file (the first 1 are listed):"
std::string listedMessages(int total, const char* kind, const char* what,
                           const std::vector<std::string>& listed) {
  std::string text = std::to_string(total) + " " + kind + (total == 1 ? " " : "s ") + what;
  const int shown = static_cast<int>(listed.size());
  if (shown > 0 && shown < total) text += " (the first " + std::to_string(shown) + " are listed)";
  return text + ":";
}

// The listed messages, a line each, then an empty line.
std::string listedLines(const std::vector<std::string>& listed) {
  std::string text;
  for (const std::string& message : listed) text += message + "\n";
  return text.empty() ? text : text + "\n";
}

// Clears a flag when the scope ends, also by an exception out of the core.
struct ClearOnExit {
  bool& flag;
  ~ClearOnExit() { flag = false; }
};
}  // namespace

OrvikConsole::OrvikConsole() = default;

void OrvikConsole::CallCore(LoopCall call, const std::function<void()>& entry) {
  {
    CoreGate::CommandLoop running(coreGate(), call);
    entry();
  }
  MarkModelDrawingChanged();  // the core's callbacks may have changed the store
  UpdateGuiEntry();  // back from the return path: the user's again
}

template <class Body>
void OrvikConsole::Operation(Body&& body) {
  {
    CoreGate::Entry entry(coreGate(), GateUse::Commands);
    body();
  }
  RunDeferred();
}

bool OrvikConsole::Defer(std::function<void()> request) {
  if (coreGate().Allows(GateUse::Commands)) return false;
  m_deferred.push_back(std::move(request));
  StopLineWait();
  return true;
}

void OrvikConsole::RunDeferred() {
  // Not inside an operation: the outermost one runs them when it ends.
  CoreGate& gate = coreGate();
  if (gate.Depth(GateUse::Commands) > 0 || !gate.Allows(GateUse::Commands)) return;
  // One entry for the queue: the end of a request's own operation leaves the rest to this loop.
  CoreGate::Entry entry(gate, GateUse::Commands);
  while (!m_deferred.empty() && gate.Idle()) {
    std::function<void()> request = std::move(m_deferred.front());
    m_deferred.pop_front();
    request();
  }
}

void OrvikConsole::RequestFocus() {
  m_focusRequest = true;
  requestFrames();
}

void OrvikConsole::StopLineWait() {
  if (coreGate().WaitsForLine()) stopEventSubLoop();
}

void OrvikConsole::Initialize() {
  Operation([&] {
    CreateFirstGlobalAquifer();
    SetEntry(OrvikEntry::User);
    CallCore(LoopCall::Typed, [] { COREguisetup(true, false); });
    COREinitgridscratch();
    RefreshPrompt();
  });
}

void OrvikConsole::StartInitialize() {
  Operation([&] {
    SetEntry(OrvikEntry::User);
    m_initializing = true;
    ClearOnExit done{m_initializing};
    CallCore(LoopCall::Typed, [] { COREguisetup(false, true); });
    m_initializing = false;
    RefreshPrompt();
    RequestFocus();
  });
}

void OrvikConsole::ProcessUserEntry() {
  if (!coreGate().Allows(GateUse::Commands)) return;
  RunDeferred();
  if (m_restartTracePending) {
    m_restartTracePending = false;
    RestartTrace(m_pendingTraceCommand);
  }
  if (!m_entered || !coreGate().Idle()) {
    RefreshPrompt();
    return;
  }
  m_entered = false;
  Operation([&] {
    // Bring the store's families up to date with the core before a typed command uses them.
    ArrayContainer_c* store = app().store;
    if (store != nullptr && (app().view == nullptr || app().view->IsInputMode())) {
      store->PushPolygonsToCore();
      store->CheckVarelAquitardDefaults(0);
      store->CheckOrphanDoublets(0);
      store->CheckWarels(0);
      store->CheckCurviLimits(0);
    }
    if (!m_cursorOff && !m_inTrace && !m_promptBlock) {
      SetEntry(OrvikEntry::MenuPath);
      // Cleared by the first line the core shows the user (its prompt).
      m_promptRefreshPending = true;
      CallCore(LoopCall::Typed, [] { COREguisetup(false, false); });
    } else {
      SetEntry(OrvikEntry::User);
      if (m_cursorOff)
        CallCore(LoopCall::Typed, [] { COREresumetracesection(); });
      else if (m_inTrace)
        CallCore(LoopCall::Typed, [] { COREresumetrace(); });
      else
        CallCore(LoopCall::Typed, [] { COREnoop(); });
    }
    if (app().view != nullptr) app().view->RefreshPlotDialog();
    RefreshPrompt();
  });
}

void OrvikConsole::RunCommand(const std::string& command) {
  if (Defer([this, command] { RunCommand(command); })) return;
  Operation([&] {
    if (m_sectionMode) {
      ShowUserMessage("Cannot run command '" + command + "' while in section mode.", "Error");
      return;
    }
    const bool leftTrace = ExitTrace();
    StoreCommand(command);
    SetEntry(OrvikEntry::User);
    CallCore(LoopCall::Gui, [] { COREguisetup(false, false); });
    RefreshPrompt();
    if (app().view != nullptr) app().view->RefreshPlotDialog();
    if (leftTrace) EnterTrace();
  });
}

void OrvikConsole::LoadFileIntoORVIK(const std::string& path, std::function<void(int)> loaded) {
  if (Defer([this, path, loaded] { LoadFileIntoORVIK(path, loaded); })) return;
  Operation([&] {
    const bool leftTrace = ExitTrace();
    m_coreErrorCount = 0;
    m_loadErrors.clear();
    m_loadErrorTotal = 0;
    m_loadNotices.clear();
    m_loadNoticeTotal = 0;
    m_errorBegins = false;
    m_inNotice = false;
    StoreCommand(core::projectLoadCommand(path));
    SetEntry(OrvikEntry::User);
    m_longPath = path;
    if (app().view != nullptr) app().view->ShowCalculating();
    CallCore(LoopCall::Load, [] { COREguisetup(false, false); });
    // The call ends at the main menu, also when the file ended inside a module: the next typed
    // line starts there.
    SetMenuPath(std::string());
    if (app().view != nullptr) app().view->EndProcessDialog();
    const std::string file(core::pathFileName(path));
    const int total = std::max(m_coreErrorCount, m_loadErrorTotal);
    if (total > 0)
      ShowUserMessage(listedMessages(total, "error", "occurred while opening file", m_loadErrors) +
                          "\n\n" + file + "\n\n" + listedLines(m_loadErrors) +
                          "See Command Console for details.\n",
                      "Error");
    if (m_loadNoticeTotal > 0)
      ShowUserMessage(listedMessages(m_loadNoticeTotal, "notice", "given while opening file",
                                     m_loadNotices) +
                          "\n\n" + file + "\n\n" + listedLines(m_loadNotices) +
                          "The model holds what the file gives.\n",
                      "Notice");
    RefreshPrompt();
    if (leftTrace) EnterTrace();
    if (loaded) loaded(total);
  });
}

void OrvikConsole::RunWhenIdle(std::function<void()> request) {
  if (Defer(request)) return;
  Operation([&] { request(); });
}

void OrvikConsole::PassLongPath() {
  int codes[core::FILENAMELEN];
  const int n = GuiToCoreCodes(m_longPath, codes, static_cast<int>(core::FILENAMELEN));
  COREputfilename(codes, n);
}

void OrvikConsole::EnterTrace() {
  if (m_inTrace) return;
  if (Defer([this] { EnterTrace(); })) return;
  Operation([&] {
    m_entered = false;
    AddLine("trace");
    StoreCommand("start");
    SetEntry(OrvikEntry::User);
    CallCore(LoopCall::Gui, [] { COREentertrace(); });
    RefreshPrompt();
    AEM_ASSERT(InTrace());
  });
}

bool OrvikConsole::ExitTrace() {
  if (!m_inTrace) return false;
  if (Defer([this] { ExitTrace(); })) return false;
  Operation([&] {
    m_entered = false;
    StoreCommand("return");
    SetEntry(OrvikEntry::User);
    // In the section input its own RETU leaves TRACE and lowers the cursor-off flag.
    if (m_cursorOff)
      CallCore(LoopCall::Gui, [] { COREresumetracesection(); });
    else
      CallCore(LoopCall::Gui, [] { COREresumetrace(); });
    m_promptRefreshPending = true;
    RefreshPrompt();
    AEM_ASSERT(!InTrace());
  });
  return true;
}

void OrvikConsole::RestartTrace(const std::string& command) {
  // Where the gate refuses (inside the core or a frame render): at the next Idle frame update.
  if (!coreGate().Allows(GateUse::Commands)) {
    m_pendingTraceCommand = command;
    m_restartTracePending = true;
    StopLineWait();
    return;
  }
  Operation([&] {
    EnterTrace();
    StoreCommand(command);
    SetEntry(OrvikEntry::User);
    CallCore(LoopCall::Gui, [] { COREresumetrace(); });
    RefreshPrompt();
  });
}

void OrvikConsole::RepeatTraceCommand() {
  if (m_traceRepeatValid) {
    RestartTrace(m_traceRepeatCommand);
    return;
  }
  ShowUserMessage(
      "No command in the TRACE module has been stored recently that can be repeated. Please "
      "enter a repeatable command in the TRACE module.",
      "Error");
}

void OrvikConsole::SetCursorOff(bool on) {
  m_cursorOff = on;
  m_traceRepeatValid = false;
  m_traceRepeatCommand.clear();
}

void OrvikConsole::SubmitInput(const std::string& text) {
  std::string line = text;
  TrimTrailingBlanks(line);
  StoreCommand(line);
  m_lastCommandTyped = true;
  if (m_inTrace) {
    m_traceRepeatCommand = line;
    m_traceRepeatValid = true;
  } else {
    m_traceRepeatCommand.clear();
    m_traceRepeatValid = false;
  }
  m_input.clear();
  m_typedCommandRuns = true;
  if (coreGate().Idle()) m_entered = true;
  if (coreGate().WaitsForLine()) StopLineWait();
  RequestFocus();
}

void OrvikConsole::StoreCommand(const std::string& command) {
  m_lastCommand = command;
  m_lastCommandValid = true;
  m_lastCommandTyped = false;
}

std::optional<std::string> OrvikConsole::TakeStoredCommand() {
  if (!m_lastCommandValid) return std::nullopt;
  m_lastCommandValid = false;
  m_pulledTyped = m_lastCommandTyped;
  std::string command = std::move(m_lastCommand);
  m_lastCommand.clear();
  return command;
}

void OrvikConsole::SetEntry(OrvikEntry entry) {
  m_entry = entry;
  m_pathIndex = 0;
  m_extraReturnSteps = 0;
}

void OrvikConsole::SetMenuPath(const std::string& path) {
  m_menuPath = path;
  m_menuPathLength = static_cast<int>(path.size());
}

void OrvikConsole::UpdateGuiEntry() {
  switch (m_entry) {
    case OrvikEntry::MenuPath:
      if (m_pathIndex >= m_menuPathLength) SetEntry(OrvikEntry::User);
      break;
    case OrvikEntry::ReturnPath:
      if (coreGate().Idle()) SetEntry(OrvikEntry::User);
      break;
    case OrvikEntry::User:
      if (m_initializing || m_promptRun) SetEntry(OrvikEntry::ReturnPath);
      break;
  }
}

std::string OrvikConsole::PullAndPrepareCommand() {
  UpdateGuiEntry();
  m_pulledTyped = false;
  if (m_entry != OrvikEntry::User) return PullNextEntryCommand();
  MarkScroll();
  std::optional<std::string> command = TakeStoredCommand();
  // A request queued for Idle ends the command instead: the core climbs back to its main menu.
  if (!command && coreGate().MayWaitForLine() && m_deferred.empty() && !m_restartTracePending) {
    struct MarkOnExit {
      ~MarkOnExit() { MarkModelDrawingChanged(); }  // after the wait's end: Running again
    } mark;
    CoreGate::LineWait wait(coreGate());
    MarkModelDrawingChanged();  // the command before this wait may have changed the store
    startEventSubLoop();
  }
  if (!command) command = TakeStoredCommand();
  if (!command) {
    SetEntry(OrvikEntry::ReturnPath);
    return std::string();
  }
  return *command;
}

std::string OrvikConsole::PullNextEntryCommand() {
  AEM_ASSERT(Entry() != OrvikEntry::User);
  if (m_entry == OrvikEntry::ReturnPath && m_pathIndex >= m_returnPathLength) {
    // The core is deeper than five levels: more return steps, within a bound.
    if (++m_extraReturnSteps > kMaxExtraReturnSteps)
      eDumpModelAndStop("The core did not return to its main menu after " +
                        std::to_string(5 + kMaxExtraReturnSteps) + " return steps; menu path: \"" +
                        m_menuPath + "\"");
    return "ret";
  }
  const std::string& path = m_entry == OrvikEntry::MenuPath ? m_menuPath : m_returnPath;
  const int length = m_entry == OrvikEntry::MenuPath ? m_menuPathLength : m_returnPathLength;
  AEM_ASSERT(m_pathIndex < length);
  std::size_t end = path.find('#', static_cast<std::size_t>(m_pathIndex));
  if (end == std::string::npos || end > static_cast<std::size_t>(length)) end = length;
  std::string step = path.substr(m_pathIndex, end - m_pathIndex);
  m_pathIndex = static_cast<int>(end) + 1;
  return step;
}

void OrvikConsole::RefreshPrompt() {
  if (!m_promptRefreshPending || !coreGate().Allows(GateUse::Commands)) return;
  DisplayCommandPrompt();
}

void OrvikConsole::DisplayCommandPrompt() {
  // Not while the core runs or a typed command waits for its run: that run shows the prompt.
  if (!coreGate().Allows(GateUse::Commands) || m_lastCommandValid) {
    m_promptRefreshPending = true;
    return;
  }
  Operation([&] {
    if (!m_cursorOff && !m_inTrace && !m_promptBlock) {
      StoreCommand(std::string());
      SetEntry(OrvikEntry::MenuPath);
      m_promptRun = true;
      ClearOnExit done{m_promptRun};
      CallCore(LoopCall::Typed, [] { COREguisetup(false, false); });
    }
    m_promptRefreshPending = false;
    UpdateGuiEntry();
    MarkScroll();
  });
}

void OrvikConsole::AddLine(const std::string& line) {
  m_log.push_back(line);
  MarkScroll();
}

void OrvikConsole::AddUserLine(const std::string& line) {
  if (m_entry != OrvikEntry::User) return;
  AddLine(line);
  m_promptRefreshPending = false;
}

void OrvikConsole::AddErrorMessage(const std::string& line) {
  // A message of the core's begins: a notice is no error, though counted as one when it began.
  const bool begins = m_errorBegins;
  if (begins) {
    m_errorBegins = false;
    m_inNotice = IsCoreNotice(line);
    if (m_inNotice && m_coreErrorCount > 0) --m_coreErrorCount;
  }
  if (Loading()) {
    // A message's further lines go under its first, indented.
    const bool notice = m_inNotice;
    if (begins || (notice ? m_loadNoticeTotal : m_loadErrorTotal) == 0)
      ListLoadMessage(notice, line);
    else if (m_lastErrorListed)
      (notice ? m_loadNotices : m_loadErrors).back() += "\n    " + line;
  }
  if (!m_suppressErrors) AddLine(line);
  m_promptRefreshPending = true;
  m_messages.push_back(line);
}

void OrvikConsole::ListLoadMessage(bool notice, const std::string& text) {
  std::vector<std::string>& listed = notice ? m_loadNotices : m_loadErrors;
  ++(notice ? m_loadNoticeTotal : m_loadErrorTotal);
  m_lastErrorListed = listed.size() < kLoadErrorsShown;
  const int number = core::commandFileLine();
  if (m_lastErrorListed)
    listed.push_back(number > 0 ? "line " + std::to_string(number) + ": " + text : text);
}

bool OrvikConsole::TakeLoadError(const std::string& text) {
  if (!Loading()) return false;
  std::string listed = text;
  while (!listed.empty() && listed.back() == '\n') listed.pop_back();
  ListLoadMessage(false, listed);
  return true;
}

void OrvikConsole::AppendChar(char c) {
  if (c == '\n') {
    m_log.emplace_back();
  } else {
    if (m_log.empty()) m_log.emplace_back();
    m_log.back().push_back(c);
  }
  MarkScroll();
}

void OrvikConsole::ClearAll() {
  m_log.clear();
  m_messages.clear();
}

void OrvikConsole::ClearMessages() { m_messages.clear(); }

}  // namespace aem
