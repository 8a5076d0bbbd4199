/*
 * Keeps the core's state and a depth for each kind of use, and answers from them whether the GUI
 * may enter the core. Allows decides whether an Entry may open, Admits whether a call may run
 * where the program now is. Inside a Commands entry, CommandLoop moves the state from Idle to
 * Running and LineWait on to WaitingForLine; each destructor steps it back, so the scopes must end
 * in reverse order.
 */
#include "gui/bridge/CoreGate.h"

#include <imgui.h>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GuiAssert.h"
#include "gui/bridge/OrvikConsole.h"

namespace aem {

bool CoreGate::BetweenCommands() const {
  if (m_state != CoreState::WaitingForLine) return false;
  const OrvikConsole* console = app().console;
  if (console != nullptr && (console->InTrace() || console->CursorOff())) return false;
  return CORElfmainwaits() != 0;
}

bool CoreGate::MayWaitForLine() const {
  // The state has to be tested as well, because m_loop is Typed also when no loop runs.
  return m_state == CoreState::Running && m_loop == LoopCall::Typed && !m_frameRender &&
         !m_userWait;
}

bool CoreGate::MayWaitForUser() const {
  return !m_frameRender && !m_userWait && m_state != CoreState::WaitingForLine;
}

bool CoreGate::Allows(GateUse use) const {
  switch (use) {
    case GateUse::Commands: return Idle() && !m_frameRender;
    case GateUse::Model: return AtRest();
    case GateUse::Exchange: return Depth(GateUse::Exchange) == 0;
    case GateUse::FromCore: return true;
  }
  return false;
}

bool CoreGate::Admits(GateUse use) const {
  const bool fromCore = Depth(GateUse::FromCore) > 0;
  switch (use) {
    // An open entry is enough by itself: once a CommandLoop runs, the state is no longer Idle and
    // Allows would refuse the calls made inside it.
    case GateUse::Commands: return Depth(GateUse::Commands) > 0 || Allows(GateUse::Commands);
    case GateUse::Model: return AtRest() || fromCore;
    case GateUse::Exchange: return AtRest() || fromCore || Depth(GateUse::Exchange) > 0;
    case GateUse::FromCore: return true;
  }
  return false;
}

int CoreGate::Depth() const {
  int total = 0;
  for (int d : m_depth) total += d;
  return total;
}

CoreGate::Entry::Entry(CoreGate& gate, GateUse use) : m_gate(gate), m_use(use) {
  // Asked before the depth is raised; an Exchange entry would otherwise count itself and be
  // refused.
  AEM_ASSERT(gate.Allows(use));
  ++gate.m_depth[static_cast<int>(use)];
}

CoreGate::Entry::~Entry() { --m_gate.m_depth[static_cast<int>(m_use)]; }

CoreGate::CommandLoop::CommandLoop(CoreGate& gate, LoopCall call) : m_gate(gate) {
  AEM_ASSERT(gate.Idle() && gate.Depth(GateUse::Commands) > 0);
  gate.m_state = CoreState::Running;
  gate.m_loop = call;
}

CoreGate::CommandLoop::~CommandLoop() {
  // The constructor requires Idle, so there is no outer loop whose state or call would have to be
  // restored.
  m_gate.m_state = CoreState::Idle;
  m_gate.m_loop = LoopCall::Typed;
}

CoreGate::QueuedCommands::QueuedCommands(CoreGate& gate) : m_gate(gate) {
  // The mark is a flag, not a count: the end of a nested scope would clear it for the outer one.
  AEM_ASSERT(!gate.m_queuedCommands);
  gate.m_queuedCommands = true;
}

CoreGate::QueuedCommands::~QueuedCommands() { m_gate.m_queuedCommands = false; }

CoreGate::ExitQuestion::ExitQuestion(CoreGate& gate) : m_gate(gate) {
  AEM_ASSERT(!gate.m_exitQuestion);
  gate.m_exitQuestion = true;
}

CoreGate::ExitQuestion::~ExitQuestion() { m_gate.m_exitQuestion = false; }

CoreGate::LineWait::LineWait(CoreGate& gate) : m_gate(gate) {
  AEM_ASSERT(gate.m_state == CoreState::Running);
  gate.m_state = CoreState::WaitingForLine;
}

CoreGate::LineWait::~LineWait() { m_gate.m_state = CoreState::Running; }

CoreGate& coreGate() {
  // Written by the console's loop calls and line waits, the canvas's frame render, the view's
  // message wait and every entry; read by every path of the GUI into the core.
  static CoreGate gate;
  return gate;
}

CoreWidgets::CoreWidgets() : CoreWidgets(GateUse::Model) {}

CoreWidgets::CoreWidgets(GateUse also)
    : allowed(coreGate().Allows(GateUse::Model) && coreGate().Allows(also)) {
  // The answer is fixed at construction, so BeginDisabled and EndDisabled stay paired even when
  // the gate's state changes within the scope.
  if (!allowed) ImGui::BeginDisabled();
}

CoreWidgets::~CoreWidgets() {
  if (!allowed) ImGui::EndDisabled();
}

}  // namespace aem
