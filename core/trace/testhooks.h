// Test hooks of the trace modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

void resetSectionForTest();

void resetTraceBuffersForTest();

void resetTraceSettingsForTest();

void resetTraceFileForTest();

void resetTraceMenusForTest();

void resetTraceRunForTest();

void resetTraceCursorForTest();

void resetTraceMovesForTest();

void resetTracePathForTest();

void resetTraceReaderForTest();

void resetTraceSectionMenuForTest();

void resetTraceStepForTest();

void resetTraceSectStateForTest();

void resetVardensForTest();

void resetVardensModuleForTest();

}  // namespace core
