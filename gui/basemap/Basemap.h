// The basemap's arithmetic and texts, apart from the view that owns its mesh: where an image of
// a given world file lies, the two-point calculator of "Transform Basemap", the brightness
// range and the texts of a file that cannot be opened or read. The view's operations
// (OrvikView::LoadBasemap, ReadWorldFile, ToggleBasemap, TransformBaseMapApply) are in
// gui/basemap/Basemap.cpp, its window in gui/BasemapDialog.cpp.
#pragma once

#include <glm/fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace aem {

// The basemap quad: centre (cx, cy) and half sizes, in single precision as the mesh holds them.
struct BasemapPlacement {
  float cx = 0.0f;
  float cy = 0.0f;
  float hw = 0.0f;
  float hh = 0.0f;
};

// From the world file's pixel size (x, y; only the magnitude of y counts) and the centre of the
// upper-left pixel, for an image of width × height pixels: the image's outer edge, not the
// pixel centres, bounds the quad.
BasemapPlacement PlaceBasemap(std::pair<double, double> pixelSize,
                              std::pair<double, double> upperLeft, int width, int height);

// The quad has finite numbers and an extent of more than one single-precision step each way.
bool PlacementDrawable(const BasemapPlacement& p);

// Current (x1, y1, x2, y2) and desired (…p) map coordinates of two points.
struct BasemapPoints {
  float x1 = 0.0f, y1 = 0.0f, x1p = 0.0f, y1p = 0.0f;
  float x2 = 0.0f, y2 = 0.0f, x2p = 0.0f, y2p = 0.0f;
};

// Scale factor and translation that carry the current points onto the desired ones.
struct BasemapFit {
  float sx = 0.0f, sy = 0.0f, s = 0.0f;
  float tx1 = 0.0f, tx2 = 0.0f, tx = 0.0f;
  float ty1 = 0.0f, ty2 = 0.0f, ty = 0.0f;
};

// None when the points share an x or a y (a zero divisor) or a result is not finite.
std::optional<BasemapFit> FitBasemapTransform(const BasemapPoints& p);

// Location and scaling of the mesh for the transform, always from the load-time placement.
std::pair<glm::vec3, glm::vec3> TransformedBasemap(glm::vec3 loadLocation, glm::vec3 loadScaling,
                                                   float scale, glm::vec3 translation);

constexpr int kBasemapBrightnessMax = 150;
int ClampBasemapBrightness(int percent);

// "The file 'NAME' could not be opened from\n\nDIR\n", with the note on '~' when the directory
// begins with one.
std::string BasemapNotOpenedText(const std::filesystem::path& image);
// The same sentence for a world file, ending with the one on the required '.pgw' file.
std::string WorldFileNotOpenedText(const std::filesystem::path& worldFile);
// An image that opens but does not decode.
std::string BasemapNotDecodedText(const std::filesystem::path& image);

}  // namespace aem
