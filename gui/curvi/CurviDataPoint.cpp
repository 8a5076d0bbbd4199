// String data points: creation with the defaults, the core's entries, project lines, drawing
// and the properties dialog shared by the ten types.
#include "gui/curvi/CurviDataPoint.h"

#include <imgui.h>

#include <cctype>
#include <new>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/FieldCheck.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviCommon.h"
#include "gui/curvi/CurviString.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/store/ProjectLine.h"
#include "gui/storage/infarray.h"

namespace aem {

// Create copies these values into a new point, so a later change here does not reach points that
// already exist.
CUDefaultTable CUDefaults;

namespace {

// Allocates without throwing and reports a failure through infArrayFatal. Should that call return,
// the result is null, which is why Create tests the pointer before it fills in values.
template <class T>
T* make() {
  T* point = new (std::nothrow) T();
  if (point == nullptr) infArrayFatal(kInfArrayNoMemory, sizeof kInfArrayNoMemory - 1);
  return point;
}

// Null while the point has no element or its element has no string; callers must test the result.
CurviString_c* stringOf(const CU_c& point) {
  return point.m_element != nullptr ? point.m_element->m_string : nullptr;
}

}  // namespace

// Picks the class by type code and fills in the defaults of that type. An unknown code gives null.
// Position, layer and element are not set here and are left to the caller, who also receives the
// new object.
CU_c* CU_c::Create(int type) {
  const CUDefaultTable& d = CUDefaults;
  CU_c* point = nullptr;
  switch (type) {
    case kTypeLeakyCU: {
      auto* p = make<CULeaky_c>();
      if (p != nullptr) p->m_porosity = d.leakyPorosity, p->m_resistance = d.leakyResistance;
      point = p;
      break;
    }
    // This type and the drain get no default of their own, just the width set after the switch.
    case kTypeImpermCU: point = make<CUImperm_c>(); break;
    case kTypeCrackCU: {
      auto* p = make<CUCrack_c>();
      if (p != nullptr) p->m_porosity = d.crackPorosity, p->m_transmissivity = d.crackTransmissivity;
      point = p;
      break;
    }
    case kTypeDrainCU: point = make<CUDrain_c>(); break;
    case kTypeQDrainCU: {
      auto* p = make<CUQDrain_c>();
      if (p != nullptr) p->m_totalDischarge = d.qdrainDischarge;
      point = p;
      break;
    }
    case kTypeHeadCU: {
      auto* p = make<CUHead_c>();
      if (p != nullptr) p->m_head = d.head;
      point = p;
      break;
    }
    case kTypeGivenCU: {
      auto* p = make<CUGiven_c>();
      if (p != nullptr) p->m_strength = d.givenStrength;
      point = p;
      break;
    }
    case kTypeLDisCU: {
      auto* p = make<CULDis_c>();
      if (p != nullptr) p->m_discharge = d.leftDischarge;
      point = p;
      break;
    }
    case kTypeResCU: {
      auto* p = make<CURes_c>();
      if (p != nullptr) p->m_resistance = d.resistance, p->m_head = d.resistanceHead;
      point = p;
      break;
    }
    case kTypeMResCU: {
      auto* p = make<CUMRes_c>();
      if (p != nullptr) {
        p->m_resistance1 = d.mresResistance1;
        p->m_resistance2 = d.mresResistance2;
        p->m_separatingHead = d.mresSeparatingHead;
        p->m_head = d.mresHead;
      }
      point = p;
      break;
    }
    default: return nullptr;
  }
  // The width is common to the types, so it is set once here; a new case needs to set just its own
  // values.
  if (point != nullptr) point->m_width = d.width;
  return point;
}

CU_c::~CU_c() {
  // The pick list must not keep a pointer to a destroyed point. RemoveFromPickList is not used for
  // this because it would also take the string out of the list.
  MarkModified();
  CurviLeavePickList(this);
}

ArrayContainer_c* CU_c::GetOwner() {
  // The owner is reached through the element, so a point without one has no owner.
  return m_element != nullptr ? m_element->GetOwner() : nullptr;
}

void CU_c::AddToPickList() {
  // The point's string is picked along with it, and RemoveFromPickList takes both out again. A
  // point that is not yet on a string is still picked by itself.
  AEMObject_c::AddToPickList();
  if (app().store != nullptr && stringOf(*this) != nullptr)
    app().store->AddToPickList(stringOf(*this));
}

void CU_c::RemoveFromPickList() {
  AEMObject_c::RemoveFromPickList();
  if (app().store != nullptr && stringOf(*this) != nullptr)
    app().store->RemoveFromPickList(stringOf(*this));
}

int CU_c::IsNear(const P& point, double tolerance) {
  return IsWithinDistance(point, m_position, tolerance);
}

void CU_c::SetPosition(const P& z) {
  // Setting the same position again must not mark the point modified or cause a redraw.
  if (z == m_position) return;
  m_position = z;
  m_modified = 1;
  MarkModelDrawingChanged();
}

void CU_c::SetElement(CurviElement_c* element) {
  if (element == m_element) return;
  m_element = element;
  // m_element is already set when the element is told, so a call back into SetElement with the
  // same element would end at the first test.
  if (element != nullptr) element->AttachDataPoint(this);
  m_modified = 1;
  MarkModelDrawingChanged();
}

void CU_c::SetRelativePosition(double t) {
  if (t == m_relativePosition) return;
  m_relativePosition = t;
  // Raises the family's change flag, by which the next Idle frame pushes the family to the core.
  // While a core callback is active SetChanged leaves the flag alone, but the point is still
  // marked modified below.
  if (app().values != nullptr) app().values->SetChanged(GetFamilyCode());
  m_modified = 1;
  MarkModelDrawingChanged();
}

void CUQDrain_c::SetTotalDischarge(double q) {
  // The discharge is held twice, in the point and in the string's slot for the layer, and the
  // early return needs both to agree. If the point has 100 and the slot 80, setting 100 still goes
  // on and brings the slot to 100.
  CurviString_c* string = stringOf(*this);
  if (q == m_totalDischarge && string != nullptr && string->GetTotalDischarge(m_layer) == q)
    return;
  m_totalDischarge = q;
  // m_layer indexes a fixed array, so a layer outside 0 to kDischargeSlots - 1 must not be
  // written; the point itself keeps the value all the same.
  if (string != nullptr && m_layer >= 0 && m_layer < CurviString_c::kDischargeSlots)
    string->m_totalDischarge[m_layer] = q;
  m_modified = 1;
  MarkModelDrawingChanged();
}

// ---- the core ------------------------------------------------------------------------------

void CU_c::PutToCore() {
  // One core routine serves the different point types. ToCore fills in the values its type has,
  // and the remaining members go out as CUCoreValues initialises them.
  CUCoreValues v;
  v.width = m_width;
  ToCore(v);
  CORElfcusetbc(m_position, v.resistance1, v.resistance2, v.width, v.porosity, v.transmissivity,
                v.discharge, v.head, v.separatingHead);
  // Cleared after the call, since the core now has the point's values.
  m_modified = 0;
}

void CU_c::GetFromCore(int k, int j) {
  CUCoreValues v;
  // The position is filled in directly, while the other values pass through v. The width is taken
  // here for all types and FromCore picks out the rest; m_modified is not raised, because the
  // values came from the core.
  COREcusendbc(k, j, m_position, v.resistance1, v.resistance2, v.width, v.porosity,
               v.transmissivity, v.discharge, v.head, v.separatingHead);
  m_width = v.width;
  FromCore(v);
}

void CULeaky_c::ToCore(CUCoreValues& v) {
  // ToCore and FromCore of a type must use the same members of v. The single resistance of this
  // type travels in resistance1, as does that of CURes_c.
  v.resistance1 = m_resistance;
  v.porosity = m_porosity;
}
void CULeaky_c::FromCore(const CUCoreValues& v) {
  m_resistance = v.resistance1;
  m_porosity = v.porosity;
}
void CUCrack_c::ToCore(CUCoreValues& v) {
  v.porosity = m_porosity;
  v.transmissivity = m_transmissivity;
}
void CUCrack_c::FromCore(const CUCoreValues& v) {
  m_porosity = v.porosity;
  m_transmissivity = v.transmissivity;
}
void CURes_c::ToCore(CUCoreValues& v) {
  v.resistance1 = m_resistance;
  v.head = m_head;
}
void CURes_c::FromCore(const CUCoreValues& v) {
  m_resistance = v.resistance1;
  m_head = v.head;
}
void CUMRes_c::ToCore(CUCoreValues& v) {
  v.resistance1 = m_resistance1;
  // This type fills both resistance members, and its separating head has a member apart from the
  // head.
  v.resistance2 = m_resistance2;
  v.head = m_head;
  v.separatingHead = m_separatingHead;
}
void CUMRes_c::FromCore(const CUCoreValues& v) {
  m_resistance1 = v.resistance1;
  m_resistance2 = v.resistance2;
  m_head = v.head;
  m_separatingHead = v.separatingHead;
}

// ---- project lines -------------------------------------------------------------------------

// Four blanks, x, y, then the type's values.
void CULeaky_c::Print(std::FILE* file) {
  // The values carry no names, so their order is the format: resistance, width, porosity here,
  // with the transmissivity in the first place for CUCrack_c. Changing the order changes what a
  // reader of the project finds.
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_resistance, m_width,
                          m_porosity});
}
void CUImperm_c::Print(std::FILE* file) {
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_width});
}
void CUCrack_c::Print(std::FILE* file) {
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_transmissivity, m_width,
                          m_porosity});
}
void CUDrain_c::Print(std::FILE* file) {
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_width});
}
void CUQDrain_c::Print(std::FILE* file) {
  // The total discharge is not part of this line; the string holds it by layer.
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_width});
}
void CUHead_c::Print(std::FILE* file) {
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_head, m_width});
}
void CUGiven_c::Print(std::FILE* file) {
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_strength, m_width});
}
void CULDis_c::Print(std::FILE* file) {
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_discharge, m_width});
}
void CURes_c::Print(std::FILE* file) {
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_resistance, m_head,
                          m_width});
}
void CUMRes_c::Print(std::FILE* file) {
  // Here the separating head precedes the head, whereas the dialog lists the head first; the two
  // orders are independent.
  WriteProjectLine(file, {"   ", m_position.real(), m_position.imag(), m_resistance1,
                          m_resistance2, m_separatingHead, m_head, m_width});
}

