// The model store's variable-strength area elements: their lists (removal, deletion, selection
// at a point), drawing, the check of the aquitard data they take values from, the push of the
// family into the core and its import from the core.
#include <complex>
#include <cstdio>
#include <string_view>

#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/varel/Varel.h"

namespace aem {

namespace {

using Kind = ArrayContainer_c::Kind;

constexpr Kind kAllKinds[] = {ArrayContainer_c::kResistanceVA, ArrayContainer_c::kLeakyVA,
                              ArrayContainer_c::kGivenVA, ArrayContainer_c::kMResistanceVA,
                              ArrayContainer_c::kPhreaticVA};
// The kinds the core holds, in the order of the import.
constexpr Kind kCoreKinds[] = {ArrayContainer_c::kResistanceVA, ArrayContainer_c::kLeakyVA,
                               ArrayContainer_c::kGivenVA, ArrayContainer_c::kMResistanceVA};
// The kinds whose elements may take their values from aquitard data.
constexpr Kind kAquitardKinds[] = {ArrayContainer_c::kResistanceVA, ArrayContainer_c::kLeakyVA,
                                   ArrayContainer_c::kMResistanceVA};
// The classes in the order of the push, the constant given elements first.
constexpr TypeId kPushTypes[] = {kTypeGivenConstVA, kTypeResistanceVA, kTypeLeakyVA, kTypeGivenVA,
                                 kTypeMResistanceVA};

ML_c* varelOf(AEMObject_c* object) { return dynamic_cast<ML_c*>(object); }

// The kind whose all-list holds the object, else none.
Kind kindHolding(ArrayContainer_c& store, AEMObject_c* object) {
  for (Kind kind : kAllKinds)
    if (store.All(kind).Contains(object)) return kind;
  return ArrayContainer_c::kNoKind;
}

// The pen colour of a kind on the canvas's background: dark on the greys, light on white; on other
// backgrounds the pen keeps its colour.
void kindColour(int dark, int light) {
  GraphicsWindow* g = app().graphics;
  if (g == nullptr) return;
  const int background = g->GetBackgroundColorCode();
  if (background == kColorDarkGrey || background == kColorGrey) g->SetColorByType(dark);
  else if (background == kColorWhite) g->SetColorByType(light);
}

void drawList(const ListRef& list) {
  for (int i = 0; i < list.Count(); ++i) list[i]->Draw();
}

// The core's number of VARELs of the kind.
int coreCount(Kind kind) {
  switch (kind) {
    case ArrayContainer_c::kResistanceVA: return COREmlcountres();
    case ArrayContainer_c::kLeakyVA: return COREmlcountleaky();
    case ArrayContainer_c::kGivenVA: return COREmlcountgiven() + COREmlcountconst();
    default: return COREmlcountmres();
  }
}

}  // namespace

void ArrayContainer_c::RemoveVarel(AEMObject_c* element) {
  if (element == nullptr) return;
  Kind kind = kindHolding(*this, element);
  if (kind == kNoKind) kind = KindOfType(element->GetTypeId());
  if (kind < kResistanceVA || kind > kPhreaticVA) return;
  Selected(kind).Remove(element);
  Visible(kind).Remove(element);
  All(kind).Remove(element);
}

void ArrayContainer_c::DeleteVarel(AEMObject_c* element) {
  if (element == nullptr) return;
  RemoveVarel(element);
  delete element;
}

void ArrayContainer_c::DeleteSelectedVarels() {
  for (Kind kind : kAllKinds) {
    const ListRef selected = Selected(kind);
    while (selected.Count() > 0) {
      AEMObject_c* element = selected[0];
      RemoveVarel(element);
      selected.Remove(element);  // one the kind's list did not hold
      delete element;
    }
  }
}

int ArrayContainer_c::IsGivenVarel(AEMObject_c* element) {
  return element != nullptr && All(kGivenVA).Contains(element) ? 1 : 0;
}

int ArrayContainer_c::ToggleVarelAt(Kind kind, const std::complex<double>& point,
                                    double tolerance) {
  if (kind < kResistanceVA || kind > kPhreaticVA) return 0;
  const ListRef visible = Visible(kind);
  for (int i = 0; i < visible.Count(); ++i) {
    auto* element = dynamic_cast<Element_c*>(visible[i]);
    if (element == nullptr || element->IsNear(point, tolerance) == 0) continue;
    const ListRef selected = Selected(kind);
    if (element->IsSelected() == 0) {
      element->ToggleSelected();
      selected.Append(element);
      element->DrawHighlightedLocked();
    } else {
      selected.Remove(element);
      element->ToggleSelected();
      element->DrawHighlightedLocked();
    }
    return 1;
  }
  return 0;
}

void ArrayContainer_c::DrawVarels() {
  kindColour(kColorBlue, kColorDarkBlue);
  drawList(Visible(kResistanceVA));
  drawList(Visible(kMResistanceVA));
  kindColour(kColorTeal, kColorDarkTeal);
  drawList(Visible(kLeakyVA));
  if (app().graphics != nullptr) app().graphics->SetColorByType(kColorGreen);
  drawList(Visible(kGivenVA));
  kindColour(kColorBlack, kColorDarkGrey);
  drawList(Visible(kPhreaticVA));
}

void ArrayContainer_c::DrawSelectedVarels() {
  for (Kind kind : kAllKinds) drawList(Selected(kind));
}

int ArrayContainer_c::CheckVarelAquitardDefaults(int report) {
  int wrong = 0;
  for (Kind kind : kAquitardKinds) {
    const ListRef all = All(kind);
    for (int i = all.Count() - 1; i >= 0; --i) {
      ML_c* element = varelOf(all[i]);
      if (element == nullptr) continue;
      if (element->CheckAquitardDefaults(0) != 0) {
        // An element under edit stays picked until its dialog closes.
        if (element->m_dialogOpen == 0) RemoveFromPickList(element);
        continue;
      }
      AddToPickList(element);
      ++wrong;
    }
  }
  if (wrong > 0 && report == 1) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The aquitard defaults for %d VAREL(s) are wrong.\n\nIncorrect varels are "
                  "shown in red on their respective aquifer boundaries. Use the layer and edit "
                  "tools to review.",
                  wrong);
    ShowUserMessage(text, "Error");
  }
  return wrong;
}

