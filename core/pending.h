// Routines that later parts of the core own but that earlier code already calls. Each does only
// what keeps the program sound until the real routine exists; its comment names its future home.
// Whoever builds a routine moves its declaration to the module header and deletes it here.
#pragma once

#include "core/shell/text.h"

namespace core {

// pending: grid store (core/output/gridstore.cpp)
void GRSETKIND(int kind);
// pending: cross-section state (core/trace/section.cpp)
void SECSETDEFAULTS();
// pending: core entry routines (core/shell/entry.cpp)
void GUISETUP(int mode);
// pending: SWITCH module (core/shell/switch.cpp)
void SWITCHCONSOLE();

}  // namespace core
