// The model store's well-area elements: they live in the chains of the given wells. The checks
// that mark faulty chains, the push and import, deletion, counts and the "warel" blocks.
#include <complex>
#include <cstdio>
#include <string>
#include <string_view>
#include <new>

#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/warel/Warel.h"
#include "gui/well/Well.h"

namespace aem {

namespace {

// Handles the well-area elements by walking the store's given wells and the chain each may hold.
// CheckWarels picks the members of a chain with gaps or without aquitard data, and the well counts
// and saved blocks pass over a chain whose head is picked, so their results depend on the last
// check. A push checks first and then sends well by well. An import rebuilds the chains from the
// core, adds a given well where none matches, and checks afterwards; the number of added wells
// waits in a counter until PushWellsAddedForWarels reports it.
GivenWell_c* givenAt(ListRef given, int i) { return dynamic_cast<GivenWell_c*>(given[i]); }

// A chain whose head is in the pick list is marked faulty.
bool hasUnmarkedChain(GivenWell_c* well) {
  return well != nullptr && well->m_warels != nullptr && !well->m_warels->GetHead()->IsPicked();
}

// The message whole, however long the text around the count.
void showCount(const char* format, int count, const char* title) {
  // The first call writes nothing and returns the length without the final zero. For 80 characters
  // the buffer gets 81, and the resize afterwards drops the zero again.
  const int length = std::snprintf(nullptr, 0, format, count);
  if (length < 0) return;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, count);
  text.resize(static_cast<std::size_t>(length));
  ShowUserMessage(text, title);
}

// The core keeps a label with its brackets; the store adds its own.
std::string_view withoutOuterBrackets(std::string_view label) {
  // One pair is removed, so "[[A]]" becomes "[A]", and a lone "[" stays. The result points into
  // the caller's text, which must outlive it.
  if (label.size() >= 2 && label.front() == '[' && label.back() == ']')
    label = label.substr(1, label.size() - 2);
  return label;
}

}  // namespace

Warel_c* ArrayContainer_c::NewWarel() {
  Warel_c* warel = new (std::nothrow) Warel_c();
  if (warel == nullptr) ShowUserMessage("No memory available to run command.", "Error");
  return warel;
}

int ArrayContainer_c::CheckWarelAT(const std::complex<double>& point, int layer, int top,
                                   int head, int report) {
  const int bed = layer - top;
  // Leaky data on the bed satisfies every member, head or not. Layer 3 with top 1 looks on bed 2,
  // with top 0 on bed 3.
  if (AnyPolygonHit(kTypeLeakyAT, point, bed, 0) != 0) return 1;
  if (head == 0) {
    if (report == 1)
      ShowUserMessage(
          "No AT resistivity for leaky elements have been added for this coodinate - please "
          "choose another default.",
          "Error");
    return 0;
  }
  const bool resistance = AnyPolygonHit(kTypeResistanceAT, point, layer, top) != 0;
  const bool heads = AnyPolygonHit(kTypeHeadAT, point, layer, top) != 0;
  // A head has this second way: a surface resistance together with a head, both on the top of its
  // layer. On a bottom boundary the two are not enough, and the messages below tell which
  // condition failed.
  if (top != 0 && resistance && heads) return 1;
  if (report == 1) {
    if (!resistance)
      ShowUserMessage("No AT resistivity elements have been added for this coodinate.", "Error");
    else if (top != 0)
      ShowUserMessage("No AT head for resistivity elements have been added for this coodinate.",
                      "Error");
    else
      ShowUserMessage(
          "Please add the top well area-element to the top of an aquifer or use AT resistivity "
          "for leaky elements.",
          "Error");
  }
  return 0;
}

void ArrayContainer_c::DeleteSelectedWarels() {
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i)
    if (GivenWell_c* well = givenAt(given, i)) well->DeleteSelectedWarels();
}

