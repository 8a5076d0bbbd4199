/*
 * Turns mouse events into edits of the store's polygons, one tool adding nodes to a new polygon
 * and the other dragging nodes and sides of existing ones. A drag runs from MouseDown, which
 * records hits as store index plus node or side index, through MouseMoved, which moves the
 * recorded nodes together, to MouseUp, which removes, snaps and hands over the result. Those
 * indices hold only while the node order stands, so an insertion or removal has to renumber the
 * hits after it. Both tools try selected objects before the rest, and a failed move returns the
 * nodes to m_lastGood.
 */
#include "gui/polygon/PolygonTools.h"

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/doublet/Doublet.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

ArrayContainer_c* store() { return app().store; }

// The store's polygons, or its selected ones, in order.
std::vector<Polygon_c*> polygonsOf(bool selectedOnly) {
  std::vector<Polygon_c*> list;
  ArrayContainer_c* s = store();
  // Without a store the list is empty, so the callers' loops do nothing.
  if (s == nullptr) return list;
  if (selectedOnly) {
    const ListRef selected = s->Selected(ArrayContainer_c::kPolygon);
    for (int i = 0; i < selected.Count(); ++i) list.push_back(static_cast<Polygon_c*>(selected[i]));
  } else {
    for (int i = 0; i < s->PolygonCount(); ++i) list.push_back(s->PolygonAt(i));
  }
  return list;
}

// Onto the segment of a doublet of the current layer (the selected ones only).
bool snapToDoublets(std::complex<double>& z, double t, bool selectedOnly) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return false;
  // Layer 1 stands in while there are no values to ask.
  const int layer = app().values != nullptr ? app().values->Layer() : 1;
  InfArray<AEMObject_c*>& doublets = s->Doublets();
  for (int i = 0; i < doublets.Count(); ++i) {
    AEMObject_c* d = doublets[i];
    auto* e = dynamic_cast<Element_c*>(d);
    if (e == nullptr || e->GetLayer() != layer) continue;
    if (selectedOnly && d->IsSelected() == 0) continue;
    Segment_c* segment = DoubletSegment(d);
    if (segment == nullptr) continue;
    std::complex<double> nearest;
    double dist = 0.0;
    // The first doublet within t in store order wins, even if a later one is nearer. z changes
    // only on a hit, so a failed call can be followed by another with the same point.
    if (CORElfsegnear(z, segment->m_start, segment->m_end, nearest, dist, t) != 0) {
      z = nearest;
      return true;
    }
  }
  return false;
}

// Snaps onto the nodes, else the sides, of the polygons, each seeing the point already snapped.
bool snapToPolygons(std::complex<double>& z, double t, bool selectedOnly) {
  const std::vector<Polygon_c*> polygons = polygonsOf(selectedOnly);
  bool moved = false;
  // The compound assignment still calls SnapToNode after an earlier hit, which a short-circuiting
  // || would not. Nodes go before sides so that a corner wins over the sides meeting there.
  for (Polygon_c* p : polygons) moved |= p->SnapToNode(z, t) != 0;
  if (moved) return true;
  for (Polygon_c* p : polygons) moved |= p->SnapToSide(z, t) != 0;
  return moved;
}

}  // namespace

// ---- NewPolygonTool_c -----------------------------------------------------------------------

NewPolygonTool_c::NewPolygonTool_c(Toolkit_c* toolkit) : Tool_c("+P", toolkit) {
  m_tooltip = "Create a new polygon";
}

