#include "gui/aquitard/Aquitard.h"

#include <imgui.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/shell/readers.h"
#include "core/shell/text.h"
#include "gui/dialogs/FieldCheck.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/AppContext.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/util/FloatCompare.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/ProjectLine.h"

namespace aem {

namespace {

// Written by the aquitard tools' panel; read by new aquitard points.
AquitardDefaults g_defaults;

// The edit buffers of the properties dialogs (one dialog is open at a time).
struct DialogEdit {
  std::complex<double> position{0.0, 0.0};
  char label[Element_c::kLabelChars + 1] = {};
  float delta = 0.0f;
  float value = 0.0f;
};
// Written when an aquitard point's dialog opens and by its fields; read by that dialog.
DialogEdit g_edit;

int currentTop() { return app().values != nullptr ? app().values->BoundaryIsTop() : 1; }

PolygonBase_c* polygonOf(PolyElement_c* element) {
  return dynamic_cast<PolygonBase_c*>(element->GetPolygon());
}

// Stores value when it differs at 5 significant digits: 1 when it did.
int takeValue(double& field, double value) {
  if (AreDoublesNearlyEqual(field, value)) return 0;
  field = value;
  return 1;
}

}  // namespace

AquitardDefaults& aquitardDefaults() { return g_defaults; }

// ---- AT_c -----------------------------------------------------------------------------------

AT_c::AT_c() : m_delta(g_defaults.delta) {}

// The kind's own slots are gone here: the pick list is left without redrawing.
AT_c::~AT_c() {
  MarkModified();
  UnlinkFromOwner();
  if (ArrayContainer_c* store = app().store) {
    InfArray<AEMObject_c*>& picked = store->PickList();
    for (int i = picked.Count() - 1; i >= 0; --i)
      if (picked[i] == this) picked.RemoveAt(i);
  }
  if (PolygonBase_c* polygon = polygonOf(this)) polygon->Detach(this);
}

void AT_c::Draw() { Geometry_c::DrawSquareMarker(m_position, 5); }

int AT_c::KindColor(int coreKind, int background, int contrast) {
  const bool light = background == kColorDarkGrey || background == kColorGrey;
  switch (coreKind) {
    case kHead:
    case kMultiHead:
      if (light) return kColorBlue;
      if (background == kColorWhite) return kColorDarkBlue;
      return contrast;
    case kLeaky:
      if (light) return kColorTeal;
      if (background == kColorWhite) return kColorDarkTeal;
      return contrast;
    default: return contrast;
  }
}

void AT_c::DrawInStateColor() {
  if (GraphicsWindow* g = app().graphics) {
    if (m_selected != 0) g->SetColorByType(kColorSelected);
    else if (IsPicked()) g->SetColorByType(kColorPicked);
    else
      g->SetColorByType(
          KindColor(GetCoreKind(), g->GetBackgroundColorCode(), g->GetContrastColorCode()));
  }
  Draw();
}

int AT_c::IsVisible(int layer, int top) {
  return layer == m_layer && top == m_boundary ? 1 : 0;
}

// Without leaving the old polygon, a reloaded point would stay in its lists: written under it,
// pushed with it and deleted with it. The family is reported by the edit that follows (the
// dialog's OK, the end of a drag): a push between would generate the core's weights under a
// busy box that closes the dialog just opened.
void AT_c::AttachToPolygon(PolygonBase_c* polygon) {
  if (polygon == m_polygon) return;
  if (PolygonBase_c* old = polygonOf(this)) old->Detach(this);
  m_polygon = polygon;
  if (polygon != nullptr) polygon->AddOwned(this);
  m_modified = 1;
  MarkModelDrawingChanged();
}

int AT_c::PutLayerDataToCore(int layer, double value, int, int) {
  return COREataddpoly(layer, static_cast<int>(value) + 1);
}

int AT_c::CoreTable(std::vector<double>& first, std::vector<double>& second) {
  first.assign(2, 0.0);
  second.assign(2, 0.0);
  return 2;
}

void AT_c::PutToCore() {
  std::vector<double> first, second;
  const int levels = CoreTable(first, second);
  int label[kCoreLabelSize];
  std::memcpy(label, CoreLabel(), sizeof label);
  COREatput(GetCoreKind(), m_layer, m_boundary == 1 ? kCoreTop : kCoreBottom, 0, m_mark,
            m_position, m_delta, CoreValue(), first.data(), second.data(), levels, label);
  m_modified = 0;
}

void AT_c::SetDelta(double delta) {
  if (takeValue(m_delta, delta) != 0) m_modified = 1;
}

std::string AT_c::ProjectLabel() const {
  if (LabelText()[0] == '\0') return {};
  std::string label = core::projectLabel(core::LabelText(LabelText()));
  label.resize(core::lenTrim(label));
  return label;
}

void AT_c::PrintSingle(std::FILE* file, double value) {
  WriteProjectLine(file, {"  delta", m_delta});
  const std::string label = ProjectLabel();
  if (label.empty()) WriteProjectLine(file, {" ", m_position.real(), m_position.imag(), value});
  else WriteProjectLine(file, {" ", m_position.real(), m_position.imag(), value, label});
}

void AT_c::LoadPoint(int kind, int i, int levels, double* value) {
  int layer = 0, top = 0, k = i, count = 0, polygon = 0, length = 0;
  std::complex<double> z;
  double delta = 0.0, read = 0.0;
  // The single kinds' columns are never written; the table kinds' hold `levels` rows.
  std::vector<double> first(levels > 2 ? levels : 2, 0.0), second(first.size(), 0.0);
  int label[kCoreLabelSize];
  for (int& code : label) code = ' ';
  COREatgetpoint(kind, layer, top, k, z, delta, read, first.data(), second.data(), count, polygon,
                 label, length);
  m_layer = layer;
  m_boundary = top == kCoreTop ? 1 : 0;
  m_position = z;
  m_delta = delta;
  if (value != nullptr) *value = read;
  if (kind == kMultiResistance || kind == kMultiHead)
    StoreTable(first.data(), second.data(), count < levels ? count : levels);
  if (ArrayContainer_c* store = app().store) AttachToPolygon(store->PolygonOfCoreNumber(polygon));
  SetLabelFromCore(label, length);
  LinkToOwner();
  m_modified = 0;
}

void AT_c::ValueDialog(const char* title, const char* valueName, double& value,
                       std::string (*check)(const char* field, double value)) {
  if (m_dialogRequested != 0) {
    m_dialogRequested = 0;
    AddToPickList();
    g_edit.position = m_position;
    std::snprintf(g_edit.label, sizeof g_edit.label, "%s", GetLabel().c_str());
    g_edit.delta = static_cast<float>(m_delta);
    g_edit.value = static_cast<float>(value);
    ImGui::OpenPopup(title);
  } else if (m_dialogOpen != 0 && !ImGui::IsPopupOpen(title)) {
    // Closed from outside (a busy box closing below it): the dialog is still on the stack.
    ImGui::OpenPopup(title);
  }
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const char* side = GetSeparatingBed() != 0 ? "Top" : "Bottom";
  if (GetCoreKind() == kLeaky) {
    ImGui::Text("Layer %d, %s Boundary", GetLayer(), side);
    ImGui::Text("(Separating Bed %d)", GetLayer());
  } else {
    ImGui::Text("Layer %d", m_layer);
    ImGui::Text("%s Boundary", side);
  }
  ImGuiInputCoordinates(m_position);
  ImGui::Separator();
  ImGui::PushItemWidth(ImGui::GetFontSize() * 12.0f);
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::InputText("Label", g_edit.label, sizeof g_edit.label);
  ImGui::InputFloat("Delta", &g_edit.delta, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat(valueName, &g_edit.value, 0.0f, 0.0f, "%.3f");
  ImGui::PopItemWidth();
  ImGui::Separator();
  const ImVec2 button = ImGuiButtonSize(2);  // both halves of the row
  if (ImGui::Button("OK", button)) {
    // What the aquitard command would refuse keeps the dialog open.
    std::string field = valueName;  // the message names it in lower case
    for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string refusal = FirstRefusal(
        {CheckLabel(g_edit.label), CheckCoordinate("x coordinate", m_position.real()),
         CheckCoordinate("y coordinate", m_position.imag()), CheckFinite("delta", g_edit.delta),
         check(field.c_str(), g_edit.value)});
    if (!refusal.empty()) {
      ShowUserMessage(refusal, "Error");
      ImGui::EndPopup();
      return;
    }
    RemoveFromPickList();
    const std::complex<double> edited = m_position;
    m_position = g_edit.position;
    MoveTo(edited);
    SetLabel(g_edit.label);
    SetDelta(g_edit.delta);
    if (takeValue(value, g_edit.value) != 0) m_modified = 1;
    ReportModified();
    m_dialogOpen = 0;
    LinkToOwner();
    ImGui::CloseCurrentPopup();
  }
  // Cancel, or Escape: the point as it was before the dialog (a point added for it goes).
  if (ImGuiCancelButton(button)) {
    RemoveFromPickList();
    DialogManager::Cancelled(this);
    m_position = g_edit.position;
    m_dialogOpen = 0;
    LinkToOwner();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// ---- the single kinds -----------------------------------------------------------------------

ATRes_c::ATRes_c() : m_resistance(g_defaults.rResistance) { m_boundary = currentTop(); }

void ATRes_c::PropertiesPopup() {
  ValueDialog("Surface Resistance Aquitard", "Resistance", m_resistance, CheckResistance);
}

ATHead_c::ATHead_c() : m_head(g_defaults.head) {}

void ATHead_c::PropertiesPopup() {
  ValueDialog("Surface Head Aquitard", "Head", m_head, CheckLevel);
}

ATLeaky_c::ATLeaky_c() : m_resistance(g_defaults.lResistance) {
  m_layer = 1;
  m_boundary = 0;
}

int ATLeaky_c::IsVisible(int layer, int top) {
  return m_bed == (top != 0 ? layer - 1 : layer) ? 1 : 0;
}

void ATLeaky_c::SetLayer(int bed) {
  m_layer = bed;
  if (bed == m_bed) return;
  m_bed = bed;
  m_modified = 1;
  MarkModelDrawingChanged();
}

void ATLeaky_c::PropertiesPopup() {
  ValueDialog("Layer Leakage Aquitard", "Resistance", m_resistance, CheckResistance);
}

// The core files the point under its bed, given as both the layer and the bed.
void ATLeaky_c::PutToCore() {
  m_layer = m_bed;
  std::vector<double> first, second;
  const int levels = CoreTable(first, second);
  int label[kCoreLabelSize];
  std::memcpy(label, CoreLabel(), sizeof label);
  COREatput(kLeaky, m_bed, kCoreBottom, m_bed, m_mark, m_position, m_delta, m_resistance,
            first.data(), second.data(), levels, label);
  m_modified = 0;
}

void ATLeaky_c::LoadFromCore(int i) {
  LoadPoint(kLeaky, i, 0, &m_resistance);
  m_bed = m_layer;
  m_boundary = 0;
}

// ---- the tabulated kinds --------------------------------------------------------------------

void ATTable_c::Print(std::FILE* file) {
  WriteProjectLine(file, {"  delta", m_delta});
  const std::string label = ProjectLabel();
  if (label.empty()) WriteProjectLine(file, {" ", m_position.real(), m_position.imag()});
  else WriteProjectLine(file, {" ", m_position.real(), m_position.imag(), label});
  for (int i = 0; i < m_levelCount; ++i) WriteProjectLine(file, {" ", m_first[i], m_second[i]});
  std::fputs("  return\n", file);
}

void ATTable_c::SetRows(const double* first, const double* second, int count) {
  m_first.Clear();
  m_second.Clear();
  for (int i = 0; i < count; ++i) {
    if (m_first.ExtendTo(i) != 0) m_first[i] = first[i];
    if (m_second.ExtendTo(i) != 0) m_second[i] = second[i];
  }
  m_levelCount = count;
  m_modified = 1;
  MarkModelDrawingChanged();
}

// A row the column cannot hold reads as the column's default.
int ATTable_c::CoreTable(std::vector<double>& first, std::vector<double>& second) {
  const int levels = m_levelCount > 0 ? m_levelCount : 0;
  first.assign(levels, 0.0);
  second.assign(levels, 0.0);
  for (int i = 0; i < levels; ++i) {
    first[i] = m_first[i];
    second[i] = m_second[i];
  }
  return levels;
}

void ATMRes_c::LoadFromCore(int i) {
  LoadPoint(kMultiResistance, i, COREatgetmresnlev(i), nullptr);
}

void ATMHead_c::LoadFromCore(int i) { LoadPoint(kMultiHead, i, COREatgetmheadnlev(i), nullptr); }

}  // namespace aem
