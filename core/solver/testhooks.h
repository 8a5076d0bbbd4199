// Test hooks of the solver modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

#include "core/solver/solver.h"

namespace core {

// arequations: the recorded first point and column and the ratios at their start values.
void resetArEquationsForTest();

// cuequations
void resetCuEquationsForTest();

// cuconditions: no polygon corners kept (the reset sets the model counter back).
void resetCuConditionsForTest();

// dbequations: the family arrays cleared.
void resetDbEquationsForTest();

// iterate: the loop's own error flag cleared.
void resetIterateForTest();

// lsequations: the recorded first control point and column at their start values.
void resetLsEquationsForTest();

// mlequations: the markers and ratios at their start values.
void resetMlEquationsForTest();

// socoin: the family whose rules and descriptions the solver's test family follows in
// the check (SOFTEST: none, its points never conflict).
void soCoinTestFamilyAsForTest(SoFamily family);

// socoin: the check's own state at its start-up values.
void resetCoinForTest();

// solver: solver state back to its start-up values.
void resetSolverForTest();

}  // namespace core