// Each click adds one node to the polygon held in the slot just past the counted ones; the click
// that closes the ring also completes the polygon. False means that there is no store, no room for
// another polygon, or that the node was refused.
bool NewPolygonTool_c::MouseDown(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return false;
  m_tolerance = ToolPickDistance();
  const double t = m_tolerance;
  if (s->CanAddPolygon(1) == 0) return false;
  const int slot = s->PolygonCount();
  // With 3 polygons the slot is 3. The first click creates the empty polygon there, and later
  // clicks find it again while the count stays 3.
  if (s->PolygonAt(slot) == nullptr) {
    s->CreateEmptyPolygons(slot, slot);
    m_polygon = s->PolygonAt(slot);
    m_polygon->AddToPickList();
  }
  m_polygon = s->PolygonAt(slot);
  std::complex<double> z(x, y);
  // The first snap that succeeds ends the chain: selected polygons, all polygons, selected
  // doublets, and last all doublets. A point near none of them is used as clicked.
  if (!snapToPolygons(z, t, true) && !snapToPolygons(z, t, false) &&
      !snapToDoublets(z, t, true))
    snapToDoublets(z, t, false);
  if (m_polygon->AddNodeWhileDrawing(z, t) == 0) {
    m_rubberBand = false;
    return false;
  }
  m_lastNode = z;
  m_rubberBand = true;
  if (m_polygon->IsClosed() == 0) return true;
  s->CompleteDrawnPolygon();
  m_rubberBand = false;
  Polygon_c* done = m_polygon;
  // The member is cleared once the ring is complete; the local pointer carries the polygon through
  // the remaining steps.
  m_polygon = nullptr;
  done->SetKey(s->MakeUniquePolygonKey().c_str());
  done->RemoveFromPickList();
  done->ReportModified();
  done->LinkToOwner();
  return true;
}

bool NewPolygonTool_c::MouseMoved(float x, float y, bool) {
  // Recorded with or without a drawing under way, so the rubber band has a current end point as
  // soon as a node is placed.
  m_pointer = {x, y};
  return true;
}

bool NewPolygonTool_c::RightMouseDown(float x, float y) {
  if (store() != nullptr) store()->PickPolygonAt({x, y});
  return true;
}

void NewPolygonTool_c::DrawOverlay() {
  GraphicsWindow* g = app().graphics;
  if (!m_rubberBand || g == nullptr) return;
  g->SetDrawLevel(kLevelPicked);
  g->SetColorByType(kColorPicked);
  Geometry_c::DrawLine(m_lastNode, m_pointer);
  // The level goes back to the elements so that later drawing does not land on the picked level.
  // The early return above comes before any level change and has nothing to restore.
  g->SetDrawLevel(kLevelElements);
}

// ---- PolygonJointTool_c ---------------------------------------------------------------------

PolygonJointTool_c::PolygonJointTool_c(Toolkit_c* toolkit) : Tool_c("P", toolkit) {
  m_tooltip = "Edit a polygon\n - Drag side to add node\n - Join nodes to delete";
}

// Only the counts are reset. Old entries stay in the arrays but are not read, because the loops
// over them stop at the counts.
void PolygonJointTool_c::ClearDrag() {
  m_nodeCount = 0;
  m_sideCount = 0;
  m_dragActive = false;
}

bool PolygonJointTool_c::GainCurToolFocus() {
  ClearDrag();
  return true;
}

bool PolygonJointTool_c::LoseCurToolFocus() {
  // The nodes already stand at the last accepted position, so nothing is moved here. FinishDrag
  // needs the hits and therefore runs before they are cleared; without a store they are just
  // dropped.
  if (m_dragActive && store() != nullptr) FinishDrag();
  ClearDrag();
  return true;
}

bool PolygonJointTool_c::RightMouseDown(float x, float y) {
  if (store() != nullptr) store()->PickPolygonAt({x, y});
  return true;
}

// Looks at grabbed nodes only: a polygon with just a pending side does not count as dragged.
bool PolygonJointTool_c::IsDraggedPolygon(int polygon) const {
  for (int i = 0; i < m_nodeCount; ++i)
    if (m_nodes[i].polygon == polygon) return true;
  return false;
}

