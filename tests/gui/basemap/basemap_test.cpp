// The basemap without a window: its world file, its placement, the two-point calculator, the
// brightness range and the loads refused before any texture is made.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <string>

#include "gui/basemap/Basemap.h"
#include "gui/app/OrvikView.h"
#include "support/gui_fixture.h"
#include "support/view_access.h"

using namespace aem;

namespace {

const std::string kRotation =
    "A non-zero rotation is specified in the basemap .pgw file, which is not supported by ORVIK.";
// This is the tail of the "could not be opened" message for a world file. ReadWorldFile gives it
// for a missing file and LoadBasemap passes it on, so both tests compare against this one text,
// closing newline included.
const std::string kRequired =
    "A '.pgw' file specifying pixel dimensions and the upper-left coordinate of the map is "
    "required to read in a basemap.\n";

// Expected for a zero or negative x size, for 1e308, which overflows a float, and for sizes too
// small for one. The limit is that of normal floats: 1e-39 would still be a nonzero subnormal
// float, yet it is refused.
const char* const kBadX =
    "The x pixel dimension in the .pgw file must be a positive number within single precision";
// Unlike the x size, the y size may have either sign. Only zero and magnitudes beyond the float
// range, such as 1e39 against a largest float of about 3.4e38, give this message.
const char* const kBadY =
    "The y pixel dimension in the .pgw file must be a non-zero number within single precision";
const char* const kBadCorner =
    "The upper-left coordinate in the .pgw file must lie within single precision";

class BasemapTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The view is a member of the fixture, so the pointer stored here stays valid for the whole
    // test body.
    app().view = &view_;
  }
  // A 4 × 4 opaque image.
  void writePng(const std::filesystem::path& path) {
    // Three channels without alpha make the image opaque: 4 * 4 * 3 = 48 zero bytes, in rows of 4
    // * 3 = 12.
    unsigned char pixels[4 * 4 * 3] = {};
    ASSERT_NE(stbi_write_png(path.string().c_str(), 4, 4, 3, pixels, 4 * 3), 0);
  }
  OrvikView view_;
};

