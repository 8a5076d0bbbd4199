// orvik-core: the model core on a terminal. Command lines come from standard input; console
// lines go to standard output.
#include <cstdio>
#include <iostream>

#include "core/host/headless.h"
#include "core/shell/entry.h"

int main() {
  host::installHeadless(true);
  host::headless().input = &std::cin;
  try {
    core::GUISETUP(1);
    core::GUISETUP(2);
    while (!host::headless().stopRequested) core::GUISETUP(0);
  } catch (const host::EndOfInput&) {
  }
  std::fflush(stdout);
  return 0;
}
