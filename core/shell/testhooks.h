// Test hooks of the shell modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

#include <cstdint>
#include <vector>

namespace core {

// binrec: both streams idle and empty.
void resetBinRecordForTest();

// binrec: while set, every 32-bit integer item written to the main stream appends the file
// offsets of its two words (records framed as the file layer writes them); nullptr stops it.
void traceIntegersForTest(std::vector<std::int64_t>* offsets);
// binrec: the same for every 64-bit real item (four words each; a complex value is two reals).
void traceRealsForTest(std::vector<std::int64_t>* offsets);

// entry: work arrays and MAXGRID back to their start-up state.
void resetEntryForTest();

// lines: no line held back, the last line not typed.
void resetLinesForTest();

// mainloop
void resetMainForTest();

// modelcounter: the counter at its start value.
void resetModelCounterForTest();

// switch
void resetSwitchForTest();

// units: restores the unit table and settings to their start-up contents.
void resetUnitsForTest();

}  // namespace core
