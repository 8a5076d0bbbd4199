/*
 * Holds a multisampled sRGB colour texture with a framebuffer around it, for drawing a frame that
 * is then copied to the window. make() has to come before resolveToWindow(), which uses the
 * framebuffer without a check.
 */
#include "sre/FrameTarget.h"

#include <GL/glew.h>

#include "sre/Framebuffer.h"
#include "sre/Renderer.h"

namespace sre {

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
  // A texture name means something only in the context it was made in; under another renderer the
  // same number could be a different texture.
  if (m_texture != 0 && Renderer::instance != nullptr &&
      Renderer::instance->serial() == m_madeWith)
    glDeleteTextures(1, &m_texture);
  m_texture = 0;
  m_framebuffer.reset();
  m_ready = false;
}

bool FrameTarget::make(int width, int height, int samples) {
  release();
  glEnable(GL_MULTISAMPLE);
  glGenTextures(1, &m_texture);
  m_madeWith = Renderer::instance != nullptr ? Renderer::instance->serial() : 0;
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_texture);
  glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_SRGB8_ALPHA8, width, height,
                          GL_TRUE);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  if (glObjectLabel != nullptr) glObjectLabel(GL_TEXTURE, m_texture, -1, "Multisample Texture");
  m_framebuffer =
      Framebuffer::FramebufferBuilder().withMultisampleTexture(m_texture, width, height).build();
  m_framebuffer->bind();
  m_ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return m_ready;
}

void FrameTarget::resolveToWindow(int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer->getFrameBufferId());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The blit merges the samples of each pixel into one; for this the two rectangles must be of
  // equal size.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sre
