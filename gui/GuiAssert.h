// GUI assertions: the view prepares for the report (stops an input recording) and, when the
// condition still fails, the report names the expression, function, file and line and ends the
// program by throwing std::runtime_error("assertion failed").
#pragma once

namespace aem {

// Before every report: the view's preparation, when there is a view.
void prepareForAssert();
[[noreturn]] void assertFailed(const char* expression, const char* function, const char* file,
                               int line);

}  // namespace aem

#define AEM_ASSERT(expr)                                          \
  do {                                                            \
    if (!(expr)) {                                                \
      ::aem::prepareForAssert();                                  \
      if (!(expr)) ::aem::assertFailed(#expr, __func__, __FILE__, __LINE__); \
    }                                                             \
  } while (false)
