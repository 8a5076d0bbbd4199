/*
 * Keeps the state that model objects share: label, layer, position, polygon link and the modified
 * flag. The setters return early when the value is unchanged; otherwise they store it, set
 * m_modified to 1 and ask for a redraw. They do not raise the family's change flag: ReportModified
 * does that, and MarkModified calls it after setting m_modified. The pick list lives in the model
 * store, so those calls do nothing while there is no store.
 */
#include "gui/store/AEMObject.h"

#include <cstring>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

constexpr int kBlank = 32;

// The store's sub-container of the innermost polygon that holds the object. The store builds
// no tree of sub-containers, so there is none.
ArrayContainer_c* innermostContainer(const AEMObject_c&) { return nullptr; }

// The label without its first "[" and first "]", each searched in the first 16 characters.
std::string withoutBrackets(const char* label) {
  // strnlen stops at 16 characters or the first zero. "[PW1]" gives "PW1", and "[a[b]]" gives
  // "a[b]", because one bracket of each sort is removed.
  std::string text(label, strnlen(label, Element_c::kCoreLabelSize));
  for (char bracket : {'[', ']'}) {
    const std::size_t at = text.find(bracket);
    if (at != std::string::npos) text.erase(at, 1);
  }
  return text;
}

}  // namespace

void AEMObject_c::AddToPickList() {
  if (app().store != nullptr) app().store->AddToPickList(this);
}

void AEMObject_c::RemoveFromPickList() {
  if (app().store != nullptr) app().store->RemoveFromPickList(this);
}

const char* AEMObject_c::GetDisplayName() {
  const ElementClass* c = FindElementClass(GetTypeId());
  return c != nullptr ? c->name : "";
}

int AEMObject_c::GetCoreKind() {
  const ElementClass* c = FindElementClass(GetTypeId());
  return c != nullptr ? c->coreKind : 0;
}

int AEMObject_c::GetFamilyCode() {
  const ElementClass* c = FindElementClass(GetTypeId());
  return c != nullptr ? c->change : 0;
}

void AEMObject_c::MarkModified() {
  MarkModelDrawingChanged();
  m_modified = 1;
  ReportModified();
}

// A container owning the object would be marked too; the store keeps none.
void AEMObject_c::ReportModified() {
  MarkModelDrawingChanged();
  // Tests for exactly 1, so another value given to SetModified is not reported.
  if (m_modified != 1) return;
  if (app().values != nullptr) app().values->SetChanged(GetFamilyCode());
}

bool AEMObject_c::IsPicked() { return app().store != nullptr && app().store->IsInPickList(this); }

// Without model values the element goes to layer 1. m_coreLabel has no initializer, so it is
// filled with blanks here.
Element_c::Element_c() : m_layer(app().values != nullptr ? app().values->Layer() : 1) {
  for (std::int32_t& code : m_coreLabel) code = kBlank;
}

void Element_c::LinkToOwner() {
  ArrayContainer_c* owner = innermostContainer(*this);
  // A null result keeps the present owner instead of clearing it.
  if (owner == nullptr || owner == m_owner) return;
  UnlinkFromOwner();
  m_owner = owner;
}

void Element_c::UnlinkFromOwner() { m_owner = nullptr; }

void Element_c::SetLayer(int layer) {
  if (layer == m_layer) return;
  m_layer = layer;
  m_modified = 1;
  MarkModelDrawingChanged();
}

const char* Element_c::BoundaryText(int flag) {
  const int type = GetTypeId();
  if (type == kTypeLeakyVA || type == kTypeLeakyAT) return flag != 0 ? "lkup on" : "lkup off";
  return flag != 0 ? "top" : "bottom";
}

void Element_c::SetLabel(std::string_view text) {
  if (withoutBrackets(m_label) == text) return;
  // Cutting to 14 characters puts the closing bracket at index 15 at most, so m_label[16] keeps
  // its terminating zero.
  const std::string_view kept = text.substr(0, kLabelChars);
  std::memset(m_label, 0, sizeof m_label);
  m_label[0] = '[';
  kept.copy(m_label + 1, kept.size());
  m_label[kept.size() + 1] = ']';
  const int used = static_cast<int>(kept.size()) + 2;
  // Both forms are written together so they stay equal. "PW1" becomes "[PW1]" with used = 5, and
  // the core label gets 91, 80, 87, 49, 93 and then eleven blanks. The unsigned char cast keeps
  // bytes above 127 from becoming negative codes.
  for (int i = 0; i < kCoreLabelSize; ++i)
    m_coreLabel[i] = i < used ? static_cast<unsigned char>(m_label[i]) : kBlank;
  m_modified = 1;
  MarkModelDrawingChanged();
}

