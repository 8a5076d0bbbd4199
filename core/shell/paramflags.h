// The parser's flags as the command modules test them (core/shell/tokens.h sets them): an
// unreadable value or unknown keyword (LILLEGAL), a parameter missing (LMISSING), either, and
// either or nothing to act on (LENDLINE).
#pragma once

#include "core/shell/tokens.h"

namespace core {

inline bool illegal() { return isTrue(PARSERSTATE.LILLEGAL); }
inline bool missing() { return isTrue(PARSERSTATE.LMISSING); }
inline bool paramFlagsSet() { return missing() || illegal(); }
inline bool anyParamFlag() { return paramFlagsSet() || isTrue(PARSERSTATE.LENDLINE); }

}  // namespace core
