/*
 * Turns mouse clicks and drags on the map into edits of curvilinear strings, their elements and
 * their data points. A tool keeps what it is working on between mouse events, while the store
 * finds strings, elements and points, and CurviString_c does the attaching, closing and merging.
 * New node positions are generally tried first with a CanSet call on a copy and then applied with
 * the matching TryMove call. Focus changes switch the curvilinear flags in the shared values on
 * and off, and strings are tried in store order, so the earlier one usually takes an element when
 * several would do.
 */
#include "gui/curvi/CurviTools.h"

#include <imgui.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"

namespace aem {

namespace {

using P = std::complex<double>;

ArrayContainer_c* store() { return app().store; }

// Layers are numbered from 1, so layer 1 stands in when there are no values.
int currentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }

// The store's strings in order, at the time of the call.
std::vector<CurviString_c*> strings() {
  // The list is a copy of the pointers, so a loop over it keeps its place when its body adds
  // strings to the store. It does not track strings that are taken out: a successful merge with
  // another string calls PurgeEmptyCurviStrings, which is why the loops below stop right after
  // one.
  std::vector<CurviString_c*> list;
  ArrayContainer_c* s = store();
  if (s == nullptr) return list;
  InfArray<AEMObject_c*>& all = s->CurviStrings();
  for (int i = 0; i < all.Count(); ++i) list.push_back(static_cast<CurviString_c*>(all[i]));
  return list;
}

// Changes p in place; without a store p stays as it was.
void snap(P& p, double tol) {
  if (store() != nullptr) store()->SnapPoint(p, tol);
}

// A string without elements answers the join and snap searches without giving a point: the
// tools look at strings with elements only.
bool hasElements(CurviString_c* s) { return s != nullptr && s->Count() > 0; }

// The first string (other than `skip`) with a snap point q near p that the element accepts
// unchanged as its start (or end) node; q returned.
bool snapNodeOntoString(CurviElement_c* e, bool atStart, const P& p, CurviString_c* skip, P& q,
                        double tol) {
  // CanSetStart and CanSetEnd may shift the point they are given. They therefore get the copy
  // test, and a string counts only if test still equals hit: a shifted node would no longer lie
  // exactly on the string. On failure q is left untouched.
  for (CurviString_c* s : strings()) {
    if (s == skip || !hasElements(s)) continue;
    P hit = p;
    if (s->FindSnapPoint(p, hit, tol) == 0) continue;
    P test = hit;
    const int ok = atStart ? e->CanSetStart(test, tol) : e->CanSetEnd(test, tol);
    if (ok == 0 || test != hit) continue;
    q = hit;
    return true;
  }
  return false;
}

void selectElementOrPolygon(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return;
  const P p(x, y);
  // The polygon is tried only when the toggle finds no element within pick distance and answers 0.
  if (s->ToggleCurviElementAt(p, ToolPickDistance()) == 0) s->PickPolygonAt(p);
}

void selectDataPointOrPolygon(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return;
  const P p(x, y);
  if (s->ToggleCurviDataPointAt(p, ToolPickDistance()) == 0) s->PickPolygonAt(p);
}

void checkLimits() {
  if (store() != nullptr) store()->CheckCurviLimits(1);
}

// Takes the setting as a pointer to a member function, so that one helper serves several panels.
// Without a view the panel is shown.
bool showSetting(bool (OrvikView::*setting)() const) {
  const OrvikView* view = app().view;
  return view == nullptr || (view->*setting)();
}

// The option panel's frame: clear of the map's centre when it opens (where the user is
// working), sized to its contents.
bool beginPanel(const char* title, Tool_c& tool) {
  // ImGui needs an End for each Begin, even when Begin returns false for a collapsed window. That
  // case is closed here, so a caller must return at once on false and call endPanel only after
  // true.
  ImGuiPlaceClearOfMapCentre(title, tool.m_reposition);
  if (ImGui::Begin(title, &tool.m_optionPanelOpen, ImGuiWindowFlags_AlwaysAutoResize)) return true;
  ImGui::End();
  return false;
}

void endPanel(Tool_c& tool) {
  ImGui::Separator();
  if (ImGui::Button("Close", ImGuiButtonSize(3))) tool.m_optionPanelOpen = false;
  ImGuiCloseOnEscape(&tool.m_optionPanelOpen);
  ImGui::End();
}

}  // namespace

void SetCurviToolFlags(bool on) {
  if (Values_c* v = app().values) {
    v->m_curviToolActive = on ? 1 : 0;
    v->m_curviToolFlag = on ? 1 : 0;
  }
}

// ---- NewCurviTool_c ("+S") ---------------------------------------------------------------------

