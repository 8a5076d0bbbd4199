// Whether the core's solution belongs to the model as it stands. A push of the store's changes,
// an import of the core's (a typed command, a project read) and a new model mark it unsolved; a
// solve command that keeps its solution marks it solved. The core's own solve state (reset by
// most element changes) must agree. The Grid, the trace tool and the cross tool's repeat ask it
// before they run, so no result of a model that changed since its last solve is shown as its.
// One instance, program-wide.
#pragma once

namespace aem {

class SolveState {
 public:
  // An element changed (store push, core import, project read or reset).
  void ModelChanged() { m_solved = false; }
  // The store was pushed as a solve command (or a grid) starts: the core's state then.
  void Pushed(int coreState) { m_stateAtPush = coreState; }
  // A solve command ended with the core's state; kept when it moved past the one at the push.
  // importPending: the core's changes are not imported yet (they came before the solve's end).
  void SolveEnded(int coreState, bool importPending);
  // The import of the core's changes; what a solve had before it ended stays solved.
  void Imported();
  // Solved by the GUI's account and by the core's state.
  bool Solved(int coreState) const { return m_solved && coreState > 0; }
  // The core's state now (0 when it has no solution).
  static int CoreState();
  // Solved now; otherwise an "Error" box naming what was asked for and false.
  bool CheckSolved(const char* what);

 private:
  bool m_solved = false;
  bool m_importCovered = false;
  int m_stateAtPush = 0;
};

SolveState& solveState();

}  // namespace aem
