/*
 * Checks framebuffers by asking OpenGL what is attached to them, and checks the rays a camera
 * casts through window points. The framebuffer tests build an object, bind it, query its
 * attachments and draw buffers, then let it go out of scope to see which GL objects survive. A
 * texture passed in by the caller must remain, while storage the framebuffer made for itself must
 * be gone. The status texts are compared without a fixture, as they need no GL context.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "sre/Camera.h"
#include "sre/Framebuffer.h"
#include "support/gpu_fixture.h"

namespace {

// Queries whichever framebuffer is bound to GL_FRAMEBUFFER, so fb->bind() has to come first. An
// object name is returned as GLint and cast back by the callers.
GLint attachmentParameter(GLenum attachment, GLenum parameter) {
  GLint value = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, parameter, &value);
  return value;
}

// The query works on the bound renderbuffer, so this binds the given one and leaves it bound.
GLint renderbufferParameter(GLuint renderbuffer, GLenum parameter) {
  GLint value = 0;
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, parameter, &value);
  return value;
}

TEST(FramebufferStatus, EveryStatusHasItsText) {
  struct Case {
    GLenum status;
    const char* text;
  };
  const Case cases[] = {
      {GL_FRAMEBUFFER_UNDEFINED, "GL_FRAMEBUFFER_UNDEFINED"},
      {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT"},
      {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT"},
      {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER"},
      {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER"},
      {GL_FRAMEBUFFER_UNSUPPORTED, "FRAMEBUFFER_UNSUPPORTED"},
      {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE"},
      {GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS, "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS"},
      {12345, "Unknown error code: 12345"},
  };
  // A status outside the known set is expected to show its number in decimal, as 12345 does.
  for (const Case& c : cases) EXPECT_EQ(sre::framebufferStatusText(c.status), c.text);
}

TEST_F(GpuTest, MultisampleFramebufferOfTheGui) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
  // The last argument asks for fixed sample locations. OpenGL requires this of a multisample
  // texture that shares a framebuffer with renderbuffers, as the depth buffer is here.
  glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_SRGB8_ALPHA8, 1130, 625, GL_TRUE);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  {
    // The block bounds the life of fb, so the texture can be checked after the framebuffer is
    // gone.
    LogCapture log;
    auto fb = sre::Framebuffer::FramebufferBuilder().withMultisampleTexture(texture, 1130, 625).build();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(fb->getName(), "Framebuffer");
    EXPECT_EQ(fb->getWidth(), 1130u);
    fb->bind();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(attachmentParameter(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
              GL_RENDERBUFFER);
    GLuint depth = static_cast<GLuint>(
        attachmentParameter(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME));
    // The depth buffer needs the 4 samples of the texture, because attachments with differing
    // sample counts make a framebuffer incomplete.
    EXPECT_EQ(renderbufferParameter(depth, GL_RENDERBUFFER_SAMPLES), 4);
    EXPECT_EQ(renderbufferParameter(depth, GL_RENDERBUFFER_WIDTH), 1130);
    EXPECT_EQ(renderbufferParameter(depth, GL_RENDERBUFFER_HEIGHT), 625);
    // Draw buffers are state of the bound framebuffer, so they are read before it is unbound.
    GLint drawBuffer0 = 0, drawBuffer1 = 0;
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer0);
    glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer1);
    EXPECT_EQ(drawBuffer0, GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(drawBuffer1, GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  EXPECT_TRUE(glIsTexture(texture));  // the caller's texture outlives the framebuffer
  glDeleteTextures(1, &texture);
  // GL keeps an error until it is fetched, so this one call also catches errors raised earlier in
  // the test.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GpuTest, FramebufferWithoutColourTexturesOwnsItsColourStorage) {
  // The names are kept outside the block because the attachments can no longer be queried once fb
  // is destroyed.
  GLuint colour = 0, depth = 0;
  {
    LogCapture log;
    // Texture name 0 stands for no texture, yet the 64 x 32 size still applies to the storage made
    // instead, which has no multisampling.
    auto fb = sre::Framebuffer::FramebufferBuilder().withMultisampleTexture(0, 64, 32).build();
    EXPECT_TRUE(log.entries.empty());
    fb->bind();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    colour = static_cast<GLuint>(
        attachmentParameter(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME));
    depth = static_cast<GLuint>(
        attachmentParameter(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME));
    EXPECT_EQ(renderbufferParameter(colour, GL_RENDERBUFFER_WIDTH), 64);
    EXPECT_EQ(renderbufferParameter(depth, GL_RENDERBUFFER_SAMPLES), 0);
    GLint drawBuffer0 = 0;
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer0);
    EXPECT_EQ(drawBuffer0, GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  EXPECT_FALSE(glIsRenderbuffer(colour));
  EXPECT_FALSE(glIsRenderbuffer(depth));
}

TEST_F(GpuTest, RayThroughTheCentreOfAnOrthographicView) {
  // With a half height of 3.5 the view shows 7 world units vertically. The ray through the centre
  // starts at the camera's x and y, 0.1 in front of it: z is 5 - 0.1 = 4.9.
  auto camera = sre::FPS_Camera::create().withWorldHalfHeight(3.5f).withPosition({2, 3, 5}).build();
  auto [origin, direction] = camera->screenPointToRay({160, 120});  // window 320 x 240
  EXPECT_NEAR(origin.x, 2.0f, 1e-5f);
  EXPECT_NEAR(origin.y, 3.0f, 1e-5f);
  EXPECT_NEAR(origin.z, 4.9f, 1e-5f);
  EXPECT_NEAR(direction.z, -1.0f, 1e-6f);
  EXPECT_NEAR(glm::length(direction), 1.0f, 1e-6f);
  // The point (320, 240) is the upper right corner. The half width is 3.5 * 320 / 240 = 4.667, so
  // the ray starts at x 6.667 and y 6.5.
  auto [corner, cornerDirection] = camera->screenPointToRay({320, 240});
  EXPECT_NEAR(corner.x, 2.0f + 3.5f * 320 / 240, 1e-4f);
  EXPECT_NEAR(corner.y, 3.0f + 3.5f, 1e-4f);
}

}  // namespace
