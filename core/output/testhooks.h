// Test hooks of the output modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// conlevels: level words and flags at start-up.
void resetConLevelsForTest();

// device: the device state at start-up.
void resetDeviceForTest();

// fiplot: recording off, no unit.
void resetFiplotForTest();

// gridinput: the fit-window flag back on.
void resetGridInputForTest();

// gridstore: coordinates at zero.
void resetGridStoreForTest();

// pens: tables, pen sets, flags and switches at start-up.
void resetPensForTest();

// plotwin: both blocks and the save slot at their start-up contents.
void resetPlotWinForTest();

// sectdata: the start-up state.
void resetSectDataForTest();

}  // namespace core
