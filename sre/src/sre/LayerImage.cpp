/*
 * Keeps drawn lines as an image larger than the view, so that a camera panning by whole pixels
 * costs one copy instead of a new drawing. draw() learns from queryTarget() what the pass draws
 * into, makes matching textures when that has changed, draws the lines into them through a pass of
 * its own, and adds a copy of colour and depth to the caller's pass. When it returns false,
 * nothing was added and the lines are left for the caller to draw. The GL names belong to the
 * renderer whose serial is in m_madeWith.
 */
#include "sre/LayerImage.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "sre/Camera.h"
#include "sre/Framebuffer.h"
#include "sre/LineContainer.h"
#include "sre/Log.h"
#include "sre/RenderPass.h"
#include "sre/Renderer.h"

namespace sre {

namespace {

// A camera offset further than this from a whole pixel draws the image again.
constexpr double kPixelTolerance = 1e-3;

// One triangle over the whole view.
const char* const kVertexSource = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each sample's colour and depth from the image; samples the lines never reached are left.
const char* const kFragmentSourceMultisample = R"(#version 400 core
uniform sampler2DMS colourImage;
uniform sampler2DMS depthImage;
uniform ivec2 offset;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) + offset;
    vec4 c = texelFetch(colourImage, p, gl_SampleID);
    if (c.a == 0.0) discard;
    fragColor = c;
    gl_FragDepth = texelFetch(depthImage, p, gl_SampleID).r;
}
)";

// The same copy for a target without samples; the shader runs once per pixel and needs only GLSL
// 3.30.
const char* const kFragmentSource = R"(#version 330 core
uniform sampler2D colourImage;
uniform sampler2D depthImage;
uniform ivec2 offset;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) + offset;
    vec4 c = texelFetch(colourImage, p, 0);
    if (c.a == 0.0) discard;
    fragColor = c;
    gl_FragDepth = texelFetch(depthImage, p, 0).r;
}
)";

// Returns 0 on failure, with the shader object already deleted, so the caller has to clean up only
// stages that are not 0.
GLuint compileStage(GLenum type, const char* source) {
  const GLuint stage = glCreateShader(type);
  glShaderSource(stage, 1, &source, nullptr);
  glCompileShader(stage);
  GLint ok = GL_FALSE;
  glGetShaderiv(stage, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {0};
    glGetShaderInfoLog(stage, sizeof log, nullptr, log);
    SRE_LOG_WARNING("Layer image shader not compiled: %s", log);
    glDeleteShader(stage);
    return 0;
  }
  return stage;
}

// Returns 0 when no texture format matches the target's depth. That includes 0 bits, a target
// without a depth buffer.
GLenum depthFormat(int bits, bool isFloat) {
  if (isFloat) return bits == 32 ? GL_DEPTH_COMPONENT32F : 0;
  switch (bits) {
    case 16: return GL_DEPTH_COMPONENT16;
    case 24: return GL_DEPTH_COMPONENT24;
    case 32: return GL_DEPTH_COMPONENT32;
    default: return 0;
  }
}

// Compares everything but the x, y and z of the translation column, and compares exactly: any turn
// or zoom in the view matrix, however small, counts as a difference.
bool sameRotation(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r)
      if (a[c][r] != b[c][r]) return false;
  return a[3][3] == b[3][3];
}

}  // namespace

LayerImage::~LayerImage() { releaseNames(); }

void LayerImage::releaseNames() {
  // Names of a context that is gone are only forgotten.
  if (Renderer::instance != nullptr && Renderer::instance->serial() == m_madeWith) {
    if (m_colour != 0) glDeleteTextures(1, &m_colour);
    if (m_depth != 0) glDeleteTextures(1, &m_depth);
    if (m_program != 0) glDeleteProgram(m_program);
    if (m_vertexArray != 0) glDeleteVertexArrays(1, &m_vertexArray);
  }
  // From here on the object is as if nothing had been drawn: the null framebuffer makes the next
  // redraw create the textures again.
  m_framebuffer.reset();
  m_colour = m_depth = m_program = m_vertexArray = 0;
  m_offsetLocation = -1;
  m_target = Target{};
  m_imageWidth = m_imageHeight = 0;
  m_valid = false;
}

