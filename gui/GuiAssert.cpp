#include "gui/GuiAssert.h"

#include <cstdio>
#include <stdexcept>

#include "gui/AppContext.h"
#include "gui/pending.h"

namespace aem {

void prepareForAssert() {
  if (app().view != nullptr) app().view->PrepareForAssert();
}

void assertFailed(const char* expression, const char* function, const char* file, int line) {
  std::fprintf(stderr, "assertion `%s' failed\n%s:%d in %s()\n", expression, file, line,
               function);
  std::fflush(stderr);
  throw std::runtime_error("assertion failed");
}

}  // namespace aem
