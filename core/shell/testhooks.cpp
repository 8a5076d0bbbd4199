/*
 * Overwrites the global state of the shell modules directly, without calling their own start-up
 * code, so tests in one process do not inherit each other's state. The hooks are independent of
 * one another, and a test calls those for the modules it touches.
 */
#include "core/shell/testhooks.h"

#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/fileio.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelcounter.h"
#include "core/shell/module_state.h"
#include "core/shell/switch.h"
#include "core/shell/units.h"

namespace core {

void resetBinRecordForTest() { std::memset(&BINRECORD, 0, sizeof BINRECORD); }

// Only the pointer is kept, so the vector must outlive the trace or be detached with nullptr
// first.
void traceIntegersForTest(std::vector<std::int64_t>* offsets) { detail::g_intTrace = offsets; }
void traceRealsForTest(std::vector<std::int64_t>* offsets) { detail::g_realTrace = offsets; }

void resetEntryForTest() {
  double* work2 = WORK2;
  std::fill(work2, work2 + NWORK2, 0.0);
  MAXGRID = 0;
}

void resetMainForTest() { MAINSTATE = MainState{}; }
void resetLinesForTest() {
  detail::lines::g_held = false;
  detail::lines::g_lineTyped = false;
  detail::lines::g_fileEnded = false;
  detail::lines::g_inQuestion = false;
}

void resetModelCounterForTest() {
  using namespace detail::modelcounter;
  g_modelCounter = 1;
}

void resetSwitchForTest() { SWITCHSTATE = SwitchState{}; }

// Files are closed before the table and settings are overwritten.
void resetUnitsForTest() {
  fioCloseAll();
  IOUNITS = IOUNITS_INITIAL;
  IOSETTINGS = IoSettings{};
}

}  // namespace core
