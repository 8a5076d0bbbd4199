// Frame capture and the window's services: title, position, size, icon, fullscreen, pointer and
// system cursors.
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "sre/Log.h"
#include "sre/RenderPass.h"
#include "sre/SDLRenderer.h"
#include "sre/Texture.h"

// The library exports the in-memory PNG encoder without declaring it outside its implementation
// part; the result is released with free().
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int strideBytes, int x, int y,
                                                int n, int* outLength);

namespace sre {

// Keeps a copy of the frame in memory and leaves the encoding to writeCapturedImages. Size and
// pixels are appended together, so the same index in m_imageDimensions and m_image belongs to one
// frame.
void SDLRenderer::captureFrame(RenderPass* pass, bool readFromScreen) {
  glm::vec2 size = pass->frameSize();
  int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  m_imageDimensions.emplace_back(width, height);
  std::vector<glm::u8vec4> pixels = pass->readRawPixels(0, 0, static_cast<unsigned>(width),
                                                        static_cast<unsigned>(height), readFromScreen);
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
  // A pixel is four bytes, so a frame of 2 by 3 pixels takes 24.
  m_image.emplace_back(bytes, bytes + pixels.size() * 4);
}

void SDLRenderer::writeCapturedImages(std::string prefix) {
  // frameUpdate below runs a frame in the middle of the loop. Should that lead back here, the
  // second call returns at once.
  if (writingImages) return;
  writingImages = true;
  // Rows are written in reverse order, so the last row in memory becomes the top of the picture.
  stbi_flip_vertically_on_write(1);
  SRE_ASSERT(m_image.size() == m_imageDimensions.size());
  if (!m_image.empty()) std::cout << "Writing images to filesystem..." << std::endl;
  for (size_t i = 0; i < m_image.size(); ++i) {
    // A frame is drawn before each image, so the window keeps updating during a long export.
    if (!minimized) {
      frameUpdate(0);
      frameRender();
      frameNumber++;
      renderer->swapWindow();
    }
    auto [width, height] = m_imageDimensions[i];
    // File numbers start at 1: the prefix "shot" gives shot1.png first. An image that fails keeps
    // its number, so the later names do not move up.
    std::string file = prefix + std::to_string(i + 1) + ".png";
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(m_image[i].data(), 4 * width, width, height, 4, &length);
    // A frame the user asked for never vanishes silently.
    if (png == nullptr) {
      SRE_LOG_ERROR("Cannot encode the captured frame for '%s'", file.c_str());
      continue;
    }
    FILE* out = std::fopen(file.c_str(), "wb");
    bool written = out != nullptr && std::fwrite(png, 1, static_cast<size_t>(length), out) == static_cast<size_t>(length);
    // Buffered data may reach the disk only at the close, so a failing close counts as a failed
    // write.
    if (out != nullptr && std::fclose(out) != 0) written = false;
    std::free(png);
    if (!written) SRE_LOG_ERROR("Cannot write the captured frame to '%s'", file.c_str());
  }
  // The flip is a setting of the whole process: later writers get stb's default again.
  stbi_flip_vertically_on_write(0);
  writingImages = false;
}

void SDLRenderer::setWindowTitle(std::string title) {
  // Stored even when there is no window yet; position and size below are handled the same way.
  windowTitle = std::move(title);
  if (window != nullptr) SDL_SetWindowTitle(window, windowTitle.c_str());
}

void SDLRenderer::setWindowPosition(glm::ivec2 position) {
  windowX = position.x;
  windowY = position.y;
  if (window != nullptr) SDL_SetWindowPosition(window, windowX, windowY);
}

void SDLRenderer::setWindowSize(glm::ivec2 size) {
  windowWidth = size.x;
  windowHeight = size.y;
  if (window != nullptr) SDL_SetWindowSize(window, windowWidth, windowHeight);
}

bool SDLRenderer::isFullscreen() {
  // Either kind of fullscreen counts, though setFullscreen itself asks for the desktop kind, which
  // keeps the desktop's resolution.
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SDLRenderer::setFullscreen(bool enable) {
  // Without a change of state SDL is not called. A failed change is printed, and the next call
  // asks SDL for the state again.
  if (enable == isFullscreen()) return;
  if (SDL_SetWindowFullscreen(window, enable ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) < 0) {
    std::cerr << "Toggling fullscreen mode failed: " << SDL_GetError() << std::endl;
  }
}

namespace {
SDL_SystemCursor systemCursor(Cursor kind) {
  switch (kind) {
    case Cursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case Cursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case Cursor::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}
}  // namespace

// The renderer owns one system cursor at a time. The old one is freed before its pointer is
// overwritten, otherwise it would leak.
void SDLRenderer::holdCursor(Cursor kind) {
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  cursor = SDL_CreateSystemCursor(systemCursor(kind));
  cursorKind = kind;
  SDL_SetCursor(cursor);
}

// Shows a cursor until End. An unknown kind is logged and leaves the current cursor in place.
void SDLRenderer::Begin(Cursor kind) {
  if (kind != Cursor::Arrow && kind != Cursor::Wait && kind != Cursor::Hand && kind != Cursor::SizeAll) {
    SRE_LOG_ERROR("Invalid mouse cursor passed to SDLRenderer::Begin");
    return;
  }
  // Calls do not nest: a second Begin is logged and replaces the first cursor, and End goes to the
  // arrow, not back to the earlier one.
  if (cursor != nullptr && cursorKind != Cursor::Arrow) {
    SRE_LOG_ERROR("Last mouse cursor not freed in SDLRenderer::Begin");
  }
  holdCursor(kind);
}

void SDLRenderer::End(Cursor kind) {
  // A mismatch is logged, but the arrow comes back regardless. After a plain arrow any kind is
  // accepted.
  if (kind != cursorKind && cursorKind != Cursor::Arrow) {
    SRE_LOG_ERROR("Ending cursor not same as starting cursor in SDLRenderer");
  }
  holdCursor(Cursor::Arrow);
}

void SDLRenderer::SetArrowCursor() { holdCursor(Cursor::Arrow); }

// The renderer is asked, not windowWidth and windowHeight, which setWindowSize fills even without
// a window.
std::pair<int, int> SDLRenderer::getWindowSize() { return renderer->getWindowSize(); }
std::pair<int, int> SDLRenderer::getWindowSizeInPixels() { return renderer->getWindowSizeInPixels(); }
std::pair<int, int> SDLRenderer::getDrawableSize() { return renderer->getDrawableSize(); }

}  // namespace sre
