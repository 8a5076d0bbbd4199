/*
 * Writes start-up contents straight into the global tables, work areas and flags of the element
 * modules, so that a test need not inherit what an earlier one left. Where a module's private
 * state is needed, the function opens that module's detail namespace locally, because several
 * modules name their settings g_in. The superblock switch is treated differently: it is forced and
 * later given back, not reset.
 */
#include "core/elements/testhooks.h"

#include <algorithm>
#include <optional>

#include "core/elements/dbinput.h"
#include "core/elements/doublets.h"
#include "core/elements/drinput.h"
#include "core/elements/droot.h"
#include "core/elements/given.h"
#include "core/elements/gridpoint.h"
#include "core/elements/linesinks.h"
#include "core/elements/lsinput.h"
#include "core/elements/module_state.h"
#include "core/elements/sbinput.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinput.h"

namespace core {

void resetDoubletInputForTest() {
  using namespace detail::dbinput;
  g_in = DbInput{};
}

void resetDoubletsForTest() {
  using namespace detail::doublets;
  static const DbData start;
  DBDATA = start;
  clearIndex();
  g_slotsUsed = MAXDB;  // the control points are 0 again, as at start
  g_coefsUsed = 0;
  // DBARRAYS is a separate object, so assigning DBDATA leaves it alone and its slots are cleared
  // here one by one.
  for (int i = 0; i <= MAXDB; ++i) {
    clearSlot(i);
    DBARRAYS.DBZCP[i][0] = {};
    for (int j = 1; j <= MAXDBCP; ++j) DBARRAYS.DBZCP[i][j] = {};
    for (int s = 0; s < NDBSIDE; ++s) DBARRAYS.DBSIDE[i][s] = 0.0;
  }
}

void resetDrInputForTest() { DRINPUT = DrInput{}; }

void resetDoubleRootForTest() { DRDATA = DrData{}; }

void resetGivenForTest() { GVDATA = GvData{}; }

void resetGridPointForTest() { GRELEVSTATE = GrElevState{}; }

void resetLineSinksForTest() {
  using namespace detail::linesinks;
  startValues(LSDATA);
}

void resetLineSinkInputForTest() {
  using namespace detail::lsinput;
  g_in = LsInput{};
}

void resetSbInputForTest() {
  using namespace detail::sbinput;
  g_firstEntry = true;
  g_offState = false;
}

void resetSuperblocksForTest() {
  SBCOM = SbCom{};
  for (auto& layer : SBCOEF)
    for (auto& slot : layer) std::fill(std::begin(slot), std::end(slot), cdouble(0.0, 0.0));
  std::fill(std::begin(SBWORK), std::end(SBWORK), cdouble(0.0, 0.0));
  SBCOVER.VALID = false;
  SBCOVER.FARSERIES = false;
}

namespace {
std::optional<LOGICAL> g_savedSwitch;  // the model's own switch while a test forces it
}  // namespace

// The model's own switch is saved by the first forcing only: after calls with 0 and then 1, a call
// with -1 restores what stood before the 0. A -1 with nothing saved changes nothing.
void spForceSuperblocksForTest(int mode) {
  if (mode < 0) {
    if (g_savedSwitch) SBSETSWITCH(*g_savedSwitch);
    g_savedSwitch.reset();
    return;
  }
  if (!g_savedSwitch) g_savedSwitch = LFSBON();
  SBSETSWITCH(LF(mode != 0));
}

// Leaves the model counter and the solver alone, unlike WLRESET.
void resetWellsForTest() {
  using namespace detail::wells;
  startValues(WLDATA);
  WLWORK = WlWork{};
}

void resetWellInputForTest() {
  using namespace detail::wlinput;
  g_in = WellInput{};
}

}  // namespace core
