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
  if (g_callHook) g_callHook(std::string(name));
}
bool pushDue(int code) { return app().values != nullptr && app().values->IsChanged(code); }
}  // namespace

std::vector<std::string>& pendingCalls() { return g_calls; }

void resetPendingForTest() {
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
#define AEM_PENDING_STORE(name) \
  void ArrayContainer_c::name() { record("ArrayContainer_c::" #name); }
AEM_PENDING_STORE(DrawSelectedCurviStrings)
AEM_PENDING_STORE(DeleteSelectedCurviStrings)
AEM_PENDING_STORE(GetCurviStringsFromCore)
#undef AEM_PENDING_STORE
void ArrayContainer_c::DrawCurviStrings() {
  record("ArrayContainer_c::DrawCurviStrings");
  if (g_storeDraw) g_storeDraw();
}
// A family push without its elements: the bracket of every push, so that a set change flag
// does not push again each frame. The core's own elements stay (no reset of its family).
#define AEM_PENDING_PUSH(name, code, ...)                 \
  void ArrayContainer_c::name() {                         \
    record("ArrayContainer_c::" #name);                   \
    if (!pushDue(code)) return;                           \
    __VA_ARGS__;                                          \
    app().values->ClearChanged(code);                     \
  }
AEM_PENDING_PUSH(PutCurviStrings, 6, COREcusetchanged(0); COREstrsetchanged(0))
#undef AEM_PENDING_PUSH
void ArrayContainer_c::CheckCurviLimits(int) { record("ArrayContainer_c::CheckCurviLimits"); }
void ArrayContainer_c::DeleteCurviString(AEMObject_c*) { record("ArrayContainer_c::DeleteCurviString"); }

// pending: the model store's operations on curvilinear strings (the curvilinear store file).
// A new string is made without a key so that the elements a split hands it stay in the model;
// a key is kept as typed; empty strings stay until the purge exists.
CurviString_c* ArrayContainer_c::NewCurviString() {
  record("ArrayContainer_c::NewCurviString");
  return AppendNew<CurviString_c>(m_curviStrings);
}
std::string ArrayContainer_c::MakeMergedStringKey(const std::string& key1, const std::string&) {
  record("ArrayContainer_c::MakeMergedStringKey");
  return key1;
}
int ArrayContainer_c::CheckStringKey(char*, CurviString_c*, int, std::string*) {
  record("ArrayContainer_c::CheckStringKey");
  return 1;
}
void ArrayContainer_c::PurgeEmptyCurviStrings() {
  record("ArrayContainer_c::PurgeEmptyCurviStrings");
}

}  // namespace aem
