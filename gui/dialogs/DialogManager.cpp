#include "gui/dialogs/DialogManager.h"

#include <iterator>
#include <vector>

#include "gui/app/GuiAssert.h"

namespace aem {

namespace detail {
std::vector<AEMObject_c*> dialogStack;
}  // namespace detail

namespace {
std::vector<AEMObject_c*>& g_stack = detail::dialogStack;
}  // namespace

void DialogManager::SetupStandardModalDialog(AEMObject_c* object) {
  AEM_ASSERT(object != nullptr);
  object->m_dialogOpen = 1;
  object->m_dialogRequested = 1;
  g_stack.push_back(object);
}

void DialogManager::ShowTopDialog() {
  if (g_stack.empty()) return;
  AEMObject_c* top = g_stack.back();
  top->PropertiesPopup();
  if (top->m_dialogOpen != 0) return;
  // The popup may have queued another dialog above itself.
  for (auto it = g_stack.rbegin(); it != g_stack.rend(); ++it)
    if (*it == top) {
      g_stack.erase(std::next(it).base());
      break;
    }
}

AEMObject_c* DialogManager::TopDialog() { return g_stack.empty() ? nullptr : g_stack.back(); }
std::size_t DialogManager::DialogCount() { return g_stack.size(); }

}  // namespace aem
