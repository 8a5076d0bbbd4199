// Curvilinear strings: what lies near a point (elements, nodes, middle points, data points, the
// free and the selected ends), the selection edits, and the tests against a polygon.
#include <algorithm>
#include <cmath>

#include "gui/store/ArrayContainer.h"
#include "gui/curvi/CurviCommon.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

using P = std::complex<double>;

// Passed to IsNearNode and IsNearSide, so a point just outside the boundary still counts as
// touching.
constexpr double kOnPolygon = 0.001;     // world units: a point on a polygon's node or side
constexpr double kInsideSpacing = 10.0;  // world units between the samples of a curve
// Caps the work per half: a half whose node is more than 3000 units from the middle gets samples
// wider apart than kInsideSpacing.
constexpr int kMaxInsideSteps = 300;

bool near(const P& a, const P& b, double x) { return Element_c::IsWithinDistance(a, b, x) != 0; }

// For callers that need the yes or no alone; the nearest point IsNear finds is dropped.
bool elementNear(CurviElement_c* e, const P& p, double x) {
  P nearest;
  return e->IsNear(p, nearest, x);
}

bool onLayer(CU_c* point, int layer) { return point->GetLayer() == layer; }

// Works on its own copy of the list and keeps the order; the points dropped from it are not
// deleted.
std::vector<CU_c*> selectedOnly(std::vector<CU_c*> points) {
  points.erase(std::remove_if(points.begin(), points.end(),
                              [](CU_c* point) { return point->IsSelected() == 0; }),
               points.end());
  return points;
}

// A point touches the polygon: inside, or on a side, or (when nodes count) on a node.
bool touches(PolygonBase_c* polygon, const P& p, bool nodes) {
  if (polygon->IsInsideByCore(p) != 0) return true;
  if (nodes && polygon->IsNearNode(p, kOnPolygon) != 0) return true;
  return polygon->IsNearSide(p, kOnPolygon) != 0;
}

// The samples of a curved element from its middle point on to each node (about every 10 world
// units, closer near a node, at most 300 per half) inside the polygon: whether every one is
// (every) or whether any one is.
bool curveSamples(CurviElement_c* e, PolygonBase_c* polygon, bool every) {
  // Position along the curve is a local coordinate running from -1 at the start node to 1 at the
  // end node; s is where the middle point falls on it.
  const double s = e->ToArcLocal(e->ArcMidPoint()).real();
  for (const double node : {-1.0, 1.0}) {
    // The straight distance from the middle point to the node stands for the length of this half.
    double h = std::abs((node < 0.0 ? e->m_start : e->m_end) - e->ArcPoint(s));
    // When the middle point sits close to a node in local terms, the steps are made finer: at node
    // * s = 0.9 the factor is about 3.16, so there are about three times as many. Beyond 1 the
    // logarithm turns positive, h negative, and the half is skipped below.
    if (node * s > 0.7) h *= -1.0 / (3.0 * std::log(node * s));
    // The count may be fractional. With h = 25 and s = 0 it is 2.5, the step towards the end node
    // is 0.4, and the samples fall at 0.4 and 0.8; 1.2 ends the loop. Below one step the half has
    // no sample, so callers test the nodes and the middle point themselves.
    const double steps = std::min(static_cast<double>(kMaxInsideSteps), h / kInsideSpacing);
    if (!(steps > 0.0)) continue;
    const double step = (node - s) / steps;
    double c = s;
    // Counted, so that a not-a-number curve ends too.
    for (int k = 0; k <= kMaxInsideSteps; ++k) {
      c += step;
      if (!(node * c <= 1.0)) break;
      // One sample settles it: the first outside makes "every" false, the first inside makes "any"
      // true.
      if ((polygon->IsInsideByCore(e->ArcPoint(c)) != 0) != every) return !every;
    }
  }
  // No sample decided the matter, which also holds when there were none: true for "every", false
  // for "any".
  return every;
}

}  // namespace

// ---- one element ---------------------------------------------------------------------------

int CurviElement_c::IsNearMidPoint(const P& p, double x) {
  // A straight element is picked by its tip, a curved one by the middle of its arc.
  return near(p, IsStraight() ? m_tip : ArcMidPoint(), x) ? 1 : 0;
}

