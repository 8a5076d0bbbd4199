// The TRACE command module: the step-factor menu (SET) and the transport menu (TRAN).
#pragma once

#include "core/shell/text.h"

namespace core {

// Step lengths, factors, markers, end conditions, direction and point listing. Returns on RETU
// once MAXSTEP > MINSTEP.
void TRSETFACTORS();
// Retardation per layer and per separating boundary, initial concentration and decay.
void TRTRANSPORT();
// The direction switch: old receives the current one, new is stored.
void TRSETDIRECTION(LOGICAL newDirection, LOGICAL& oldDirection);

// The menus' kept values back at program start.
void resetTraceMenusForTest();

}  // namespace core
