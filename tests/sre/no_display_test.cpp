#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "sre/SDLRenderer.h"
#include "support/log_capture.h"

// A display that does not answer is reported as such, with SDL's words, before any OpenGL.
TEST(NoDisplay, BuildEndsInAFatalReportCarryingSdlsText) {
  setenv("DISPLAY", ":4097", 1);
  LogCapture log;
  sre::SDLRenderer r;
  try {
    r.init().withSdlWindowFlags(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN).build();
    FAIL() << "build returned without a window";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("x11 not available"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("OpenGL"), std::string::npos) << e.what();
  }
  ASSERT_FALSE(log.messages(sre::LogType::Fatal).empty());
}