// Fills t with the properties the image has to share with the target, and returns false where an
// image cannot stand in for the lines. The queries read the bound framebuffer, so the pass's own
// is bound first and framebuffer 0 afterwards.
bool LayerImage::queryTarget(RenderPass& pass, Target& t) const {
  const GraphicsInfo& info = graphicsInfo();
  // The shaders are written in GLSL 3.30, which needs desktop OpenGL 3.3.
  if (info.glES || info.glMajorVersion < 3 || (info.glMajorVersion == 3 && info.glMinorVersion < 3))
    return false;
  const Camera& camera = pass.getCamera();
  // gl_FragCoord counts from the corner of the target, not of the viewport, so the copy's offset
  // is right only when the viewport fills the target.
  if (camera.getViewportOffset() != glm::vec2(0.0f) || camera.getViewportSize() != glm::vec2(1.0f))
    return false;
  const glm::vec2 size = pass.frameSize();
  t.width = static_cast<int>(size.x);
  t.height = static_cast<int>(size.y);
  if (t.width <= 0 || t.height <= 0) return false;

  const std::shared_ptr<Framebuffer>& fb = pass.getFramebuffer();
  GLenum colour = GL_COLOR_ATTACHMENT0, depth = GL_DEPTH_ATTACHMENT;
  if (fb != nullptr) {
    fb->bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The window's own framebuffer has no numbered attachments; its colour buffer is asked for as
    // back or front left, depending on double buffering.
    GLboolean doubleBuffer = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    colour = doubleBuffer ? GL_BACK_LEFT : GL_FRONT_LEFT;
    depth = GL_DEPTH;
  }
  GLint samples = 0, encoding = GL_LINEAR, depthType = GL_NONE, depthBits = 0,
        depthComponent = GL_NONE;
  glGetIntegerv(GL_SAMPLES, &samples);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, colour,
                                        GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
  // Asking for the size of an attachment that does not exist is a GL error, so depthBits then
  // stays 0 and the format check below refuses the target.
  if (depthType != GL_NONE) {
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth,
                                          GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
                                          &depthComponent);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  t.samples = samples;
  // Writes are encoded only into an sRGB target with the conversion switched on.
  t.srgb = encoding == GL_SRGB && glIsEnabled(GL_FRAMEBUFFER_SRGB) == GL_TRUE;
  t.depthBits = depthBits;
  t.depthFloat = depthComponent == GL_FLOAT;
  if (depthFormat(t.depthBits, t.depthFloat) == 0) return false;
  if (t.samples > 0) {
    // Each sample copied needs per-sample shading (4.0).
    if (info.glMajorVersion < 4) return false;
    GLint colourSamples = 0, depthSamples = 0;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &colourSamples);
    glGetIntegerv(GL_MAX_DEPTH_TEXTURE_SAMPLES, &depthSamples);
    if (t.samples > colourSamples || t.samples > depthSamples) return false;
  }
  return true;
}

