// The application's multisampled frame target: an sRGB colour texture of a given number of
// samples per pixel in a framebuffer, which the frame's render pass draws into and which is then
// resolved into the window.
//
//   sre::FrameTarget target;
//   if (sizeChanged) target.make(width, height, 4);
//   if (target.isReady()) passBuilder.withFramebuffer(target.framebuffer());
//   ...  pass.finish();
//   if (target.isReady()) target.resolveToWindow(width, height);
#pragma once

#include <cstdint>
#include <memory>

namespace sre {

class Framebuffer;

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Makes the target anew (turning multisampling on); false, and not ready, when its framebuffer
  // is incomplete.
  bool make(int width, int height, int samples);
  // The framebuffer is complete.
  bool isReady() const { return m_ready && m_framebuffer != nullptr; }
  // Null before the first make.
  const std::shared_ptr<Framebuffer>& framebuffer() const { return m_framebuffer; }
  // Copies the pixels (0, 0)..(width, height) into the window's framebuffer, nearest sample
  // resolve, and leaves the window's framebuffer bound.
  void resolveToWindow(int width, int height) const;
  // Deletes the texture (while the renderer that made it lives) and the framebuffer.
  void release();

 private:
  uint32_t m_texture = 0;
  uint64_t m_madeWith = 0;  // the renderer's serial
  std::shared_ptr<Framebuffer> m_framebuffer;
  bool m_ready = false;
};

}  // namespace sre
