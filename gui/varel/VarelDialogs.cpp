// The properties dialogs of the given, leaky and resistance elements: one modal popup, drawn
// each frame while the element's dialog is the top one. The values are edited as floats and
// written back on OK only where they differ at 5 significant digits.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/FieldCheck.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/util/FloatCompare.h"
#include "gui/app/GuiAssert.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/polygon/Polygon.h"
#include "gui/varel/Varel.h"

namespace aem {

namespace {

// One dialog is open at a time: its working copies.
struct DialogState {
  std::string title;
  std::complex<double> position{0.0, 0.0};
  char label[Element_c::kLabelChars + 1] = {};
  float value[3] = {};  // given: strength; leaky: porosity, resistance; resistance: thickness,
                        // head, resistance
  bool useAquitardData = false;
  // The aquitard data's resistance (leaky), head and resistance at the position, as the core
  // interpolated them last at rest.
  double aquitard[3] = {};
};
// Written when a variable-strength element's dialog opens and by its fields (the aquitard values
// by the core at rest); read by that dialog.
DialogState s_dialog;
// Written when the dialog opens; read by the dialog.
bool s_dialogIsAREL = false;

// Stores value when its "%.5le" form differs: 1 when it did.
int takeValue(double& field, float value) {
  if (AreDoublesNearlyEqual(field, static_cast<double>(value))) return 0;
  field = value;
  return 1;
}

// The polygon holds the aquitard points the element's check box needs.
bool hasAquitardData(ML_c& element) {
  auto* polygon = dynamic_cast<PolygonBase_c*>(element.GetPolygon());
  if (polygon == nullptr) return false;
  const int layer = element.GetLayer();
  const int bed = element.GetSeparatingBed();
  if (dynamic_cast<MLLeaky_c*>(&element) != nullptr)
    return polygon->CountOwnedOfKindOn(kTypeLeakyAT, layer, bed) > 0;
  return polygon->CountOwnedOfKindOn(kTypeHeadAT, layer, bed) > 0 &&
         polygon->CountOwnedOfKindOn(kTypeResistanceAT, layer, bed) > 0;
}

void tooltip(const char* text) {
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

// The "Use Aquitard Data" box: changeable when the data are there or when it is checked.
void aquitardBox(bool leaky, bool present) {
  ImGui::Separator();
  const bool enabled = present || s_dialog.useAquitardData;
  if (!enabled) ImGui::BeginDisabled();
  ImGui::Checkbox("Use Aquitard Data", &s_dialog.useAquitardData);
  if (!enabled) ImGui::EndDisabled();
  if (!s_dialog.useAquitardData) {
    tooltip(leaky ? "Enable this option by adding resistance for\nleakage aquitard data points "
                    "to this element's\npolygon, on this aquifer boundary."
                  : "Enable this option by adding both head and\nresistance aquitard data "
                    "points to this\nelement's polygon, on this aquifer boundary.");
  } else if (!present) {
    tooltip(leaky ? "This element's polygon does not have aquitard\ndata on this aquifer "
                    "boundary.\n\nPlease either add aquitard data or unselect\nthe checkbox "
                    "and set the resistance value."
                  : "This element's polygon does not have complete\n(both head and resistance) "
                    "aquitard data on\nthis aquifer boundary.\n\nPlease either add aquitard "
                    "data or unselect\nthe checkbox and set values for the head and\n"
                    "resistance.");
  }
}

// A value the aquitard data give, shown read-only: interpolated by the core when the gate allows
// it, otherwise the last one.
template <class Interpolate>
void aquitardValue(const char* name, int slot, Interpolate&& interpolate) {
  AEM_ASSERT(!s_dialogIsAREL);
  coreGate().Call(GateUse::Model, [&] { s_dialog.aquitard[slot] = interpolate(); });
  const double value = s_dialog.aquitard[slot];
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  ImGui::InputText(name, text, sizeof text, ImGuiInputTextFlags_ReadOnly);
}

void input(const char* name, float& value) {
  ImGui::InputFloat(name, &value, 0.0f, 0.0f, "%.3f");
}

// The fields the dialog would store, checked as the area-element commands read them: a
// resistance as resistances, a thickness as levels. Values taken from the aquitard data are not
// stored.
std::string dialogRefusal(const std::complex<double>& z, bool given, bool leaky,
                          bool aquitardData) {
  const float* v = s_dialog.value;
  const auto resistance = [&](float value) {
    if (aquitardData) return std::string();
    return CheckResistance("resistance", value);
  };
  std::string values;
  if (given)
    values = CheckStrength("strength", v[0]);
  else if (leaky)
    values = FirstRefusal({CheckFinite("porosity", v[0]), resistance(v[1])});
  else
    values = FirstRefusal({CheckLevel("thickness", v[0]),
                           aquitardData ? std::string() : CheckLevel("head", v[1]),
                           resistance(v[2])});
  return FirstRefusal({CheckLabel(s_dialog.label), CheckCoordinate("x coordinate", z.real()),
                       CheckCoordinate("y coordinate", z.imag()), values});
}

}  // namespace

void ML_c::ValueDialog() {
  auto* given = dynamic_cast<MLGiven_c*>(this);
  auto* leaky = dynamic_cast<MLLeaky_c*>(this);
  auto* res = dynamic_cast<MLRes_c*>(this);
  if (m_dialogRequested != 0) {
    m_dialogRequested = 0;
    AddToPickList();
    s_dialog.position = m_position;
    std::snprintf(s_dialog.label, sizeof s_dialog.label, "%s", GetLabel().c_str());
    s_dialogIsAREL = IsArel() != 0;
    const char* kind = given != nullptr ? "Given-Strength" : leaky != nullptr ? "Leakage"
                                                                              : "Resistance";
    s_dialog.title = std::string(kind) + (s_dialogIsAREL ? " AREL" : " VAREL");
    s_dialog.useAquitardData = UsesAquitardData() != 0;
    if (given != nullptr) {
      s_dialog.value[0] = static_cast<float>(given->m_strength);
    } else if (leaky != nullptr) {
      s_dialog.value[0] = static_cast<float>(leaky->m_porosity);
      s_dialog.value[1] = static_cast<float>(leaky->m_resistance);
    } else if (res != nullptr) {
      s_dialog.value[0] = static_cast<float>(res->m_thickness);
      s_dialog.value[1] = static_cast<float>(res->m_head);
      s_dialog.value[2] = static_cast<float>(res->m_resistance);
    }
    ImGui::OpenPopup(s_dialog.title.c_str());
  } else if (m_dialogOpen != 0 && !ImGui::IsPopupOpen(s_dialog.title.c_str())) {
    ImGui::OpenPopup(s_dialog.title.c_str());  // again after a refusal's "Error" box
  }
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(s_dialog.title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    return;
  const char* side = GetSeparatingBed() != 0 ? "Top" : "Bottom";
  float width = 0.0f;
  if (leaky != nullptr) {
    char first[64], second[64];
    std::snprintf(first, sizeof first, "Layer %d, %s Boundary", m_boundary, side);
    std::snprintf(second, sizeof second, "(Separating Bed %d)", m_boundary);
    ImGui::TextUnformatted(first);
    ImGui::TextUnformatted(second);
    width = std::max(ImGui::CalcTextSize(first).x, ImGui::CalcTextSize(second).x);
  } else {
    ImGui::Text("Layer %d", m_layer);
    ImGui::Text("%s Boundary", side);
  }
  const float field = ImGuiInputCoordinates(m_position);
  width = std::max(width, 2.0f * field + ImGui::GetStyle().ItemSpacing.x);
  ImGui::Separator();
  ImGui::PushItemWidth(ImGui::GetFontSize() * 12.0f);
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::InputText("Label", s_dialog.label, sizeof s_dialog.label);
  const bool present = hasAquitardData(*this);
  if (given != nullptr) {
    input("Strength", s_dialog.value[0]);
  } else if (leaky != nullptr) {
    input("Porosity", s_dialog.value[0]);
    if (!s_dialogIsAREL) aquitardBox(true, present);
    if (!s_dialogIsAREL && s_dialog.useAquitardData)
      aquitardValue("Resistance", 0, [&] {
        return COREatlres4(GetLayer(), GetBoundary(), m_position, 0.0);
      });
    else
      input("Resistance", s_dialog.value[1]);
  } else {
    input("Thickness", s_dialog.value[0]);
    if (!s_dialogIsAREL) aquitardBox(false, present);
    if (!s_dialogIsAREL && s_dialog.useAquitardData) {
      aquitardValue("Head", 1, [&] {
        return COREatfhead4(GetLayer(), GetBoundary(), m_position, 0.0);
      });
      aquitardValue("Resistance", 2, [&] {
        return COREatrres4(GetLayer(), GetBoundary(), m_position, 0.0);
      });
    } else {
      input("Head", s_dialog.value[1]);
      input("Resistance", s_dialog.value[2]);
    }
  }
  ImGui::PopItemWidth();
  ImGui::Separator();
  const ImVec2 button((width - ImGui::GetStyle().ItemSpacing.x) * 0.5f, 0.0f);
  if (ImGui::Button("OK", button)) {
    const bool flag = !s_dialogIsAREL && s_dialog.useAquitardData;
    const std::string refusal = dialogRefusal(m_position, given != nullptr, leaky != nullptr, flag);
    if (!refusal.empty()) {
      ShowUserMessage(refusal, "Error");
      ImGui::EndPopup();
      return;
    }
    RemoveFromPickList();
    if (flag && !present && given == nullptr) AddToPickList();
    const std::complex<double> edited = m_position;
    m_position = s_dialog.position;
    MoveTo(edited);
    SetLabel(s_dialog.label);
    int changed = 0;
    if (given != nullptr) {
      changed |= takeValue(given->m_strength, s_dialog.value[0]);
    } else if (leaky != nullptr) {
      changed |= takeValue(leaky->m_porosity, s_dialog.value[0]);
      if (!flag) changed |= takeValue(leaky->m_resistance, s_dialog.value[1]);
    } else if (res != nullptr) {
      changed |= takeValue(res->m_thickness, s_dialog.value[0]);
      if (!flag) {
        changed |= takeValue(res->m_head, s_dialog.value[1]);
        changed |= takeValue(res->m_resistance, s_dialog.value[2]);
      }
    }
    if (changed != 0) m_modified = 1;
    if (given == nullptr) SetUseAquitardData(flag ? 1 : 0);
    ReportModified();
    m_dialogOpen = 0;
    LinkToOwner();
    ImGui::CloseCurrentPopup();
  }
  // Cancel, or Escape: the point as it was before the dialog (a point added for it goes).
  if (ImGuiCancelButton(button)) {
    RemoveFromPickList();
    DialogManager::Cancelled(this);
    m_position = s_dialog.position;
    m_dialogOpen = 0;
    LinkToOwner();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace aem
