// Test access to the engine's private state: the loop's frame step, its counters and flags, and
// the renderer's statistics and uniform buffer.
#pragma once

#include "sre/Renderer.h"
#include "sre/SDLRenderer.h"

namespace sre {

struct SDLRendererTestAccess {
  static void frame(SDLRenderer& r, float deltaTime = 0) { r.frame(deltaTime); }
  static float& timePerFrame(SDLRenderer& r) { return r.timePerFrame; }
  static int32_t& windowWidth(SDLRenderer& r) { return r.windowWidth; }
  static int32_t& windowHeight(SDLRenderer& r) { return r.windowHeight; }
  static int32_t lastEventFrameNumber(const SDLRenderer& r) { return r.lastEventFrameNumber; }
  static bool minimized(const SDLRenderer& r) { return r.minimized; }
  static bool navigationSuspended(const SDLRenderer& r) { return r.navigationSuspended; }
  static Renderer* renderer(SDLRenderer& r) { return r.renderer; }
  static SDL_Window* window(SDLRenderer& r) { return r.window; }
};

struct RendererTestAccess {
  static const RenderStats& frameStats(const Renderer& r) { return r.frameStats; }
  static RenderStats& mutableFrameStats(Renderer& r) { return r.frameStats; }
  static uint32_t globalUniformBuffer(const Renderer& r) { return r.globalUniformBuffer; }
  // Set to 0 to take the path of a renderer without a global uniform buffer.
  static uint32_t& globalUniformBufferName(Renderer& r) { return r.globalUniformBuffer; }
  static int32_t globalUniformBufferSize(const Renderer& r) { return r.globalUniformBufferSize; }
};

}  // namespace sre
