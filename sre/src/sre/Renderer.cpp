/*
 * Ties an OpenGL context and a Dear ImGui context to one SDL window and counts the work done per
 * frame. Construction runs in a fixed order: the GL context, then GLEW, which loads the entry
 * points later GL calls need, then the global GL state and uniform buffer, and ImGui last. What it
 * learns about the driver goes into the shared GraphicsInfo, which the buffer setup reads back. If
 * no context can be made, a version probe supplies the numbers for the message printed before the
 * process exits.
 */
#include "sre/Renderer.h"

#include <GL/glew.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdlib>
#include <iostream>

#include "sre/Log.h"

namespace sre {

Renderer* Renderer::instance = nullptr;

GraphicsInfo& graphicsInfo() {
  static GraphicsInfo info;
  return info;
}

Renderer::Renderer(SDL_Window* window, bool vsync, int maxSceneLights)
    : maxSceneLights(maxSceneLights), window(window), vsync(vsync) {
  if (instance != nullptr) {
    SRE_LOG_ERROR("Multiple versions of Renderer initialized. Only a single instance is supported.");
  }
  instance = this;
  // Serials start at 1 and rise with each construction, so two renderers differ by serial even if
  // one is built at the other's old address.
  static uint64_t lastSerial = 0;
  serialNumber = ++lastSerial;

  glContext = SDL_GL_CreateContext(window);
  if (glContext == nullptr) {
    int major = 0, minor = 0;
    if (probeOpenGLVersion(major, minor)) {
      std::cout << "OpenGL 3.3 required but only OpenGL " << major << "." << minor
                << " supported by your system" << std::endl;
    } else {
      std::cout << "OpenGL 3.3 required but OpenGL not supported by your system" << std::endl;
    }
    std::exit(1);
  }

  GraphicsInfo& info = graphicsInfo();
  info.glVersionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // SDL returns 0 on success, so the member ends up true only when vsync was both asked for and
  // accepted. Without the request the swap interval is left as it was.
  if (vsync) this->vsync = SDL_GL_SetSwapInterval(1) == 0;
  info.framebufferSRGB = true;
  info.texSamplerSRGB = true;
  info.glES = false;
  glEnable(GL_FRAMEBUFFER_SRGB);
  glGetIntegerv(GL_MAJOR_VERSION, &info.glMajorVersion);
  glGetIntegerv(GL_MINOR_VERSION, &info.glMinorVersion);

  // Must be set before glewInit: GLEW then loads entry points even when the old extension string,
  // which a core profile lacks, does not list them.
  glewExperimental = GL_TRUE;
  GLenum glewStatus = glewInit();
  if (glewStatus != GLEW_OK) {
    SRE_LOG_FATAL("Error initializing OpenGL using GLEW: %s",
                  reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
  }
  info.glVendorText = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  const GLubyte* rendererName = glGetString(GL_RENDERER);
  info.glRendererText = rendererName != nullptr ? reinterpret_cast<const char*>(rendererName) : "";

  SRE_LOG_INFO("OpenGL version %s (%i.%i)", info.glVersionText.c_str(), info.glMajorVersion,
               info.glMinorVersion);
  SRE_LOG_INFO("sre version %i.%i.%i", sre_version_major, sre_version_minor, sre_version_point);

  glEnable(GL_DEPTH_TEST);
  glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
  glEnable(GL_PROGRAM_POINT_SIZE);

  if (!info.glES) {
    if (info.glMajorVersion == 3 && info.glMinorVersion <= 1) glEnable(GL_POINT_SPRITE);
    if (info.glMajorVersion > 3 || (info.glMajorVersion == 3 && info.glMinorVersion >= 2)) {
      glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    }
    info.fboDepthAttachment = true;
  } else {
    info.fboDepthAttachment = info.glMajorVersion > 2;
  }

  initGlobalUniformBuffer();

  IMGUI_CHECKVERSION();
  imguiContext = ImGui::CreateContext();
  // CreateContext switches to the new context only when none is current, so with a second renderer
  // this call is what points the backends at the right one.
  ImGui::SetCurrentContext(imguiContext);
  ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init(nullptr);

  lastFrameStats = frameStats;
}

Renderer::~Renderer() {
  // A second renderer may have made its own context current since: shut down our own.
  SDL_GL_MakeCurrent(window, glContext);
  ImGui::SetCurrentContext(imguiContext);
  // The backends go before the ImGui context they are attached to, and before the GL context,
  // because their shutdown deletes GL objects.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(imguiContext);
  if (globalUniformBuffer != 0) glDeleteBuffers(1, &globalUniformBuffer);
  SDL_GL_DeleteContext(glContext);
  if (instance == this) instance = nullptr;
  framebuffers.clear();
  meshes.clear();
  shaders.clear();
  textures.clear();
}

void Renderer::initGlobalUniformBuffer() {
  if (graphicsInfo().glMajorVersion > 2) {
    glGenBuffers(1, &globalUniformBuffer);
    // Each scene light adds 32 bytes: with maxSceneLights at 4 this is 176 + 128 = 304. The null
    // data pointer below reserves the storage without filling it.
    globalUniformBufferSize = 176 + 32 * maxSceneLights;
    glBindBuffer(GL_UNIFORM_BUFFER, globalUniformBuffer);
    glBufferData(GL_UNIFORM_BUFFER, globalUniformBufferSize, nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
  } else {
    globalUniformBuffer = 0;
  }
}

// The snapshot is taken before the reset, so lastFrameStats holds the totals of the frame just
// ended while frameStats fills up again. After 12 draw calls the two read 12 and 0. The frame
// number carries on instead of returning to zero.
void Renderer::swapWindow() {
  lastFrameStats = frameStats;
  frameStats.frame++;
  frameStats.meshBytesAllocated = 0;
  frameStats.meshBytesDeallocated = 0;
  frameStats.textureBytesAllocated = 0;
  frameStats.textureBytesDeallocated = 0;
  frameStats.drawCalls = 0;
  frameStats.stateChangesShader = 0;
  frameStats.stateChangesMaterial = 0;
  frameStats.stateChangesMesh = 0;
  SDL_GL_SwapWindow(window);
}

std::pair<int, int> Renderer::getWindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return {w, h};
}

std::pair<int, int> Renderer::getWindowSizeInPixels() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  return {w, h};
}

std::pair<int, int> Renderer::getDrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  return {w, h};
}

