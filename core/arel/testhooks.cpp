/*
 * Returns the globals and private tables of the arel modules to start-up values, through four
 * independent functions.
 */
#include "core/arel/testhooks.h"

#include "core/arel/aquitard.h"
#include "core/arel/arboxes.h"
#include "core/arel/arel.h"
#include "core/arel/arinput.h"
#include "core/arel/module_state.h"

namespace core {

void resetAquitardForTest() {
  using namespace detail::aquitard;
  ATDATA.ATTOL = 0.0;
  clearTables();
  ATDATA.ATCHANGED = LFALSE;
  ATDATA.ATCHANGEDN = 0;
  ATSWITCH = AtSwitches{};
}

void resetArSbForTest() {
  static const ArSbData fresh{};
  ARSBDATA = fresh;
}

void resetArelForTest() {
  using namespace detail::arel;
  // Overwriting bytes is defined for trivially copyable types alone, so a member that breaks this
  // stops the build here.
  static_assert(std::is_trivially_copyable_v<ArData>);
  std::memset(static_cast<void*>(&ARDATA), 0, sizeof ARDATA);  // every start value is 0
  ARSET = ArSettings{};
  clearTable();
}

void resetArInputForTest() { ARINDEF = ArInputDefaults{}; }

}  // namespace core
