// Curvilinear strings: types by layer, drawing, selection, the pick list and the key dialog.
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/store/ArrayContainer.h"
#include "gui/curvi/CurviCommon.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {

// Layers index m_totalDischarge directly, so the valid ones are 0 to 49.
bool inSlots(int layer) { return layer >= 0 && layer < CurviString_c::kDischargeSlots; }

}  // namespace

CurviString_c::CurviString_c() = default;

// The string owns its elements, so one that is to survive must be taken out of m_elements
// beforehand. The array is cleared after the deletions so that it keeps no dangling pointers.
CurviString_c::~CurviString_c() {
  CurviLeavePickList(this);
  MarkModified();
  for (int i = 0; i < m_elements.Count(); ++i) delete m_elements[i];
  m_elements.Clear();
  UnlinkFromOwner();
}

// The store builds no tree of polygon containers, so no container holds the string.
void CurviString_c::LinkToOwner() {}

int CurviString_c::IsInsidePolygon(PolygonBase_c* polygon) {
  for (int i = 0; i < m_elements.Count(); ++i)
    if (m_elements[i]->IsInsidePolygon(polygon) == 0) return 0;
  return 1;
}

// One crossing element is enough. A string without elements gives 0 here, although IsInsidePolygon
// gives 1 for it.
int CurviString_c::IntersectsPolygon(PolygonBase_c* polygon) {
  for (int i = 0; i < m_elements.Count(); ++i)
    if (m_elements[i]->IntersectsPolygon(polygon) != 0) return 1;
  return 0;
}

int CurviString_c::IsSelected() {
  for (int i = 0; i < m_elements.Count(); ++i)
    if (m_elements[i]->IsSelected() == 0) return 0;
  return 1;
}

void CurviString_c::ToggleSelected() {
  MarkModelDrawingChanged();
  // A partly selected string becomes fully selected first: with 1 of 3 elements selected, one call
  // selects all 3 and the next deselects them. Selecting leaves the data points as they are.
  if (IsSelected() != 0) {
    for (int i = 0; i < m_elements.Count(); ++i) {
      CurviElement_c* e = m_elements[i];
      for (int j = 0; j < e->DataPointCount(); ++j)
        if (e->DataPoint(j)->IsSelected() != 0) e->DataPoint(j)->ToggleSelected();
      e->m_selected = 0;
    }
    return;
  }
  for (int i = 0; i < m_elements.Count(); ++i) m_elements[i]->m_selected = 1;
}

void CurviString_c::AddToPickList() {
  // The qualified call enters just the string itself; the loop then adds the elements, which bring
  // their data points along.
  AEMObject_c::AddToPickList();
  for (int i = 0; i < m_elements.Count(); ++i) m_elements[i]->AddToPickList();
}

void CurviString_c::RemoveFromPickList() {
  AEMObject_c::RemoveFromPickList();
  for (int i = 0; i < m_elements.Count(); ++i) m_elements[i]->RemoveFromPickList();
}

// ---- types and values ----------------------------------------------------------------------

int CurviString_c::GetType(int layer) {
  for (int i = 0; i < m_elements.Count(); ++i) {
    const int type = m_elements[i]->TypeInLayer(layer);
    if (type != 0) return type;
  }
  return 0;
}

const char* CurviString_c::GetTypeKeyword(int layer) {
  // Indexed by type number, so the order must follow the type constants: type 5 gives "qdrain".
  // Types outside the range give "none".
  static const char* const kKeywords[] = {"none",  "leaky", "impermeable", "crack",
                                          "drain", "qdrain", "head",       "given",
                                          "ldischarge", "resistance", "mresistance"};
  const int type = GetType(layer);
  return type >= kTypeLeakyCU && type <= kTypeMResCU ? kKeywords[type] : kKeywords[0];
}

// Does nothing unless the string is of type 5 in a layer that has a slot. The value is kept both
// in the string, where points attached later get it from, and in each existing qdrain point of the
// layer.
void CurviString_c::SetTotalDischarge(double value, int layer) {
  if (GetType(layer) != 5 || !inSlots(layer)) return;
  m_totalDischarge[layer] = value;
  for (int i = 0; i < m_elements.Count(); ++i) {
    CurviElement_c* e = m_elements[i];
    for (int j = 0; j < e->DataPointCount(); ++j) {
      CU_c* point = e->DataPoint(j);
      // The type test must come before the cast; points of other layers keep their own discharge.
      if (point->GetTypeId() == kTypeQDrainCU && point->GetLayer() == layer)
        static_cast<CUQDrain_c*>(point)->SetTotalDischarge(value);
    }
  }
}

double CurviString_c::GetTotalDischarge(int layer) const {
  return inSlots(layer) ? m_totalDischarge[layer] : 0.0;
}

