// The model store's aquitard points: limits, slots, deletion, selection, drawing, the push to the
// core, the import from it and the "atard" blocks of the project file.
#include <cstdio>
#include <new>

#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/aquitard/Aquitard.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

using Kind = ArrayContainer_c::Kind;

constexpr char kNoMemory[] = "No memory available to complete action.";

// The kinds in the order the store walks them.
constexpr Kind kKinds[] = {ArrayContainer_c::kResistanceAT, ArrayContainer_c::kHeadAT,
                           ArrayContainer_c::kLeakyAT, ArrayContainer_c::kMultiResistanceAT,
                           ArrayContainer_c::kMultiHeadAT};
// The same order as kKinds, given as type ids because the push asks a polygon for its points by
// type.
constexpr TypeId kTypes[] = {kTypeResistanceAT, kTypeHeadAT, kTypeLeakyAT, kTypeMultiResistanceAT,
                             kTypeMultiHeadAT};

bool isAquitard(Kind kind) {
  // Relies on the aquitard enumerators standing side by side from kResistanceAT to kMultiHeadAT; a
  // foreign kind inserted between them would pass this test.
  return kind >= ArrayContainer_c::kResistanceAT && kind <= ArrayContainer_c::kMultiHeadAT;
}

AT_c* newPoint(Kind kind) {
  AT_c* point = nullptr;
  // A kind not named here falls to the tabulated head class, so callers pass an aquitard kind.
  switch (kind) {
    case ArrayContainer_c::kResistanceAT: point = new (std::nothrow) ATRes_c(); break;
    case ArrayContainer_c::kHeadAT: point = new (std::nothrow) ATHead_c(); break;
    case ArrayContainer_c::kLeakyAT: point = new (std::nothrow) ATLeaky_c(); break;
    case ArrayContainer_c::kMultiResistanceAT: point = new (std::nothrow) ATMRes_c(); break;
    default: point = new (std::nothrow) ATMHead_c(); break;
  }
  // The nothrow form turns a failed allocation into null, which ends in a model dump here instead
  // of an exception in the middle of a store change.
  if (point == nullptr) eDumpModelAndStop(kNoMemory);
  return point;
}

// New points into the empty slots first..last of the list.
void fillSlots(ListRef all, Kind kind, int first, int last) {
  // A negative first starts at slot 0, and a last beyond the list's room stops at the capacity
  // without a report. Objects already in a slot stay, so points left there are reused.
  for (int i = first < 0 ? 0 : first; i <= last && i < all.capacity; ++i)
    if (all.slot[i] == nullptr) all.slot[i] = newPoint(kind);
}

void setColor(int code) {
  if (app().graphics != nullptr) app().graphics->SetColorByType(code);
}

int refuse(const char* format, int limit) {
  // The format must hold exactly one %d. The 0 returned lets a limit check show its message and
  // refuse in a single return statement.
  char text[200];
  std::snprintf(text, sizeof text, format, limit);
  ShowUserMessage(text, "Error");
  return 0;
}

PolyElement_c* elementOf(AEMObject_c* object) { return dynamic_cast<PolyElement_c*>(object); }

// The "atard" block of the kind's points on the layer and boundary (the leaky kind: bed `layer`,
// top false) that sit on a polygon the file holds, all or the selected ones: their number.
int saveBlock(ArrayContainer_c& store, TypeId type, std::FILE* file, int layer, bool top,
              int selectedOnly) {
  const Kind k = ArrayContainer_c::KindOfType(type);
  if (!isAquitard(k)) return 0;
  const ListRef all = store.All(k);
  // A leaky point answers 0 for its boundary and its bed for its layer, so with top true no leaky
  // point would match.
  const int bed = top ? 1 : 0;
  int written = 0;
  // This pass only counts, so that a layer and boundary without matching points leave no empty
  // "atard" block in the file. Points without a polygon, or on an AREL polygon, do not count.
  for (int i = 0; i < all.Count(); ++i) {
    PolyElement_c* e = elementOf(all[i]);
    auto* polygon = e != nullptr ? dynamic_cast<PolygonBase_c*>(e->GetPolygon()) : nullptr;
    if (polygon != nullptr && !polygon->IsArel() && e->GetLayer() == layer &&
        e->GetSeparatingBed() == bed && (selectedOnly == 0 || e->GoesWithSelection() != 0))
      ++written;
  }
  if (written == 0) return 0;
  std::fputs("atard\n", file);
  store.WritePolygonHeader(file, layer, bed, all.slot, all.Count(), selectedOnly);
  std::fputs("  return\n", file);
  return written;
}

}  // namespace

