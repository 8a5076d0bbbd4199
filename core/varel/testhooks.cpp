/*
 * Restores the start-up state of the varel modules, one function per module, by assigning fresh
 * default objects or, for large tables, by filling or rebuilding them in place.
 */
#include "core/varel/testhooks.h"

#include <algorithm>
#include <memory>

#include "core/numerics/cmap.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlexact.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinput.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlstore.h"
#include "core/varel/module_state.h"

namespace core {

void resetMlInputForTest() {
  using namespace detail::mladdentry;
  g_firstCall = true;
  MLMODULE = MlModuleState{};
}

void resetMlApprForTest() {
  using namespace detail::mlappr;
  int status = 0;
  releaseAll(status);
  MlApprData& t = MLAPPR;
  t.fillA = t.fillB = t.fillF = 0;
  t.lenA = t.lenB = t.lenF = 0;
  // The ranges span each array whole, whatever its fill count was, so no entry from an earlier run
  // survives.
  std::fill(std::begin(t.SINKCOEF), std::end(t.SINKCOEF), 0.0);
  std::fill(std::begin(t.workA), std::end(t.workA), cdouble(0.0));
  std::fill(std::begin(t.workB), std::end(t.workB), cdouble(0.0));
  std::fill(std::begin(t.workF), std::end(t.workF), cdouble(0.0));
  std::fill(std::begin(t.contA), std::end(t.contA), cdouble(0.0));
  std::fill(std::begin(t.contB), std::end(t.contB), cdouble(0.0));
  std::fill(std::begin(t.contF), std::end(t.contF), cdouble(0.0));
}

void resetMlContribForTest() {
  using namespace detail::mlcontrib;
  g_exam = {};
  mlHoldStorage();
}

void resetMlKernelForTest() { MLKERNEL = MlKernelState{}; }

void resetMlGenerateForTest() {
  using namespace detail::mlgenerate;
  g_dilogMark = true;
  // Cleared so that mlGenerationValid, which reads this flag, no longer vouches for a generation
  // made before the reset.
  g_valid = false;
}

void resetMlStoreForTest() {
  // Built in place: the tables are too large for a temporary on the stack.
  std::construct_at(&MLDATA);
  // construct_at runs no destructor on the object it replaces, so a member that came to own memory
  // would leak here.
  std::construct_at(&MLSTOR);
  MLSET = MlSettings{};
  MLFLAGS = MlFlags{};
  mlForgetInContour();
}

}  // namespace core
