/*
 * Edits the solve settings and turns them into a command queued on the view. Show draws the window
 * each frame and calls Apply from its Apply and OK buttons. Apply first has the core check the
 * model, then queues the command and starts the optional gridding and the switch to results mode.
 */
#include "gui/SolveDialog.h"

#include <imgui.h>

#include <sstream>
#include <utility>

#include "gui/AppContext.h"
#include "gui/CoreRoutines.h"
#include "gui/GridDialog.h"
#include "gui/GuiAssert.h"
#include "gui/ImGuiMisc.h"
#include "gui/Misc.h"
#include "gui/OrvikView.h"
#include "sre/imgui_sre.h"

namespace aem {

SolveDialog::SolveDialog(std::shared_ptr<GridDialog> gridDialog)
    : m_gridDialog(std::move(gridDialog)) {
  AEM_ASSERT(m_gridDialog != nullptr);
}

std::string SolveDialog::Command() const {
  std::ostringstream text;
  // An accuracy of 0.001 with 50 iterations gives "zsolve 0.001 50" when the matrix is reset and
  // "iterate 0.001 50" when it is kept.
  text << (m_resetMatrix ? "zsolve " : "iterate ") << m_accuracy << ' '
       << static_cast<unsigned>(m_maxIterations);
  return text.str();
}

bool SolveDialog::Apply() {
  if (CORElfsolvecheck(false) == 0) {
    const int layer = COREfirstfreelayer();
    ShowUserMessage("Global Aquifer properties and/or reference point for layer " +
                        std::to_string(layer) +
                        " are not set.\n\nUse the +AQ and/or +RF and/or Layer tools to set "
                        "before solving.",
                    "Error");
    return false;
  }
  OrvikView* view = app().view;
  if (view != nullptr) view->QueueCommand(Command().c_str());
  // Gridding needs the solution, so it is requested only after the solve command has been queued.
  if (gAutomaticallyGridAfterSolve) GridDialog::CreateGrid();
  if (gAutoToggleResultsMode && view != nullptr && view->IsInputMode())
    view->SwitchToResultsMode();
  return true;
}

void SolveDialog::Show(bool* open) {
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                      ImVec2(ImGuiWidthInChars(42.4f), 1.0e6f));
  ImGuiPlaceNextWindow(ImVec2(ImGuiWidthInChars(12.0f), ImGuiBelowMenuBar()), m_reposition,
                       ImVec2(0.0f, 0.0f));
  if (!ImGui::Begin("Solve Equations", open, ImGuiWindowFlags_AlwaysAutoResize)) {
    // ImGui requires End after every Begin, also when Begin returns false.
    ImGui::End();
    return;
  }
  ImGui::PushItemWidth(0.27f * ImGuiInnerWidth());
  ImGui::InputFloat("Solution Accuracy", &m_accuracy, 0.0f, 0.0f, "%9.3le");
  // Edited in a copy, so a changed value reaches the member only through SetMaxIterations.
  int iterations = m_maxIterations;
  if (ImGui::InputInt("Maximum Number of Iterations", &iterations, 1, 100))
    SetMaxIterations(iterations);
  ImGui::PopItemWidth();
  ImGui::Separator();
  ImGui::Checkbox("Reset Matrix Before Solving", &m_resetMatrix);
  ImGui::Separator();
  const ImVec2 button = ImGuiButtonSize(3);
  if (ImGui::Button("Apply", button)) Apply();
  ImGui::SameLine();
  // Apply runs only on a click, and a refused solve leaves the dialog open so the settings can be
  // corrected.
  if (ImGui::Button("OK", button) && Apply()) *open = false;
  ImGui::SameLine();
  if (ImGui::Button("Close", button)) *open = false;
  ImGuiCloseOnEscape(open);
  ImGui::End();
}

}  // namespace aem
