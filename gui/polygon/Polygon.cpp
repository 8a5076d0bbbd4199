/*
 * Holds the geometry, drawing, hit tests and editing rules of keyed node rings, and passes them to
 * and from the core. m_nodes is the master copy; m_coreNodes is a plain block refilled from it
 * before a core call that reads it. An edit is tried on the real ring: a node is put in or taken
 * out, the ring is checked for self-crossing and for attached elements left outside, and the edit
 * is undone if a check fails. Node copies share their storage pointers, so each shift of nodes
 * must end with exactly one slot holding them. An accepted edit sets m_modified, which exchange
 * with the core clears.
 */
#include "gui/store/ElementCodes.h"
#include "gui/polygon/Polygon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/store/ProjectLine.h"
#include "gui/varel/Varel.h"

namespace aem {

namespace {

constexpr double kBoundarySpacing = 10.0;  // world units between sampled points

GraphicsWindow* canvas() { return app().graphics; }

// 1e-5 of half the world window's diagonal (of a unit window without a canvas).
double sameTolerance() {
  // A 600 by 800 window has a diagonal of 1000, so half is 500 and the tolerance 0.005. The result
  // follows the current window and changes with the zoom.
  double half = 1.0;
  if (canvas() != nullptr) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    canvas()->Canvas().GetStoredWindow(x1, y1, x2, y2);
    half = 0.5 * std::hypot(double(x2) - x1, double(y2) - y1);
  }
  return 1e-5 * half;
}

}  // namespace

// ---- PolygonBase_c --------------------------------------------------------------------------

PolygonBase_c::~PolygonBase_c() {
  // The polygon and its owned elements leave the pick list before anything is deleted, so the list
  // never points to a freed object. The store may already be gone, hence the null tests.
  ArrayContainer_c* store = app().store;
  if (store != nullptr) {
    if (store->IsInPickList(this)) store->RemoveFromPickList(this);
    for (int i = 0; i < m_ownedCount; ++i)
      if (m_owned[i] != nullptr && store->IsInPickList(m_owned[i]))
        store->RemoveFromPickList(m_owned[i]);
  }
  // The slot is emptied and the count lowered before the element goes, so code reached from its
  // deletion no longer finds it in the list. An element the store does not delete (DeleteElement
  // gives 0) is deleted here.
  for (int i = m_ownedCount - 1; i >= 0; --i) {
    AEMObject_c* element = m_owned[i];
    m_owned[i] = nullptr;
    m_ownedCount = i;
    if (element == nullptr) continue;
    if (store == nullptr || store->DeleteElement(element) == 0) delete element;
  }
  // Attached elements are only forgotten, not deleted; the polygon does not own them.
  m_attachedCount = 0;
}

void PolygonBase_c::CopyNodesOut() {
  // A node carries flags and storage lists besides its position, so m_nodes cannot be passed as an
  // array of complex numbers.
  for (int i = 0; i < m_nodeCount; ++i) m_coreNodes[i] = m_nodes[i];
}

void PolygonBase_c::SetNode(int i, const std::complex<double>& position) {
  PolygonNode_c& node = m_nodes[i];
  // Assigns the position part only. Assigning a whole node would replace its storage lists too.
  static_cast<std::complex<double>&>(node) = position;
  node.SetChanged(1);
}

std::complex<double> PolygonBase_c::GetNode(int i) const {
  // An index out of range gives the origin, which looks like a real position; callers must keep to
  // the node count.
  if (i < 0 || i >= m_nodeCount) return {0.0, 0.0};
  return m_nodes.Slot(i);
}

void PolygonBase_c::Print(std::FILE* file) {
  std::fprintf(file, "  input %s\n", GetKey());
  for (int i = 0; i < m_nodeCount; ++i) {
    const std::complex<double> z = GetNode(i);
    std::fputs("  ", file);
    WriteProjectLine(file, {z.real(), z.imag()});
  }
}

