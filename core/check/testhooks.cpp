/*
 * Puts the state that the check modules keep for a whole run back to its start-up values, so that
 * one test does not see what another left behind. Each hook overwrites the state of a single
 * module, mostly by assigning a freshly built struct, and resetCheckForTest runs them all.
 */
#include "core/check/testhooks.h"

#include "core/check/check.h"
#include "core/check/mlcheck.h"
#include "core/check/module_state.h"

namespace core {

void resetArCheckForTest() {
  using namespace detail::archeck;
  // A new ArCheckState takes its values from the member initialisers in module_state.h, so a field
  // added there with an initialiser is reset without a change here.
  g = ArCheckState{};
}

void resetAtCheckForTest() {
  using namespace detail::atcheck;
  g = AtCheckState{};
}

void resetBnCheckForTest() {
  using namespace detail::bncheck;
  g = BnCheckState{};
}

void resetCheckInputForTest() {
  using namespace detail::check;
  g = CheckInputState{};
}

// A check that gains state of its own needs its hook added to this list. The order is free, as no
// two hooks write the same variable.
void resetCheckForTest() {
  using namespace detail::check;
  resetCheckInputForTest();
  resetBnCheckForTest();
  resetSbCheckForTest();
  resetStrCheckForTest();
  resetWlCheckForTest();
  resetLsCheckForTest();
  resetDbCheckForTest();
  resetDrCheckForTest();
  resetAtCheckForTest();
  resetWaCheckForTest();
  resetWmCheckForTest();
  resetArCheckForTest();
  resetMlCheckForTest();
  resetVdCheckForTest();
  resetCuCheckForTest();
  resetCuCheckModForTest();
  resetTrCheckForTest();
}

void resetCuCheckForTest() {
  using namespace detail::cucheck;
  g_restricted = false;
}

void resetCuCheckModForTest() {
  using namespace detail::cucheckmod;
  g = CuCheckState{};
}

void resetDbCheckForTest() {
  using namespace detail::dbcheck;
  g = DbCheckState{};
}

void resetDrCheckForTest() {
  using namespace detail::drcheck;
  g = DrCheckState{};
}

void resetLsCheckForTest() {
  using namespace detail::lscheck;
  g = LsCheckState{};
}

// Two globals are involved: the check's own values, and the leaky-strip data that PARA fills.
void resetMlCheckForTest() {
  MLCHECKSTATE = MlCheckState{};
  MLSTRIPDATA = MlStripData{};
}

void resetSbCheckForTest() {
  using namespace detail::sbcheck;
  g = SbCheckState{};
}

void resetStrCheckForTest() {
  using namespace detail::strcheck;
  // A bare flag has no struct to rebuild, so this value must match the initialiser in
  // strcheck.cpp. The string range itself lives in STRSTATE and is not touched.
  g_set = false;
}

void resetTrCheckForTest() {
  using namespace detail::trcheck;
  g_x = g_y = g_z = 0.0f;
}

void resetVdCheckForTest() {
  using namespace detail::vdcheck;
  g = VdCheckState{};
}

void resetWaCheckForTest() {
  using namespace detail::wacheck;
  g = WaCheckState{};
}

void resetWlCheckForTest() {
  using namespace detail::wlcheck;
  g = WlCheckState{};
}

void resetWmCheckForTest() {
  using namespace detail::wmcheck;
  g = WmCheckState{};
}

}  // namespace core
