// The basemap: an image under the model, placed by its ".pgw" world file, tinted per mode, shown
// and hidden, and moved by the transform of "Transform Basemap".
#include "gui/basemap/Basemap.h"

#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/app/OrvikView.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/Shader.h"
#include "sre/Texture.h"
#include "gui/basemap/BasemapState.h"
#include "sre/SDLRenderer.h"
#include "sre/Camera.h"

namespace aem {

namespace {

constexpr const char* kLoadingBasemap = "      Loading Basemap...      ";
constexpr float kBasemapDepth = -0.3f;
constexpr const char* kBadXPixel =
    "The x pixel dimension in the .pgw file must be a positive number within single precision";
constexpr const char* kBadYPixel =
    "The y pixel dimension in the .pgw file must be a non-zero number within single precision";
constexpr const char* kBadCorner =
    "The upper-left coordinate in the .pgw file must lie within single precision";
constexpr const char* kBadExtent =
    "The basemap's extent from the .pgw file cannot be held in single precision";

// The same grey in the three channels: 50 percent gives 0.5. The alpha passes through unchanged.
sre::Color tint(int percent, float alpha) {
  const float g = static_cast<float>(percent) / 100.0f;
  return sre::Color(g, g, g, alpha);
}

std::string notOpened(const std::filesystem::path& file) {
  return "The file '" + file.filename().string() + "' could not be opened from\n\n" +
         file.parent_path().string() + "\n";
}

// Nothing but a regular file is opened: a pipe or a device could block or never end.
bool regularOrAbsent(const std::filesystem::path& file) {
  // The error code keeps a failed lookup from throwing. An absent file passes on purpose: opening
  // it then fails, and the caller shows its usual message.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

// The image decodes (a file that opens may still be no image the texture can take).
bool decodes(const std::filesystem::path& image) {
  FILE* f = std::fopen(image.string().c_str(), "rb");
  if (f == nullptr) return false;
  int w = 0, h = 0, channels = 0;
  // The last argument 0 keeps the image's own number of channels. The pixels are freed again at
  // once, since only the success and the size matter.
  unsigned char* data = stbi_load_from_file(f, &w, &h, &channels, 0);
  std::fclose(f);
  if (data == nullptr) return false;
  stbi_image_free(data);
  return w > 0 && h > 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Arithmetic and texts

BasemapPlacement PlaceBasemap(std::pair<double, double> pixelSize,
                              std::pair<double, double> upperLeft, int width, int height) {
  // The world file gives the centre of the upper-left pixel, while the mesh needs its centre and
  // half sizes. For pixels of 2 by -2, the corner value (100, 200) and an image of 50 by 40, the
  // outer corner is (99, 201), the half sizes are 50 and 40, and the centre is (149, 161).
  const double a = pixelSize.first;
  // World files usually give a negative y size because rows run downwards; the sign is dropped
  // here and the height subtracted below.
  const double e = std::fabs(pixelSize.second);
  // From the centre of the upper-left pixel to its outer corner.
  const double c = upperLeft.first - a / 2.0;
  const double f = upperLeft.second + e / 2.0;
  BasemapPlacement p;
  p.hw = static_cast<float>(width * a) * 0.5f;
  p.hh = static_cast<float>(height * e) * 0.5f;
  // The sum is formed in double and narrowed once, which keeps more digits for large coordinates.
  p.cx = static_cast<float>(c + p.hw);
  p.cy = static_cast<float>(f - p.hh);
  return p;
}

std::optional<BasemapFit> FitBasemapTransform(const BasemapPoints& p) {
  // Fits one scale and a translation so that a point x goes to s * x + tx. If (0, 0) goes to (10,
  // 20) and (10, 10) to (30, 50), sx is 2 and sy is 3, so s is 2.5; tx is the mean of 10 and 5,
  // which is 7.5, and ty the mean of 20 and 25, which is 22.5.
  const float dx = p.x1 - p.x2;
  const float dy = p.y1 - p.y2;
  // Two points with the same x or the same y leave one of the scales undefined, so there is no
  // fit.
  if (dx == 0.0f || dy == 0.0f) return std::nullopt;
  BasemapFit r;
  r.sx = (p.x1p - p.x2p) / dx;
  r.sy = (p.y1p - p.y2p) / dy;
  // One mean scale for both directions keeps the image's proportions.
  r.s = (r.sx + r.sy) * 0.5f;
  r.tx1 = p.x1p - r.s * p.x1;
  r.tx2 = p.x2p - r.s * p.x2;
  r.tx = (r.tx1 + r.tx2) * 0.5f;
  r.ty1 = p.y1p - r.s * p.y1;
  r.ty2 = p.y2p - r.s * p.y2;
  r.ty = (r.ty1 + r.ty2) * 0.5f;
  // Points very close together or far away can overflow single precision; such a fit is refused
  // too.
  if (!std::isfinite(r.s) || !std::isfinite(r.tx) || !std::isfinite(r.ty)) return std::nullopt;
  return r;
}

std::pair<glm::vec3, glm::vec3> TransformedBasemap(glm::vec3 loadLocation, glm::vec3 loadScaling,
                                                   float scale, glm::vec3 translation) {
  // In the plane the centre and the half sizes take the same factor, and the shift is added to the
  // centre alone. With scale 2 and shift 10, a centre of 149 becomes 308 and a half width of 50
  // becomes 100, so the left edge goes from 99 to 208, again 2 * 99 + 10.
  const glm::vec3 scaling(scale * loadScaling.x, scale * loadScaling.y, loadScaling.z);
  const glm::vec3 location(scale * loadLocation.x + translation.x,
                           scale * loadLocation.y + translation.y, scale * loadLocation.z + 0.0f);
  return {location, scaling};
}

bool PlacementDrawable(const BasemapPlacement& p) {
  const float x0 = p.cx - p.hw, x1 = p.cx + p.hw, y0 = p.cy - p.hh, y1 = p.cy + p.hh;
  for (float v : {p.cx, p.cy, p.hw, p.hh, x0, x1, y0, y1})
    if (!std::isfinite(v)) return false;
  // Finite numbers are not enough: a half width of 0.01 around 100000000 is lost in rounding, both
  // edges become equal and the image would have no width.
  return x0 < x1 && y0 < y1;
}

int ClampBasemapBrightness(int percent) {
  return percent < 0 ? 0 : percent > kBasemapBrightnessMax ? kBasemapBrightnessMax : percent;
}

std::string BasemapNotOpenedText(const std::filesystem::path& image) {
  std::string text = notOpened(image);
  const std::string dir = image.parent_path().string();
  // A leading '~' is expanded by the shell, not when a file is opened, so such a path fails
  // although it looks right.
  if (!dir.empty() && dir.front() == '~')
    text += "\nNote that the character '~' cannot be used in the path.\n";
  return text;
}

std::string WorldFileNotOpenedText(const std::filesystem::path& worldFile) {
  return notOpened(worldFile) +
         "\nA '.pgw' file specifying pixel dimensions and the upper-left coordinate of the map "
         "is required to read in a basemap.\n";
}

std::string BasemapNotDecodedText(const std::filesystem::path& image) {
  return "The file '" + image.filename().string() + "' could not be read as an image from\n\n" +
         image.parent_path().string() + "\n";
}

// ---------------------------------------------------------------------------------------------
// The view's basemap

bool OrvikView::ReadWorldFile(const std::filesystem::path& path,
                              std::pair<double, double>& pixelSize,
                              std::pair<double, double>& upperLeft, std::string& errorText) {
  // Reads the six numbers in the order x size, two rotations, y size, x and y of the upper-left
  // pixel. The results are written at the very end, so a failure leaves the caller's pairs as they
  // were.
  std::ifstream in;
  if (regularOrAbsent(path)) in.open(path);
  if (!in.is_open()) {
    errorText = WorldFileNotOpenedText(path);
    return false;
  }
  double a = 0.0, d = 0.0, b = 0.0, e = 0.0, c = 0.0, f = 0.0;
  if (!(in >> a)) {
    errorText = "Error getting x pixel dimension from .pgw file";
    return false;
  }
  if (!(in >> d) || !(in >> b)) {
    errorText = "Error reading rotations from .pgw file";
    return false;
  }
  // The mesh is placed by a centre and half sizes alone, which cannot express a rotation.
  if (d != 0.0 || b != 0.0) {
    errorText =
        "A non-zero rotation is specified in the basemap .pgw file, which is not supported by "
        "ORVIK.";
    return false;
  }
  if (!(in >> e)) {
    errorText = "Error getting y pixel dimension from .pgw file";
    return false;
  }
  if (!(in >> c)) {
    errorText = "Error getting x coordinate from .pgw file";
    return false;
  }
  if (!(in >> f)) {
    errorText = "Error getting y coordinate from .pgw file";
    return false;
  }
  // The mesh holds the placement in single precision: each number must have a meaning there.
  const auto single = [](double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); };
  // The lower bound is the smallest normal single-precision number, so zero is refused as well. A
  // value that is not a number fails these comparisons too.
  const auto size = [](double v) {
    return std::fabs(v) >= std::numeric_limits<float>::min() &&
           std::fabs(v) <= std::numeric_limits<float>::max();
  };
  if (!(a > 0.0 && size(a))) {
    errorText = kBadXPixel;
    return false;
  }
  // The sign of the y size is not checked, because the placement uses its absolute value.
  if (!size(e)) {
    errorText = kBadYPixel;
    return false;
  }
  if (!single(c) || !single(f)) {
    errorText = kBadCorner;
    return false;
  }
  pixelSize = {a, e};
  upperLeft = {c, f};
  return true;
}

bool OrvikView::LoadBasemap(const std::filesystem::path& path, std::string& errorText) {
  // The dialog shown here is closed by ResumeAfterCore, which the fail helper calls on each
  // failing path and the last lines call on success. A new early return must go through fail.
  ShowProcessDialog(kLoadingBasemap);
  const auto fail = [&](std::string text) {
    errorText = std::move(text);
    ResumeAfterCore();
    return false;
  };
  if (!regularOrAbsent(path) || !std::ifstream(path, std::ios::binary))
    return fail(BasemapNotOpenedText(path));

  // The world file is looked for beside the image under the same name: map.png needs map.pgw.
  std::filesystem::path worldFile = path;
  worldFile.replace_extension("pgw");
  std::pair<double, double> pixelSize, upperLeft;
  std::string worldError;
  if (!ReadWorldFile(worldFile, pixelSize, upperLeft, worldError)) return fail(worldError);
  // An image the texture cannot take would leave it without data; the previous basemap stays.
  if (!decodes(path)) return fail(BasemapNotDecodedText(path));

  auto texture = sre::Texture::create()
                     .withFile(path.string())
                     .withFilterSampling(true)
                     .withGenerateMipmaps(true)
                     .build();
  const BasemapPlacement p =
      PlaceBasemap(pixelSize, upperLeft, texture->getWidth(), texture->getHeight());
  // The last check that can refuse the image. It comes before the canvas, the camera request and
  // the view's basemap members change, so the previous basemap stays in place.
  if (!PlacementDrawable(p)) return fail(kBadExtent);
  if (app().graphics != nullptr)
    app().graphics->Canvas().Set(p.cx - p.hw, p.cy - p.hh, p.cx + p.hw, p.cy + p.hh);
  m_fitCameraRequest = true;

  auto material = sre::Shader::getUnlitWithAlpha()->createMaterial();
  material->setTexture(texture);
  if (IsInputMode()) material->setColor(m_basemap->inputTint);
  if (IsResultsMode()) material->setColor(m_basemap->resultsTint);
  m_basemapTexture = texture;
  m_basemapMaterial = material;
  // The quad reaches 1 from its centre in both directions, so the half sizes serve as its scaling
  // and the mesh covers the extent given to the canvas.
  m_basemapMesh = sre::Mesh::create()
                      .withQuad(1.0f)
                      .withLocation(glm::vec3(p.cx, p.cy, kBasemapDepth))
                      .withScaling(glm::vec3(p.hw, p.hh, 1.0f))
                      .withMaterial(material)
                      .build();
  m_basemapLoaded = true;
  m_basemapPath = path.wstring();
  // Kept as the starting placement from which TransformBaseMapApply computes.
  m_basemap->loadLocation = m_basemapMesh->getLocation();
  m_basemap->loadScaling = m_basemapMesh->getScaling();
  ResumeAfterCore();
  return true;
}

void OrvikView::ToggleBasemap() {
  if (!m_basemapLoaded) return;
  // In section mode the request is refused with a message and the visibility stays as it was.
  if (m_console != nullptr && m_console->SectionMode()) {
    UserMessage("The basemap cannot be toggled in section mode.", "Error", false, true, true,
                nullptr);
    return;
  }
  m_basemapVisible = !m_basemapVisible;
}

bool OrvikView::TransformBaseMapApply() {
  if (!m_basemapMesh) return true;
  // Computed from the placement at load time, not from the present one, so applying the same
  // transform twice gives the same result instead of scaling again.
  const auto [location, scaling] = TransformedBasemap(
      m_basemap->loadLocation, m_basemap->loadScaling, m_basemapScale, m_basemap->translation);
  m_basemapMesh->setScaling(scaling);
  m_basemapMesh->setLocation(location);
  return true;
}

int OrvikView::SetBasemapBrightness(bool results, int percent) {
  // The percentage and tint of the chosen mode are stored even when no basemap is loaded or the
  // other mode is showing; a later load takes them from there. The material changes at once only
  // if that mode is current.
  int& value = results ? m_basemapResultsPercent : m_basemapInputPercent;
  sre::Color& colour = results ? m_basemap->resultsTint : m_basemap->inputTint;
  value = ClampBasemapBrightness(percent);
  // The tint's own alpha is passed back in, so a change of brightness leaves the transparency
  // alone.
  colour = tint(value, colour.a);
  if (m_basemapLoaded && (results ? IsResultsMode() : IsInputMode())) ApplyBasemapTint();
  return value;
}

void OrvikView::ApplyBasemapTint() {
  if (!m_basemapMaterial) return;
  if (IsInputMode()) m_basemapMaterial->setColor(m_basemap->inputTint);
  if (IsResultsMode()) m_basemapMaterial->setColor(m_basemap->resultsTint);
}

}  // namespace aem