int ArrayContainer_c::CheckAquitardLimits(TypeId type, PolygonBase_c* polygon, int adding) {
  // The points to be added count as if they were already there: with a limit of 100, 99 points and
  // one more pass, 100 and one more do not.
  const int n = All(kResistanceAT).Count() + All(kHeadAT).Count() + All(kLeakyAT).Count() + adding;
  constexpr char kPoints[] = "The maximum number of Aquitard elements is %d.";
  if (n > kAquitardSlots) return refuse(kPoints, kAquitardSlots);
  if (n > COREatgetmax()) return refuse(kPoints, COREatgetmax());
  if (polygon != nullptr && polygon->GetNodeCount() > COREatgetmaxnodes())
    return refuse(
        "The maximum number of nodes for polygons associated with Aquitard elements is %d.",
        COREatgetmaxnodes());
  // The push skips AREL polygons, so such a polygon takes no aquitard entry and the entry limit
  // below does not concern it.
  if (polygon != nullptr && polygon->IsArel()) return 1;
  const int entries = CountAquitardEntries();
  // A point joining an entry its polygon already has needs no new one.
  if (polygon != nullptr && app().values != nullptr) {
    // The current layer and boundary, or the current bed for the leaky kind, are where the add
    // tool puts a new point. The leaky kind is looked up with boundary 0, as its points answer.
    const Values_c& v = *app().values;
    const bool leaky = type == kTypeLeakyAT;
    const int layer = leaky ? v.SBed() : v.Layer();
    if (polygon->CountOwnedOfKindOn(type, layer, leaky ? 0 : v.BoundaryIsTop()) > 0) return 1;
  }
  // With room for 10 entries, 9 in use and 1 to add still fit; with 10 in use the addition is
  // refused.
  if (COREatgetmaxpoly() >= entries + adding) return 1;
  return refuse("The maximum number of polygons that can be associated with Aquitard elements "
                "is %d.",
                COREatgetmaxpoly());
}

int ArrayContainer_c::AllocateAquitardSlots(Kind kind, int first, int last) {
  if (!isAquitard(kind)) return 0;
  int total = 0;
  // The kind to grow counts with the size it would reach, the others with their present size. With
  // 4 points in the list, a last of 6 counts as 7, while a last of 2 still counts as 4. Nothing is
  // allocated when the sum exceeds the shared limit.
  for (Kind k : kKinds) total += k == kind && last + 1 > All(k).Count() ? last + 1 : All(k).Count();
  if (total > kAquitardSlots) return 0;
  fillSlots(All(kind), kind, first, last);
  return 1;
}

void ArrayContainer_c::RemoveAquitard(Kind kind, AEMObject_c* point) {
  if (!isAquitard(kind) || point == nullptr) return;
  // Takes the point out of the store's three lists but does not destroy it; that is left to the
  // caller.
  Selected(kind).Remove(point);
  Visible(kind).Remove(point);
  All(kind).Remove(point);
}

void ArrayContainer_c::DeleteAquitard(AEMObject_c* point) {
  if (point == nullptr) return;
  // The kind comes from the object itself, so it is read before the point is destroyed. The lists
  // let go of the point first, so that none of them names freed memory.
  const Kind kind = KindOfType(point->GetTypeId());
  if (!isAquitard(kind)) return;
  RemoveAquitard(kind, point);
  delete point;
}

void ArrayContainer_c::DeleteSelectedAquitards() {
  for (Kind kind : kKinds) {
    const ListRef selected = Selected(kind);
    // The list shrinks with each round, so the loop takes the first entry until none is left
    // instead of counting an index.
    while (selected.Count() > 0) {
      AEMObject_c* point = selected[0];
      // Asked before the removal, which would make the answer false. A point that the full list
      // does not hold is dropped from the selection but not deleted.
      const bool held = All(kind).Contains(point);
      RemoveAquitard(kind, point);
      // RemoveAquitard returns early on null, so without this line a null entry would stay at the
      // front and the loop would not end.
      selected.Remove(point);
      if (held) delete point;
    }
  }
}

void ArrayContainer_c::DrawAquitards() {
  GraphicsWindow* g = app().graphics;
  if (g == nullptr) return;
  const int background = g->GetBackgroundColorCode();
  const int contrast = g->GetContrastColorCode();
  const auto draw = [&](int coreKind, std::initializer_list<Kind> kinds) {
    // The colour is set once for the group, before its points draw. The tabulated kinds share the
    // colour of their single-valued counterparts.
    setColor(AT_c::KindColor(coreKind, background, contrast));
    for (Kind kind : kinds) {
      const ListRef visible = Visible(kind);
      for (int i = 0; i < visible.Count(); ++i) visible[i]->Draw();
    }
  };
  draw(AT_c::kResistance, {kResistanceAT, kMultiResistanceAT});
  draw(AT_c::kHead, {kHeadAT, kMultiHeadAT});
  draw(AT_c::kLeaky, {kLeakyAT});
}

void ArrayContainer_c::DrawSelectedAquitards() {
  for (Kind kind : kKinds) {
    const ListRef selected = Selected(kind);
    for (int i = 0; i < selected.Count(); ++i) selected[i]->Draw();
  }
}

