// The model store's well family: lists, capacity, selection, drawing, the push to the core, the
// import from it and the project-file blocks.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/store/StoreAdd.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/util/FloatCompare.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/well/Well.h"

namespace aem {

namespace {

constexpr char kNoMemory[] = "No memory available to complete action.";

int currentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }

void setColor(int code) {
  if (app().graphics != nullptr) app().graphics->SetColorByType(code);
}

// Colour of head wells on the present background; 10 stays on any other.
void setHeadWellColor() {
  const int background = app().graphics != nullptr ? app().graphics->GetBackgroundColorCode() : 0;
  if (background == kColorDarkGrey || background == kColorGrey) setColor(kColorBlue);
  else if (background == kColorWhite) setColor(kColorDarkBlue);
}

// The nothrow form returns null instead of throwing, so running out of memory ends in the model
// dump and stop; callers use the result without a test.
template <class W>
W* newWell() {
  W* well = new (std::nothrow) W();
  if (well == nullptr) eDumpModelAndStop(kNoMemory);
  return well;
}

// Constructs into the empty slots first..last of a list.
template <class W>
int createWells(ListRef all, int first, int last) {
  // Both ends are zero-based and included, and capacity cuts the range: first 3 and last 5 with
  // capacity 5 fill slots 3 and 4. Occupied slots stay as they are, and the list's count is not
  // raised here.
  for (int i = first; i <= last && i < all.capacity; ++i)
    if (all.slot[i] == nullptr) all.slot[i] = newWell<W>();
  return 1;
}

// Takes the well out of its kind's lists, closing the gaps.
void removeWell(ArrayContainer_c& store, ArrayContainer_c::Kind kind, AEMObject_c* well) {
  // The well stays alive: deleting it is up to the caller, after this has taken it from the lists.
  // Null returns at once, so the Delete functions accept it.
  if (well == nullptr) return;
  well->UnlinkFromOwner();
  store.Selected(kind).Remove(well);
  store.Visible(kind).Remove(well);
  store.All(kind).Remove(well);
}

// The store's given wells are GivenWell_c objects; anything else in the list is skipped.
GivenWell_c* asGiven(AEMObject_c* object) { return dynamic_cast<GivenWell_c*>(object); }

int wellLayer(AEMObject_c* well) { return static_cast<Element_c*>(well)->GetLayer(); }

// The block of one kind: header, the printed wells of the layer, "return". selectedOnly picks
// the selected wells.
void saveBlock(std::FILE* file, ListRef all, int layer, const char* keyword, bool selectedOnly) {
  // The header waits for the first well that qualifies, so a layer without one leaves the file
  // untouched and "return" is written only after a header.
  bool any = false;
  for (int i = 0; i < all.Count(); ++i) {
    AEMObject_c* well = all[i];
    if (wellLayer(well) != layer || (selectedOnly && well->IsSelected() == 0)) continue;
    if (!any) {
      std::fprintf(file, "well\n  layer %d\n", layer);
      if (keyword != nullptr) std::fprintf(file, "  %s\n", keyword);
      any = true;
    }
    well->Print(file);
  }
  if (any) std::fputs("  return\n", file);
}

}  // namespace

int ArrayContainer_c::CheckWellCapacity() {
  // One is added for the well about to be created. If kWellSlots were 100 and the core allowed 80,
  // 79 wells give 80 and pass, while 80 give 81 and the message names 80. limit stays 0 as long as
  // both bounds hold.
  const int n = All(kGivenWell).Count() + All(kHeadWell).Count() + All(kTheissWell).Count() +
                All(kMultiWell).Count() + 1;
  int limit = 0;
  if (n > kWellSlots) limit = kWellSlots;
  else if (n > COREwlmaxwells()) limit = COREwlmaxwells();
  if (limit == 0) return 1;
  ShowUserMessage(
      "The maximum number of Wells (" + std::to_string(limit) + ") has been exceeded.", "Error");
  return 0;
}

