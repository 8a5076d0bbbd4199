/*
 * Counts calls of the listed wrappers by including support/core_calls.def twice, with RECORDED
 * first filling the table of names and then defining a recorder for each. A recorder adds to the
 * count and passes its arguments on to the real wrapper. The counts are shared by the whole
 * program, so a test resets them before the calls it wants counted.
 */
#include "support/core_calls.h"

#include <gtest/gtest.h>

#include <complex>
#include <map>
#include <string>

#include "gui/bridge/CoreRoutines.h"

namespace aem {
namespace {

std::map<std::string, int, std::less<>>& calls() {
  // Built on first use, so even a call made during static initialisation finds the table ready.
  static std::map<std::string, int, std::less<>> c = [] {
    std::map<std::string, int, std::less<>> listed;
#define RECORDED(linkName, result, wrapper, parameters, arguments) listed[#wrapper] = 0;
#include "support/core_calls.def"
#undef RECORDED
    return listed;
  }();
  return c;
}

void record(const char* wrapper) { ++calls()[wrapper]; }

}  // namespace

int coreCalls(std::string_view wrapper) {
  const auto it = calls().find(wrapper);
  if (it == calls().end()) {
    ADD_FAILURE() << wrapper << " is not recorded (support/core_calls.def)";
    return -1;
  }
  return it->second;
}

void resetCoreCalls() {
  // Sets zeros instead of clearing, because the keys also say which names are listed.
  for (auto& entry : calls()) entry.second = 0;
}

}  // namespace aem

// The linker sends every call of a listed wrapper to its recorder, which calls the wrapper.
#define RECORDED(linkName, result, wrapper, parameters, arguments)     \
  result real_##wrapper parameters __asm__("__real_" linkName);        \
  result wrap_##wrapper parameters __asm__("__wrap_" linkName);        \
  result wrap_##wrapper parameters {                                   \
    aem::record(#wrapper);                                             \
    return real_##wrapper arguments;                                   \
  }
#include "support/core_calls.def"
#undef RECORDED
