// Curvilinear strings: adding, inserting, removing and attaching elements, merging strings.
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/store/ArrayContainer.h"
#include "gui/curvi/CurviCommon.h"
#include "gui/curvi/CurviString.h"
#include "gui/app/GuiAssert.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"

namespace aem {

namespace {

using P = std::complex<double>;

constexpr double kEndTolerance = 1e-5;  // world units, whatever the view scale

bool near(const P& a, const P& b, double x) { return Element_c::IsWithinDistance(a, b, x) != 0; }

// e's node goes exactly onto the string's node q, so that the string stays continuous; when the
// node test had to move q onto the tip's line (the element was to become straight), the element
// is made straight by its tip instead. The curve follows its new nodes.
void joinNode(CurviElement_c* e, bool atStart, const P& q, const P& tested) {
  (atStart ? e->m_start : e->m_end) = q;
  if (tested != q) e->m_tip = 0.5 * (e->m_start + e->m_end);
  if (atStart) {
    if (e->m_pointsPlaced < 1) e->m_pointsPlaced = 1;
  } else {
    e->m_pointsPlaced = 3;
    e->m_drawable = 1;
  }
  e->SnapTipToChord();
  e->ComputeArc();
}

}  // namespace

void CurviString_c::AddElement(CurviElement_c* e) {
  m_elements.Append(e);
  e->m_string = this;
  LinkToOwner();
}

void CurviString_c::InsertElement(CurviElement_c* e, int i) {
  const int n = m_elements.Count();
  if (i < 0) i = 0;
  if (i >= n) {
    m_elements.Append(e);
  } else {
    m_elements.Append(m_elements[n - 1]);
    for (int j = n - 1; j > i; --j) m_elements[j] = m_elements[j - 1];
    m_elements[i] = e;
  }
  e->m_string = this;
  LinkToOwner();
}

CurviString_c* CurviString_c::RemoveElement(CurviElement_c* e) {
  const int j = IndexOf(e);
  if (j < 0) return nullptr;
  m_modified = 1;
  MarkModelDrawingChanged();
  const int n = m_elements.Count();
  if (j == 0 || j == n - 1) {
    m_elements.RemoveAt(j);
    m_closed = 0;
  } else if (m_closed == 0) {
    // The elements after e become a string of their own.
    CurviSetColor(kColorPicked);
    for (int i = j + 1; i < n; ++i) m_elements[i]->Draw();
    for (int i = j + 1; i < n; ++i) m_elements[i]->DrawHighlightedLocked();
    AEM_ASSERT(app().store != nullptr);
    CurviString_c* rest = app().store->NewCurviString();
    AEM_ASSERT(rest != nullptr);
    m_elements.RemoveAt(j);
    while (m_elements.Count() > j) {
      CurviElement_c* moved = m_elements[j];
      m_elements.RemoveAt(j);
      rest->AddElement(moved);
    }
    LinkToOwner();
    return rest;
  } else {
    // A closed string opens at e: it now runs from the element after e round to the one before.
    m_elements.RemoveAt(j);
    std::vector<CurviElement_c*> order;
    for (int i = j; i < n - 1; ++i) order.push_back(m_elements[i]);
    for (int i = 0; i < j; ++i) order.push_back(m_elements[i]);
    for (std::size_t i = 0; i < order.size(); ++i) m_elements[static_cast<int>(i)] = order[i];
    m_closed = 0;
  }
  LinkToOwner();
  return this;
}

int CurviString_c::SameTypes(CurviString_c* other) {
  if (other == nullptr) return 1;
  const int layers = app().values != nullptr ? app().values->INumOfLayers() : 1;
  for (int layer = 1; layer <= layers; ++layer) {
    const int mine = GetType(layer);
    const int theirs = other->GetType(layer);
    if (mine != 0 && theirs != 0 && mine != theirs) return 0;
  }
  return 1;
}

// e's node (start when atStart) meets k's start node or, failing that, its end node. A meeting
// counts only for an element of no string or a free end of e's own string.
CurviString_c::Meet CurviString_c::Meets(CurviElement_c* e, bool atStart, CurviElement_c* k,
                                         double x) {
  const P& node = atStart ? e->m_start : e->m_end;
  if (e->m_string != nullptr && e->m_string->IsAtStringEnd(node) == 0) return Meet::None;
  if (near(node, k->m_start, x)) return Meet::Start;
  if (near(node, k->m_end, x)) return Meet::End;
  return Meet::None;
}

int CurviString_c::AttachElement(CurviElement_c* e, double x) {
  if (m_elements.Count() == 0) {
    AddElement(e);
    return 1;
  }
  bool attached = false;
  // Append at the end.
  if (m_closed == 0) {
    CurviElement_c* k = m_elements[m_elements.Count() - 1];
    bool atStart = true;
    Meet meet = Meets(e, true, k, x);
    if (meet == Meet::None) {
      atStart = false;
      meet = Meets(e, false, k, x);
    }
    if (meet == Meet::End) {
      const P q = k->m_end;
      P tested = q;
      if ((atStart ? e->CanSetStart(tested, x) : e->CanSetEnd(tested, x)) == 0) return 0;
      joinNode(e, atStart, q, tested);
      if (SameTypes(e->m_string) == 0) return 0;
      if (!atStart) e->Reverse();
      AddElement(e);
      attached = true;
    }
  }
  // Prepend at the start, or close the string.
  if (m_closed == 0) {
    const int untilNow = attached ? 1 : 0;
    CurviElement_c* f = m_elements[0];
    bool atStart = true;
    Meet meet = Meets(e, true, f, x);
    if (meet == Meet::None) {
      atStart = false;
      meet = Meets(e, false, f, x);
    }
    if (meet == Meet::Start) {
      const P q = f->m_start;
      P tested = q;
      if ((atStart ? e->CanSetStart(tested, x) : e->CanSetEnd(tested, x)) == 0) return untilNow;
      joinNode(e, atStart, q, tested);
      if (SameTypes(e->m_string) == 0) return untilNow;
      if (attached) {
        m_closed = 1;
      } else {
        if (atStart) e->Reverse();
        InsertElement(e, 0);
      }
      return 1;
    }
  }
  if (attached) return 1;
  return SnapElement(e, x);
}

int CurviString_c::SnapElement(CurviElement_c* e, double x) {
  P q;
  if (FindSnapPoint(e->m_start, q, x) != 0) {
    if (e->CanSetStart(q, x) != 0) {
      e->TryMoveStart(q, x);
      return 0;
    }
  } else if (FindSnapPoint(e->m_end, q, x) != 0) {
    if (e->CanSetEnd(q, x) != 0) {
      e->TryMoveEnd(q, x);
      return 0;
    }
  } else {
    return 0;
  }
  CurviSetColor(kColorPicked);
  e->DrawLocked();
  ShowUserMessage("Could not attach curvilinear element to string. Adjust the element and try again.",
                  "Error");
  return 0;
}

int CurviString_c::MergeStrings(CurviString_c* other, double x) {
  if (other == this) {
    if (m_elements.Count() == 0) return 0;
    CurviElement_c* last = m_elements[m_elements.Count() - 1];
    RemoveElement(last);
    if (AttachElement(last, x) == 0) AddElement(last);
    return m_closed != 0 ? 1 : 0;
  }
  if (other == nullptr || other->Count() == 0) return 0;
  // The other string's elements follow one by one from the end that attached; one that does not
  // attach is left out of both strings and destroyed.
  const auto follow = [&](bool fromEnd) {
    while (other->Count() > 0) {
      CurviElement_c* done = other->Element(fromEnd ? other->Count() - 1 : 0);
      other->RemoveElement(done);
      if (done->m_string == other) delete done;
      if (other->Count() == 0) break;
      CurviElement_c* next = other->Element(fromEnd ? other->Count() - 1 : 0);
      AttachElement(next, x);
    }
  };
  if (AttachElement(other->Element(other->Count() - 1), x) != 0) {
    follow(true);
  } else {
    if (other->Count() < 2) return 0;
    if (AttachElement(other->Element(0), x) == 0) return 0;
    follow(false);
  }
  ArrayContainer_c* store = app().store;
  if (store != nullptr) {
    SetKeyAndRelink(store->MakeMergedStringKey(GetKey(), other->GetKey()).c_str());
    store->PurgeEmptyCurviStrings();
  }
  return 1;
}

int CurviString_c::FindJoinNode(const P& p, P& node, P& tip, double x) {
  const int n = m_elements.Count();
  if (n == 0) return 1;
  if (m_closed != 0) return 0;
  CurviElement_c* last = m_elements[n - 1];
  if (near(p, last->m_end, x)) {
    node = last->m_end;
    tip = last->m_tip;
    return 1;
  }
  CurviElement_c* first = m_elements[0];
  if (near(p, first->m_start, x)) {
    node = first->m_start;
    tip = first->m_tip;
    return 1;
  }
  return 0;
}

int CurviString_c::FindSnapPoint(const P& p, P& q, double x) {
  // An empty string has no point to snap to.
  if (m_elements.Count() == 0) return 0;
  P tip;
  if (FindJoinNode(p, q, tip, x) != 0) return 1;
  if (near(p, m_elements[0]->m_start, x)) {
    q = m_elements[0]->m_start;
    return 1;
  }
  for (int i = 0; i < m_elements.Count(); ++i)
    if (near(p, m_elements[i]->m_end, x)) {
      q = m_elements[i]->m_end;
      return 1;
    }
  for (int i = 0; i < m_elements.Count(); ++i) {
    P nearest;
    if (m_elements[i]->IsNear(p, nearest, x)) {
      q = nearest;
      return 1;
    }
  }
  return 0;
}

int CurviString_c::IsAtStringEnd(const P& p) {
  const int n = m_elements.Count();
  if (n == 0) return 0;
  return near(p, m_elements[0]->m_start, kEndTolerance) ||
                 near(p, m_elements[n - 1]->m_end, kEndTolerance)
             ? 1
             : 0;
}

void CurviString_c::SetKeyAndRelink(const char* key) {
  SetKey(key);
  AEMObject_c::RemoveFromPickList();
  ReportModified();
  LinkToOwner();
}

}  // namespace aem
