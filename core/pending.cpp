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

// check submodules
// pending: VAREL check (core/check/mlcheck.cpp)
void VARELCHECK() {
  notAvailable();
}

// check summaries and control-point reports
// pending: VAREL check (core/check/mlcheck.cpp)
void MLCHECKSUMMARY() {}
// pending: VAREL check (core/check/mlcheck.cpp)
void MLCHECKCONTROL(int) {}

// pending: VAREL ELEMENT module (core/varel/mlinput.cpp)
void MLINPUT(double* work1, int maxeq, double* work2, int nwork2) {
  (void)work1; (void)maxeq; (void)work2; (void)nwork2; notAvailable();
}

// pending: variable-strength area elements (core/varel/varel.cpp)




}  // namespace core
