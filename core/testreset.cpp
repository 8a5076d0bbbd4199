#include "core/testreset.h"

#include "core/output/device.h"
#include "core/output/fiplot.h"
#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/shell/binrec.h"
#include "core/shell/linebuf.h"
#include "core/shell/modelstate.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"

namespace core {

// Each module with state adds its reset here.
void resetCoreForTest() {
  resetUnitsForTest();  // also the temporary-unit pool
  resetBinRecordForTest();
  LINEBUF = LineBuf{};
  PARSERSTATE = ParserState{};
  MODELSTATE = ModelState{};
  resetPlotWinForTest();
  resetDeviceForTest();
  resetPensForTest();
  resetFiplotForTest();
}

}  // namespace core
