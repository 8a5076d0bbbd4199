// GUI assertions: the view prepares for the report (stops an input recording) and, when the
// condition still fails, the engine's assertion reports the expression, function, file and line
// and ends the program by throwing std::runtime_error("assertion failed").
#pragma once

#include "sre/Log.h"

namespace aem {

// Before every report: the view's preparation, when there is a view.
void prepareForAssert();

}  // namespace aem

#define AEM_ASSERT(expr)          \
  do {                            \
    if (!(expr)) {                \
      ::aem::prepareForAssert();  \
      SRE_ASSERT(expr);           \
    }                             \
  } while (false)
