/*
 * Turns canvas clicks into wells and reference points held in the application's shared store. A
 * click with the add-well tool claims a slot in the list of the chosen kind, fills it from the
 * panel's static defaults and the current layer, then opens the new well's dialog. The
 * reference-point tools also work on the current layer: adding first asks the core, through its
 * gate, whether the point is already set, while moving supplies only the pick. Dragging comes from
 * the shared move-tool base, and the move-well tool adds a model check after the drop.
 */
#include "gui/well/WellTools.h"

#include <imgui.h>

#include <string>

#include "gui/app/AppContext.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/dialogs/FieldCheck.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/well/Well.h"

namespace aem {

namespace {

ArrayContainer_c* store() { return app().store; }

// Layer 1 stands in while no values object exists, so callers need no null check.
int currentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }

// The well under the right button, else the polygon.
void pickWellOrPolygon(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return;
  const std::complex<double> p(x, y);
  if (s->PickWellAt(p, ToolPickDistance()) == 0) s->PickPolygonAt(p);
}

}  // namespace

// ---- AddWellTool_c -----------------------------------------------------------------------------

float AddWellTool_c::s_defaultRadius = 0.03f;
float AddWellTool_c::s_defaultHead = 10.0f;
float AddWellTool_c::s_defaultStrength = 1.0f;
bool AddWellTool_c::s_showToolDialog = true;

AddWellTool_c::AddWellTool_c(Toolkit_c* toolkit) : Tool_c("+WL", toolkit) {
  m_tooltip = "Create a new well\n - Right-click when active for dialog";
}

bool AddWellTool_c::GainCurToolFocus() {
  if (s_showToolDialog) m_optionPanelOpen = true;
  return true;
}

bool AddWellTool_c::MouseDown(float x, float y) {
  // With any other kind set through SetKind, the click counts as handled but creates nothing.
  if (m_kind != kHead && m_kind != kGiven) return true;
  ArrayContainer_c* s = store();
  if (s == nullptr || s->CheckWellCapacity() == 0) return false;
  const ArrayContainer_c::Kind kind =
      m_kind == kHead ? ArrayContainer_c::kHeadWell : ArrayContainer_c::kGivenWell;
  const ListRef all = s->All(kind);
  // The count is also the index of the first slot past the used ones: with 3 wells in the list, i
  // is 3. An object already in that slot is reused; otherwise the range i to i creates just one.
  const int i = all.Count();
  if (all.slot[i] == nullptr) {
    if (m_kind == kHead) s->CreateHeadWells(i, i);
    else s->CreateGivenWells(i, i);
    // Checked before any counter or list changes, so a failed creation leaves the store's
    // bookkeeping as it was.
    if (all.slot[i] == nullptr) return false;
  }
  auto* well = static_cast<Well_c*>(all.slot[i]);
  // Raised before the label is set below: a counter at 4 gives this well label 5. Both kinds draw
  // from this one counter, so their labels share a sequence.
  ++s->WellCounter();
  s->Visible(kind).Append(well);
  ++*all.count;
  if (m_kind == kHead) static_cast<HeadWell_c*>(well)->SetHead(s_defaultHead);
  else static_cast<GivenWell_c*>(well)->SetStrength(s_defaultStrength);
  well->MoveTo({x, y});
  well->SetLayer(currentLayer());
  well->SetLabelNumber(s->WellCounter());
  well->SetRadius(s_defaultRadius);
  DialogManager::SetupNewElementDialog(well);
  return true;
}

bool AddWellTool_c::RightMouseDown(float x, float y) {
  pickWellOrPolygon(x, y);
  return true;
}

