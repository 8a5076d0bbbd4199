/*
 * Turns clicks on the map into new aquitard points and into selections. A left click with the add
 * tool finds a polygon, checks the limits, takes the next free slot of the store's list, sets the
 * point up, makes it count and opens its dialog, after which dependent elements are checked again.
 * The option panel chooses the kind for the next click and edits the defaults shared by new
 * points. Both tools hand the right button to one common pick routine, and the move tool leaves
 * the dragging to its base class.
 */
#include "gui/aquitard/AquitardTools.h"

#include <imgui.h>

#include "gui/app/AppContext.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/aquitard/Aquitard.h"
#include "gui/store/ArrayContainer.h"
#include "gui/app/GuiAssert.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

using StoreKind = ArrayContainer_c::Kind;

ArrayContainer_c* store() { return app().store; }

// Without the core's values the tools act as if in layer 1 on the top boundary.
int currentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }
int currentTop() { return app().values != nullptr ? app().values->BoundaryIsTop() : 1; }

// The point of the first kind under the right button has its selection toggled, else the
// polygon there.
void pickPointOrPolygon(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return;
  const std::complex<double> p(x, y);
  const double tolerance = ToolPickDistance();
  // The order decides between points that lie close together: a resistance point wins over a leaky
  // one, and so on. A point that gets deselected counts as a hit too, so the polygon beneath stays
  // untouched.
  for (StoreKind kind : {ArrayContainer_c::kResistanceAT, ArrayContainer_c::kLeakyAT,
                    ArrayContainer_c::kHeadAT, ArrayContainer_c::kMultiResistanceAT,
                    ArrayContainer_c::kMultiHeadAT})
    if (s->PickAquitardAt(kind, p, tolerance) != 0) return;
  s->PickPolygonAt(p);
}

// The re-checks after an addition, without messages, between the view's model-changed marks.
void recheckDependents(ArrayContainer_c& s) {
  OrvikView* view = app().view;
  if (view != nullptr) view->SetModelChanged();
  s.CheckVarelAquitardDefaults(0);
  s.CheckWarels(0);
  if (view != nullptr) view->ClearModelChanged();
}

}  // namespace

// ---- AddATTool_c ------------------------------------------------------------------------------

AddATTool_c::AddATTool_c(Toolkit_c* toolkit) : Tool_c("+AT", toolkit) {
  m_tooltip =
      "Add an aquitard (ATARD/AT) data point to a polygon\n - The data point may be outside the "
      "polygon\n - Right-click when active for dialog";
}

bool AddATTool_c::GainCurToolFocus() {
  m_optionPanelOpen = true;
  return true;
}

bool AddATTool_c::MouseDown(float x, float y) {
  // False is returned for an AREL polygon, a reached limit or a slot that cannot be had. A click
  // that finds no polygon, or a leaky point without a bed, still returns true.
  m_tolerance = ToolPickDistance();
  ArrayContainer_c* s = store();
  if (s == nullptr) return true;
  const std::complex<double> p(x, y);
  Polygon_c* polygon = nullptr;
  if (s->FindPolygonForElement(polygon, p, 0, 1) != 0 && polygon != nullptr) {
    if (polygon->IsArel()) {
      ShowUserMessage("AREL polygons may not contain aquitard (AT) points.", "Error");
      return false;
    }
    // Head is the starting choice, replaced below for the resistance and leaky kinds.
    StoreKind kind = ArrayContainer_c::kHeadAT;
    TypeId type = kTypeHeadAT;
    int bed = 0;
    bool add = true;
    if (m_kind == kResistance) {
      kind = ArrayContainer_c::kResistanceAT;
      type = kTypeResistanceAT;
    } else if (m_kind == kLeaky) {
      kind = ArrayContainer_c::kLeakyAT;
      type = kTypeLeakyAT;
      // Bed 0 means that no separating bed belongs to the current boundary, so a leaky point would
      // have no place there.
      bed = app().values != nullptr ? app().values->SBed() : 0;
      if (bed == 0) {
        ShowUserMessage(
            "Resistivity points for leaky elements cannot be added to the current aquifer "
            "boundary.",
            "Error");
        add = false;
      }
    }
    if (add) {
      if (s->CheckAquitardLimits(type, polygon, 1) == 0) return false;
      const ListRef all = s->All(kind);
      // The count is also the index of the first slot behind the live points. That slot may
      // already hold an unused object, which is then taken instead of a new one.
      const int i = all.Count();
      if (i >= all.capacity) return false;
      if (all.slot[i] == nullptr &&
          (s->AllocateAquitardSlots(kind, i, i) == 0 || all.slot[i] == nullptr))
        return false;
      auto* point = static_cast<AT_c*>(all.slot[i]);
      ++s->AquitardCounter();
      // A new head point starts on the top and a leaky one in bed 1, so both are moved to the
      // current place here. A resistance point takes the current boundary in its constructor.
      if (kind == ArrayContainer_c::kHeadAT) point->m_boundary = currentTop();
      else if (kind == ArrayContainer_c::kLeakyAT) point->SetLayer(bed);
      point->AttachToPolygon(polygon);
      point->MoveTo(p);
      point->SetLabelNumber(s->AquitardCounter());
      s->Visible(kind).Append(point);
      // Raised after the point has its polygon, position and label, so the list does not count a
      // half-prepared point. The dialog opens after that.
      ++*all.count;
      DialogManager::SetupNewElementDialog(point);
    }
  }
  recheckDependents(*s);
  return true;
}

