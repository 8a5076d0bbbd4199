/*
 * Two mouse tools for variable-strength area elements: one creates an element in the polygon under
 * the click, the other drags an element's control point within its polygon. Creation runs from the
 * polygon search and limit checks through a free slot in the kind's list to the current defaults,
 * and ends by opening the element's dialog. The two aquitard options are shared between the add
 * tool's panel and its clicks, and a click that finds the data missing turns its option off. After
 * a drag, the polygon's node storages are refreshed and then the aquitard defaults of the whole
 * store are checked again.
 */
#include "gui/varel/VarelTools.h"

#include <imgui.h>

#include <string>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/polygon/Polygon.h"
#include "gui/varel/Varel.h"

namespace aem {

namespace {

using Kind = ArrayContainer_c::Kind;

ArrayContainer_c* store() { return app().store; }

// The VARELs under the right button (the phreatic-storage ones when asked), else the polygon.
void selectVarelOrPolygon(float x, float y, bool phreatic) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return;
  const std::complex<double> p(x, y);
  const double tolerance = ToolPickDistance();
  for (Kind kind : {ArrayContainer_c::kResistanceVA, ArrayContainer_c::kLeakyVA,
                    ArrayContainer_c::kGivenVA, ArrayContainer_c::kMResistanceVA,
                    ArrayContainer_c::kPhreaticVA}) {
    // Leaving the loop here works only because the phreatic kind is last in the list; a kind
    // placed after it would be skipped too.
    if (kind == ArrayContainer_c::kPhreaticVA && !phreatic) break;
    // The first hit ends the search, so where points overlap, one click toggles one element and
    // the order of kinds decides: resistance comes before given.
    if (s->ToggleVarelAt(kind, p, tolerance) != 0) return;
  }
  s->PickPolygonAt(p);
}

// The use-aquitard-data flag of a new resistance or leaky element: on when the option is on and
// its polygon holds the data it needs; area elements take none. Where the data is missing a box
// says so and the option is turned off, as the box says, so the next element asks no more.
void takeAquitardData(ML_c& element, bool& option, bool arel) {
  // Cleared first, so the early returns below leave the flag off whatever the element held before.
  element.SetUseAquitardData(0);
  if (!option) return;
  if (arel) {
    ShowUserMessage(
        "AREL polygons may not use Aquitard (AT) values.\n\nThe 'Use Aquitard Data' option has "
        "been disabled for this element.",
        "Information");
    // The option itself stays on, so the next element in an ordinary polygon still asks for the
    // data.
    return;
  }
  element.SetUseAquitardData(1);
  if (element.CheckAquitardDefaults(1) == 0) {
    element.SetUseAquitardData(0);
    option = false;
  }
}

void setModelChanged(bool on) {
  if (OrvikView* view = app().view) {
    if (on) view->SetModelChanged();
    else view->ClearModelChanged();
  }
}

}  // namespace

// ---- AddMLTool_c -------------------------------------------------------------------------------

bool AddMLTool_c::s_useSurfaceAquitardData = true;
// Both options are static: a tick, or the switch-off in takeAquitardData, outlasts a change of
// tool and applies to later clicks.
bool AddMLTool_c::s_useLayerAquitardData = true;

AddMLTool_c::AddMLTool_c(Toolkit_c* toolkit) : Tool_c("+VA", toolkit) {
  m_tooltip =
      "Add an variable strength area element (VAREL)\nto a polygon\n - Right-click when active "
      "for dialog";
}

bool AddMLTool_c::GainCurToolFocus() {
  m_active = 1;
  m_optionPanelOpen = true;
  return true;
}

bool AddMLTool_c::LoseCurToolFocus() {
  m_active = 0;
  return true;
}