// The third click gives no arc: the end turns too far from the first two points' direction
// (the angle at the second point must exceed about 92 degrees) or lies on a point clicked.
constexpr char kUnfinishedElement[] =
    "The curvilinear element cannot end at this point: its end must lie ahead of the second "
    "point clicked, less than a right angle off the direction from the first point to the "
    "second, and apart from both points.\n\nYes deletes the unfinished element (a new first "
    "click starts another). No keeps it: click again where the element should end to finish "
    "the string.";

// 0 lets the first click continue from a free string end and the third click attach the element; 1
// skips the first of these but still attaches; 2 puts each element into a string of its own. Being
// static, the choice outlasts the tool's focus.
int NewCurviTool_c::s_addMode = 0;

NewCurviTool_c::NewCurviTool_c(Toolkit_c* toolkit) : Tool_c("+S", toolkit) {
  m_tooltip =
      "Create a String of curvilinear elements\n - Right-click when active for dialog";
}

// The tool owns the element until ThirdClick hands it to JoinString. The store's current element
// is cleared before the delete, so that it does not go on pointing at freed memory.
NewCurviTool_c::~NewCurviTool_c() {
  if (m_element == nullptr) return;
  if (store() != nullptr && store()->GetCurrentCurviElement() == m_element)
    store()->SetCurrentCurviElement(nullptr);
  delete m_element;
}

bool NewCurviTool_c::GainCurToolFocus() {
  m_optionPanelOpen = showSetting(&OrvikView::ShowAddStringToolDialog);
  SetCurviToolFlags(true);
  return true;
}

bool NewCurviTool_c::LoseCurToolFocus() {
  SetCurviToolFlags(false);
  // An element left unfinished (Escape, another tool) goes: the next click starts a new one.
  if (m_element != nullptr) {
    // LetGo sets m_element to null, so the pointer has to be saved first for the delete.
    CurviElement_c* e = m_element;
    LetGo();
    delete e;
  }
  return true;
}

// The clicks are told apart by state: no element means the first, stage 1 the second and stage 2
// the third. A click that is refused leaves the state alone, so the next one is handled as the
// same step again.
bool NewCurviTool_c::MouseDown(float x, float y) {
  if (store() == nullptr) return false;
  const P p(x, y);
  if (m_element == nullptr) FirstClick(p);
  else if (m_stage == 1) SecondClick(p);
  else ThirdClick(p);
  return true;
}

void NewCurviTool_c::FirstClick(P p) {
  m_tolerance = ToolPickDistance();
  const double tol = m_tolerance;
  m_startJoined = 0;
  snap(p, tol);
  // Only mode 0 looks for a free end to continue from. A hit also records the neighbour's tip in
  // m_joinTip, which later steers the second point; m_startJoined tells whether that tip is valid.
  if (s_addMode == 0) {
    // A free end of a selected string first, then any free end; the last hit wins.
    for (int pass = 0; pass < 2 && m_startJoined == 0; ++pass) {
      // The search point is held fixed, because p is overwritten by a hit and the remaining
      // strings must still be tested against the clicked place.
      const P at = p;
      for (CurviString_c* s : strings()) {
        if (!hasElements(s)) continue;
        if (pass == 0 && s->IsNearSelectedEnd(at, tol) == 0) continue;
        P node = at, tip = m_joinTip;
        if (s->FindJoinNode(at, node, tip, tol) == 0) continue;
        p = node;
        m_joinTip = tip;
        m_startJoined = 1;
      }
    }
  }
  // No free end was taken, so the start may settle on any snap point of a string: a node or a
  // place along an element. m_startJoined stays 0, which leaves the direction of the new element
  // free.
  if (m_startJoined == 0) {
    const P at = p;
    for (CurviString_c* s : strings()) {
      P q = at;
      if (hasElements(s) && s->FindSnapPoint(at, q, tol) != 0) p = q;
    }
  }
  m_element = new CurviElement_c(p);
  store()->SetCurrentCurviElement(m_element);
  m_stage = 1;
}

// A second click closer to the start than the tolerance of the first click is ignored and the
// stage stays 1, so a double click does not fix a direction from two nearly equal points.
void NewCurviTool_c::SecondClick(P p) {
  if (std::abs(m_element->m_start - p) < m_tolerance) return;
  m_tolerance = ToolPickDistance();
  snap(p, m_tolerance);
  // For a joined start the neighbour's tip is brought in before the rubber point is set, in the
  // same order as the preview in MouseMoved.
  if (m_startJoined != 0) m_element->ContinueRubberPoint(p, m_joinTip, m_tolerance);
  m_element->SetRubberPoint(p);
  m_stage = 2;
}

