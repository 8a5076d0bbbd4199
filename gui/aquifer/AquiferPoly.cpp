// Aquifer inhomogeneities and the model store's operations on them.
#include <algorithm>
#include <complex>

#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/doublet/Doublet.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/ProjectLine.h"
#include "gui/store/StoreImport.h"

namespace aem {

namespace {

// A doublet lies along (touches) a polygon within this distance.
constexpr double kAlongTolerance = 0.001;

// Element i of the store's array; none for an object of another class.
PolyAquifer_c* at(InfArray<AEMObject_c*>& array, int i) {
  return dynamic_cast<PolyAquifer_c*>(array[i]);
}

// Layer 1 stands in while there is no values object.
int currentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }

// Null for an element without a polygon, so callers test the result.
PolygonBase_c* polygonOf(PolyElement_c* element) {
  return dynamic_cast<PolygonBase_c*>(element->GetPolygon());
}

}  // namespace

// ---- PolyAquifer_c ------------------------------------------------------------------------------

PolyAquifer_c::~PolyAquifer_c() {
  if (IsPicked()) AEMObject_c::RemoveFromPickList();
  if (PolygonBase_c* polygon = polygonOf(this)) polygon->Detach(this);
  MarkModified();
  // Inside a destructor the virtual call resolves to this class's own version, so the doublets are
  // still linked again.
  UnlinkFromOwner();
}

// Each set property gets its own line at the same point: with base and porosity set at (10, 20),
// two lines start with 10 and 20. With no flag on, nothing is written.
void PolyAquifer_c::Print(std::FILE* file) {
  const double x = m_position.real(), y = m_position.imag();
  if (m_baseSet != 0) WriteProjectLine(file, {"    base", x, y, m_base});
  if (m_conductivitySet != 0) WriteProjectLine(file, {"    perm", x, y, m_conductivity});
  if (m_thicknessSet != 0) WriteProjectLine(file, {"    thick", x, y, m_thickness});
  if (m_porositySet != 0) WriteProjectLine(file, {"    por", x, y, m_porosity});
}

// Sets no colour; the caller has to choose one first.
void PolyAquifer_c::Draw() { Geometry_c::DrawFilledSquareMarker(m_position, 6); }

void PolyAquifer_c::DrawInStateColor() {
  if (app().graphics != nullptr) {
    // Selected wins over picked when both hold. Without a graphics object the marker is drawn in
    // the colour in force.
    if (m_selected != 0) app().graphics->SetColorByType(kColorSelected);
    else if (IsPicked()) app().graphics->SetColorByType(kColorPicked);
    else app().graphics->SetColorByType(kColorBlack);
  }
  Draw();
}

void PolyAquifer_c::LinkToOwner() {
  PolyElement_c::LinkToOwner();
  // Comes after the element's own link, so the doublets are linked again with the change already
  // made; UnlinkFromOwner keeps the same order.
  if (app().store != nullptr) app().store->RelinkDoubletsOnAquifer(this);
}

void PolyAquifer_c::UnlinkFromOwner() {
  PolyElement_c::UnlinkFromOwner();
  if (app().store != nullptr) app().store->RelinkDoubletsOnAquifer(this);
}

// One data point per set property, all at the element's position and under the number in m_mark.
// That number has to come from an aquifer polygon added in the same push, so the polygon goes to
// the core first. With base and thickness set there are two calls.
void PolyAquifer_c::PutToCore() {
  const struct {
    std::int32_t set;
    int kind;
    double value;
  } data[] = {{m_baseSet, kAquiferBase, m_base},
              {m_conductivitySet, kAquiferConductivity, m_conductivity},
              {m_thicknessSet, kAquiferThickness, m_thickness},
              {m_porositySet, kAquiferPorosity, m_porosity}};
  for (const auto& d : data)
    if (d.set != 0) COREaqadddata(d.kind, m_layer, m_mark, d.value, m_position);
  m_modified = 0;
}

// Without leaving the old polygon, a reloaded element would stay in its lists: written under
// it, pushed with it and deleted with it.
void PolyAquifer_c::AttachToPolygon(PolygonBase_c* polygon) {
  // Returning early keeps the modified mark and the polygon's lists as they are. A null polygon is
  // allowed and only detaches the element from its old one.
  if (polygon == m_polygon) return;
  if (PolygonBase_c* old = polygonOf(this)) old->Detach(this);
  m_polygon = polygon;
  if (polygon != nullptr) polygon->AddAttached(this);
  m_modified = 1;
  MarkModelDrawingChanged();
}