// A push and an import each check, and one change may bring both: a fault is told once, by
// the first check that reports, and again only after it was mended and came back.
int ArrayContainer_c::CheckWarels(int report) {
  int faultyWells = 0, faultyWarels = 0;
  int newWells = 0, newWarels = 0;
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i) {
    GivenWell_c* well = givenAt(given, i);
    if (well == nullptr || well->m_warels == nullptr) continue;
    // The two counts mark a faulty chain only when asked of its head, hence the climb first. Both
    // run for every chain, as the missing members are added up even where gaps were found.
    Warel_c* head = well->m_warels->GetHead();
    const int gaps = head->CountGaps();
    const int missing = head->CountMissingAT();
    if (gaps > 0) ++faultyWells;
    faultyWarels += missing;
    // A mended chain loses the mark from an earlier check and its told flag, so it is counted and
    // saved again and a later fault is reported anew.
    if (gaps == 0 && missing == 0) {
      head->UnpickAll();
      head->m_faultTold = false;
    } else if (report == 1 && !head->m_faultTold) {
      newWells += gaps > 0 ? 1 : 0;
      newWarels += missing;
      head->m_faultTold = true;
    }
  }
  if (newWells > 0)
    showCount(
        "%d well(s) are missing well-area elements in their sequence - please check your model",
        newWells, "Error");
  if (newWarels > 0)
    showCount(
        "%d well-area element(s) do not have the proper AT elements present - please check "
        "your model",
        newWarels, "Error");
  // The sum mixes units and includes faults already told: a chain on 2, 3, 5 with two members
  // lacking data adds 1 + 2 = 3. Zero means no fault was found.
  return faultyWells + faultyWarels;
}

int ArrayContainer_c::CountWarelWells() {
  int n = 0;
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i) n += hasUnmarkedChain(givenAt(given, i)) ? 1 : 0;
  return n;
}

int ArrayContainer_c::CountSelectedWarelWells() {
  int n = 0;
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i) {
    GivenWell_c* well = givenAt(given, i);
    n += hasUnmarkedChain(well) && well->IsSelected() != 0 ? 1 : 0;
  }
  return n;
}

int ArrayContainer_c::CountWarels() {
  int n = 0;
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i)
    if (GivenWell_c* well = givenAt(given, i)) n += well->CountWarelBoundaries();
  return n;
}

void ArrayContainer_c::PutWarelsToCore() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeWarel)) return;
  // The check runs before anything is sent, so the marks and the user's message reflect the chains
  // as they stand now.
  CheckWarels(1);
  COREwaresetgui();
  const ListRef given = All(kGivenWell);
  for (int i = 0; i < given.Count(); ++i) {
    GivenWell_c* well = givenAt(given, i);
    if (well != nullptr && !well->IsPicked()) well->PutWarelsToCore();
  }
  COREguiallocwarels();
  COREreadgridscratch();
  COREwasetchanged(0);
  // Cleared last; until something sets the change again, further calls return at the top.
  app().values->ClearChanged(kChangeWarel);
}

void ArrayContainer_c::GetWarelsFromCore() {
  if (CORElfwachanged() == 0 && CORElfatchanged() == 0 && CORElfbnchanged() == 0 &&
      CORElfwlchanged() == 0)
    return;
  const int wells = COREwagetwells();
  for (int i = 1; i <= wells; ++i) {
    Warel_c* warel = NewWarel();
    if (warel == nullptr) break;
    // On 0 the element has not been altered, as GetFromCore gives up before it sets anything. The
    // same object can therefore be tried again once the well has been added.
    if (warel->GetFromCore(i) != 0) continue;
    // A sequence whose well the store lacks (typed at the console, where the module takes a well
    // of its own): the given well its elements belong to joins the store and then the core.
    if (AddWellOfWarel(i) != nullptr && warel->GetFromCore(i) != 0) {
      ++m_wellsAddedForWarels;
      continue;
    }
    // Reached when no well could be added or the second try failed too. An element that was taken
    // belongs to its well's chain and must not be deleted here.
    delete warel;
  }
  CheckWarels(1);
}

