// The aquifers' dialogs: a layer's global properties, an inhomogeneity's properties and the
// settings of the automatic doublets. Drawn each frame inside the frame render.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/FieldCheck.h"
#include "gui/util/FloatCompare.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "sre/imgui_sre.h"

namespace aem {

namespace {

// Each dialog is a modal popup run once a frame. A request flag opens it and copies the current
// values into edit fields, the next frames edit those copies, and OK stores them. The global
// dialog pushes the aquifers to the core at once and stays open with the core's messages when they
// are refused. The inhomogeneity dialog changes the element itself while open, so it keeps saved
// values for Cancel, and its OK only reports the change and links the element again. The settings
// dialog hands its copies to the setters, which mark the aquifers changed.
constexpr char kGlobalTitle[] = "Global Aquifer Properties";
constexpr char kGlobalError[] = "Global Aquifer Error";
constexpr char kPolyTitle[] = "Aquifer Inhomogeneity";
constexpr char kPolyError[] = "Aquifer Inhomogeneity Error";
constexpr char kSettingsTitle[] = "Aquifer Inhomogeneity Settings";

// The comparison has a tolerance because the dialogs edit floats: a stored 0.1 comes back as about
// 0.100000001 though nobody typed anything. The mark is raised here and not lowered, so several
// stores in a row can share it.
void storeNearly(double& field, float value, std::int32_t& modified) {
  if (AreDoublesNearlyEqual(field, value)) return;
  field = value;
  modified = 1;
}

// Same rule as storeNearly, with an exact comparison: an unchanged flag leaves the mark as it was.
void storeFlag(std::int32_t& field, int value, std::int32_t& modified) {
  if (field == value) return;
  field = value;
  modified = 1;
}

// The next window centred on the display when it appears.
void centreOnAppearing() {
  // Has to run before the window begins, since it applies to the next one. The pivot of 0.5 puts
  // the window's middle on the centre, and the appearing condition lets the user drag it
  // afterwards.
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
}

// Pushes the aquifers with the core's error lines kept from the console's log (an exchange; the
// OK that calls it is enabled only where the gate allows one).
bool pushQuietly() {
  OrvikConsole* console = app().console;
  if (console != nullptr) console->SetSuppressErrors(true);
  // True is also the answer without a store, and PutAquifers gives it too when no aquifer change
  // is marked.
  bool ok = true;
  coreGate().Call(GateUse::Exchange,
                  [&] { ok = app().store == nullptr || app().store->PutAquifers(); });
  if (console != nullptr) console->SetSuppressErrors(false);
  return ok;
}

}  // namespace

// ---- global aquifer -----------------------------------------------------------------------------

void InfAquifer_c::PropertiesPopup() {
  // The copy is made in the request's frame alone; repeating it each frame would overwrite what
  // the user types. The order is base, porosity, thickness, conductivity, which the fields and
  // checks below rely on.
  if (m_dialogRequested != 0) {
    m_dialogRequested = 0;
    m_edit[0] = static_cast<float>(m_base);
    m_edit[1] = static_cast<float>(m_porosity);
    m_edit[2] = static_cast<float>(m_thickness);
    m_edit[3] = static_cast<float>(m_conductivity);
    ImGui::OpenPopup(kGlobalTitle);
  }
  centreOnAppearing();
  if (!ImGui::BeginPopupModal(kGlobalTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::Text("Layer %d", m_layer);
  ImGui::Separator();
  // Focus goes to the next widget, the Base field, and only in the first frame, so the user can
  // then move on to other fields.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::PushItemWidth(ImGuiStandardWidth());
  ImGui::InputFloat("Base", &m_edit[0], 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Porosity", &m_edit[1], 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Thickness", &m_edit[2], 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Hydraulic Cond.", &m_edit[3], 0.0f, 0.0f, "%.3f");
  ImGui::PopItemWidth();
  // Refers to the last item drawn, the conductivity field, so no widget may come between the two.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Hydraulic Conductivity");
  ImGui::Separator();
  // The buttons span the widest row: a field, the gap and its label.
  const float width = ImGuiStandardWidth() + ImGui::GetStyle().ItemInnerSpacing.x +
                      ImGui::CalcTextSize("Hydraulic Cond.").x;
  // What the aquifer command would refuse is refused here, before anything is stored.
  std::string refusal;
  bool ok = false;
  {
    // The scope closes before the Cancel button is drawn, so the gate governs OK alone and the
    // dialog can be left at any time.
    CoreWidgets widgets(GateUse::Exchange);
    ok = ImGui::Button("OK", ImGuiButtonSize(2, width)) && widgets.allowed;
  }
  if (ok)
    refusal = FirstRefusal({CheckLevel("base", m_edit[0]), CheckFinite("porosity", m_edit[1]),
                            CheckConductivityAndThickness(m_edit[3], m_edit[2])});
  // The dialog stays open with the typed values, and the element is untouched.
  if (!refusal.empty()) {
    m_errorText = refusal;
    ImGui::OpenPopup(kGlobalError);
  } else if (ok) {
    storeNearly(m_base, m_edit[0], m_modified);
    storeNearly(m_porosity, m_edit[1], m_modified);
    storeNearly(m_thickness, m_edit[2], m_modified);
    storeNearly(m_conductivity, m_edit[3], m_modified);
    // Raised before the push because PutToCore passes this flag to the core together with the four
    // values.
    storeFlag(m_initialised, 1, m_modified);
    ReportModified();
    if (pushQuietly()) {
      LinkToOwner();
      m_dialogOpen = 0;
      ImGui::CloseCurrentPopup();
    } else {
      // The core's report of the refusal, gathered from a second push.
      storeFlag(m_initialised, 0, m_modified);
      // The first push cleared both the element's modified mark and kChangeAquifer. With the
      // latter clear PutAquifers would return true without calling the core, so the change is
      // reported again before the second push.
      ReportModified();
      OrvikConsole* console = app().console;
      // Emptied first, so that the text gathered below comes from the second push alone. That
      // push's result is not needed, only its messages.
      if (console != nullptr) console->ClearMessages();
      pushQuietly();
      m_errorText.clear();
      if (console != nullptr)
        for (const std::string& line : console->Messages()) m_errorText += line + "\n";
      ImGui::OpenPopup(kGlobalError);
    }
  }
  if (ImGuiCancelButton(ImGuiButtonSize(2, width))) {
    // After a refused push the flag is 0, so the layer is not linked.
    if (m_initialised != 0) LinkToOwner();
    m_dialogOpen = 0;
    ImGui::CloseCurrentPopup();
  }
  // Drawn between begin and end of the dialog, at the same level as the OpenPopup calls for it; a
  // popup is found again only under the same ID stack.
  ImGuiMessageBoxOK(kGlobalError, m_errorText);
  ImGui::EndPopup();
}

// ---- inhomogeneity ------------------------------------------------------------------------------

void PolyAquifer_c::ApplyDialog() {
  // Both tables follow the order of m_editSet and m_edit: perm, base, thick, por. A property that
  // is not ticked loses its flag but keeps its old value, since only ticked ones are stored.
  std::int32_t* flags[4] = {&m_conductivitySet, &m_baseSet, &m_thicknessSet, &m_porositySet};
  double* values[4] = {&m_conductivity, &m_base, &m_thickness, &m_porosity};
  for (int i = 0; i < 4; ++i) {
    storeFlag(*flags[i], m_editSet[i] ? 1 : 0, m_modified);
    if (m_editSet[i]) storeNearly(*values[i], m_edit[i], m_modified);
  }
}

// The coordinates are edited in m_position directly, and unticking a box writes to the element at
// once. The position, flags, values and modified mark saved at the request are therefore what
// Cancel needs to restore it.
void PolyAquifer_c::PropertiesPopup() {
  if (m_dialogRequested != 0) {
    m_dialogRequested = 0;
    ImGui::OpenPopup(kPolyTitle);
    AddToPickList();
    m_dialogPosition = m_position;
    const std::int32_t flags[4] = {m_conductivitySet, m_baseSet, m_thicknessSet, m_porositySet};
    const double values[4] = {m_conductivity, m_base, m_thickness, m_porosity};
    for (int i = 0; i < 4; ++i) {
      m_editSet[i] = flags[i] != 0;
      m_edit[i] = static_cast<float>(values[i]);
      m_savedSet[i] = flags[i];
      m_savedValue[i] = values[i];
    }
    m_savedModified = m_modified;
  } else if (m_dialogOpen != 0 && !ImGui::IsPopupOpen(kPolyTitle)) {
    ImGui::OpenPopup(kPolyTitle);  // again after a refusal's "Error" box
  }
  // Sized to its content, so that both coordinates fit.
  centreOnAppearing();
  if (!ImGui::BeginPopupModal(kPolyTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  // Second half of the unticking below, which takes the element off the pick list for the rest of
  // that frame; it is picked again here one frame later.
  if (m_refresh) {
    AddToPickList();
    m_refresh = false;
  }
  ImGui::Text("Layer %d", app().values != nullptr ? app().values->Layer() : m_layer);
  ImGuiInputCoordinates(m_position);
  ImGui::Separator();
  ImGui::PushItemWidth(ImGuiScaledWidth(13.2f));
  static const char* const kLabels[4] = {"Permeability", "Base", "Thickness", "Porosity"};
  static const char* const kInputs[4] = {"##Perm", "##Base", "##Thick", "##Por"};
  for (int i = 0; i < 4; ++i) {
    bool focus = false;
    // The checkbox has already flipped m_editSet when it returns true. Ticking moves the focus to
    // the field; unticking applies the dialog at once, including values typed for the other ticked
    // properties.
    if (ImGui::Checkbox(kLabels[i], &m_editSet[i])) {
      if (m_editSet[i]) {
        focus = true;
      } else {
        ApplyDialog();
        RemoveFromPickList();
        m_refresh = true;
      }
    }
    ImGui::SameLine();
    if (m_editSet[i]) {
      // Must stay directly before the field, because it focuses the next widget.
      if (focus) ImGui::SetKeyboardFocusHere();
      ImGui::InputFloat(kInputs[i], &m_edit[i], 0.0f, 0.0f, "%.3f");
    } else {
      ImGui::Text("%f", m_edit[i]);
    }
  }
  ImGui::PopItemWidth();
  ImGui::Separator();
  const ImVec2 button = ImGuiButtonSize(2);
  if (ImGui::Button("OK", button)) {
    // The coordinates are checked in every case, a property only when ticked; an empty string
    // stands for no objection.
    const std::string refusal = FirstRefusal(
        {CheckCoordinate("x coordinate", m_position.real()),
         CheckCoordinate("y coordinate", m_position.imag()),
         m_editSet[0] ? CheckPositive("permeability", m_edit[0]) : std::string(),
         m_editSet[1] ? CheckLevel("base", m_edit[1]) : std::string(),
         m_editSet[2] ? CheckPositive("thickness", m_edit[2]) : std::string(),
         m_editSet[3] ? CheckFinite("porosity", m_edit[3]) : std::string()});
    if (!refusal.empty()) {
      // The dialog's open mark stays set, so the branch near the top opens the popup again once
      // the message box has closed it.
      ShowUserMessage(refusal, "Error");
    } else if (m_editSet[0] || m_editSet[1] || m_editSet[2] || m_editSet[3]) {
      RemoveFromPickList();
      // The typed coordinates are already in m_position. The old position goes back first so that
      // MoveTo starts from where the element stood: for an edit from (100, 50) to (120, 50) it
      // begins at 100, not at 120.
      const std::complex<double> edited = m_position;
      m_position = m_dialogPosition;
      MoveTo(edited);
      ApplyDialog();
      ReportModified();
      m_dialogOpen = 0;
      LinkToOwner();
      ImGui::CloseCurrentPopup();
    } else {
      ImGui::OpenPopup(kPolyError);
    }
  } else {
    // The values in force at the element for the properties it does not set (the core's, only
    // at rest: otherwise the ones shown last).
    coreGate().Call(GateUse::Model, [&] {
      double k = 0.0, H = 0.0, base = 0.0, por = 0.0;
      COREaqproperties(m_layer, m_position, k, H, base, por);
      // The core answers in the order k, H, base, por; the table puts them in the dialog's order,
      // with H as the thickness. Ticked fields are skipped, or the user's typing would be
      // overwritten each frame.
      const double inForce[4] = {k, base, H, por};
      for (int i = 0; i < 4; ++i)
        if (!m_editSet[i]) m_edit[i] = static_cast<float>(inForce[i]);
    });
  }
  // Cancel, or Escape: the element as the dialog found it (one added for it goes).
  if (ImGuiCancelButton(button)) {
    RemoveFromPickList();
    // Written directly rather than through storeFlag and storeNearly, which would raise the
    // modified mark or skip a nearly equal value.
    std::int32_t* flags[4] = {&m_conductivitySet, &m_baseSet, &m_thicknessSet, &m_porositySet};
    double* values[4] = {&m_conductivity, &m_base, &m_thickness, &m_porosity};
    for (int i = 0; i < 4; ++i) {
      *flags[i] = m_savedSet[i];
      *values[i] = m_savedValue[i];
    }
    m_modified = m_savedModified;
    m_position = m_dialogPosition;
    DialogManager::Cancelled(this);
    m_dialogOpen = 0;
    // An element with no property set is not linked.
    if (CountSet() > 0) LinkToOwner();
    ImGui::CloseCurrentPopup();
  }
  bool showOk = true;
  bool open = true;
  ImGuiMessageBox(kPolyError, "At least one aquifer property must be selected.", &showOk, &open);
  ImGui::EndPopup();
}

// ---- settings -----------------------------------------------------------------------------------

namespace {

// Working copies, refilled from the getters at each request, so the start values here are not what
// the user sees.
struct SettingsDialog {
  bool request = false;
  bool autoDoublets = true;
  int order = 6;
  int overspec = 4;
};
// Written by the menu's request and the settings dialog; read by the settings dialog.
SettingsDialog g_dialog;

}  // namespace

// Only a flag, because a popup opened from inside a menu would get the menu's ID stack and not be
// found by the dialog.
void OpenPolyAquiferSettings() { g_dialog.request = true; }

void ShowPolyAquiferSettings() {
  SettingsDialog& d = g_dialog;
  if (d.request) {
    d.autoDoublets = GetPolyAquiferAutoDoublets();
    d.order = GetPolyAquiferDoubletOrder();
    d.overspec = GetPolyAquiferOverspec();
    d.request = false;
    ImGui::OpenPopup(kSettingsTitle);
  }
  // Limits the width alone; FLT_MAX leaves the height free.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                      ImVec2(ImGuiScaledWidth(33.2f), FLT_MAX));
  centreOnAppearing();
  if (!ImGui::BeginPopupModal(kSettingsTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  if (ImGui::RadioButton("Auto-Generate Doublets", d.autoDoublets)) d.autoDoublets = true;
  ImGui::Indent();
  ImGui::PushItemWidth(ImGuiScaledWidth(10.1f));
  // Both fields share one body, and the pointer selects the label. Editing either number switches
  // to automatic doublets. Zero or less becomes 1, and the order is then held to its range, so a
  // typed 9 becomes 6; the overspecification has no upper limit here.
  for (int* value : {&d.order, &d.overspec}) {
    if (ImGui::InputInt(value == &d.order ? "Polynomial Order" : "Overspecification", value, 1,
                        100))
      d.autoDoublets = true;
    if (*value <= 0) *value = 1;
  }
  d.order = std::clamp(d.order, kMinDoubletOrder, kMaxDoubletOrder);
  ImGui::PopItemWidth();
  ImGui::Unindent();
  if (ImGui::RadioButton("Manually Enter Doublets", !d.autoDoublets)) d.autoDoublets = false;
  ImGui::Separator();
  const ImVec2 button = ImGuiButtonSize(2);
  // The setters ignore equal values, so OK without an edit marks nothing changed and causes no
  // push.
  if (ImGui::Button("OK", button)) {
    SetPolyAquiferAutoDoublets(d.autoDoublets);
    SetPolyAquiferDoubletOrder(d.order);
    SetPolyAquiferOverspec(d.overspec);
    ImGui::CloseCurrentPopup();
  }
  // Cancel, or Escape: the settings as they were.
  if (ImGuiCancelButton(button)) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

}  // namespace aem
