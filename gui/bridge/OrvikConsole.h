// The command console: the one road by which command text reaches the model core, and the
// window "Command Console" with the core's output.
//
// Re-entrancy: the core's state and the checks on it are the gate's (gui/bridge/CoreGate.h). Every
// operation of the console is a Commands entry of the gate, and every call of the core's command
// loop goes through CallCore (the gate's CommandLoop: Running, then Idle on return or on an
// exception), which tells the gate what the call runs (`LoopCall`); a line wait of
// PullAndPrepareCommand is the gate's LineWait, opened only where the gate allows it
// (MayWaitForLine: the user's lines, outside a frame render and a message wait). The requests
// RunCommand, LoadFileIntoORVIK, EnterTrace, ExitTrace and RestartTrace made where the gate
// refuses Commands are queued in order (a running line wait is stopped, so the core climbs back
// to its main menu) and run as soon as an Idle frame update allows them.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/bridge/CoreGate.h"

union SDL_Event;

namespace aem {

// Where the core's next line comes from.
enum class OrvikEntry : int { MenuPath = 0, ReturnPath = 1, User = 2 };

class OrvikConsole {
 public:
  OrvikConsole();

  // Start of the core: set-up mode (from the view's set-up), then initialise mode (first frame).
  void Initialize();
  void StartInitialize();

  // Every frame update: queued requests, a TRACE restart, then a typed line, when Idle.
  void ProcessUserEntry();
  void RunCommand(const std::string& command);
  // loaded, when given, runs after the load with the number of the core's errors (its notices
  // not counted). The core is at its main menu afterwards, whatever the file left open; an
  // "Error" box names the first errors with the lines of the file they came from, a "Notice"
  // box the notices (gui/bridge/CoreMessages.h).
  void LoadFileIntoORVIK(const std::string& path, std::function<void(int)> loaded = {});
  void EnterTrace();
  bool ExitTrace();  // true when TRACE was left
  void RepeatTraceCommand();
  void RestartTrace(const std::string& command);
  // Runs request at once where the gate allows Commands; otherwise at the first Idle frame
  // update, after a line wait inside a module has been ended so that the core climbs back to
  // its main menu as typed RETURNs would.
  void RunWhenIdle(std::function<void()> request);

  // What Enter in the input field does with the typed text.
  void SubmitInput(const std::string& text);
  // Typing while the core runs a command typed here, before the field can take it: kept in the
  // order typed (text, a Tab as the blank the core reads it as, Backspace, Enter ending a line)
  // and given to the field, line by line, once the core is free. True when the event was kept.
  bool KeepTyping(const SDL_Event& event);
  bool KeepsTyping() const;
  // A line typed here runs in the core.
  bool TypedCommandRuns() const;
  // The window, every frame render: the log (visible lines only) and the input field.
  void Draw(const char* title, bool* shown);
  // Place and size the window again in the next frame.
  void RequestRelayout() { m_reposition = true; }

  // Output.
  void AddLine(const std::string& line);
  void AddUserLine(const std::string& line);
  void AddErrorMessage(const std::string& line);
  // A box the window raised while a file loads (a refused command, a check of what the load
  // brought): one error of the load's report, with its line of the file, instead of a box of
  // its own behind the load's "Please Wait". False when no file loads.
  bool TakeLoadError(const std::string& text);
  void AppendChar(char c);
  void ClearAll();
  void ClearMessages();
  void MarkScroll() { m_scrollRequest = true; }
  void SetSuppressErrors(bool suppress) { m_suppressErrors = suppress; }
  const std::vector<std::string>& Log() const { return m_log; }
  const std::vector<std::string>& Messages() const { return m_messages; }

  // The core's line reader.
  std::string PullAndPrepareCommand();
  OrvikEntry Entry() const { return m_entry; }
  void SetEntry(OrvikEntry entry);
  void SetMenuPath(const std::string& path);
  const std::string& MenuPath() const { return m_menuPath; }
  void PassLongPath();

  // Prompt: the core prints its module's prompt when walked along the menu path with an empty
  // command. RefreshPrompt does so only when a refresh is pending and the core is Idle.
  void RefreshPrompt();
  void DisplayCommandPrompt();

  // Flags the core sets.
  void SetCursorOff(bool on);
  bool CursorOff() const { return m_cursorOff; }
  void SetInTrace(bool on) { m_inTrace = on; }
  bool InTrace() const { return m_inTrace; }
  void SetSectionMode(bool on) { m_sectionMode = on; }
  bool SectionMode() const { return m_sectionMode; }
  void SetPromptBlock(bool on) { m_promptBlock = on; }
  bool PromptBlock() const { return m_promptBlock; }
  bool Loading() const { return coreGate().Loop() == LoopCall::Load; }
  // One message of the core's messages channel begins: its lines follow through
  // AddErrorMessage; counted as an error unless its first line tells a notice.
  void CountError() {
    ++m_coreErrorCount;
    m_errorBegins = true;
  }
  int CoreErrorCount() const { return m_coreErrorCount; }
  void ResetCoreErrorCount() { m_coreErrorCount = 0; }

