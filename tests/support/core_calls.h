// Calls of chosen core entry wrappers (listed in support/core_calls.def), recorded at link time:
// a test program built with orvik_record_core_calls (tests/CMakeLists.txt) links each listed
// wrapper through a recorder here, so the program holds no counter. For checks that a call did
// not happen, or of queries whose only effect is their answer; effects are checked elsewhere.
#pragma once

#include <string_view>

namespace aem {

// Calls of the listed wrapper since the last reset; an unlisted name fails the test.
int coreCalls(std::string_view wrapper);
void resetCoreCalls();

}  // namespace aem
