// Test hooks of the warel modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// The automatic pair and the kernel settings as at program start.
void resetWaKernelForTest();

// The modules' own state as at program start.
void resetWaInputForTest();
void resetWmInputForTest();

// The next allocation attempt fails; and the store as at program start.
void waFailNextAllocationForTest();
void resetWaStoreForTest();

// The block as at program start.
void resetWmDataForTest();

}  // namespace core