// The number counts from zero and the core from one: 2 means the core's polygon 3. It travels as a
// double because the signature is shared with other elements.
int PolyAquifer_c::PutLayerDataToCore(int layer, double number, int, int) {
  return COREaqaddpoly(layer, static_cast<int>(number) + 1);
}

// Adds one property to whatever the element already has and clears no flag, so repeated calls
// build up an element from several data points. The layer and position are those of the last point
// loaded. A caller that reuses an element must clear its flags first.
void PolyAquifer_c::LoadDataFromCore(int k) {
  int kind = 0, layer = 0, polygon = 0;
  double value = 0.0;
  std::complex<double> z;
  COREaqgetdata(kind, layer, polygon, k, value, z);
  m_layer = layer;
  m_position = z;
  switch (kind) {
    case kAquiferConductivity: m_conductivity = value, m_conductivitySet = 1; break;
    case kAquiferThickness: m_thickness = value, m_thicknessSet = 1; break;
    case kAquiferBase: m_base = value, m_baseSet = 1; break;
    case kAquiferPorosity: m_porosity = value, m_porositySet = 1; break;
    default: break;
  }
  // The core numbers its polygons without those keyed "AREL".
  if (app().store != nullptr) {
    // Attached before LinkToOwner, which finds the doublets through the polygon. A number without
    // a polygon leaves the element's present one in place.
    if (Polygon_c* p = app().store->PolygonOfCoreNumber(polygon)) AttachToPolygon(p);
  }
  LinkToOwner();
  // Last, because AttachToPolygon raises the mark, and a value just read from the core is no
  // change to push.
  m_modified = 0;
}


// Also the number of data points PutToCore sends, which IsAquiferDataFull adds up against the
// core's limit.
int PolyAquifer_c::CountSet() const {
  return (m_baseSet != 0) + (m_conductivitySet != 0) + (m_thicknessSet != 0) +
         (m_porositySet != 0);
}

// ---- the store's inhomogeneities ----------------------------------------------------------------

PolyAquifer_c* ArrayContainer_c::NewPolyAquifer() {
  return AppendNew<PolyAquifer_c>(m_polyAquifers);
}

int ArrayContainer_c::CountSelectedPolyAquifers() {
  int n = 0;
  for (int i = 0; i < m_polyAquifers.Count(); ++i) n += m_polyAquifers[i]->IsSelected() != 0;
  return n;
}

// The first match in the array's order wins, not the nearest. On 0 the found pointer is null.
int ArrayContainer_c::FindPolyAquiferAt(const std::complex<double>& point, double distance,
                                        int layer, PolyAquifer_c*& found) {
  found = nullptr;
  for (int i = 0; i < m_polyAquifers.Count(); ++i) {
    PolyAquifer_c* aquifer = at(m_polyAquifers, i);
    if (aquifer != nullptr && aquifer->GetLayer() == layer &&
        aquifer->IsNear(point, distance) != 0) {
      found = aquifer;
      return 1;
    }
  }
  return 0;
}

// Looks on the current layer only and redraws the marker at once, so the new state shows without a
// full redraw.
int ArrayContainer_c::TogglePickPolyAquifer(const std::complex<double>& point, double distance) {
  PolyAquifer_c* aquifer = nullptr;
  if (FindPolyAquiferAt(point, distance, currentLayer(), aquifer) == 0) return 0;
  aquifer->ToggleSelected();
  aquifer->DrawHighlightedLocked();
  return 1;
}

// Counts set properties, not elements: one with three flags on takes three places. Full means the
// limit is reached, so with a limit of 100, 99 gives 0 and 100 gives 1. The box appears only when
// report is 1.
int ArrayContainer_c::IsAquiferDataFull(int report) {
  int data = 0;
  for (int i = 0; i < m_polyAquifers.Count(); ++i)
    if (PolyAquifer_c* aquifer = at(m_polyAquifers, i)) data += aquifer->CountSet();
  if (data < COREaqmaxdata()) return 0;
  if (report == 1) ShowUserMessage("The maximum number of aquifer properties has been reached.",
                                   "Error");
  return 1;
}

