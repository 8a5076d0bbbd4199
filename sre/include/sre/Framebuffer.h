// An off-screen render target: an OpenGL framebuffer with colour targets and a depth target,
// which a render pass renders into instead of the window. The application's frame target
// (sre::FrameTarget) builds one around its own multisample texture and blits it to the window by
// its framebuffer name; the GUI uses it unless the renderer is a software one (frameSamplesFor):
//
//   auto fb = sre::Framebuffer::FramebufferBuilder().withMultisampleTexture(tex, w, h).build();
//   glBindFramebuffer(GL_READ_FRAMEBUFFER, fb->getFrameBufferId());
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sre {

class Texture;

// The text of a framebuffer status for the "Invalid framebuffer: %s" report.
std::string framebufferStatusText(uint32_t status);

// Whether the renderer named by GL_RENDERER rasterizes on the CPU (Mesa's llvmpipe, softpipe
// and swrast, Apple's and Microsoft's software renderers, SwiftShader), in any letter case.
bool isSoftwareRenderer(std::string_view rendererName);
// Samples per pixel of the application's frame target: 4, but 1 on a software renderer, where
// multisampling takes most of each frame's time (a pan or zoom would fall far below 30 frames
// per second with a large model).
int frameSamplesFor(std::string_view rendererName);

class Framebuffer {
 public:
  class FramebufferBuilder {
   public:
    FramebufferBuilder() = default;
    // A GL_TEXTURE_2D_MULTISAMPLE colour texture made (and deleted) by the caller.
    FramebufferBuilder& withMultisampleTexture(uint32_t texture, int width, int height);
    // A colour and a depth texture made (and deleted) by the caller, both GL_TEXTURE_2D_MULTISAMPLE
    // when multisample, else GL_TEXTURE_2D; no report when incomplete (see isComplete).
    FramebufferBuilder& withImageTextures(uint32_t colour, uint32_t depth, int width, int height,
                                          bool multisample);
    // Always returns the framebuffer; an incomplete one is reported as an error (but one of
    // image textures).
    std::shared_ptr<Framebuffer> build();

   private:
    std::vector<std::shared_ptr<Texture>> textures;
    uint32_t multisampleTexture = 0;
    uint32_t imageColour = 0;
    uint32_t imageDepth = 0;
    bool imageMultisample = false;
    std::shared_ptr<Texture> depthTexture;
    int32_t width = 0;
    int32_t height = 0;
    std::string name;
  };

  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // Makes it the current GL_FRAMEBUFFER; the first bind after building attaches the textures.
  void bind();
  unsigned int getFrameBufferId() const { return frameBufferObjectId; }
  const std::string& getName() const { return name; }
  uint32_t getWidth() const { return width; }
  uint32_t getHeight() const { return height; }
  bool isComplete() const { return complete; }

 private:
  explicit Framebuffer(std::string name);

  unsigned int frameBufferObjectId = 0;
  bool dirty = true;
  std::vector<std::shared_ptr<Texture>> textures;
  std::shared_ptr<Texture> depthTexture;
  unsigned int renderBufferDepth = 0;
  std::string name;
  uint32_t width = 0;
  uint32_t height = 0;
  bool complete = false;
  // Colour storage of a framebuffer built without any colour texture.
  unsigned int renderBufferColor = 0;

  friend class RenderPass;
};

}  // namespace sre