void AddWellTool_c::OptionPanel() {
  ImGuiPlaceClearOfMapCentre("Add Wells", m_reposition);
  // ImGui needs End to match each Begin, even when Begin returns false for a collapsed window.
  if (!ImGui::Begin("Add Wells", &m_optionPanelOpen, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  ImGui::Text("All wells will be added in Layer %d", currentLayer());
  ImGui::PushItemWidth(ImGui::GetFontSize() * 12.0f);
  if (ImGui::IsWindowAppearing()) {
    m_radiusEditing = false;
    ImGui::SetKeyboardFocusHere();
  }
  // A radius the well command would refuse is refused when its editing ends: the old one stands.
  if (!m_radiusEditing) m_radiusField = s_defaultRadius;
  ImGui::InputFloat("Default Radius", &m_radiusField, 0.0f, 0.0f, "%.3f");
  m_radiusEditing = ImGui::IsItemActive();
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    const std::string refusal = CheckRadius("default radius", m_radiusField);
    if (refusal.empty()) s_defaultRadius = m_radiusField;
    else ShowUserMessage(refusal, "Error");
  }
  ImGui::Separator();
  if (ImGui::RadioButton("Add Head-Specified Wells", m_kind == kHead)) m_kind = kHead;
  ImGui::Indent();
  // Unlike the radius, this edits the static default directly, with no check, and changing it also
  // selects the head-specified kind.
  if (ImGui::InputFloat("Default Head", &s_defaultHead, 0.0f, 0.0f, "%.3f")) m_kind = kHead;
  ImGui::Unindent();
  ImGui::Separator();
  if (ImGui::RadioButton("Add Given-Strength Wells", m_kind == kGiven)) m_kind = kGiven;
  ImGui::Indent();
  if (ImGui::InputFloat("Default Strength", &s_defaultStrength, 0.0f, 0.0f, "%.3f"))
    m_kind = kGiven;
  ImGui::Unindent();
  ImGui::Separator();
  // The kind is left alone, so the earlier choice stays selected after the message.
  if (ImGui::RadioButton("Add Well-Area Elements", m_kind == kWellArea))
    ShowUserMessage(
        "Well-Area Elements are under construction and are not available yet in the GUI",
        "Error");
  ImGui::PopItemWidth();
  ImGui::Separator();
  if (ImGui::Button("Close", ImGuiButtonSize(3))) m_optionPanelOpen = false;
  ImGuiCloseOnEscape(&m_optionPanelOpen);
  ImGui::End();
}

// ---- MoveWellTool_c ----------------------------------------------------------------------------

MoveWellTool_c::MoveWellTool_c(Toolkit_c* toolkit)
    : MovePointTool_c("WL", toolkit,
                      {ArrayContainer_c::kGivenWell, ArrayContainer_c::kHeadWell,
                       ArrayContainer_c::kTheissWell}) {
  m_tooltip = "Move a well";
}

Well_c* MoveWellTool_c::PickedWell() const { return static_cast<Well_c*>(Dragged()); }

void MoveWellTool_c::Released(Point_c*) {
  OrvikView* view = app().view;
  // The mark is set before the well-area check and cleared after it, so the check runs with the
  // model marked as changed.
  if (view != nullptr) view->SetModelChanged();
  if (store() != nullptr) store()->CheckWarels(0);
  if (view != nullptr) view->ClearModelChanged();
}

bool MoveWellTool_c::RightMouseDown(float x, float y) {
  pickWellOrPolygon(x, y);
  return true;
}

// ---- AddRFTool_c -------------------------------------------------------------------------------

AddRFTool_c::AddRFTool_c(Toolkit_c* toolkit) : Tool_c("+RF", toolkit) {
  m_tooltip = "Add reference point (required)";
}

bool AddRFTool_c::MouseDown(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return true;
  const int layer = currentLayer();
  ReferencePoint* point = s->GetReferencePoint(layer);
  bool set = false;
  // The answer is valid only if the gate ran the call, so a refusal returns before it is read. A
  // null point counts as not set without asking the core.
  if (!coreGate().Call(GateUse::Model,
                       [&] { set = point != nullptr && IsReferencePointInitialized(point) != 0; }))
    return false;
  if (set) {
    ShowUserMessage(
        "Only one reference point can be added per layer.\n\nView or modify the existing point "
        "with the Edit tool.",
        "Error");
    return true;
  }
  // An existing point that is not set is moved rather than duplicated. It was looked up by layer,
  // so only a new point needs its layer assigned.
  if (point != nullptr) {
    point->MoveTo({x, y});
  } else {
    point = s->NewReferencePoint();
    point->MoveTo({x, y});
    point->SetLayer(layer);
  }
  point->OpenPropertiesDialog();
  return true;
}

// ---- MoveRFTool_c ------------------------------------------------------------------------------

MoveRFTool_c::MoveRFTool_c(Toolkit_c* toolkit) : MovePointTool_c("RF", toolkit) {
  m_tooltip = "Move reference point";
}

ReferencePoint* MoveRFTool_c::HeldPoint() const { return static_cast<ReferencePoint*>(Dragged()); }

Point_c* MoveRFTool_c::Pick(const std::complex<double>& p, double tolerance) {
  const int layer = currentLayer();
  InfArray<AEMObject_c*>& points = store()->ReferencePoints();
  for (int i = 0; i < points.Count(); ++i) {
    auto* point = static_cast<ReferencePoint*>(points[i]);
    // Points of other layers are skipped even when nearer; among those that match, the first in
    // the array wins, not the closest.
    if (point->IsNear(p, tolerance) != 0 && point->GetLayer() == layer) return point;
  }
  return nullptr;
}

}  // namespace aem
