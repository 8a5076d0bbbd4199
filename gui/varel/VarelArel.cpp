// The model store's area elements: objects of the variable-strength classes on four-node
// polygons keyed "AREL", kept after the VARELs in the lists of their kind. Their import, count,
// push and project-file blocks.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <new>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/app/MessageBoxes.h"
#include "gui/polygon/Polygon.h"
#include "gui/varel/Varel.h"

namespace aem {

namespace {

using Kind = ArrayContainer_c::Kind;

// The kinds that carry area elements, in the order of import and push.
constexpr Kind kArelKinds[] = {ArrayContainer_c::kResistanceVA, ArrayContainer_c::kLeakyVA,
                               ArrayContainer_c::kGivenVA, ArrayContainer_c::kMResistanceVA};
constexpr int kMaxVarelObjects = 4001;

ML_c* varelOf(AEMObject_c* object) { return dynamic_cast<ML_c*>(object); }

// Tolerates null and objects of other classes, which count as not being area elements.
bool isArel(AEMObject_c* object) {
  ML_c* e = varelOf(object);
  return e != nullptr && e->IsArel() != 0;
}

// Allocation does not throw, so the caller has to test for null. Any kind outside the four that
// carry area elements yields a phreatic storage element.
ML_c* newOfKind(Kind kind) {
  switch (kind) {
    case ArrayContainer_c::kResistanceVA: return new (std::nothrow) MLRes_c;
    case ArrayContainer_c::kLeakyVA: return new (std::nothrow) MLLeaky_c;
    case ArrayContainer_c::kGivenVA: return new (std::nothrow) MLGiven_c;
    case ArrayContainer_c::kMResistanceVA: return new (std::nothrow) MLMRes_c;
    default: return new (std::nothrow) MLPhreaticStorage_c;
  }
}

int coreArelCount(Kind kind) {
  switch (kind) {
    case ArrayContainer_c::kResistanceVA: return COREargetnres();
    case ArrayContainer_c::kLeakyVA: return COREargetnleaky();
    case ArrayContainer_c::kGivenVA: return COREargetngiven();
    default: return COREargetnmres();
  }
}

// The corners lie on the nodes of the four-node polygon, in any order; the core keeps them in
// single precision.
bool sameCorners(PolygonBase_c* polygon, const std::complex<double>* corners) {
  if (polygon->GetNodeCount() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    bool found = false;
    for (int j = 0; j < 4 && !found; ++j) {
      const std::complex<double> node = polygon->GetNode(j);
      // The tolerance grows with the distance from the origin: a node 100000 away may differ by
      // 0.1, while one within 1 of the origin may differ by only 1e-6.
      const double scale = std::max(1.0, std::abs(node));
      found = std::abs(node - corners[i]) <= 1e-6 * scale;
    }
    if (!found) return false;
  }
  return true;
}

// GetSeparatingBed is the top flag for the kinds on a boundary. The leaky kind answers 0 and gives
// its bed as the layer, so it is found with its bed and top 0.
bool matches(ML_c* e, int layer, int top, bool selectedOnly) {
  return e != nullptr && e->IsArel() != 0 && e->GetLayer() == layer &&
         e->GetSeparatingBed() == top && (!selectedOnly || e->IsSelected() != 0);
}

}  // namespace

int ArrayContainer_c::AllocateVarels(Kind kind, int first, int last) {
  int others = 0;
  // Steps through the enum, so the varel kinds must stay adjacent between these two values.
  for (int k = kResistanceVA; k <= kPhreaticVA; ++k) {
    if (k == kind) continue;
    if (kind == kMResistanceVA && k == kPhreaticVA) continue;
    others += All(static_cast<Kind>(k)).Count();
  }
  // All kinds share one limit, and last is an index, not a count: with 100 others, last may reach
  // 3900 but not 3901.
  if (others + last > kMaxVarelObjects - 1) {
    if (kind == kResistanceVA || kind == kMResistanceVA)
      ShowUserMessage("The maximum number of varels has been exceeded.", "Error");
    return 0;
  }
  const ListRef all = All(kind);
  for (int i = first; i <= last && i < all.capacity; ++i) {
    // A slot past the count holds nothing the store still lists.
    delete all.slot[i];
    // Cleared at once so that the slot does not point at the deleted object while the new one is
    // made. The list's count is not raised here; that is left to the caller.
    all.slot[i] = nullptr;
    ML_c* element = newOfKind(kind);
    if (element == nullptr) eDumpModelAndStop("No memory available to complete action.");
    all.slot[i] = element;
  }
  return 1;
}

Polygon_c* ArrayContainer_c::ArelPolygonFor(const std::complex<double>* corners) {
  // An import that rebuilt the elements left their polygons empty: they take them back.
  for (int i = 0; i < PolygonCount(); ++i) {
    Polygon_c* polygon = PolygonAt(i);
    // Only a polygon with nothing attached is reused, so one that already serves an element is
    // passed over even when its corners agree.
    if (polygon->IsArel() && polygon->AttachedCount() == 0 && sameCorners(polygon, corners))
      return polygon;
  }
  Polygon_c* polygon = NewPolygon(corners, 4, kArelKey);
  if (polygon == nullptr) eDumpModelAndStop("Could not Allocate varel.");
  return polygon;
}

void ArrayContainer_c::ImportArels() {
  int counts[4], totals[4];
  // Slots for all four kinds are made before the first element is read, so a refused allocation
  // stops the import before any list has grown.
  for (int k = 0; k < 4; ++k) {
    counts[k] = All(kArelKinds[k]).Count();
    totals[k] = counts[k] + coreArelCount(kArelKinds[k]);
    if (totals[k] > counts[k] && AllocateVarels(kArelKinds[k], counts[k], totals[k] - 1) == 0)
      eDumpModelAndStop("Could not Allocate varel.");
  }
  for (int k = 0; k < 4; ++k) {
    const ListRef all = All(kArelKinds[k]);
    // New elements go behind those already listed, and the core counts from 1: with 3 listed and 2
    // in the core, slots 3 and 4 take core elements 1 and 2 and the count becomes 5.
    for (int i = counts[k]; i < totals[k]; ++i) varelOf(all.slot[i])->ImportArel(i - counts[k] + 1);
    *all.count = totals[k];
  }
}

int ArrayContainer_c::CountKindArels(Kind kind) {
  const ListRef all = All(kind);
  int n = 0;
  // Scans the list each time, because being an area element depends on the polygon and is not
  // recorded in the store.
  for (int i = 0; i < all.Count(); ++i) n += isArel(all[i]) ? 1 : 0;
  return n;
}

int ArrayContainer_c::CountSelectedKindArels(Kind kind) {
  const ListRef all = All(kind);
  int n = 0;
  for (int i = 0; i < all.Count(); ++i) n += isArel(all[i]) && all[i]->IsSelected() != 0;
  return n;
}

int ArrayContainer_c::CountArels() {
  int n = 0;
  for (Kind kind : kArelKinds) n += CountKindArels(kind);
  return n;
}

void ArrayContainer_c::PushArels() {
  // Both resets come before the first PutToCore and also run when the store has no area elements
  // left.
  COREsoreset();
  COREarresetgui();
  int pushed = 0;
  for (Kind kind : kArelKinds) {
    const ListRef all = All(kind);
    for (int i = 0; i < all.Count(); ++i) {
      // Needed because VARELs sit in the same lists, and PutToCore would send them to the other
      // core family.
      if (!isArel(all[i])) continue;
      varelOf(all[i])->PutToCore();
      ++pushed;
    }
  }
  // Called once after the last element, and not at all when none was pushed.
  if (pushed > 0) COREarsetgeom(1);
}

void ArrayContainer_c::WriteArelList(std::FILE* file, int layer, int top,
                                     AEMObject_c* const* list, int count) {
  bool first = true;
  for (int i = 0; i < count; ++i) {
    ML_c* e = varelOf(list[i]);
    // Skips null entries and elements of other layers or boundaries, so a mixed list may be
    // passed. Selection is not tested here.
    if (!matches(e, layer, top, false)) continue;
    // The layer and boundary lines wait for the first match, so they appear once, and not at all
    // when nothing matches.
    if (first) {
      std::fprintf(file, "  layer %d\n", layer);
      if (const char* boundary = e->BoundaryText(top); boundary[0] != '\0')
        std::fprintf(file, "  %s\n", boundary);
      first = false;
    }
    std::fprintf(file, "  %s\n", e->GetKeyword());
    e->Print(file);
  }
}

namespace {

// The "arel" block of the kind's area elements in the layer and on the boundary (all or the
// selected ones): the number written.
int writeArelBlock(ArrayContainer_c& store, TypeId type, std::FILE* file, int layer, bool top,
                   bool selectedOnly) {
  const Kind k = ArrayContainer_c::KindOfType(type);
  if (k == ArrayContainer_c::kNoKind) return 0;
  const ListRef all = store.All(k);
  std::vector<AEMObject_c*> list;
  int n = 0;
  for (int i = 0; i < all.Count(); ++i) {
    ML_c* e = varelOf(all[i]);
    if (e == nullptr || e->IsArel() == 0 || (selectedOnly && e->IsSelected() == 0)) continue;
    // The list takes the kind's area elements of every layer, while n counts only those to be
    // written. Selection has to be settled here because WriteArelList filters by layer and
    // boundary alone.
    list.push_back(e);
    n += matches(e, layer, top ? 1 : 0, selectedOnly) ? 1 : 0;
  }
  // Returns before "arel" is written, so no empty block reaches the file.
  if (n == 0) return 0;
  std::fputs("arel\n", file);
  store.WriteArelList(file, layer, top ? 1 : 0, list.data(), static_cast<int>(list.size()));
  std::fputs("  return\n", file);
  return n;
}

}  // namespace

int ArrayContainer_c::SaveArels(TypeId type, std::FILE* file, int layer, bool top) {
  return writeArelBlock(*this, type, file, layer, top, false);
}

int ArrayContainer_c::SaveSelectedArels(TypeId type, std::FILE* file, int layer, bool top) {
  return writeArelBlock(*this, type, file, layer, top, true);
}

}  // namespace aem