void PolygonBase_c::DrawSides() {
  const auto side = [this](const std::complex<double>& p, const std::complex<double>& q) {
    if (m_lineStyle == 1) DrawLine(p, q);
    else DrawStyledLine(p, q, m_lineStyle);
  };
  for (int i = 0; i + 1 < m_nodeCount; ++i) side(GetNode(i), GetNode(i + 1));
  // An open ring has no closing side; here it is the side from the last node back to node 0.
  if (m_closed != 0 && m_nodeCount > 1) side(GetNode(m_nodeCount - 1), GetNode(0));
}

void PolygonBase_c::Draw() {
  DrawSides();
  DrawNodes();
}

void PolygonBase_c::DrawNodes() {
  for (int i = 0; i < m_nodeCount; ++i) DrawDiskMarker(GetNode(i), 6);
}

void PolygonBase_c::DrawInStateColor() {
  GraphicsWindow* g = canvas();
  const bool selected = IsSelected() != 0;
  const bool picked = IsPicked();
  if (g != nullptr) {
    if (selected && picked) {
      // Picked, selected and both at once each get their own draw level, but both picked cases
      // share one colour.
      g->SetDrawLevel(kLevelPickedSelected);
      g->SetColorByType(kColorPicked);
    } else if (picked) {
      g->SetDrawLevel(kLevelPicked);
      g->SetColorByType(kColorPicked);
    } else if (selected) {
      g->SetDrawLevel(kLevelSelected);
      g->SetColorByType(kColorSelected);
    } else {
      g->SetColorByType(g->GetContrastColorCode());
    }
  }
  Draw();
  // Puts the level back for whatever is drawn next; the colour stays as set.
  if (g != nullptr) g->SetDrawLevel(kLevelElements);
}

// The store builds no tree of sub-containers: no container holds the polygon.
void PolygonBase_c::LinkToOwner() {}

void PolygonBase_c::UnlinkFromOwner() {
  if (m_owner == nullptr) return;
  for (int i = 0; i < m_ownedCount; ++i)
    if (m_owned[i] != nullptr) m_owned[i]->UnlinkFromOwner();
  m_owner = nullptr;
}

// Resets flags and counts only. The key, the line style and the objects the lists pointed to are
// left as they are.
void PolygonBase_c::Clear() {
  m_selected = 0;
  m_closed = 0;
  m_nodeCount = 0;
  m_owner = nullptr;
  m_attachedCount = 0;
  m_ownedCount = 0;
  MarkModified();
}

void PolygonBase_c::SetNodePosition(int i, const std::complex<double>& point) {
  // An unchanged position returns early, so a drag that does not move the node neither marks the
  // polygon modified nor asks for a redraw.
  if (i < 0 || i >= m_nodeCount || GetNode(i) == point) return;
  SetNode(i, point);
  LinkToOwner();
  m_modified = 1;
  MarkModelDrawingChanged();
}

int PolygonBase_c::IsInsideByCore(const std::complex<double>& point) {
  if (m_nodeCount < 3) return 0;
  // Refreshed at each call because edits change m_nodes alone; whatever the block held before is
  // lost.
  CopyNodesOut();
  return CORElfbninlist(point, m_nodeCount, m_coreNodes) != 0 ? 1 : 0;
}

int PolygonBase_c::IsNearNode(const std::complex<double>& point, double tolerance) {
  for (int i = 0; i < m_nodeCount; ++i)
    if (Element_c::IsWithinDistance(point, GetNode(i), tolerance) != 0) return 1;
  return 0;
}

int PolygonBase_c::FindNearNode(const std::complex<double>& point, std::complex<double>& position,
                                int& index, double tolerance) {
  bool givenNear = false;
  for (int i = 0; i < m_nodeCount; ++i) {
    if (Element_c::IsWithinDistance(point, GetNode(i), tolerance) == 0) continue;
    // The given node is skipped but remembered. With index 2 and nodes 2 and 5 in reach the answer
    // is 5; with only node 2 in reach the result is 1 and both outputs stay as they were.
    if (i == index) {
      givenNear = true;
      continue;
    }
    position = GetNode(i);
    index = i;
    return 1;
  }
  return givenNear ? 1 : 0;
}