// ---- drawing -------------------------------------------------------------------------------

void CU_c::Draw() { Geometry_c::DrawTriangleMarker(m_position, 9); }

void CU_c::DrawInStateColor() {
  const int type = GetTypeId();
  // The tests go by rank: selection hides the picked colour, and both hide the colour of the type.
  if (m_selected != 0) {
    CurviSetColor(kColorSelected);
  } else if (IsPicked()) {
    CurviSetColor(kColorPicked);
  } else if (type == kTypeHeadCU || type == kTypeResCU) {
    const int mode = CurviDrawMode();
    // Head and resistance points follow the background: blue on the two greys, dark blue on white.
    if (mode == kColorDarkGrey || mode == kColorGrey) CurviSetColor(kColorBlue);
    else if (mode == kColorWhite) CurviSetColor(kColorDarkBlue);
  } else {
    CurviSetColor(kColorGreen);
  }
  Draw();
}

// ---- properties dialog ---------------------------------------------------------------------

int CULeaky_c::Values(Value (&out)[4]) {
  // Each entry gives the dialog a field name, a pointer to the member and its check, and the
  // return value counts the entries. Entry i is edited in m_dialogValues[i + 1], because slot 0
  // holds the width. The pointers lead into this object, so they must not outlive it.
  out[0] = {"Resistance", &m_resistance, CheckResistance};
  out[1] = {"Porosity", &m_porosity, CheckFinite};
  return 2;
}
int CUCrack_c::Values(Value (&out)[4]) {
  out[0] = {"Porosity", &m_porosity, CheckFinite};
  out[1] = {"Transmissivity", &m_transmissivity, CheckStrength};
  return 2;
}
int CUQDrain_c::Values(Value (&out)[4]) {
  out[0] = {"Total Discharge", &m_totalDischarge, CheckStrength};
  return 1;
}
int CUHead_c::Values(Value (&out)[4]) {
  out[0] = {"Head", &m_head, CheckLevel};
  return 1;
}
int CUGiven_c::Values(Value (&out)[4]) {
  out[0] = {"Strength", &m_strength, CheckStrength};
  return 1;
}
int CULDis_c::Values(Value (&out)[4]) {
  out[0] = {"Discharge", &m_discharge, CheckStrength};
  return 1;
}
int CURes_c::Values(Value (&out)[4]) {
  out[0] = {"Head", &m_head, CheckLevel};
  out[1] = {"Resistance", &m_resistance, CheckResistance};
  return 2;
}
int CUMRes_c::Values(Value (&out)[4]) {
  out[0] = {"Head", &m_head, CheckLevel};
  out[1] = {"Separating Head", &m_separatingHead, CheckLevel};
  out[2] = {"Resistance1", &m_resistance1, CheckResistance};
  out[3] = {"Resistance2", &m_resistance2, CheckResistance};
  // Four is the capacity of the array; a fifth value would need a larger one in every override, in
  // PropertiesPopup and in the dialog's buffer.
  return 4;
}

