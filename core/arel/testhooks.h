// Test hooks of the arel modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

void resetAquitardForTest();

void resetArSbForTest();

void resetArelForTest();

void resetArInputForTest();

}  // namespace core
