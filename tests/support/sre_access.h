// Test access to the engine's private state: the loop's frame step, its counters and flags, and
// the renderer's statistics and uniform buffer.
#pragma once

#include "sre/Mesh.h"
#include "sre/Renderer.h"
#include "sre/SDLRenderer.h"

namespace sre {

struct SDLRendererTestAccess {
  static void frame(SDLRenderer& r, float deltaTime = 0) { r.frame(deltaTime); }
  static float& timePerFrame(SDLRenderer& r) { return r.timePerFrame; }
  static int32_t& windowWidth(SDLRenderer& r) { return r.windowWidth; }
  static bool& running(SDLRenderer& r) { return r.running; }
  static int32_t& windowHeight(SDLRenderer& r) { return r.windowHeight; }
  static int32_t lastEventFrameNumber(const SDLRenderer& r) { return r.lastEventFrameNumber; }
  static bool minimized(const SDLRenderer& r) { return r.minimized; }
  static bool navigationSuspended(const SDLRenderer& r) { return r.navigationSuspended; }
  static Renderer* renderer(SDLRenderer& r) { return r.renderer; }
  static SDL_Window* window(SDLRenderer& r) { return r.window; }
  static Cursor cursorKind(const SDLRenderer& r) { return r.cursorKind; }
  static int32_t interferenceCount(const SDLRenderer& r) { return r.interferenceCount; }
};

struct RendererTestAccess {
  static const RenderStats& frameStats(const Renderer& r) { return r.frameStats; }
  static RenderStats& mutableFrameStats(Renderer& r) { return r.frameStats; }
  static uint32_t globalUniformBuffer(const Renderer& r) { return r.globalUniformBuffer; }
  // Set to 0 to take the path of a renderer without a global uniform buffer.
  static uint32_t& globalUniformBufferName(Renderer& r) { return r.globalUniformBuffer; }
  static int32_t globalUniformBufferSize(const Renderer& r) { return r.globalUniformBufferSize; }
};

struct MeshTestAccess {
  static std::vector<glm::vec3> computeNormals(Mesh::MeshBuilder& b) { return b.computeNormals(); }
  static std::vector<glm::vec4> computeTangents(Mesh::MeshBuilder& b, const std::vector<glm::vec3>& normals) {
    return b.computeTangents(normals);
  }
  static const std::map<std::string, std::vector<glm::vec3>>& vec3(const Mesh::MeshBuilder& b) {
    return b.attributesVec3;
  }
  static const std::map<std::string, std::vector<glm::vec4>>& vec4(const Mesh::MeshBuilder& b) {
    return b.attributesVec4;
  }
  static unsigned int vertexBuffer(const Mesh& m) { return m.vertexBufferId; }
  static unsigned int elementBuffer(const Mesh& m) { return m.elementBufferId; }
  // The build serial the mesh's vertex array for this program was set up with (-1: none).
  static int32_t vaoSerial(const Mesh& m, unsigned int program) {
    auto it = m.shaderToVertexArrayObject.find(program);
    return it == m.shaderToVertexArrayObject.end() ? -1 : it->second.first;
  }
  static uint64_t& idCounter() { return Mesh::meshIdCounter; }
};

}  // namespace sre
