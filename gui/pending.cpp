#include "gui/pending.h"

#include "gui/OrvikView.h"
#include "gui/AppContext.h"
#include "gui/Aquifer.h"
#include "gui/CoreRoutines.h"
#include "gui/OrvikValues.h"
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
AEM_PENDING_STORE(DrawAquitards)
AEM_PENDING_STORE(DrawSelectedAquitards)
AEM_PENDING_STORE(DrawSelectedCurviStrings)
AEM_PENDING_STORE(DeleteSelectedWarels)
AEM_PENDING_STORE(DeleteSelectedAquitards)
AEM_PENDING_STORE(DeleteSelectedCurviStrings)
AEM_PENDING_STORE(RePutAquitardsToCore)
AEM_PENDING_STORE(GetAquitardsFromCore)
AEM_PENDING_STORE(GetWarelsFromCore)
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
AEM_PENDING_PUSH(PutAquitardsToCore, 5, COREatsetchanged(0))
AEM_PENDING_PUSH(PutWarelsToCore, 10, COREwasetchanged(0))
AEM_PENDING_PUSH(PutCurviStrings, 6, COREcusetchanged(0); COREstrsetchanged(0))
#undef AEM_PENDING_PUSH
void ArrayContainer_c::CheckWarels(int) { record("ArrayContainer_c::CheckWarels"); }
void ArrayContainer_c::CheckCurviLimits(int) { record("ArrayContainer_c::CheckCurviLimits"); }
void ArrayContainer_c::DeleteAquitard(AEMObject_c*) { record("ArrayContainer_c::DeleteAquitard"); }
void ArrayContainer_c::DeleteCurviString(AEMObject_c*) { record("ArrayContainer_c::DeleteCurviString"); }
int ArrayContainer_c::PickAquitardAt(Kind, const std::complex<double>&, double) {
  record("ArrayContainer_c::PickAquitardAt");
  return 0;
}
int ArrayContainer_c::CheckAquitardLimits(std::string_view, PolygonBase_c*, int) {
  record("ArrayContainer_c::CheckAquitardLimits");
  return 1;
}

// pending: the project-file blocks of the later families (their files); nothing written
#define AEM_PENDING_KIND_BLOCK(name)                                       \
  int ArrayContainer_c::name(std::string_view, std::FILE*, int, bool) {    \
    record("ArrayContainer_c::" #name);                                    \
    return 0;                                                              \
  }
AEM_PENDING_KIND_BLOCK(SaveAquitards)
AEM_PENDING_KIND_BLOCK(SaveSelectedAquitards)
#undef AEM_PENDING_KIND_BLOCK
#define AEM_PENDING_LAYER_BLOCK(name)                  \
  int ArrayContainer_c::name(std::FILE*, int) {        \
    record("ArrayContainer_c::" #name);                \
    return 0;                                          \
  }
AEM_PENDING_LAYER_BLOCK(WriteCurviElements)
AEM_PENDING_LAYER_BLOCK(WriteSelectedCurviElements)
AEM_PENDING_LAYER_BLOCK(SaveWarels)
AEM_PENDING_LAYER_BLOCK(SaveSelectedWarels)
#undef AEM_PENDING_LAYER_BLOCK
int ArrayContainer_c::WriteCurviStrings(std::FILE*) {
  record("ArrayContainer_c::WriteCurviStrings");
  return 0;
}
int ArrayContainer_c::WriteSelectedCurviStrings(std::FILE*) {
  record("ArrayContainer_c::WriteSelectedCurviStrings");
  return 0;
}
int ArrayContainer_c::CountWarels() { return 0; }

// pending: the well-area elements (gui/Warel.cpp)
AEMObject_c* WarelTop(AEMObject_c* chain) { return chain; }
AEMObject_c* WarelBottom(AEMObject_c* chain) { return chain; }
int WarelBoundary(AEMObject_c*) { return -1; }
AEMObject_c* WarelOnBoundary(AEMObject_c*, int) { return nullptr; }
AEMObject_c* WarelPolygon(AEMObject_c*) { return nullptr; }
void WarelChainDo(AEMObject_c*, WarelAction) { record("Warel_c::ChainDo"); }
int WarelChainCount(AEMObject_c*, WarelAction) { return 0; }
int WarelInsert(AEMObject_c*, AEMObject_c*) { return 0; }
void WarelSetWell(AEMObject_c*, AEMObject_c*) { record("Warel_c::SetWell"); }
int WarelCountMissingAT(AEMObject_c*) { return 0; }
int WarelCountGaps(AEMObject_c*) { return 0; }
int WarelIsConfined(AEMObject_c*) { return 0; }


// pending: the curvilinear strings' searches of the edit tool (gui/CurviString.cpp)
std::vector<AEMObject_c*> CurviStringSearch(AEMObject_c*, int, const std::complex<double>&,
                                            double) {
  record("CurviString_c::Search");
  return {};
}
bool CurviStringHasElementNear(AEMObject_c*, const std::complex<double>&, double) {
  record("CurviString_c::HasElementNear");
  return false;
}
bool CurviStringActOnSelected(AEMObject_c*, const std::complex<double>&, double) {
  record("CurviString_c::ActOnSelected");
  return false;
}

}  // namespace aem