// Searches the current layer alone and returns null when nothing is near.
CU_c* CurviElement_c::FindDataPointNear(const P& p, double x) {
  const int layer = CurviCurrentLayer();
  // Two passes, so that a selected point wins over an unselected one stored before it. The loop
  // variable hides the selectedOnly() helper inside the loop.
  for (const bool selectedOnly : {true, false})
    for (int i = 0; i < m_dataPoints.Count(); ++i) {
      CU_c* point = m_dataPoints[i];
      if (selectedOnly && point->IsSelected() == 0) continue;
      if (onLayer(point, layer) && point->IsNear(p, x) != 0) return point;
    }
  return nullptr;
}

std::vector<CU_c*> CurviElement_c::CollectDataPointsNear(const P& p, double x) {
  const int layer = CurviCurrentLayer();
  std::vector<CU_c*> points;
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (onLayer(m_dataPoints[i], layer) && m_dataPoints[i]->IsNear(p, x) != 0)
      points.push_back(m_dataPoints[i]);
  return points;
}

// Unlike FindDataPointNear, this does not fall back to unselected points; the list is then empty.
std::vector<CU_c*> CurviElement_c::CollectSelectedDataPointsNear(const P& p, double x) {
  return selectedOnly(CollectDataPointsNear(p, x));
}

// Points lying on top of one another in the current layer open one dialog after another. The loop
// walks a collected list, not m_dataPoints itself.
int CurviElement_c::OpenDataPointPropertiesNear(const P& p, double x) {
  int opened = 0;
  for (CU_c* point : CollectDataPointsNear(p, x)) {
    point->OpenPropertiesDialog();
    opened = 1;
  }
  return opened;
}

// Covers all layers, not just the current one. The test matters because toggling an unselected
// point would select it.
void CurviElement_c::DeselectDataPoints() {
  for (int i = 0; i < m_dataPoints.Count(); ++i)
    if (m_dataPoints[i]->IsSelected() != 0) m_dataPoints[i]->ToggleSelected();
}

// A straight element answers as its segment; a curved one needs its nodes, its middle point
// and every sample of its curve to touch the polygon.
int CurviElement_c::IsInsidePolygon(PolygonBase_c* polygon) {
  if (polygon == nullptr) return 0;
  if (IsStraight()) return Segment_c(m_start, m_end).IsInsidePolygon(polygon);
  // The nodes may rest on a polygon node or side; the middle point gets no allowance for polygon
  // nodes.
  if (!touches(polygon, m_start, true) || !touches(polygon, m_end, true) ||
      !touches(polygon, ArcMidPoint(), false))
    return 0;
  return curveSamples(this, polygon, true) ? 1 : 0;
}

// One touching point is enough, so an element wholly inside counts as well. The nodes and middle
// point are tried first, and the curve is sampled when none of them touches.
int CurviElement_c::IntersectsPolygon(PolygonBase_c* polygon) {
  if (polygon == nullptr) return 0;
  if (IsStraight()) return Segment_c(m_start, m_end).TouchesPolygon(polygon);
  if (touches(polygon, m_start, true) || touches(polygon, m_end, true) ||
      touches(polygon, ArcMidPoint(), false))
    return 1;
  return curveSamples(this, polygon, false) ? 1 : 0;
}

// ---- a string ------------------------------------------------------------------------------

int CurviString_c::FindElementNear(const P& p, CurviElement_c*& e, double x) {
  // Selected elements are tried first, which lets the user choose between elements that meet or
  // cross at p. On a miss e is set to null.
  for (const bool selectedOnly : {true, false})
    for (int i = 0; i < m_elements.Count(); ++i) {
      CurviElement_c* k = m_elements[i];
      if (selectedOnly && k->IsSelected() == 0) continue;
      if (elementNear(k, p, x)) {
        e = k;
        return 1;
      }
    }
  e = nullptr;
  return 0;
}

CU_c* CurviString_c::FindDataPointNear(const P& p, double x) {
  // The element's selection outranks the point's: an unselected point on a selected element is
  // returned before a selected point on an unselected one.
  for (const bool selectedOnly : {true, false})
    for (int i = 0; i < m_elements.Count(); ++i) {
      CurviElement_c* e = m_elements[i];
      if (selectedOnly && e->IsSelected() == 0) continue;
      // A near element without a matching point does not end the search, since the point may
      // belong to its neighbour at a shared node.
      if (!elementNear(e, p, x)) continue;
      if (CU_c* point = e->FindDataPointNear(p, x)) return point;
    }
  return nullptr;
}

