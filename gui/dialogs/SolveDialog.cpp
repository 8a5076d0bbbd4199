/*
 * Turns the solve settings into a console command and draws the window that edits them. The
 * buttons go through Request, which runs Apply at once with the core at rest, or hands it to the
 * console for later when the core waits for a line. Apply tests the values first and the model
 * second, then queues Command and starts what the two global switches ask for.
 */
#include "gui/dialogs/SolveDialog.h"

#include <imgui.h>

#include <utility>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/FieldCheck.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/app/GuiAssert.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/app/OrvikView.h"
#include "gui/util/TextUtil.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {

// A refused field's message, under it in the note colour of the dialogs.
void showRefusal(const std::string& refusal) {
  if (refusal.empty()) return;
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGuiWidthInChars(40.0f));
  ImGui::TextColored(ImVec4(1.0f, 0.75f, 0.3f, 1.0f), "%s", refusal.c_str());
  ImGui::PopTextWrapPos();
}

}  // namespace

SolveDialog::SolveDialog(std::shared_ptr<GridDialog> gridDialog) {
  AEM_ASSERT(gridDialog != nullptr);
  m_gridDialog = std::move(gridDialog);
}

std::string SolveDialog::Command() const {
  // The cast would turn -1 into 4294967295, so Command relies on Apply having refused counts below
  // 1.
  return (m_resetMatrix ? "zsolve " : "iterate ") + StreamedFloat(m_accuracy) + " " +
         std::to_string(static_cast<unsigned>(m_maxIterations));
}

std::string SolveDialog::AccuracyRefusal() const { return CheckSolveAccuracy(m_accuracy); }

std::string SolveDialog::IterationsRefusal() const {
  return CheckIterationCount(m_maxIterations);
}

bool SolveDialog::Apply() {
  OrvikView* view = app().view;
  // The refusal text is drawn only inside the window, so the window is brought up to show it; no
  // message box appears.
  if (!AccuracyRefusal().empty() || !IterationsRefusal().empty()) {
    if (view != nullptr) view->ShowSolveDialog();
    return false;
  }
  if (CORElfsolvecheck(false) == 0) {
    const int layer = COREfirstfreelayer();
    ShowUserMessage("Global Aquifer properties and/or reference point for layer " +
                        std::to_string(layer) +
                        " are not set.\n\nUse the +AQ and/or +RF and/or Layer tools to set "
                        "before solving.",
                    "Error");
    return false;
  }
  // Queued before the grid and the mode switch, so that both follow the solve command.
  if (view != nullptr) view->QueueCommand(Command().c_str());
  if (gAutomaticallyGridAfterSolve) GridDialog::CreateGrid(true);
  if (gAutoToggleResultsMode && view != nullptr && view->IsInputMode())
    view->SwitchToResultsMode();
  return true;
}

bool SolveDialog::Requestable() {
  return coreGate().Allows(GateUse::Model) || coreGate().WaitsForLine();
}

bool SolveDialog::Request() {
  OrvikConsole* console = app().console;
  if (console != nullptr && (console->SectionMode() || console->CursorOff())) {
    ShowUserMessage("Cannot solve while in section mode.", "Error");
    return false;
  }
  if (coreGate().Allows(GateUse::Model)) return Apply();
  if (console == nullptr || !coreGate().WaitsForLine()) return false;
  // Apply reads the settings when it runs, so edits made during the wait count, and its result is
  // dropped. The dialog must still exist by then, as the lambda holds only a pointer to it.
  console->RunWhenIdle([this] { Apply(); });
  return true;
}

void SolveDialog::Show(bool* open) {
  ImGuiPlaceBesideToolkit(m_reposition);
  if (!ImGui::Begin("Solve Equations", open, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  // The fields as wide as their longest values at the current font.
  ImGui::SetNextItemWidth(ImGuiFieldWidth("5.000e-05"));
  ImGui::InputFloat("Solution Accuracy", &m_accuracy, 0.0f, 0.0f, "%9.3le");
  showRefusal(AccuracyRefusal());
  // Edited as a copy and stored as typed; IterationsRefusal then judges it in this same frame.
  int iterations = m_maxIterations;
  ImGui::SetNextItemWidth(ImGuiFieldWidth("9999", true));
  if (ImGui::InputInt("Maximum Number of Iterations", &iterations, 1, 100))
    SetMaxIterations(iterations);
  showRefusal(IterationsRefusal());
  ImGui::Separator();
  ImGui::Checkbox("Reset Matrix Before Solving", &m_resetMatrix);
  ImGui::Separator();
  // The solve check reads the model: at rest, or once a module's line wait has been left.
  ImGuiApplyOkClose(open, [this] { return Request(); }, Requestable());
  ImGui::End();
}

}  // namespace aem