int ArrayContainer_c::CreateGivenWells(int first, int last) {
  return createWells<GivenWell_c>(All(kGivenWell), first, last);
}

int ArrayContainer_c::CreateHeadWells(int first, int last) {
  return createWells<HeadWell_c>(All(kHeadWell), first, last);
}

void ArrayContainer_c::RemoveGivenWell(AEMObject_c* well) { removeWell(*this, kGivenWell, well); }
void ArrayContainer_c::RemoveHeadWell(AEMObject_c* well) { removeWell(*this, kHeadWell, well); }
void ArrayContainer_c::RemoveMultiWell(AEMObject_c* well) { removeWell(*this, kMultiWell, well); }
void ArrayContainer_c::RemoveTheissWell(AEMObject_c* well) {
  removeWell(*this, kTheissWell, well);
}

void ArrayContainer_c::DeleteGivenWell(AEMObject_c* well) {
  RemoveGivenWell(well);
  delete well;
}
void ArrayContainer_c::DeleteHeadWell(AEMObject_c* well) {
  RemoveHeadWell(well);
  delete well;
}
void ArrayContainer_c::DeleteTheissWell(AEMObject_c* well) {
  RemoveTheissWell(well);
  delete well;
}
void ArrayContainer_c::DeleteMultiWell(AEMObject_c* well) {
  RemoveMultiWell(well);
  delete well;
}

void ArrayContainer_c::DeleteSelectedWells() {
  for (Kind kind : {kGivenWell, kHeadWell, kTheissWell, kMultiWell}) {
    const ListRef selected = Selected(kind);
    // Each round removes the entry at 0 from the live list, so its count falls until the loop
    // ends; an advancing index would skip wells.
    while (selected.Count() > 0) {
      AEMObject_c* well = selected[0];
      removeWell(*this, kind, well);
      selected.Remove(well);
      delete well;
    }
  }
}

// Returns 1 when the click was used. On the current layer, selecting the well ends the call,
// whereas deselecting goes on to toggle its chain element on the current boundary. Repeated clicks
// thus cycle: well only, element only, both, neither. For a well in another layer just the chain
// element is toggled, and without a chain the answer is 0 so that the search can go on.
int ArrayContainer_c::TogglePickGivenWell(GivenWell_c* well) {
  const int layer = currentLayer();
  const int top = app().values != nullptr ? app().values->BoundaryIsTop() : 1;
  if (well->GetLayer() == layer) {
    well->ToggleSelected();
    if (well->IsSelected() != 0) {
      Selected(kGivenWell).Append(well);
      well->DrawHighlightedLocked();
      return 1;
    }
    Selected(kGivenWell).Remove(well);
    well->DrawHighlightedLocked();
  } else if (well->HasWarels() == 0) {
    return 0;
  }
  well->ToggleWarelSelected(layer, top);
  well->DrawWarelInStateColor(layer, top);
  return 1;
}

int ArrayContainer_c::PickWellAt(const std::complex<double>& point, double distance) {
  // The full list is searched, not just the visible wells, because one in another layer may carry
  // an element on the current boundary. The first well that uses the click ends the search.
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i) {
    GivenWell_c* well = asGiven(given[i]);
    if (well != nullptr && well->IsNear(point, distance) != 0 && TogglePickGivenWell(well) != 0)
      return 1;
  }
  for (Kind kind : {kHeadWell, kTheissWell}) {
    const ListRef visible = Visible(kind);
    for (int i = 0; i < visible.Count(); ++i) {
      AEMObject_c* well = visible[i];
      auto* point_ = dynamic_cast<Point_c*>(well);
      if (point_ == nullptr || point_->IsNear(point, distance) == 0) continue;
      well->ToggleSelected();
      if (well->IsSelected() != 0) Selected(kind).Append(well);
      else Selected(kind).Remove(well);
      well->DrawHighlightedLocked();
      return 1;
    }
  }
  return 0;
}