// Gathers from all the elements near p, in string order, with the current layer's points alone.
std::vector<CU_c*> CurviString_c::CollectDataPointsNear(const P& p, double x) {
  std::vector<CU_c*> points;
  for (int i = 0; i < m_elements.Count(); ++i)
    if (elementNear(m_elements[i], p, x)) {
      const std::vector<CU_c*> more = m_elements[i]->CollectDataPointsNear(p, x);
      points.insert(points.end(), more.begin(), more.end());
    }
  return points;
}

std::vector<CU_c*> CurviString_c::CollectSelectedDataPointsNear(const P& p, double x) {
  return selectedOnly(CollectDataPointsNear(p, x));
}

// Toggles a single point, the first stored one near p, with no preference for selected points. It
// is redrawn after the toggle, so the drawing sees the new state.
int CurviString_c::ToggleDataPointAt(const P& p, double x) {
  for (int i = 0; i < m_elements.Count(); ++i) {
    if (!elementNear(m_elements[i], p, x)) continue;
    const std::vector<CU_c*> points = m_elements[i]->CollectDataPointsNear(p, x);
    if (points.empty()) continue;
    points.front()->ToggleSelected();
    points.front()->DrawHighlightedLocked();
    return 1;
  }
  return 0;
}

// One element changes per call: at a node shared by elements 0 and 1, element 0 is toggled
// whatever its selection.
int CurviString_c::ToggleElementAt(const P& p, double x) {
  for (int i = 0; i < m_elements.Count(); ++i) {
    CurviElement_c* e = m_elements[i];
    if (!elementNear(e, p, x)) continue;
    e->ToggleSelected();
    e->DrawHighlightedLocked();
    return 1;
  }
  return 0;
}

// Unselected elements are passed over, and the loop goes on after a hit, so several selected
// elements can open their dialogs.
int CurviString_c::OpenDataPointPropertiesNear(const P& p, double x) {
  int opened = 0;
  for (int i = 0; i < m_elements.Count(); ++i) {
    CurviElement_c* e = m_elements[i];
    if (e->IsSelected() != 0 && elementNear(e, p, x) && e->OpenDataPointPropertiesNear(p, x) != 0)
      opened = 1;
  }
  return opened;
}

int CurviString_c::IsNearAnyElement(const P& p, double x) {
  for (int i = 0; i < m_elements.Count(); ++i)
    if (elementNear(m_elements[i], p, x)) return 1;
  return 0;
}

// Gives the same answer as IsNearAnyElement, but calls IsNear on all the elements instead of
// stopping at the first hit.
int CurviString_c::AnyElementNear(const P& p, double x) {
  int any = 0;
  for (int i = 0; i < m_elements.Count(); ++i)
    if (elementNear(m_elements[i], p, x)) any = 1;
  return any;
}

int CurviString_c::FindElementByMidPoint(const P& p, double x, CurviElement_c*& prev,
                                         CurviElement_c*& e, CurviElement_c*& next) {
  const int n = m_elements.Count();
  for (int i = 0; i < n; ++i) {
    if (m_elements[i]->IsNearMidPoint(p, x) == 0) continue;
    e = m_elements[i];
    // Neighbours wrap round in a closed string: for element 0 of 4, prev is element 3. In an open
    // string the missing neighbour is null, and a closed string of one element is its own
    // neighbour. On a miss the outputs keep their old values.
    prev = i > 0 ? m_elements[i - 1] : m_closed != 0 ? m_elements[n - 1] : nullptr;
    next = i + 1 < n ? m_elements[i + 1] : m_closed != 0 ? m_elements[0] : nullptr;
    return 1;
  }
  return 0;
}

int CurviString_c::FindNodeNear(const P& p, P& node, double x) {
  CurviElement_c* before = nullptr;
  CurviElement_c* after = nullptr;
  return FindNodeWithNeighbours(p, node, before, after, x);
}

int CurviString_c::FindNodeWithNeighbours(const P& p, P& node, CurviElement_c*& before,
                                          CurviElement_c*& after, double x) {
  const int n = m_elements.Count();
  // A shared node gives the same pair whichever element finds it: between elements 0 and 1, the
  // end of 0 or the start of 1 both yield before = 0 and after = 1.
  for (const bool selectedOnly : {true, false})
    for (int i = 0; i < n; ++i) {
      CurviElement_c* e = m_elements[i];
      if (selectedOnly && e->IsSelected() == 0) continue;
      // The start is tested before the end, so it wins when an element is so short that both lie
      // within x.
      if (near(p, e->m_start, x)) {
        node = e->m_start;
        after = e;
        before = i > 0 ? m_elements[i - 1] : m_closed != 0 ? m_elements[n - 1] : nullptr;
        return 1;
      }
      if (near(p, e->m_end, x)) {
        node = e->m_end;
        before = e;
        after = i + 1 < n ? m_elements[i + 1] : m_closed != 0 ? m_elements[0] : nullptr;
        return 1;
      }
    }
  return 0;
}

