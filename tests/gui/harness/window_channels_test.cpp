// The program orvik as a process and its channel files: a folder where the core can make no
// console file ends it with the core's message; a report sent to a file is on disk while the
// window runs and stays there when the window is ended by a signal.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "gui/harness/view_harness.h"

namespace {

std::string readText(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program in the working directory, its output in out.txt and err.txt.
pid_t startProgram() {
  const pid_t child = fork();
  if (child == 0) {
    if (freopen("out.txt", "w", stdout) == nullptr || freopen("err.txt", "w", stderr) == nullptr)
      _exit(126);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl(ORVIK_PROGRAM, ORVIK_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Waits for the program to end, at most the guard; killed after it. Whether it ended.
bool waitForEnd(pid_t child, int& status, std::chrono::seconds guard) {
  const auto until = std::chrono::steady_clock::now() + guard;
  while (waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() > until) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

const std::string kModel =
    "aqui\nperm 10\nthic 20\nbase 0\nretu\nrefe\n1000 0 20\nretu\nwell\ngive\n30 30 20 0.5\n"
    "retu\nsolv\n";
// The head at (50, 50); its value is the window's (its first aquifer is the window's own).
const std::string kHeadLine = "  1  5.00000E+01  5.00000E+01  ";

}  // namespace

// Folders named CONtmp1..CONtmp9: the core says so once on standard error and the program ends
// with status 1 within seconds (hidden, so without its box).
TEST_F(ViewHarness, ProgramEndsWhereNoConsoleFileCanBeMade) {
  for (char d = '1'; d <= '9'; ++d) std::filesystem::create_directory(std::string("CONtmp") + d);
  std::ofstream("settings.json") << R"({"hidden": true, "play events file": "events.txt"})";
  EventScript().pause(5).key(SDLK_BACKSPACE, KMOD_LSHIFT).write("events.txt");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = startProgram();
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_TRUE(waitForEnd(child, status, std::chrono::seconds(60))) << readText("err.txt");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = readText("err.txt");
  const std::string message = "+++CANNOT MAKE A CONSOLE FILE (CONtmp1 TO CONtmp9) IN THE FOLDER ";
  ASSERT_NE(err.find(message), std::string::npos) << err;
  EXPECT_EQ(err.find(message), err.rfind(message)) << err;
  EXPECT_NE(err.find("CONtmp9 is a folder"), std::string::npos) << err;
}

// OUTPUT on a file when the window is ended by SIGTERM: the report of the last command is in the
// file, there while the window waits and after the end.
TEST_F(ViewHarness, WindowEndedBySignalLeavesTheOutputFileComplete) {
  std::ofstream("Initaem.dat") << kModel + "switch\noutp h.txt\nretu\nchec\nhead 50 50\nretu\n";
  const pid_t child = startProgram();
  ASSERT_GT(child, 0);
  bool written = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(written = readText("h.txt").find(kHeadLine) != std::string::npos) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(written) << readText("h.txt") << readText("err.txt");
  kill(child, SIGTERM);
  int status = 0;
  EXPECT_TRUE(waitForEnd(child, status, std::chrono::seconds(60)));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_NE(readText("h.txt").find(kHeadLine), std::string::npos) << readText("h.txt");
}

// A typed line that runs past column 80 is refused as the core refuses it from any input: no
// file under the cut name, the core's message in the console, no box about a cut.
TEST_F(ViewHarness, AnOutputNamePastTheLineIsRefusedWhole) {
  start();
  step(3);
  std::string box;
  recordMessage("Error", box);
  okWhenShown("Error");
  typeLines({"swit", "outp report_" + std::string(90, 'y') + ".txt", "retu"});
  step(5);
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind("report_", 0), std::string::npos)
        << entry.path();
  int refusals = 0;
  for (const std::string& line : consoleLog())
    if (line.find("+++LINE REFUSED: TEXT RUNS TO COLUMN") != std::string::npos)
      ++refusals;
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(box.find("truncated"), std::string::npos) << box;
}
