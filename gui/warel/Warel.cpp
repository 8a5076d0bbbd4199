// Well-area elements: the chain of a given well, its rules and its exchange with the core.
#include "gui/warel/Warel.h"

#include <cstdio>
#include <new>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/MessageBoxes.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/ProjectLine.h"
#include "gui/well/Well.h"

namespace aem {

namespace {

// Links well-area elements into a chain per given well and keeps its links, head and boundary
// order consistent. The inserters walk from whichever member is asked, test the boundary number
// and the core's size limit, then relink; the link setters write both sides and mark both
// modified. The well pointer sits in the head, so other members climb to reach it, and a change of
// head must hand the well over. A push runs down the chain and finishes with the well, while an
// import rebuilds the chain from member 1 downwards.
constexpr int kMessageSize = 200;

void refuse(int report, const char* text) {
  if (report == 1) ShowUserMessage(text, "Error");
}

void refuseWithCount(int report, const char* format, int count) {
  if (report != 1) return;
  char text[kMessageSize];
  std::snprintf(text, sizeof text, format, count);
  ShowUserMessage(text, "Error");
}

// The cast gives null both for an element without a polygon and for one whose polygon is of
// another class, so callers have one test to make.
PolygonBase_c* polygonOf(PolyElement_c* element) {
  return dynamic_cast<PolygonBase_c*>(element->GetPolygon());
}

// The surface resistance over a head-to-be on its own boundary, typed or else the aquitard
// data's: at most 0 means confined.
int confinedUnder(Warel_c* head, const std::complex<double>& point) {
  // A typed resistance is above 0 by definition, so such a head cannot count as confined and the
  // core is not asked.
  if (head->HasTypedResistance()) return 0;
  return COREatrres4(head->m_layer, head->GetBoundaryNumber(), point, 0.0) <= 0.0 ? 1 : 0;
}

}  // namespace

Warel_c::Warel_c() { m_layer = 0; }

Warel_c::~Warel_c() {
  // Read the well before the links are cleared: GetWell climbs through m_upper to the head, and a
  // lower member cut off from its chain would find none.
  GivenWell_c* well = GetWell();
  Warel_c* upper = m_upper;
  Warel_c* lower = m_lower;
  m_upper = m_lower = nullptr;
  m_well = nullptr;
  if (upper != nullptr) {
    upper->m_lower = lower;
    upper->MarkModified();
    if (lower != nullptr) {
      lower->m_upper = upper;
      lower->MarkModified();
    }
  } else if (lower != nullptr) {
    // This link has to go before SetWell, which climbs to the head: with m_upper still set it
    // would stop at the element being destroyed and give the well a dangling chain.
    lower->m_upper = nullptr;
    lower->MarkModified();
    if (well != nullptr) lower->SetWell(well);
  } else if (well != nullptr) {
    well->SetWarelChain(nullptr);
  }
  if (IsPicked()) AEMObject_c::RemoveFromPickList();
  if (PolygonBase_c* polygon = polygonOf(this)) polygon->Detach(this);
  m_polygon = nullptr;
  MarkModified();
  if (well != nullptr) well->UnlinkFromOwner();
}

// ---- the chain -----------------------------------------------------------------------------

Warel_c* Warel_c::GetHead() {
  Warel_c* w = this;
  while (w->m_upper != nullptr) w = w->m_upper;
  return w;
}

Warel_c* Warel_c::GetTail() {
  Warel_c* w = this;
  while (w->m_lower != nullptr) w = w->m_lower;
  return w;
}

// Without a well the answer is the origin, which cannot be told from a real position there, so a
// caller that cares tests GetWell first, as Draw does.
std::complex<double> Warel_c::WellPosition() {
  GivenWell_c* well = GetWell();
  return well != nullptr ? well->GetPosition() : std::complex<double>(0.0, 0.0);
}

void Warel_c::SetTopFlag(int flag) {
  if (flag == m_topFlag) return;
  m_topFlag = flag;
  MarkModified();
}

void Warel_c::SetTypedResistance(double resistance) {
  // Everything from 0 down is stored as -1. Setting 0 or -5 on an element without a typed value
  // therefore compares equal and does not mark it modified.
  const double kept = resistance > 0.0 ? resistance : -1.0;
  if (kept == m_typedResistance) return;
  m_typedResistance = kept;
  MarkModified();
}

// Works from whichever member is asked, since the pointer belongs to the head. Passing null clears
// the head's pointer but does not tell the former well, which is left to the caller.
void Warel_c::SetWell(GivenWell_c* well) {
  Warel_c* head = GetHead();
  if (head->m_well == well) return;
  head->m_well = well;
  if (well != nullptr) well->SetWarelChain(head);
  head->MarkModified();
}

// The neighbour replaced here keeps its own pointer. To put B between A and C, A.LinkBelow(B)
// leaves C pointing up at A until B.LinkBelow(C) corrects it, so both calls are needed.
void Warel_c::LinkBelow(Warel_c* w) {
  if (m_lower == w) return;
  m_lower = w;
  MarkModified();
  if (w == nullptr) return;
  w->m_upper = this;
  w->MarkModified();
}

void Warel_c::LinkAbove(Warel_c* w) {
  if (m_upper == w) return;
  m_upper = w;
  MarkModified();
  if (w == nullptr) return;
  w->m_lower = this;
  w->MarkModified();
}

int Warel_c::IsConfined(const std::complex<double>& point) {
  return confinedUnder(GetHead(), point);
}

// A boundary the chain already holds is refused: taking it would leave the member there
// half-linked.
int Warel_c::InsertBelow(Warel_c* w, int report) {
  if (w == nullptr) return 0;
  Warel_c* c = this;
  const int b = w->GetBoundaryNumber();
  // Walk down until w fits directly under c. With boundaries 2, 3, 5 and b = 4: at 2 the next
  // member, 3, is still above 4, so c moves on; at 3 the new boundary is c's plus 1 and the loop
  // ends with 5 as the lower neighbour.
  for (;;) {
    if (w == c->m_lower) return 1;
    if (b == c->GetBoundaryNumber() + 1) break;
    if (c->m_lower != nullptr && c->m_lower->GetBoundaryNumber() < b) {
      c = c->m_lower;
      continue;
    }
    // The message covers a w that would leave a hole under the tail, such as boundary 5 below a
    // tail on 3. A boundary at or above the starting member, one already taken, or one inside a
    // wider gap but not next to c is refused without a message.
    if (c->m_lower == nullptr && b > c->GetBoundaryNumber() + 1)
      refuse(report,
             "New warels must be added to either the boundary above the top warel or the "
             "boundary below the bottom warel.");
    return 0;
  }
  // Filling a gap skips the size limits below: they measure the span from head to tail, which
  // stays the same. The lower neighbour is saved first because LinkBelow overwrites c's pointer to
  // it.
  if (Warel_c* next = c->m_lower) {
    if (next->GetBoundaryNumber() == b) return 0;
    c->LinkBelow(w);  // into the gap
    w->LinkBelow(next);
    return 1;
  }
  Warel_c* head = c->GetHead();
  const int h = head->GetBoundaryNumber(), l = c->GetBoundaryNumber();
  const int m = COREwagetmaxpersystem();
  // The span counts boundaries, not members. With m = 4, h = 1 and l = 3 it is 3, so a fourth
  // boundary still fits; if the head is confined, 3 - 1 + 2 = 4 reaches m and w is refused, which
  // leaves such a system one fewer.
  if (l - h + 1 >= m) {
    refuseWithCount(report, "Each semi-confined system of well-area elements may have only %d warels.",
                    m);
    return 0;
  }
  if (confinedUnder(head, WellPosition()) != 0 && l - h + 2 >= m) {
    refuseWithCount(report, "Each confined system of well-area elements may have only %d warels.",
                    m - 1);
    return 0;
  }
  c->LinkBelow(w);
  return 1;
}

int Warel_c::InsertAbove(Warel_c* w, int report) {
  if (w == nullptr) return 0;
  Warel_c* c = this;
  const int b = w->GetBoundaryNumber();
  // The mirror of the walk in InsertBelow: with boundaries 3, 5, 6 and b = 4, a start at 6 moves
  // up to 5, where 4 is the next boundary up and 3 becomes the upper neighbour.
  for (;;) {
    if (w == c->m_upper) return 1;
    if (b == c->GetBoundaryNumber() - 1) break;
    if (c->m_upper != nullptr && c->m_upper->GetBoundaryNumber() > b) {
      c = c->m_upper;
      continue;
    }
    if (c->m_upper == nullptr && b < c->GetBoundaryNumber() - 1)
      refuse(report,
             "New warels must be added to either the boundary above the top warel or the "
             "boundary below the bottom warel.");
    return 0;
  }
  if (Warel_c* previous = c->m_upper) {
    if (previous->GetBoundaryNumber() == b) return 0;
    c->LinkAbove(w);  // into the gap
    w->LinkAbove(previous);
    return 1;
  }
  // w becomes the head.
  GivenWell_c* well = c->m_well;
  const std::complex<double> at = WellPosition();
  const int h = c->GetBoundaryNumber(), l = c->GetTail()->GetBoundaryNumber();
  const int m = COREwagetmaxpersystem();
  if (l - h + 1 >= m) {
    refuseWithCount(report, "Each semi-confined system of well-area elements may have only %d warels.",
                    m);
    return 0;
  }
  // Here confinement is judged for w, as it would be the new head, and not for the present one as
  // in InsertBelow.
  if (confinedUnder(w, at) != 0 && l - h + 2 >= m) {
    refuseWithCount(report, "Each confined system of well-area elements may have only %d warels.",
                    m - 1);
    return 0;
  }
  // The old head is about to become an inner member, and PutToCore gives those the leaky
  // resistance instead of the surface one. Unless its value is typed, a leaky AT polygon must
  // therefore cover the well on its bed; with no store to search, the data count as absent.
  if (!c->HasTypedResistance() &&
      (app().store == nullptr || app().store->AnyPolygonHit(kTypeLeakyAT, at, c->GetBed(), 0) == 0)) {
    char text[kMessageSize];
    std::snprintf(text, sizeof text,
                  "The top well-area element attached to this well uses resistance AT for "
                  "resistance elements.\n%s",
                  "Please add a resistance AT for leaky elements to the boundary below the current "
                  "boundary.");
    refuse(report, text);
    return 0;
  }
  // The well was read into a local before this clears it. w then takes it while still standing
  // alone, so SetWell finds w as its own head and makes it the well's chain before c is linked
  // underneath.
  c->m_well = nullptr;
  c->MarkModified();
  w->SetWell(well);
  c->LinkAbove(w);
  return 1;
}

int Warel_c::CountMissingAT() {
  const std::complex<double> at = WellPosition();
  int missing = 0;
  for (Warel_c* w = this; w != nullptr; w = w->m_lower) {
    if (w->HasTypedResistance()) continue;
    // Having no upper neighbour makes a member the head, for which CheckWarelAT also accepts
    // surface data. Without a store each untyped member counts as missing.
    const int head = w->m_upper == nullptr ? 1 : 0;
    if (app().store == nullptr ||
        app().store->CheckWarelAT(at, w->m_layer, w->m_topFlag, head, 0) == 0)
      ++missing;
  }
  if (missing > 0 && m_upper == nullptr) PickAll();
  return missing;
}

// Each break between neighbours counts once, however wide: both 2, 3, 5 and 2, 3, 6 give 1. The
// walk starts at the lower neighbour because each member is compared with the one above it.
int Warel_c::CountGaps() {
  int gaps = 0;
  for (Warel_c* w = m_lower; w != nullptr; w = w->m_lower)
    if (w->GetBoundaryNumber() != w->m_upper->GetBoundaryNumber() + 1) ++gaps;
  if (gaps > 0 && m_upper == nullptr) PickAll();
  return gaps;
}

int Warel_c::AreAllSelected() {
  for (Warel_c* w = this; w != nullptr; w = w->m_lower)
    if (w->m_selected == 0) return 0;
  return 1;
}

int Warel_c::IsAnySelected() {
  for (Warel_c* w = this; w != nullptr; w = w->m_lower)
    if (w->m_selected != 0) return 1;
  return 0;
}

// The members alone: their polygon would take every element on it along, so one chain's mark
// (or its removal) would reach the other chains and families on the same polygon.
void Warel_c::PickAll() {
  for (Warel_c* w = GetHead(); w != nullptr; w = w->m_lower) w->AEMObject_c::AddToPickList();
}

void Warel_c::UnpickAll() {
  for (Warel_c* w = GetHead(); w != nullptr; w = w->m_lower) w->AEMObject_c::RemoveFromPickList();
}

void Warel_c::SelectAll() {
  for (Warel_c* w = GetHead(); w != nullptr; w = w->m_lower)
    if (w->m_selected == 0) w->ToggleSelected();
}

void Warel_c::DeselectAll() {
  for (Warel_c* w = GetHead(); w != nullptr; w = w->m_lower)
    if (w->m_selected != 0) w->ToggleSelected();
}

void Warel_c::DrawSelected() {
  for (Warel_c* w = GetHead(); w != nullptr; w = w->m_lower)
    if (w->m_selected != 0) w->Draw();
}

// The upper neighbour is read before the delete, and the destructor joins the links around the
// gap, so the walk can go on. The head passed in may itself be destroyed; afterwards the caller
// must take the chain from the well again.
void Warel_c::DestroySelected(Warel_c* head) {
  if (head == nullptr) return;
  Warel_c* w = head->GetTail();
  while (w != nullptr) {
    Warel_c* upper = w->m_upper;
    if (w->m_selected != 0) delete w;
    w = upper;
  }
}

// Each delete makes the next member the head and hands it the well, until the last one leaves the
// well without a chain. The next pointer has to be read before its holder is gone.
void Warel_c::DestroyChain(Warel_c* head) {
  while (head != nullptr) {
    Warel_c* next = head->m_lower;
    delete head;
    head = next;
  }
}

// One boundary can be named in two ways: layer 2 with top 0 and layer 3 with top 1 both search for
// boundary 3.
Warel_c* Warel_c::FindOnBoundary(int layer, int top) {
  const int b = top != 0 ? layer : layer + 1;
  for (Warel_c* w = GetHead(); w != nullptr; w = w->m_lower)
    if (w->GetBoundaryNumber() == b) return w;
  return nullptr;
}

// ---- the element ---------------------------------------------------------------------------

void Warel_c::Print(std::FILE* file) {
  Warel_c* head = GetHead();
  GivenWell_c* well = head->m_well;
  if (well == nullptr) return;
  const auto key = [](Warel_c* w) {
    PolygonBase_c* polygon = polygonOf(w);
    return polygon != nullptr ? polygon->GetKey() : "";
  };
  std::fprintf(file, "  layer %d\n  polygon %s\n  well\n", well->GetLayer(), key(head));
  well->Print(file);
  // Every member names its resistance: the module keeps the last one from well to well.
  for (Warel_c* w = head; w != nullptr; w = w->m_lower) {
    std::fprintf(file, "    polygon %s\n", key(w));
    if (w->HasTypedResistance()) WriteProjectLine(file, {"    resistance", w->TypedResistance()});
    else std::fputs("    resistance auto\n", file);
    std::fprintf(file, "    boundary %d\n", w->GetBoundaryNumber());
  }
  std::fputs("    return\n", file);
}

void Warel_c::Draw() {
  if (GetWell() == nullptr) return;
  Geometry_c::DrawNodeCircle(WellPosition());
}

void Warel_c::DrawInStateColor() {
  if (GraphicsWindow* g = app().graphics) {
    if (IsPicked()) g->SetColorByType(kColorPicked);
    else if (m_selected != 0) g->SetColorByType(kColorSelected);
    else g->SetColorByType(kColorGreen);
  }
  Draw();
}

void Warel_c::LinkToOwner() {
  if (GivenWell_c* well = GetWell()) well->LinkToOwner();
}

void Warel_c::UnlinkFromOwner() {
  if (GivenWell_c* well = GetWell()) well->UnlinkFromOwner();
}

// A 0 ends the descent at once; otherwise the tail's answer is returned, so nonzero means that
// this member and those below it all lie inside.
int Warel_c::IsInsidePolygon(PolygonBase_c* polygon) {
  const int inside = PolyElement_c::IsInsidePolygon(polygon);
  if (inside == 0 || m_lower == nullptr) return inside;
  return m_lower->IsInsidePolygon(polygon);
}

int Warel_c::IsInsideOwner(PolygonBase_c* polygon) {
  const int inside = PolyElement_c::IsInsideOwner(polygon);
  if (inside == 0 || m_lower == nullptr) return inside;
  return m_lower->IsInsideOwner(polygon);
}

int Warel_c::IsVisible(int layer, int top) {
  return GetBoundaryNumber() == (top != 0 ? layer : layer + 1) ? 1 : 0;
}

void Warel_c::AttachToPolygon(PolygonBase_c* polygon) {
  // Returning here for the same polygon keeps the element from being added to its list a second
  // time. For a new one the old polygon lets go first; null just detaches.
  if (polygon == m_polygon) return;
  if (PolygonBase_c* old = polygonOf(this)) old->Detach(this);
  m_polygon = polygon;
  if (polygon != nullptr) polygon->AddOwned(this);
  MarkModified();
}

// The core numbers its polygons without the "AREL" ones: the number is the core's, so that the
// element lies in the polygon the core tests.
void Warel_c::PutToCore() {
  GivenWell_c* well = GetWell();
  if (well == nullptr) return;
  const std::complex<double> at = well->GetPosition();
  const int d = GetBoundaryNumber();
  const int head = m_upper == nullptr ? 1 : 0;
  const int polygon = app().store != nullptr ? app().store->CoreNumberOfPolygon(m_polygon) : 0;
  std::uint8_t flags = head != 0 ? kWarelHead : 0;
  double resistance = 0.0;
  if (HasTypedResistance()) {
    resistance = m_typedResistance;
    flags |= kWarelTypedResistance;
  } else {
    // An untyped head takes the surface resistance when that is above 0. A confined head, like an
    // inner member, takes the leaky resistance at its boundary.
    resistance = head != 0 && IsConfined(at) == 0 ? COREatrres4(m_layer, d, at, 0.0)
                                                  : COREatlres4(0, d, at, 0.0);
  }
  COREwaput(flags, d, polygon, resistance);
  m_modified = 0;
  // The descent sends the members in order from the one asked, so the push should start at the
  // head; the well follows once, after the tail.
  if (m_lower != nullptr) m_lower->PutToCore();
  else well->PutWarelWellToCore();
}

int Warel_c::GetFromCore(int i) {
  int b = 0, layer = 0, polygon = 0;
  std::complex<double> z;
  double q = 0.0, rw = 0.0;
  if (COREwagetsequence(i, 1, b, layer, z, q, rw, polygon) == 0) {
    refuseWithCount(1, "Could not retrieve warel %d", i);
    return 0;
  }
  ArrayContainer_c* store = app().store;
  GivenWell_c* well = store != nullptr ? store->FindGivenWell(layer, z, q, rw) : nullptr;
  if (well == nullptr) return 0;
  // The core's chain replaces the one the well holds; a fault told of that one is not told again.
  const bool told = well->m_warels != nullptr && well->m_warels->m_faultTold;
  // This must come before SetWell: the destructor of the last old member clears the well's chain
  // and would wipe out the new head.
  if (well->m_warels != nullptr) DestroyChain(well->m_warels);
  m_faultTold = told;
  SetWell(well);
  // With the top flag at 1 the boundary number equals the layer, so b is stored unchanged. An
  // element pushed as the bottom of layer 2 thus comes back as the top of layer 3.
  SetLayer(b);
  SetTopFlag(1);
  SetTypedResistance(COREwagettypedresistance(i, 1));
  AttachToPolygon(store->PolygonOfCoreNumber(polygon));
  for (int k = 2; COREwagetsequence(i, k, b, layer, z, q, rw, polygon) != 0; ++k) {
    Warel_c* w = store->NewWarel();
    if (w == nullptr) break;
    w->SetLayer(b);
    w->SetTopFlag(1);
    w->SetTypedResistance(COREwagettypedresistance(i, k));
    w->AttachToPolygon(store->PolygonOfCoreNumber(polygon));
    // A refused member is not linked yet, so deleting it leaves the chain alone. The import stops
    // there, keeps the members already attached and still returns 1.
    if (well->AttachWarel(w, 1) == 0) {
      delete w;
      break;
    }
  }
  // The setters and links above marked the members modified, although their values have just come
  // from the core.
  for (Warel_c* w = this; w != nullptr; w = w->m_lower) w->m_modified = 0;
  return 1;
}

}  // namespace aem