int CurviString_c::CountDataPoints() {
  int n = 0;
  for (int i = 0; i < m_elements.Count(); ++i) n += m_elements[i]->DataPointCount();
  return n;
}

int CurviString_c::CountDataPointsOfType(int type, int layer) {
  int n = 0;
  for (int i = 0; i < m_elements.Count(); ++i)
    n += m_elements[i]->CountDataPointsOfType(type, layer);
  return n;
}

int CurviString_c::IndexOf(const CurviElement_c* element) const {
  for (int i = 0; i < m_elements.Count(); ++i)
    if (m_elements.Slot(i) == element) return i;
  return -1;
}

// ---- drawing -------------------------------------------------------------------------------

void CurviString_c::Draw() {
  for (int i = 0; i < m_elements.Count(); ++i) {
    m_elements[i]->Draw();
    m_elements[i]->DrawDataPoints();
  }
}

void CurviString_c::DrawInStateColor() {
  const int mode = CurviDrawMode();
  if (mode == kColorWhite || mode == kColorDarkGrey || mode == kColorGrey)
    CurviSetColor(kColorBlack);
  for (int i = 0; i < m_elements.Count(); ++i) m_elements[i]->DrawInStateColor();
  // The points get their own loop after all the lines, so a following element's line is not drawn
  // over them.
  for (int i = 0; i < m_elements.Count(); ++i) m_elements[i]->DrawDataPointsInStateColor();
}

void CurviString_c::DrawNodes() {
  const int n = m_elements.Count();
  if (n == 0) return;
  if (m_elements[0]->m_shown != 0) DrawCircleMarker(m_elements[0]->m_start, 6);
  // Neighbours share a node, so it is drawn once, when either of them is shown. If only the middle
  // one of 3 elements is shown, its two nodes get circles and the string's ends get none.
  for (int i = 1; i < n; ++i)
    if (m_elements[i]->m_shown != 0 || m_elements[i - 1]->m_shown != 0)
      DrawCircleMarker(m_elements[i]->m_start, 6);
  if (m_elements[n - 1]->m_shown != 0) DrawCircleMarker(m_elements[n - 1]->m_end, 6);
}

void CurviString_c::DrawSelected() {
  for (int i = 0; i < m_elements.Count(); ++i) {
    CurviElement_c* e = m_elements[i];
    if (e->IsSelected() == 0) continue;
    e->Draw();
    e->DrawNodes();
  }
  // Every element is visited again, because a selected data point may lie on an unselected
  // element.
  for (int i = 0; i < m_elements.Count(); ++i) m_elements[i]->DrawSelectedDataPoints();
}

// ---- key dialog ----------------------------------------------------------------------------

void CurviString_c::PropertiesPopup() {
  // The request is used up once. Copying the key only then keeps later frames from overwriting
  // what the user types.
  if (m_dialogRequested != 0) {
    m_dialogRequested = 0;
    // Only the string itself is picked, not its elements; Cancel undoes it with the matching base
    // call.
    AEMObject_c::AddToPickList();
    std::snprintf(m_editKey, sizeof m_editKey, "%s", GetKey());
    ImGui::OpenPopup("String Key");
  }
  if (!ImGui::BeginPopupModal("String Key", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const ImGuiStyle& style = ImGui::GetStyle();
  // The field widens with the text typed, but never gets narrower than the sample label.
  const float width = std::max(ImGui::CalcTextSize("Number of Sides: n").x,
                               ImGui::CalcTextSize(m_editKey).x + 2.0f * style.FramePadding.x);
  ImGui::SetNextItemWidth(width);
  ImGui::InputTextWithHint("##key", "key", m_editKey, sizeof m_editKey);
  const ImVec2 button((width - style.ItemSpacing.x) * 0.5f, 0.0f);
  if (ImGui::Button("OK", button)) {
    ArrayContainer_c* store = app().store;
    // Without a store the key is taken unchecked. Passing 0 suppresses the store's own message
    // box; the text goes to m_keyError for the popup below. The check also turns m_editKey to
    // upper case, so that is the form stored.
    const int valid = store == nullptr || store->CheckStringKey(m_editKey, this, 0, &m_keyError);
    if (valid != 0) {
      SetKeyAndRelink(m_editKey);
      m_dialogOpen = 0;
      ImGui::CloseCurrentPopup();
    } else {
      // The key dialog stays open beneath the error with the refused text still in the field.
      ImGui::OpenPopup("String Error");
    }
  }
  // Cancel, or Escape: the key as it was.
  if (ImGuiCancelButton(button)) {
    AEMObject_c::RemoveFromPickList();
    m_dialogOpen = 0;
    ImGui::CloseCurrentPopup();
  }
  // Runs in every frame the dialog is open and before EndPopup, since the error popup is opened
  // inside this one and must be drawn in the same scope.
  ImGuiMessageBoxOK("String Error", m_keyError);
  ImGui::EndPopup();
}

}  // namespace aem
