/*
 * Overwrites the shared point store, its state flags and the command module's state with freshly
 * built values.
 */
#include "core/vardens/testhooks.h"

#include "core/vardens/module_state.h"
#include "core/vardens/vardens.h"

namespace core {

void resetVardensForTest() {
  VDDATA = VdData();
  VDSTATE = VdState{LFALSE, 0, {}, LFALSE, LFALSE, -1};
}

void resetVardensModuleForTest() {
  using namespace detail::vdinput;
  g_vd = VdModule{};
}

}  // namespace core
