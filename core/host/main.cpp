// orvik-core [PROJECT...]: the model core on a terminal. Each PROJECT file is loaded as the GUI
// loads a project: the host sends "switch " with the path while its loading flag is set and hands
// the full path over when the core asks for it, so the core reads the file as command lines. Then
// command lines come from standard input. Console lines go to standard output. The status is 1
// when the core could not start (no console pseudo-file in the current folder).
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/host/headless.h"

int main(int argc, char** argv) {
  host::installHeadless(true);
  host::headless().input = &std::cin;
  host::headless().inputTyped = isatty(STDIN_FILENO) != 0;
  host::headless().keepDrawing = false;
  std::vector<std::string> projects;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') projects.emplace_back(argv[i]);
  host::installProjectLoading(std::move(projects));
  const bool ran = host::runCore();
  std::fflush(stdout);
  return ran ? 0 : 1;
}