bool LayerImage::makeImage(const Target& t) {
  releaseNames();
  m_madeWith = Renderer::instance->serial();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // A quarter of the view on each side, less where the texture size limits it.
  const int marginX = std::max(0, std::min(t.width / 4, (maxSize - t.width) / 2));
  // With a limit of 16384, a 1920 by 1080 view gets margins of 480 and 270 and an image of 2880 by
  // 1620. With a limit of 2048 the side margin shrinks to (2048 - 1920) / 2 = 64.
  const int marginY = std::max(0, std::min(t.height / 4, (maxSize - t.height) / 2));
  if (t.width > maxSize || t.height > maxSize) return false;
  m_imageWidth = t.width + 2 * marginX;
  m_imageHeight = t.height + 2 * marginY;
  const bool multisample = t.samples > 0;
  // The formats follow the target so that the copy gives back the same values: an sRGB texture is
  // decoded when read and encoded again when written, and a plain one passes through unchanged.
  const GLenum colourFormat = t.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  const GLenum depth = depthFormat(t.depthBits, t.depthFloat);
  glGenTextures(1, &m_colour);
  glGenTextures(1, &m_depth);
  if (multisample) {
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_colour);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, t.samples, colourFormat, m_imageWidth,
                            m_imageHeight, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_depth);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, t.samples, depth, m_imageWidth,
                            m_imageHeight, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  } else {
    glBindTexture(GL_TEXTURE_2D, m_colour);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colourFormat), m_imageWidth, m_imageHeight,
                 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter expects mipmaps; with only level 0 defined the texture would be
    // incomplete and its reads undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, m_depth);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(depth), m_imageWidth, m_imageHeight, 0,
                 GL_DEPTH_COMPONENT, t.depthFloat ? GL_FLOAT : GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // With comparison on, a plain sampler2D would not return the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  m_framebuffer = Framebuffer::FramebufferBuilder()
                      .withImageTextures(m_colour, m_depth, m_imageWidth, m_imageHeight,
                                         multisample)
                      .build();
  if (!m_framebuffer->isComplete()) return false;
  // Stored only once the framebuffer is complete. After an earlier return the names are left half
  // made, and draw() releases them.
  m_target = t;
  return true;
}

// Keeps the linked program until the other kind of target, with or without samples, comes along.
bool LayerImage::makeProgram(bool multisample) {
  if (m_program != 0 && m_programMultisample == multisample) return true;
  if (m_program != 0) glDeleteProgram(m_program);
  m_program = 0;
  // A core profile draws nothing without a bound vertex array, even though the vertex shader takes
  // its positions from gl_VertexID alone.
  if (m_vertexArray == 0) glGenVertexArrays(1, &m_vertexArray);
  const GLuint vertex = compileStage(GL_VERTEX_SHADER, kVertexSource);
  const GLuint fragment = compileStage(GL_FRAGMENT_SHADER,
                                       multisample ? kFragmentSourceMultisample : kFragmentSource);
  if (vertex == 0 || fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteProgram(program);
    return false;
  }
  glUseProgram(program);
  // Units 0 and 1 have to agree with the bindings in the drawing function that draw() hands to the
  // pass.
  glUniform1i(glGetUniformLocation(program, "colourImage"), 0);
  glUniform1i(glGetUniformLocation(program, "depthImage"), 1);
  glUseProgram(0);
  m_offsetLocation = glGetUniformLocation(program, "offset");
  m_program = program;
  m_programMultisample = multisample;
  return true;
}