int PolygonBase_c::IsNearSide(const std::complex<double>& point, std::complex<double>& nearest,
                              double tolerance, int& side) {
  if (m_nodeCount < 3) return 0;
  double dist = 0.0;
  const int last = m_nodeCount - 1;
  // The closing side is tested whether or not m_closed is set. As it comes first, a point on node
  // 0 of a four-node ring gives side 3, not side 0.
  if (CORElfsegnear(point, GetNode(last), GetNode(0), nearest, dist, tolerance) != 0) {
    side = last;
    return 1;
  }
  for (int i = 0; i < last; ++i) {
    if (CORElfsegnear(point, GetNode(i), GetNode(i + 1), nearest, dist, tolerance) != 0) {
      side = i;
      return 1;
    }
  }
  return 0;
}

int PolygonBase_c::IsNearSide(const std::complex<double>& point, double tolerance) {
  std::complex<double> nearest;
  int side = 0;
  return IsNearSide(point, nearest, tolerance, side);
}

int PolygonBase_c::SnapToNode(std::complex<double>& point, double tolerance) {
  for (int i = 0; i < m_nodeCount; ++i) {
    // The first node in reach wins, even if a later one is closer; without a hit the point is
    // unchanged.
    if (Element_c::IsWithinDistance(point, GetNode(i), tolerance) != 0) {
      point = GetNode(i);
      return 1;
    }
  }
  return 0;
}

int PolygonBase_c::SnapToSide(std::complex<double>& point, double tolerance) {
  std::complex<double> nearest;
  int side = 0;
  if (IsNearSide(point, nearest, tolerance, side) == 0) return 0;
  point = nearest;
  return 1;
}

int PolygonBase_c::SegmentTouches(const Segment_c& segment, double tolerance) {
  // One end on the outline is enough here, whereas SegmentOnBoundary needs the whole segment on
  // it.
  for (const std::complex<double>& p : {segment.m_start, segment.m_end})
    if (IsNearNode(p, tolerance) != 0 || IsNearSide(p, tolerance) != 0) return 1;
  return 0;
}

int PolygonBase_c::SegmentOnBoundary(const Segment_c& segment, double tolerance) {
  for (const std::complex<double>& p : {segment.m_start, segment.m_end})
    if (IsNearNode(p, tolerance) == 0 && IsNearSide(p, tolerance) == 0) return 0;
  // The middle catches a segment whose ends lie on two different sides while it cuts across the
  // ring.
  if (IsNearSide(0.5 * (segment.m_start + segment.m_end), tolerance) == 0) return 0;
  const double length = std::abs(segment.m_end - segment.m_start);
  // A segment of no length is settled by its ends, and returning here avoids the division by zero
  // below.
  if (length <= 0.0) return 1;
  // Local x runs from -1 to 1 along the segment, so 10 world units are 20 / length. A length of 50
  // gives steps of 0.4 and samples at -0.6, -0.2, 0.2 and 0.6. Below a length of 10 the first
  // sample is already past the end, and the ends and middle decide alone.
  const double e = 2.0 * kBoundarySpacing / length;
  for (double x = -1.0 + e; x < 1.0; x += e)
    if (IsNearSide(COREcxfromlocal({x, 0.0}, segment.m_start, segment.m_end), tolerance) == 0)
      return 0;
  return 1;
}

int PolygonBase_c::IsSelfIntersecting() {
  std::complex<double> at;
  return FindSelfCrossing(at);
}

int PolygonBase_c::FindSelfCrossing(std::complex<double>& at) {
  // A local copy, so the core's node block keeps its contents.
  std::vector<std::complex<double>> nodes(static_cast<std::size_t>(std::max(m_nodeCount, 0)));
  for (int i = 0; i < m_nodeCount; ++i) nodes[static_cast<std::size_t>(i)] = GetNode(i);
  return COREbncrossesitself(nodes.data(), m_nodeCount, at);
}