void NewCurviTool_c::ThirdClick(P p) {
  m_tolerance = ToolPickDistance();
  const double tol = m_tolerance;
  snap(p, tol);
  P end = p;
  // CanSetEnd may change end, so end is set back to the clicked point before the real move.
  if (m_element->CanSetEnd(end, tol) != 0) {
    end = p;
    m_element->TryMoveEnd(end, tol);
  }
  // The element is finished only with all three points placed and a valid arc. Otherwise an answer
  // of 0 deletes it, and any other answer keeps it at stage 2, so that the next click comes back
  // here with a new end.
  if (m_element->m_pointsPlaced < 3 || !m_element->IsValidArc(tol)) {
    if (AskYesNo("Information", kUnfinishedElement) == 0) {
      CurviElement_c* e = m_element;
      LetGo();
      delete e;
    }
    return;
  }
  // The tool lets go before the element is joined. From then on a string holds it, and neither a
  // loss of focus nor the destructor may delete it.
  CurviElement_c* e = m_element;
  LetGo();
  JoinString(e, p);
}

// Forgets the element without deleting it; the caller must already hold the pointer. The store's
// current element is cleared only if it is this one.
void NewCurviTool_c::LetGo() {
  if (store() != nullptr && store()->GetCurrentCurviElement() == m_element)
    store()->SetCurrentCurviElement(nullptr);
  m_element = nullptr;
  m_startJoined = 0;
  m_stage = 0;
}

void NewCurviTool_c::JoinString(CurviElement_c* e, P p) {
  const double tol = m_tolerance;
  ArrayContainer_c* s = store();
  bool attached = false;
  // Strings whose selected end the element touches get the first chance, then all strings. An
  // attempt that returns 0 may still have moved a node of e onto the string through SnapElement,
  // and an empty string takes e at once.
  if (s_addMode != 2) {
    for (int pass = 0; pass < 2 && !attached; ++pass) {
      for (CurviString_c* string : strings()) {
        if (pass == 0 && string->TouchesSelectedEnd(e, tol) == 0) continue;
        if (string->AttachElement(e, tol) != 0) {
          attached = true;
          break;
        }
      }
    }
    if (attached) {
      // The element may bridge two strings or close one. If e joins A's end and its other node
      // meets B, A first tries to close on itself and fails, then B takes over A's elements one by
      // one. MergeStrings with the string itself returns 1 only when it has closed.
      for (CurviString_c* string : strings()) {
        if (e->m_string == nullptr) break;
        if (string->MergeStrings(e->m_string, tol) != 0) break;
      }
    }
  } else {
    // In mode 2 the element stays separate, but its end may still be placed on another string.
    // Only the first string with a snap point near p is considered; if the element would need a
    // shifted end, it is left as it is.
    for (CurviString_c* string : strings()) {
      P q = p;
      if (!hasElements(string) || string->FindSnapPoint(p, q, tol) == 0) continue;
      P test = q;
      if (e->CanSetEnd(test, tol) != 0 && test == q) e->TryMoveEnd(q, tol);
      break;
    }
  }
  // An element that no string took (a refused attachment too) starts a string of its own.
  if (!attached || e->m_string == nullptr) {
    // AttachElement puts e straight into a string that has no elements; the check after it adds e
    // if it still does not belong to the new string.
    CurviString_c* string = s->NewCurviString();
    string->AttachElement(e, tol);
    if (e->m_string != string) string->AddElement(e);
  }
  checkLimits();
  e->ReportModified();
}

bool NewCurviTool_c::MouseMoved(float x, float y, bool) {
  if (m_element == nullptr) return true;
  P p(x, y);
  // Stage 1 previews the direction and stage 2 the arc, both with the tolerance of the last click.
  // The pointer is used as it is; snapping waits for the click.
  if (m_stage == 1) {
    if (m_startJoined != 0) m_element->ContinueRubberPoint(p, m_joinTip, m_tolerance);
    m_element->SetRubberPoint(p);
  } else if (m_stage == 2) {
    P end = p;
    if (m_element->CanSetEnd(end, m_tolerance) != 0) {
      end = p;
      m_element->TryMoveEnd(end, m_tolerance);
    }
  }
  return true;
}

bool NewCurviTool_c::RightMouseDown(float x, float y) {
  selectElementOrPolygon(x, y);
  return true;
}

void NewCurviTool_c::OptionPanel() {
  if (!beginPanel("Add Curvilinear Element Options", *this)) return;
  ImGui::RadioButton("Create (or add to) continuous strings", &s_addMode, 0);
  ImGui::RadioButton("Create (or add to) discontinuous strings", &s_addMode, 1);
  ImGui::RadioButton("Create a new string for each element", &s_addMode, 2);
  endPanel(*this);
}

// ---- MoveCurviTool_c ("S") ---------------------------------------------------------------------

int MoveCurviTool_c::s_adjustMode = 0;

