#include "gui/bridge/SolveState.h"

#include <string>

#include "gui/app/MessageBoxes.h"
#include "gui/bridge/CoreRoutines.h"

namespace aem {

SolveState& solveState() {
  static SolveState state;
  return state;
}

void SolveState::SolveEnded(int coreState, bool importPending) {
  // If the push saw state 2, ending at 3 counts as solved, while ending at 2 or 0 does not.
  m_solved = coreState > 0 && coreState != m_stateAtPush;
  m_importCovered = m_solved && importPending;
}

void SolveState::Imported() {
  // The cover serves one import: the first after such a solve keeps m_solved, the next clears it.
  if (!m_importCovered) m_solved = false;
  m_importCovered = false;
}

int SolveState::CoreState() { return COREsolstate(); }

bool SolveState::CheckSolved(const char* what) {
  // The core is asked afresh, so a solution it has dropped since the solve fails here too.
  if (Solved(CoreState())) return true;
  ShowUserMessage(std::string("The model is not solved: its elements changed since the last "
                              "solve, or it was never solved. ") +
                      what + " would show results that are not the model's.\n\nSolve first "
                      "(Shortcuts > Solve).",
                  "Not Solved", false, false);
  return false;
}

}  // namespace aem