void Element_c::SetLabelNumber(int n) {
  char text[kLabelSize];
  // The cap leaves at most eight digits. Negative numbers pass through, and even "#-2147483648"
  // with its 12 characters fits within the 14 a label keeps.
  std::snprintf(text, sizeof text, "#%d", n >= 100000000 ? 99999999 : n);
  SetLabel(text);
}

void Element_c::SetLabelFromCore(const int* codes, int count) {
  if (count <= 0) return;
  // Compared up to and with the first "]"; a code past the core label never matches.
  bool same = true;
  for (int i = 0; i < count; ++i) {
    if (i >= kCoreLabelSize || codes[i] != m_coreLabel[i]) {
      same = false;
      break;
    }
    // Codes after the first "]" do not count as a difference, so a caller's unused tail cannot
    // mark the element modified.
    if (codes[i] == ']') break;
  }
  if (same) return;
  m_modified = 1;
  MarkModelDrawingChanged();
  if (count > kCoreLabelSize) {
    std::fputs("error allocating label occured\n", stderr);
    return;
  }
  // The slots after the codes are blank, as the core label always is.
  for (int i = 0; i < kCoreLabelSize; ++i) m_coreLabel[i] = i < count ? codes[i] : kBlank;
  std::memset(m_label, 0, sizeof m_label);
  // count is at most 16 here, so the cleared m_label[16] still ends the text. Only the low byte of
  // a code is kept, and nothing after the first "]" is copied.
  for (int i = 0; i < count; ++i) {
    m_label[i] = static_cast<char>(codes[i] & 0xff);
    if (m_label[i] == ']') break;
  }
  // Without both brackets the text label becomes empty, while m_coreLabel keeps the codes as
  // received.
  if (std::strchr(m_label, '[') == nullptr || std::strchr(m_label, ']') == nullptr)
    std::memset(m_label, 0, sizeof m_label);
}

std::string Element_c::GetLabel() const { return withoutBrackets(m_label); }

void Element_c::OpenPropertiesDialog() { DialogManager::SetupStandardModalDialog(this); }

int Element_c::IsWithinDistance(const std::complex<double>& a, const std::complex<double>& b,
                                double tolerance) {
  return std::abs(a - b) <= tolerance ? 1 : 0;
}

int Point_c::IsInsidePolygon(PolygonBase_c* polygon) {
  if (polygon == nullptr) return 0;
  return polygon->IsInsideByCore(m_position);
}

int Point_c::IsNear(const std::complex<double>& point, double tolerance) {
  return IsWithinDistance(point, m_position, tolerance);
}

void Point_c::MoveTo(const std::complex<double>& point) {
  if (point.real() == m_position.real() && point.imag() == m_position.imag()) return;
  // The position is stored before the virtual LinkToOwner runs, so an override sees the new place.
  // PolyElement_c skips the relinking while it is attached to a polygon.
  m_moved = 1;
  m_position = point;
  LinkToOwner();
  m_modified = 1;
  MarkModelDrawingChanged();
}

void PolyElement_c::LinkToOwner() {
  if (m_polygon == nullptr) Point_c::LinkToOwner();
}

void PolyElement_c::UnlinkFromOwner() {
  if (m_polygon == nullptr) Point_c::UnlinkFromOwner();
}

ArrayContainer_c* PolyElement_c::GetOwner() {
  // While attached, the element's own m_owner is not consulted, which is why linking and unlinking
  // leave it untouched.
  return m_polygon != nullptr ? m_polygon->GetOwner() : m_owner;
}

int PolyElement_c::IsInsidePolygon(PolygonBase_c* polygon) {
  return m_polygon != nullptr ? m_polygon->IsInsidePolygon(polygon) : 0;
}

int PolyElement_c::IsInsideOwner(PolygonBase_c* polygon) {
  return m_polygon != nullptr ? m_polygon->IsInsideOwner(polygon) : 0;
}

void PolyElement_c::AddToPickList() {
  AEMObject_c::AddToPickList();
  if (m_polygon != nullptr) m_polygon->AddToPickList();
}

void PolyElement_c::RemoveFromPickList() {
  AEMObject_c::RemoveFromPickList();
  if (m_polygon != nullptr) m_polygon->RemoveFromPickList();
}

int PolyElement_c::GoesWithSelection() {
  if (IsSelected() != 0) return 1;
  return m_polygon != nullptr && m_polygon->IsSelected() != 0 ? 1 : 0;
}

void PolyElement_c::SetExtra(int extra) {
  if (extra == m_extra) return;
  m_extra = extra;
  m_modified = 1;
  MarkModelDrawingChanged();
}

}  // namespace aem
