// orvik-core [PROJECT...]: the model core on a terminal. Each PROJECT file is loaded as the GUI
// loads a project: the host sends "switch " with the path while its loading flag is set and hands
// the full path over when the core asks for it, so the core reads the file as command lines. Then
// command lines come from standard input. Console lines go to standard output.
#include <cstdio>
#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "core/host/headless.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"

namespace {

std::deque<std::string> g_projects;  // project files still to load
std::string g_loadPath;              // path of the project being loaded

void installProjectLoading() {
  core::GuiCallbacks& cb = core::guiCallbacks();
  auto readLine = cb.readALine;
  cb.readALine = [readLine](int* codes, int& length) {
    host::Headless& h = host::headless();
    h.loading = false;  // the console is asked for a line: a project being loaded has been read
    if (g_projects.empty() || h.stopRequested) {
      readLine(codes, length);
      return;
    }
    g_loadPath = g_projects.front();
    g_projects.pop_front();
    const std::string command = core::projectLoadCommand(g_loadPath);
    const int n = static_cast<int>(command.size() < 80 ? command.size() : 80);
    for (int i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(command[i]);
    length = n;
    h.loading = true;
  };
  cb.passLoadPath = [] {
    std::vector<int> codes(g_loadPath.begin(), g_loadPath.end());
    for (int& c : codes) c &= 0xFF;
    core::PUTFILENAME(codes.data(), static_cast<int>(codes.size()));
  };
}

}  // namespace

int main(int argc, char** argv) {
  host::installHeadless(true);
  host::headless().input = &std::cin;
  host::headless().keepDrawing = false;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') g_projects.emplace_back(argv[i]);
  installProjectLoading();
  try {
    core::GUISETUP(1);
    core::INITGRIDSCRATCH();  // as the GUI does after set-up
    core::GUISETUP(2);
    while (!host::headless().stopRequested) core::GUISETUP(0);
  } catch (const host::EndOfInput&) {
  }
  core::IODELCONSOLE();  // however the input ended
  std::fflush(stdout);
  return 0;
}