void checkGLError(const char* title) {
  // GL can hold several error flags at once and each call returns and clears one, so the loop runs
  // until none is left.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    if (title != nullptr) std::cerr << title << "\n";
    switch (error) {
      case GL_INVALID_ENUM: std::cerr << "GL_INVALID_ENUM\n"; break;
      case GL_INVALID_VALUE: std::cerr << "GL_INVALID_VALUE\n"; break;
      case GL_INVALID_OPERATION: std::cerr << "GL_INVALID_OPERATION\n"; break;
      case GL_OUT_OF_MEMORY: std::cerr << "GL_OUT_OF_MEMORY\n"; break;
      case GL_INVALID_FRAMEBUFFER_OPERATION: std::cerr << "GL_INVALID_FRAMEBUFFER_OPERATION\n"; break;
      default: break;
    }
  }
}

// Tries versions from newest to oldest and stops at the first that yields both a window and a
// context. The numbers are read from that context, which may be newer than the one requested; on
// false they are left untouched. The SDL GL attributes keep the last values tried.
bool probeOpenGLVersion(int& major, int& minor) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_InitSubSystem(SDL_INIT_VIDEO);
  static const int versions[19][2] = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0},
                                      {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 1}, {2, 0}, {1, 5},
                                      {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}};
  for (const auto& v : versions) {
    bool core = v[0] > 3 || (v[0] == 3 && v[1] >= 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* probe = SDL_CreateWindow("OpenGL Version", 0, 0, 256, 256,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    bool found = false;
    if (probe != nullptr) {
      SDL_GLContext context = SDL_GL_CreateContext(probe);
      if (context != nullptr) {
        // GL_MAJOR_VERSION can be queried only from 3.0 on, so older contexts are read from their
        // version text.
        if (v[0] < 3) {
          // "2.1 Mesa ...": the number before the first '.' and the one after it.
          const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
          std::string version = text != nullptr ? text : "";
          size_t dot = version.find('.');
          major = std::atoi(version.substr(0, dot).c_str());
          // atoi stops at the first character that is no digit, so "1 Mesa ..." gives 1. Without a
          // dot the major number was parsed from the whole text and the minor one is 0.
          minor = dot == std::string::npos ? 0 : std::atoi(version.substr(dot + 1).c_str());
        } else {
          glGetIntegerv(GL_MAJOR_VERSION, &major);
          glGetIntegerv(GL_MINOR_VERSION, &minor);
        }
        SDL_GL_DeleteContext(context);
        found = true;
      }
      SDL_DestroyWindow(probe);
    }
    if (found) return true;
  }
  return false;
}

}  // namespace sre
