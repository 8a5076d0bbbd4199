/*
 * Checks the renderer's frame captures, mouse cursors, fullscreen switch and window settings
 * against a real window. The capture tests finish a render pass, hand it to captureFrame, let
 * writeCapturedImages write numbered PNG files into the working directory, and decode these again
 * to compare pixels. Log messages and standard output are recorded around the calls, so the tests
 * also pin the exact texts. The last fixture applies window settings before the renderer is built
 * and then asks SDL what came of them.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>

#include "sre/RenderPass.h"
#include "support/frame_check.h"
#include "support/gpu_fixture.h"

namespace {

using Access = sre::SDLRendererTestAccess;

// The window cleared to a colour and captured from the screen.
void captureCleared(sre::SDLRenderer& r, sre::Color colour) {
  auto pass = sre::RenderPass::create().withGUI(false).withClearColor(true, colour).build();
  // The pass is finished before the capture, so the clear has been issued by the time the pixels
  // are taken.
  pass.finish();
  r.captureFrame(&pass, true);
}

// Decoded PNG, top row first.
std::vector<glm::u8vec4> decode(const std::string& file, int& width, int& height) {
  int channels = 0;
  // The flip flag is global state in stb_image, so it is set here instead of relying on what
  // earlier code left.
  stbi_set_flip_vertically_on_load(0);
  // The final 4 asks for RGBA whatever the file holds, which is what lets the bytes be read as
  // u8vec4 below.
  unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
  // An unreadable file gives an empty vector, so callers check the size before they index.
  if (data == nullptr) return {};
  std::vector<glm::u8vec4> pixels(reinterpret_cast<glm::u8vec4*>(data),
                                  reinterpret_cast<glm::u8vec4*>(data) + static_cast<size_t>(width) * height);
  stbi_image_free(data);
  return pixels;
}

TEST_F(GpuTest, CapturedFramesBecomeNumberedFiles) {
  int drawn = 0;
  r().frameRender = [&drawn] { ++drawn; };
  testing::internal::CaptureStdout();
  r().writeCapturedImages("capture");  // nothing captured: nothing printed, nothing written
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(std::filesystem::exists("capture1.png"));
  EXPECT_EQ(drawn, 0);

  // A red band over the bottom rows of the first frame shows where the rows go.
  {
    sre::Camera camera;
    camera.setWindowCoordinates();
    auto pass = sre::RenderPass::create().withGUI(false).withCamera(camera).withClearColor(true, {0, 0, 1, 1}).build();
    // The line lies at y 0.5, the centre of the lowest pixel row, and runs over the full 320
    // pixels.
    pass.drawLines({{0, 0.5f, 0}, {320, 0.5f, 0}}, {1, 0, 0, 1});
    pass.finish();
    r().captureFrame(&pass, true);
  }
  captureCleared(r(), {0, 1, 0, 1});
  EXPECT_EQ(r().numCapturedImages(), 2);
  // The second round expects the same two files again, so writing must not use up the captures.
  for (int round = 0; round < 2; ++round) {
    drawn = 0;
    testing::internal::CaptureStdout();
    r().writeCapturedImages("capture");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Writing images to filesystem...\n");
    EXPECT_EQ(drawn, 2);
    // Zeros make a failed decode stop at the width assertion, before first.back() touches an empty
    // vector.
    int w = 0, h = 0;
    std::vector<glm::u8vec4> first = decode("capture1.png", w, h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 240);
    EXPECT_TRUE(nearColour(first.back(), {255, 0, 0, 255}));   // bottom row last
    EXPECT_TRUE(nearColour(first.front(), {0, 0, 255, 255}));  // top row first
    std::vector<glm::u8vec4> second = decode("capture2.png", w, h);
    ASSERT_FALSE(second.empty());
    EXPECT_TRUE(nearColour(second[0], {0, 255, 0, 255}));
    // With the file gone, the next round can pass only if capture1.png is written anew.
    std::filesystem::remove("capture1.png");
  }
  // The captures' row order is not left behind for other PNG writers of the process.
  const glm::u8vec4 rows[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  // Two rows of one pixel, 4 bytes apart, red above blue. Were a vertical flip still switched on
  // in the writer, the first decoded pixel would be blue.
  ASSERT_NE(stbi_write_png("rows.png", 1, 2, 4, rows, 4), 0);
  int w = 0, h = 0;
  const std::vector<glm::u8vec4> written = decode("rows.png", w, h);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_TRUE(nearColour(written[0], rows[0]));
}

TEST_F(GpuTest, UnwritableCaptureIsNamedAndTheOthersWritten) {
  captureCleared(r(), {1, 0, 0, 1});
  captureCleared(r(), {0, 1, 0, 1});
  // A directory that already has the file's name makes opening the first image for writing fail.
  std::filesystem::create_directory("capture1.png");
  LogCapture log;
  testing::internal::CaptureStdout();
  r().writeCapturedImages("capture");
  // Ends the recording of standard output; the text itself does not matter here.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.messages(sre::LogType::Error),
            std::vector<std::string>{"Cannot write the captured frame to 'capture1.png'"});
  int w = 0, h = 0;
  EXPECT_FALSE(decode("capture2.png", w, h).empty());
}

// Walks through three misuses in turn. A second Begin reports the unfreed Wait but still takes
// Hand, an End with another cursor falls back to Arrow, and a value outside the enum leaves Arrow
// in place.
TEST_F(GpuTest, CursorsAreRepairedWhenMisused) {
  LogCapture log;
  r().Begin(sre::Cursor::Wait);
  r().Begin(sre::Cursor::Hand);
  EXPECT_EQ(Access::cursorKind(r()), sre::Cursor::Hand);
  r().End(sre::Cursor::Wait);
  EXPECT_EQ(Access::cursorKind(r()), sre::Cursor::Arrow);
  r().Begin(static_cast<sre::Cursor>(7));
  EXPECT_EQ(Access::cursorKind(r()), sre::Cursor::Arrow);
  r().Begin(sre::Cursor::SizeAll);
  r().End(sre::Cursor::SizeAll);  // a matched pair reports nothing
  r().SetArrowCursor();
  EXPECT_EQ(log.messages(sre::LogType::Error),
            (std::vector<std::string>{"Last mouse cursor not freed in SDLRenderer::Begin",
                                      "Ending cursor not same as starting cursor in SDLRenderer",
                                      "Invalid mouse cursor passed to SDLRenderer::Begin"}));
}

TEST_F(GpuTest, FullscreenSwitchesOnlyOnChange) {
  EXPECT_FALSE(r().isFullscreen());
  r().setFullscreen(true);
  // The flags are read after the first switch, so the repeated call can be shown to leave the
  // window as it was.
  const Uint32 flags = SDL_GetWindowFlags(r().getSDLWindow());
  EXPECT_TRUE(r().isFullscreen());
  r().setFullscreen(true);
  EXPECT_EQ(SDL_GetWindowFlags(r().getSDLWindow()), flags);
  r().setFullscreen(false);
  EXPECT_FALSE(r().isFullscreen());
}

class PlacedWindow : public GpuTest {
 protected:
  // The setters run before the base class builds the renderer, so r() must already be usable at
  // this point.
  void build(sre::SDLRenderer::InitBuilder builder) override {
    r().setWindowTitle("Probe window");
    r().setWindowSize({200, 150});
    r().setWindowPosition({30, 40});
    GpuTest::build(builder);
  }
};

TEST_F(PlacedWindow, SettingsBeforeBuildShapeTheWindow) {
  SDL_Window* window = r().getSDLWindow();
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Probe window");
  EXPECT_EQ(r().getWindowSize(), std::make_pair(200, 150));
  EXPECT_EQ(r().getDrawableSize(), std::make_pair(200, 150));
  // After the build the same setter has to reach the live window.
  r().setWindowTitle("Renamed");
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Renamed");
}

}  // namespace
