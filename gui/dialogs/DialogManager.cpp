/*
 * Keeps the stack of objects whose property dialogs are open and, beside it, a list of those
 * objects that were created for their dialog. An object enters through one of the two setup calls,
 * and ShowTopDialog runs the popup of the last one and removes it once its open flag has dropped
 * to 0. Cancelling merely marks the entry in the second list; the deletion follows after the popup
 * has returned and the object has left the stack.
 */
#include "gui/dialogs/DialogManager.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/GuiAssert.h"
#include "gui/app/OrvikView.h"
#include "gui/store/ArrayContainer.h"

namespace aem {

namespace detail {
std::vector<AEMObject_c*> dialogStack;
std::vector<NewElementDialog> newElementDialogs;
}  // namespace detail

namespace {
// These references name the vectors defined just above in the same file, so the vectors are
// constructed before anything here uses them.
std::vector<AEMObject_c*>& g_stack = detail::dialogStack;
std::vector<detail::NewElementDialog>& g_new = detail::newElementDialogs;

// The object's entry among the new elements' dialogs; none: end.
std::vector<detail::NewElementDialog>::iterator newEntry(const AEMObject_c* object) {
  return std::find_if(g_new.begin(), g_new.end(),
                      [object](const detail::NewElementDialog& d) { return d.object == object; });
}

// A cancelled new element's "#n" label, the last its counter gave, is given back.
void giveBackLabelNumber(ArrayContainer_c& store, AEMObject_c* object) {
  auto* element = dynamic_cast<Element_c*>(object);
  if (element == nullptr) return;
  const std::string label = element->GetLabel();
  // Accepted are "#" and one to eight digits, which keeps the number within the range of atoi. A
  // label such as "#12a" or a typed name gives nothing back.
  if (label.size() < 2 || label.size() > 9 || label[0] != '#' ||
      label.find_first_not_of("0123456789", 1) != std::string::npos)
    return;
  int* counter = nullptr;
  switch (ArrayContainer_c::KindOfType(object->GetTypeId())) {
    case ArrayContainer_c::kHeadWell:
    case ArrayContainer_c::kGivenWell:
    case ArrayContainer_c::kTheissWell:
    case ArrayContainer_c::kMultiWell:
      counter = &store.WellCounter();
      break;
    case ArrayContainer_c::kResistanceVA:
    case ArrayContainer_c::kLeakyVA:
    case ArrayContainer_c::kGivenVA:
    case ArrayContainer_c::kMResistanceVA:
    case ArrayContainer_c::kPhreaticVA:
      counter = &store.NextAreaElementNumber();
      break;
    case ArrayContainer_c::kResistanceAT:
    case ArrayContainer_c::kHeadAT:
    case ArrayContainer_c::kLeakyAT:
    case ArrayContainer_c::kMultiResistanceAT:
    case ArrayContainer_c::kMultiHeadAT:
      counter = &store.AquitardCounter();
      break;
    default:
      return;
  }
  // The number goes back only while it is still the latest: with "#12" and a counter at 12 the
  // counter drops to 11, but at 13 it stays, since lowering it would hand out 13 a second time.
  if (*counter == std::atoi(label.c_str() + 1)) --*counter;
}

// A closed dialog of an element added for it: the element goes when the dialog was cancelled.
void closeNewElementDialog(AEMObject_c* object) {
  // An object without an entry was not created for its dialog and is left alone. The cancelled
  // mark is copied before the entry is erased, and the label number is given back before the
  // deletion because it is read from the object.
  const auto entry = newEntry(object);
  if (entry == g_new.end()) return;
  const bool cancelled = entry->cancelled;
  g_new.erase(entry);
  ArrayContainer_c* store = app().store;
  if (!cancelled || store == nullptr) return;
  OrvikView* view = app().view;
  if (view != nullptr) view->SetModelChanged();
  giveBackLabelNumber(*store, object);
  store->DeleteElement(object);
  if (view != nullptr) view->ClearModelChanged();
}
}  // namespace

void DialogManager::SetupStandardModalDialog(AEMObject_c* object) {
  AEM_ASSERT(object != nullptr);
  object->m_dialogOpen = 1;
  object->m_dialogRequested = 1;
  g_stack.push_back(object);
  // A leftover entry from an earlier dialog is dropped, so cancelling an ordinary dialog cannot
  // delete the element. SetupNewElementDialog relies on this order: it adds its fresh entry after
  // this call.
  if (const auto entry = newEntry(object); entry != g_new.end()) g_new.erase(entry);
}

void DialogManager::SetupNewElementDialog(AEMObject_c* object) {
  SetupStandardModalDialog(object);
  g_new.push_back({object, false});
}

void DialogManager::Cancelled(AEMObject_c* object) {
  if (const auto entry = newEntry(object); entry != g_new.end()) entry->cancelled = true;
}

// The object must outlive its own popup, since its open flag is read afterwards.
void DialogManager::ShowTopDialog() {
  if (g_stack.empty()) return;
  AEMObject_c* top = g_stack.back();
  top->PropertiesPopup();
  if (top->m_dialogOpen != 0) return;
  // The popup may have queued another dialog above itself.
  for (auto it = g_stack.rbegin(); it != g_stack.rend(); ++it)
    if (*it == top) {
      // The reverse iterator is turned into the forward one that erase needs for the same element.
      // If B closes on the stack A, B and has queued C, the search from the top passes C, finds B
      // and leaves A, C.
      g_stack.erase(std::next(it).base());
      break;
    }
  closeNewElementDialog(top);
}

AEMObject_c* DialogManager::TopDialog() { return g_stack.empty() ? nullptr : g_stack.back(); }
std::size_t DialogManager::DialogCount() { return g_stack.size(); }

}  // namespace aem
