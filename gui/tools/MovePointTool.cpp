/*
 * Drags a point element with the mouse. The press picks a visible element, each move places it at
 * the cursor, and the release places it once more and reports it modified. The button mark and the
 * held element carry the drag from one event to the next, and MayMove is asked before each
 * placing.
 */
#include "gui/tools/MovePointTool.h"

#include "gui/app/AppContext.h"
#include "gui/store/AEMObject.h"

namespace aem {

MovePointTool_c::MovePointTool_c(const char* label, Toolkit_c* toolkit,
                                 std::initializer_list<ArrayContainer_c::Kind> kinds)
    : Tool_c(label, toolkit), m_kinds(kinds) {}

void MovePointTool_c::forget() {
  m_buttonDown = 0;
  m_element = nullptr;
}

bool MovePointTool_c::GainCurToolFocus() {
  forget();
  return true;
}

bool MovePointTool_c::MouseDown(float x, float y) {
  m_element = nullptr;
  m_buttonDown = 1;
  if (app().store == nullptr) return true;
  m_element = Pick({x, y}, ToolPickDistance());
  if (m_element != nullptr) m_element->AddToPickList();  // drawn highlighted while it moves
  return true;
}

Point_c* MovePointTool_c::Pick(const std::complex<double>& p, double tolerance) {
  // The first hit wins, not the nearest: the order of the kinds given to the constructor decides
  // between elements that lie close together.
  for (ArrayContainer_c::Kind kind : m_kinds) {
    const ListRef visible = app().store->Visible(kind);
    for (int i = 0; i < visible.Count(); ++i) {
      auto* element = dynamic_cast<Point_c*>(visible[i]);
      if (element != nullptr && element->IsNear(p, tolerance) != 0) return element;
    }
  }
  return nullptr;
}

bool MovePointTool_c::MouseMoved(float x, float y, bool) {
  if (m_buttonDown == 0) return false;
  // With the button down but nothing picked, the move is still taken as handled.
  if (m_element == nullptr) return true;
  if (!MayMove(m_element)) {
    // The drag ends here: the release leaves the element where it is.
    DragRefused(m_element);
    m_element->RemoveFromPickList();
    forget();
    return false;
  }
  Place(m_element, {x, y});
  return true;
}

bool MovePointTool_c::MouseUp(float x, float y) {
  // Kept in a local because forget clears the member before Released is called, which gets null
  // when nothing was held.
  Point_c* element = m_element;
  if (element != nullptr) {
    if (MayMove(element)) Place(element, {x, y});
    element->ReportModified();
    element->RemoveFromPickList();
  }
  forget();
  Released(element);
  return true;
}

void MovePointTool_c::Place(Point_c* element, const std::complex<double>& p) { element->MoveTo(p); }

}  // namespace aem
