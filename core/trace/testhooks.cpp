/*
 * Puts the state that the trace modules keep between calls back to start-up values, mostly by
 * assigning a newly constructed object over the global. No function here calls another, so a test
 * can reset one module alone or several in whatever order suits it.
 */
#include "core/trace/testhooks.h"

#include "core/trace/module_state.h"
#include "core/trace/section.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "core/trace/trinput.h"
#include "core/trace/trmoves.h"
#include "core/trace/trpath.h"
#include "core/trace/trread.h"
#include "core/trace/trsection.h"
#include "core/trace/trstep.h"
#include "core/trace/trwindows.h"

namespace core {

void resetSectionForTest() { SECSTATE = SecState{}; }

void resetTraceBuffersForTest() {
  using namespace detail::trbuffers;
  TRBUFFERS.NPT = TRBUFFERS.NLN = TRBUFFERS.NCU = 0;
  // Counted on, not zeroed: the finder caches compare this number, and a repeated value could make
  // a result from an earlier fill look current.
  ++generation;
}

void resetTraceCursorForTest() { TRCURSOR = TrCursor{}; }

void resetTraceSettingsForTest() { TRDATA = TrData(); }

void resetTraceFileForTest() { TRWRITER = TrWriter{}; }

void resetTraceRunForTest() { TRRUN = TrRun{}; }

void resetTraceMenusForTest() {
  using namespace detail::trmenus;
  KEEP = MenuKeep{};
  // This layer number lives outside MenuKeep, so it needs its own reset.
  transportLayer = 1;
}

void resetTraceMovesForTest() {
  using namespace detail::trmoves;
  pointCache = lineCache = curveCache = FinderCache{};
  localCache = LocalCache{};
  layerCache = LayerCache{};
}

void resetTracePathForTest() {
  using namespace detail::trpath;
  g_path = PathState{};
}

void resetTraceReaderForTest() { TRREADER = TrReader{}; }

void resetTraceSectionMenuForTest() { TRSECTMENU = TrSectMenu{}; }

void resetTraceStepForTest() {
  using namespace detail::trstep;
  g_step = StepState{};
}

void resetTraceSectStateForTest() {
  TRSECTSTATE = TrSectState{};
  TRSECTSTATE.LSECTRANGE = LFALSE;
  TRSECTSTATE.LA = TRSECTSTATE.LB = 1;
}

}  // namespace core