bool PolygonJointTool_c::GrabNodes(const std::complex<double>& z, bool selectedOnly) {
  bool found = false;
  for (Polygon_c* p : polygonsOf(selectedOnly)) {
    std::complex<double> at;
    int index = -1;
    if (p->FindNearNode(z, at, index, m_tolerance) == 0) continue;
    // Set before the trial move, so a near node that has to stay put still counts as found and
    // keeps the caller from trying the sides. True can therefore go with no recorded node.
    found = true;
    const std::complex<double> was = p->GetNode(index);
    // The node is moved first and judged after, since both checks look at the polygon as it
    // stands. A failure puts the old position back.
    p->SetNodePosition(index, z);
    if (p->IsSelfIntersecting() != 0 || p->CheckElementsInside(0) == 0) {
      p->SetNodePosition(index, was);
      continue;
    }
    if (m_nodeCount < kMaxHits) m_nodes[m_nodeCount++] = {store()->IndexOfPolygon(p), index};
  }
  return found;
}

// One refused side cancels the whole grab. MouseDown calls this only after GrabNodes found
// nothing, so no node has been moved that would need restoring.
int PolygonJointTool_c::GrabSides(const std::complex<double>& z, bool selectedOnly) {
  bool found = false;
  for (Polygon_c* p : polygonsOf(selectedOnly)) {
    std::complex<double> nearest;
    int side = 0;
    if (p->IsNearSide(z, nearest, m_tolerance, side) == 0) continue;
    found = true;
    if (p->CanInsertNode(z, side) == 0) {
      ClearDrag();
      return -1;
    }
    if (m_sideCount < kMaxHits) m_sides[m_sideCount++] = {store()->IndexOfPolygon(p), side};
  }
  return found ? 1 : 0;
}

bool PolygonJointTool_c::MouseDown(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return false;
  m_tolerance = ToolPickDistance();
  ClearDrag();
  const int slot = s->PolygonCount();
  if (s->PolygonAt(slot) == nullptr) s->CreateEmptyPolygons(slot, slot);
  const std::complex<double> z(x, y);
  // The order is selected nodes, selected sides, any nodes, any sides. A selected polygon's side
  // thus wins over a closer node of an unselected one.
  if (!GrabNodes(z, true)) {
    const int sides = GrabSides(z, true);
    if (sides < 0) return false;
    if (sides == 0 && !GrabNodes(z, false) && GrabSides(z, false) < 0) return false;
  }
  m_lastGood = z;
  // The drag starts even when nothing was hit; MouseUp then finds no nodes and treats the click as
  // a selection.
  m_dragActive = true;
  return true;
}

// Stops at the first failure with that node and the earlier ones already at z and the later ones
// not yet moved. After false the caller has to bring them all back, through MoveDraggedBack or
// AbandonDrag.
bool PolygonJointTool_c::MoveDraggedTo(const std::complex<double>& z, bool show,
                                       bool askRemoval) {
  ArrayContainer_c* s = store();
  for (int i = 0; i < m_nodeCount; ++i) {
    Polygon_c* p = s->PolygonAt(m_nodes[i].polygon);
    p->SetNodePosition(m_nodes[i].index, z);
    // An outline that would cross itself is refused with the place where it crosses, in a box
    // that does not wait: the drag's own events (the button's release) go on to the tool.
    std::complex<double> at;
    if (p->FindSelfCrossing(at) != 0) {
      if (show) ShowUserMessage(p->SelfCrossingText(at), "Error", false, false);
      return false;
    }
    if (p->CheckElementsInside(show ? 1 : 0) == 0) return false;
    if (askRemoval && p->CanRemoveNode(m_tolerance, m_nodes[i].index, z) == 0) return false;
  }
  return true;
}

// One position serves all nodes, because a grab gathers them on the clicked point and they travel
// together from there.
void PolygonJointTool_c::MoveDraggedBack() {
  for (int i = 0; i < m_nodeCount; ++i)
    store()->PolygonAt(m_nodes[i].polygon)->SetNodePosition(m_nodes[i].index, m_lastGood);
}

