// The one gate through which the GUI enters the model core: the core's state, the Idle and
// at-rest checks and the depth of the entries open, in one place.
//
// The core runs on the GUI's thread and calls the GUI back; some callbacks draw whole frames, in
// which the GUI's handlers run again while the core is inside a call. Each entry asks the gate
// by what it does (`GateUse`):
// - Commands: the core's command loop (GUISETUP, ENTERTRACE, RESUMETRACE, RESUMETRACESECTION)
//   and the console's operations around it. Only from Idle and outside a frame render; the
//   loop's call (`CommandLoop`) is Running and Idle again on return or exception. A request made
//   otherwise waits in the console's queue until an Idle frame update.
// - Model: what reads, draws or sets the model's tables (the core's layouts and map, the plot
//   routes, grid files, the values and settings a dialog shows or sets, the solve check, the
//   layer panel, the reference point's flag and dialog, the +RF and +AQ clicks, saving). Only
//   at rest: Idle, or between two commands (the core waits at MAIN's read, where every command,
//   plot route, work array and solve has ended). Refused, a dialog shows what it showed last and
//   its widgets that would call are disabled (`CoreWidgets`), a tool's click does nothing, a
//   dialog's opening that sets the core waits; the canvas keeps the last layouts.
// - Exchange: the store's push and import. One at a time: an exchange reached again from inside
//   one (a core callback, a frame drawn by the push) is refused. The frame update asks for it at
//   rest; the core's own push requests ask from where the core is.
// - FromCore: a core callback that changes the GUI's model (the reloads, the push request, the
//   doublet settings) or calls the core back (the window handed back, the new grid's file):
//   always allowed; while one is open no change marks a family for a push.
// Every other wrapper asserts that the gate admits its use (`Admits`). Callable anywhere, without
// an entry (gui/bridge/CoreRoutines.h lists them): plain helpers that keep no state (geometry and
// series, the capacities, the bell) and the reads of a core setting that every state shows and
// that change nothing (the current layer and boundary, the number of layers, the TRACE cursor,
// the file prefixes, the plot's auto-clear and fit switches and window, the overwrite switch, an
// aquifer layer's values, the reference point's).
//
// Where the GUI runs again inside a call (the nesting paths):
// 1. The console's line read (OrvikConsole::PullAndPrepareCommand, `LineWait`): the engine's
//    sub-loop draws whole frames, update and render, in WaitingForLine. Opened only where
//    `MayWaitForLine`: in a Typed loop call (`LoopCall`), outside a frame render and a message
//    wait. Typed lines go to the read; at MAIN's read Model and Exchange entries are allowed;
//    Commands wait for Idle.
// 2. The yield callback EYIELDTONOTIFIER: a progress frame of a computation (Running): update
//    and render; never from a frame render. Nothing enters but plain helpers.
// 3. EREDRAWGUI: two frames (Running), as 2.
// 4. EPUSHGUIMODEL and the reloads (ERELOADGUI...): FromCore, then an Exchange from where the
//    core is; the frames a push draws find the exchange open.
// 5. The message and question waits (OrvikView::WaitForUser, marked in the gate): the sub-loop,
//    only where `MayWaitForUser`: never inside a frame render (the canvas marks it), another
//    wait or a line wait (there the box is queued and a question answers 2). The exit question
//    (`ExitQuestion`) starts only where `MayAskExit`, and not again from its own frames.
// 6. The busy box (ESHOWGUIBUSY, ENDGUIBUSY, the console's "Calculating..." around a load, the
//    view's run of the queued commands, `QueuedCommands`): before work without progress points
//    (a load), frames drawn by drawFrame until the box shows, as 2; the core's busy phases and
//    the queued commands show it in their progress frames. They do not start the queued
//    commands again.
// 7. An Idle frame's push leaves TRACE first: a Commands entry inside an Exchange.
#pragma once