std::string PolygonBase_c::SelfCrossingText(const std::complex<double>& at) {
  return COREbncrossesitselftext(GetKey(), at);
}

int PolygonBase_c::FindSideCrossing(const std::complex<double>& p, const std::complex<double>& q,
                                    std::complex<double>& point, int& index) {
  const int n = m_nodeCount;
  if (m_closed == 0) {
    // Starts at n - 3 to leave out the last side drawn, since the new side begins at that side's
    // end and would meet it there. With five nodes the sides from nodes 2, 1 and 0 are tested, in
    // that order, so the most recently drawn crossing is found first.
    for (int k = n - 3; k >= 0; --k)
      if (SegmentsCross(p, q, GetNode(k), GetNode(k + 1), point) != 0) {
        index = k + 1;
        return 1;
      }
    return 0;
  }
  if (n > 1 && SegmentsCross(p, q, GetNode(n - 1), GetNode(0), point) != 0) {
    // The index is the node at the end of the crossed side: 0 for the closing side, k + 1 for the
    // side from node k.
    index = 0;
    return 1;
  }
  for (int k = n - 2; k >= 0; --k)
    if (SegmentsCross(p, q, GetNode(k), GetNode(k + 1), point) != 0) {
      index = k + 1;
      return 1;
    }
  return 0;
}

int PolygonBase_c::IsSameAs(PolygonBase_c* other) {
  if (other == nullptr || other->m_nodeCount != m_nodeCount) return 0;
  const double t = sameTolerance();
  // Nodes are matched by position, not by index, so a ring that starts at another node or runs the
  // other way round is still the same.
  for (int j = 0; j < other->m_nodeCount; ++j)
    if (IsNearNode(other->GetNode(j), t) == 0) return 0;
  return 1;
}

int PolygonBase_c::IsInsidePolygon(PolygonBase_c* polygon) {
  if (polygon == nullptr || m_nodeCount < 2) return 0;
  const int n = m_nodeCount;
  // The closing side counts even while the ring is open.
  if (Segment_c(GetNode(n - 1), GetNode(0)).IsInsidePolygon(polygon) == 0) return 0;
  for (int i = 0; i + 1 < n; ++i)
    if (Segment_c(GetNode(i), GetNode(i + 1)).IsInsidePolygon(polygon) == 0) return 0;
  return 1;
}

int PolygonBase_c::IntersectsPolygon(PolygonBase_c* other) {
  if (other == nullptr) return 0;
  const double t = sameTolerance();
  // Nodes on the other outline are left out, so a shared corner or side does not count as an
  // overlap in the node tests. A ring wholly within the other one does count.
  const auto strictlyInside = [t](PolygonBase_c* ring, const std::complex<double>& p) {
    return ring->IsInsideByCore(p) != 0 && ring->IsNearNode(p, t) == 0 &&
           ring->IsNearSide(p, t) == 0;
  };
  for (int i = 0; i < m_nodeCount; ++i)
    if (strictlyInside(other, GetNode(i))) return 1;
  for (int i = 0; i < other->m_nodeCount; ++i)
    if (strictlyInside(this, other->GetNode(i))) return 1;
  const int n = m_nodeCount;
  if (n < 2) return 0;
  // Needed for outlines that cross with no node of either inside the other, such as two bars
  // forming a plus sign.
  if (Segment_c(GetNode(n - 1), GetNode(0)).TouchesPolygon(other) != 0) return 1;
  for (int i = 0; i + 1 < n; ++i)
    if (Segment_c(GetNode(i), GetNode(i + 1)).TouchesPolygon(other) != 0) return 1;
  return 0;
}

