// The model store's polygons: creation and deletion, key rules, limits, picking, the project
// block, the exchange with the core's polygon store; and the store's pick list.
#include <cstring>
#include <string>
#include <vector>

#include "gui/doublet/Doublet.h"
#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviString.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/GuiAssert.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/util/TextUtil.h"
#include "gui/warel/Warel.h"
#include "gui/well/Well.h"
#include "gui/tools/Toolkit.h"

namespace aem {

namespace {

// Keeps the model's polygons in a slot array: the first count entries are complete, and the slot
// just past them is for the polygon being drawn. Slot order with the AREL polygons skipped gives
// the core's numbering, so pushing, deleting and importing all keep that order. Keys are compared
// in upper case and cut to the stored length. The selection holds pointers to the same objects, so
// DeletePolygon takes a polygon out of it before freeing it. Picking changes that selection, and
// FindPolygonForElement uses it to settle which polygon an element belongs to.
Polygon_c* asPolygon(AEMObject_c* object) { return static_cast<Polygon_c*>(object); }

std::string upper(std::string_view text) {
  std::string s(text);
  ToUpperString(s);
  return s;
}

// The key as SetKey stores it.
std::string storedKey(std::string_view text) {
  std::string s = upper(text);
  if (s.size() > static_cast<std::size_t>(Geometry_c::kKeyLength)) s.resize(Geometry_c::kKeyLength);
  return s;
}

void errorBox(const std::string& text) { ShowUserMessage(text, "Error"); }

}  // namespace

Polygon_c* ArrayContainer_c::PolygonAt(int i) {
  // An index equal to the count is let through on purpose: that slot may hold the polygon being
  // drawn, and is null otherwise.
  if (i < 0 || i > m_polygons.count || i >= kPolygonSlots) return nullptr;
  return asPolygon(m_polygons.slot[i]);
}

Polygon_c* ArrayContainer_c::NewPolygon(const std::complex<double>* nodes, int count,
                                        const char* key) {
  // Returns null when the slots are full. The count rises only after the polygon exists, so loops
  // over the count do not meet an empty slot.
  if (m_polygons.count >= kPolygonSlots) return nullptr;
  m_polygons.slot[m_polygons.count] = nullptr;
  auto* polygon = new (std::nothrow) Polygon_c(nodes, count, key);
  if (polygon == nullptr) eDumpModelAndStop("No memory available to complete action.");
  m_polygons.slot[m_polygons.count++] = polygon;
  return polygon;
}

// Fills the slots first to last, both included, and leaves the count alone; the caller raises it
// as the polygons become real. A last below first creates nothing.
int ArrayContainer_c::CreateEmptyPolygons(int first, int last) {
  for (int i = first; i <= last && i < kPolygonSlots; ++i) {
    auto* polygon = new (std::nothrow) Polygon_c();
    if (polygon == nullptr) eDumpModelAndStop("No memory available to complete action.");
    m_polygons.slot[i] = polygon;
  }
  return 1;
}

// The drawn polygon already sits in the slot at the count, so raising the count is what makes it
// part of the model.
void ArrayContainer_c::CompleteDrawnPolygon() {
  ++m_polygons.count;
  ++m_secondPolygonCount;
}

void ArrayContainer_c::DeletePolygon(AEMObject_c* polygon) {
  const int index = IndexOfPolygon(polygon);
  // A pointer that is not in the store is ignored and not deleted.
  if (index < 0) return;
  polygon->UnlinkFromOwner();
  ListRef(Selected(kPolygon)).Remove(polygon);
  // Closes the gap so that the order stays. With count 4 and index 1, slots 2 and 3 move to 1 and
  // 2, slot 4 moves to 3 and is cleared, and the count becomes 3.
  for (int i = index + 1; i < m_polygons.count; ++i) m_polygons.slot[i - 1] = m_polygons.slot[i];
  // The polygon being drawn, if any, moves down with the others.
  m_polygons.slot[m_polygons.count - 1] = m_polygons.slot[m_polygons.count];
  m_polygons.slot[m_polygons.count] = nullptr;
  --m_polygons.count;
  delete polygon;
  // The automatic doublets of its inhomogeneities go with it.
  DropStaleAutoDoublets(*this);
}

void ArrayContainer_c::DeleteSelectedPolygons() {
  // Takes the first entry each time, because DeletePolygon shortens the selection itself. An entry
  // the store does not know is only removed from the list; without that step the loop would not
  // end.
  while (m_selectedPolygons.count > 0) {
    AEMObject_c* first = m_selectedPolygons.slot[0];
    if (IndexOfPolygon(first) < 0) {
      ListRef(Selected(kPolygon)).Remove(first);
      continue;
    }
    DeletePolygon(first);
  }
}

namespace {

// An element a polygon bounds, as the delete question names it.
std::string boundedName(AEMObject_c* element) {
  const int type = element->GetTypeId();
  std::string name;
  if (type == kTypeWarel) name = "well-area element";
  else if (type >= kTypeResistanceVA && type <= kTypePhreaticVA) name = "VAREL";
  else if (type >= kTypeResistanceAT && type <= kTypeMultiHeadAT) name = "aquitard point";
  else if (type == kTypeAquiferInhomogeneity) name = "aquifer inhomogeneity";
  else name = element->GetFamilyName();
  if (auto* e = dynamic_cast<Element_c*>(element)) {
    const std::string label = e->GetLabel();
    if (!label.empty()) name += " " + label;
    name += " (layer " + std::to_string(e->GetLayer()) + ")";
  }
  if (auto* warel = dynamic_cast<Warel_c*>(element)) {
    GivenWell_c* well = warel->GetWell();
    name += well != nullptr ? "; its well " + well->GetLabel() + " stays" : "; its well stays";
  }
  return name;
}

}  // namespace

std::string ArrayContainer_c::DeleteSelectedQuestion() {
  std::string text = "Are you sure you want to delete all selected objects?";
  for (int i = 0; i < m_selectedPolygons.count; ++i) {
    Polygon_c* polygon = asPolygon(m_selectedPolygons.slot[i]);
    // The store is searched before the polygon is used, so an entry it no longer holds is not
    // dereferenced; polygons that own nothing add no text.
    if (IndexOfPolygon(polygon) < 0 || polygon->OwnedCount() == 0) continue;
    text += std::string("\n\nWith polygon ") + polygon->GetKey() + " go the elements it bounds:";
    for (int k = 0; k < polygon->OwnedCount(); ++k)
      if (AEMObject_c* element = polygon->Owned(k)) text += "\n  " + boundedName(element);
  }
  return text;
}

int ArrayContainer_c::IndexOfPolygon(AEMObject_c* polygon) {
  for (int i = 0; i < m_polygons.count; ++i)
    if (m_polygons.slot[i] == polygon) return i;
  return -1;
}

int ArrayContainer_c::CountArelPolygons() {
  int n = 0;
  for (int i = 0; i < m_polygons.count; ++i) n += asPolygon(m_polygons.slot[i])->IsArel() ? 1 : 0;
  return n;
}

// Each area element sits on its own "AREL" polygon, which the core does not receive.
int ArrayContainer_c::CanAddPolygon(int adding) {
  // Here a is the count after the addition, and one more slot is kept free beyond it. With a core
  // maximum of 100, 102 polygons of which 5 are AREL, and 1 to add, 103 - 5 + 1 = 99 passes. The
  // message gives the limit less one for the same reason.
  const int a = m_polygons.count + adding;
  const int areaElements = CountArelPolygons();
  const bool slotsLeft = a + 1 <= kPolygonSlots;
  if (slotsLeft && a - areaElements + 1 <= COREbnmaxpoly()) return 1;
  char text[96];
  std::snprintf(text, sizeof text, "The maximum number of polygons (%d) has been exceeded.",
                slotsLeft ? COREbnmaxpoly() - 1 : kPolygonSlots - 1);
  errorBox(text);
  return 0;
}

int ArrayContainer_c::ValidatePolygonKey(const char* text, Polygon_c* polygon, int show,
                                         std::string* reason) {
  // The first rule broken decides the message. Returns 1 for a usable key; the reason is written
  // only on refusal, so a caller's earlier text survives a success.
  const std::string key = upper(text != nullptr ? text : "");
  std::string message;
  std::string why;
  const bool arel = key == kArelKey;
  // Must come before the test of the first character: strchr also finds the terminating null, so
  // an empty key would be reported as numeric.
  if (key.empty()) {
    message = "No polygon key has been entered.";
  } else if (std::strchr("+-.0123456789", key[0]) != nullptr) {
    message = "The first character in the polygon key cannot be numeric.";
  } else if (key.find(' ') != std::string::npos) {
    message = "No spaces may be included in polygon keys.";
  } else if (key.find_first_of("=(*)") != std::string::npos) {
    message =
        "Polygon keys may not contain any of the following characters: '=' or '*' or '(' or "
        "')'.";
  } else if (arel && polygon != nullptr && polygon->CanBecomeArel(&why) == 0) {
    message = std::string("Polygon may not have the key '") + kArelKey + "'. " + why;
  } else if (!arel && polygon != nullptr && polygon->CanLeaveArel(&why) == 0) {
    message = std::string("Polygon may not have a key other than '") + kArelKey + "'. " + why;
  } else if (!arel) {
    // The AREL key is exempt from this search, so many polygons may share it. The polygon being
    // checked is skipped and can keep its own key. The stored form is compared because two long
    // keys may differ only in the part that is cut off.
    const std::string stored = storedKey(key);
    for (int i = 0; i < m_polygons.count; ++i) {
      Polygon_c* other = asPolygon(m_polygons.slot[i]);
      if (other != polygon && stored == other->GetKey()) {
        message = "The key entered has already been used.";
        break;
      }
    }
  }
  if (message.empty()) return 1;
  if (show != 0) errorBox(message);
  if (reason != nullptr) *reason = message;
  return 0;
}

// Compared as SetKey would store the key.
int IsPolygonKeyUnique(const char* key) {
  ArrayContainer_c* store = app().store;
  // Without a store there is nothing to clash with. No polygon is left out of the search, so a
  // polygon's present key counts as taken.
  if (store == nullptr) return 1;
  const std::string stored = storedKey(key != nullptr ? key : "");
  for (int i = 0; i < store->PolygonCount(); ++i) {
    Polygon_c* polygon = store->PolygonAt(i);
    AEM_ASSERT(polygon != nullptr);
    if (stored == polygon->GetKey()) return 0;
  }
  return 1;
}

// "POLYGON_#" + count, then "-1" appended while taken; when those no longer fit the key, the
// count with "-2", "-3", ... until one is free.
std::string ArrayContainer_c::MakeUniquePolygonKey() {
  const std::string base = "POLYGON_#" + std::to_string(m_polygons.count);
  std::string candidate = base;
  // With 7 polygons the tries are POLYGON_#7, POLYGON_#7-1, POLYGON_#7-1-1 and so on. The length
  // is limited because a longer candidate would be cut when stored and could equal one already
  // tried.
  for (int tries = 0; tries < 21 && candidate.size() <= std::size_t(Geometry_c::kKeyLength);
       ++tries) {
    if (IsPolygonKeyUnique(candidate.c_str()) != 0) return candidate;
    candidate += "-1";
  }
  for (int k = 2;; ++k) {
    candidate = base + "-" + std::to_string(k);
    if (IsPolygonKeyUnique(candidate.c_str()) != 0) return candidate;
  }
}

void ArrayContainer_c::PickPolygonAt(const std::complex<double>& point) {
  // Repeated clicks on one spot step through the polygons that overlap there. With A, B and C and
  // none selected, the clicks select A, then B, then C, then none.
  std::vector<Polygon_c*> candidates;
  for (int i = 0; i < m_polygons.count; ++i) {
    Polygon_c* polygon = asPolygon(m_polygons.slot[i]);
    if (polygon->IsInsideByCore(point) != 0) candidates.push_back(polygon);
  }
  // This refers to the store's own selection list, so the changes below are lasting. Each branch
  // changes both the list and the polygon's selected state; the two must agree.
  const ListRef selected = Selected(kPolygon);
  int selectedCount = 0;
  for (Polygon_c* c : candidates) selectedCount += c->IsSelected() != 0 ? 1 : 0;
  const auto toggle = [](Polygon_c* polygon) {
    polygon->ToggleSelected();
    polygon->DrawHighlightedLocked();
  };
  const int n = static_cast<int>(candidates.size());
  if (n > 0 && selectedCount == 0) {
    selected.Append(candidates[0]);
    toggle(candidates[0]);
  } else if (selectedCount == 1) {
    int at = 0;
    while (candidates[at]->IsSelected() == 0) ++at;
    Polygon_c* current = candidates[at];
    toggle(current);
    if (at == n - 1) {
      selected.Remove(current);
    } else {
      Polygon_c* next = candidates[at + 1];
      // The next polygon takes over the current one's place in the list, so the order of the
      // selection does not change.
      for (int i = 0; i < selected.Count(); ++i)
        if (selected[i] == current) selected.slot[i] = next;
      toggle(next);
    }
  } else if (selectedCount > 1 && selectedCount < n) {
    for (Polygon_c* c : candidates) {
      if (c->IsSelected() != 0) continue;
      toggle(c);
      selected.Append(c);
      break;
    }
  } else if (selectedCount > 1) {
    for (Polygon_c* c : candidates) {
      toggle(c);
      selected.Remove(c);
    }
  }
  for (int i = 0; i < selected.Count(); ++i) selected[i]->Draw();
}

int ArrayContainer_c::FindPolygonForElement(Polygon_c*& answer, const std::complex<double>& point,
                                            int inside, int show) {
  Polygon_c* ordinary = nullptr;
  Polygon_c* freeArel = nullptr;
  Polygon_c* firstOccupied = nullptr;
  int ordinaryCount = 0, freeCount = 0, occupiedCount = 0;
  // Sorts the polygons around the point into ordinary ones, AREL ones with nothing attached and
  // AREL ones already in use. Occupied ones that match the first by IsSameAs count once, so area
  // elements stacked on the same outline are a single find.
  for (int i = 0; i < m_polygons.count; ++i) {
    Polygon_c* polygon = asPolygon(m_polygons.slot[i]);
    if (polygon->IsInsideByCore(point) == 0) continue;
    if (!polygon->IsArel()) {
      ordinary = polygon;
      ++ordinaryCount;
    } else if (polygon->AttachedCount() == 0) {
      freeArel = polygon;
      ++freeCount;
    } else if (firstOccupied == nullptr) {
      firstOccupied = polygon;
      occupiedCount = 1;
    } else if (firstOccupied->IsSameAs(polygon) == 0) {
      ++occupiedCount;
    }
  }
  const int arelCount = freeCount + (firstOccupied != nullptr ? 1 : 0);
  // Returns 0 so that a refusal can be reported and returned in one step; answer is left as the
  // caller had it.
  const auto say = [show](const char* text) {
    if (show != 0) errorBox(text);
    return 0;
  };
  const ListRef selected = Selected(kPolygon);
  const char* kOccupied = "Multiple elements cannot be added to AREL polygons.";
  // A single ordinary polygon is taken at once, unless the point may lie outside and something is
  // selected: then the selection decides.
  if (ordinaryCount == 1 && arelCount == 0 && !(inside == 0 && selected.Count() > 0)) {
    answer = ordinary;
    return 1;
  }
  // A free AREL polygon is taken even over an occupied one, provided that the two match.
  if (ordinaryCount == 0 && freeCount == 1 && occupiedCount <= 1 &&
      (firstOccupied == nullptr || firstOccupied->IsSameAs(freeArel) != 0)) {
    answer = freeArel;
    return 1;
  }
  if (ordinaryCount == 0 && freeCount == 0 && occupiedCount == 1) return say(kOccupied);
  // One selected polygon settles what the point alone could not. It must contain the point only
  // when inside is nonzero.
  if (selected.Count() == 1) {
    Polygon_c* polygon = asPolygon(selected[0]);
    if (inside != 0 && polygon->IsInsideByCore(point) == 0)
      return say("Element must be added inside the selected (highlighted) polygon.");
    if (polygon->IsArel() && polygon->AttachedCount() > 0) return say(kOccupied);
    answer = polygon;
    return 1;
  }
  if (selected.Count() > 1)
    return say(
        "Multiple polygons are currently selected (highlighted). Please select only one polygon "
        "to add elements.");
  if (ordinaryCount + freeCount + occupiedCount == 0) {
    if (inside != 0) return say("Element must be added inside a polygon.");
    return say(
        "Mouse click was not inside a polygon. Please either click inside a polygon or select "
        "(highlight) a polygon (click with the right mouse button) to associate it with this "
        "point.");
  }
  // Two or more polygons here, none of which is taken alone (ordinary and AREL ones as well).
  return say(
      "More than one polygon was found. Please select (highlight) a single polygon (click "
      "with the right mouse button).");
}

void ArrayContainer_c::WritePolygonBlock(std::FILE* file) {
  // Collected first so that a model with nothing but AREL polygons writes no empty block.
  std::vector<Polygon_c*> written;
  for (int i = 0; i < m_polygons.count; ++i)
    if (!asPolygon(m_polygons.slot[i])->IsArel()) written.push_back(asPolygon(m_polygons.slot[i]));
  if (written.empty()) return;
  std::fputs("polygon\n", file);
  for (Polygon_c* polygon : written) polygon->Print(file);
  std::fputs("  return\n", file);
}

void ArrayContainer_c::WriteSelectedPolygonBlock(std::FILE* file) {
  std::vector<Polygon_c*> written;
  for (int i = 0; i < m_polygons.count; ++i) {
    Polygon_c* polygon = asPolygon(m_polygons.slot[i]);
    // A polygon is also written when only an element on it is selected, since that element needs
    // its polygon in the file.
    if (!polygon->IsArel() && polygon->GoesWithSelection() != 0) written.push_back(polygon);
  }
  if (written.empty()) return;
  std::fputs("polygon\n", file);
  for (Polygon_c* polygon : written) polygon->Print(file);
  std::fputs("  return\n", file);
}

Polygon_c* ArrayContainer_c::PolygonOfCoreNumber(int b) {
  // Core numbers start at 1 and pass over AREL polygons: in the order A, AREL, B, number 2 is B. A
  // number out of range gives null.
  int number = 0;
  for (int i = 0; i < m_polygons.count; ++i) {
    Polygon_c* polygon = asPolygon(m_polygons.slot[i]);
    if (!polygon->IsArel() && ++number == b) return polygon;
  }
  return nullptr;
}

int ArrayContainer_c::CoreNumberOfPolygon(AEMObject_c* object) {
  // The inverse of PolygonOfCoreNumber. Returns 0, which is no core number, for an AREL polygon
  // and for an object not in the store.
  int number = 0;
  for (int i = 0; i < m_polygons.count; ++i) {
    Polygon_c* polygon = asPolygon(m_polygons.slot[i]);
    if (polygon->IsArel()) {
      if (polygon == object) return 0;
      continue;
    }
    ++number;
    if (polygon == object) return number;
  }
  return 0;
}

void ArrayContainer_c::PushPolygonsToCore() {
  // Does nothing unless the polygons are marked as changed. Otherwise the core's set is reset and
  // entered anew in slot order, which is what PolygonOfCoreNumber counts on.
  if (app().values == nullptr || !app().values->IsChanged(kChangePolygon)) return;
  COREsoreset();
  COREbnresetgui();
  for (int i = 0; i < m_polygons.count; ++i) {
    Polygon_c* polygon = asPolygon(m_polygons.slot[i]);
    if (!polygon->IsArel()) polygon->PutToCore();
  }
  COREbnboxes();
  COREbnsetchanged(0);
  app().values->ClearChanged(kChangePolygon);
}

// A duplicate key is repaired, never dropped: deleting a polygon would shift the store's
// numbering against the core's.
void ArrayContainer_c::ImportPolygonsFromCore() {
  if (CORElfbnchanged() == 0) return;
  // One slot is left over for a polygon being drawn.
  const int n = std::min(COREbngetnpoly(), kPolygonSlots - 1);
  // The selection is emptied while its polygons still exist; after the deletion below its pointers
  // would dangle.
  for (int i = 0; i < m_selectedPolygons.count; ++i) m_selectedPolygons.slot[i]->ToggleSelected();
  m_selectedPolygons.count = 0;
  // The bound includes the slot at the count, so a half-drawn polygon is deleted too; deleting
  // null is harmless.
  for (int i = 0; i <= m_polygons.count && i < kPolygonSlots; ++i) {
    delete m_polygons.slot[i];
    m_polygons.slot[i] = nullptr;
  }
  CreateEmptyPolygons(0, n - 1);
  m_secondPolygonCount = n;
  // The count starts again at 0 and grows with each polygon loaded, so the key check compares only
  // with those already read and not with the empty ones waiting behind.
  m_polygons.count = 0;
  for (int c = 1; c <= n; ++c) {
    Polygon_c* polygon = asPolygon(m_polygons.slot[m_polygons.count]);
    polygon->LoadFromCore(c);
    if (ValidatePolygonKey(polygon->GetKey(), polygon, 0) == 0) {
      const std::string read = polygon->GetKey();
      std::string key = read;
      bool repaired = false;
      // A short key gains one underscore per try: WEST becomes WEST_, then WEST__. A key at full
      // length has the character at j overwritten instead, and j moves towards the front with each
      // try, whichever way is taken.
      for (int j = 30; j >= 0 && !repaired; --j) {
        if (key.size() < std::size_t(Geometry_c::kKeyLength)) key += "_";
        else key[j] = '_';
        polygon->SetKey(key.c_str());
        repaired = ValidatePolygonKey(polygon->GetKey(), polygon, 0) != 0;
      }
      // When all 31 tries fail, the key is given up for a generated one.
      if (!repaired) polygon->SetKey(MakeUniquePolygonKey().c_str());
      char text[160];
      std::snprintf(text, sizeof text,
                    "The polygon key '%s' was a duplicate; it was changed to '%s'", read.c_str(),
                    polygon->GetKey());
      errorBox(text);
    }
    ++m_polygons.count;
  }
}

void ArrayContainer_c::DrawPolygons() {
  for (int i = 0; i < m_polygons.count; ++i) m_polygons.slot[i]->DrawInStateColor();
}

void ArrayContainer_c::DrawSelectedPolygons() {
  for (int i = 0; i < m_selectedPolygons.count; ++i) m_selectedPolygons.slot[i]->Draw();
}

// ---- pick list ------------------------------------------------------------------------------

namespace {
// Without values, layer 1 and the top boundary are assumed.
bool visibleNow(AEMObject_c* object) {
  const Values_c* v = app().values;
  return object->IsVisible(v != nullptr ? v->Layer() : 1, v != nullptr ? v->BoundaryIsTop() : 1) !=
         0;
}
}  // namespace

void ArrayContainer_c::AddToPickList(AEMObject_c* object) {
  // An object is entered once at most, so adding it again neither redraws nor marks the drawing as
  // changed.
  if (object == nullptr || IsInPickList(object)) return;
  MarkModelDrawingChanged();
  m_pickList.Append(object);
  if (visibleNow(object)) object->DrawHighlightedLocked();
}

bool ArrayContainer_c::IsInPickList(AEMObject_c* object) {
  for (int i = 0; i < m_pickList.Count(); ++i)
    if (m_pickList.Slot(i) == object) return true;
  return false;
}

// An object that was not in the list causes no redraw.
void ArrayContainer_c::RemoveFromPickList(AEMObject_c* object) {
  if (object == nullptr) return;
  bool found = false;
  for (int i = m_pickList.Count() - 1; i >= 0; --i) {
    if (m_pickList.Slot(i) != object) continue;
    m_pickList.RemoveAt(i);
    found = true;
  }
  if (!found) return;
  MarkModelDrawingChanged();
  // Drawing the object in its normal colour can paint over highlighted ones it crosses, so the
  // selected and picked objects are drawn again after it.
  if (visibleNow(object)) object->DrawInStateColor();
  if (app().graphics != nullptr) app().graphics->SetColorByType(kColorBlue);
  DrawSelected();
  DrawPickList();
}

// Sets no colour itself, so the caller must have chosen one. Picked objects that are not visible
// at present are skipped.
void ArrayContainer_c::DrawPickList() {
  for (int i = 0; i < m_pickList.Count(); ++i) {
    AEMObject_c* object = m_pickList.Slot(i);
    if (visibleNow(object)) object->Draw();
  }
  // The element that "+S" is drawing, with its node markers, while that tool is current.
  const Toolkit_c* kit = app().toolkit;
  const Tool_c* tool = kit != nullptr ? kit->CurrentTool() : nullptr;
  if (m_currentCurviElement != nullptr && tool != nullptr && std::strcmp(tool->Label(), "+S") == 0) {
    m_currentCurviElement->Draw();
    m_currentCurviElement->DrawNodes();
  }
}

}  // namespace aem
