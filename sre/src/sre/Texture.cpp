/*
 * Creates OpenGL textures from image files, from memory or as empty depth textures, and keeps the
 * renderer's texture statistics in step. A builder reserves the GL texture at once and stores each
 * image as a definition keyed by its GL target; nothing is uploaded before build(), which then
 * passes the GL texture on to a new Texture. A builder is therefore good for one successful build.
 * A Renderer must exist first, because textures enter themselves in its list and leave it on
 * destruction. The shared default textures are made with the same builder.
 */
#include "sre/Texture.h"

#include <GL/glew.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sre/Log.h"
#include "sre/Renderer.h"
#include "renderer_cache.h"
#include "texture_data.h"

namespace sre {
namespace {

void requireRenderer() {
  if (Renderer::instance == nullptr) {
    SRE_LOG_FATAL("Cannot instantiate sre::Texture before sre::Renderer is created.");
  }
}

GLint wrapValue(Texture::Wrap wrap) {
  switch (wrap) {
    case Texture::Wrap::Repeat: return GL_REPEAT;
    case Texture::Wrap::ClampToBorder: return GL_CLAMP_TO_BORDER;
    case Texture::Wrap::Mirror: return GL_MIRRORED_REPEAT;
    default: return GL_CLAMP_TO_EDGE;
  }
}

}  // namespace

// Draws a soft round spot as RGBA pixels: white in the middle, fading evenly to black at the rim,
// and opaque everywhere.
std::vector<uint8_t> sphereTextureData() {
  const int size = 128;
  std::vector<uint8_t> data(size * size * 4);
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      // Adding 0.5 takes the middle of the pixel, which keeps the spot symmetric; u and v stay
      // just inside -0.5 to 0.5.
      float u = (j + 0.5f) / size - 0.5f;
      float v = (i + 0.5f) / size - 0.5f;
      // The value reaches 0 at a distance of 0.5 from the centre, and the clamp covers the
      // corners. Pixel (64, 64) has u = v = 0.0039, giving 0.989 and a stored 252; pixel (0, 0)
      // would give -0.40 and becomes 0.
      float value = std::clamp(1.0f - 2.0f * std::sqrt(u * u + v * v), 0.0f, 1.0f);
      uint8_t* p = &data[4 * (size * i + j)];
      p[0] = p[1] = p[2] = static_cast<uint8_t>(value * 255);
      p[3] = 255;
    }
  }
  return data;
}

// Returns the magnification filter first and the minification filter second. Mipmaps are used only
// for shrinking, so only the second can name a mipmap mode. Without filtering both are nearest,
// even if mipmaps exist.
std::pair<uint32_t, uint32_t> textureFilters(bool filterSampling, bool mipmapped) {
  if (!filterSampling) return {GL_NEAREST, GL_NEAREST};
  return {GL_LINEAR, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR};
}

// ---- builder

Texture::TextureBuilder Texture::create() { return TextureBuilder(); }

Texture::TextureBuilder::TextureBuilder() {
  requireRenderer();
  // The builder owns this GL texture until build() passes it on.
  glGenTextures(1, &textureId);
  // Without sRGB sampling the start value is Gamma, which makes upload() choose the plain formats.
  if (!graphicsInfo().texSamplerSRGB) samplerColorspace = SamplerColorspace::Gamma;
}

Texture::TextureBuilder::TextureBuilder(TextureBuilder&& other) noexcept
    : depthPrecision(other.depthPrecision),
      name(std::move(other.name)),
      transparent(other.transparent),
      generateMipmaps(other.generateMipmaps),
      filterSampling(other.filterSampling),
      wrap(other.wrap),
      samplerColorspace(other.samplerColorspace),
      target(other.target),
      textureId(other.textureId),
      textureDefinitions(std::move(other.textureDefinitions)) {
  // The source must forget the id, or its destructor would delete the texture that this builder
  // now owns.
  other.textureId = 0;
}

Texture::TextureBuilder::~TextureBuilder() {
  // The id is still set only if build() did not pass the texture on.
  if (textureId != 0 && Renderer::instance != nullptr) glDeleteTextures(1, &textureId);
}

