// One frame's (or one off-screen rendering's) draws, queued and executed at finish(): bind the
// target, viewport and scissor from the camera, clear, upload the per-pass uniforms, draw the
// queue in order skipping redundant shader, material and mesh binds, then the GUI toolkit's
// windows on top. A finished pass can be read back.
//
//   auto pass = sre::RenderPass::create().withCamera(camera).withClearColor(true, background)
//                   .withName("Frame").build();   // opens the toolkit's frame
//   mesh->draw(pass);  lines.draw(pass);  ... ImGui windows ...
//   pass.finish();
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sre/Camera.h"
#include "sre/Color.h"
#include "sre/Mesh.h"

namespace sre {

class Framebuffer;
class Material;
class Shader;
class Texture;
class WorldLights;
struct RenderStats;

// What a pass reads of a skybox: its mesh and material.
struct Skybox {
  std::shared_ptr<Material> material;
  std::shared_ptr<Mesh> skyboxMesh;
};

// What a pass reads of a sprite batch: one material and one mesh per sprite.
struct SpriteBatch {
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Mesh>> spriteMeshes;
};

class RenderPass {
 public:
  class RenderPassBuilder {
   public:
    RenderPassBuilder& withName(const std::string& name);
    // The camera is copied: later changes of the caller's camera do not reach the pass.
    RenderPassBuilder& withCamera(const Camera& camera);
    RenderPassBuilder& withWorldLights(WorldLights* worldLights);
    RenderPassBuilder& withFramebuffer(std::shared_ptr<Framebuffer> framebuffer);
    // The colour is given in sRGB and stored linear.
    RenderPassBuilder& withClearColor(bool enabled = true, Color color = {0, 0, 0, 1});
    RenderPassBuilder& withClearDepth(bool enabled = true, float value = 1);
    // Switches the colour clear off.
    RenderPassBuilder& withSkybox(std::shared_ptr<Skybox> skybox);
    RenderPassBuilder& withGUI(bool enabled);
    RenderPass build();

   private:
    RenderPassBuilder() = default;
    std::string name;
    std::shared_ptr<Framebuffer> framebuffer;
    WorldLights* worldLights = nullptr;
    Camera camera;
    RenderStats* renderStats = nullptr;
    bool clearColor = true;
    Color clearColorValue{0, 0, 0, 1};
    bool clearDepth = true;
    float clearDepthValue = 1;
    std::shared_ptr<Skybox> skybox;
    bool gui = true;
    friend class RenderPass;
  };

  struct RenderQueueObj {
    std::shared_ptr<Mesh> mesh;
    glm::mat4 modelTransform{1.0f};
    std::shared_ptr<Material> material;
    int32_t subMesh = 0;
    // Set: a draw of the caller's own, run in its place in the queue instead of the mesh.
    std::function<void()> custom;
  };

  // The passes copied at finish() when the last presented frame's number equals frameNumber.
  struct FrameInspector {
    int32_t frameNumber = -1;
    std::vector<std::shared_ptr<RenderPass>> renderPasses;
  };
  static FrameInspector frameInspector;

  static RenderPassBuilder create();

  RenderPass(RenderPass&& other) noexcept;
  RenderPass& operator=(RenderPass&&) = delete;
  // Renders a pass that was never finished.
  virtual ~RenderPass();

  void draw(std::shared_ptr<Mesh>& mesh, glm::mat4 modelTransform, std::shared_ptr<Material>& material);
  // One draw per material, the i-th with index set i.
  void draw(std::shared_ptr<Mesh>& mesh, glm::mat4 modelTransform,
            std::vector<std::shared_ptr<Material>> materials);
  void draw(std::shared_ptr<SpriteBatch>& spriteBatch, glm::mat4 modelTransform = glm::mat4(1));
  void draw(std::shared_ptr<SpriteBatch>&& spriteBatch, glm::mat4 modelTransform = glm::mat4(1));
  // A new mesh and unlit material per call: for occasional lines only.
  void drawLines(const std::vector<glm::vec3>& vertices, Color color = {1, 1, 1, 1},
                 MeshTopology topology = MeshTopology::Lines);
  // Runs body at its place in the queue when the pass is finished, its target, viewport and
  // per-pass uniforms set; body leaves the render state to the draws after it.
  void drawCustom(std::function<void()> body);
  void blit(std::shared_ptr<Material> material, glm::mat4 transformation = glm::mat4(1));
  void blit(std::shared_ptr<Texture> texture, glm::mat4 transformation = glm::mat4(1));

  // Executes the queue; a second call does nothing.
  void finish();
  void finishGPUCommandBuffer();
  glm::vec2 frameSize();
  // A rectangle of the finished frame, bottom row first.
  std::vector<Color> readPixels(unsigned int x, unsigned int y, unsigned int width = 1,
                                unsigned int height = 1, bool readFromScreen = false);
  std::vector<glm::u8vec4> readRawPixels(unsigned int x, unsigned int y, unsigned int width = 1,
                                         unsigned int height = 1, bool readFromScreen = false);

  const Camera& getCamera() const { return builder.camera; }
  const std::shared_ptr<Framebuffer>& getFramebuffer() const { return builder.framebuffer; }
  glm::ivec2 getViewportOffset() const { return viewportOffset; }
  glm::ivec2 getViewportSize() const { return viewportSize; }
  glm::vec4 getClearColor() const;

 private:
  explicit RenderPass(RenderPassBuilder&& builder);
  RenderPass(const RenderPass&) = default;  // for the frame inspector only
  void drawInstance(RenderQueueObj& obj);
  void setupShader(const glm::mat4& modelTransform, Shader* shader);
  void setupGlobalShaderUniforms();
  void setupShaderRenderPass(Shader* shader);
  void setupShaderRenderPassBuffer();

  bool mIsFinished = false;
  std::vector<RenderQueueObj> renderQueue;
  RenderPassBuilder builder;
  Shader* lastBoundShader = nullptr;
  Material* lastBoundMaterial = nullptr;
  int64_t lastBoundMeshId = -1;
  glm::mat4 projection{1.0f};
  glm::ivec2 viewportOffset{0, 0};
  glm::ivec2 viewportSize{0, 0};

  friend struct RenderPassTestAccess;
};

}  // namespace sre
