// Test hooks of the trace modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// section
void resetSectionForTest();

// trbuffers
void resetTraceBuffersForTest();

// trdata
void resetTraceSettingsForTest();

// trfile
void resetTraceFileForTest();

// trinput: the menus' kept values back at program start.
void resetTraceMenusForTest();

// trinput
void resetTraceRunForTest();

// trinput
void resetTraceCursorForTest();

// trmoves
void resetTraceMovesForTest();

// trpath
void resetTracePathForTest();

// trread
void resetTraceReaderForTest();

// trsection
void resetTraceSectionMenuForTest();

// trstep
void resetTraceStepForTest();

// trwindows
void resetTraceSectStateForTest();

}  // namespace core
