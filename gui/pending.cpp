/*
 * Keeps the order of calls to operations that have no real body yet: each name goes into one
 * shared list and then to an optional hook. Drawing also runs an optional callback.
 */
#include "gui/pending.h"

#include "gui/OrvikView.h"
#include "gui/AppContext.h"
#include "gui/Aquifer.h"
#include "gui/CoreRoutines.h"
#include "gui/CurviString.h"
#include "gui/OrvikValues.h"
#include "gui/StoreImport.h"
#include "gui/Toolkit.h"

namespace aem {

namespace {
std::vector<std::string> g_calls;
std::function<void()> g_storeDraw;

std::function<void(const std::string&)> g_callHook;

void record(const char* name) {
  g_calls.emplace_back(name);
  // The name is already in the list when the hook runs, so a hook that reads pendingCalls() finds
  // its own call last.
  if (g_callHook) g_callHook(std::string(name));
}
}  // namespace

std::vector<std::string>& pendingCalls() { return g_calls; }

void resetPendingForTest() {
  // Empties the list in place, so a reference from pendingCalls() stays valid.
  g_calls.clear();
  resetPolyAquiferSettingsForTest();
  g_storeDraw = nullptr;
  g_callHook = nullptr;
}

void setPendingCallHookForTest(std::function<void(const std::string&)> hook) {
  g_callHook = std::move(hook);
}

void setPendingStoreDrawForTest(std::function<void()> storeDraw) {
  g_storeDraw = std::move(storeDraw);
}


// pending: the element families' operations on the model store (the families' files)
void ArrayContainer_c::DrawCurviStrings() {
  record("ArrayContainer_c::DrawCurviStrings");
  if (g_storeDraw) g_storeDraw();
}

}  // namespace aem
