// The reference point of a layer, its dialog and the model store's reference-point operations.
#include <imgui.h>

#include <new>

#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/dialogs/FieldCheck.h"
#include "gui/util/FloatCompare.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/GuiAssert.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/store/ProjectLine.h"
#include "gui/well/Well.h"

namespace aem {

namespace {

constexpr char kNoMemory[] = "No memory available to complete action.";

void setColor(int code) {
  if (app().graphics != nullptr) app().graphics->SetColorByType(code);
}

// The nothrow form reports failure as null, so running out of memory goes through
// eDumpModelAndStop and not through an exception.
ReferencePoint* newPoint() {
  auto* point = new (std::nothrow) ReferencePoint();
  if (point == nullptr) eDumpModelAndStop(kNoMemory);
  return point;
}

}  // namespace

ReferencePoint::~ReferencePoint() {
  // The qualified call runs AEMObject_c's version directly, without virtual dispatch.
  if (IsPicked()) AEMObject_c::RemoveFromPickList();
  // Marked while the point is still linked to its owner.
  MarkModified();
  UnlinkFromOwner();
}

// Writes one block from "reference" to "return", with the layer first and then x, y and head on
// one line.
void ReferencePoint::Print(std::FILE* file) {
  std::fprintf(file, "reference\n  layer %d\n", m_layer);
  WriteProjectLine(file, {" ", m_position.real(), m_position.imag(), m_head});
  std::fputs("  return\n", file);
}

void ReferencePoint::Draw() {
  // The core's flag at rest; otherwise the one it gave last.
  coreGate().Call(GateUse::Model, [&] { m_coreSet = CORElfrfset(m_layer) != 0; });
  // A point whose flag is clear in the core has no marker.
  if (m_coreSet) Geometry_c::DrawCrosshairMarker(m_position, 5);
}

// Selected takes precedence over picked. Only the plain case sets another colour afterwards; the
// other two leave theirs current.
void ReferencePoint::DrawInStateColor() {
  if (m_selected != 0) {
    setColor(kColorSelected);
    Draw();
  } else if (IsPicked()) {
    setColor(kColorPicked);
    Draw();
  } else {
    setColor(kColorWhite);
    Draw();
    setColor(kColorBlack);
  }
}

void ReferencePoint::PutToCore() {
  COREputrfpoint(m_layer, m_head, m_position, m_initialized);
  // The flag is read back from the core, so m_coreSet shows what the core holds after the put and
  // not what was sent.
  m_coreSet = CORElfrfset(m_layer) != 0;
  m_modified = 0;
}

void ReferencePoint::LoadFromCore(int layer) {
  m_layer = layer;
  core::LOGICAL set = 0;
  COREgetrfpoint(layer, m_head, m_position, set);
  m_initialized = set;
  m_coreSet = CORElfrfset(layer) != 0;
  LinkToOwner();
  // Cleared last, so that a freshly loaded point counts as unmodified whatever linking did to it.
  m_modified = 0;
}

// Runs once per frame: it opens the dialog on request, draws it, and applies or undoes the edit.
// The coordinates are edited in m_position itself, with the old ones kept in m_dialogPosition; the
// head is edited in a copy.
void ReferencePoint::PropertiesPopup() {
  if (m_dialogRequested != 0) {
    // Opening sets the core's flag: the request waits for the core at rest.
    if (!coreGate().Allows(GateUse::Model)) return;
    m_dialogRequested = 0;
    AddToPickList();
    coreGate().Call(GateUse::Model, [&] {
      // The flag is set in the core as well as here because Draw refreshes m_coreSet from the
      // core. This shows the marker during editing even for a point not yet initialized.
      COREputrfset(m_layer, 1);
      m_coreSet = true;
    });
    m_dialogPosition = m_position;
    // The input field edits a float, so m_head keeps its full precision until OK accepts a change.
    m_dialogHead = static_cast<float>(m_head);
    ImGui::OpenPopup("Reference Point");
  } else if (m_dialogOpen != 0 && !ImGui::IsPopupOpen("Reference Point")) {
    ImGui::OpenPopup("Reference Point");  // again after a refusal's "Error" box
  }
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal("Reference Point", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    return;
  ImGui::Text("Layer %d", m_layer);
  ImGuiInputCoordinates(m_position, "Coordinates:");
  ImGui::Separator();
  // Focus goes to the next widget, the head field, and only in the frame the dialog appears; set
  // every frame, it would keep the user from leaving the field.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  const float itemWidth = ImGui::GetFontSize() * 12.0f;
  ImGui::PushItemWidth(itemWidth);
  ImGui::InputFloat("Reference Head", &m_dialogHead, 0.0f, 0.0f, "%.3f");
  ImGui::PopItemWidth();
  ImGui::Separator();
  const float width = ImGui::CalcTextSize("Reference Head").x + itemWidth;
  const ImVec2 button = ImGuiButtonSize(2, width);
  const bool ok = ImGui::Button("OK", button);
  // What the reference command would refuse keeps the dialog open.
  const std::string refusal =
      ok ? FirstRefusal({CheckCoordinate("x coordinate", m_position.real()),
                         CheckCoordinate("y coordinate", m_position.imag()),
                         CheckLevel("reference head", m_dialogHead)})
         : std::string();
  // A refusal does not return early: the popup has begun, so the code must still reach EndPopup.
  if (!refusal.empty()) {
    ShowUserMessage(refusal, "Error");
  } else if (ok) {
    const std::complex<double> edited = m_position;
    // The old position goes back first so that MoveTo starts from it and sees the edit as a real
    // move.
    m_position = m_dialogPosition;
    MoveTo(edited);
    // The dialog's head went through a float: 0.1 comes back as about 0.1000000015. An exact
    // comparison would take that for an edit although nobody touched the field.
    if (!AreDoublesNearlyEqual(m_head, m_dialogHead)) {
      m_head = m_dialogHead;
      m_modified = 1;
      MarkModelDrawingChanged();
    }
    // OK initializes the point even when neither the position nor the head was changed.
    if (m_initialized != 1) {
      m_initialized = 1;
      m_modified = 1;
      MarkModelDrawingChanged();
    }
    ReportModified();
    RemoveFromPickList();
    LinkToOwner();
    m_dialogOpen = 0;
    ImGui::CloseCurrentPopup();
  }
  // Cancel, or Escape: the point, its head and the core's flag as the dialog found them.
  if (ImGuiCancelButton(button)) {
    // The position needs restoring because it was edited in place; m_head was not touched, so the
    // dialog's copy is just dropped.
    m_position = m_dialogPosition;
    RemoveFromPickList();
    coreGate().Call(GateUse::Model, [&] {
      COREputrfset(m_layer, m_initialized != 0 ? 1 : 0);
      m_coreSet = m_initialized != 0;
    });
    if (m_initialized != 0) LinkToOwner();
    m_dialogOpen = 0;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// Returns the core's flag and asserts that the point's own flag agrees with it, both reduced to 0
// or 1 first.
int IsReferencePointInitialized(ReferencePoint* point) {
  const int initialized = CORElfrfset(point->GetLayer()) != 0 ? 1 : 0;
  const int lInitializedReferencePoint = point->m_initialized != 0 ? 1 : 0;
  AEM_ASSERT(initialized == lInitializedReferencePoint);
  return initialized;
}

// ---- the store's reference points --------------------------------------------------------------

ReferencePoint* ArrayContainer_c::NewReferencePoint() {
  ReferencePoint* point = newPoint();
  const int before = m_referencePoints.Count();
  m_referencePoints.Append(point);
  // An unchanged count is how a failed append shows. The array does not hold the point then, so it
  // is deleted here.
  if (m_referencePoints.Count() == before) {
    delete point;
    eDumpModelAndStop(kNoMemory);
  }
  return point;
}

// Matches by address; a pointer that is not in the array is neither removed nor deleted.
void ArrayContainer_c::DeleteReferencePoint(AEMObject_c* point) {
  for (int i = 0; i < m_referencePoints.Count(); ++i) {
    if (m_referencePoints[i] != point) continue;
    // Taken out before the delete, so the array holds no dangling pointer while the destructor
    // runs. The loop ends here because the removal shifts the later entries.
    m_referencePoints.RemoveAt(i);
    delete point;
    return;
  }
}

// The first match in array order is returned, or null when the layer has no point.
ReferencePoint* ArrayContainer_c::GetReferencePoint(int layer) {
  for (int i = 0; i < m_referencePoints.Count(); ++i) {
    auto* point = static_cast<ReferencePoint*>(m_referencePoints[i]);
    if (point->GetLayer() == layer) return point;
  }
  return nullptr;
}

void ArrayContainer_c::DrawReferencePoints() {
  const int layer = app().values != nullptr ? app().values->Layer() : 1;
  for (int i = 0; i < m_referencePoints.Count(); ++i) {
    auto* point = static_cast<ReferencePoint*>(m_referencePoints[i]);
    if (point->GetLayer() == layer) point->DrawInStateColor();
  }
}

void ArrayContainer_c::PutReferencePoints() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeReference)) return;
  for (int i = m_referencePoints.Count() - 1; i >= 0; --i)
    static_cast<ReferencePoint*>(m_referencePoints[i])->PutToCore();
  // Both change flags are cleared after all points are put. With the core's flag at 0,
  // GetReferencePointsFromCore returns at once and does not read the same points back.
  COREputrfchanged(0);
  app().values->ClearChanged(kChangeReference);
}

// Makes the array match the core's layers, index i holding layer i + 1. With 3 layers and 5
// points, entries 0 to 2 are loaded as layers 1 to 3 and entries 4 and 3 are deleted. Missing
// entries are appended, and existing objects are reused.
void ArrayContainer_c::GetReferencePointsFromCore() {
  if (CORElfrfchanged() == 0) return;
  const int n = COREaqgetnlayers();
  for (int i = 0; i < n; ++i) {
    if (i >= m_referencePoints.Count()) {
      ReferencePoint* point = newPoint();
      m_referencePoints.Append(point);
      if (m_referencePoints.Count() <= i) {
        delete point;
        eDumpModelAndStop(kNoMemory);
      }
    }
    static_cast<ReferencePoint*>(m_referencePoints[i])->LoadFromCore(i + 1);
  }
  // Goes from the back so that a removal does not shift entries still to be visited.
  for (int i = m_referencePoints.Count() - 1; i >= n; --i) {
    AEMObject_c* point = m_referencePoints[i];
    m_referencePoints.RemoveAt(i);
    delete point;
  }
}

// A point whose flag is clear is not written: read back, its block would set a point there.
void ArrayContainer_c::SaveReferencePoints(std::FILE* file, int layer) {
  for (int i = 0; i < m_referencePoints.Count(); ++i) {
    auto* point = static_cast<ReferencePoint*>(m_referencePoints[i]);
    if (point->GetLayer() == layer && point->m_initialized != 0) point->Print(file);
  }
}

}  // namespace aem