void CU_c::TakeDialogValue(double& field, double value) {
  // An unchanged value leaves the point unmodified, so pressing OK without a change to this field
  // does not mark it.
  if (value == field) return;
  field = value;
  m_modified = 1;
  MarkModelDrawingChanged();
}

// The string takes the discharge for the point's layer.
void CUQDrain_c::TakeDialogValue(double& field, double value) {
  CurviString_c* string = stringOf(*this);
  // Tested before the field is overwritten, as the comparison needs the old value. With 50 in the
  // field and 40 in the string's slot, entering 50 still marks the point modified, and the string
  // receives 50 below.
  if (value != field || string == nullptr || string->GetTotalDischarge(m_layer) != value) {
    m_modified = 1;
    MarkModelDrawingChanged();
  }
  field = value;
  if (string != nullptr) string->SetTotalDischarge(value, m_layer);
}

float CU_c::OkButtonWidth(float coordinateWidth) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float halfPadding = 0.5f * style.WindowPadding.x;
  // Gives the width for a single button. PropertiesPopup takes off one item spacing and halves the
  // rest, so 208 with a spacing of 8 makes two buttons of 100. Types with a long field name
  // measure the input plus that name.
  switch (GetTypeId()) {
    case kTypeImpermCU:
    case kTypeQDrainCU: return ImGui::CalcTextSize(DialogTitle()).x - halfPadding;
    case kTypeCrackCU:
      return ImGuiStandardWidth() + ImGui::CalcTextSize("Transmissivity").x +
             style.ItemSpacing.x - halfPadding;
    case kTypeMResCU:
      return ImGuiStandardWidth() + ImGui::CalcTextSize("Separating Head").x +
             style.ItemSpacing.x - halfPadding;
    default: return coordinateWidth;
  }
}