MoveCurviTool_c::MoveCurviTool_c(Toolkit_c* toolkit) : Tool_c("S", toolkit) {
  m_tooltip = "Edit a String of curvilinear elements\n - Right-click when active for dialog";
}

bool MoveCurviTool_c::GainCurToolFocus() {
  m_optionPanelOpen = showSetting(&OrvikView::ShowStringToolDialog);
  m_dragging = 0;
  // Elements remembered from an earlier use may have been deleted since, so the pointers are
  // dropped.
  m_before = m_middle = m_after = nullptr;
  SetCurviToolFlags(true);
  return true;
}

bool MoveCurviTool_c::LoseCurToolFocus() {
  SetCurviToolFlags(false);
  return true;
}

// Decides what the drag will move. Either m_middle is set, with its neighbours if strings are kept
// continuous, or only m_before and m_after are set, as the elements on the two sides of a node.
// MouseMoved and MouseUp branch on m_middle, and the tolerance taken here holds for the whole
// drag.
bool MoveCurviTool_c::MouseDown(float x, float y) {
  const P p(x, y);
  m_tolerance = ToolPickDistance();
  const double tol = m_tolerance;
  m_oneSideOnly = 0;
  m_before = m_middle = m_after = nullptr;
  bool node = false;
  // A node with a selected element at it, then any node.
  for (int pass = 0; pass < 2 && !node; ++pass) {
    for (CurviString_c* s : strings()) {
      if (!hasElements(s)) continue;
      P at = p;
      CurviElement_c* before = nullptr;
      CurviElement_c* after = nullptr;
      if (s->FindNodeWithNeighbours(p, at, before, after, tol) == 0) continue;
      if (before == nullptr && after == nullptr) continue;
      if (pass == 0) {
        const bool selBefore = before != nullptr && before->IsSelected() != 0;
        const bool selAfter = after != nullptr && after->IsSelected() != 0;
        if (!selBefore && !selAfter) continue;
        // With just one of the two elements selected, only that one moves and the node is pulled
        // apart. If before is selected and after is not, after becomes null, the drag moves the
        // end of before alone, and m_oneSideOnly makes the release take it out of its string.
        if (before != nullptr && after != nullptr && !(selBefore && selAfter)) {
          m_oneSideOnly = 1;
          if (!selBefore) before = nullptr;
          else after = nullptr;
        }
      }
      m_before = before;
      m_after = after;
      node = true;
      break;
    }
  }
  if (!node) {
    for (CurviString_c* s : strings()) {
      if (!hasElements(s)) continue;
      CurviElement_c *before = nullptr, *e = nullptr, *after = nullptr;
      if (s->FindElementByMidPoint(p, tol, before, e, after) == 0 || e == nullptr) continue;
      m_middle = e;
      // Only mode 0 carries the neighbours along; in the other modes Reshape sees none and changes
      // the middle element alone.
      if (s_adjustMode != 0) {
        m_before = nullptr;
        m_after = nullptr;
      } else {
        m_before = before;
        m_after = after;
      }
      Reshape(p);
      break;
    }
  }
  if (m_before == nullptr && m_middle == nullptr && m_after == nullptr) return true;
  if (node) {
    // The press only records where the drag starts; a press and release without movement leaves
    // the node in place.
    m_anchor = p;
    m_dragging = 0;
  }
  // The elements stay on the pick list during the drag; Finish takes them off again on release.
  for (CurviElement_c* e : {m_before, m_middle, m_after}) {
    if (e == nullptr) continue;
    e->m_shown = 1;
    e->RepositionDataPoints();
    if (store() != nullptr) store()->AddToPickList(e);
  }
  return true;
}

// FitTip works out a new start s, tip t and end n for the middle element. Both neighbours and the
// element itself are then tested before anything is changed, so a refusal leaves all three as they
// were.
void MoveCurviTool_c::Reshape(const P& p) {
  CurviElement_c* e = m_middle;
  const double tol = m_tolerance;
  // The zero points only fill the arguments; the flags passed to FitTip say whether a neighbour
  // exists.
  const P a = m_before != nullptr ? m_before->m_start : P(0.0, 0.0);
  const P b = m_before != nullptr ? m_before->m_tip : P(0.0, 0.0);
  const P d = m_after != nullptr ? m_after->m_tip : P(0.0, 0.0);
  const P f = m_after != nullptr ? m_after->m_end : P(0.0, 0.0);
  P s, t, n;
  if (e->FitTip(p, a, b, m_before != nullptr, s, t, n, d, m_after != nullptr, f, tol) == 0) return;
  P start = s, end = n;
  if (m_before != nullptr && m_before->CanSetEnd(start, tol) == 0) return;
  if (m_after != nullptr && m_after->CanSetStart(end, tol) == 0) return;
  if (e->TestGeometry(s, t, n, tol) == 0) return;
  e->SetGeometry(s, t, n, tol);
  if (m_before != nullptr) {
    // The test may have shifted start, so it is set to s again: the neighbour must end exactly
    // where the middle element starts. The same holds for end and n below.
    start = s;
    m_before->TryMoveEnd(start, tol);
  }
  if (m_after != nullptr) {
    end = n;
    m_after->TryMoveStart(end, tol);
  }
}