void PolygonBase_c::PutToCore() {
  CopyNodesOut();
  COREbnaddpolygon(m_coreNodes, m_nodeCount, GetKeyCodes(), GetKeyLength());
  // The core now holds this state, so the polygon no longer counts as modified.
  m_modified = 0;
}

void PolygonBase_c::LoadFromCore(int polygon) {
  m_closed = 1;
  int n = 0;
  // One code more than the span passed to the core, so the last one stays zero.
  int codes[kKeyLength + 1] = {};
  int keyLength = 0;
  COREbngetpolygon(std::span<std::complex<double>>(m_coreNodes, kMaxNodes), n,
                   std::span<int>(codes, kKeyLength), keyLength, polygon);
  // Keeps the count within the node arrays before it is used as a loop bound.
  n = std::clamp(n, 0, int(kMaxNodes));
  for (int i = 0; i < n; ++i) SetNode(i, m_coreNodes[i]);
  m_nodeCount = n;
  SetKeyFromCodes(codes, std::min(keyLength, int(kKeyLength)));
  LinkToOwner();
  // Cleared last: what was just read agrees with the core.
  m_modified = 0;
}

// ---- Polygon_c ------------------------------------------------------------------------------

Polygon_c::Polygon_c(const std::complex<double>* nodes, int count, const char* key) {
  // Nodes beyond kMaxNodes are dropped without a message.
  count = std::clamp(count, 0, int(kMaxNodes));
  for (int i = 0; i < count; ++i) SetNode(i, nodes[i]);
  m_nodeCount = count;
  m_closed = 1;
  SetKey(key);
  LinkToOwner();
}

Polygon_c::~Polygon_c() {
  // Runs before the base destructor, so the node storages and prototypes are gone when the owned
  // elements are deleted there. The nodes only share storage pointers when copied, so the storages
  // must be deleted explicitly.
  for (int i = m_nodeCount - 1; i >= 0; --i) m_nodes[i].DeleteStorages();
  while (m_prototypes.Count() > 0) {
    delete m_prototypes[m_prototypes.Count() - 1];
    m_prototypes.RemoveAt(m_prototypes.Count() - 1);
  }
  MarkModified();
}

void Polygon_c::AddToPickList() {
  AEMObject_c::AddToPickList();
  // Owned elements follow the polygon in and out of the pick list; attached ones do not.
  for (int i = 0; i < m_ownedCount; ++i)
    if (m_owned[i] != nullptr && app().store != nullptr) app().store->AddToPickList(m_owned[i]);
}

void Polygon_c::RemoveFromPickList() {
  AEMObject_c::RemoveFromPickList();
  for (int i = 0; i < m_ownedCount; ++i)
    if (m_owned[i] != nullptr && app().store != nullptr)
      app().store->RemoveFromPickList(m_owned[i]);
}

void Polygon_c::RefuseEdit(const char* text) {
  ArrayContainer_c* store = app().store;
  // The polygon is in the pick list just while the box is up, which shows the user which one is
  // meant.
  if (store != nullptr) store->AddToPickList(this);
  ShowUserMessage(text, "Error");
  if (store != nullptr) store->RemoveFromPickList(this);
}

int Polygon_c::CanAddNodes(int adding) {
  // The count after the addition is tested, so a ring that is exactly at a limit passes with
  // adding 0 and is refused with adding 1. The core's limit is tested first and is the one named
  // when both are exceeded.
  const int n = m_nodeCount + adding;
  const int coreLimit = COREbnmaxsides();
  int limit = 0;
  if (n > coreLimit) limit = coreLimit;
  else if (n > kMaxNodes) limit = kMaxNodes;
  else return 1;
  char text[96];
  std::snprintf(text, sizeof text, "The maximum number of sides for a polygon is %d.", limit);
  ShowUserMessage(text, "Error");
  return 0;
}

