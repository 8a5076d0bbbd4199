#include "core/testreset.h"

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqinput.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/arcs.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/refpoint.h"
#include "core/aquifer/strings.h"
#include "core/arel/aquitard.h"
#include "core/arel/arboxes.h"
#include "core/arel/arinput.h"
#include "core/arel/arel.h"
#include "core/check/check.h"
#include "core/curel/cudata.h"
#include "core/curel/cuinput.h"
#include "core/elements/dbinput.h"
#include "core/elements/doublets.h"
#include "core/elements/drinput.h"
#include "core/elements/droot.h"
#include "core/elements/given.h"
#include "core/elements/gridpoint.h"
#include "core/elements/linesinks.h"
#include "core/elements/lsinput.h"
#include "core/elements/sbinput.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinput.h"
#include "core/output/conlevels.h"
#include "core/numerics/chebls.h"
#include "core/numerics/rootcheb.h"
#include "core/output/device.h"
#include "core/output/fiplot.h"
#include "core/output/gridinput.h"
#include "core/output/gridstore.h"
#include "core/output/map.h"
#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/linebuf.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelcounter.h"
#include "core/shell/modelstate.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "core/solver/arequations.h"
#include "core/solver/dbequations.h"
#include "core/solver/iterate.h"
#include "core/solver/lsequations.h"
#include "core/solver/mlequations.h"
#include "core/solver/socoin.h"
#include "core/solver/solver.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trinput.h"
#include "core/trace/trfile.h"
#include "core/trace/trmoves.h"
#include "core/trace/trpath.h"
#include "core/trace/trstep.h"
#include "core/trace/trwindows.h"
#include "core/trace/section.h"
#include "core/trace/trread.h"
#include "core/trace/trsection.h"
#include "core/trace/vardens.h"
#include "core/trace/vdinput.h"
#include "core/warel/bessel.h"
#include "core/warel/wastore.h"
#include "core/warel/wmdata.h"
#include "core/warel/wainput.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlexact.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinput.h"
#include "core/varel/mlstore.h"

namespace core {

// Each module with state adds its reset here.
void resetCoreForTest() {
  resetUnitsForTest();  // also the temporary-unit pool
  resetBinRecordForTest();
  LINEBUF = LineBuf{};
  PARSERSTATE = ParserState{};
  MODELSTATE = ModelState{};
  resetEntryForTest();
  resetAquitardForTest();
  resetCheckForTest();
  resetArelForTest();
  resetArSbForTest();
  resetArInputForTest();
  resetArEquationsForTest();
  resetMainForTest();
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
  resetSolverForTest();
  resetIterateForTest();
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