GivenWell_c* ArrayContainer_c::AddWellOfWarel(int i) {
  int boundary = 0, layer = 0, polygon = 0;
  std::complex<double> z;
  double q = 0.0, rw = 0.0;
  if (COREwagetsequence(i, 1, boundary, layer, z, q, rw, polygon) == 0) return nullptr;
  if (CheckWellCapacity() == 0) return nullptr;
  const ListRef all = All(kGivenWell);
  const int n = all.Count();
  // With n wells in use, slot n is the first free one. It may already hold an object, which is
  // then reused; otherwise one is created for that slot alone.
  if (all.slot[n] == nullptr) CreateGivenWells(n, n);
  auto* well = dynamic_cast<GivenWell_c*>(all.slot[n]);
  if (well == nullptr) return nullptr;
  // Both counters rise after the slot is known to hold a given well, so a failure above leaves
  // them as they were. The new value also serves as the label number below: from 7 the well is
  // numbered 8.
  ++WellCounter();
  ++*all.count;
  well->SetStrength(q);
  well->MoveTo(z);
  well->SetLayer(layer);
  well->SetRadius(rw);
  // The text needs a named variable because the label is a view into it.
  const std::string core = COREwagetlabel(i);
  const std::string_view label = withoutOuterBrackets(core);
  if (label.empty())
    well->SetLabelNumber(WellCounter());
  else
    well->SetLabel(label);
  return well;
}

void ArrayContainer_c::PushWellsAddedForWarels() {
  if (m_wellsAddedForWarels == 0) return;
  const int added = m_wellsAddedForWarels;
  // The counter is cleared before the message is shown, so these wells are reported once.
  m_wellsAddedForWarels = 0;
  if (app().values != nullptr) {
    // Flagging the warels as well matters because PutWarelsToCore returns at once without that
    // change.
    app().values->SetChanged(kChangeWell);
    app().values->SetChanged(kChangeWarel);
  }
  showCount(
      "%d well-area element(s) had a well that is not among the model's given wells. Each such "
      "well was added as a given well (its position, discharge, radius and label), as a "
      "well-area element models the leakage that its given well draws.",
      added, "Information");
}

namespace {

// The block of the layer's wells that pass: "warel", each chain, "  return". The number of
// chains written.
template <class Pass>
int saveBlock(ListRef given, std::FILE* file, int layer, Pass pass) {
  int written = 0;
  for (int i = 0; i < given.Count(); ++i) {
    GivenWell_c* well = givenAt(given, i);
    if (well == nullptr || well->GetLayer() != layer || !hasUnmarkedChain(well) || !pass(well))
      continue;
    // The opening line waits for the first chain that passes, and the closing one depends on the
    // same count, so a layer without such chains writes nothing. The layer compared is the well's,
    // not the boundaries of its chain.
    if (written++ == 0) std::fputs("warel\n", file);
    well->PrintWarels(file);
  }
  if (written > 0) std::fputs("  return\n", file);
  return written;
}

}  // namespace

int ArrayContainer_c::SaveWarels(std::FILE* file, int layer) {
  return saveBlock(All(kGivenWell), file, layer, [](GivenWell_c*) { return true; });
}

int ArrayContainer_c::SaveSelectedWarels(std::FILE* file, int layer) {
  const ListRef given = All(kGivenWell);
  const int written =
      saveBlock(given, file, layer, [](GivenWell_c* well) { return well->IsSelected() != 0; });
  for (int i = 0; i < given.Count(); ++i) {
    GivenWell_c* well = givenAt(given, i);
    if (well == nullptr || well->GetLayer() != layer || well->m_warels == nullptr) continue;
    // The well's selection decides what is written. A selected element under an unselected well is
    // left out, while a selected well writes its whole chain even if some members are unselected;
    // each such well brings its own message.
    if (well->IsSelected() == 0 && well->IsAnyWarelSelected() != 0)
      ShowUserMessage(
          "Only the well area-elements associated with selected (highlighted) wells have been "
          "written.",
          "Error");
    if (well->IsSelected() != 0 && well->AreAllWarelsSelected() == 0)
      ShowUserMessage(
          "The well area-elements associated with selected (highlighted) wells have been "
          "written.",
          "Error");
  }
  return written;
}

}  // namespace aem