// The six numbers are the x size, two rotations, the y size, then the corner's x and y. Spaces,
// tabs and line ends all separate them, and whatever follows the sixth is ignored. A text that
// breaks off is reported by the first number that cannot be read, so "1\n0\n" fails at the
// rotations.
TEST_F(BasemapTest, WorldFileIsReadInItsOrderAndEveryFaultHasItsMessage) {
  const struct {
    const char* text;
    const char* error;  // empty: read
  } cases[] = {
      {"1\n0\n0\n-1\n0.5\n99.5\n", ""},
      {"  2.5 0 0 -0.5\t10 20 and anything after", ""},
      {"", "Error getting x pixel dimension from .pgw file"},
      {"x", "Error getting x pixel dimension from .pgw file"},
      {"1\n0\n", "Error reading rotations from .pgw file"},
      {"1\n0.5\n0\n-1\n0.5\n99.5\n", kRotation.c_str()},
      {"1\n0\n0.5\n-1\n0.5\n99.5\n", kRotation.c_str()},
      {"1\n0\n0\n", "Error getting y pixel dimension from .pgw file"},
      {"1\n0\n0\n-1\n", "Error getting x coordinate from .pgw file"},
      {"1\n0\n0\n-1\n0.5\nnorth", "Error getting y coordinate from .pgw file"},
      // Sizes and corners that single precision cannot place.
      {"0 0 0 -1 0.5 99.5", kBadX},
      {"-1 0 0 -1 0.5 99.5", kBadX},
      {"1e308 0 0 -1 0.5 99.5", kBadX},
      {"5e-324 0 0 -1 0.5 99.5", kBadX},
      {"1e-39 0 0 -1 0.5 99.5", kBadX},
      {"1 0 0 0 0.5 99.5", kBadY},
      {"1 0 0 -1e39 0.5 99.5", kBadY},
      {"1 0 0 -1 3.5e38 99.5", kBadCorner},
      {"1 0 0 -1 0.5 -1e300", kBadCorner},
      {"1 0 0 1 -3.4e38 3.4e38", ""},  // a positive y size is taken by its magnitude
  };
  for (const auto& c : cases) {
    writeFile(dir_ / "map.pgw", c.text);
    std::pair<double, double> size{-7, -7}, corner{-7, -7};
    // The string is new for each case, so a successful read must also leave it empty to match the
    // "" expected below.
    std::string error;
    const bool read = view_.ReadWorldFile(dir_ / "map.pgw", size, corner, error);
    EXPECT_EQ(read, std::string(c.error).empty()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::pair<double, double> size, corner;
  std::string error;
  writeFile(dir_ / "map.pgw", "  2.5 0 0 -0.5\t10 20 and anything after");
  ASSERT_TRUE(view_.ReadWorldFile(dir_ / "map.pgw", size, corner, error));
  // The y size keeps its sign here; it is PlaceBasemap that later reduces it to its magnitude.
  // Exact comparison works because 2.5, 0.5, 10 and 20 have exact binary forms.
  EXPECT_EQ(size, std::make_pair(2.5, -0.5));
  EXPECT_EQ(corner, std::make_pair(10.0, 20.0));
}

TEST_F(BasemapTest, MissingFilesAreNamedWithTheirDirectory) {
  std::pair<double, double> size, corner;
  std::string error;
  EXPECT_FALSE(view_.ReadWorldFile(dir_ / "none.pgw", size, corner, error));
  EXPECT_EQ(error, "The file 'none.pgw' could not be opened from\n\n" + dir_.string() + "\n\n" +
                       kRequired);

  EXPECT_EQ(BasemapNotOpenedText("/maps/a.png"),
            "The file 'a.png' could not be opened from\n\n/maps\n");
  // The shell expands '~', the file functions do not, so a path holding it gets the extra note.
  EXPECT_EQ(BasemapNotOpenedText("~/maps/a.png"),
            "The file 'a.png' could not be opened from\n\n~/maps\n\n"
            "Note that the character '~' cannot be used in the path.\n");
}

// A failed load makes no texture, keeps no half-loaded state and tells why.
TEST_F(BasemapTest, RefusedLoadsLeaveNoBasemap) {
  writePng(dir_ / "map.png");
  // The eight signature bytes are those of a real PNG and only what follows is unreadable. Its
  // world file is valid, so the failure can come from the image alone.
  writeFile(dir_ / "broken.png", "\x89PNG\r\n\x1a\nnot an image at all");
  writeFile(dir_ / "broken.pgw", "1 0 0 -1 0.5 3.5\n");
  const struct {
    const char* image;
    std::string error;
  } cases[] = {
      {"missing.png", "The file 'missing.png' could not be opened from\n\n" + dir_.string() + "\n"},
      {"map.png", "The file 'map.pgw' could not be opened from\n\n" + dir_.string() + "\n\n" +
                      kRequired},
      {"broken.png",
       "The file 'broken.png' could not be read as an image from\n\n" + dir_.string() + "\n"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(view_.LoadBasemap(dir_ / c.image, error)) << c.image;
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(OrvikViewTestAccess::basemapLoaded(view_));
  }
  // The image refused above for want of a world file now has one, with a rotation of 0.5. The
  // reader's message must come through LoadBasemap unchanged.
  writeFile(dir_ / "map.pgw", "1 0.5 0 -1 0.5 3.5\n");
  std::string error;
  EXPECT_FALSE(view_.LoadBasemap(dir_ / "map.png", error));
  EXPECT_EQ(error, kRotation);
}

// The world file's corner is the centre of the upper-left pixel, so the image starts half a pixel
// further out. In the second case the left edge is 1000 - 1 = 999 and the width 30 * 2 = 60, which
// gives centre 1029 and half width 30. The top is 2000 + 0.25 and the height 10 * 0.5 = 5, which
// gives centre 1997.75 and half height 2.5.
TEST_F(BasemapTest, ImageLiesFromTheOuterEdgeOfItsCornerPixel) {
  const struct {
    std::pair<double, double> pixel, corner;
    int w, h;
    BasemapPlacement expected;
  } cases[] = {
      // Over x 0..100 and y 0..100.
      {{1, -1}, {0.5, 99.5}, 100, 100, {50, 50, 50, 50}},
      // Only the magnitude of the y size counts; rectangular pixels and image.
      {{2, 0.5}, {1000, 2000}, 30, 10, {1029, 1997.75f, 30, 2.5f}},
  };
  for (const auto& c : cases) {
    const BasemapPlacement p = PlaceBasemap(c.pixel, c.corner, c.w, c.h);
    EXPECT_FLOAT_EQ(p.cx, c.expected.cx);
    EXPECT_FLOAT_EQ(p.cy, c.expected.cy);
    EXPECT_FLOAT_EQ(p.hw, c.expected.hw);
    EXPECT_FLOAT_EQ(p.hh, c.expected.hh);
  }
}

// A placement that cannot be drawn: its numbers overflow single precision or its extent is
// smaller than one step of the corner's.
TEST_F(BasemapTest, OnlyPlacementsWithAnExtentAreDrawable) {
  // Tiny pixels at the origin still have an extent, but near 1e38 neighbouring floats lie about
  // 1e31 apart and a half width of 50 is lost. A size of 1e36 over 1000 pixels gives a half width
  // of 5e38, which overflows. In the last case centre 3e38 and half width 1.5e38 both fit, and
  // only the far edge at 4.5e38 does not.
  const struct {
    std::pair<double, double> pixel, corner;
    int w, h;
    bool drawable;
  } cases[] = {
      {{1, -1}, {0.5, 99.5}, 100, 100, true},
      {{1e-30, -1e-30}, {0, 0}, 100, 100, true},
      {{1, -1}, {1e38, 99.5}, 100, 100, false},
      {{1, -1}, {0.5, -1e38}, 100, 100, false},
      {{1e36, -1}, {0, 0}, 1000, 100, false},
      {{1, -1e37}, {0, 0}, 100, 100, false},
      {{3e38, -1}, {3e38, 0}, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixel.first << " " << c.corner.first);
    EXPECT_EQ(PlacementDrawable(PlaceBasemap(c.pixel, c.corner, c.w, c.h)), c.drawable);
  }
}

TEST_F(BasemapTest, TwoPointsGiveScaleAndTranslation) {
  // (10, 20) -> (120, 140) and (30, 60) -> (160, 220): s = 2, t = (100, 100).
  const auto fit = FitBasemapTransform({10, 20, 120, 140, 30, 60, 160, 220});
  // Each scale is the ratio of the differences, 40 / 20 in x and 80 / 40 in y, and the translation
  // is what remains: 120 - 2 * 10 and 140 - 2 * 20. The assertion comes first because an empty
  // result must not be dereferenced.
  ASSERT_TRUE(fit);
  EXPECT_FLOAT_EQ(fit->sx, 2.0f);
  EXPECT_FLOAT_EQ(fit->sy, 2.0f);
  EXPECT_FLOAT_EQ(fit->s, 2.0f);
  EXPECT_FLOAT_EQ(fit->tx, 100.0f);
  EXPECT_FLOAT_EQ(fit->ty, 100.0f);
  // Unequal x and y scales are averaged; each translation is the mean of both points'.
  const auto mean = FitBasemapTransform({0, 0, 0, 0, 10, 10, 30, 10});
  ASSERT_TRUE(mean);
  // The x scale is 30 / 10 = 3 and the y scale 10 / 10 = 1, so the mean is 2.
  EXPECT_FLOAT_EQ(mean->s, 2.0f);
  EXPECT_FLOAT_EQ(mean->tx, 5.0f);   // (0 + 30 - 20) / 2
  EXPECT_FLOAT_EQ(mean->ty, -5.0f);  // (0 + 10 - 20) / 2

  // Points sharing an x or a y (the calculator's start: all zero) give nothing to copy.
  EXPECT_FALSE(FitBasemapTransform({}));
  // Here only x is shared and in the next line only y; either one leaves a zero difference to
  // divide by.
  EXPECT_FALSE(FitBasemapTransform({5, 1, 0, 0, 5, 2, 3, 3}));
  EXPECT_FALSE(FitBasemapTransform({1, 5, 0, 0, 2, 5, 3, 3}));
}

TEST_F(BasemapTest, TransformStartsFromTheLoadTimePlacement) {
  const glm::vec3 location(50, 50, -0.3f), scaling(50, 50, 1);
  const auto once = TransformedBasemap(location, scaling, 2.0f, glm::vec3(10, -5, 0));
  // The location is scaled before it is moved: 50 * 2 + 10 = 110 and 50 * 2 - 5 = 95. Its z is
  // scaled too, while the z of the scaling stays 1. Doubling a float is exact, so -0.6f can be
  // compared with ==.
  EXPECT_EQ(once.first, glm::vec3(110, 95, -0.6f));
  EXPECT_EQ(once.second, glm::vec3(100, 100, 1));
  const auto identity = TransformedBasemap(location, scaling, 1.0f, glm::vec3(0));
  EXPECT_EQ(identity.first, location);
  EXPECT_EQ(identity.second, scaling);
}

TEST_F(BasemapTest, BrightnessIsKeptBetweenZeroAnd150) {
  const struct {
    bool results;
    int typed, kept;
  } cases[] = {{false, 200, 150}, {false, -5, 0}, {true, 100, 100}, {true, 151, 150},
               {false, 0, 0},     {true, 40, 40}};
  for (const auto& c : cases) {
    EXPECT_EQ(view_.SetBasemapBrightness(c.results, c.typed), c.kept) << c.typed;
    const sre::Color tint = c.results ? OrvikViewTestAccess::basemapResultsTint(view_)
                                      : OrvikViewTestAccess::basemapInputTint(view_);
    // The tint is the kept percentage over 100, so 150 brightens to 1.5 while alpha stays 1. Input
    // and results have separate tints, chosen by the flag.
    EXPECT_FLOAT_EQ(tint.r, c.kept / 100.0f);
    EXPECT_FLOAT_EQ(tint.b, c.kept / 100.0f);
    EXPECT_FLOAT_EQ(tint.a, 1.0f);
  }
}

}  // namespace
