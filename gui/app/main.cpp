// The program orvik: the view, its set-up and its event loop.
#include <csignal>
#include <cstdlib>
#include <exception>

#include <unistd.h>

#include "gui/app/AppContext.h"
#include "gui/app/OrvikView.h"

namespace {

// Any abort ends the process at once with status 1, without a message.
extern "C" void onAbort(int) { _exit(1); }

const bool g_abortHandler = [] {
  std::signal(SIGABRT, onAbort);
  std::set_terminate([] { _exit(1); });
  return true;
}();

}  // namespace

int main() {
  auto* view = new aem::OrvikView();
  aem::app().view = view;
  view->Setup();
  view->StartEventLoop();
  const int status = view->ExitStatus();
  delete view;
  return status != 0 ? 1 : 0;
}