bool AddMLTool_c::MouseDown(float x, float y) {
  ArrayContainer_c* s = store();
  Values_c* values = app().values;
  if (s == nullptr || values == nullptr) return false;
  std::complex<double> point(x, y);
  Polygon_c* polygon = nullptr;
  if (s->FindPolygonForElement(polygon, point, 1, 1) == 0 || polygon == nullptr) return true;
  // An area element's control point is its polygon's centre.
  const bool arel = polygon->IsArel();
  if (arel && polygon->CheckArelControlPoint(point, 1) == 0) return false;

  Kind kind = ArrayContainer_c::kResistanceVA;
  TypeId type = kTypeResistanceVA;
  int bed = 0;
  if (m_kind == kLeaky) {
    bed = values->SBed();
    // If IMaxNumOfLayers() gives 3, beds 1 and 2 pass, while 0 and 3 are refused.
    if (bed == 0 || bed >= values->IMaxNumOfLayers()) {
      ShowUserMessage("Leaky elements cannot be added to the current aquifer boundary.", "Error");
      return false;
    }
    kind = ArrayContainer_c::kLeakyVA;
    type = kTypeLeakyVA;
  } else if (m_kind == kGiven) {
    kind = ArrayContainer_c::kGivenVA;
    type = kTypeGivenVA;
  }
  // Asked before a slot or number is taken, so a refusal leaves the store as it was.
  if (s->CanAddVarel(type, polygon, 1) == 0) return false;
  const ListRef all = s->All(kind);
  const int slot = all.Count();
  if (slot >= all.capacity) return false;
  // The slot just past the count may already hold an object, which is then reused; otherwise
  // exactly one is allocated, the range being inclusive. With 5 elements counted, that is slot 5.
  if (all.slot[slot] == nullptr && s->AllocateVarels(kind, slot, slot) == 0) return false;
  auto* element = dynamic_cast<ML_c*>(all.slot[slot]);
  if (element == nullptr) return false;

  // Taken after the last refusal, so a rejected click uses up no number. ImportVarels resets the
  // counter to the total of the imported kinds.
  const int number = ++s->NextAreaElementNumber();
  element->AttachToPolygon(polygon);
  if (kind == ArrayContainer_c::kLeakyVA) {
    // For a leaky element the layer holds the separating bed, not the current layer.
    element->SetLayer(bed);
  } else {
    element->SetLayer(values->Layer());
    element->m_boundary = values->BoundaryIsTop();
  }
  if (auto* given = dynamic_cast<MLGiven_c*>(element)) given->m_strength = values->m_givenVADefault;
  element->MoveTo(point);
  element->SetLabelNumber(number);
  // The defaults are ordered thickness, resistance, head, unlike the dialog's working values,
  // which put head before resistance. The leaky defaults likewise start with resistance, the
  // dialog with porosity.
  if (auto* res = dynamic_cast<MLRes_c*>(element)) {
    res->m_thickness = values->m_resistanceVADefaults[0];
    res->m_resistance = values->m_resistanceVADefaults[1];
    res->m_head = values->m_resistanceVADefaults[2];
  } else if (auto* leaky = dynamic_cast<MLLeaky_c*>(element)) {
    leaky->m_resistance = values->m_leakyVADefaults[0];
    leaky->m_porosity = values->m_leakyVADefaults[1];
  }
  element->AddToPickList();
  if (kind == ArrayContainer_c::kResistanceVA)
    takeAquitardData(*element, s_useSurfaceAquitardData, arel);
  else if (kind == ArrayContainer_c::kLeakyVA)
    takeAquitardData(*element, s_useLayerAquitardData, arel);

  s->Visible(kind).Append(element);
  // Until the count is raised, loops over the all-list do not reach the new element; drawing and
  // picking go through the visible list instead.
  ++*all.count;
  // Comes last because the dialog copies the values set above into its fields when it opens.
  DialogManager::SetupNewElementDialog(element);
  return true;
}

bool AddMLTool_c::RightMouseDown(float x, float y) {
  selectVarelOrPolygon(x, y, false);
  return true;
}

