// Test hooks of the output modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// Level words and flags at start-up.
void resetConLevelsForTest();

// The device state at start-up.
void resetDeviceForTest();

// Recording off, no unit.
void resetFiplotForTest();

// The fit-window flag back on.
void resetGridInputForTest();

// Coordinates at zero.
void resetGridStoreForTest();

// Tables, pen sets, flags and switches at start-up.
void resetPensForTest();

// Both blocks and the save slot at their start-up contents.
void resetPlotWinForTest();

// The start-up state.
void resetSectDataForTest();

}  // namespace core
