// Command scripts of the benchmarks: numbers written into a line, and the core's main loop on
// the lines until they are used up.
#pragma once

#include <cstdio>
#include <deque>
#include <initializer_list>
#include <string>

#include "core/host/headless.h"
#include "core/shell/mainloop.h"

namespace bench {

inline std::string numbers(std::initializer_list<double> values) {
  std::string line;
  char b[32];
  for (double v : values) {
    std::snprintf(b, sizeof b, "%.10g ", v);
    line += b;
  }
  return line;
}

inline void run(std::deque<std::string> lines) {
  host::headless().script = std::move(lines);
  try {
    core::MAIN();
  } catch (const host::EndOfInput&) {
  }
}

}  // namespace bench