Texture::TextureBuilder& Texture::TextureBuilder::withFile(std::string_view path) {
  // The path serves as the name unless one was set before; a later withName() still replaces it.
  if (name.empty()) name = path;
  TextureDefinition def;
  def.resourceName = path;
  // The last argument turns the rows over, because GL takes the first row as the bottom one while
  // stb_image delivers the top row first.
  def.data = loadImageFromFile(path, def.format, def.transparent, def.width, def.height,
                               def.bytesPerPixel, true);
  // An image that did not load leaves no definition: build() then has nothing to upload.
  if (def.data.empty()) return *this;
  transparent = def.transparent;
  textureDefinitions[GL_TEXTURE_2D] = std::move(def);
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withFileCubemap(std::string path,
                                                                  CubemapSide side) {
  TextureDefinition def;
  def.resourceName = path;
  // Not flipped, unlike in withFile(): GL cubemap faces have their origin at the top.
  def.data = loadImageFromFile(path, def.format, def.transparent, def.width, def.height,
                               def.bytesPerPixel, false);
  if (def.data.empty()) return *this;
  transparent = def.transparent;
  // The six face targets have consecutive values, so side must count in GL's order: +X, -X, +Y,
  // -Y, +Z, -Z.
  textureDefinitions[GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<int>(side)] = std::move(def);
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withRGBAData(const uint8_t* data, int width,
                                                               int height) {
  TextureDefinition def;
  def.width = width;
  def.height = height;
  def.transparent = true;
  def.bytesPerPixel = 4;
  def.format = GL_RGBA;
  def.resourceName = "memory";
  // Reads width * height * 4 bytes and copies them, so the caller may release the buffer after the
  // call. Null leaves the definition without pixels, and upload() then reserves storage whose
  // content is undefined.
  if (data != nullptr) def.data.assign(data, data + static_cast<size_t>(width) * height * 4);
  textureDefinitions[GL_TEXTURE_2D] = std::move(def);
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withRGBData(const uint8_t* data, int width,
                                                              int height) {
  TextureDefinition def;
  def.width = width;
  def.height = height;
  def.transparent = false;
  def.bytesPerPixel = 3;
  def.format = GL_RGB;
  def.resourceName = "memory";
  // Three bytes per pixel with no padding between rows, so 5 by 2 pixels take 30 bytes.
  if (data != nullptr) def.data.assign(data, data + static_cast<size_t>(width) * height * 3);
  textureDefinitions[GL_TEXTURE_2D] = std::move(def);
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withWhiteData(int width, int height) {
  std::vector<uint8_t> white(static_cast<size_t>(width) * height * 4, 255);
  // The local buffer may go out of scope afterwards, because withRGBAData() copies it.
  return withRGBAData(white.data(), width, height);
}

Texture::TextureBuilder& Texture::TextureBuilder::withWhiteCubemapData(int width, int height) {
  for (int face = 0; face < 6; ++face) {
    TextureDefinition def;
    def.width = width;
    def.height = height;
    def.transparent = true;
    def.bytesPerPixel = 4;
    def.format = GL_RGBA;
    def.resourceName = "CubeWhite";
    def.data.assign(static_cast<size_t>(width) * height * 4, 255);
    textureDefinitions[GL_TEXTURE_CUBE_MAP_POSITIVE_X + face] = std::move(def);
  }
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withDepth(int width, int height,
                                                            DepthPrecision precision) {
  // Any precision other than None sends build() down its depth branch, which takes nothing but the
  // size from this definition.
  depthPrecision = precision;
  TextureDefinition def;
  def.width = width;
  def.height = height;
  def.resourceName = "DepthTexture";
  textureDefinitions[GL_TEXTURE_2D] = std::move(def);
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withFilterSampling(bool enable) {
  filterSampling = enable;
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withGenerateMipmaps(bool enable) {
  generateMipmaps = enable;
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withSamplerColorspace(
    SamplerColorspace colorspace) {
  samplerColorspace = colorspace;
  return *this;
}

Texture::TextureBuilder& Texture::TextureBuilder::withName(const std::string& textureName) {
  name = textureName;
  return *this;
}

void Texture::TextureBuilder::upload(uint32_t face, const TextureDefinition& def) {
  GLint internalFormat;
  // An sRGB internal format makes the sampler turn stored values into linear ones when they are
  // read; with the plain formats they are read as stored.
  if (samplerColorspace == SamplerColorspace::Linear) {
    internalFormat = def.bytesPerPixel == 4 ? GL_SRGB_ALPHA : GL_SRGB;
  } else {
    internalFormat = def.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
  }
  // Rows are tightly packed, also rows of three-byte pixels of any width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // With GL's default alignment of 4, a row of five RGB pixels, 15 bytes long, would be read as 16
  // and each following row would shift. A null pointer reserves the storage without filling it.
  glTexImage2D(face, 0, internalFormat, def.width, def.height, 0, def.format, GL_UNSIGNED_BYTE,
               def.data.empty() ? nullptr : def.data.data());
}

// The order of the steps counts: upload, create the Texture, set its flags, count its size, then
// make mipmaps and set the sampler. The 2D definition is looked up first, so cubemap faces stored
// beside it are not used.
std::shared_ptr<Texture> Texture::TextureBuilder::build() {
  if (textureId == 0) SRE_LOG_FATAL("Texture has already been built");
  if (name.empty()) name = "Unnamed Texture";
  int width = 0, height = 0;
  const GraphicsInfo& info = graphicsInfo();
  auto twoD = textureDefinitions.find(GL_TEXTURE_2D);
  if (depthPrecision == DepthPrecision::None) {
    if (twoD != textureDefinitions.end()) {
      target = GL_TEXTURE_2D;
      glBindTexture(GL_TEXTURE_2D, textureId);
      upload(GL_TEXTURE_2D, twoD->second);
      width = twoD->second.width;
      height = twoD->second.height;
    } else {
      for (uint32_t face = GL_TEXTURE_CUBE_MAP_POSITIVE_X; face < GL_TEXTURE_CUBE_MAP_POSITIVE_X + 6;
           ++face) {
        auto it = textureDefinitions.find(face);
        // Faces without a definition are skipped, and the size kept for the texture is that of the
        // last face found.
        if (it == textureDefinitions.end()) continue;
        target = GL_TEXTURE_CUBE_MAP;
        glBindTexture(GL_TEXTURE_CUBE_MAP, textureId);
        upload(face, it->second);
        width = it->second.width;
        height = it->second.height;
      }
    }
  } else if (twoD != textureDefinitions.end()) {
    if (info.glES && info.glMajorVersion <= 2) SRE_LOG_FATAL("Depth texture not supported");
    target = GL_TEXTURE_2D;
    glBindTexture(GL_TEXTURE_2D, textureId);
    GLint internalFormat;
    GLenum format, type;
    // The three values must fit each other even though no pixels are passed: GL rejects a combined
    // depth and stencil format unless the pixel format is GL_DEPTH_STENCIL and the type is a
    // packed one.
    switch (depthPrecision) {
      case DepthPrecision::I16:
        internalFormat = GL_DEPTH_COMPONENT16, format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_SHORT;
        break;
      case DepthPrecision::I24:
        internalFormat = GL_DEPTH_COMPONENT24, format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_INT;
        break;
      case DepthPrecision::I32:
        internalFormat = GL_DEPTH_COMPONENT32, format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_INT;
        break;
      case DepthPrecision::F32:
        internalFormat = GL_DEPTH_COMPONENT32F, format = GL_DEPTH_COMPONENT, type = GL_FLOAT;
        break;
      case DepthPrecision::I24_STENCIL8:
        internalFormat = GL_DEPTH24_STENCIL8, format = GL_DEPTH_STENCIL, type = GL_UNSIGNED_INT_24_8;
        break;
      case DepthPrecision::F32_STENCIL8:
        internalFormat = GL_DEPTH32F_STENCIL8, format = GL_DEPTH_STENCIL,
        type = GL_FLOAT_32_UNSIGNED_INT_24_8_REV;
        break;
      case DepthPrecision::STENCIL8:
        internalFormat = GL_STENCIL_INDEX8, format = GL_STENCIL_INDEX, type = GL_UNSIGNED_BYTE;
        break;
      default:
        SRE_ASSERT(false && "Invalid depth/stencil format");
        return nullptr;
    }
    width = twoD->second.width;
    height = twoD->second.height;
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    // Makes a shadow sampler return the result of comparing its reference with the stored depth,
    // passing when reference <= depth, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // 1.0 is the farthest depth, so with ClampToBorder a lookup outside the texture passes the
    // comparison.
    const GLfloat border[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  }
  // No branch has set a target if there was no definition to use, for example after a file that
  // did not load.
  if (target == 0) SRE_LOG_FATAL("Texture contains no data");

  std::shared_ptr<Texture> texture(new Texture(textureId, width, height, target, name));
  // Set this early because getDataSize() and updateTextureSampler() both read it.
  texture->mipmapped = generateMipmaps;
  texture->transparent = transparent;
  texture->samplerColorspace = samplerColorspace;
  texture->depthPrecision = depthPrecision;
  texture->wrap = wrap;
  // Counted once the flags that size it are set, so destruction takes back the same amount.
  RenderStats& stats = Renderer::instance->frameStats;
  stats.textureBytes += texture->getDataSize();
  stats.textureBytesAllocated += texture->getDataSize();
  // Works on the texture bound during the upload and derives the smaller levels from level 0, so
  // it has to follow the upload.
  if (generateMipmaps) glGenerateMipmap(target);
  texture->updateTextureSampler(filterSampling, wrap);
  // The Texture deletes the GL texture from now on. Zero keeps the builder's destructor away from
  // it and marks the builder as used.
  textureId = 0;
  return texture;
}

// ---- texture

Texture::Texture(unsigned int textureId, int width, int height, uint32_t target, std::string name)
    : width(width), height(height), target(target), name(std::move(name)), textureId(textureId) {
  requireRenderer();
  Renderer::instance->frameStats.textureCount++;
  // The list holds plain pointers, which the destructor removes again.
  Renderer::instance->textures.push_back(this);
}

Texture::~Texture() {
  Renderer* r = Renderer::instance;
  if (r == nullptr) return;
  // The same formula as in build(), so the total returns to what it was before this texture.
  int size = getDataSize();
  r->frameStats.textureCount--;
  r->frameStats.textureBytes -= size;
  r->frameStats.textureBytesDeallocated += size;
  std::erase(r->textures, this);
  glDeleteTextures(1, &textureId);
}

bool Texture::isCubemap() const { return target == GL_TEXTURE_CUBE_MAP; }

// An estimate that counts four bytes per pixel whatever the real format is. Mipmaps add about a
// third: 128 by 128 gives 65536 + 21845 = 87381 bytes. A cubemap counts six faces.
int Texture::getDataSize() const {
  int size = width * height * 4;
  if (mipmapped) size += static_cast<int>(size * 0.33333334f);
  if (isCubemap()) size *= 6;
  return size;
}

// Reads level 0 back as four bytes per pixel, also for a texture stored without alpha, whose alpha
// then comes out as 255. Rows keep their upload order, so an image from withFile() starts with its
// bottom row. The texture stays bound afterwards.
std::vector<uint8_t> Texture::getRawImage() const {
  SRE_ASSERT(!isDepthTexture());
  SRE_ASSERT(!isCubemap());
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glBindTexture(GL_TEXTURE_2D, textureId);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

void Texture::updateTextureSampler(bool filter, Wrap wrapUV) {
  filterSampling = filter;
  wrap = wrapUV;
  // glTexParameteri() changes whichever texture is bound to the target, so this one is bound
  // first, and it stays bound.
  glBindTexture(target, textureId);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapValue(wrapUV));
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapValue(wrapUV));
  // A mipmap filter on a texture without mipmap levels would make it incomplete, so the choice
  // depends on mipmapped.
  auto [mag, min] = textureFilters(filter, mipmapped);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mag));
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
}

// Any count other than 4 gives RGB; loadImageFromFile() passes only 3 or 4.
uint32_t Texture::getFormat(int channels) { return channels == 4 ? GL_RGBA : GL_RGB; }

// The output parameters are written only on success, and an empty vector is the sign of failure.
// Rows are tightly packed, with bytesPerPixel bytes for each pixel.
std::vector<uint8_t> Texture::loadImageFromFile(std::string_view path, uint32_t& format,
                                                bool& transparent, int& width, int& height,
                                                int& bytesPerPixel, bool flipVertically) {
  std::string file(path);
  // stb_image keeps this as a global setting, so it is written before each load and does not carry
  // over from the previous one.
  stbi_set_flip_vertically_on_load(flipVertically ? 1 : 0);
  FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) {
    // Passing the text through %s keeps a percent sign in the path from being read as a format.
    SRE_LOG_ERROR("%s", ("Cannot load texture from file '" + file + "'. Unable to open file.").c_str());
    return {};
  }
  int w = 0, h = 0, channels = 0;
  std::vector<uint8_t> pixels;
  if (stbi_info_from_file(f, &w, &h, &channels) != 0) {
    // Loading has to begin at the start of the file, wherever reading the header left the
    // position.
    std::fseek(f, 0, SEEK_SET);
    // Grey becomes RGB and grey with alpha becomes RGBA, because upload() handles only three or
    // four bytes per pixel. A grey image of 10 by 4 has channels = 1, gets forced = 3 and yields
    // 120 bytes.
    int forced = channels == 1 ? 3 : channels == 2 ? 4 : channels;
    int dummy = 0;
    unsigned char* data = stbi_load_from_file(f, &w, &h, &dummy, forced);
    if (data != nullptr) {
      // Copied so that the buffer from stb_image can be freed at once.
      pixels.assign(data, data + static_cast<size_t>(w) * h * forced);
      stbi_image_free(data);
      format = getFormat(forced);
      transparent = forced == 4;
      width = w;
      height = h;
      bytesPerPixel = forced;
    }
  }
  std::fclose(f);
  if (pixels.empty()) {
    const char* reason = stbi_failure_reason();
    SRE_LOG_ERROR("%s", ("Cannot load texture from file '" + file + "'. " +
                         (reason != nullptr ? reason : "unknown") + ".").c_str());
  }
  return pixels;
}

std::shared_ptr<Texture> Texture::getWhiteTexture() {
  static std::shared_ptr<Texture> texture;
  static uint64_t madeWith = 0;
  return perRenderer(texture, madeWith, [] {
    // Four white pixels, which the statistics count as 16 bytes.
    return create().withWhiteData(2, 2).withFilterSampling(false).withName("SRE Default White").build();
  });
}

std::shared_ptr<Texture> Texture::getDefaultCubemapTexture() {
  static std::shared_ptr<Texture> texture;
  static uint64_t madeWith = 0;
  return perRenderer(texture, madeWith, [] {
    // All six faces are filled, since GL treats a cubemap with a missing face as incomplete. The
    // statistics count 2 * 2 * 4 * 6 = 96 bytes.
    return create()
        .withWhiteCubemapData(2, 2)
        .withFilterSampling(false)
        .withName("SRE Default Cubemap")
        .build();
  });
}

std::shared_ptr<Texture> Texture::getSphereTexture() {
  static std::shared_ptr<Texture> texture;
  static uint64_t madeWith = 0;
  return perRenderer(texture, madeWith, [] {
    std::vector<uint8_t> data = sphereTextureData();
    // The size must match the 128 in sphereTextureData(), because withRGBAData() reads 128 * 128 *
    // 4 = 65536 bytes from the buffer.
    return create()
        .withRGBAData(data.data(), 128, 128)
        .withGenerateMipmaps(true)
        .withFilterSampling(true)
        .withName("SRE Default Sphere")
        .build();
  });
}

}  // namespace sre
