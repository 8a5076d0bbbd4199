// Line doublets and the model store's doublet operations.
#include "gui/store/ElementCodes.h"
#include "gui/doublet/Doublet.h"

#include <new>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/ProjectLine.h"
#include "gui/store/StoreImport.h"

namespace aem {

namespace {

constexpr char kNoMemory[] = "No memory available to complete action.";

void setColor(int code) {
  if (app().graphics != nullptr) app().graphics->SetColorByType(code);
}

// The cast is unchecked: the array must hold nothing but Element_c objects.
Element_c* elementAt(InfArray<AEMObject_c*>& doublets, int i) {
  return static_cast<Element_c*>(doublets[i]);
}

// Within the tolerance of a node or a side of the polygon (the point itself is not moved).
bool onPolygon(PolygonBase_c* polygon, std::complex<double> point, double tolerance) {
  // The snap calls may move the point they are given, so each works on a fresh copy.
  std::complex<double> copy = point;
  if (polygon->SnapToNode(copy, tolerance) != 0) return true;
  copy = point;
  return polygon->SnapToSide(copy, tolerance) != 0;
}

}  // namespace

Doublet_c::Doublet_c() {
  if (app().values != nullptr) {
    m_layer = app().values->Layer();
    m_order = app().values->m_doubletDof;
    m_overspec = static_cast<int>(app().values->m_doubletOverspec);
  }
}

Doublet_c::~Doublet_c() {
  // The pick list is left first, so that it does not keep a pointer to a doublet being destroyed.
  if (IsPicked()) AEMObject_c::RemoveFromPickList();
  delete m_segment;
  m_segment = nullptr;
  MarkModified();
  UnlinkFromOwner();
}

// The overspecification line comes before the control points: the core then finds them equal
// to order times overspecification and reads the block back without complaint.
void Doublet_c::Print(std::FILE* file) {
  // An order of 4 with an overspecification of 2 gives 8 control points.
  std::fprintf(file, "  order %d\n  overspec %d\n  controlpoints %d\n  element\n", m_order,
               m_overspec, m_order * m_overspec);
  // Without a segment the ends of a default Segment_c are written, so the block keeps its two
  // lines of points.
  const Segment_c none;
  const Segment_c& s = m_segment != nullptr ? *m_segment : none;
  WriteProjectLine(file, {"   ", s.m_start.real(), s.m_start.imag()});
  WriteProjectLine(file, {"   ", s.m_end.real(), s.m_end.imag()});
}

void Doublet_c::Draw() {
  if (m_segment != nullptr) m_segment->Draw();
}

// Selected wins over picked, and picked over plain black. CheckOrphanDoublets picks the orphans,
// so they show in the picked colour unless they are selected.
void Doublet_c::DrawInStateColor() {
  if (m_selected != 0) setColor(kColorSelected);
  else if (IsPicked()) setColor(kColorPicked);
  else setColor(kColorBlack);
  Draw();
}

int Doublet_c::IsInsidePolygon(PolygonBase_c* polygon) {
  if (m_segment == nullptr) return 0;
  if (app().store == nullptr) return m_segment->IsInsidePolygon(polygon);
  // The store also gets the layer; without a store only the segment and the polygon decide.
  return app().store->IsDoubletInsidePolygon(polygon, *m_segment, m_layer);
}

int Doublet_c::IsInsideOwner(PolygonBase_c* polygon) {
  if (m_segment == nullptr) return 0;
  if (app().store == nullptr) return m_segment->TouchesPolygon(polygon);
  return app().store->IsDoubletInsideOwner(polygon, *m_segment, m_layer);
}

void Doublet_c::PutToCore() {
  if (m_segment == nullptr) return;
  COREdbput(m_layer, m_segment->m_start, m_segment->m_end, m_order, m_overspec);
}

int Doublet_c::IsNear(const std::complex<double>& point, double tolerance) {
  double distance = 0.0;
  return m_segment != nullptr ? m_segment->DistanceTo(point, distance, tolerance) : 0;
}

// The doublet owns its segment, which is created on first use and then reused; a failed allocation
// ends in eDumpModelAndStop.
void Doublet_c::SetEnds(const std::complex<double>& start, const std::complex<double>& end) {
  if (m_segment == nullptr) {
    m_segment = new (std::nothrow) Segment_c();
    if (m_segment == nullptr) eDumpModelAndStop(kNoMemory);
  }
  m_segment->m_start = start;
  m_segment->m_end = end;
}

void Doublet_c::GetFromCore(int i) {
  int layer = 0;
  std::complex<double> start;
  std::complex<double> end;
  int order = 0;
  int overspec = 0;
  COREdbget(i, layer, start, end, order, overspec);
  m_layer = layer;
  m_order = order;
  m_overspec = overspec;
  SetEnds(start, end);
  // Linked last, once the layer and the ends that place the doublet are set.
  LinkToOwner();
}

Segment_c* DoubletSegment(AEMObject_c* doublet) {
  auto* d = dynamic_cast<Doublet_c*>(doublet);
  return d != nullptr ? d->GetSegment() : nullptr;
}

// ---- the store's doublets ----------------------------------------------------------------------

void ArrayContainer_c::DeleteDoublet(AEMObject_c* doublet) { DeleteFromArray(m_doublets, doublet); }

void ArrayContainer_c::DeleteSelectedDoublets() {
  DeleteSelectedFromArray(m_doublets, [this](AEMObject_c* e) { DeleteDoublet(e); });
}

void ArrayContainer_c::DrawDoublets() {
  const int layer = app().values != nullptr ? app().values->Layer() : 1;
  for (int i = 0; i < m_doublets.Count(); ++i)
    if (elementAt(m_doublets, i)->GetLayer() == layer) m_doublets[i]->DrawInStateColor();
}

// Draws in whatever colour is set and without regard to the layer, unlike DrawDoublets, which
// keeps to the current layer and colours by state.
void ArrayContainer_c::DrawSelectedDoublets() {
  for (int i = 0; i < m_doublets.Count(); ++i)
    if (m_doublets[i]->IsSelected() != 0) m_doublets[i]->Draw();
}

// Both ends and the midpoint must lie on the boundary of one and the same polygon of the doublet's
// layer. The midpoint rules out a chord: in a square from (0, 0) to (10, 10) the diagonal has both
// ends on nodes, but its middle (5, 5) is 5 away from every side. A doublet without a segment
// gives false.
bool DoubletOnItsAquifer(ArrayContainer_c& store, AEMObject_c* doublet, double tolerance) {
  Segment_c* segment = DoubletSegment(doublet);
  if (segment == nullptr) return false;
  const int layer = static_cast<Element_c*>(doublet)->GetLayer();
  InfArray<AEMObject_c*>& aquifers = store.PolyAquifers();
  for (int k = 0; k < aquifers.Count(); ++k) {
    auto* aquifer = dynamic_cast<PolyElement_c*>(aquifers[k]);
    if (aquifer == nullptr || aquifer->GetLayer() != layer) continue;
    auto* polygon = dynamic_cast<PolygonBase_c*>(aquifer->GetPolygon());
    if (polygon == nullptr) continue;
    if (onPolygon(polygon, segment->m_start, tolerance) &&
        onPolygon(polygon, segment->m_end, tolerance) &&
        onPolygon(polygon, 0.5 * (segment->m_start + segment->m_end), tolerance))
      return true;
  }
  return false;
}

// A half diagonal of 2000 gives a tolerance of 0.02; without graphics it is 0.
double DoubletTolerance() {
  return app().graphics != nullptr ? 1e-5 * app().graphics->Canvas().HalfDiagonal() : 0.0;
}

void DropStaleAutoDoublets(ArrayContainer_c& store) {
  if (!GetPolyAquiferAutoDoublets()) return;
  const double tolerance = DoubletTolerance();
  InfArray<AEMObject_c*>& doublets = store.Doublets();
  // Backwards, so that a deletion leaves the indexes still to be visited in place.
  for (int i = doublets.Count() - 1; i >= 0; --i)
    if (!DoubletOnItsAquifer(store, doublets[i], tolerance)) store.DeleteDoublet(doublets[i]);
}

// Being picked is the mark of an orphan: the picks are brought in line with the present polygons,
// and PutDoubletsToCore then leaves picked doublets out. The count is returned whatever the report
// value; the box appears only for 1. With automatic doublets nothing is checked and the result is
// 0.
int ArrayContainer_c::CheckOrphanDoublets(int report) {
  if (GetPolyAquiferAutoDoublets()) return 0;
  const double tolerance = DoubletTolerance();
  int orphans = 0;
  for (int i = m_doublets.Count() - 1; i >= 0; --i) {
    Element_c* doublet = elementAt(m_doublets, i);
    if (DoubletOnItsAquifer(*this, doublet, tolerance)) {
      if (doublet->IsPicked()) doublet->RemoveFromPickList();
    } else {
      if (!doublet->IsPicked()) doublet->AddToPickList();
      ++orphans;
    }
  }
  if (report == 1 && orphans > 0) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "%d doublet elements are not on any aquifer polygons.\n\nOrphaned doublets are "
                  "shown in red.",
                  orphans);
    ShowUserMessage(text, "Error");
  }
  return orphans;
}

