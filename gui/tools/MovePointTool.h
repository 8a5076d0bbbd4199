// The move tool of the point elements (wells, aquitard points, VAREL points, reference points,
// aquifer inhomogeneities): the left button picks the first visible element of the family's
// kinds within the pick distance, dragging moves it, releasing puts it at the release point,
// reports it modified and lets it go. A family gives its kinds (or a pick of its own), its
// right-button pick and, where it needs them, a rule for where its element may go and what
// follows a release.
#pragma once

#include <complex>
#include <initializer_list>
#include <vector>

#include "gui/store/ArrayContainer.h"
#include "gui/tools/Toolkit.h"

namespace aem {

class Point_c;

class MovePointTool_c : public Tool_c {
 public:
  MovePointTool_c(const char* label, Toolkit_c* toolkit,
                  std::initializer_list<ArrayContainer_c::Kind> kinds = {});

  // Forgets any element and button.
  bool GainCurToolFocus() override;
  bool MouseDown(float x, float y) override;
  // False while no button is down and when the element refuses the drag.
  bool MouseMoved(float x, float y, bool leftHeld) override;
  bool MouseUp(float x, float y) override;

  // The element being dragged.
  Point_c* Dragged() const { return m_element; }
  int ButtonDown() const { return m_buttonDown; }

 protected:
  // False: the element stays where it is; the first drag step ends the drag after DragRefused
  // (the family says why).
  virtual bool MayMove(Point_c*) { return true; }
  // The element the left button takes at p, null for none: the first visible one of the kinds.
  virtual Point_c* Pick(const std::complex<double>& p, double tolerance);
  virtual void DragRefused(Point_c*) {}
  // Moves the element to p (a drag step or the release).
  virtual void Place(Point_c* element, const std::complex<double>& p);
  // After every release; dropped is the element let go, null when none was picked.
  virtual void Released(Point_c* dropped) { (void)dropped; }

 private:
  void forget();

  std::vector<ArrayContainer_c::Kind> m_kinds;
  int m_buttonDown = 0;
  Point_c* m_element = nullptr;
};

}  // namespace aem