int Polygon_c::AddNodeWhileDrawing(const std::complex<double>& z, double t) {
  if (m_nodeCount == 0) {
    SetNode(0, z);
    m_nodeCount = 1;
    return 1;
  }
  // A click on the last node again, as in a double click, adds nothing and is not a failure.
  if (Element_c::IsWithinDistance(z, GetNode(m_nodeCount - 1), t) != 0) return 1;
  // Only nodes at least two before the last can close the ring, so that three nodes remain.
  for (int i = 0; i <= m_nodeCount - 3; ++i) {
    if (Element_c::IsWithinDistance(z, GetNode(i), t) == 0) continue;
    if (i > 0) {
      // Closing on node i drops the nodes before it. With nodes 0 to 5 and a click on node 2,
      // nodes 2 to 5 become 0 to 3 and the count is 4. The vacated slots then forget their
      // storages, which the moved copies now hold.
      for (int j = i; j < m_nodeCount; ++j) m_nodes[j - i] = m_nodes[j];
      for (int j = m_nodeCount - i; j < m_nodeCount; ++j) m_nodes[j].ForgetStorages();
      m_nodeCount -= i;
    }
    // A ring that crosses itself stays open and goes on to the crossing test below.
    if (m_nodeCount >= 3 && IsSelfIntersecting() == 0) m_closed = 1;
    break;
  }
  if (m_closed == 0 && m_nodeCount > 2) {
    std::complex<double> crossing;
    int k = 0;
    if (FindSideCrossing(GetNode(m_nodeCount - 1), z, crossing, k) != 0) {
      // The new side crosses the one ending at node k, so the ring becomes the crossing and the
      // nodes from k on. With nodes 0 to 4 and the side from 1 to 2 crossed, it is the crossing,
      // 2, 3 and 4. If the crossing falls on node k itself, that node is left out to avoid a
      // double node.
      const int from = Element_c::IsWithinDistance(crossing, GetNode(k), t) != 0 ? k + 1 : k;
      // Built apart from m_nodes, because the crossing goes in front and writing in place would
      // overwrite nodes still to be copied.
      InfArray<PolygonNode_c> kept(kMaxNodes, PolygonNode_c());
      kept.Append(PolygonNode_c(crossing));
      for (int j = from; j < m_nodeCount; ++j) kept.Append(m_nodes[j]);
      for (int j = 0; j < m_nodeCount; ++j) m_nodes[j].ForgetStorages();
      m_nodeCount = kept.Count();
      for (int j = 0; j < m_nodeCount; ++j) m_nodes[j] = kept[j];
      m_closed = 1;
    }
  }
  // The click that closes the ring is not added as a node of its own.
  if (m_closed != 0) return 1;
  if (CanAddNodes(1) == 0) {
    // Dropping the count discards the whole drawing, not just this click.
    m_nodeCount = 0;
    return 0;
  }
  SetNode(m_nodeCount, z);
  ++m_nodeCount;
  return 1;
}

bool Polygon_c::RingAcceptable() {
  // For an AREL polygon the second test also moves the attached point. Insertion and removal
  // refuse AREL polygons before they get here, so a trial edit leaves that point alone.
  return IsSelfIntersecting() == 0 && CheckElementsInside(0) != 0;
}

int Polygon_c::InsertNode(const std::complex<double>& z, int a) {
  if (m_nodeCount < 3 || a < 0 || a >= m_nodeCount) return 0;
  if (CanAddNodes(1) == 0) {
    RefuseEdit("Node cannot be inserted; the maximum number of nodes has been reached.");
    return 0;
  }
  if (IsArel()) {
    RefuseEdit("Nodes cannot be inserted into AREL polygons.");
    return 0;
  }
  // Node a + 1 splits the side that starts at a; for the last node this appends, which splits the
  // closing side.
  PutNodeBack(a + 1, PolygonNode_c(z));
  // Asked with the node already in place, so the store's limits are judged on the new count.
  const bool limitsHold = app().store == nullptr || app().store->CheckPolygonNodeLimits() != 0;
  if (!RingAcceptable() || !limitsHold) {
    TakeNode(a + 1);
    return 0;
  }
  LinkToOwner();
  m_modified = 1;
  MarkModelDrawingChanged();
  return 1;
}