void ArrayContainer_c::PutDoubletsToCore() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeDoublet)) return;
  // With automatic doublets nothing is sent and only the change flag is cleared. Otherwise the
  // resets come first and the whole list is put again, without the picked doublets, before the
  // count is taken.
  if (!GetPolyAquiferAutoDoublets()) {
    COREsoreset();
    COREdbresetgui();
    for (int i = m_doublets.Count() - 1; i >= 0; --i)
      if (!m_doublets[i]->IsPicked()) elementAt(m_doublets, i)->PutToCore();
    COREdbcountpoly();
    COREdbsetchanged(0);
  }
  app().values->ClearChanged(kChangeDoublet);
}

void ArrayContainer_c::GetDoubletsFromCore() {
  if (CORElfdbchanged() == 0 && CORElfaqchanged() == 0) return;
  const int n = COREdbgetnumber();
  for (int i = 0; i < m_doublets.Count(); ++i) {
    // Selection and picks are dropped before the import, so that neither carries over to the
    // doublets the core reports.
    if (m_doublets[i]->IsSelected() != 0) m_doublets[i]->ToggleSelected();
    if (m_doublets[i]->IsPicked()) m_doublets[i]->RemoveFromPickList();
  }
  ImportFromCore<Doublet_c>(m_doublets, n);
}
namespace {

int saveDoubletBlock(InfArray<AEMObject_c*>& doublets, std::FILE* file, int layer,
                     bool selectedOnly) {
  // Automatic doublets are left out of the file, and the count is then 0.
  if (GetPolyAquiferAutoDoublets()) return 0;
  int written = 0;
  for (int i = 0; i < doublets.Count(); ++i) {
    Element_c* doublet = elementAt(doublets, i);
    if (doublet->GetLayer() != layer) continue;
    if (selectedOnly && doublet->IsSelected() == 0) continue;
    // The header waits for the first doublet that qualifies, so a layer without one writes
    // nothing, not even the closing return.
    if (written++ == 0) std::fprintf(file, "doublet\n  layer %d\n", layer);
    doublet->Print(file);
  }
  if (written > 0) std::fputs("  return\n", file);
  return written;
}

}  // namespace

int ArrayContainer_c::SaveDoublets(std::FILE* file, int layer) {
  return saveDoubletBlock(m_doublets, file, layer, false);
}

int ArrayContainer_c::SaveSelectedDoublets(std::FILE* file, int layer) {
  return saveDoubletBlock(m_doublets, file, layer, true);
}

}  // namespace aem
