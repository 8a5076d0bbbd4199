/*
 * Does the container work that spans element kinds: drawing, visibility, selection, deletion,
 * snapping, counting and limit checks. KindOfType turns a type id into a Kind, and All, Visible
 * and Selected turn the Kind into a ListRef on the matching fixed list, so loops need not know the
 * member behind it. Strings, doublets and other types without a Kind sit in growing arrays and are
 * handled apart. The visible lists are derived data: after a change of layer, boundary or bed they
 * must be rebuilt, which Redraw does before it draws. The selection of a fixed kind is held both
 * as a flag in the object and as a list entry, and the two must change together.
 */
#include "gui/store/ArrayContainer.h"

#include <cmath>
#include <cstdio>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/doublet/Doublet.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/app/OrvikView.h"
#include "gui/polygon/Polygon.h"
#include "gui/well/Well.h"

namespace aem {

namespace {

using Kind = ArrayContainer_c::Kind;

// When an element of a kind is shown on the current layer and boundary.
enum class Shown { Never, Layer, Screens, LayerAndTop, Bed };

// Pairs a type id with its visibility rule. BuildVisibleLists uses a Kind as the row index, and
// KindOfType casts a row index back to a Kind, so a row out of order would file elements in the
// wrong list and show them by the wrong rule.
struct KindRow {
  int type;  // TypeId
  Shown shown;
};

// The kind table, in the order of ArrayContainer_c::Kind.
constexpr KindRow kKinds[ArrayContainer_c::kFixedKinds] = {
    {kTypePolygon, Shown::Never},
    {kTypeHeadWell, Shown::Layer},
    {kTypeGivenWell, Shown::Layer},
    {kTypeTheissWell, Shown::Layer},
    {kTypeMultiWell, Shown::Screens},
    {kTypeResistanceVA, Shown::LayerAndTop},
    {kTypeLeakyVA, Shown::Bed},
    {kTypeGivenVA, Shown::LayerAndTop},
    {kTypeMResistanceVA, Shown::LayerAndTop},
    {kTypePhreaticVA, Shown::LayerAndTop},
    {kTypeResistanceAT, Shown::LayerAndTop},
    {kTypeHeadAT, Shown::LayerAndTop},
    {kTypeLeakyAT, Shown::Bed},
    {kTypeMultiResistanceAT, Shown::LayerAndTop},
    {kTypeMultiHeadAT, Shown::LayerAndTop},
};

// These range tests depend on the order of the enum: the wells stand together, followed by the
// varels and then the aquitards. isArea has no upper bound and so takes in both varels and
// aquitards; test isVarel to tell them apart.
bool isWell(Kind k) { return k >= ArrayContainer_c::kHeadWell && k <= ArrayContainer_c::kMultiWell; }
bool isArea(Kind k) { return k >= ArrayContainer_c::kResistanceVA; }
bool isVarel(Kind k) { return k >= ArrayContainer_c::kResistanceVA && k <= ArrayContainer_c::kPhreaticVA; }

template <int N>
ListRef refOf(FixedList<N>& list) {
  // The reference points at the list's own count and slots, so an Append or Remove through it
  // changes the container itself. It must not outlive the list.
  return ListRef{&list.count, list.slot, N};
}

int layerOf(AEMObject_c* object) {
  auto* element = dynamic_cast<Element_c*>(object);
  return element != nullptr ? element->GetLayer() : 0;
}
// -1 marks an object that is no PolyElement_c, since 0 is a real answer meaning the bottom
// boundary.
int boundaryFlagOf(AEMObject_c* object) {
  auto* element = dynamic_cast<PolyElement_c*>(object);
  return element != nullptr ? element->GetSeparatingBed() : -1;
}

// The cast is unchecked: pass only objects taken from the polygon lists or already known to be
// polygons.
PolygonBase_c* asPolygon(AEMObject_c* object) { return static_cast<PolygonBase_c*>(object); }

GraphicsWindow* canvas() { return app().graphics; }
Values_c* values() { return app().values; }

// Written by ResetPropertiesDialogs (the view's relayout); read and cleared by the dialogs.
bool g_reload[static_cast<int>(PropertiesDialog::Count)] = {};

}  // namespace

// A full list refuses the object with 0 and stays as it was. Duplicates are not looked for, so an
// object appended twice is listed twice.
int ListRef::Append(AEMObject_c* object) const {
  if (*count >= capacity) return 0;
  MarkModelDrawingChanged();
  slot[(*count)++] = object;
  return 1;
}

int ListRef::Remove(AEMObject_c* object) const {
  MarkModelDrawingChanged();
  for (int i = 0; i < *count; ++i) {
    if (slot[i] != object) continue;
    // Closing the gap keeps the order of the rest: removing B from A, B, C leaves A, C and a null
    // slot, with count 2. Only the first match is taken out, and the object itself is not deleted.
    for (int j = i + 1; j < *count; ++j) slot[j - 1] = slot[j];
    slot[--(*count)] = nullptr;
    return 1;
  }
  return 0;
}

bool ListRef::Contains(const AEMObject_c* object) const {
  for (int i = 0; i < *count; ++i)
    if (slot[i] == object) return true;
  return false;
}

ArrayContainer_c::Kind ArrayContainer_c::KindOfType(int type) {
  // This type has no row of its own and shares the list of the given varels. Types held in the
  // arrays match no row and end as kNoKind.
  if (type == kTypeGivenConstVA) return kGivenVA;
  for (int k = 0; k < kFixedKinds; ++k)
    if (type == kKinds[k].type) return static_cast<Kind>(k);
  return kNoKind;
}

ListRef ArrayContainer_c::All(Kind k) {
  if (k == kPolygon) return refOf(m_polygons);
  if (isWell(k)) return refOf(m_wells[k - kHeadWell]);
  if (isArea(k)) return refOf(m_areas[k - kResistanceVA]);
  return {};
}

// Polygons have no visible list and get an empty reference, in line with their rule Shown::Never.
ListRef ArrayContainer_c::Visible(Kind k) {
  if (isWell(k)) return refOf(m_visibleWells[k - kHeadWell]);
  if (isArea(k)) return refOf(m_visibleAreas[k - kResistanceVA]);
  return {};
}

ListRef ArrayContainer_c::Selected(Kind k) {
  if (k == kPolygon) return refOf(m_selectedPolygons);
  if (isWell(k)) return refOf(m_selectedWells[k - kHeadWell]);
  if (isArea(k)) return refOf(m_selectedAreas[k - kResistanceVA]);
  return {};
}

int ArrayContainer_c::AddToKind(AEMObject_c* object) {
  MarkModelDrawingChanged();
  const ListRef all = All(KindOfType(object->GetTypeId()));
  // 0 means that the object was not stored, either because its type has no fixed list or because
  // the list is full. A caller must check this before it treats the object as part of the model.
  return all ? all.Append(object) : 0;
}

void ArrayContainer_c::Draw() {
  // The two steps repeat these guards because each can also be called by itself.
  if (!app().setupDone || canvas() == nullptr) return;
  if (app().console != nullptr && app().console->SectionMode()) return;
  DrawCoreLayouts();
  DrawElements();
}

void ArrayContainer_c::DrawCoreLayouts() {
  if (!app().setupDone || canvas() == nullptr) return;
  if (app().console != nullptr && app().console->SectionMode()) return;
  OrvikView* view = app().view;
  GraphicsWindow& g = *canvas();
  const int layer = values() != nullptr ? values()->Layer() : 1;
  // The core's map and layouts land in the core-layout layer, drawn only from a frame with the
  // core at rest (Idle or between two commands); other frames show the last ones.
  const auto coreLayouts = [&](auto&& draw) {
    coreGate().Call(GateUse::Model, [&] {
      // BeginCoreLayout belongs inside the gated call: outside it, a frame that skips the call
      // would begin a layout and leave it unfilled.
      g.BeginCoreLayout();
      draw();
      g.EndCoreLayout();
    });
  };
  if (view != nullptr && view->IsResultsMode()) {
    g.SetColorByType(kColorOlive);
    g.SetDrawLevel(kLevelSelected);
    coreLayouts([] { COREmpplot(); });
    g.SetColorByType(g.GetContrastColorCode());
    g.SetDrawLevel(kLevelElements);
    coreLayouts([&] { COREdrawlayout(layer); });
    return;
  }
  g.SetColorByType(kColorBlue);
  g.SetDrawLevel(kLevelSelected);
  coreLayouts([] { COREmpplot(); });
  g.SetColorByType(kColorWhite);
  g.SetDrawLevel(kLevelElements);
  coreLayouts([&] {
    CORElslayout(layer);
    COREgvlayout(layer);
    COREdrlayout(layer);
  });
}

void ArrayContainer_c::DrawElements() {
  if (!app().setupDone || canvas() == nullptr) return;
  if (app().console != nullptr && app().console->SectionMode()) return;
  if (app().view != nullptr && app().view->IsResultsMode()) return;
  GraphicsWindow& g = *canvas();
  g.SetColorByType(g.GetContrastColorCode());
  DrawPolygons();
  DrawWells();
  DrawVarels();
  DrawAquitards();
  DrawCurviStrings();
  DrawDoublets();
  DrawPolyAquifers();
  DrawDensityPoints();
  DrawReferencePoints();
  g.SetColorByType(kColorBlue);
  g.SetColorByType(kColorSelected);
  g.SetDrawLevel(kLevelSelected);
  DrawSelected();
  g.SetColorByType(kColorPicked);
  g.SetDrawLevel(kLevelPicked);
  DrawPickList();
  // The selected and picked passes each switch the draw level, so it is set back for whatever is
  // drawn next.
  g.SetDrawLevel(kLevelElements);
}

void ArrayContainer_c::Redraw() {
  BuildVisibleLists();
  Draw();
}

void ArrayContainer_c::BuildVisibleLists() {
  MarkModelDrawingChanged();
  // Without model values the lists are built for layer 1, the top boundary and bed 0.
  const int layer = values() != nullptr ? values()->Layer() : 1;
  const int top = values() != nullptr ? values()->BoundaryIsTop() : 1;
  const int bed = values() != nullptr ? values()->SBed() : 0;
  for (int k = kHeadWell; k < kFixedKinds; ++k) {
    const Kind kind = static_cast<Kind>(k);
    const ListRef all = All(kind);
    const ListRef visible = Visible(kind);
    // Clearing first makes a rebuild repeatable; without it every call would append the same
    // elements again.
    visible.Clear();
    for (int i = 0; i < all.Count(); ++i) {
      AEMObject_c* e = all[i];
      bool shown = false;
      switch (kKinds[k].shown) {
        case Shown::Never: break;
        case Shown::Layer: shown = layerOf(e) == layer; break;
        case Shown::Screens: {
          // A multi-layer well is asked about its span instead of its single layer, so it appears
          // on each layer it reaches.
          const auto* multi = dynamic_cast<MWell_c*>(e);
          shown = multi != nullptr && multi->SpansLayer(layer) != 0;
          break;
        }
        // Both must match: on layer 2 with the top boundary current, an element of layer 2 with
        // flag 1 is shown and one with flag 0 is not.
        case Shown::LayerAndTop: shown = layerOf(e) == layer && boundaryFlagOf(e) == top; break;
        // The separating bed of a leaky element is its bed number; the leaky families answer
        // 0 there and hold the bed as their layer.
        case Shown::Bed:
          // With bed 3 current, an element that answers 0 and holds layer 3 is shown, while one
          // that answers 2 is hidden whatever its layer.
          shown = (boundaryFlagOf(e) != 0 ? boundaryFlagOf(e) : layerOf(e)) == bed;
          break;
      }
      if (shown) visible.Append(e);
    }
  }
}

void ArrayContainer_c::DrawSelected() {
  DrawSelectedPolygons();
  DrawSelectedWells();
  DrawSelectedVarels();
  DrawSelectedAquitards();
  DrawSelectedCurviStrings();
  DrawSelectedDoublets();
  DrawSelectedPolyAquifers();
  DrawSelectedDensityPoints();
}

void ArrayContainer_c::UnselectAll() {
  MarkModelDrawingChanged();
  for (int k = 0; k < kFixedKinds; ++k) {
    const ListRef selected = Selected(static_cast<Kind>(k));
    // ToggleSelected flips the flag, so this clears it only because listed objects are flagged as
    // selected. An entry with a clear flag would come out selected.
    for (int i = 0; i < selected.Count(); ++i) selected[i]->ToggleSelected();
    selected.Clear();
  }
  // The warels are reached through all given wells, not just the selected ones, so those of an
  // unselected well are covered too.
  const ListRef givenWells = All(kGivenWell);
  for (int i = 0; i < givenWells.Count(); ++i)
    if (auto* well = dynamic_cast<GivenWell_c*>(givenWells[i])) well->UnselectWarels();
  for (InfArray<AEMObject_c*>* array : {&m_curviStrings, &m_doublets, &m_polyAquifers}) {
    for (int i = 0; i < array->Count(); ++i) {
      AEMObject_c* object = (*array)[i];
      // The arrays have no selected list to walk, so the flag is tested before the toggle;
      // otherwise unselected objects would become selected.
      if (object != nullptr && object->IsSelected() != 0) object->ToggleSelected();
    }
  }
  UnselectDensityPoints();
  Draw();
}

void ArrayContainer_c::DeleteSelected() {
  MarkModelDrawingChanged();
  OrvikView* view = app().view;
  // The view is told of the change before the first deletion and released after the last, so the
  // mark spans the whole batch.
  if (view != nullptr) view->SetModelChanged();
  DeleteSelectedWells();
  DeleteSelectedWarels();
  // Selected varels and aquitards go while the polygons they point to through m_polygon still
  // exist.
  DeleteSelectedVarels();
  DeleteSelectedAquitards();
  DeleteSelectedPolyAquifers();
  DeleteSelectedDoublets();
  DeleteSelectedPolygons();
  DeleteSelectedCurviStrings();
  DeleteSelectedDensityPoints();
  if (view != nullptr) view->ClearModelChanged();
}

// Returns 1 only after the element was found here and handed to its delete routine, and 0 for null
// or for an object the container does not hold. The pointer must refer to a live object, because
// its type id is read before the lists are searched.
int ArrayContainer_c::DeleteElement(AEMObject_c* element) {
  MarkModelDrawingChanged();
  if (element == nullptr) return 0;
  const int type = element->GetTypeId();
  const Kind kind = KindOfType(type);
  if (kind != kNoKind) {
    if (!All(kind).Contains(element)) return 0;
    switch (kind) {
      case kPolygon: DeletePolygon(element); break;
      case kHeadWell: DeleteHeadWell(element); break;
      case kGivenWell: DeleteGivenWell(element); break;
      case kTheissWell: DeleteTheissWell(element); break;
      case kMultiWell: DeleteMultiWell(element); break;
      default:
        if (isVarel(kind)) DeleteVarel(element);
        else DeleteAquitard(element);
        break;
    }
    return 1;
  }
  // A string's data point leaves its element.
  if (auto* point = dynamic_cast<CU_c*>(element)) {
    CurviElement_c* on = point->GetElement();
    // The point is detached before it is freed, so its string element keeps no pointer to it. A
    // point that is on no element, or cannot be detached, is not deleted.
    if (on == nullptr || !on->DetachDataPoint(point)) return 0;
    delete point;
    return 1;
  }
  // Ties each array type to its array and its delete routine. A new type kept in an array needs a
  // row here, or DeleteElement answers 0 for it.
  const struct {
    int type;
    InfArray<AEMObject_c*>* array;
    void (ArrayContainer_c::*remove)(AEMObject_c*);
  } arrays[] = {
      {kTypeCurviString, &m_curviStrings, &ArrayContainer_c::DeleteCurviString},
      {kTypeDoublet, &m_doublets, &ArrayContainer_c::DeleteDoublet},
      {kTypeAquiferInhomogeneity, &m_polyAquifers, &ArrayContainer_c::DeletePolyAquifer},
      {kTypeDensity, &m_densityPoints, &ArrayContainer_c::DeleteDensityPoint},
      {kTypeReferencePoint, &m_referencePoints, &ArrayContainer_c::DeleteReferencePoint},
  };
  for (const auto& a : arrays) {
    if (type != a.type) continue;
    for (int i = 0; i < a.array->Count(); ++i) {
      if ((*a.array)[i] != element) continue;
      (this->*a.remove)(element);
      // Leaves at once, as the delete routine may have changed the array being walked.
      return 1;
    }
    return 0;
  }
  return 0;
}

void ArrayContainer_c::SelectElement(AEMObject_c* element) {
  // The calls below toggle, so an element that is already selected must stop here or it would be
  // unselected.
  if (element == nullptr || element->IsSelected() != 0) return;
  auto* point = dynamic_cast<Point_c*>(element);
  const std::complex<double> at = point != nullptr ? point->GetPosition() : 0.0;
  const Kind kind = KindOfType(element->GetTypeId());
  if (kind != kNoKind && isArea(kind)) {
    // Selection goes by place, not by pointer: the element's own position is passed with tolerance
    // 0.
    if (isVarel(kind)) ToggleVarelAt(kind, at, 0.0);
    else PickAquitardAt(kind, at, 0.0);
    return;
  }
  if (element->GetTypeId() == kTypeAquiferInhomogeneity) {
    const int layer = values() != nullptr ? values()->Layer() : 1;
    if (layerOf(element) == layer) TogglePickPolyAquifer(at, 0.00001);
  }
}

void ArrayContainer_c::PropagateSelection() {
  for (int i = 0; i < m_selectedPolygons.count; ++i)
    asPolygon(m_selectedPolygons.slot[i])->ProcessOwned();
  const ListRef selectedGiven = Selected(kGivenWell);
  for (int i = 0; i < selectedGiven.Count(); ++i)
    if (auto* well = dynamic_cast<GivenWell_c*>(selectedGiven[i])) well->SelectAndDrawWarels();
}

// Moves point in place and returns 1 when something caught it. Selected objects come first; only
// if none of them catches it are all doublets tried, then all polygon nodes, then all polygon
// sides. Doublets must lie in the current layer, while polygons are tried whatever the layer.
int ArrayContainer_c::SnapPoint(std::complex<double>& point, double tolerance) {
  const int layer = values() != nullptr ? values()->Layer() : 1;
  const auto polygons = [&](FixedList<3501>& list, auto snap) {
    int moved = 0;
    // The loop does not stop at a hit, so a later polygon is tested against the point as already
    // moved.
    for (int i = 0; i < list.count; ++i) moved |= (asPolygon(list.slot[i])->*snap)(point, tolerance);
    return moved;
  };
  const auto doublets = [&](bool selectedOnly) {
    int moved = 0;
    for (int i = 0; i < m_doublets.Count(); ++i) {
      AEMObject_c* d = m_doublets[i];
      if (d == nullptr || layerOf(d) != layer) continue;
      if (selectedOnly && d->IsSelected() == 0) continue;
      Segment_c* segment = DoubletSegment(d);
      if (segment != nullptr) moved |= segment->SnapToEnd(point, tolerance);
    }
    return moved;
  };
  // Stage 1: selected polygons' nodes, else their sides; stage 2: selected doublets.
  int moved = polygons(m_selectedPolygons, &PolygonBase_c::SnapToNode);
  // Nodes win over sides: a point within tolerance of both a selected polygon's corner and its
  // side goes to the corner.
  if (moved == 0) moved = polygons(m_selectedPolygons, &PolygonBase_c::SnapToSide);
  // Runs even after a polygon has caught the point, so a selected doublet's end can move it once
  // more.
  moved |= doublets(true);
  if (moved != 0) return 1;
  if (doublets(false) != 0) return 1;
  if (polygons(m_polygons, &PolygonBase_c::SnapToNode) != 0) return 1;
  return polygons(m_polygons, &PolygonBase_c::SnapToSide) != 0 ? 1 : 0;
}

int ArrayContainer_c::CountAquitardEntries() {
  int count = 0;
  for (int i = 0; i < m_polygons.count; ++i) {
    for (const TypeId type : {kTypeResistanceAT, kTypeLeakyAT, kTypeHeadAT}) {
      int pairs = 0, sides = 0, elementSides = 0;
      // Only the first of the three results is used; the other two are there because the call
      // fills them.
      asPolygon(m_polygons.slot[i])->CountOwnedLayerBeds(type, pairs, sides, elementSides);
      count += pairs;
    }
  }
  return count;
}

void ArrayContainer_c::CountConstantGivenVarels(int& count, int& sides) {
  count = sides = 0;
  const ListRef given = All(kGivenVA);
  for (int i = 0; i < given.Count(); ++i) {
    auto* e = dynamic_cast<PolyElement_c*>(given[i]);
    if (e == nullptr || e->GetPolygon() == nullptr) continue;
    auto* polygon = static_cast<PolygonBase_c*>(e->GetPolygon());
    // A varel counts only if its polygon reports it as the single one attached on that layer and
    // boundary. Two such polygons with 4 and 6 nodes give count 2 and sides 10.
    if (polygon->HasSingleAttachedOn(e->GetLayer(), e->GetSeparatingBed()) == 0) continue;
    ++count;
    sides += polygon->GetNodeCount();
  }
}

void ArrayContainer_c::CountVarelContours(int& contours, int& sides, int& products) {
  contours = sides = products = 0;
  int constants = 0, constantSides = 0;
  CountConstantGivenVarels(constants, constantSides);
  for (int i = 0; i < m_polygons.count; ++i) {
    for (const TypeId type : {kTypeResistanceVA, kTypeLeakyVA, kTypeGivenVA, kTypeMResistanceVA}) {
      int a = 0, b = 0, c = 0;
      asPolygon(m_polygons.slot[i])->CountOwnedLayerBeds(type, a, b, c);
      contours += a;
      sides += b;
      products += c;
    }
  }
  // The sides of constant given varels are taken off the sum: products of 40 with constant
  // polygons of 4 and 6 nodes end as 30. The number of constants itself is not needed here.
  products -= constantSides;
}

int ArrayContainer_c::AnyPolygonHit(TypeId type, const std::complex<double>& point, int layer,
                                    int boundary) {
  for (int i = 0; i < m_polygons.count; ++i) {
    PolygonBase_c* polygon = asPolygon(m_polygons.slot[i]);
    // Both conditions must hold for the same polygon: one around the point and another carrying
    // the kind do not add up to a hit.
    if (polygon->IsInsideByCore(point) != 0 &&
        polygon->CountOwnedOfKindOn(type, layer, boundary) > 0)
      return 1;
  }
  return 0;
}

// Returns 1 when the model passes and 0 at the first limit exceeded. The polygons are checked one
// by one first, then the limits of each kind.
int ArrayContainer_c::CheckPolygonNodeLimits() {
  static constexpr TypeId kAreaKinds[] = {kTypeResistanceVA, kTypeLeakyVA, kTypeGivenVA,
                                          kTypeMResistanceVA};
  static constexpr TypeId kAquitardKinds[] = {kTypeResistanceAT, kTypeLeakyAT, kTypeHeadAT};
  const auto carries = [](PolygonBase_c* polygon, const auto& types) {
    for (const TypeId type : types)
      if (polygon->CountOwnedOfKind(type) > 0) return true;
    return false;
  };
  // Returning 0 lets the caller show the message and leave in one statement. snprintf cuts the
  // text to the buffer if it is too long.
  const auto refuse = [](const char* format, int limit) {
    char text[200];
    std::snprintf(text, sizeof text, format, limit);
    ShowUserMessage(text, "Error");
    return 0;
  };
  const int areaLimit = COREmlmaxsides();
  const int aquitardLimit = COREatgetmaxnodes();
  for (int i = 0; i < m_polygons.count; ++i) {
    PolygonBase_c* polygon = asPolygon(m_polygons.slot[i]);
    const int nodes = polygon->GetNodeCount();
    // The limit itself is allowed: with 50, a polygon of 50 nodes passes and one of 51 is refused
    // if it carries such an element. The cheap node count comes first, so owned elements are
    // counted only for oversized polygons.
    if (nodes > areaLimit && carries(polygon, kAreaKinds))
      return refuse("The maximum number of nodes for polygons associated with varels is %d.",
                    areaLimit);
    if (nodes > aquitardLimit && carries(polygon, kAquitardKinds))
      return refuse(
          "The maximum number of nodes for polygons associated with Aquitard elements is %d.",
          aquitardLimit);
  }
  // A 0 from these checks ends the test without a message from here.
  for (const TypeId type : kAreaKinds)
    if (CanAddVarel(type, nullptr, 0) == 0) return 0;
  for (const TypeId type : kAquitardKinds)
    if (CheckAquitardLimits(type, nullptr, 0) == 0) return 0;
  return 1;
}

void ResetPropertiesDialogs() {
  for (bool& reload : g_reload) reload = true;
}

// Reading clears the flag, so each dialog sees a reset once. Every dialog has its own slot, and
// one that takes its flag leaves the others' set.
bool TakePropertiesReload(PropertiesDialog dialog) {
  bool& reload = g_reload[static_cast<int>(dialog)];
  const bool was = reload;
  reload = false;
  return was;
}

}  // namespace aem
