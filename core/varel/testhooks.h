// Test hooks of the varel modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// Tables released, counts and sums 0.
void resetMlApprForTest();

// Examination off, storage held back.
void resetMlContribForTest();

// The on-axis flag and the split roots back to their start-up values.
void resetMlKernelForTest();

// The dilogarithm-table mark set again, generation invalid.
void resetMlGenerateForTest();

void resetMlInputForTest();

// Tables, settings and flags back to their start values.
void resetMlStoreForTest();

}  // namespace core
