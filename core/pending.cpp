#include "core/pending.h"

#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/units.h"
#include "core/solver/solver.h"

namespace core {

namespace {
// A command whose module is not built yet.
void notAvailable() {
  OLINE(1) = "+++COMMAND NOT AVAILABLE YET+++";
  IOLINES(3, 1);
}
}  // namespace


// pending: variable-strength area elements (core/varel/varel.cpp)

// pending: variable-strength area elements (core/varel/varel.cpp)

// pending: curvilinear elements (core/curel/curel.cpp)
int CUNUMBERALL() { return 0; }

// pending: TRACE cursor menu (core/trace/trcursor.cpp); the trace run ends on return
void TRCURSORMENU() {
  notAvailable();
}

// pending: TRACE section view, SSAV and SREA (core/trace/trsectview.cpp)
void TRINPUTSECTIONVIEW() {
  notAvailable();
}

// pending: variable-strength area elements (core/varel/varel.cpp)




}  // namespace core