// The crossing test can be waived for a drop onto a node of a dragged polygon, where two nodes of
// one ring coincide. The check of the elements inside applies either way.
bool PolygonJointTool_c::RingsSound(bool toleratesCrossing) {
  for (int i = 0; i < m_nodeCount; ++i) {
    Polygon_c* p = store()->PolygonAt(m_nodes[i].polygon);
    if ((!toleratesCrossing && p->IsSelfIntersecting() != 0) || p->CheckElementsInside(0) == 0)
      return false;
  }
  return true;
}

void PolygonJointTool_c::RunFamilyChecks() {
  ArrayContainer_c* s = store();
  s->CheckVarelAquitardDefaults(1);
  s->CheckOrphanDoublets(0);
  DropStaleAutoDoublets(*s);
  s->CheckWarels(1);
}

// Returns false in every case, so that a mouse handler can end with it directly.
bool PolygonJointTool_c::AbandonDrag() {
  ArrayContainer_c* s = store();
  MoveDraggedBack();
  if (m_nodeCount == 0) s->PickPolygonAt(m_lastGood);
  // The last good position differs from what the core holds: pushed like a finished drag.
  for (int i = 0; i < m_nodeCount; ++i) {
    Polygon_c* p = s->PolygonAt(m_nodes[i].polygon);
    p->ReportModified();
    p->RefreshNodeStorages();
  }
  ClearDrag();
  OrvikView* view = app().view;
  // The checks run only if the view reports a changed model, and the mark is cleared once they are
  // done.
  if (view != nullptr && view->IsModelChanged()) {
    RunFamilyChecks();
    view->ClearModelChanged();
  }
  return false;
}

bool PolygonJointTool_c::MouseMoved(float x, float y, bool) {
  if (!m_dragActive || store() == nullptr) return false;
  const std::complex<double> z(x, y);
  if (!MoveDraggedTo(z, true, true)) return AbandonDrag();
  if (m_sideCount > 0) {
    ArrayContainer_c* s = store();
    bool left = false;
    bool refused = false;
    for (int i = 0; i < m_sideCount; ++i) {
      Polygon_c* p = s->PolygonAt(m_sides[i].polygon);
      const int n = p->GetNodeCount();
      const int a = m_sides[i].index;
      std::complex<double> nearest;
      double dist = 0.0;
      // A side gives way to a node only when the pointer is farther from it than the tolerance, so
      // a plain click on a side adds nothing. The end index wraps: with 4 nodes, side 3 runs from
      // node 3 to node 0.
      if (CORElfsegnear(z, p->GetNode(a), p->GetNode(a + 1 < n ? a + 1 : 0), nearest, dist,
                        m_tolerance) == 0)
        left = true;
      if (p->CanInsertNode(z, a) == 0) refused = true;
    }
    // All pending sides are split in the same move, so polygons sharing a side each get the node.
    // If one refuses, none is split and the sides stay pending for the next move.
    if (left && !refused) {
      for (int i = 0; i < m_sideCount; ++i) {
        const int a = m_sides[i].index;
        if (s->PolygonAt(m_sides[i].polygon)->InsertNode(z, a) == 0) continue;
        // A later pending side of the same polygon moved up by the new node.
        for (int j = i + 1; j < m_sideCount; ++j)
          if (m_sides[j].polygon == m_sides[i].polygon && m_sides[j].index > a) ++m_sides[j].index;
        // The node inserted on side a has index a + 1, so side 2 yields node 3. Recorded here, it
        // follows the pointer from the next move on.
        if (m_nodeCount < kMaxHits) m_nodes[m_nodeCount++] = {m_sides[i].polygon, a + 1};
      }
      m_sideCount = 0;
    }
  }
  // Reached only after the move passed its checks, which makes it the position a later failed move
  // can return to.
  m_lastGood = z;
  return true;
}

