// The ITERATE loop: repeats the solve until every family's iterated conditions are met within
// the required accuracy or the iteration limit is reached.
#pragma once

#include "core/shell/text.h"

namespace core {

// With iterflag (SOLV) at most 3 iterations at the accuracy in force; otherwise the accuracy
// and the maximum number of iterations are read from the command line (tokens 2 and 3) or, when
// token 2 is absent, from a reply line. A negative maximum means no limit; 0 runs one iteration.
// An accuracy below kSmallestIterAccuracy is raised to it with a message, and an iteration whose
// solution stops converging ends with a message after kStallIterations iterations.
void ITERATE(LOGICAL iterflag);
// Accuracy 0.05, iteration number 0, at most kDefaultMaxIterations iterations.
void SOITERDEF();

}  // namespace core
