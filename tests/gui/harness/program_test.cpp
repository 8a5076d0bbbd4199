// The program orvik as a process: hidden, playing an events file that ends the program.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/event_script.h"
#include "gui/harness/view_harness.h"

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

TEST_F(ViewHarness, ProgramEndsWithStatusOneOnABadSettingsFile) {
  std::ofstream("settings.json") << "[1, 2]";
  const int status = std::system(ORVIK_PROGRAM " > out.txt 2> err.txt");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err("err.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Error reading 'settings.json' file, error below:"), std::string::npos);
}