namespace aem {

enum class CoreState { Idle, Running, WaitingForLine };

enum class GateUse { Commands = 0, Model, Exchange, FromCore };

// What a call of the command loop runs: the user's lines (its line reads may wait for the user),
// a command the GUI runs (a queued command; entering, leaving or repeating in TRACE, whose next
// line read then takes the return path, so the call comes back with TRACE kept) or a project
// load. Only Typed waits.
enum class LoopCall { Typed, Gui, Load };

class CoreGate {
 public:
  CoreState State() const { return m_state; }
  bool Idle() const { return m_state == CoreState::Idle; }
  bool WaitsForLine() const { return m_state == CoreState::WaitingForLine; }
  // The core waits for the user's line at its main menu (outside TRACE and the section input):
  // one command has ended and the next has not begun.
  bool BetweenCommands() const;
  // Idle, or between two commands.
  bool AtRest() const { return Idle() || BetweenCommands(); }
  // The canvas renders a frame (set by the canvas around the render).
  bool InFrameRender() const { return m_frameRender; }
  void SetFrameRender(bool on) { m_frameRender = on; }
  // The view's message or question wait runs (path 5).
  bool WaitsForUser() const { return m_userWait; }
  void SetWaitsForUser(bool on) { m_userWait = on; }
  // What the current command-loop call runs (Typed outside one).
  LoopCall Loop() const { return m_loop; }
  // The view runs the commands the GUI queued, one command-loop call each, with the busy box's
  // frames between them (path 6): no frame starts the batch again.
  bool RunsQueuedCommands() const { return m_queuedCommands; }
  // The view's exit question runs (its boxes and frames, path 5).
  bool AsksExit() const { return m_exitQuestion; }
  // The exit question may start: Commands allowed, no other wait and no exit question running.
  bool MayAskExit() const { return Allows(GateUse::Commands) && !m_userWait && !m_exitQuestion; }
  // A line read of the core may wait for the user: a Typed call runs, outside a frame render and
  // a message wait.
  bool MayWaitForLine() const;
  // A message or question may wait: outside a frame render, another wait and a line wait.
  bool MayWaitForUser() const;

  bool Allows(GateUse use) const;
  // A wrapper of the use may run here (each gated wrapper asserts it): Commands inside a Commands
  // entry or where one may open; Model at rest or inside a core callback; Exchange at rest,
  // inside an exchange or inside a core callback. FromCore has no wrappers.
  bool Admits(GateUse use) const;
  // Entries open through the gate: all of them, or of one use.
  int Depth() const;
  int Depth(GateUse use) const { return m_depth[static_cast<int>(use)]; }

  // One entry for a scope: the depth of its use is raised and put back when the scope ends, also
  // by an exception. Opened where the gate refuses it is an assertion failure.
  class Entry {
   public:
    Entry(CoreGate& gate, GateUse use);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    CoreGate& m_gate;
    GateUse m_use;
  };

  // Runs body as one entry when the gate allows it; false (body not run) when refused.
  template <class Body>
  bool Call(GateUse use, Body&& body) {
    if (!Allows(use)) return false;
    Entry entry(*this, use);
    body();
    return true;
  }

  // A call of the core's command loop, inside a Commands entry: Running for the scope, Idle again
  // when it ends (also by an exception).
  class CommandLoop {
   public:
    CommandLoop(CoreGate& gate, LoopCall call);
    ~CommandLoop();
    CommandLoop(const CommandLoop&) = delete;
    CommandLoop& operator=(const CommandLoop&) = delete;

   private:
    CoreGate& m_gate;
  };

  // The view's run of the queued commands, for the scope (also left by an exception).
  class QueuedCommands {
   public:
    explicit QueuedCommands(CoreGate& gate);
    ~QueuedCommands();
    QueuedCommands(const QueuedCommands&) = delete;
    QueuedCommands& operator=(const QueuedCommands&) = delete;

   private:
    CoreGate& m_gate;
  };

  // The view's exit question, for the scope (also left by an exception).
  class ExitQuestion {
   public:
    explicit ExitQuestion(CoreGate& gate);
    ~ExitQuestion();
    ExitQuestion(const ExitQuestion&) = delete;
    ExitQuestion& operator=(const ExitQuestion&) = delete;

   private:
    CoreGate& m_gate;
  };

  // The console's line read inside a command-loop call: WaitingForLine for the scope, Running
  // again when it ends.
  class LineWait {
   public:
    explicit LineWait(CoreGate& gate);
    ~LineWait();
    LineWait(const LineWait&) = delete;
    LineWait& operator=(const LineWait&) = delete;

   private:
    CoreGate& m_gate;
  };

 private:
  CoreState m_state = CoreState::Idle;
  LoopCall m_loop = LoopCall::Typed;
  bool m_frameRender = false;
  bool m_userWait = false;
  bool m_queuedCommands = false;
  bool m_exitQuestion = false;
  int m_depth[4] = {};
};

// The program's one gate.
CoreGate& coreGate();

// A dialog's widgets that call the core (Model, and `also` when given): drawn disabled for the
// scope while the gate refuses; `allowed` tells the caller whether to call.
class CoreWidgets {
 public:
  CoreWidgets();
  explicit CoreWidgets(GateUse also);
  ~CoreWidgets();
  CoreWidgets(const CoreWidgets&) = delete;
  CoreWidgets& operator=(const CoreWidgets&) = delete;
  const bool allowed;
};

}  // namespace aem