// As the string's data line reads them: heads and widths within the bound of levels,
// discharges, strengths and transmissivities within that of strengths, resistances within theirs,
// the porosity finite.
std::string CU_c::Refusal(const Value* values, int n) const {
  std::string refusal = FirstRefusal({CheckLabel(m_dialogLabel),
                                      CheckCoordinate("x coordinate", m_position.real()),
                                      CheckCoordinate("y coordinate", m_position.imag()),
                                      CheckLevel("width", m_dialogValues[0])});
  // Stops at the first refusal, so the user is told of one field at a time; an empty result means
  // that the entries are accepted.
  for (int i = 0; i < n && refusal.empty(); ++i) {
    std::string field = values[i].name;  // the message names it in lower case
    // The cast is needed because tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    refusal = values[i].check(field.c_str(), m_dialogValues[i + 1]);
  }
  return refusal;
}

void CU_c::PropertiesPopup() {
  Value values[4];
  const int n = Values(values);
  const char* title = DialogTitle();
  // A request is used up once. It copies label, width and values into the dialog's buffers, which
  // later frames edit, so reopening after a refusal keeps what the user typed. The position is
  // saved instead, since it is edited in place.
  if (m_dialogRequested != 0) {
    m_dialogRequested = 0;
    AddToPickList();
    m_dialogPosition = m_position;
    std::snprintf(m_dialogLabel, sizeof m_dialogLabel, "%s", GetLabel().c_str());
    m_dialogValues[0] = static_cast<float>(m_width);
    for (int i = 0; i < n; ++i) m_dialogValues[i + 1] = static_cast<float>(*values[i].field);
    ImGui::OpenPopup(title);
  } else if (m_dialogOpen != 0 && !ImGui::IsPopupOpen(title)) {
    ImGui::OpenPopup(title);  // again after a refusal's "Error" box
  }
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  // Dear ImGui wants EndPopup only after a Begin that returned true, so this path returns without
  // it.
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGuiTextWithInt("Layer ", m_layer);
  // Edits m_position itself, so the point moves before OK is pressed; m_dialogPosition keeps the
  // old place.
  const float coordinateWidth = ImGuiInputCoordinates(m_position);
  ImGui::Separator();
  ImGui::PushItemWidth(ImGuiStandardWidth());
  ImGuiFocusOnAppear();
  ImGui::InputText("Label", m_dialogLabel, sizeof m_dialogLabel);
  ImGui::InputFloat("Width", &m_dialogValues[0], 0.0f, 0.0f, "%.3f");
  for (int i = 0; i < n; ++i)
    ImGui::InputFloat(values[i].name, &m_dialogValues[i + 1], 0.0f, 0.0f, "%.3f");
  ImGui::PopItemWidth();
  ImGui::Separator();
  // OK and Cancel share the row the OK button alone would take.
  const ImVec2 button((OkButtonWidth(coordinateWidth) - ImGui::GetStyle().ItemSpacing.x) / 2.0f,
                      0.0f);
  if (ImGui::Button("OK", button)) {
    if (const std::string refusal = Refusal(values, n); !refusal.empty()) {
      ShowUserMessage(refusal, "Error");
      // The popup must be ended before leaving. m_dialogOpen stays set, which makes a later frame
      // open the dialog again, and nothing has been written to the point's label or values.
      ImGui::EndPopup();
      return;
    }
    // Undoes the pick made when the dialog opened; Cancel does the same.
    RemoveFromPickList();
    // The coordinates were changed without SetPosition, so the move has to be found by comparing
    // with the saved position.
    if (m_position != m_dialogPosition) m_modified = 1;
    SetLabel(m_dialogLabel);
    // Named with its class to bypass the override: CUQDrain_c would hand the width to its string
    // as a discharge. The loop below calls the virtual one, so that the discharge does reach the
    // string.
    CU_c::TakeDialogValue(m_width, m_dialogValues[0]);
    for (int i = 0; i < n; ++i) TakeDialogValue(*values[i].field, m_dialogValues[i + 1]);
    // Comes after the position, label, width and values are in place, so one report covers the
    // whole edit.
    ReportModified();
    m_dialogOpen = 0;
    LinkToOwner();
    ImGui::CloseCurrentPopup();
  }
  // Cancel, or Escape: the point as it was before the dialog (a point added for it goes).
  if (ImGuiCancelButton(button)) {
    RemoveFromPickList();
    DialogManager::Cancelled(this);
    // Just the position needs restoring; label, width and values were edited in buffers and never
    // reached the point.
    m_position = m_dialogPosition;
    m_dialogOpen = 0;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace aem