GivenWell_c* ArrayContainer_c::FindGivenWell(int layer, const std::complex<double>& position,
                                             double strength, double radius) {
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i) {
    GivenWell_c* well = asGiven(given[i]);
    if (well != nullptr && well->GetLayer() == layer &&
        AreDoublesNearlyEqual(well->m_position.real(), position.real()) &&
        AreDoublesNearlyEqual(well->m_position.imag(), position.imag()) &&
        AreDoublesNearlyEqual(well->m_strength, strength) &&
        AreDoublesNearlyEqual(well->m_radius, radius))
      return well;
  }
  return nullptr;
}

void ArrayContainer_c::DrawWells() {
  for (Kind kind : {kGivenWell, kTheissWell, kMultiWell, kHeadWell}) {
    // Well_c::Draw sets no colour, so it is chosen once per kind. Green goes first for head wells
    // too and remains when setHeadWellColor finds none of its backgrounds.
    setColor(kColorGreen);
    if (kind == kHeadWell) setHeadWellColor();
    const ListRef visible = Visible(kind);
    for (int i = 0; i < visible.Count(); ++i) visible[i]->Draw();
  }
  // Head wells came last and may have left a blue active, so green is restored for the chain
  // elements.
  setColor(kColorGreen);
  const int layer = currentLayer();
  const int top = app().values != nullptr ? app().values->BoundaryIsTop() : 1;
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i)
    if (GivenWell_c* well = asGiven(given[i])) well->DrawWarel(layer, top);
}

void ArrayContainer_c::DrawSelectedWells() {
  for (Kind kind : {kGivenWell, kHeadWell, kTheissWell, kMultiWell}) {
    const ListRef selected = Selected(kind);
    for (int i = 0; i < selected.Count(); ++i) selected[i]->Draw();
  }
  // The scan covers the full list of given wells, since an element can be selected while its well
  // is not.
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i)
    if (GivenWell_c* well = asGiven(given[i])) well->DrawSelectedWarels();
}

void ArrayContainer_c::PutWells() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeWell)) return;
  // PutToCore adds wells rather than updating them, so the resets come before the loop. Each well
  // that is not picked is then sent again, whether or not its own m_modified is set.
  COREsoreset();
  COREwlresetgui();
  for (Kind kind : {kGivenWell, kHeadWell, kTheissWell, kMultiWell}) {
    const ListRef all = All(kind);
    // A picked well may be open in a dialog, with its position edited in place, so it is left out.
    for (int i = 0; i < all.Count(); ++i)
      if (!all[i]->IsPicked()) static_cast<Element_c*>(all[i])->PutToCore();
  }
  COREwlsetchanged(0);
  app().values->ClearChanged(kChangeWell);
}