int ArrayContainer_c::IsAquiferPolygonsFull(int report) {
  // Here each element takes one place, however many properties it sets.
  if (m_polyAquifers.Count() < COREaqmaxpoly()) return 0;
  if (report == 1) ShowUserMessage("The maximum number of aquifer polygons has been reached.",
                                   "Error");
  return 1;
}

void ArrayContainer_c::DeletePolyAquifer(AEMObject_c* aquifer) {
  DeleteFromArray(m_polyAquifers, aquifer);
}

void ArrayContainer_c::DeleteSelectedPolyAquifers() {
  DeleteSelectedFromArray(m_polyAquifers, [this](AEMObject_c* e) { DeletePolyAquifer(e); });
}

void ArrayContainer_c::DrawPolyAquifers() {
  const int layer = currentLayer();
  for (int i = 0; i < m_polyAquifers.Count(); ++i) {
    PolyAquifer_c* aquifer = at(m_polyAquifers, i);
    if (aquifer != nullptr && aquifer->GetLayer() == layer) aquifer->DrawInStateColor();
  }
}

// Covers all layers, unlike DrawPolyAquifers, and leaves the colour to the caller.
void ArrayContainer_c::DrawSelectedPolyAquifers() {
  for (int i = 0; i < m_polyAquifers.Count(); ++i)
    if (m_polyAquifers[i]->IsSelected() != 0) m_polyAquifers[i]->Draw();
}

void ArrayContainer_c::PushPolygonsAndAquifers() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeAquifer)) return;
  // The polygons go first: PutAquifers looks up each polygon's core number to put the
  // inhomogeneities on it.
  PushPolygonsToCore();
  PutAquifers();
}

// Data of one core polygon and layer merge into one element, whatever their order.
void ArrayContainer_c::GetPolyAquifersFromCore() {
  if (CORElfaqchanged() == 0 && CORElfbnchanged() == 0) return;
  // Elements are reused by position and may come to hold other data, so a selection from before
  // the import would mark the wrong one.
  for (int i = 0; i < m_polyAquifers.Count(); ++i)
    if (m_polyAquifers[i]->IsSelected() != 0) m_polyAquifers[i]->ToggleSelected();
  const int before = m_polyAquifers.Count();
  const int n = COREaqgetndata();
  int merged = 0;
  for (int k = 1; k <= n; ++k) {
    // The slot for data point k, less those merged so far. If points 1 and 2 share a polygon and
    // layer and point 3 does not, point 1 fills slot 0, point 2 merges into it, and point 3 gets
    // slot 3 - 1 - 1 = 1.
    const int j = k - 1 - merged;
    Polygon_c* polygon = PolygonOfCoreNumber(COREaqgetdatabnpoly(k));
    const int layer = COREaqgetdatalayer(k);
    PolyAquifer_c* into = nullptr;
    // Searches only the slots filled in this pass. Those from j on still hold values from before
    // the import and could match by chance.
    for (int i = 0; i < j && into == nullptr; ++i) {
      PolyAquifer_c* filled = at(m_polyAquifers, i);
      if (filled != nullptr && filled->GetPolygon() == polygon && filled->GetLayer() == layer)
        into = filled;
    }
    if (into != nullptr) {
      into->LoadDataFromCore(k);
      ++merged;
      continue;
    }
    // The slot grows by at most one per point, so a single new element is enough.
    if (j >= m_polyAquifers.Count()) NewPolyAquifer();
    PolyAquifer_c* element = at(m_polyAquifers, j);
    if (element == nullptr) continue;
    // A reused element still has its old flags, and loading only turns flags on; without this a
    // property the core no longer has would survive. New elements start with none.
    if (j < before) {
      element->m_baseSet = element->m_conductivitySet = 0;
      element->m_thicknessSet = element->m_porositySet = 0;
    }
    element->LoadDataFromCore(k);
  }
  // The pass filled n - merged slots, 2 in the example above; the elements from there on have no
  // data in the core any more. With n at 0 they all go.
  DestroyFrom(m_polyAquifers, n - merged);
}

