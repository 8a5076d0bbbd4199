// Test hooks of the solver modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

#include "core/solver/solver.h"

namespace core {

// The recorded first point and column and the ratios at their start values.
void resetArEquationsForTest();

void resetCuEquationsForTest();

// The family arrays and the carried deviation cleared.
void resetDbEquationsForTest();

// The loop's own error flag cleared.
void resetIterateForTest();

// The recorded first control point and column at their start values.
void resetLsEquationsForTest();

// The markers and ratios at their start values.
void resetMlEquationsForTest();

// The family whose rules and descriptions the solver's test family follows in
// the check (SOFTEST: none, its points never conflict).
void soCoinTestFamilyAsForTest(SoFamily family);

// The check's own state at its start-up values.
void resetCoinForTest();

// Solver state back to its start-up values.
void resetSolverForTest();

}  // namespace core
