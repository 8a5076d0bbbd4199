// Test hooks of the elements modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// dbinput: the module's settings at their start-up values.
void resetDoubletInputForTest();

// doublets: the table at its start-up contents.
void resetDoubletsForTest();

// drinput: the settings at their start-up values.
void resetDrInputForTest();

// droot: the table at its start-up contents, without touching the solver state.
void resetDoubleRootForTest();

// given: the table at its start-up contents.
void resetGivenForTest();

// gridpoint: the grid elevation not given.
void resetGridPointForTest();

// linesinks: the table at its start-up contents.
void resetLineSinksForTest();

// lsinput: the module's state at its start-up values.
void resetLineSinkInputForTest();

// sbinput: the module's first-entry and OFF flags at start-up.
void resetSbInputForTest();

// superblock: SBCOM, SBCOEF, the cover marked stale and the module flags at start-up.
void resetSuperblocksForTest();

// superposition: the superblock switch, and with it the sums, forced off (0: direct sums) or on
// (1: superblock sums); -1 gives the switch back the value it had before.
void spForceSuperblocksForTest(int mode);

// wells: the table at its start-up contents.
void resetWellsForTest();

// wlinput: the module's state at its start-up values.
void resetWellInputForTest();

}  // namespace core
