/*
 * Builds framebuffer objects from textures or renderbuffers and keeps track of them in the
 * renderer. The builder collects the attachments, and build() creates the object, attaches them,
 * checks completeness and leaves framebuffer 0 bound. An incomplete framebuffer is still returned,
 * with complete set to false, so callers have to look at that before drawing. Helpers put a
 * framebuffer status into words and pick a sample count from the renderer's name.
 */
#include "sre/Framebuffer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "sre/Log.h"
#include "sre/Renderer.h"
#include "sre/Texture.h"

namespace sre {

std::string framebufferStatusText(uint32_t status) {
  switch (status) {
    case GL_FRAMEBUFFER_UNDEFINED: return "GL_FRAMEBUFFER_UNDEFINED";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
      return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER: return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "FRAMEBUFFER_UNSUPPORTED";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS: return "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS";
    // GL_FRAMEBUFFER_COMPLETE has no case of its own and would end up here as well. The longest
    // text, 20 characters and an 11 character number, fits the buffer.
    default: {
      char text[50];
      std::snprintf(text, sizeof text, "Unknown error code: %i", static_cast<int>(status));
      return text;
    }
  }
}

// Looks for each word anywhere in the lower-cased name, so "zink (llvmpipe)" counts as software.
// Words added to the list must be lower case, or they never match.
bool isSoftwareRenderer(std::string_view rendererName) {
  // Names as the drivers report them, lower case; the ones behind a layer (zink on lavapipe,
  // D3D12 on WARP) carry the software rasterizer's name in theirs.
  static constexpr std::string_view kSoftware[] = {
      "llvmpipe", "softpipe", "swrast", "lavapipe", "swiftshader", "software rasterizer",
      "software renderer", "basic render driver", "gdi generic",
  };
  std::string name(rendererName);
  // Passing a negative char to std::tolower is undefined, hence the unsigned char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kSoftware), std::end(kSoftware), [&](std::string_view word) {
    return name.find(word) != std::string::npos;
  });
}

// A software rasterizer computes every extra sample on the CPU, so it gets one; other renderers
// get four.
int frameSamplesFor(std::string_view rendererName) {
  return isSoftwareRenderer(rendererName) ? 1 : 4;
}

Framebuffer::FramebufferBuilder& Framebuffer::FramebufferBuilder::withMultisampleTexture(
    uint32_t texture, int w, int h) {
  multisampleTexture = texture;
  width = w;
  height = h;
  return *this;
}

// Both textures stay the caller's: the framebuffer only attaches them and never deletes them, so
// they have to outlive its use. A colour name of 0 means that no image textures are set.
Framebuffer::FramebufferBuilder& Framebuffer::FramebufferBuilder::withImageTextures(
    uint32_t colour, uint32_t depth, int w, int h, bool multisample) {
  imageColour = colour;
  imageDepth = depth;
  imageMultisample = multisample;
  width = w;
  height = h;
  return *this;
}

std::shared_ptr<Framebuffer> Framebuffer::FramebufferBuilder::build() {
  if (name.empty()) name = "Framebuffer";
  std::shared_ptr<Framebuffer> fb(new Framebuffer(std::move(name)));
  fb->width = static_cast<uint32_t>(width);
  fb->height = static_cast<uint32_t>(height);
  const GraphicsInfo& info = graphicsInfo();

  glEnable(GL_MULTISAMPLE);
  glGenFramebuffers(1, &fb->frameBufferObjectId);
  glBindFramebuffer(GL_FRAMEBUFFER, fb->frameBufferObjectId);

  // Image textures bring their own depth, so this path makes no renderbuffers and ignores the
  // other attachments. Failure is not logged here, only recorded in complete.
  if (imageColour != 0) {
    const GLenum target = imageMultisample ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, imageColour, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, imageDepth, 0);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &drawBuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    fb->complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return fb;
  }

  std::vector<GLenum> drawBuffers;
  if (multisampleTexture != 0) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                           multisampleTexture, 0);
    drawBuffers.push_back(GL_COLOR_ATTACHMENT0);
  }
  for (size_t i = 0; i < textures.size(); ++i) {
    GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D,
                           textures[i]->getNativeTextureId(), 0);
    drawBuffers.push_back(attachment);
  }
  // Without any colour texture, for instance when only depth is wanted, a colour renderbuffer
  // takes attachment 0, so that there is a buffer to draw to and read from.
  if (drawBuffers.empty()) {
    glGenRenderbuffers(1, &fb->renderBufferColor);
    glBindRenderbuffer(GL_RENDERBUFFER, fb->renderBufferColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              fb->renderBufferColor);
    drawBuffers.push_back(GL_COLOR_ATTACHMENT0);
  }

  if (depthTexture != nullptr) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                           depthTexture->getNativeTextureId(), 0);
  } else {
    glGenRenderbuffers(1, &fb->renderBufferDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, fb->renderBufferDepth);
    GLenum depthFormat = GL_DEPTH_COMPONENT;
    // OpenGL ES accepts only sized depth formats for renderbuffers, and ES 2 guarantees no more
    // than 16 bits.
    if (info.glES) depthFormat = info.glMajorVersion > 2 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    if (multisampleTexture != 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, depthFormat, width, height);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              fb->renderBufferDepth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  // ES 2 has neither glDrawBuffers nor glReadBuffer in its core; it draws to attachment 0 anyway.
  if (!info.glES || info.glMajorVersion >= 3) {
    glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
    glReadBuffer(drawBuffers.empty() ? GL_NONE : GL_COLOR_ATTACHMENT0);
  }

  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  fb->complete = status == GL_FRAMEBUFFER_COMPLETE;
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    SRE_LOG_ERROR("Invalid framebuffer: %s", framebufferStatusText(status).c_str());
  }

  // Kept so that bind() can attach them again later.
  fb->textures = textures;
  fb->depthTexture = depthTexture;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return fb;
}

// The renderer's list holds plain pointers, so the destructor has to take this one out again.
Framebuffer::Framebuffer(std::string name) : name(std::move(name)) {
  if (Renderer::instance != nullptr) Renderer::instance->framebuffers.push_back(this);
}

Framebuffer::~Framebuffer() {
  Renderer* r = Renderer::instance;
  // Without a renderer there is no list to leave and no context to delete from, so the names are
  // just dropped.
  if (r == nullptr) return;
  std::erase(r->framebuffers, this);
  if (renderBufferDepth != 0) glDeleteRenderbuffers(1, &renderBufferDepth);
  if (renderBufferColor != 0) glDeleteRenderbuffers(1, &renderBufferColor);
  glDeleteFramebuffers(1, &frameBufferObjectId);
}

// When dirty is set, the textures are attached again under their current native ids, then the flag
// is cleared. Renderbuffers and textures given by bare name are not touched. The framebuffer stays
// bound for the caller.
void Framebuffer::bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, frameBufferObjectId);
  if (!dirty) return;
  for (size_t i = 0; i < textures.size(); ++i) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
                           GL_TEXTURE_2D, textures[i]->getNativeTextureId(), 0);
  }
  if (depthTexture != nullptr) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                           depthTexture->getNativeTextureId(), 0);
  }
  dirty = false;
}

}  // namespace sre
