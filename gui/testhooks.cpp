/*
 * Puts program-wide state back to its start-up values by assigning newly made records over it or
 * emptying its lists, so that a test does not start from what an earlier one left.
 */
#include "gui/testhooks.h"

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/aquitard/Aquitard.h"
#include "gui/bridge/CoreGate.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/GridDialog.h"

namespace aem {

void resetAppForTest() {
  app() = AppContext{};
  // The gate's marks and the pacing are kept outside the context, so replacing the context does
  // not reset them.
  coreGate().SetFrameRender(false);
  coreGate().SetWaitsForUser(false);
  detail::yieldPacing = detail::YieldPacing{};
}

void clearDialogsForTest() {
  detail::dialogStack.clear();
  detail::newElementDialogs.clear();
}

void resetGridDialogForTest() { detail::gridState() = detail::GridState{}; }

void resetPolyAquiferSettingsForTest() { detail::polyAquiferSettings = detail::DoubletSettings{}; }

void resetAquitardDefaultsForTest() { aquitardDefaults() = AquitardDefaults{}; }

}  // namespace aem
