/*
 * Assigns whole fresh objects over the curel tables, state and input defaults, so a field added
 * later is reset too.
 */
#include "core/curel/testhooks.h"

#include <memory>

#include "core/curel/cudata.h"
#include "core/curel/cuinput.h"
#include "core/curel/module_state.h"

namespace core {

void resetCuDataForTest() {
  const std::unique_ptr<CuTables> fresh(new CuTables());
  CUDATA = *fresh;
  CUSTATE = CuState{};
}

void resetCuInputForTest() {
  using namespace detail::cuinput;
  g_defaults = CuInputDefaults{};
}

}  // namespace core
