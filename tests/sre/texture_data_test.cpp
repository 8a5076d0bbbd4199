/*
 * Checks the texture code that can run without a GL context: the generated sphere image, the
 * choice of filters, and the refusal to make a builder before there is a renderer. The last test
 * holds only while nothing in the same process has created one.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "texture_data.h"

TEST(TextureData, SphereIsAWhiteDiscFadingToBlack) {
  std::vector<uint8_t> data = sre::sphereTextureData();
  ASSERT_EQ(data.size(), 128u * 128u * 4u);
  auto pixel = [&](int row, int column) { return data[4 * (128 * row + column)]; };
  struct Case {
    int row, column, value;
  };
  // Along row 64 the value falls from 252 at the centre to 125 halfway and 1 at the last column;
  // the corner is 0. Alpha stays 255 even there.
  for (Case c : {Case{64, 64, 252}, Case{64, 127, 1}, Case{64, 96, 125}, Case{0, 0, 0}}) {
    EXPECT_EQ(pixel(c.row, c.column), c.value) << c.row << "," << c.column;
    EXPECT_EQ(data[4 * (128 * c.row + c.column) + 1], c.value);
    EXPECT_EQ(data[4 * (128 * c.row + c.column) + 3], 255);
  }
}

TEST(TextureData, FilterTable) {
  struct Case {
    bool filter, mipmapped;
    GLenum mag, min;
  };
  // Mipmaps matter only when filtering is on, and then only for the minifying filter.
  const Case cases[] = {
      {true, false, GL_LINEAR, GL_LINEAR},
      {false, true, GL_NEAREST, GL_NEAREST},
      {true, true, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
      {false, false, GL_NEAREST, GL_NEAREST},
  };
  for (const Case& c : cases) {
    auto [mag, min] = sre::textureFilters(c.filter, c.mipmapped);
    EXPECT_EQ(mag, c.mag) << c.filter << c.mipmapped;
    EXPECT_EQ(min, c.min) << c.filter << c.mipmapped;
  }
}

#include <stdexcept>
#include <string>

#include "sre/Texture.h"
#include "support/log_capture.h"

TEST(TextureData, NoTextureBeforeTheRenderer) {
  LogCapture log;
  try {
    sre::Texture::create();
    FAIL() << "a builder was made without a renderer";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot instantiate sre::Texture before sre::Renderer is created.");
  }
}
