// Test hooks of the check modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// check: every check's own values at their start-up contents.
void resetCheckForTest();
void resetCheckInputForTest();
void resetBnCheckForTest();
void resetSbCheckForTest();
void resetCuCheckForTest();
void resetCuCheckModForTest();
void resetTrCheckForTest();
void resetStrCheckForTest();
void resetWlCheckForTest();
void resetLsCheckForTest();
void resetDbCheckForTest();
void resetDrCheckForTest();
void resetAtCheckForTest();
void resetWaCheckForTest();
void resetWmCheckForTest();
void resetArCheckForTest();
void resetVdCheckForTest();

// mlcheck: the check's values at their start-up contents.
void resetMlCheckForTest();

}  // namespace core
