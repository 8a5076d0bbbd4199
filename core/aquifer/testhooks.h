// Test hooks of the aquifer modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// The block and the evaluator caches at their start-up contents.
void resetAqDataForTest();
void resetAqEvalCachesForTest();

// The module's state at its start-up contents.
void resetAqInputForTest();

// The tables at their start-up contents.
void resetAqMheadForTest();

// The changed flag and its count back to false and 0.
void resetArcsForTest();

// The buffer emptied.
void resetBnIntersectForTest();

// Marks and side groups at their start-up contents.
void resetBnMarksForTest();

// The store and its state at their start-up contents (side groups included).
void resetBnStoreForTest();

// The block at its start-up contents.
void resetRfDataForTest();

// Store and settings at their start-up contents.
void resetStringsForTest();

}  // namespace core