// With one element the node moves alone. With two, both have to agree, or the string would come
// apart at the node.
void MoveCurviTool_c::MoveNode(P p) {
  const double tol = m_tolerance;
  if (m_before == nullptr && m_after != nullptr) {
    P q = p;
    if (m_after->CanSetStart(q, tol) != 0) {
      q = p;
      m_after->TryMoveStart(q, tol);
    }
  } else if (m_after == nullptr && m_before != nullptr) {
    P q = p;
    if (m_before->CanSetEnd(q, tol) != 0) {
      q = p;
      m_before->TryMoveEnd(q, tol);
    }
  } else if (m_before != nullptr && m_after != nullptr) {
    if (s_adjustMode == 0) {
      if (m_before->TestMoveEndAlong(m_anchor, p, m_after->m_tip, true, tol) != 0 &&
          m_after->TestMoveStartAlong(m_anchor, p, m_before->m_tip, true, tol) != 0) {
        // Both tips are saved before the first move. MoveEndAlong can change the tip of m_before,
        // and m_after has to be moved with the tip that its test was made with.
        const P afterTip = m_after->m_tip;
        const P beforeTip = m_before->m_tip;
        m_before->MoveEndAlong(m_anchor, p, afterTip, true, tol);
        m_after->MoveStartAlong(m_anchor, p, beforeTip, true, tol);
      }
    } else {
      // MoveSharedNode may adjust q. Each element then gets its own copy of the same q, so that
      // one call cannot alter the node the other receives.
      P q = p;
      if (m_before->MoveSharedNode(m_after, q, tol) != 0) {
        P start = q, end = q;
        m_after->TryMoveStart(start, tol);
        m_before->TryMoveEnd(end, tol);
      }
    }
  }
}

void MoveCurviTool_c::Reposition() {
  for (CurviElement_c* e : {m_before, m_middle, m_after})
    if (e != nullptr) e->RepositionDataPoints();
}

bool MoveCurviTool_c::MouseMoved(float x, float y, bool) {
  const P p(x, y);
  if (m_middle != nullptr) {
    // The element follows only while the pointer is within five tolerances of its midpoint: with a
    // tolerance of 2, a pointer 11 units away changes nothing.
    if (m_middle->IsNearMidPoint(p, 5.0 * m_tolerance) != 0) Reshape(p);
  } else if (m_before != nullptr || m_after != nullptr) {
    // The first movement only marks the drag as begun; the node moves from the second one on.
    if (m_dragging == 0) {
      m_dragging = 1;
    } else {
      MoveNode(p);
    }
    // Updated after MoveNode, which reads m_anchor as the old pointer position: each step runs
    // from the previous position to the present one.
    m_anchor = p;
  } else {
    return true;
  }
  Reposition();
  return true;
}

// Accepts null, so callers can pass all the remembered elements without checking. Data points are
// put in place before the change is reported.
void MoveCurviTool_c::Finish(CurviElement_c* e) {
  if (e == nullptr) return;
  e->RepositionDataPoints();
  e->ReportModified();
  if (store() != nullptr) store()->RemoveFromPickList(e);
}

bool MoveCurviTool_c::MouseUp(float x, float y) {
  if (m_before == nullptr && m_middle == nullptr && m_after == nullptr) return true;
  P p(x, y);
  // Unlike the steps of the drag, the release point is snapped, so the final position can land on
  // an existing point.
  snap(p, m_tolerance);
  if (m_middle != nullptr) {
    if (m_middle->IsNearMidPoint(p, 5.0 * m_tolerance) != 0) Reshape(p);
    for (CurviElement_c* e : {m_middle, m_before, m_after}) Finish(e);
  } else {
    ReleaseNode(p);
  }
  m_before = m_middle = m_after = nullptr;
  m_dragging = 0;
  checkLimits();
  return true;
}

void MoveCurviTool_c::ReleaseNode(const P& p) {
  // Without a drag the geometry is left alone and no merge is tried; the elements are only taken
  // off the pick list and reported.
  if (m_dragging == 0) {
    for (CurviElement_c* e : {m_before, m_after}) Finish(e);
    return;
  }
  // A node with an element on both sides gets its last move and stays joined; merging and
  // splitting concern a node with one element only.
  if (m_before != nullptr && m_after != nullptr) {
    MoveNode(p);
    for (CurviElement_c* e : {m_before, m_after}) Finish(e);
    return;
  }
  // The element after a start node, or before an end node.
  const bool atStart = m_after != nullptr;
  ReleaseOneElement(atStart ? m_after : m_before, atStart, p);
}

