// The Solve dialog: the solution accuracy, the maximum number of iterations and whether the
// matrix is reset first. Apply refuses values ITERATE would not take (the message under the
// field), checks that every layer has aquifer properties and a reference point and queues
// "zsolve " or "iterate " with the two numbers; the grid and the switch to Results mode may
// follow at once (the view's settings). Its buttons and the Shortcuts' Solve go through
// Request, which also works from inside a module. One instance, made at set-up.
#pragma once

#include <memory>
#include <string>

namespace aem {

class GridDialog;

class SolveDialog {
 public:
  explicit SolveDialog(std::shared_ptr<GridDialog> gridDialog);

  // The window "Solve Equations", each frame while *open.
  void Show(bool* open);
  // True when a command was queued. A value ITERATE would not take queues nothing and opens
  // the dialog, its message beside the field; a layer not set up is named in an "Error" box.
  bool Apply();
  // Apply from a button: at once with the core at rest; with the console waiting for a line
  // inside a module, once the core has left the modules (as typed RETURNs would) and is Idle.
  // In section mode an "Error" box says why nothing runs. True when Apply ran or will run.
  bool Request();
  // Whether Request can act now: the core at rest or waiting for a line.
  static bool Requestable();
  void RequestRelayout() { m_reposition = true; }

  // The command Apply queues with the current settings.
  std::string Command() const;
  // The iterations field's value, as typed (Apply refuses less than 1).
  void SetMaxIterations(int n) { m_maxIterations = n; }
  // Why the field's value is refused; empty when it is taken.
  std::string AccuracyRefusal() const;
  std::string IterationsRefusal() const;

  float m_accuracy = 0.05f;
  int m_maxIterations = 3;
  bool m_resetMatrix = false;

 private:
  bool m_reposition = false;
  std::shared_ptr<GridDialog> m_gridDialog;
};

}  // namespace aem