int CurviString_c::IsNearStringEnd(const P& p, double x) {
  const int n = m_elements.Count();
  if (n == 0) return 0;
  // Tested first, so that in a string of one element the start counts as an end and does not fall
  // to the interior test below.
  if (near(p, m_elements[0]->m_start, x)) return 1;
  // An interior node: the last element's start wins over its end.
  if (near(p, m_elements[n - 1]->m_start, x)) return 0;
  return near(p, m_elements[n - 1]->m_end, x) ? 1 : 0;
}

// Compares both nodes of e with both nodes of the last and first elements when those are selected,
// so the inner node of an end element counts too. If e is itself a selected end element the answer
// is 1.
int CurviString_c::TouchesSelectedEnd(CurviElement_c* e, double x) {
  const int n = m_elements.Count();
  if (n == 0 || e == nullptr) return 0;
  for (CurviElement_c* end : {m_elements[n - 1], m_elements[0]}) {
    if (end->IsSelected() == 0) continue;
    for (const P& a : {e->m_start, e->m_end})
      for (const P& b : {end->m_start, end->m_end})
        if (near(a, b, x)) return 1;
  }
  return 0;
}

// The same rule for a point: either node of a selected first or last element will do, not just the
// free end.
int CurviString_c::IsNearSelectedEnd(const P& p, double x) {
  const int n = m_elements.Count();
  if (n == 0) return 0;
  for (CurviElement_c* end : {m_elements[n - 1], m_elements[0]})
    if (end->IsSelected() != 0 && (near(p, end->m_start, x) || near(p, end->m_end, x))) return 1;
  return 0;
}

// Elements must be selected whatever the layer, but data points of other layers are ignored. A
// string without elements answers 1.
int CurviString_c::IsFullySelectedInLayer(int layer) {
  for (int i = 0; i < m_elements.Count(); ++i) {
    CurviElement_c* e = m_elements[i];
    if (e->IsSelected() == 0) return 0;
    for (int j = 0; j < e->DataPointCount(); ++j)
      if (onLayer(e->DataPoint(j), layer) && e->DataPoint(j)->IsSelected() == 0) return 0;
  }
  return 1;
}

void CurviString_c::ClearSelection() {
  for (int i = 0; i < m_elements.Count(); ++i) {
    CurviElement_c* e = m_elements[i];
    // Points carry their own selection, so they are cleared on unselected elements too.
    e->DeselectDataPoints();
    if (e->IsSelected() != 0) e->ToggleSelected();
  }
}

void CurviString_c::DeleteSelectedDataPoints() {
  for (int i = 0; i < m_elements.Count(); ++i) {
    InfArray<CU_c*>& points = m_elements[i]->m_dataPoints;
    // Runs backwards because a removal shifts the later points down: after taking out index 2 of
    // 5, the old 3 and 4 become 2 and 3, which were already visited or removed.
    for (int j = points.Count() - 1; j >= 0; --j) {
      CU_c* point = points[j];
      if (point->IsSelected() == 0) continue;
      points.RemoveAt(j);
      // The point is out of the array and its link to the element is cut before it is deleted, so
      // neither side still refers to the other.
      point->m_element = nullptr;
      delete point;
    }
  }
}

void CurviString_c::DeleteSelectedElements() {
  const auto anySelected = [this] {
    for (int i = 0; i < m_elements.Count(); ++i)
      if (m_elements[i]->IsSelected() != 0) return true;
    return false;
  };
  // A closed string opens at its first removal and turns round, so the walk is repeated until
  // no selected element is left; every walk removes at least one.
  while (m_elements.Count() > 0 && anySelected()) {
    for (int i = m_elements.Count() - 1; i >= 0; --i) {
      // RemoveElement may have changed the order and the count during this walk, so the index is
      // checked again; an element missed this way is caught by the next walk.
      if (i >= m_elements.Count()) continue;
      CurviElement_c* e = m_elements[i];
      if (e->IsSelected() == 0) continue;
      RemoveElement(e);
      delete e;
      // Run after each removal, so the links are renewed before the walk touches the next element.
      LinkToOwner();
    }
  }
}

}  // namespace aem