// Works in a fixed order: the node is moved to p, then the string is merged or split, and last a
// node that was not merged may be placed on another string. AttachElement and MergeStrings compare
// node positions, so the move has to come first.
void MoveCurviTool_c::ReleaseOneElement(CurviElement_c* e, bool atStart, P p) {
  const double tol = m_tolerance;
  ArrayContainer_c* store = app().store;
  P q = p;
  if ((atStart ? e->CanSetStart(q, tol) : e->CanSetEnd(q, tol)) != 0) {
    q = p;
    if (atStart) e->TryMoveStart(q, tol);
    else e->TryMoveEnd(q, tol);
  }
  bool merged = false;
  // A merge is tried only for a free node and only if the mode allows it. The element's own string
  // is asked to close on itself, other strings to take it over if one of their ends is near p.
  if (m_oneSideOnly == 0 && s_adjustMode != 2) {
    for (CurviString_c* s : strings()) {
      CurviString_c* own = e->m_string;
      if (own == nullptr) break;
      if (s == own) {
        if (own->MergeStrings(own, tol) != 0) merged = true;
      } else if (hasElements(s) && s->IsNearStringEnd(p, tol) != 0) {
        if (s->MergeStrings(own, tol) != 0) merged = true;
      }
      if (merged) break;
    }
  } else if (CurviString_c* s = e->m_string) {
    // Read before RemoveElement, which resets m_closed when it opens the string.
    const bool closed = s->m_closed != 0;
    // Null means e was not in the string. The same string comes back if e was at an end or the
    // string was closed; otherwise a new string comes back that holds the elements after e.
    CurviString_c* r = s->RemoveElement(e);
    if (r != nullptr) {
      // RemoveElement leaves e->m_string set. Cleared, it lets Meets treat e as an element of no
      // string, and it shows below whether a string has taken e back.
      e->m_string = nullptr;
      if (r == s && !closed) {
        CurviString_c* string = store->NewCurviString();
        string->AddElement(e);
      } else {
        // The element stays with the side whose node was not dragged. Take an open string a, b, c:
        // removing b leaves a in s and c in r. If b's end was dragged, its start still meets a and
        // it goes back to s; if its start was dragged, its end still meets c and it goes to r. For
        // a closed string r and s are the same.
        CurviString_c* target = atStart ? r : s;
        target->AttachElement(e, tol);
        // Not taken back: the element keeps a string of its own rather than being lost.
        if (e->m_string == nullptr) store->NewCurviString()->AddElement(e);
      }
      // A string left without elements would shift the numbers of the strings after it.
      store->PurgeEmptyCurviStrings();
    }
  }
  if (!merged) {
    P hit;
    // The element's own string is skipped, as its nodes would otherwise be found as snap points
    // for themselves.
    if (snapNodeOntoString(e, atStart, p, e->m_string, hit, tol)) {
      if (atStart) e->TryMoveStart(hit, tol);
      else e->TryMoveEnd(hit, tol);
    }
  }
  Finish(e);
}

bool MoveCurviTool_c::RightMouseDown(float x, float y) {
  selectElementOrPolygon(x, y);
  return true;
}

void MoveCurviTool_c::OptionPanel() {
  if (!beginPanel("Adjust Curvilinear String Options", *this)) return;
  ImGui::RadioButton("Make (and keep) strings continuous (merge if able)", &s_adjustMode, 0);
  ImGui::RadioButton("Allow discontinuities in strings (merge if able)", &s_adjustMode, 1);
  ImGui::RadioButton("Allow discontinuities in strings (do not merge)", &s_adjustMode, 2);
  endPanel(*this);
}

// ---- AddCUTool_c ("+SD") -----------------------------------------------------------------------

AddCUTool_c::AddCUTool_c(Toolkit_c* toolkit) : Tool_c("+SD", toolkit) {
  m_tooltip = "Add a curvilinear String Data (SD) point\n - Right-click when active for dialog";
}

bool AddCUTool_c::GainCurToolFocus() {
  m_optionPanelOpen = showSetting(&OrvikView::ShowAddStringDataToolDialog);
  SetCurviToolFlags(true);
  return true;
}

bool AddCUTool_c::LoseCurToolFocus() {
  SetCurviToolFlags(false);
  return true;
}

