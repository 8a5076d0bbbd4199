// Test hooks of the variable-density modules: put their state back to its start-up values. Only
// the test programs link them (library orvik_testhooks); the product holds none.
#pragma once

namespace core {

// vardens
void resetVardensForTest();

// vdinput
void resetVardensModuleForTest();

}  // namespace core