void ArrayContainer_c::PushVarels() {
  Values_c* values = app().values;
  if (values == nullptr || !values->IsChanged(kChangeVarel)) return;
  COREsoreset();
  COREmlgeneratepoly();
  int pushed = 0;
  double k = 0.0;  // the core's number of the polygon, less one
  for (int i = 0; i < PolygonCount(); ++i) {
    Polygon_c* polygon = PolygonAt(i);
    if (polygon->IsArel()) continue;
    for (const TypeId type : kPushTypes) {
      polygon->PutContoursToCore(type, k);
      pushed |= polygon->PutOwnedOfKindToCore(type);
    }
    k += 1.0;
  }
  if (pushed != 0) {
    // The generation borrows the core's grid work array; the grid comes back from its file.
    COREgenvarelstorage();
    COREreadgridscratch();
  }
  PushArels();
  COREmlsetchanged(0);
  values->ClearChanged(kChangeVarel);
}

void ArrayContainer_c::ImportVarels() {
  if (CORElfmlchanged() == 0 && CORElfbnchanged() == 0 && CORElfatchanged() == 0) return;
  int counts[4], old[4];
  for (int k = 0; k < 4; ++k) {
    const Kind kind = kCoreKinds[k];
    counts[k] = coreCount(kind);
    old[k] = All(kind).Count();
    if (counts[k] < 0) counts[k] = 0;
    // The kinds hold at most 4001 objects together (the resistance and multi-resistance kinds
    // say so in a box first).
    if (counts[k] > old[k] && AllocateVarels(kind, old[k], counts[k] - 1) == 0)
      eDumpModelAndStop("Could not Allocate varel.");
  }
  m_nextAreaElementNumber = counts[0] + counts[1] + counts[2] + counts[3];
  for (int k = 0; k < 4; ++k) {
    const Kind kind = kCoreKinds[k];
    const ListRef selected = Selected(kind);
    for (int i = 0; i < selected.Count(); ++i) selected[i]->ToggleSelected();
    selected.Clear();
    const ListRef all = All(kind);
    for (int i = 0; i < counts[k]; ++i)
      if (ML_c* element = varelOf(all.slot[i])) element->ImportVarel(i + 1);
    // The surplus goes, area elements with it; the import of those appends them again.
    for (int i = old[k] - 1; i >= counts[k]; --i) {
      AEMObject_c* element = all.slot[i];
      all.slot[i] = nullptr;
      Visible(kind).Remove(element);
      delete element;
    }
    *all.count = counts[k];
  }
  ImportArels();
  CheckVarelAquitardDefaults(1);
}

}  // namespace aem
