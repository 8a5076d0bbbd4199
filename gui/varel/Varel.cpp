/*
 * Carries the numbers of area elements between their objects, the core and the project file, and
 * keeps their links to polygon, owner and pick list. On a push the kind's Exchange fills an
 * MLCoreValues, and IsArel decides which core family receives it; ImportArel runs the same
 * Exchange backwards. ImportVarel instead reads straight into the fields with a call for its kind
 * and ends in FinishImport. Print splits on IsArel in the same way as the push. The attached
 * polygon therefore decides how an element is pushed and written, so it has to be in place before
 * either.
 */
#include "gui/varel/Varel.h"

#include <string>

#include "core/shell/readers.h"
#include "core/shell/text.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/PolyElementStorage.h"
#include "gui/store/ProjectLine.h"

namespace aem {

namespace {

// Null when the element has no polygon or one of another class, so callers test the result unless
// IsArel has already answered 1.
PolygonBase_c* polygonOf(const PolyElement_c& element) {
  return dynamic_cast<PolygonBase_c*>(element.GetPolygon());
}

// The label as a project line writes it, blanks inside the brackets as '_'; empty without one.
std::string labelWord(const Element_c& e) {
  std::string label = core::projectLabel(core::LabelText(e.LabelText()));
  label.resize(core::lenTrim(label));
  return label;
}

// Some polygon of the store holding points of the aquitard kind serves the point.
bool served(TypeId type, const std::complex<double>& point, int layer, int boundary) {
  return app().store != nullptr && app().store->AnyPolygonHit(type, point, layer, boundary) != 0;
}

// The first text when both are missing, the second when only b is, the third when only a is.
int checkPair(bool a, bool b, int show, const char* title, const char* both, const char* onlyB,
              const char* onlyA) {
  // The text parameters name what is missing: a true with b false shows onlyB. With show other
  // than 1 the answer is the same but no box appears.
  if (a && b) return 1;
  if (show == 1) ShowUserMessage(!a && !b ? both : (a ? onlyB : onlyA), title);
  return 0;
}

// Copies between a field and its place among the core's numbers, in the direction asked.
template <class T>
void pass(T& field, T& slot, bool toCore) {
  if (toCore) slot = field;
  else field = slot;
}

constexpr char kArelNoAquitard[] = "AREL elements may not use Aquitard (AT) data.";

}  // namespace

// ---- ML_c ---------------------------------------------------------------------------------------

ML_c::~ML_c() {
  // The derived part is already destroyed here, so virtual calls resolve to ML_c at the lowest.
  // Nothing in this destructor may rely on a kind's own override.
  MarkModified();
  UnlinkFromOwner();
  if (app().store != nullptr) {
    // Runs from the end so that a removal does not shift an entry still to be looked at, and does
    // not stop at the first hit, so repeated entries go too.
    InfArray<AEMObject_c*>& picked = app().store->PickList();
    for (int i = picked.Count() - 1; i >= 0; --i)
      if (picked[i] == this) picked.RemoveAt(i);
  }
  // The polygon must drop its pointer to this element before the memory goes; the own pointer is
  // cleared before the base destructor runs.
  if (PolygonBase_c* polygon = polygonOf(*this)) polygon->Detach(this);
  m_polygon = nullptr;
}

// A circle stands for m_extra set, a disk for it clear. PutToCore hands the same flag to the core
// as a logical.
void ML_c::Draw() {
  if (m_extra != 0) Geometry_c::DrawCircleMarker(m_position, kMarkerPixels);
  else Geometry_c::DrawDiskMarker(m_position, kMarkerPixels);
}

int ML_c::StateColour(int background) {
  // Selection wins over the pick list, and both win over the kind's colour.
  if (m_selected != 0) return 5;
  if (IsPicked()) return 12;
  // The kinds' colours on the grey backgrounds and on the white one; the given
  // kind has one colour on all.
  const int type = GetTypeId();
  if (type == kTypeGivenVA || type == kTypeGivenConstVA) return kColorGreen;
  int dark = kColorBlack, light = kColorDarkGrey;  // phreatic storage
  if (type == kTypeResistanceVA || type == kTypeMResistanceVA)
    dark = kColorBlue, light = kColorDarkBlue;
  else if (type == kTypeLeakyVA) dark = kColorTeal, light = kColorDarkTeal;
  // A resistance element gets kColorBlue on either grey, kColorDarkBlue on white and -1 on any
  // other background.
  if (background == kColorDarkGrey || background == kColorGrey) return dark;
  return background == kColorWhite ? light : -1;
}

void ML_c::DrawInStateColor() {
  if (GraphicsWindow* g = app().graphics) {
    const int colour = StateColour(g->GetBackgroundColorCode());
    if (colour >= 0) g->SetColorByType(colour);
  }
  Draw();
}

void ML_c::AttachToPolygon(PolygonBase_c* polygon) {
  // Attaching again to the same polygon must do nothing, or the element would be detached and
  // added once more and count as modified.
  if (polygon == m_polygon) return;
  if (PolygonBase_c* old = polygonOf(*this)) old->Detach(this);
  // Set before AddAttached, so the element already names its new polygon when it enters that list.
  // A null polygon only detaches.
  m_polygon = polygon;
  if (polygon != nullptr) polygon->AddAttached(this);
  MarkModified();
}

int ML_c::PutLayerDataToCore(int layer, double polygonIndex, int bed, int kind) {
  // The store counts polygons from 0 and the core from 1; the double is cut to a whole number
  // first, so 2.0 asks for a contour of polygon 3.
  return COREmladdcontour(layer, static_cast<int>(polygonIndex) + 1,
                          bed != 0 ? kCoreTop : kCoreBottom, kind);
}

// Asked of the polygon each time and not stored, so the answer follows every AttachToPolygon.
// Without a polygon the element counts as a VAREL.
int ML_c::IsArel() {
  PolygonBase_c* polygon = polygonOf(*this);
  return polygon != nullptr && polygon->IsArel() ? 1 : 0;
}

void ML_c::PutToCore() {
  MLCoreValues v;
  v.kind = GetCoreKind();
  // A kind whose Exchange answers false, such as phreatic storage, leaves here with its modified
  // flag untouched.
  if (!Exchange(v, true)) return;
  if (IsArel() != 0) {
    // Not null here, since IsArel answers 1 only with a polygon attached. The four corners go
    // along because the area element is not tied to a contour as the VAREL below is.
    PolygonBase_c* polygon = polygonOf(*this);
    COREarput(v.kind, v.layer, v.boundary, v.bed, m_position, polygon->GetNode(0),
              polygon->GetNode(1), polygon->GetNode(2), polygon->GetNode(3), v.porosity,
              v.thickness, v.resist1, v.resist2, v.sepHead, v.head1, v.head2, v.strength,
              CoreLabel());
  } else {
    // The core hands back the kind as its absolute value and, with the look-up flag, the
    // resistivity it took from the aquitard data.
    double resist = v.resist1;
    // What the core writes back lands in the locals resist and v, so the element's own resistivity
    // keeps its value.
    COREmladdelement(v.kind, v.layer, v.boundary, v.bed, v.lookup, m_mark, m_position,
                     core::LF(m_extra != 0), v.porosity, v.thickness, resist, v.resist2,
                     v.sepHead, v.head1, v.head2, v.strength, CoreLabel());
  }
  m_modified = 0;
}

void ML_c::Print(std::FILE* file) {
  if (IsArel() == 0) {
    PrintVarel(file);
    return;
  }
  // IsArel has answered 1, so the polygon exists. The corners are written in node order, one line
  // each, ahead of the values.
  PolygonBase_c* polygon = polygonOf(*this);
  for (int i = 0; i < 4; ++i) {
    const std::complex<double> corner = polygon->GetNode(i);
    WriteProjectLine(file, {" ", corner.real(), corner.imag()});
  }
  PrintArelValues(file);
}

// The field's flag is 1 or 0 while the core counts 1 for top and 2 for bottom: flag 0 goes out as
// 2, and on the way back anything but kCoreTop becomes 0.
void ML_c::ExchangeBoundary(MLCoreValues& v, bool toCore) {
  if (toCore) {
    v.layer = m_layer;
    v.boundary = m_boundary != 0 ? kCoreTop : kCoreBottom;
  } else {
    m_layer = v.layer;
    m_boundary = v.boundary == kCoreTop ? 1 : 0;
  }
}

void ML_c::FinishImport(int polygon, const int* label, int length) {
  if (app().store != nullptr) {
    // If the store knows no polygon of that number, the element stays unattached but is still
    // labelled and linked to its owner.
    if (Polygon_c* p = app().store->PolygonOfCoreNumber(polygon)) AttachToPolygon(p);
  }
  SetLabelFromCore(label, length);
  LinkToOwner();
  // Cleared last, so that an element just read counts as unmodified whatever the attach, label and
  // link steps did.
  m_modified = 0;
}

void ML_c::ImportArel(int i) {
  MLCoreValues v;
  // The core's area elements are asked for under the plain given kind, so the constant variant is
  // mapped to it; whether an element is constant follows from its polygon.
  v.kind = GetCoreKind() == kVarelGivenConst ? kVarelGiven : GetCoreKind();
  int top = 1, index = i, label[16], length = 0;
  std::complex<double> corners[4];
  COREargetelem(v.kind, v.layer, top, v.bed, index, m_position, corners[0], corners[1],
                corners[2], corners[3], v.porosity, v.thickness, v.resist1, v.resist2,
                v.sepHead, v.head1, v.head2, v.strength, label, length);
  // This call reports the boundary as a flag, while Exchange expects the core's 1 or 2, so it is
  // converted first.
  v.boundary = top != 0 ? kCoreTop : kCoreBottom;
  Exchange(v, false);
  if (app().store != nullptr) {
    // Attached before the next element is imported: ArelPolygonFor reuses only polygons with
    // nothing attached, so two elements with equal corners do not end up sharing one.
    AttachToPolygon(app().store->ArelPolygonFor(corners));
  }
  SetLabelFromCore(label, length);
  LinkToOwner();
  m_modified = 0;
}

// ---- MLRes_c ------------------------------------------------------------------------------------

int MLRes_c::IsVisible(int layer, int boundary) {
  return layer == m_layer && boundary == m_boundary ? 1 : 0;
}

void MLRes_c::SetUseAquitardData(int flag) {
  // An unchanged flag returns early, which avoids marking the element modified and the drawing
  // changed for nothing.
  if (flag == m_useAquitardData) return;
  m_useAquitardData = flag;
  m_modified = 1;
  MarkModelDrawingChanged();
}

int MLRes_c::CheckAquitardDefaults(int show) {
  if (m_useAquitardData == 0) return 1;
  if (IsArel() != 0) {
    if (show == 1) ShowUserMessage(kArelNoAquitard, "Error");
    return 0;
  }
  // Resistivity is the first of the pair and head the second, and the three texts follow that
  // order: with only the head missing, the second one is shown.
  return checkPair(
      served(kTypeResistanceAT, m_position, m_layer, m_boundary),
      served(kTypeHeadAT, m_position, m_layer, m_boundary), show, "Information",
      "No Aquitard (AT) data points for surface leakage have been added to this polygon.\n\n"
      "The 'Use Aquitard Data' option has been disabled.",
      "No Aquitard (AT) Head data points for surface leakage have been added to this polygon."
      "\n\nThe 'Use Aquitard Data' option has been disabled.",
      "No Aquitard (AT) Resistivity data points for surface leakage (R-Resistivity) have been "
      "added to this polygon.\n\nThe 'Use Aquitard Data' option has been disabled.");
}

void MLRes_c::ImportVarel(int i) {
  int index = i, polygon = 0, label[16], length = 0;
  COREmlgetreselement(m_layer, m_boundary, index, m_position, m_useAquitardData, m_extra,
                      m_resistance, m_head, m_thickness, polygon, label, length);
  FinishImport(polygon, label, length);
}

bool MLRes_c::Exchange(MLCoreValues& v, bool toCore) {
  ExchangeBoundary(v, toCore);
  pass(m_thickness, v.thickness, toCore);
  pass(m_resistance, v.resist1, toCore);
  pass(m_head, v.head1, toCore);
  // Area elements take no aquitard data, so reading one back clears the flag instead of taking
  // v.lookup.
  if (toCore) v.lookup = m_useAquitardData;
  else m_useAquitardData = 0;
  return true;
}

void MLRes_c::PrintArelValues(std::FILE* file) {
  WriteProjectLine(file, {" ", m_resistance, m_head, m_thickness, labelWord(*this)});
}

void MLRes_c::PrintVarel(std::FILE* file) {
  const double x = m_position.real(), y = m_position.imag();
  // With aquitard data the line leaves out resistance and head, so it holds three numbers and the
  // label instead of five and the label.
  if (m_useAquitardData != 0)
    WriteProjectLine(file, {" ", x, y, m_thickness, labelWord(*this)});
  else
    WriteProjectLine(file, {" ", x, y, m_resistance, m_head, m_thickness, labelWord(*this)});
}

// ---- MLLeaky_c ----------------------------------------------------------------------------------

MLLeaky_c::MLLeaky_c() { m_layer = 1; }

int MLLeaky_c::IsVisible(int layer, int boundary) {
  // The layer and boundary asked for are turned into a separating bed first, because m_boundary
  // holds a bed here and not a top flag. Without project values nothing is visible.
  return app().values != nullptr && m_boundary == app().values->SBed(boundary, layer) ? 1 : 0;
}

// With 0 here, GetBoundary gives the bed + 1, so bed 2 answers 3, and an area element of this kind
// is matched for writing only when top is 0.
int MLLeaky_c::GetSeparatingBed() { return 0; }

void MLLeaky_c::SetLayer(int bed) {
  // Assigned before the comparison, so m_layer agrees with the bed even when the bed itself does
  // not change.
  m_layer = bed;
  if (bed == m_boundary) return;
  m_boundary = bed;
  m_modified = 1;
  MarkModelDrawingChanged();
}

void MLLeaky_c::SetUseAquitardData(int flag) {
  if (flag == m_useAquitardData) return;
  m_useAquitardData = flag;
  m_modified = 1;
  MarkModelDrawingChanged();
}

int MLLeaky_c::CheckAquitardDefaults(int show) {
  if (m_useAquitardData == 0) return 1;
  if (IsArel() != 0) {
    if (show == 1) ShowUserMessage(kArelNoAquitard, "Error");
    return 0;
  }
  // The bed takes the place of the layer and the boundary is always 0. One sort of data point is
  // enough, so no pair is checked.
  if (served(kTypeLeakyAT, m_position, m_boundary, 0)) return 1;
  if (show == 1)
    ShowUserMessage(
        "No Aquitard (AT) Resistivity data points for layer leakage (L-Resistivity) have been "
        "added to this polygon.\n\nThe 'Use Aquitard Data' option has been disabled.",
        "Information");
  return 0;
}

void MLLeaky_c::ImportVarel(int i) {
  int index = i, polygon = 0, label[16], length = 0;
  COREmlgetleakyelement(m_layer, m_boundary, index, m_position, m_useAquitardData, m_extra,
                        m_resistance, m_porosity, polygon, label, length);
  // Whatever the call left in m_layer, it has to equal the bed again before the element is linked.
  m_layer = m_boundary;
  FinishImport(polygon, label, length);
}

bool MLLeaky_c::Exchange(MLCoreValues& v, bool toCore) {
  // The bed passes first because the layer is derived from it in both directions. Bed 3 goes to
  // the core as bed 3, layer 3, boundary 2.
  pass(m_boundary, v.bed, toCore);
  m_layer = m_boundary;
  v.layer = m_layer;
  v.boundary = 2;
  pass(m_porosity, v.porosity, toCore);
  pass(m_resistance, v.resist1, toCore);
  if (toCore) v.lookup = m_useAquitardData;
  else m_useAquitardData = 0;
  return true;
}

void MLLeaky_c::PrintArelValues(std::FILE* file) {
  WriteProjectLine(file, {" ", m_resistance, m_porosity, labelWord(*this)});
}

void MLLeaky_c::PrintVarel(std::FILE* file) {
  const double x = m_position.real(), y = m_position.imag();
  if (m_useAquitardData != 0)
    WriteProjectLine(file, {" ", x, y, m_porosity, labelWord(*this)});
  else
    WriteProjectLine(file, {" ", x, y, m_resistance, m_porosity, labelWord(*this)});
}

// ---- MLGiven_c ----------------------------------------------------------------------------------

bool MLGiven_c::IsConstant() {
  // Worked out on each call, so type and keyword can change when another given element joins or
  // leaves the polygon, without this one being touched. Without a polygon it is not constant.
  PolygonBase_c* polygon = polygonOf(*this);
  return polygon != nullptr && polygon->HasSingleAttachedOn(m_layer, m_boundary) != 0;
}

int MLGiven_c::IsVisible(int layer, int boundary) {
  return layer == m_layer && boundary == m_boundary ? 1 : 0;
}

void MLGiven_c::ImportVarel(int i) {
  int index = i, polygon = 0, label[16], length = 0;
  COREmlgetgivenelement(m_layer, m_boundary, index, m_position, m_extra, m_strength, polygon,
                        label, length);
  FinishImport(polygon, label, length);
}

bool MLGiven_c::Exchange(MLCoreValues& v, bool toCore) {
  ExchangeBoundary(v, toCore);
  pass(m_strength, v.strength, toCore);
  return true;
}

void MLGiven_c::PrintArelValues(std::FILE* file) {
  WriteProjectLine(file, {" ", m_strength, labelWord(*this)});
}

void MLGiven_c::PrintVarel(std::FILE* file) {
  WriteProjectLine(file, {"  ", m_position.real(), m_position.imag(), m_strength,
                          labelWord(*this)});
}

// ---- MLMRes_c -----------------------------------------------------------------------------------

int MLMRes_c::IsVisible(int layer, int boundary) {
  return layer == m_layer && boundary == m_boundary ? 1 : 0;
}

int MLMRes_c::CheckAquitardDefaults(int show) {
  // An area element carries its own resistances and heads, so it needs no data points. There is no
  // flag to switch the check off for a VAREL.
  if (IsArel() != 0) return 1;
  return checkPair(
      served(kTypeMultiResistanceAT, m_position, m_layer, m_boundary),
      served(kTypeMultiHeadAT, m_position, m_layer, m_boundary), show, "Error",
      "No Aquitard (AT) data points for Multi-Resistance elements have been added to this "
      "polygon.\n\nPlease use the AT tool to add them.",
      "No Aquitard (AT) Multi-Head data points have been added to this polygon.\n\nPlease use "
      "the AT tool to add them.",
      "No Aquitard (AT) Multi-Resistivity data points have been added to this polygon.\n\n"
      "Please use the AT tool to add them.");
}

void MLMRes_c::ImportVarel(int i) {
  int index = i, polygon = 0, label[16], length = 0;
  COREmlgetmreselement(m_layer, m_boundary, index, m_position, m_extra, m_resistance1,
                       m_resistance2, m_sepHead, m_head1, m_head2, m_thickness, polygon, label,
                       length);
  FinishImport(polygon, label, length);
}

bool MLMRes_c::Exchange(MLCoreValues& v, bool toCore) {
  ExchangeBoundary(v, toCore);
  pass(m_thickness, v.thickness, toCore);
  pass(m_resistance1, v.resist1, toCore);
  pass(m_resistance2, v.resist2, toCore);
  pass(m_sepHead, v.sepHead, toCore);
  pass(m_head1, v.head1, toCore);
  pass(m_head2, v.head2, toCore);
  return true;
}

void MLMRes_c::PrintArelValues(std::FILE* file) {
  WriteProjectLine(file, {" ", m_resistance1, m_resistance2, m_sepHead, m_head1, m_head2,
                          labelWord(*this)});
}

void MLMRes_c::PrintVarel(std::FILE* file) {
  // Only the thickness is written here; the two resistances and three heads appear on the area
  // element's line.
  WriteProjectLine(file, {" ", m_position.real(), m_position.imag(), m_thickness,
                          labelWord(*this)});
}

// ---- MLPhreaticStorage_c ------------------------------------------------------------------------

MLPhreaticStorage_c::~MLPhreaticStorage_c() {
  // Must happen here and not in ~ML_c, which detaches the element and clears m_polygon: the node
  // storages were created with a pointer to this element and have to go while the polygon can
  // still be reached.
  if (auto* polygon = dynamic_cast<Polygon_c*>(GetPolygon())) polygon->RemoveElementStorages(this);
}

PolyElementStorage_c* MLPhreaticStorage_c::CreateNodeStorage() {
  return new MLPhreaticStorageStorage_c(this);
}

void MLPhreaticStorage_c::PrintVarel(std::FILE* file) {
  WriteProjectLine(file, {"  ", m_position.real(), m_position.imag(), m_storage,
                          labelWord(*this)});
}

int VarelUsesAquitardData(AEMObject_c* element) {
  // Null and objects of other classes answer 0, so any store object can be passed.
  auto* varel = dynamic_cast<ML_c*>(element);
  return varel != nullptr && varel->UsesAquitardData() != 0 ? 1 : 0;
}

}  // namespace aem
