#include "gui/testhooks.h"

#include "gui/AppContext.h"
#include "gui/Aquifer.h"
#include "gui/Aquitard.h"
#include "gui/CoreGate.h"
#include "gui/DialogManager.h"
#include "gui/GridDialog.h"

namespace aem {

void resetAppForTest() {
  app() = AppContext{};
  coreGate().SetFrameRender(false);
  coreGate().SetWaitsForUser(false);
  detail::yieldPacing = detail::YieldPacing{};
}

void clearDialogsForTest() { detail::dialogStack.clear(); }

void resetGridDialogForTest() { detail::gridState() = detail::GridState{}; }

void resetPolyAquiferSettingsForTest() { detail::polyAquiferSettings = detail::DoubletSettings{}; }

void resetAquitardDefaultsForTest() { aquitardDefaults() = AquitardDefaults{}; }

}  // namespace aem