int Polygon_c::CanInsertNode(const std::complex<double>& z, int a) {
  // The trial is a real insertion that is taken out again, so the modified flag must be saved.
  // InsertNode undoes its own failures, and its refusal boxes appear here too.
  const int modified = m_modified;
  const int done = InsertNode(z, a);
  if (done != 0) {
    TakeNode(a + 1);
    m_modified = modified;
  }
  return done;
}

PolygonNode_c Polygon_c::TakeNode(int a) {
  // The returned copy carries the storage pointers of the node. The caller must either put it back
  // or call DeleteStorages on it, or they are lost.
  PolygonNode_c node = m_nodes[a];
  for (int j = a + 1; j < m_nodeCount; ++j) m_nodes[j - 1] = m_nodes[j];
  --m_nodeCount;
  // After the shift the last slot shares its storages with the one below, so it forgets them
  // before it is reset.
  m_nodes[m_nodeCount].ForgetStorages();
  m_nodes[m_nodeCount] = PolygonNode_c();
  return node;
}

void Polygon_c::PutNodeBack(int a, const PolygonNode_c& node) {
  // Moves from the top down so that no node is overwritten before it is copied. The count must be
  // below kMaxNodes on entry.
  for (int j = m_nodeCount; j > a; --j) m_nodes[j] = m_nodes[j - 1];
  m_nodes[a].ForgetStorages();
  // The old content of slot a lives on in a + 1; the slot takes over the pointers of the given
  // node.
  m_nodes[a] = node;
  ++m_nodeCount;
}

int Polygon_c::JoinedNeighbour(double t, int a, const std::complex<double>& point) {
  const int n = m_nodeCount;
  // Neighbours wrap round: in a five-node ring node 0 has 4 and 1. The previous one wins when both
  // are in reach.
  const int previous = a == 0 ? n - 1 : a - 1;
  const int next = a == n - 1 ? 0 : a + 1;
  int hit = -1;
  if (Element_c::IsWithinDistance(point, GetNode(previous), t) != 0) hit = previous;
  else if (Element_c::IsWithinDistance(point, GetNode(next), t) != 0) hit = next;
  if (hit < 0) return -1;
  // The refusals come only after a neighbour is hit, so an ordinary move of a triangle's or AREL
  // polygon's node shows no box.
  if (n == 3) {
    RefuseEdit("Nodes cannot be removed from polygons with 3 sides.");
    return -2;
  }
  if (IsArel()) {
    RefuseEdit("Nodes cannot be removed from AREL polygons.");
    return -2;
  }
  return hit;
}

int Polygon_c::RemoveNode(double t, int& index, std::complex<double>& point) {
  const int a = index;
  if (a < 0 || a >= m_nodeCount) return 0;
  const int hit = JoinedNeighbour(t, a, point);
  if (hit == -2) return 0;
  if (hit == -1) {
    // No neighbour in reach means nothing to remove: this counts as success and gives back the
    // node's stored position.
    point = GetNode(a);
    return 1;
  }
  PolygonNode_c removed = TakeNode(a);
  if (!RingAcceptable()) {
    PutNodeBack(a, removed);
    return 0;
  }
  // Only once the ring is accepted, since putting the node back needs these pointers.
  removed.DeleteStorages();
  // The side from the node before a now ends at another node, so what is stored there must be
  // worked out again. For a = 0 that node is the last one of the shortened ring.
  const int before = a == 0 ? m_nodeCount - 1 : a - 1;
  m_nodes[before].m_changed = 1;
  UpdateNodeStorages(before);
  // The neighbour after a moved down into a's slot.
  const int hitNow = hit > a ? hit - 1 : hit;
  index = std::min(a < m_nodeCount ? a : 0, hitNow);
  LinkToOwner();
  m_modified = 1;
  MarkModelDrawingChanged();
  point = GetNode(index);
  return 1;
}

