/*
 * Puts the state of the core's modules back in one call, so that a test does not depend on what an
 * earlier one in the same program left behind. It runs straight through the modules' hooks and
 * reports nothing. State that no call here reaches carries over from test to test.
 */
#include "core/testreset.h"

#include "core/aquifer/testhooks.h"
#include "core/arel/testhooks.h"
#include "core/check/testhooks.h"
#include "core/curel/testhooks.h"
#include "core/elements/testhooks.h"
#include "core/numerics/testhooks.h"
#include "core/output/map.h"
#include "core/output/testhooks.h"
#include "core/shell/linebuf.h"
#include "core/shell/modelstate.h"
#include "core/shell/resolution.h"
#include "core/shell/testhooks.h"
#include "core/shell/tokens.h"
#include "core/solver/testhooks.h"
#include "core/trace/testhooks.h"
#include "core/vardens/testhooks.h"
#include "core/varel/testhooks.h"
#include "core/warel/testhooks.h"

namespace core {

// Each module with state adds its reset here.
void resetCoreForTest() {
  resetUnitsForTest();  // also the temporary-unit pool
  resetBinRecordForTest();
  // These three globals are replaced whole by fresh values, so a member added to one of them is
  // reset without a change here.
  LINEBUF = LineBuf{};
  PARSERSTATE = ParserState{};
  MODELSTATE = ModelState{};
  resetEntryForTest();
  resetResolutionNotices();
  resetAquitardForTest();
  resetCheckForTest();
  resetArelForTest();
  resetArSbForTest();
  resetArInputForTest();
  resetArEquationsForTest();
  resetCuEquationsForTest();
  // The kept corners go together with the model counter, set back further down: once the count
  // starts over, an old count can come up again, and corners of an earlier test could pass as
  // current.
  resetCuConditionsForTest();
  resetMainForTest();
  resetLinesForTest();
  resetPlotWinForTest();
  resetDeviceForTest();
  resetPensForTest();
  resetFiplotForTest();
  MPRESET();
  resetBnStoreForTest();  // also marks, side groups and the intersection buffer
  resetModelCounterForTest();
  resetAqDataForTest();  // also the evaluator caches
  resetAqMheadForTest();
  resetAqInputForTest();
  resetRfDataForTest();
  resetStringsForTest();
  resetArcsForTest();
  resetCuDataForTest();
  resetCuInputForTest();
  resetGivenForTest();
  resetWellsForTest();
  resetWellInputForTest();
  resetDoubleRootForTest();
  resetDrInputForTest();
  resetLineSinksForTest();
  resetLineSinkInputForTest();
  resetLsEquationsForTest();
  resetDoubletsForTest();
  resetDoubletInputForTest();
  resetDbEquationsForTest();
  resetGridPointForTest();
  resetGridStoreForTest();
  resetConLevelsForTest();
  resetGridInputForTest();
  resetSectDataForTest();
  spForceSuperblocksForTest(-1);
  resetSuperblocksForTest();
  resetSbInputForTest();
  resetSwitchForTest();
  // Also brings back ITERATE's settings in ITERCOM (200 iterations, accuracy 0.05); the iterate
  // hook after it clears just the loop's error flag and the parameters read. The families'
  // equation state has its own hooks, called beside their modules.
  resetSolverForTest();
  resetIterateForTest();
  // Covers the test family's rule alone; the coincidence marks, distance and stored points are in
  // SOLVCOM, which the solver's reset has already replaced.
  resetCoinForTest();
  resetChebApproxForTest();
  resetRootChebForTest();
  resetWaKernelForTest();
  resetWmDataForTest();  // also the manual Bessel pair
  resetWaInputForTest();
  resetWmInputForTest();
  resetWaStoreForTest();
  resetMlStoreForTest();
  resetMlApprForTest();
  resetMlGenerateForTest();
  resetMlInputForTest();
  resetMlKernelForTest();
  resetMlContribForTest();
  resetMlEquationsForTest();
  resetTraceSettingsForTest();
  resetTraceMenusForTest();
  resetTraceRunForTest();
  resetTraceCursorForTest();
  resetTraceBuffersForTest();
  resetTraceMovesForTest();
  resetTraceStepForTest();
  resetTracePathForTest();
  resetTraceFileForTest();
  resetTraceSectStateForTest();
  resetSectionForTest();
  resetTraceSectionMenuForTest();
  resetTraceReaderForTest();
  resetVardensForTest();
  resetVardensModuleForTest();
}

}  // namespace core
