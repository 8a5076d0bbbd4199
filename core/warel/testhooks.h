// Test hooks of the warel modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// bessel: the automatic pair and the kernel settings as at program start.
void resetWaKernelForTest();

// wainput: the modules' own state as at program start.
void resetWaInputForTest();
void resetWmInputForTest();

// wastore: the next allocation attempt fails; and the store as at program start.
void waFailNextAllocationForTest();
void resetWaStoreForTest();

// wmdata: the block as at program start.
void resetWmDataForTest();

}  // namespace core
