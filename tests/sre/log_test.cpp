/*
 * Checks which stream each kind of report goes to, how its text is laid out, and which reports end
 * in an exception. The tests redirect standard output, standard error or both, call sre::Log
 * directly or through its macros, and look at what was caught. Every capture has to be closed by
 * its matching Get call, because gtest allows one capture per stream at a time.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "sre/Log.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// The assertion stands three lines below this one. A line added or removed between them makes the
// location expected by AssertionMacroWritesTheWholeLine wrong.
constexpr int kAssertLine = __LINE__ + 3;
// Named as the recorder's set-up, whose assertion the line below imitates.
void setupEventRecorder(bool recordingEvents, bool playingEvents) {
  SRE_ASSERT(!(recordingEvents && playingEvents));
}

}  // namespace

TEST(Log, InfoPrintsOnlyTheMessageOnStandardOutput) {
  CaptureStdout();
  CaptureStderr();
  SRE_LOG_INFO("sre version %i.%i.%i", 1, 1, 4);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(GetCapturedStdout(), "sre version 1.1.4\n");
}

TEST(Log, ErrorPutsTheLocationOnStandardErrorAndTheMessageOnStandardOutput) {
  CaptureStdout();
  CaptureStderr();
  sre::Log::error("loadTexture", "src/Texture.cpp", 42, "%s", "no such file");
  EXPECT_EQ(GetCapturedStderr(), "SRE Error: src/Texture.cpp:42 in loadTexture()\n");
  EXPECT_EQ(GetCapturedStdout(), "no such file\n");
}

TEST(Log, WarningGoesWholeToStandardOutput) {
  CaptureStdout();
  CaptureStderr();
  sre::Log::warning("lookAt", "Camera.cpp", 7, "%s", "eye equals target");
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(GetCapturedStdout(), "SRE Warning: Camera.cpp:7 in lookAt()\neye equals target\n");
}

TEST(Log, LongMessageIsCutAt1023Characters) {
  std::string longText(2000, 'x');
  // Index 1022 is the 1023rd character, so an output ending in this y shows that exactly 1023
  // characters were kept.
  longText[1022] = 'y';
  CaptureStdout();
  SRE_LOG_INFO("%s", longText.c_str());
  EXPECT_EQ(GetCapturedStdout(), std::string(1022, 'x') + "y\n");
}

TEST(Log, FatalThrowsItsMessageWithoutPrintingIt) {
  CaptureStdout();
  CaptureStderr();
  try {
    sre::Log::fatal("build", "Texture.cpp", 9, "Texture %s", "has already been built");
    FAIL() << "fatal returned";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Texture has already been built");
  }
  // The location is printed although the message travels only in the exception.
  EXPECT_EQ(GetCapturedStderr(), "SRE Error: Texture.cpp:9 in build()\n");
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST(Log, AssertFailedThrowsAssertionFailed) {
  CaptureStderr();
  try {
    sre::Log::assertFailed("f", "x.cpp", 1);
    FAIL() << "assertFailed returned";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "assertion failed");
  }
  // Closes the capture and drops its text; left open, the next CaptureStderr would abort the run.
  GetCapturedStderr();
}

TEST(Log, AssertionMacroWritesTheWholeLine) {
  CaptureStderr();
  EXPECT_THROW(setupEventRecorder(true, true), std::runtime_error);
  EXPECT_EQ(GetCapturedStderr(), std::string("assertion `!(recordingEvents && playingEvents)' failed in: ") +
                                     __FILE__ + ":" + std::to_string(kAssertLine) +
                                     " in setupEventRecorder()\n");
  EXPECT_NO_THROW(setupEventRecorder(true, false));
}