// Returns true once the copy has been added to the pass. The checks go from cheap to costly:
// changed lines, the target, the projection, and then whether the image drawn earlier still covers
// the view.
bool LayerImage::draw(RenderPass& pass, LineContainer& lines, bool linesChanged) {
  if (Renderer::instance == nullptr) return false;
  // Lines that change in this frame may change in the next one too (an edit under way): drawn
  // directly, they cost the frame no more than without an image; the image follows in the
  // first frame without a change.
  if (linesChanged) {
    m_valid = false;
    return false;
  }
  if (Renderer::instance->serial() != m_madeWith) {
    releaseNames();  // only forgets: the names were of another context
    m_madeWith = Renderer::instance->serial();
  }
  Target t;
  if (!queryTarget(pass, t)) {
    releaseNames();
    return false;
  }
  const Camera& camera = pass.getCamera();
  const glm::mat4 projection =
      camera.getProjectionTransform({static_cast<unsigned>(t.width), static_cast<unsigned>(t.height)});
  const glm::mat4 view = camera.getViewTransform();
  // A projection with depth or perspective from x and y would not move the image by pixels.
  if (projection[0][3] != 0.0f || projection[1][3] != 0.0f || projection[2][3] != 0.0f ||
      projection[3][3] != 1.0f || projection[0][2] != 0.0f || projection[1][2] != 0.0f)
    return false;
  // Before the first image these are not usable, but then redraw is true and the offset is set
  // anew after drawing.
  const int marginX = (m_imageWidth - t.width) / 2, marginY = (m_imageHeight - t.height) / 2;

  bool redraw = !m_valid || !(t == m_target) || projection != m_projection ||
                !sameRotation(view, m_view);
  glm::ivec2 offset(marginX, marginY);
  if (!redraw) {
    // The camera's move since the image was drawn, in pixels of the view.
    const glm::vec4 moved = projection * glm::vec4(glm::vec3(m_view[3]) - glm::vec3(view[3]), 0.0f);
    // Clip space is 2 wide, so half the width turns it into pixels. If 200 pixels show 20 units,
    // projection[0][0] is 0.1, and a camera moved right by 1 unit gives 0.1 * 200 / 2 = 10 pixels.
    // The move is measured from the view the image was drawn with, so rounding does not add up
    // over frames.
    const double dx = static_cast<double>(moved.x) * t.width / 2.0;
    const double dy = static_cast<double>(moved.y) * t.height / 2.0;
    const double rx = std::round(dx), ry = std::round(dy);
    offset = glm::ivec2(marginX + static_cast<int>(rx), marginY + static_cast<int>(ry));
    // A change in z would make the stored depths wrong. An offset outside 0 to twice the margin
    // would read past the image: with a margin of 480, the camera can go 480 pixels either way.
    redraw = moved.z != 0.0f || std::fabs(dx - rx) > kPixelTolerance ||
             std::fabs(dy - ry) > kPixelTolerance || offset.x < 0 || offset.y < 0 ||
             offset.x > 2 * marginX || offset.y > 2 * marginY;
  }
  if (redraw) {
    // For an unchanged target the textures are drawn over again; only a different target needs new
    // ones.
    if (!(t == m_target) || m_framebuffer == nullptr) {
      if (!makeImage(t)) {
        releaseNames();
        return false;
      }
    }
    if (!makeProgram(t.samples > 0)) {
      releaseNames();
      return false;
    }
    // The view's projection widened to the image: each pixel of the view falls on a pixel of
    // the image, the margin further.
    Camera imageCamera = camera;
    // With 1920 of 2880 pixels the factor is 2/3: the view's right edge lands at 1440 + 1440 * 2/3
    // = 2400, which is the margin of 480 plus 1920.
    imageCamera.setProjectionTransform(
        glm::scale(glm::mat4(1.0f), glm::vec3(static_cast<float>(t.width) / m_imageWidth,
                                              static_cast<float>(t.height) / m_imageHeight, 1.0f)) *
        projection);
    // Alpha 0 in the clear colour marks what the lines did not reach; the fragment shaders discard
    // it, so the pass keeps what it already has there.
    RenderPass imagePass = RenderPass::create()
                               .withName("Layer image")
                               .withCamera(imageCamera)
                               .withFramebuffer(m_framebuffer)
                               .withClearColor(true, {0.0f, 0.0f, 0.0f, 0.0f})
                               .withClearDepth(true, 1.0f)
                               .withGUI(false)
                               .build();
    lines.draw(imagePass);
    // The image pass has to be finished before the copy reads its textures.
    imagePass.finish();
    m_projection = projection;
    m_view = view;
    m_valid = true;
    ++m_redraws;
    // A fresh image is centred on the view, so the offset is just the margins, worked out again
    // because makeImage() may have changed the image size.
    offset = glm::ivec2((m_imageWidth - t.width) / 2, (m_imageHeight - t.height) / 2);
  }

  // Copied to locals because [=] would otherwise capture this and read the members when the
  // function runs, not as they are now.
  const GLuint program = m_program, vertexArray = m_vertexArray, colour = m_colour,
               depth = m_depth;
  const GLint offsetLocation = m_offsetLocation;
  const GLenum target = t.samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
  pass.drawCustom([=] {
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(target, depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target, colour);
    glUniform2i(offsetLocation, offset.x, offset.y);
    // As the lines are drawn: depth tested and written, no blending.
    glEnable(GL_DEPTH_TEST);
    // The depth written by the shader lets later drawing in the pass be hidden by the lines, as if
    // they had been drawn directly.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(target, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(target, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
  });
  return true;
}

}  // namespace sre