  // The gate's state and checks (gui/bridge/CoreGate.h).
  CoreState State() const { return coreGate().State(); }
  bool InsideCore() const { return !coreGate().Idle(); }
  bool BetweenCommands() const { return coreGate().BetweenCommands(); }
  bool AtRest() const { return coreGate().AtRest(); }
  bool Replaying() const { return m_entry != OrvikEntry::User; }
  // The last line handed to the core was typed by the user at the console (not a project's,
  // nor one of the window's own commands): only such a line answers a question of the core.
  bool LineTyped() const { return m_pulledTyped; }
  // The console window or its input field has the keyboard.
  bool WindowFocused() const { return m_windowFocused; }
  // The input field takes the keyboard in the next frames; they are drawn until it has it.
  void RequestFocus();

 private:
  // The one way into the core's command loop.
  void CallCore(LoopCall call, const std::function<void()>& entry);
  // A public operation: queued requests run when the outermost one has ended.
  template <class Body>
  void Operation(Body&& body);
  // Queues the request when the core is not Idle; true when it was queued.
  bool Defer(std::function<void()> request);
  void RunDeferred();
  void UpdateGuiEntry();
  std::string PullNextEntryCommand();
  void StoreCommand(const std::string& command);
  bool m_lastCommandTyped = false;  // the stored command came from SubmitInput
  bool m_pulledTyped = false;       // the last command pulled by the core did
  std::optional<std::string> TakeStoredCommand();
  void StopLineWait();
  // Keys typed while the input field waits for the keyboard go to the field; a line ended by
  // Enter meanwhile is submitted when the field has the keyboard and the core is at rest.
  bool TakeTypedAhead(bool boxOpen);  // true when it took an Enter
  void SubmitTypedLine();
  // The rows each log line takes wrapped at this width in the current font: m_logRows[i] rows
  // above line i (one entry more than lines wrapped so far).
  void WrapLog(float width);

  std::string m_input;
  std::deque<std::string> m_typedLines;  // lines typed ahead, not yet submitted
  std::string m_typedAhead;              // keys typed ahead, for the field when it is back
  bool m_typedCommandRuns = false;       // a line typed here waits for the core or runs in it
  std::vector<std::string> m_log;
  std::vector<int> m_logRows{0};
  float m_wrapWidth = 0.0f, m_wrapFontSize = 0.0f;
  std::vector<std::string> m_messages;
  std::string m_lastCommand;
  bool m_lastCommandValid = false;
  std::string m_traceRepeatCommand;
  bool m_traceRepeatValid = false;
  bool m_autoScroll = true;
  bool m_scrollRequest = false;
  bool m_windowFocused = false;
  bool m_focusRequest = false;
  int m_focusFrames = 0;  // frames since the focus was set, until the input field has it
  bool m_wasFocused = false;
  bool m_entered = false;
  bool m_initializing = false;
  bool m_restartTracePending = false;
  std::string m_pendingTraceCommand;
  bool m_promptBlock = false;
  bool m_inTrace = false;
  bool m_cursorOff = false;
  bool m_sectionMode = false;
  bool m_promptRefreshPending = false;
  bool m_promptRun = false;
  OrvikEntry m_entry = OrvikEntry::User;
  int m_pathIndex = 0;
  int m_extraReturnSteps = 0;
  std::string m_menuPath;
  int m_menuPathLength = 0;
  const std::string m_returnPath = "ret#ret#ret#ret#ret#";
  const int m_returnPathLength = 20;
  std::string m_longPath;
  int m_coreErrorCount = 0;
  // The first errors of a file load, each with the line of the file it came from and its
  // lines; the number of errors of the load; whether the last of them is listed. The notices of
  // the load the same way.
  std::vector<std::string> m_loadErrors;
  int m_loadErrorTotal = 0;
  bool m_lastErrorListed = false;
  std::vector<std::string> m_loadNotices;
  int m_loadNoticeTotal = 0;
  // One more message of the load, listed with its line of the file while fewer than the box
  // names are.
  void ListLoadMessage(bool notice, const std::string& text);
  bool m_errorBegins = false;  // the next error line begins a message
  bool m_inNotice = false;     // the lines of the message are a notice's
  bool m_suppressErrors = false;
  std::deque<std::function<void()>> m_deferred;
  bool m_reposition = true;
};

}  // namespace aem