bool AddCUTool_c::MouseDown(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return false;
  const P p(x, y);
  m_tolerance = ToolPickDistance();
  const double tol = m_tolerance;
  const int layer = currentLayer();
  CurviElement_c* element = nullptr;
  // The element must be found for the chosen type and the current layer; otherwise nothing is
  // created and the click counts as not handled.
  if (s->PickCurviElement(element, p, tol, m_type, layer, 1) == 0 || element == nullptr)
    return false;
  CurviString_c* string = element->m_string;
  // Counted before the new point is attached, so that a value above 0 means the string already had
  // points of this type in the layer.
  const int before = string != nullptr ? string->CountDataPointsOfType(m_type, layer) : 0;
  CU_c* point = CU_c::Create(m_type);
  if (point == nullptr) return false;
  point->m_layer = layer;
  // On a data point that lies on the element, else on a node, else where clicked.
  P at = p;
  CU_c* near = nullptr;
  P onElement;
  // A data point near the click may belong to another element, so its position is used only if it
  // also lies on the element picked.
  if (s->PickCurviDataPoint(near, p, tol) != 0 && near != nullptr &&
      element->IsNear(near->GetPosition(), onElement, tol)) {
    at = near->GetPosition();
  } else {
    P q;
    if (s->SnapToCurviNode(p, q, tol) != 0) at = q;
  }
  // The point and its element refer to each other, so both links are made here, after the position
  // is set.
  point->SetPosition(at);
  element->AttachDataPoint(point);
  point->SetElement(element);
  point->SetLabelNumber(element->DataPointCount());
  m_newPoint = point;
  if (m_type == kTypeQDrainCU && before > 0) {
    point->AddToPickList();
    ShowUserMessage(
        "This Qdrain data point is being added to an existing Qdrain string in this layer -- "
        "the discharge of the entire Qdrain will be set to this point's value.",
        "Information");
  }
  // Cancelled, the dialog takes the new point away again.
  DialogManager::SetupNewElementDialog(point);
  s->CheckCurviLimits(1);
  return true;
}

bool AddCUTool_c::RightMouseDown(float x, float y) {
  selectDataPointOrPolygon(x, y);
  return true;
}

