// Test hooks of the varel modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// mlappr: tables released, counts and sums 0.
void resetMlApprForTest();

// mlcontrib: examination off, storage held back.
void resetMlContribForTest();

// mlexact: the on-axis flag and the split roots back to their start-up values.
void resetMlKernelForTest();

// mlgenerate: the dilogarithm-table mark set again, generation invalid.
void resetMlGenerateForTest();

// mlinput
void resetMlInputForTest();

// mlstore: tables, settings and flags back to their start values.
void resetMlStoreForTest();

}  // namespace core