// Rebuilds the lists from the core while reusing objects: missing ones are created, the selection
// is dropped, old ones are reset, the core's wells are loaded and the surplus is deleted. With 5
// wells in a list and 3 in the core, slots 0 to 4 are reset, 0 to 2 loaded, then 4 and 3 deleted.
// With 2 and 4, slots 2 and 3 are created, 0 and 1 reset, and all four loaded.
void ArrayContainer_c::GetWellsFromCore() {
  if (CORElfwlchanged() == 0) return;
  const Kind kinds[4] = {kGivenWell, kHeadWell, kTheissWell, kMultiWell};
  const int counts[4] = {COREwlnumgiven(), COREwlnumhead(), COREwlnumtrans(), COREwlnummulti()};
  int old[4];
  for (int k = 0; k < 4; ++k) {
    const ListRef all = All(kinds[k]);
    old[k] = all.Count();
    for (int i = old[k]; i < counts[k] && i < all.capacity; ++i) {
      if (all.slot[i] != nullptr) continue;
      switch (kinds[k]) {
        case kGivenWell: all.slot[i] = newWell<GivenWell_c>(); break;
        case kHeadWell: all.slot[i] = newWell<HeadWell_c>(); break;
        case kTheissWell: all.slot[i] = newWell<TheissWell_c>(); break;
        default: all.slot[i] = newWell<MWell_c>(); break;
      }
    }
  }
  // Provisional: the last statement raises it to the highest label number if that is larger, so 7
  // wells of which one is numbered 9 leave 9.
  m_wellCounter = counts[0] + counts[1] + counts[2] + counts[3];
  // Selected entries may point to wells deleted further down, so the lists are emptied before
  // that.
  for (Kind kind : kinds) {
    const ListRef selected = Selected(kind);
    for (int i = 0; i < selected.Count(); ++i)
      if (selected[i]->IsSelected() != 0) selected[i]->ToggleSelected();
    selected.Clear();
  }
  for (int k = 0; k < 4; ++k) {
    const ListRef all = All(kinds[k]);
    for (int i = 0; i < old[k]; ++i) {
      AEMObject_c* well = all.slot[i];
      // MWell_c derives from GivenWell_c, so multi-aquifer wells take the first branch and reach
      // their own version through the virtual call. What is left must be a Theiss well, as the
      // static_cast does not check.
      if (auto* given = dynamic_cast<GivenWell_c*>(well)) given->ResetToDefaults();
      else if (auto* head = dynamic_cast<HeadWell_c*>(well)) head->ResetToDefaults();
      else static_cast<TheissWell_c*>(well)->ResetToDefaults();
    }
  }
  for (int k = 0; k < 4; ++k) {
    const ListRef all = All(kinds[k]);
    for (int i = 1; i <= counts[k]; ++i) {
      AEMObject_c* well = all.slot[i - 1];
      if (auto* given = dynamic_cast<GivenWell_c*>(well)) given->LoadFromCore(i);
      else if (auto* head = dynamic_cast<HeadWell_c*>(well)) head->LoadFromCore(i);
      else static_cast<TheissWell_c*>(well)->LoadFromCore(i);
    }
    // The surplus goes from the end of the list.
    for (int i = old[k] - 1; i >= counts[k]; --i) {
      AEMObject_c* well = all.slot[i];
      all.slot[i] = nullptr;
      delete well;
    }
    *all.count = counts[k];
  }
  // A new well's "#N" is none a well has.
  m_wellCounter = std::max<int>(m_wellCounter, HighestWellLabelNumber(*this));
}

void ArrayContainer_c::SaveGivenWells(std::FILE* file, int layer) {
  saveBlock(file, All(kGivenWell), layer, "given", false);
}
void ArrayContainer_c::SaveHeadWells(std::FILE* file, int layer) {
  saveBlock(file, All(kHeadWell), layer, "head", false);
}
void ArrayContainer_c::SaveTheissWells(std::FILE* file, int layer) {
  saveBlock(file, All(kTheissWell), layer, "twell", false);
}
// No keyword in the header: MWell_c::Print writes "multi" and the aquifer count for each well.
void ArrayContainer_c::SaveMultiWells(std::FILE* file, int layer) {
  saveBlock(file, All(kMultiWell), layer, nullptr, false);
}
void ArrayContainer_c::SaveSelectedGivenWells(std::FILE* file, int layer) {
  saveBlock(file, All(kGivenWell), layer, "given", true);
}
void ArrayContainer_c::SaveSelectedHeadWells(std::FILE* file, int layer) {
  saveBlock(file, All(kHeadWell), layer, "head", true);
}
void ArrayContainer_c::SaveSelectedTheissWells(std::FILE* file, int layer) {
  saveBlock(file, All(kTheissWell), layer, "twell", true);
}
// A multi-aquifer well appears only under its first layer: one from layer 2 over 3 aquifers is
// absent from the blocks of layers 3 and 4.
void ArrayContainer_c::SaveSelectedMultiWells(std::FILE* file, int layer) {
  saveBlock(file, All(kMultiWell), layer, nullptr, true);
}

}  // namespace aem
