// The OpenGL 3.3 core context of the window and everything global to drawing: GLEW, the
// capability record, the frame statistics, the global uniform buffer that every shader shares,
// the registries of live GPU resources and the GUI toolkit's context with its SDL2 and OpenGL3
// back ends. Made once, by SDLRenderer's init builder right after the window; every other engine
// object that touches OpenGL needs it to exist.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ImGuiContext;

namespace sre {

class Framebuffer;
class Mesh;
class Shader;
class Texture;

inline constexpr int sre_version_major = 1;
inline constexpr int sre_version_minor = 1;
inline constexpr int sre_version_point = 4;

// Kept counters carry over from frame to frame; per-frame ones are cleared at each swap.
struct RenderStats {
  int32_t frame = 0;                    // kept: +1 at every swapWindow
  int32_t meshCount = 0;                // kept
  int32_t meshBytes = 0;                // kept
  int32_t meshBytesAllocated = 0;       // per frame
  int32_t meshBytesDeallocated = 0;     // per frame
  int32_t textureCount = 0;             // kept
  int32_t textureBytes = 0;             // kept
  int32_t textureBytesAllocated = 0;    // per frame
  int32_t textureBytesDeallocated = 0;  // per frame
  int32_t shaderCount = 0;              // kept
  int32_t drawCalls = 0;                // per frame
  int32_t stateChangesShader = 0;       // per frame
  int32_t stateChangesMaterial = 0;     // per frame
  int32_t stateChangesMesh = 0;         // per frame
};

// Filled by the renderer's constructor; read by shaders, textures, meshes and framebuffers.
struct GraphicsInfo {
  bool framebufferSRGB = false;
  bool texSamplerSRGB = false;
  bool fboDepthAttachment = false;
  int32_t glMajorVersion = 0;
  int32_t glMinorVersion = 0;
  bool glES = false;
  std::string glVersionText;
  std::string glVendorText;
  std::string glRendererText;  // GL_RENDERER: what frameSamplesFor reads
};

GraphicsInfo& graphicsInfo();

// Writes the name of every pending OpenGL error on standard error, each after title when given.
void checkGLError(const char* title = nullptr);

// The best OpenGL version this machine offers, tried from 4.6 down to 1.0 on hidden windows.
bool probeOpenGLVersion(int& major, int& minor);

class Renderer {
 public:
  // Ends the process with status 1 when no OpenGL 3.3 context can be made.
  Renderer(SDL_Window* window, bool vsync, int maxSceneLights);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Closes the frame's statistics and presents.
  void swapWindow();

  const RenderStats& getRenderStats() const { return lastFrameStats; }
  std::pair<int, int> getWindowSize() const;
  std::pair<int, int> getWindowSizeInPixels() const;
  std::pair<int, int> getDrawableSize() const;
  int getMaxSceneLights() const { return maxSceneLights; }

  static Renderer* instance;
  // Numbers the renderers of the program from 1: objects made under one renderer (its context)
  // are told from another's even when a later renderer has the same address.
  uint64_t serial() const { return serialNumber; }

 private:
  void initGlobalUniformBuffer();

  int maxSceneLights;
  uint64_t serialNumber = 0;
  SDL_Window* window;
  SDL_GLContext glContext = nullptr;
  bool vsync;
  RenderStats lastFrameStats;
  RenderStats frameStats;
  std::vector<Framebuffer*> framebuffers;
  std::vector<Mesh*> meshes;
  std::vector<Shader*> shaders;
  std::vector<Texture*> textures;
  uint32_t globalUniformBuffer = 0;
  int32_t globalUniformBufferSize = 0;
  ImGuiContext* imguiContext = nullptr;  // this renderer's own toolkit context

  friend class Framebuffer;
  friend class Mesh;
  friend class Shader;
  friend class Texture;
  friend class RenderPass;
  friend class Material;
  friend class SDLRenderer;
  friend struct RendererTestAccess;
};

}  // namespace sre
