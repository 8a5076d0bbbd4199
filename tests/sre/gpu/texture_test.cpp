/*
 * Builds textures from PNG files, raw pixels and depth formats, and compares the object's own
 * answers with what OpenGL reports for the same texture name. PNG files are generated by writePng
 * before a builder loads them. The tests also follow a texture's lifetime through the renderer's
 * statistics and through builders that are never built. Failure cases check the exception from
 * build() together with the logged message.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sre/Texture.h"
#include "support/gpu_fixture.h"

namespace sre {
// Lets a test note the GL name a builder holds, so that GL can be asked about it once the builder
// is gone.
struct TextureTestAccess {
  static unsigned int textureId(const Texture::TextureBuilder& b) { return b.textureId; }
};
}  // namespace sre

namespace {

using sre::RendererTestAccess;
using sre::Texture;

// A small PNG of one grey value (and alpha) per pixel, written with the given channel count.
void writePng(const std::string& file, int width, int height, int channels) {
  std::vector<uint8_t> data(static_cast<size_t>(width) * height * channels);
  // The value rises by 10 per byte, not per pixel, and wraps past 255: index 21 gives 250, index
  // 22 gives 4.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(40 + 10 * i);
  // The last argument is the row length in bytes, with no padding. A failed assertion returns from
  // this helper alone, and the calling test carries on.
  ASSERT_NE(stbi_write_png(file.c_str(), width, height, channels, data.data(), width * channels), 0);
}

// Asks GL about mip level 0 of a 2D texture. The texture stays bound to the active unit
// afterwards.
GLint levelParameter(const Texture& t, GLenum parameter) {
  GLint value = 0;
  glBindTexture(GL_TEXTURE_2D, t.getNativeTextureId());
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
  return value;
}

TEST_F(GpuTest, PngChannelsChooseFormatAndTransparency) {
  struct Case {
    int channels;
    GLint internalFormat;
    bool transparent;
  };
  // Two and four channels include alpha, which selects the alpha format and marks the texture as
  // transparent.
  const Case cases[] = {{1, GL_SRGB, false}, {2, GL_SRGB_ALPHA, true}, {3, GL_SRGB, false},
                        {4, GL_SRGB_ALPHA, true}};
  for (const Case& c : cases) {
    std::string file = "grey" + std::to_string(c.channels) + ".png";
    writePng(file, 3, 2, c.channels);
    auto texture = Texture::create().withFile(file).build();
    EXPECT_EQ(levelParameter(*texture, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat) << file;
    EXPECT_EQ(texture->isTransparent(), c.transparent) << file;
    EXPECT_EQ(texture->getName(), file);
    EXPECT_EQ(texture->getWidth(), 3);
    EXPECT_EQ(texture->getHeight(), 2);
  }
  // The same file with the Gamma setting is stored as plain GL_RGB instead of GL_SRGB, and the
  // explicit name wins over the file name.
  auto gamma = Texture::create()
                   .withFile("grey1.png")
                   .withSamplerColorspace(Texture::SamplerColorspace::Gamma)
                   .withName("basemap")
                   .build();
  EXPECT_EQ(levelParameter(*gamma, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
  EXPECT_EQ(gamma->getName(), "basemap");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GpuTest, DataSizesAndStatistics) {
  // A reference, so later reads see the live counters. The two copies below are the baseline,
  // since other textures may already exist.
  const sre::RenderStats& stats = RendererTestAccess::frameStats(renderer());
  const int count = stats.textureCount;
  const int bytes = stats.textureBytes;
  {
    auto plain = Texture::create().withWhiteData(2, 2).build();
    auto mipmapped = Texture::create().withWhiteData(2, 2).withGenerateMipmaps(true).build();
    auto cube = Texture::create().withWhiteCubemapData(2, 2).build();
    // 2 x 2 pixels of 4 bytes make 16. With mipmaps the expected size is 21, which matches 16 * 4
    // / 3 = 21.33 cut to a whole number, and six cube faces give 96.
    EXPECT_EQ(plain->getDataSize(), 16);
    EXPECT_EQ(mipmapped->getDataSize(), 21);
    EXPECT_TRUE(mipmapped->isMipmapped());
    EXPECT_EQ(cube->getDataSize(), 96);
    EXPECT_TRUE(cube->isCubemap());
    EXPECT_EQ(stats.textureCount, count + 3);
    EXPECT_EQ(stats.textureBytes, bytes + 16 + 21 + 96);
  }
  EXPECT_EQ(stats.textureCount, count);
  EXPECT_EQ(stats.textureBytes, bytes);
  // The textures were released at the closing brace. This counter is compared without a baseline,
  // so no other texture may be freed earlier in the same statistics.
  EXPECT_EQ(stats.textureBytesDeallocated, 16 + 21 + 96);
}

TEST_F(GpuTest, BuilderTargetsAndNames) {
  writePng("small.png", 2, 2, 3);
  writePng("middle.png", 4, 4, 3);
  writePng("large.png", 8, 8, 3);
  auto named = Texture::create().withName("basemap").withFile("small.png").build();
  EXPECT_EQ(named->getName(), "basemap");

  // Flat data given along with a cube face wins: the result is a 2D texture, and the file name of
  // the unused face is not taken as its name.
  auto both = Texture::create()
                  .withFileCubemap("large.png", Texture::CubemapSide::PositiveX)
                  .withWhiteData(2, 2)
                  .build();
  EXPECT_FALSE(both->isCubemap());
  EXPECT_EQ(both->getName(), "Unnamed Texture");

  // The three sizes reveal the upload order. It follows the sides and not the calls: the last call
  // supplies a 4-pixel face, yet the width is 2.
  auto cube = Texture::create()
                  .withFileCubemap("large.png", Texture::CubemapSide::PositiveX)
                  .withFileCubemap("small.png", Texture::CubemapSide::NegativeZ)
                  .withFileCubemap("middle.png", Texture::CubemapSide::NegativeY)
                  .build();
  EXPECT_TRUE(cube->isCubemap());
  EXPECT_EQ(cube->getWidth(), 2);  // the last face uploaded: NegativeZ

  // Null pixels are allowed and give a texture of the requested size without initial content.
  auto empty = Texture::create().withRGBAData(nullptr, 64, 64).build();
  EXPECT_EQ(levelParameter(*empty, GL_TEXTURE_WIDTH), 64);
  EXPECT_EQ(empty->getHeight(), 64);

  auto builder = Texture::create();
  builder.withWhiteData(2, 2);
  builder.build();
  LogCapture log;
  try {
    builder.build();
    // Reached only if the second build() doesn't throw. FAIL() records the failure and returns, so
    // the catch below can't hide it.
    FAIL() << "built twice";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Texture has already been built");
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GpuTest, SharedDefaults) {
  auto white = Texture::getWhiteTexture();
  EXPECT_EQ(white, Texture::getWhiteTexture());
  EXPECT_EQ(white->getName(), "SRE Default White");
  EXPECT_EQ(white->getWidth(), 2);
  EXPECT_FALSE(white->isFilterSampling());
  auto cube = Texture::getDefaultCubemapTexture();
  EXPECT_TRUE(cube->isCubemap());
  EXPECT_EQ(cube->getName(), "SRE Default Cubemap");
  auto sphere = Texture::getSphereTexture();
  EXPECT_EQ(sphere->getWidth(), 128);
  EXPECT_TRUE(sphere->isMipmapped());
  GLint minFilter = 0;
  glBindTexture(GL_TEXTURE_2D, sphere->getNativeTextureId());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
  // The red byte of the pixel in column 64 of row 64: 4 * (128 * 64 + 64) = 33024.
  EXPECT_EQ(sphere->getRawImage()[4 * (128 * 64 + 64)], 252);
}

TEST_F(GpuTest, RawImageOfOddRowsComesBackWithAlpha) {
  // A row is 3 * 3 = 9 bytes, not a multiple of 4. With GL's default row alignment the second row
  // would be read from byte 12, so the upload has to allow for tight rows.
  const uint8_t rgb[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  auto texture = Texture::create().withRGBData(rgb, 3, 2).withSamplerColorspace(
                     Texture::SamplerColorspace::Gamma).build();
  std::vector<uint8_t> raw = texture->getRawImage();
  std::vector<uint8_t> expected;
  for (int p = 0; p < 6; ++p) {
    expected.insert(expected.end(), {rgb[3 * p], rgb[3 * p + 1], rgb[3 * p + 2], 255});
  }
  EXPECT_EQ(raw, expected);

  auto depth = Texture::create().withDepth(4, 4, Texture::DepthPrecision::I24).build();
  EXPECT_TRUE(depth->isDepthTexture());
  // The text of the violated condition goes to stderr. Only one capture may be active at a time,
  // so each is collected before the next begins.
  testing::internal::CaptureStderr();
  EXPECT_THROW(depth->getRawImage(), std::runtime_error);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("`!isDepthTexture()'"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_THROW(Texture::getDefaultCubemapTexture()->getRawImage(), std::runtime_error);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("`!isCubemap()'"), std::string::npos);
}

TEST_F(GpuTest, DepthTexturesCompareAndStencilTexturesBuild) {
  for (auto precision : {Texture::DepthPrecision::I16, Texture::DepthPrecision::I24,
                         Texture::DepthPrecision::F32, Texture::DepthPrecision::I24_STENCIL8,
                         Texture::DepthPrecision::F32_STENCIL8}) {
    auto depth = Texture::create().withDepth(8, 8, precision).build();
    GLint mode = 0;
    glBindTexture(GL_TEXTURE_2D, depth->getNativeTextureId());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
    // In this mode a lookup returns the result of a depth comparison, as shadow samplers require,
    // rather than the stored depth.
    EXPECT_EQ(mode, GL_COMPARE_REF_TO_TEXTURE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << static_cast<int>(precision);
  }
}

// A damaged image leaves the builder without data: build() fails on its own, with no GL call.
TEST_F(GpuTest, TruncatedPngIsReportedAndBuildsNothing) {
  writePng("whole.png", 16, 16, 3);
  std::ifstream in("whole.png", std::ios::binary);
  // The extra parentheses around the first iterator are needed, otherwise the line would declare a
  // function.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream("cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);

  LogCapture log;
  // One call may clear just one of several pending errors, so the loop drains them. The check at
  // the end then sees only errors raised by the failed loads.
  while (glGetError() != GL_NO_ERROR) {
  }
  for (const char* file : {"cut.png", "missing.png"}) {
    try {
      Texture::create().withFile(file).build();
      FAIL() << file << " built";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Texture contains no data");
    }
  }
  std::vector<std::string> errors = log.messages(sre::LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  // Searching backwards from position 0 is a prefix test. The decoder's own reason follows the
  // prefix and is left open.
  EXPECT_EQ(errors[0].rfind("Cannot load texture from file 'cut.png'. ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1], "Cannot load texture from file 'missing.png'. Unable to open file.");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GpuTest, UnbuiltBuilderDeletesItsTextureName) {
  GLuint id = 0;
  {
    auto builder = Texture::create();
    id = sre::TextureTestAccess::textureId(builder);
    // A generated name becomes a texture only when it is first bound. Without this, glIsTexture()
    // would be false even while the builder is alive.
    glBindTexture(GL_TEXTURE_2D, id);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_TRUE(glIsTexture(id));
  }
  EXPECT_FALSE(glIsTexture(id));
}

}  // namespace
