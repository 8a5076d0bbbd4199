// The polygon's properties dialog: its key.
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/polygon/Polygon.h"

namespace aem {

// Runs one modal dialog across frames: a pending request copies the key into an edit buffer and
// opens the popup, so typing changes the buffer only. OK has the store check the buffer and hands
// it to SetKey if it passes; Cancel leaves the polygon's key alone. The polygon stays in the pick
// list from the request until one of the two buttons closes the dialog.
void Polygon_c::PropertiesPopup() {
  if (m_dialogRequested != 0) {
    m_dialogRequested = 0;
    AEMObject_c::AddToPickList();
    std::snprintf(m_editKey, sizeof m_editKey, "%s", GetKey());
    ImGui::OpenPopup("Polygon Key");
  }
  if (!ImGui::BeginPopupModal("Polygon Key", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::Text("Number of Sides: %d", m_nodeCount);
  const ImGuiStyle& style = ImGui::GetStyle();
  const float width = std::max(ImGui::CalcTextSize(m_editKey).x + 2.0f * style.FramePadding.x,
                               ImGui::CalcTextSize("Number of Sides: ").x);
  ImGui::SetNextItemWidth(width);
  ImGui::InputText("##key", m_editKey, sizeof m_editKey);
  const ImVec2 button((width - style.ItemSpacing.x) * 0.5f, 0.0f);
  if (ImGui::Button("OK", button)) {
    ArrayContainer_c* store = app().store;
    // Without a store the key is accepted unchecked. Show is 0, so a refusal raises no message
    // box; its text lands in m_reason for the small popup below.
    const int valid = store == nullptr || store->ValidatePolygonKey(m_editKey, this, 0, &m_reason);
    if (valid != 0) {
      SetKey(m_editKey);
      AEMObject_c::RemoveFromPickList();
      ReportModified();
      LinkToOwner();
      m_dialogOpen = 0;
      ImGui::CloseCurrentPopup();
    } else {
      ImGui::OpenPopup("Polygon Error");
    }
  }
  // Cancel, or Escape: the key as it was.
  if (ImGuiCancelButton(button)) {
    AEMObject_c::RemoveFromPickList();
    m_dialogOpen = 0;
    ImGui::CloseCurrentPopup();
  }
  if (ImGui::BeginPopup("Polygon Error")) {
    ImGui::TextUnformatted(m_reason.c_str());
    ImGui::EndPopup();
  }
  ImGui::EndPopup();
}

}  // namespace aem
