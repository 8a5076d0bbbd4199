// An OpenGL texture with the settings it was made with: a 2-D image, a cube map of six images or
// a depth (or stencil) texture. Made by a builder that collects image data per target and
// uploads it in build():
//
//   auto basemap = sre::Texture::create().withFile(path).withFilterSampling(true)
//                      .withGenerateMipmaps(true).build();
//
// Images are stored in sRGB internal formats unless the builder asks for Gamma. Three shared
// defaults: a white image, a white cube map and a soft white disc.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sre {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  enum class Wrap { Repeat = 0, ClampToEdge = 1, ClampToBorder = 2, Mirror = 3 };
  enum class SamplerColorspace { Linear = 0, Gamma = 1 };
  enum class CubemapSide {
    PositiveX = 0, NegativeX = 1, PositiveY = 2, NegativeY = 3, PositiveZ = 4, NegativeZ = 5
  };
  enum class DepthPrecision {
    I16 = 0, I24 = 1, I32 = 2, F32 = 3, I24_STENCIL8 = 4, F32_STENCIL8 = 5, STENCIL8 = 6, None = 7
  };

  // One image for one target; rows tightly packed, the first row at texture coordinate 0.
  struct TextureDefinition {
    int32_t width = 0;
    int32_t height = 0;
    bool transparent = false;
    int32_t bytesPerPixel = 0;  // 3 or 4; 0 for depth
    uint32_t format = 0;        // GL_RGB or GL_RGBA; 0 for depth
    std::string resourceName;   // file path, "memory", "CubeWhite" or "DepthTexture"
    std::vector<uint8_t> data;  // empty: storage only allocated
  };

  class TextureBuilder {
   public:
    TextureBuilder(const TextureBuilder&) = delete;
    TextureBuilder& operator=(const TextureBuilder&) = delete;
    TextureBuilder(TextureBuilder&& other) noexcept;
    TextureBuilder& operator=(TextureBuilder&&) = delete;
    // Deletes the texture name when build() never took it.
    ~TextureBuilder();

    TextureBuilder& withFile(std::string_view path);
    TextureBuilder& withFileCubemap(std::string path, CubemapSide side);
    TextureBuilder& withRGBAData(const uint8_t* data, int width, int height);
    TextureBuilder& withRGBData(const uint8_t* data, int width, int height);
    TextureBuilder& withWhiteData(int width = 2, int height = 2);
    TextureBuilder& withWhiteCubemapData(int width = 2, int height = 2);
    TextureBuilder& withDepth(int width, int height, DepthPrecision precision = DepthPrecision::I16);
    TextureBuilder& withFilterSampling(bool enable);
    TextureBuilder& withGenerateMipmaps(bool enable);
    TextureBuilder& withSamplerColorspace(SamplerColorspace samplerColorspace);
    TextureBuilder& withName(const std::string& name);
    std::shared_ptr<Texture> build();

   private:
    TextureBuilder();
    void upload(uint32_t target, const TextureDefinition& definition);

    DepthPrecision depthPrecision = DepthPrecision::None;
    std::string name;
    bool transparent = false;
    bool generateMipmaps = false;
    bool filterSampling = true;
    Wrap wrap = Wrap::Repeat;
    SamplerColorspace samplerColorspace = SamplerColorspace::Linear;
    uint32_t target = 0;
    uint32_t textureId = 0;
    std::map<uint32_t, TextureDefinition> textureDefinitions;
    friend class Texture;
    friend struct TextureTestAccess;
  };

  static TextureBuilder create();

  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int getWidth() const { return width; }
  int getHeight() const { return height; }
  const std::string& getName() const { return name; }
  unsigned int getNativeTextureId() const { return textureId; }
  bool isCubemap() const;
  bool isDepthTexture() const { return depthPrecision != DepthPrecision::None; }
  bool isFilterSampling() const { return filterSampling; }
  bool isMipmapped() const { return mipmapped; }
  bool isTransparent() const { return transparent; }
  // width · height · 4, plus a third (truncated) when mipmapped, the sum times 6 for a cube map.
  int getDataSize() const;
  // Level 0 as RGBA bytes, rows tightly packed, bottom row first (2-D colour textures only).
  std::vector<uint8_t> getRawImage() const;

  static std::shared_ptr<Texture> getWhiteTexture();
  static std::shared_ptr<Texture> getDefaultCubemapTexture();
  static std::shared_ptr<Texture> getSphereTexture();

 private:
  Texture(unsigned int textureId, int width, int height, uint32_t target, std::string name);
  void updateTextureSampler(bool filterSampling, Wrap wrap);
  static uint32_t getFormat(int channels);
  static std::vector<uint8_t> loadImageFromFile(std::string_view path, uint32_t& format,
                                                bool& transparent, int& width, int& height,
                                                int& bytesPerPixel, bool flipVertically);

  int32_t width;
  int32_t height;
  uint32_t target;
  bool mipmapped = false;
  bool transparent = false;
  DepthPrecision depthPrecision = DepthPrecision::None;
  std::string name;
  SamplerColorspace samplerColorspace = SamplerColorspace::Linear;
  bool filterSampling = true;
  Wrap wrap = Wrap::Repeat;
  unsigned int textureId;
};

}  // namespace sre
