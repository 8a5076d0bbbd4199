// Test hooks of the elements modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// The module's settings at their start-up values.
void resetDoubletInputForTest();

// The table at its start-up contents.
void resetDoubletsForTest();

// The settings at their start-up values.
void resetDrInputForTest();

// The table at its start-up contents, without touching the solver state.
void resetDoubleRootForTest();

// The table at its start-up contents.
void resetGivenForTest();

// The grid elevation not given.
void resetGridPointForTest();

// The table at its start-up contents.
void resetLineSinksForTest();

// The module's state at its start-up values.
void resetLineSinkInputForTest();

// The module's first-entry and OFF flags at start-up.
void resetSbInputForTest();

// SBCOM, SBCOEF and the module flags at start-up.
void resetSuperblocksForTest();

// The superblock switch, and with it the sums, forced off (0: direct sums) or on (1: superblock
// sums); -1 gives the switch back the value it had before.
void spForceSuperblocksForTest(int mode);

// The table at its start-up contents.
void resetWellsForTest();

// The module's state at its start-up values.
void resetWellInputForTest();

}  // namespace core
