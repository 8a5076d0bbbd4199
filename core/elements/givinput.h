// The GIVEN command module: uniform flow of the current layer, the rain area and ponds.
#pragma once

namespace core {

// Runs the module until RETU.
void GIVEN();

}  // namespace core
