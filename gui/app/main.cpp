// The program orvik: the view, its set-up and its event loop.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/shell/fileio.h"
#include "core/shell/units.h"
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

// SIGTERM and SIGINT end the program with no question and nothing saved. The window system's
// handler (installed with the window) brings the quit event into the loop, which the view ends
// at once; a program that has not ended a second later (a long command in the core, or a slow
// frame) ends then. The process ends by the signal, as without a handler, and every way of
// ending removes the console's files.
constexpr unsigned kEndSignalGraceSeconds = 1;

// The window system's handlers: written once by catchEndSignals, read by the handler.
struct sigaction g_windowSystemTerm {};
struct sigaction g_windowSystemInt {};

// The console's files, named in full once the set-up has made them: an end by a signal removes
// them from inside a handler (where only unlink is safe) as the core's STOP does; none once the
// program has removed them itself.
constexpr std::size_t kConsolePathBytes = 4096;
char g_consoleFiles[2][kConsolePathBytes] = {};
volatile std::sig_atomic_t g_consoleFileCount = 0;

void noteConsoleFiles() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  int count = 0;
  for (const int unit : {core::IOUNITS.LUCONIN, core::IOUNITS.LUCONOUT}) {
    const std::string_view name = core::fioNameView(unit);
    if (name.empty()) continue;
    const std::string path = ec ? std::string(name) : (folder / name).string();
    if (path.size() >= kConsolePathBytes) continue;
    std::memcpy(g_consoleFiles[count], path.c_str(), path.size() + 1);
    ++count;
  }
  g_consoleFileCount = count;
}

void removeConsoleFiles() {
  for (int i = 0; i < g_consoleFileCount; ++i) unlink(g_consoleFiles[i]);
}

// Inside the signal's own handler, where it is blocked, the process ends when the handler
// returns.
void endBySignal(int sig) {
  removeConsoleFiles();
  std::signal(sig, SIG_DFL);
  raise(sig);
}

extern "C" void onGraceEnd(int) { endBySignal(aem::app().endSignal); }

extern "C" void onEndSignal(int sig, siginfo_t* info, void* context) {
  aem::AppContext& a = aem::app();
  const struct sigaction& windowSystem = sig == SIGTERM ? g_windowSystemTerm : g_windowSystemInt;
  const bool wakes = (windowSystem.sa_flags & SA_SIGINFO) != 0
                         ? windowSystem.sa_sigaction != nullptr
                         : windowSystem.sa_handler != SIG_DFL && windowSystem.sa_handler != SIG_IGN;
  if (a.endSignal != 0 || !wakes) {  // a second signal, or no loop to wake
    endBySignal(sig);
    return;
  }
  a.endSignal = sig;
  struct sigaction ours {};
  sigaction(sig, nullptr, &ours);
  if ((windowSystem.sa_flags & SA_SIGINFO) != 0)
    windowSystem.sa_sigaction(sig, info, context);
  else
    windowSystem.sa_handler(sig);
  sigaction(sig, &ours, nullptr);  // the window system's handler may have put itself back
  std::signal(SIGALRM, onGraceEnd);
  alarm(kEndSignalGraceSeconds);
}

// Both signals wait while the window is made (the window system installs its handlers then,
// and the threads made meanwhile keep them blocked, so they reach the program's own thread).
void holdEndSignals(int how) {
  sigset_t end;
  sigemptyset(&end);
  sigaddset(&end, SIGTERM);
  sigaddset(&end, SIGINT);
  pthread_sigmask(how, &end, nullptr);
}

// After the window exists; a signal the program was started to ignore stays ignored.
void catchEndSignals() {
  struct sigaction ours {};
  ours.sa_sigaction = onEndSignal;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&ours.sa_mask);
  sigaddset(&ours.sa_mask, SIGTERM);
  sigaddset(&ours.sa_mask, SIGINT);
  for (const auto& [sig, windowSystem] :
       {std::pair{SIGTERM, &g_windowSystemTerm}, std::pair{SIGINT, &g_windowSystemInt}}) {
    sigaction(sig, nullptr, windowSystem);
    if ((windowSystem->sa_flags & SA_SIGINFO) == 0 && windowSystem->sa_handler == SIG_IGN)
      continue;
    sigaction(sig, &ours, nullptr);
  }
}

// The core could make no console pseudo-file in the current folder: it has said why on
// standard error; the window says so in a box (not when hidden) and the program ends.
[[noreturn]] void endWithoutConsole() {
  if (!aem::app().hidden) {
    std::error_code ec;
    const std::string text = "The program cannot make its console files (CONtmp1 to CONtmp9) in "
                             "the folder " + std::filesystem::current_path(ec).string() +
                             "; the cause is written on standard error.\n\n"
                             "Start the program in a folder you may write to.\n\n"
                             "Stopping program.";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

int main() {
  auto* view = new aem::OrvikView();
  aem::app().view = view;
  holdEndSignals(SIG_BLOCK);
  view->Setup();
  if (core::consoleFilesMissing()) endWithoutConsole();
  noteConsoleFiles();
  catchEndSignals();
  holdEndSignals(SIG_UNBLOCK);
  view->StartEventLoop();
  const int status = view->ExitStatus();
  delete view;
  // The console's files go with the program, as after the core's STOP.
  core::IODELCONSOLE();
  g_consoleFileCount = 0;
  if (aem::app().endSignal != 0) endBySignal(aem::app().endSignal);
  return status != 0 ? 1 : 0;
}