// Looks for a node, then a side, then a doublet, each among the selected ones first. ownNode is
// written only on a node hit, so the caller has to start it at false.
bool PolygonJointTool_c::SnapTarget(std::complex<double>& z, bool& ownNode) {
  const double t = m_tolerance;
  ArrayContainer_c* s = store();
  const auto isDragged = [this](int polygon, int node) {
    for (int i = 0; i < m_nodeCount; ++i)
      if (m_nodes[i].polygon == polygon && m_nodes[i].index == node) return true;
    return false;
  };
  for (bool selectedOnly : {true, false}) {
    for (Polygon_c* p : polygonsOf(selectedOnly)) {
      const int index = s->IndexOfPolygon(p);
      for (int k = 0; k < p->GetNodeCount(); ++k) {
        // A dragged node lies at the pointer itself and would always match, so it is skipped.
        // Other nodes of its own ring stay candidates.
        if (isDragged(index, k) || Element_c::IsWithinDistance(z, p->GetNode(k), t) == 0)
          continue;
        z = p->GetNode(k);
        ownNode = IsDraggedPolygon(index);
        return true;
      }
    }
  }
  for (bool selectedOnly : {true, false})
    for (Polygon_c* p : polygonsOf(selectedOnly)) {
      // A dragged node is an end of two sides of its own ring, so the point would snap to those at
      // distance zero.
      if (IsDraggedPolygon(s->IndexOfPolygon(p))) continue;
      if (p->SnapToSide(z, t) != 0) return true;
    }
  return snapToDoublets(z, t, true) || snapToDoublets(z, t, false);
}

void PolygonJointTool_c::FinishDrag() {
  ArrayContainer_c* s = store();
  // Each polygon is reported once, however many of its nodes were dragged.
  std::vector<int> done;
  for (int i = 0; i < m_nodeCount; ++i) {
    const int index = m_nodes[i].polygon;
    if (std::find(done.begin(), done.end(), index) != done.end()) continue;
    done.push_back(index);
    Polygon_c* p = s->PolygonAt(index);
    p->ReportModified();
    p->RefreshNodeStorages();
  }
  ClearDrag();
  RunFamilyChecks();
}

// The release counts as one last move, after which nodes are removed, the rest is checked again
// and snapped, and the polygons are reported.
bool PolygonJointTool_c::MouseUp(float x, float y) {
  if (!m_dragActive || store() == nullptr) return true;
  std::complex<double> z(x, y);
  if (!MoveDraggedTo(z, true, true)) return AbandonDrag();
  for (int i = 0; i < m_nodeCount; ++i) {
    Polygon_c* p = store()->PolygonAt(m_nodes[i].polygon);
    const int before = p->GetNodeCount();
    // The count is compared as well, since the renumbering below is right only if a node has
    // really gone.
    if (p->RemoveNode(m_tolerance, m_nodes[i].index, z) == 0 || p->GetNodeCount() == before)
      continue;
    // Later dragged nodes of the same polygon moved down.
    for (int j = i + 1; j < m_nodeCount; ++j)
      if (m_nodes[j].polygon == m_nodes[i].polygon && m_nodes[j].index > m_nodes[i].index)
        --m_nodes[j].index;
  }
  // After removals the outlines are tested again, this time without messages and without the
  // removal question.
  if (!MoveDraggedTo(z, false, false)) {
    MoveDraggedBack();
  } else {
    bool ownNode = false;
    // Snapping works on a copy, so z is left alone for the selection below.
    std::complex<double> target = z;
    if (SnapTarget(target, ownNode)) {
      for (int i = 0; i < m_nodeCount; ++i)
        store()->PolygonAt(m_nodes[i].polygon)->SetNodePosition(m_nodes[i].index, target);
      // A snap that spoils a ring sends the nodes to the last good position, not to the release
      // point.
      if (!RingsSound(ownNode)) MoveDraggedBack();
    }
  }
  // No grabbed node means the click was a selection. This has to precede FinishDrag, which zeroes
  // the count and would make every drag look like one.
  if (m_nodeCount == 0) store()->PickPolygonAt(z);
  FinishDrag();
  return true;
}

}  // namespace aem
