// Test hooks of the arel modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// aquitard
void resetAquitardForTest();

// arboxes
void resetArSbForTest();

// arel
void resetArelForTest();

// arinput
void resetArInputForTest();

}  // namespace core