void AddMLTool_c::OptionPanel() {
  ImGuiPlaceClearOfMapCentre("Add VARELs", m_reposition);
  // ImGui needs End() even when Begin() returns false for a collapsed or clipped window.
  if (!ImGui::Begin("Add VARELs", &m_optionPanelOpen, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  const Values_c* values = app().values;
  const int layer = values != nullptr ? values->Layer() : 1;
  const bool top = values == nullptr || values->BoundaryIsTop() != 0;
  ImGui::Text("All VARELs will be added in Layer %d", layer);
  ImGuiLabelWidth(std::string("on the ") + (top ? "Top" : "Bottom") + " of the aquifer");
  ImGui::Separator();
  ImGuiFocusOnAppear();
  if (ImGui::RadioButton("Add Surface-Leakage (Resistance) VARELs", m_kind == kResistance))
    m_kind = kResistance;
  ImGui::Indent();
  ImGui::Checkbox("Use Surface-Leakage Aquitard Data", &s_useSurfaceAquitardData);
  ImGui::Unindent();
  if (ImGui::RadioButton("Add Given-Strength VARELs", m_kind == kGiven)) m_kind = kGiven;
  if (ImGui::RadioButton("Add Layer-Leakage (Leaky) VARELs ", m_kind == kLeaky)) m_kind = kLeaky;
  ImGui::Indent();
  ImGui::Checkbox("Use Layer-Leakage Aquitard Data", &s_useLayerAquitardData);
  ImGui::Unindent();
  ImGui::Separator();
  // Closes the panel only; the tool stays active and keeps adding the chosen kind.
  if (ImGui::Button("Close", ImGuiButtonSize(1))) m_optionPanelOpen = false;
  ImGuiCloseOnEscape(&m_optionPanelOpen);
  ImGui::End();
}

// ---- MoveMLTool_c ------------------------------------------------------------------------------

MoveMLTool_c::MoveMLTool_c(Toolkit_c* toolkit)
    : MovePointTool_c("VA", toolkit,
                      {ArrayContainer_c::kResistanceVA, ArrayContainer_c::kLeakyVA,
                       ArrayContainer_c::kGivenVA, ArrayContainer_c::kMResistanceVA,
                       ArrayContainer_c::kPhreaticVA}) {
  m_tooltip = "Move a variable strength area element (VAREL)";
}

// Area elements are refused because their control point is tied to the polygon's centre; an object
// that is no VAREL fails the cast and is refused too.
bool MoveMLTool_c::MayMove(Point_c* element) {
  auto* varel = dynamic_cast<ML_c*>(element);
  return varel != nullptr && varel->IsArel() == 0;
}

void MoveMLTool_c::DragRefused(Point_c*) {
  ShowUserMessage("The control points of ARELs cannot be moved.", "Error");
}

void MoveMLTool_c::Place(Point_c* element, const std::complex<double>& p) {
  auto* varel = dynamic_cast<ML_c*>(element);
  if (varel == nullptr) return;
  auto* polygon = dynamic_cast<PolygonBase_c*>(varel->GetPolygon());
  // A position outside the polygon is ignored, so a point dragged over the edge stays at the last
  // position accepted inside.
  if (polygon != nullptr && polygon->IsInsideByCore(p) != 0) element->MoveTo(p);
}

void MoveMLTool_c::Released(Point_c* dropped) {
  if (auto* varel = dynamic_cast<ML_c*>(dropped)) {
    if (auto* ring = dynamic_cast<Polygon_c*>(varel->GetPolygon())) {
      setModelChanged(true);
      ring->RefreshNodeStorages();
      setModelChanged(false);
    }
  }
  if (ArrayContainer_c* s = store()) {
    setModelChanged(true);
    // Covers every resistance, leaky and multi-resistance element, not just the dropped one; the 1
    // asks for a box if some are wrong.
    s->CheckVarelAquitardDefaults(1);
    setModelChanged(false);
  }
}

bool MoveMLTool_c::RightMouseDown(float x, float y) {
  selectVarelOrPolygon(x, y, true);
  return true;
}

}  // namespace aem
