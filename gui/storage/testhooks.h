// Test hooks of the storages: linked into the test programs only (library
// orvik_storage_testhooks); the product holds none.
#pragma once

#include "gui/storage/infarray.h"

namespace aem {

// Installs the gate every InfArray growth asks first; nullptr removes it.
void setInfArrayAllocationGateForTest(InfArrayAllocationGate gate);

}  // namespace aem
