// The program orvik as a process: hidden, playing an events file that ends the program; in a
// window, ended by a signal.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/event_script.h"
#include "gui/harness/view_harness.h"

namespace {

// Waits for the child until the guard's time is up, then kills it; whether it ended by itself.
bool endedWithin(pid_t child, std::chrono::steady_clock::time_point until, int& status) {
  bool ended = false;
  while (!(ended = waitpid(child, &status, WNOHANG) == child) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  return ended;
}

}  // namespace

TEST_F(ViewHarness, HiddenProgramPlaysItsEventsAndEndsWithShiftBackspace) {
  std::ofstream("settings.json") << R"({"hidden": true, "play events file": "events.txt"})";
  EventScript().pause(20).key(SDLK_F2).pause(5).key(SDLK_BACKSPACE, KMOD_LSHIFT).pause(5)
      .write("events.txt");
  const int status = std::system(ORVIK_PROGRAM " > out.txt 2> err.txt");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream out("out.txt");
  const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("  ... hidden: true"), std::string::npos) << text;
  std::ifstream err("err.txt");
  const std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(errors.find("Stopping program with Backpace + Shift"), std::string::npos) << errors;
}

// Hidden playback on a machine without sound (SDL_AUDIODRIVER unset, no sound device): a quit
// event ends the program with status 0. A run still going after 10 s is killed and fails.
TEST_F(ViewHarness, HiddenPlaybackEndsWithoutASoundDriver) {
  constexpr auto kGuard = std::chrono::seconds(10);
  std::ofstream("settings.json") << R"({"hidden": true, "play events file": "events.txt"})";
  EventScript().quit().write("events.txt");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (freopen("out.txt", "w", stdout) == nullptr || freopen("err.txt", "w", stderr) == nullptr)
      _exit(126);
    unsetenv("SDL_AUDIODRIVER");
    execl(ORVIK_PROGRAM, ORVIK_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  const bool ended = endedWithin(child, std::chrono::steady_clock::now() + kGuard, status);
  std::ifstream err("err.txt");
  const std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(ended) << "still running after " << kGuard.count() << " s\n" << errors;
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
}

// Hidden playback places the pointer by the played mouse events alone (a hidden window has no
// pointer of the system's): Project > Exit clicked ends the program with status 0; events that
// run out without an exit end it with status 1 instead of leaving it idle. A run still going
// after 30 s is killed and fails.
TEST_F(ViewHarness, HiddenPlaybackEndsWhenItsEventsDo) {
  constexpr auto kGuard = std::chrono::seconds(30);
  struct Case {
    const char* name;
    EventScript events;
    int status;
    const char* said;  // on standard error, or nullptr
  };
  const Case cases[] = {
      {"Project > Exit clicked",
       EventScript().pause(20).move(35, 10).pause(3).click(35, 10).pause(10).move(24, 161)
           .pause(3).click(24, 161).pause(40),
       0, nullptr},
      {"Project menu left open", EventScript().pause(20).click(35, 10).pause(10), 1,
       "Event playback is complete without an exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("settings.json") << R"({"hidden": true, "play events file": "events.txt"})";
    c.events.write("events.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (freopen("out.txt", "w", stdout) == nullptr || freopen("err.txt", "w", stderr) == nullptr)
        _exit(126);
      execl(ORVIK_PROGRAM, ORVIK_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    const bool ended = endedWithin(child, std::chrono::steady_clock::now() + kGuard, status);
    std::ifstream err("err.txt");
    const std::string errors((std::istreambuf_iterator<char>(err)),
                             std::istreambuf_iterator<char>());
    ASSERT_TRUE(ended) << "still running after " << kGuard.count() << " s\n" << errors;
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << errors;
    if (c.said != nullptr) {
      EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    }
  }
}

TEST_F(ViewHarness, ProgramEndsWithStatusOneOnABadSettingsFile) {
  std::ofstream("settings.json") << "[1, 2]";
  const int status = std::system(ORVIK_PROGRAM " > out.txt 2> err.txt");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err("err.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Error reading 'settings.json' file, error below:"), std::string::npos);
}

// SIGTERM and SIGINT end the program in its window without the exit question: nothing is
// written, the console's files go, and the process ends by the signal. Without the window
// system's handlers (SDL_NO_SIGNAL_HANDLERS) the program's own handler ends it at once. A run
// the signal does not end is killed by the guard and fails.
TEST_F(ViewHarness, EndSignalsEndTheWindowWithoutAQuestion) {
  constexpr auto kGuard = std::chrono::seconds(60);
  const std::string model = "well\ngive\n0 50 10 0.3 [W1]\nretu\nswitch\n  end\n";
  struct Case {
    int sig;
    bool windowSystemHandlers;
  };
  for (const Case c : {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGTERM, false}}) {
    const int sig = c.sig;
    SCOPED_TRACE(std::string(strsignal(sig)) +
                 (c.windowSystemHandlers ? "" : ", no window system handlers"));
    const std::filesystem::path dir = std::filesystem::current_path() /
        (std::to_string(sig) + (c.windowSystemHandlers ? "" : "-own"));
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    std::ofstream("model.dat") << model;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (freopen("out.txt", "w", stdout) == nullptr || freopen("err.txt", "w", stderr) == nullptr)
        _exit(126);
      // As a shell starts it in the foreground, whatever the test's own start was.
      std::signal(SIGTERM, SIG_DFL);
      std::signal(SIGINT, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (!c.windowSystemHandlers) setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
      execl(ORVIK_PROGRAM, ORVIK_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto text = [](const char* name) {
      std::ifstream in(name);
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Sent once the set-up has made the console's files: it lands in the rest of the start
    // (held until the window is made) or in the running loop, and under load possibly while
    // frames are slow, when the grace's end removes the files.
    const auto until = std::chrono::steady_clock::now() + kGuard;
    int status = 0;
    bool exited = false;
    while (!(exited = waitpid(child, &status, WNOHANG) == child) &&
           !(std::filesystem::exists("CONtmp1") && std::filesystem::exists("CONtmp2")) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(exited) << status << "\n" << text("err.txt");
    kill(child, sig);
    const bool ended = endedWithin(child, until, status);
    EXPECT_TRUE(ended) << "still running after the signal\n" << text("out.txt");
    EXPECT_TRUE(ended && WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(text("model.dat"), model);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // The core's scratch file of its start, and nothing else: the console's files go with the
    // program, however it ends.
    EXPECT_EQ(files,
              (std::vector<std::string>{"err.txt", "model.dat", "ordflt.ra", "out.txt"}));
    std::filesystem::current_path(dir.parent_path());
  }
}