void AddCUTool_c::OptionPanel() {
  if (!beginPanel("Add String Data Points (SDs)", *this)) return;
  ImGuiTextWithInt("All SDs will be added in Layer ", currentLayer());
  CUDefaultTable& d = CUDefaults;
  ImGui::PushItemWidth(ImGuiStandardWidth());
  // Applies to the next widget, the default width, and only when the window appears; done in each
  // frame it would hold the focus there.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::InputFloat("Default Width", &d.width, 0.0f, 0.0f, "%.3f");
  ImGui::Separator();
  // A radio button for a type, with the inputs of its defaults indented under it.
  const auto type = [&](const char* label, int id,
                        std::initializer_list<std::pair<const char*, float*>> inputs) {
    // Editing a default also selects its type, so the next click adds the kind of point whose
    // values were just entered. Types without defaults pass an empty list and show the button
    // only.
    if (ImGui::RadioButton(label, m_type == id)) m_type = id;
    if (inputs.size() == 0) return;
    ImGui::Indent();
    for (const auto& [name, value] : inputs) {
      // Names such as "Default Head" occur under several types. ImGui identifies widgets by label,
      // so the type's label is pushed to keep the inputs apart.
      ImGui::PushID(label);
      if (ImGui::InputFloat(name, value, 0.0f, 0.0f, "%.3f")) m_type = id;
      ImGui::PopID();
    }
    ImGui::Unindent();
  };
  // Where the "General" tab ends (every tab takes its height): written and read by this panel.
  static float s_tabEnd = 0.0f;
  if (ImGui::BeginTabBar("String Data Types")) {
    if (ImGui::BeginTabItem("General")) {
      type("Add Head-Specified SD Point", kTypeHeadCU, {{"Default Head", &d.head}});
      type("Add Given-Strength SD Point", kTypeGivenCU, {{"Default Strength", &d.givenStrength}});
      type("Add Left-Normal Discharge SD Point", kTypeLDisCU, {{"Default Discharge", &d.leftDischarge}});
      // Measured whenever the "General" tab is drawn and kept while another tab is shown.
      s_tabEnd = ImGui::GetCursorPosY();
      ImGui::Dummy(ImVec2(0.0f, 0.0f));
      ImGui::EndTabItem();
    }
    const auto pad = [] {
      // Moving the cursor alone does not extend the window's contents; the empty item after it
      // does. A tab longer than "General" is not cut, and until "General" has been drawn the value
      // is 0 and adds nothing.
      if (ImGui::GetCursorPosY() < s_tabEnd) ImGui::SetCursorPosY(s_tabEnd);
      ImGui::Dummy(ImVec2(0.0f, 0.0f));
    };
    if (ImGui::BeginTabItem("Walls")) {
      type("Add Leaky Wall SD Point", kTypeLeakyCU,
           {{"Default Resistance", &d.leakyResistance}, {"Default Porosity", &d.leakyPorosity}});
      type("Add Impermeable Wall SD Point", kTypeImpermCU, {});
      pad();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Cracks & Drains")) {
      type("Add Crack SD point", kTypeCrackCU,
           {{"Default Transmissivity", &d.crackTransmissivity},
            {"Default Porosity", &d.crackPorosity}});
      type("Add Drain SD point", kTypeDrainCU, {});
      type("Add Total Discharge-Specified Drain SD point", kTypeQDrainCU,
           {{"Default Total Discharge", &d.qdrainDischarge}});
      pad();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Leakage")) {
      type("Add Resistance SD point", kTypeResCU,
           {{"Default Head", &d.resistanceHead}, {"Default Resistance", &d.resistance}});
      pad();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("M-Res")) {
      type("Add Multi-Resistance SD point", kTypeMResCU,
           {{"Default Head", &d.mresHead},
            {"Default Separating Head", &d.mresSeparatingHead},
            {"Default Resistance1", &d.mresResistance1},
            {"Default Resistance2", &d.mresResistance2}});
      pad();
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  // Matches PushItemWidth above and has to come before endPanel ends the window.
  ImGui::PopItemWidth();
  endPanel(*this);
}

// ---- MoveCUTool_c ("SD") -----------------------------------------------------------------------

MoveCUTool_c::MoveCUTool_c(Toolkit_c* toolkit) : Tool_c("SD", toolkit) {
  m_tooltip = "Move a curvilinear String Data (SD) point";
}

bool MoveCUTool_c::GainCurToolFocus() {
  m_picked = nullptr;
  SetCurviToolFlags(true);
  return true;
}

bool MoveCUTool_c::LoseCurToolFocus() {
  SetCurviToolFlags(false);
  return true;
}

bool MoveCUTool_c::MouseDown(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return false;
  m_tolerance = ToolPickDistance();
  CU_c* point = m_picked;
  // A point without an element is refused here because MouseMoved and MouseUp use GetElement
  // without checking it.
  if (s->PickCurviDataPoint(point, P(x, y), m_tolerance) == 0 || point == nullptr ||
      point->GetElement() == nullptr) {
    m_picked = nullptr;
    return true;
  }
  m_picked = point;
  point->AddToPickList();
  return true;
}

bool MoveCUTool_c::MouseMoved(float x, float y, bool) {
  if (m_picked == nullptr) return true;
  m_tolerance = ToolPickDistance();
  P nearest;
  // The point is given the place that IsNear finds on its own element, not the pointer's position,
  // so it slides along the element.
  m_picked->GetElement()->IsNear(P(x, y), nearest, m_tolerance);
  m_picked->SetPosition(nearest);
  return true;
}

// The final place is chosen in order: another data point lying on the same element, then a
// curvilinear node near by, then the nearest place on the element. The first two let points
// coincide exactly instead of almost.
bool MoveCUTool_c::MouseUp(float x, float y) {
  ArrayContainer_c* s = store();
  if (m_picked == nullptr || s == nullptr) return true;
  m_tolerance = ToolPickDistance();
  const double tol = m_tolerance;
  CurviElement_c* element = m_picked->GetElement();
  P n;
  element->IsNear(P(x, y), n, tol);
  P target = n;
  CU_c* other = m_picked;
  P onElement;
  s->PickCurviDataPoint(other, n, tol);
  // The search answers the first point near n in string order, which may be the moved point
  // itself: then another point of its element near n.
  if (other == m_picked) {
    other = nullptr;
    for (CU_c* cu : element->CollectDataPointsNear(n, tol))
      if (cu != m_picked && other == nullptr) other = cu;
  }
  // The point found may belong to a different element, so it serves as target only if it lies on
  // this one too.
  if (other != nullptr && element->IsNear(other->GetPosition(), onElement, tol)) {
    target = other->GetPosition();
  } else {
    P q;
    // A node of another string may lie near the element: the point stays on its own element.
    if (s->SnapToCurviNode(n, q, tol) != 0) element->IsNear(q, target, tol);
  }
  m_picked->SetPosition(target);
  // The relative position is brought up to date before sorting, so that the element's points are
  // ordered with the new place and not the old one.
  element->UpdateRelativePosition(m_picked);
  element->SortDataPoints();
  m_picked->RemoveFromPickList();
  m_picked = nullptr;
  return true;
}

bool MoveCUTool_c::RightMouseDown(float x, float y) {
  selectDataPointOrPolygon(x, y);
  return true;
}

}  // namespace aem
