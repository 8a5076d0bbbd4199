// Test hooks of the numerics modules: put their state back to its start-up values, or steer a
// path a test cannot reach otherwise. Only the test programs link them (library
// orvik_testhooks); the product holds none.
#pragma once

namespace core {

// chebls: forgets the stored inverse and its key.
void resetChebApproxForTest();

// matsolve: the vector width of the elimination (1, 2, 4 or 8 doubles; 0 the widest the machine
// has, the default). Every width gives the same values; tests compare them.
void matsolveForceWidthForTest(int width);
// matsolve: the most rows that wait before they are taken into the store (1..16; 0 the default,
// 16), for systems opened after the call.
void matsolveForceBlockForTest(int rows);

// rootcheb: forgets the kept start value and empties the buffer.
void resetRootChebForTest();

}  // namespace core
