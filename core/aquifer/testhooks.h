// Test hooks of the aquifer modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// aqdata: the block and the evaluator caches at their start-up contents.
void resetAqDataForTest();
void resetAqEvalCachesForTest();

// aqinput: the module's state at its start-up contents.
void resetAqInputForTest();

// aqmhead: the tables at their start-up contents.
void resetAqMheadForTest();

// arcs: the changed flag and its count back to false and 0.
void resetArcsForTest();

// bnintersect: the buffer emptied.
void resetBnIntersectForTest();

// bnmarks: marks and side groups at their start-up contents.
void resetBnMarksForTest();

// bnstore: the store and its state at their start-up contents (side groups included).
void resetBnStoreForTest();

// refpoint: the block at its start-up contents.
void resetRfDataForTest();

// strings: store and settings at their start-up contents.
void resetStringsForTest();

}  // namespace core