bool AddATTool_c::RightMouseDown(float x, float y) {
  pickPointOrPolygon(x, y);
  return true;
}

void AddATTool_c::OptionPanel() {
  ImGuiPlaceClearOfMapCentre("Add Aquitard Elements", m_reposition);
  if (!ImGui::Begin("Add Aquitard Elements", &m_optionPanelOpen,
                    ImGuiWindowFlags_AlwaysAutoResize)) {
    // ImGui wants End for every Begin, also when the window is collapsed and Begin returns false.
    ImGui::End();
    return;
  }
  // A reference, so an edit in the panel applies at once to points added later.
  AquitardDefaults& d = aquitardDefaults();
  ImGui::Text("All Aquitards will be added in Layer %d", currentLayer());
  ImGui::Text("on the %s of the aquifer", currentTop() != 0 ? "Top" : "Bottom");
  ImGui::PushItemWidth(ImGui::GetFontSize() * 12.0f);
  // Gives the focus to the next widget, so it must stay directly before the delta field.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::InputFloat("Default Delta", &d.delta, 0.0f, 0.0f, "%.3f");
  const struct {
    const char* choice;
    const char* input;
    float* value;
    int kind;
  } rows[] = {
      {"Add Head Data Point for Surface Leakage", "Default Head", &d.head, kHead},
      {"Add Resistance Data Point for Surface Leakage", "Default R-Resistance", &d.rResistance,
       kResistance},
      {"Add Resistance Data Point Layer Leakage", "Default L-Resistance", &d.lResistance, kLeaky},
  };
  for (const auto& row : rows) {
    // Head is the first row, so one separator divides the delta field from the choices.
    if (row.kind == kHead) ImGui::Separator();
    if (ImGui::RadioButton(row.choice, m_kind == row.kind)) m_kind = row.kind;
    ImGui::Indent();
    // Typing a value also chooses its kind, so the next click adds what was just edited.
    if (ImGui::InputFloat(row.input, row.value, 0.0f, 0.0f, "%.3f")) m_kind = row.kind;
    ImGui::Unindent();
  }
  ImGui::PopItemWidth();
  ImGui::Separator();
  if (ImGui::Button("Close", ImGuiButtonSize(3))) m_optionPanelOpen = false;
  ImGuiCloseOnEscape(&m_optionPanelOpen);
  ImGui::End();
}

// ---- MoveATTool_c -----------------------------------------------------------------------------

MoveATTool_c::MoveATTool_c(Toolkit_c* toolkit)
    : MovePointTool_c("AT", toolkit,
                      {ArrayContainer_c::kResistanceAT, ArrayContainer_c::kHeadAT,
                       ArrayContainer_c::kLeakyAT, ArrayContainer_c::kMultiResistanceAT,
                       ArrayContainer_c::kMultiHeadAT}) {
  m_tooltip = "Move an aquitard (ATARD/AT) data point";
}

// The cast holds because the constructor gives the base class aquitard kinds only.
AT_c* MoveATTool_c::DraggedPoint() const { return static_cast<AT_c*>(Dragged()); }

bool MoveATTool_c::RightMouseDown(float x, float y) {
  pickPointOrPolygon(x, y);
  return true;
}

}  // namespace aem