int ArrayContainer_c::PickAquitardAt(Kind kind, const std::complex<double>& point,
                                     double tolerance) {
  if (!isAquitard(kind)) return 0;
  const ListRef visible = Visible(kind);
  for (int i = 0; i < visible.Count(); ++i) {
    auto* e = dynamic_cast<Element_c*>(visible[i]);
    if (e == nullptr || e->IsNear(point, tolerance) == 0) continue;
    // The flag is toggled first, then the selected list follows it, so the two agree. The redraw
    // comes last so that it shows the new state. Switching a point off counts as a hit too and
    // returns 1.
    e->ToggleSelected();
    if (e->IsSelected() != 0) Selected(kind).Append(e);
    else Selected(kind).Remove(e);
    e->DrawHighlightedLocked();
    return 1;
  }
  return 0;
}

void ArrayContainer_c::PutAquitardsToCore() {
  // Without a pending aquitard change nothing is pushed, so repeated calls cost little.
  if (app().values == nullptr || !app().values->IsChanged(kChangeAquitard)) return;
  COREsoreset();
  COREatresetgui();
  bool pushed = false;
  int index = 0;
  for (int i = 0; i < PolygonCount(); ++i) {
    Polygon_c* polygon = PolygonAt(i);
    // AREL polygons take no index: for a plain, an AREL and another plain polygon the indices are
    // 0 and 1.
    if (polygon->IsArel()) continue;
    for (const TypeId type : kTypes) {
      // The polygon's entries go before its points, because a point is stored under the entry this
      // push gave it.
      polygon->PutContoursToCore(type, index);
      if (polygon->PutOwnedOfKindToCore(type) != 0) pushed = true;
    }
    ++index;
  }
  if (pushed) {
    int all = 1;
    COREgenaquitards(all);
    COREreadgridscratch();
  }
  // Both change marks are cleared at the end, also when no point was pushed; otherwise the next
  // call would repeat the reset and the push.
  COREatsetchanged(0);
  app().values->ClearChanged(kChangeAquitard);
}

void ArrayContainer_c::RePutAquitardsToCore() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeAquitard)) return;
  if (All(kResistanceAT).Count() + All(kHeadAT).Count() + All(kLeakyAT).Count() == 0) return;
  // Polygons go first, since the aquitard entries refer to them by index.
  PushPolygonsToCore();
  PutAquitardsToCore();
}

// The core's points replace the store's, reusing the objects in order. The core holds at most
// 1000 points; a count beyond the store's lists stops the program before anything changes.
void ArrayContainer_c::GetAquitardsFromCore() {
  if (CORElfatchanged() == 0 && CORElfbnchanged() == 0) return;
  // The order must match kKinds, as the loops below pair the two by position.
  const int counts[5] = {COREatgetnres(), COREatgetnhead(), COREatgetnleaky(), COREatgetnmres(),
                         COREatgetnmhead()};
  long total = 0;
  for (int n : counts) total += n < 0 ? 0 : n;
  if (total > kAquitardSlots) {
    eDumpModelAndStop("Could not Allocate Aquitard element.");
    return;
  }
  // Slots are added only where the core holds more points than the list; with 3 points and a count
  // of 5, slots 3 and 4 are filled.
  for (int k = 0; k < 5; ++k) fillSlots(All(kKinds[k]), kKinds[k], All(kKinds[k]).Count(), counts[k] - 1);
  m_aquitardCounter = static_cast<std::int32_t>(total);
  for (int k = 0; k < 5; ++k) {
    const ListRef all = All(kKinds[k]);
    const ListRef selected = Selected(kKinds[k]);
    // The flags are switched off before the list is cleared, or reused objects would still count
    // as selected without being listed.
    for (int i = 0; i < selected.Count(); ++i)
      if (selected[i]->IsSelected() != 0) selected[i]->ToggleSelected();
    selected.Clear();
    const int n = counts[k] < 0 ? 0 : counts[k];
    // The core numbers its points from 1, the slots start at 0.
    for (int i = 1; i <= n; ++i) static_cast<AT_c*>(all.slot[i - 1])->LoadFromCore(i);
    const int old = all.Count();
    // The surplus goes from the end; the count first, so that no list names a destroyed point.
    *all.count = n;
    for (int i = old - 1; i >= n; --i) {
      AEMObject_c* point = all.slot[i];
      all.slot[i] = nullptr;
      Visible(kKinds[k]).Remove(point);
      delete point;
    }
  }
}

int ArrayContainer_c::SaveAquitards(TypeId type, std::FILE* file, int layer, bool top) {
  return saveBlock(*this, type, file, layer, top, 0);
}

int ArrayContainer_c::SaveSelectedAquitards(TypeId type, std::FILE* file, int layer, bool top) {
  return saveBlock(*this, type, file, layer, top, 1);
}

}  // namespace aem
