/*
 * Puts output module state back to its start-up values by overwriting it, either with a
 * default-built object or with the initial value kept in the module's detail namespace. Each hook
 * resets its own module alone, so a test calls those it needs.
 */
#include "core/output/testhooks.h"

#include "core/output/conlevels.h"
#include "core/output/device.h"
#include "core/output/fiplot.h"
#include "core/output/gridinput.h"
#include "core/output/gridstore.h"
#include "core/output/module_state.h"
#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"

namespace core {

void resetConLevelsForTest() { CONLEVELS = ConLevels{}; }

void resetDeviceForTest() {
  using namespace detail::device;
  DVSTATE = kInitial;
}

void resetFiplotForTest() { FPCOM = FpCom{}; }

void resetGridInputForTest() { GRIDINPUT = GridInputState{}; }

void resetGridStoreForTest() {
  std::memset(&GRIDXY, 0, sizeof GRIDXY);
  grForgetGrid();
}

void resetPensForTest() {
  using namespace detail::pens;
  PLOTCOM = plotComInitial();
}

void resetPlotWinForTest() {
  using namespace detail::plotwin;
  GRIDWIN = kGridWinInitial;
  GRIDDEF = gridDefInitial();
  // The save slot lies outside both blocks, so it needs its own clearing.
  for (float& v : g_saved) v = 0.0f;
}

void resetSectDataForTest() {
  using namespace detail::sectdata;
  SECTDATA = initial();
}

}  // namespace core