// Runs at every data point an import loads: doublets whose ends lie outside the polygon's box
// are passed over before the side tests.
void ArrayContainer_c::RelinkDoubletsOnAquifer(PolyElement_c* aquifer) {
  PolygonBase_c* polygon = aquifer != nullptr ? polygonOf(aquifer) : nullptr;
  // The node count is tested before the first node is read, as the box starts from it.
  if (polygon == nullptr || polygon->GetNodeCount() == 0 || m_doublets.Count() == 0) return;
  std::complex<double> low = polygon->GetNode(0), high = low;
  for (int i = 1; i < polygon->GetNodeCount(); ++i) {
    const std::complex<double> p = polygon->GetNode(i);
    low = {std::min(low.real(), p.real()), std::min(low.imag(), p.imag())};
    high = {std::max(high.real(), p.real()), std::max(high.imag(), p.imag())};
  }
  // The box is widened by the same tolerance as the side test, so it drops nothing that test would
  // accept: with a side at x = 10, an end at 10.0005 still passes.
  const auto inBox = [&](const std::complex<double>& p) {
    return p.real() >= low.real() - kAlongTolerance && p.real() <= high.real() + kAlongTolerance &&
           p.imag() >= low.imag() - kAlongTolerance && p.imag() <= high.imag() + kAlongTolerance;
  };
  for (int i = 0; i < m_doublets.Count(); ++i) {
    auto* doublet = static_cast<Element_c*>(m_doublets[i]);
    Segment_c* segment = DoubletSegment(doublet);
    if (segment == nullptr || doublet->GetLayer() != aquifer->GetLayer()) continue;
    // A doublet along the boundary has both ends in the box, so one end outside rules it out.
    if (!inBox(segment->m_start) || !inBox(segment->m_end)) continue;
    if (polygon->SegmentOnBoundary(*segment, kAlongTolerance) != 0) doublet->LinkToOwner();
  }
}

namespace {

// The inside test of a doublet through the inhomogeneity polygons of its layer that it lies
// along, then those it touches; -1 when it meets none.
template <class Inside>
int throughAquiferPolygons(InfArray<AEMObject_c*>& aquifers, Segment_c& segment, int layer,
                           Inside inside) {
  // Lying along a side takes precedence over touching. Once a polygon is met in the first pass the
  // answer is settled there, and the second pass runs only if none was.
  for (const bool along : {true, false}) {
    bool met = false;
    for (int i = 0; i < aquifers.Count(); ++i) {
      PolyAquifer_c* aquifer = at(aquifers, i);
      PolygonBase_c* polygon = aquifer != nullptr ? polygonOf(aquifer) : nullptr;
      if (polygon == nullptr || aquifer->GetLayer() != layer) continue;
      const int meets = along ? polygon->SegmentOnBoundary(segment, kAlongTolerance)
                              : polygon->SegmentTouches(segment, kAlongTolerance);
      if (meets == 0) continue;
      // One polygon that passes is enough; 0 needs at least one met and none passing.
      if (inside(polygon)) return 1;
      met = true;
    }
    if (met) return 0;
  }
  return -1;
}

}  // namespace

// A doublet on a side shared by two areas is placed by the inhomogeneity it belongs to, not by its
// own points. Only when it meets none, answer -1, does the segment's own test decide.
int ArrayContainer_c::IsDoubletInsidePolygon(PolygonBase_c* polygon, Segment_c& segment,
                                             int layer) {
  const int answer = throughAquiferPolygons(m_polyAquifers, segment, layer, [&](PolygonBase_c* p) {
    return p->IsInsidePolygon(polygon) != 0;
  });
  return answer >= 0 ? answer : segment.IsInsidePolygon(polygon);
}

int ArrayContainer_c::IsDoubletInsideOwner(PolygonBase_c* polygon, Segment_c& segment,
                                           int layer) {
  const int answer = throughAquiferPolygons(m_polyAquifers, segment, layer, [&](PolygonBase_c* p) {
    // The inhomogeneity's polygon passing is not enough here: the doublet itself must touch the
    // given polygon too, or one elsewhere on the inhomogeneity's edge would count.
    return p->IsInsideOwner(polygon) != 0 && segment.TouchesPolygon(polygon) != 0;
  });
  return answer >= 0 ? answer : segment.TouchesPolygon(polygon);
}

}  // namespace aem
