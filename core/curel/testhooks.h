// Test hooks of the curel modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// cudata
void resetCuDataForTest();

// cuinput
void resetCuInputForTest();

}  // namespace core