int Polygon_c::CanRemoveNode(double t, int index, const std::complex<double>& point) {
  if (index < 0 || index >= m_nodeCount) return 0;
  const int hit = JoinedNeighbour(t, index, point);
  // No neighbour in reach means the drop is an ordinary move and allowed; -2 has already shown its
  // box.
  if (hit < 0) return hit == -1 ? 1 : 0;
  PolygonNode_c removed = TakeNode(index);
  const bool ok = RingAcceptable();
  // Put back whatever the answer. The storages were never deleted, so the ring is as it was.
  PutNodeBack(index, removed);
  return ok ? 1 : 0;
}

int Polygon_c::CheckArelControlPoint(std::complex<double>& point, int show) {
  // Any other polygon gives 0 without a message, even when show is set.
  if (!IsArel() || m_nodeCount != 4) return 0;
  if (COREarcheckpoly(GetNode(0), GetNode(1), GetNode(2), GetNode(3), point) != 0) return 1;
  if (show != 0)
    ShowUserMessage(
        "AREL polygons may not be so concave that their center of mass is outside their "
        "boundary. Please adjust the polygon.",
        "Error");
  return 0;
}

// Shown while a drag runs: the box does not wait, so the drag's own events (the button's
// release) go on to the tool rather than into the box's loop.
int Polygon_c::CheckElementsInside(int show) {
  const auto refuse = [&](const char* text) {
    if (show != 0) ShowUserMessage(text, "Error", false, false);
    return 0;
  };
  // The control point of an AREL polygon is derived from its four corners, so the single attached
  // element is moved to the new place instead of being tested against the outline. A successful
  // check therefore has a side effect.
  if (IsArel() && m_attachedCount == 1) {
    std::complex<double> control;
    if (CheckArelControlPoint(control, 0) != 0) {
      if (auto* point = dynamic_cast<Point_c*>(m_attached[0])) point->MoveTo(control);
      return 1;
    }
    return refuse(
        "No further adjustements can be made; the AREL control point will be outside of the "
        "polygon.");
  }
  for (int i = 0; i < m_attachedCount; ++i) {
    auto* point = dynamic_cast<Point_c*>(m_attached[i]);
    // Attached elements that are not points have no single position to test and are passed over.
    if (point == nullptr || IsInsideByCore(point->GetPosition()) != 0) continue;
    return refuse(
        "No further adjustements can be made; an element will be outside of the polygon.");
  }
  return 1;
}

int Polygon_c::CanBecomeArel(std::string* reason) {
  const auto refuse = [reason](const char* text) {
    if (reason != nullptr) *reason = text;
    return 0;
  };
  // The first test that fails gives the reason. An empty four-node polygon passes.
  if (m_attachedCount >= 2) return refuse("Polygon contains more than one element.");
  if (m_nodeCount != 4) return refuse("Polygon does not have 4 sides.");
  if (m_attachedCount == 1) {
    AEMObject_c* element = m_attached[0];
    if (element->GetFamilyCode() != kChangeVarel)
      return refuse("Polygon contains an element other than a VAREL point.");
    if (VarelUsesAquitardData(element) != 0)
      return refuse("VAREL point in polygon uses ATARD data.");
    // Refused only on conversion; a polygon already keyed AREL that holds this type still passes.
    if (element->GetTypeId() == kTypeMResistanceVA && !IsArel())
      return refuse("Multi-Resistance VARELs cannot be converted to ARELs.");
  }
  return 1;
}

int Polygon_c::CanLeaveArel(std::string* reason) {
  // CanBecomeArel refuses this type on a polygon not yet AREL, and this refuses the way back.
  if (IsArel() && m_attachedCount == 1 && m_attached[0]->GetTypeId() == kTypeMResistanceVA) {
    if (reason != nullptr) *reason = "Multi-Resistance ARELs cannot be converted to VARELs.";
    return 0;
  }
  return 1;
}

}  // namespace aem
