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
// A Bessel well on the boundary buffer, in the current layer, stored as the module stored one
// before it refused them (a boundary of two corners encloses no area), then the set-up: the check
// report's pieces still need one.
void wmStoreWellForTest(double x, double y, float q, float radius);

}  // namespace core
