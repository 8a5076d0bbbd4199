// The model exchange with the core: the GUI's changes pushed family by family (ToORVIK), the
// core's changes taken back (FromORVIK), and the flags of both sides reset after each.
#include <cstdint>
#include <cstdio>

#include "gui/store/ElementCodes.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/Geometry.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/bridge/SolveState.h"

namespace aem {

namespace {

// The core's changed-by-core flags, read as they stand.
struct CoreFlags {
  static bool ml() { return CORElfmlchanged() != 0; }
  static bool at() { return CORElfatchanged() != 0; }
  static bool bn() { return CORElfbnchanged() != 0; }
  static bool aq() { return CORElfaqchanged() != 0; }
  static bool db() { return CORElfdbchanged() != 0; }
  static bool rf() { return CORElfrfchanged() != 0; }
  static bool cu() { return CORElfcuchanged() != 0; }
  static bool str() { return CORElfstrchanged() != 0; }
  static bool wl() { return CORElfwlchanged() != 0; }
  static bool vd() { return CORElfvdchanged() != 0; }
  static bool wa() { return CORElfwachanged() != 0; }
};

// The core's well-area sequences when this store last met them: the module clears its changed
// flag at each prompt, so a new count is how the store learns of an element typed there.
struct SeenWarels {
  const ArrayContainer_c* store = nullptr;
  int count = 0;
};
int& seenWarels(const ArrayContainer_c& store) {
  static SeenWarels seen;
  if (seen.store != &store) seen = {&store, 0};
  return seen.count;
}

void clearChanged(int code) {
  if (app().values != nullptr) app().values->ClearChanged(code);
}

}  // namespace

// A push or an import is one Exchange entry of the gate; one reached again from inside it (a core
// callback, a frame it draws) returns at once.
void ArrayContainer_c::ToORVIK() {
  if (!coreGate().Allows(GateUse::Exchange)) return;
  MarkModelDrawingChanged();
  ++m_pushCount;
  CoreGate::Entry exchange(coreGate(), GateUse::Exchange);
  if (app().values != nullptr && app().values->AnyChanged() != 0) solveState().ModelChanged();
  // TRACE is left from an Idle frame only; a push the core asks for runs where the core is.
  if (coreGate().Idle() && app().console != nullptr && app().console->InTrace())
    app().console->ExitTrace();
  PushPolygonsToCore();
  PutWells();
  PutAquitardsToCore();
  CheckWarels(1);
  PutWarelsToCore();
  seenWarels(*this) = COREwagetwells();
  CheckVarelAquitardDefaults(1);
  PushVarels();
  CheckCurviLimits(1);
  PutCurviStrings();
  PutAquifers();
  CheckOrphanDoublets(1);
  PutDoubletsToCore();
  PutDensityPointsToCore();
  PutReferencePoints();
}

bool ArrayContainer_c::CoreChanged() {
  return CoreFlags::ml() || CoreFlags::at() || CoreFlags::bn() || CoreFlags::aq() ||
         CoreFlags::db() || CoreFlags::rf() || CoreFlags::cu() || CoreFlags::str() ||
         CoreFlags::wl() || CoreFlags::vd() || CoreFlags::wa() ||
         COREwagetwells() != seenWarels(*this);
}

void ArrayContainer_c::FromORVIK() {
  if (!coreGate().Allows(GateUse::Exchange)) return;
  MarkModelDrawingChanged();
  ++m_importCount;
  CoreGate::Entry exchange(coreGate(), GateUse::Exchange);
  solveState().Imported();
  if (COREwagetwells() != seenWarels(*this)) COREwasetchanged(core::LTRUE);
  ImportPolygonsFromCore();
  GetWellsFromCore();
  GetAquitardsFromCore();
  GetWarelsFromCore();
  ImportVarels();
  GetCurviStringsFromCore();
  GetInfAquifersFromCore();
  GetPolyAquifersFromCore();
  GetDoubletsFromCore();
  GetDensityPointsFromCore();
  GetReferencePointsFromCore();
  BuildVisibleLists();

  // Each row reads the flags as they stand; a family is reset only after every row that names
  // it has been tested.
  using F = CoreFlags;
  if (F::ml() || F::at() || F::bn()) {
    COREmlsetchanged(0);
    clearChanged(kChangeVarel);
  }
  if (F::wa() || F::at() || F::bn() || F::wl()) {
    COREwasetchanged(0);
    clearChanged(kChangeWarel);
  }
  if (F::at() || F::bn()) {
    COREatsetchanged(0);
    clearChanged(kChangeAquitard);
  }
  if (F::aq() || F::db()) {
    COREdbsetchanged(0);
    clearChanged(kChangeDoublet);
  }
  if (F::aq() || F::bn()) {
    COREaqsetchanged(0);
    clearChanged(kChangeAquifer);
  }
  if (F::bn()) {
    COREbnsetchanged(0);
    clearChanged(kChangePolygon);
  }
  if (F::cu() || F::str()) {
    COREcusetchanged(0);
    COREstrsetchanged(0);
    clearChanged(kChangeCurvi);
  }
  if (F::wl()) {
    COREwlsetchanged(0);
    clearChanged(kChangeWell);
  }
  if (F::vd()) {
    COREvdsetchanged(0);
    clearChanged(kChangeDensity);
  }
  if (F::rf()) {
    COREputrfchanged(0);
    clearChanged(kChangeReference);
  }
  seenWarels(*this) = COREwagetwells();
  PushWellsAddedForWarels();
}

}  // namespace aem
