/*
 * Plain assignment to one shared variable, so the latest gate set wins.
 */
#include "gui/storage/testhooks.h"

namespace aem {

void setInfArrayAllocationGateForTest(InfArrayAllocationGate gate) { detail::infArrayGate = gate; }

}  // namespace aem
