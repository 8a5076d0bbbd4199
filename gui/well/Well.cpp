/*
 * Draws wells in state colours, edits them in a modal dialog, prints them as project lines and
 * exchanges them with the core. Setters raise m_modified only for a real change, while PutToCore
 * and LoadFromCore lower it because object and core then agree. ValueDialog keeps typed label,
 * radius and value in buffers until OK passes them on. Given wells also forward chain calls to the
 * head in m_warels, and multi-aquifer wells inherit that.
 */
#include "gui/well/Well.h"

#include <imgui.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/shell/readers.h"
#include "core/shell/text.h"
#include "gui/app/AppContext.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/FieldCheck.h"
#include "gui/util/FloatCompare.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/store/ProjectLine.h"
#include "gui/warel/Warel.h"

namespace aem {

namespace {

void setColor(int code) {
  if (app().graphics != nullptr) app().graphics->SetColorByType(code);
}

int backgroundCode() {
  return app().graphics != nullptr ? app().graphics->GetBackgroundColorCode() : 0;
}

// The label as a project line writes it: blanks inside the brackets as '_', so that it reads
// back whole.
std::string projectLabel(const Element_c& e) {
  std::string label = core::projectLabel(core::LabelText(e.LabelText()));
  label.resize(core::lenTrim(label));
  return label;
}

// Label codes for the core (its entries take a non-const array).
void copyLabel(const Element_c& e, int (&codes)[16]) {
  std::memcpy(codes, e.CoreLabel(), sizeof codes);
}

// Stores value when it differs at 5 significant digits: 1 when it did.
int takeValue(double& field, double value) {
  // The dialog works in float, so an untouched radius of 0.01 comes back as about 0.0099999998.
  // That agrees at 5 digits, so the stored double stays exact and no change is flagged.
  if (AreDoublesNearlyEqual(field, value)) return 0;
  field = value;
  return 1;
}

}  // namespace

// ---- Well_c ------------------------------------------------------------------------------------

// The kind's own slots are gone here: the pick list is left without redrawing.
Well_c::~Well_c() {
  MarkModified();
  UnlinkFromOwner();
  if (app().store == nullptr) return;
  // Counting down keeps the remaining indexes valid when RemoveAt closes a gap, and the scan goes
  // on after a hit, so no pointer to this object stays in the list.
  InfArray<AEMObject_c*>& picked = app().store->PickList();
  for (int i = picked.Count() - 1; i >= 0; --i)
    if (picked[i] == this) picked.RemoveAt(i);
}

void Well_c::Draw() { Geometry_c::DrawFilledSquareMarker(m_position, kMarkerPixels); }

// The first state that applies wins: selected, then picked, then the kind's colour. Theiss and
// multi-aquifer wells set none of their own, nor do head wells on other backgrounds, so these are
// drawn in whatever colour is current.
void Well_c::DrawInStateColor() {
  if (m_selected != 0) {
    setColor(kColorSelected);
  } else if (IsPicked()) {
    setColor(kColorPicked);
  } else if (GetTypeId() == kTypeGivenWell) {
    setColor(kColorGreen);
  } else if (GetTypeId() == kTypeHeadWell) {
    const int background = backgroundCode();
    if (background == kColorDarkGrey || background == kColorGrey) setColor(kColorBlue);
    else if (background == kColorWhite) setColor(kColorDarkBlue);
  }
  Draw();
}

void Well_c::SetRadius(double radius) {
  if (takeValue(m_radius, radius) != 0) m_modified = 1;
}

void Well_c::ResetBase() {
  m_radius = kDefaultRadius;
  m_owner = nullptr;
  m_layer = 1;
  m_selected = 0;
}

void Well_c::PrintLine(std::FILE* file, double value) {
  const double x = m_position.real();
  const double y = m_position.imag();
  // An empty label is left out, so the line carries four values, or five with a label. The value
  // stands before the radius here, whereas the core entries take the radius first.
  if (LabelText()[0] == '\0') WriteProjectLine(file, {" ", x, y, value, m_radius});
  else WriteProjectLine(file, {" ", x, y, value, m_radius, projectLabel(*this)});
}

// Runs once per frame: a request fills the buffers and opens the popup, later frames redraw it,
// and OK or Cancel closes it. Coordinates are not buffered: ImGuiInputCoordinates edits m_position
// in place, and m_dialogPosition holds the original for either way out. The early return when
// BeginPopupModal fails is required, as EndPopup may only follow a successful begin.
void Well_c::ValueDialog(const char* title, const char* valueName, double& value) {
  if (m_dialogRequested != 0) {
    m_dialogRequested = 0;
    // PutWells skips picked wells, so half-entered coordinates do not reach the core. The call is
    // virtual and takes a given well's chain element along.
    AddToPickList();
    m_dialogPosition = m_position;
    std::snprintf(m_dialogLabel, sizeof m_dialogLabel, "%s", GetLabel().c_str());
    m_dialogRadius = static_cast<float>(m_radius);
    m_dialogValue = static_cast<float>(value);
    ImGui::OpenPopup(title);
  } else if (m_dialogOpen != 0 && !ImGui::IsPopupOpen(title)) {
    // The buffers are not refilled on this path, so the refused entries are still there to
    // correct.
    ImGui::OpenPopup(title);  // again after a refusal's "Error" box
  }
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::Text("Layer %d", m_layer);
  ImGuiInputCoordinates(m_position);
  ImGui::Separator();
  ImGui::PushItemWidth(ImGui::GetFontSize() * 12.0f);
  // Focus goes to the next widget, the label; asking on each frame would keep pulling it back
  // there.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::InputText("Label", m_dialogLabel, sizeof m_dialogLabel);
  ImGui::InputFloat("Radius", &m_dialogRadius, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat(valueName, &m_dialogValue, 0.0f, 0.0f, "%.3f");
  ImGui::PopItemWidth();
  ImGui::Separator();
  const ImVec2 button = ImGuiButtonSize(2);  // both halves of the row
  if (ImGui::Button("OK", button)) {
    // What the well command would refuse keeps the dialog open.
    std::string valueField = valueName;
    // The lowered name picks the check: "Head" becomes "head" and is tested as a level, "Strength"
    // becomes "strength" and is tested as a strength. The cast matters because tolower is
    // undefined for negative char values other than EOF.
    for (char& c : valueField) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string refusal = FirstRefusal({CheckLabel(m_dialogLabel),
                                              CheckCoordinate("x coordinate", m_position.real()),
                                              CheckCoordinate("y coordinate", m_position.imag()),
                                              CheckRadius("well radius", m_dialogRadius),
                                              valueField == "head" ? CheckLevel("head", m_dialogValue)
                                                                     : CheckStrength(valueField.c_str(), m_dialogValue)});
    if (!refusal.empty()) {
      ShowUserMessage(refusal, "Error");
    } else {
      RemoveFromPickList();
      // MoveTo must start from the place the well had before the dialog, so the edited position is
      // set aside and the old one put back first. With m_position already edited there would be no
      // difference left to act on.
      const std::complex<double> edited = m_position;
      m_position = m_dialogPosition;
      MoveTo(edited);
      SetLabel(m_dialogLabel);
      SetRadius(m_dialogRadius);
      if (takeValue(value, m_dialogValue) != 0) m_modified = 1;
      ReportModified();
      m_dialogOpen = 0;
      LinkToOwner();
      ImGui::CloseCurrentPopup();
    }
  }
  // Cancel, or Escape: the well as it was before the dialog (a well added for it goes).
  if (ImGuiCancelButton(button)) {
    // Label, radius and value need no undoing, since only their buffers changed; the position was
    // edited in place and is restored.
    RemoveFromPickList();
    DialogManager::Cancelled(this);
    m_position = m_dialogPosition;
    m_dialogOpen = 0;
    LinkToOwner();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// ---- HeadWell_c --------------------------------------------------------------------------------

void HeadWell_c::PropertiesPopup() { ValueDialog("Head-Specified Well", "Head", m_head); }

void HeadWell_c::SetHead(double head) {
  if (takeValue(m_head, head) != 0) m_modified = 1;
}

void HeadWell_c::PutToCore() {
  int label[16];
  copyLabel(*this, label);
  // The 1 is the number of aquifers: a head well sits in a single layer, while MWell_c passes its
  // own count to the same entry.
  COREwladdwell(m_layer, 1, GetCoreKind(), m_position, m_radius, m_head, label);
  m_modified = 0;
}

// i is the core's number of the well, counted from 1. Values go straight into the fields rather
// than through the setters, and m_modified is cleared last, because what was just read needs no
// push back.
void HeadWell_c::LoadFromCore(int i) {
  int index = i;
  int label[16];
  int length = 0;
  COREwlgethead(m_layer, index, m_position, m_radius, m_head, label, length);
  SetLabelFromCore(label, length);
  LinkToOwner();
  m_modified = 0;
}

void HeadWell_c::ResetToDefaults() {
  ResetBase();
  m_head = 0.0;
  MarkModified();
}

// ---- TheissWell_c ------------------------------------------------------------------------------

void TheissWell_c::Print(std::FILE* file) {
  const double x = m_position.real();
  const double y = m_position.imag();
  if (LabelText()[0] == '\0') WriteProjectLine(file, {" ", x, y});
  else WriteProjectLine(file, {" ", x, y, projectLabel(*this)});
  std::fputc(' ', file);
  // The project file has the strength before the radius; COREwladdtrans takes them the other way
  // round.
  WriteProjectLine(file, {m_strength, m_radius, m_startTime, m_storage});
}

void TheissWell_c::PutToCore() {
  int label[16];
  copyLabel(*this, label);
  COREwladdtrans(m_layer, m_position, m_radius, m_strength, m_startTime, m_storage, label);
  m_modified = 0;
}

void TheissWell_c::LoadFromCore(int i) {
  int index = i;
  int label[16];
  int length = 0;
  COREwlgettrans(m_layer, index, m_position, m_radius, m_strength, m_startTime, m_storage, label,
                 length);
  SetLabelFromCore(label, length);
  LinkToOwner();
  m_modified = 0;
}

void TheissWell_c::ResetToDefaults() {
  ResetBase();
  m_strength = 0.0;
  m_storage = 0.0;
  m_startTime = 0.0;
  MarkModified();
}

// ---- GivenWell_c -------------------------------------------------------------------------------

GivenWell_c::~GivenWell_c() { Warel_c::DestroyChain(m_warels); }

void GivenWell_c::PropertiesPopup() { ValueDialog("Given-Strength Well", "Strength", m_strength); }

void GivenWell_c::SetStrength(double strength) {
  if (takeValue(m_strength, strength) != 0) m_modified = 1;
}

void GivenWell_c::SetWarelChain(Warel_c* chain) {
  // Setting the same chain again raises no modified mark and no redraw. Otherwise only the pointer
  // is exchanged: the earlier chain is not destroyed here.
  if (chain == m_warels) return;
  m_warels = chain;
  m_modified = 1;
  MarkModelDrawingChanged();
}

void GivenWell_c::PutToCore() {
  int label[16];
  copyLabel(*this, label);
  COREwladdwell(m_layer, 1, GetCoreKind(), m_position, m_radius, m_strength, label);
  m_modified = 0;
}

void GivenWell_c::LoadFromCore(int i) {
  int index = i;
  int label[16];
  int length = 0;
  COREwlgetgiven(m_layer, index, m_position, m_radius, m_strength, label, length);
  SetLabelFromCore(label, length);
  LinkToOwner();
  m_modified = 0;
}

void GivenWell_c::ResetToDefaults() {
  ResetBase();
  m_strength = 0.0;
  Warel_c::DestroyChain(m_warels);
  MarkModified();
}

// The chain element on the well layer's current boundary, and its polygon, go with the well.
void GivenWell_c::AddToPickList() {
  AEMObject_c::AddToPickList();
  const int top = app().values != nullptr ? app().values->BoundaryIsTop() : 1;
  if (AEMObject_c* element = GetWarelAt(m_layer, top)) element->AddToPickList();
  if (AEMObject_c* polygon = GetWarelPolygonAt(m_layer, top)) polygon->AddToPickList();
}

void GivenWell_c::RemoveFromPickList() {
  AEMObject_c::RemoveFromPickList();
  const int top = app().values != nullptr ? app().values->BoundaryIsTop() : 1;
  if (AEMObject_c* element = GetWarelAt(m_layer, top)) element->RemoveFromPickList();
  if (AEMObject_c* polygon = GetWarelPolygonAt(m_layer, top)) polygon->RemoveFromPickList();
}

// The chain hangs off the well at its head.
int GivenWell_c::AttachWarel(AEMObject_c* element, int report) {
  auto* warel = dynamic_cast<Warel_c*>(element);
  if (warel == nullptr) return 0;
  // An existing chain decides by itself: above is tried first, and below only if that returns 0.
  if (m_warels != nullptr)
    return m_warels->InsertAbove(warel, report) != 0 || m_warels->InsertBelow(warel, report) != 0
               ? 1
               : 0;
  // The first element must touch the well's own layer: a well in layer 3 accepts boundary 3 or 4
  // and refuses 2 and 5. The message appears only for report 1; the result is 0 either way.
  const int boundary = warel->GetBoundaryNumber();
  if (boundary != m_layer && boundary != m_layer + 1) {
    if (report == 1)
      ShowUserMessage(
          "Warels must be added to the boundary either above or below the well layer before "
          "they can be added to the current boundary.",
          "Error");
    return 0;
  }
  warel->SetWell(this);
  LinkToOwner();
  return 1;
}

int GivenWell_c::GetTopWarelBoundary() {
  return m_warels != nullptr ? m_warels->GetBoundaryNumber() : -1;
}

// Counts from the first to the last boundary inclusive: a chain from boundary 2 to 4 gives 4 - 2 +
// 1 = 3. While the well or its chain is picked the answer is 0, as without a chain.
int GivenWell_c::CountWarelBoundaries() {
  if (m_warels == nullptr || IsPicked() || m_warels->IsPicked()) return 0;
  return m_warels->GetTail()->GetBoundaryNumber() - GetTopWarelBoundary() + 1;
}

void GivenWell_c::UnselectWarels() {
  if (m_warels != nullptr) m_warels->DeselectAll();
}
void GivenWell_c::SelectAndDrawWarels() {
  if (m_warels == nullptr) return;
  m_warels->SelectAll();
  m_warels->DrawSelected();
}
void GivenWell_c::DeleteSelectedWarels() { Warel_c::DestroySelected(m_warels); }
void GivenWell_c::DrawSelectedWarels() {
  if (m_warels != nullptr) m_warels->DrawSelected();
}

void GivenWell_c::DrawWarel(int layer, int top) {
  if (AEMObject_c* element = GetWarelAt(layer, top)) element->Draw();
}

void GivenWell_c::DrawWarelInStateColor(int layer, int top) {
  if (AEMObject_c* element = GetWarelAt(layer, top)) element->DrawInStateColor();
}

void GivenWell_c::ToggleWarelSelected(int layer, int top) {
  if (AEMObject_c* element = GetWarelAt(layer, top)) element->ToggleSelected();
}

AEMObject_c* GivenWell_c::GetWarelAt(int layer, int top) {
  return m_warels != nullptr ? m_warels->FindOnBoundary(layer, top) : nullptr;
}

AEMObject_c* GivenWell_c::GetWarelPolygonAt(int layer, int top) {
  Warel_c* element = m_warels != nullptr ? m_warels->FindOnBoundary(layer, top) : nullptr;
  return element != nullptr ? element->GetPolygon() : nullptr;
}

int GivenWell_c::AreAllWarelsSelected() {
  return m_warels != nullptr ? m_warels->AreAllSelected() : 0;
}

int GivenWell_c::IsAnyWarelSelected() {
  return m_warels != nullptr ? m_warels->IsAnySelected() : 0;
}

int GivenWell_c::AreWarelsPicked() { return m_warels != nullptr && m_warels->IsPicked() ? 1 : 0; }

// The core gets the well's data under the top boundary of its chain, with the confined state taken
// at the well's own position.
void GivenWell_c::PutWarelWellToCore() {
  if (m_warels == nullptr) return;
  int label[16];
  copyLabel(*this, label);
  COREwaputlabel(m_layer, GetTopWarelBoundary(), m_warels->IsConfined(m_position), m_position,
                 m_strength, m_radius, label);
}

void GivenWell_c::PutWarelsToCore() {
  if (m_warels != nullptr && !m_warels->IsPicked()) m_warels->PutToCore();
}

void GivenWell_c::PrintWarels(std::FILE* file) {
  if (m_warels != nullptr) m_warels->Print(file);
}

// ---- MWell_c -----------------------------------------------------------------------------------

void MWell_c::Print(std::FILE* file) {
  // The count goes ahead of each well, since neighbours in the same block may span different
  // numbers of aquifers.
  std::fprintf(file, "  multi %d\n", m_aquiferCount);
  PrintLine(file, m_strength);
}

void MWell_c::PutToCore() {
  int label[16];
  copyLabel(*this, label);
  COREwladdwell(m_layer, m_aquiferCount, GetCoreKind(), m_position, m_radius, m_strength, label);
  m_modified = 0;
}

void MWell_c::LoadFromCore(int i) {
  int index = i;
  int label[16];
  int length = 0;
  COREwlgetmulti(m_layer, m_aquiferCount, index, m_position, m_radius, m_strength, label, length);
  SetLabelFromCore(label, length);
  LinkToOwner();
  m_modified = 0;
}

void MWell_c::ResetToDefaults() {
  ResetBase();
  m_strength = 0.0;
  m_aquiferCount = 0;
  MarkModified();
}

int MWell_c::SpansLayer(int layer) const {
  // The range is half open: layer 2 with 3 aquifers covers 2, 3 and 4, not 5. After a reset the
  // count is 0 and no layer matches.
  return layer >= m_layer && layer < m_layer + m_aquiferCount ? 1 : 0;
}

}  // namespace aem
