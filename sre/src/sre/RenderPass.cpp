/*
 * Records drawing work in a queue and carries it out in one go when the pass is finished. The
 * builder gathers camera, target, clear values and lights; the draw and blit calls then append
 * entries, and finish() binds the target, clears it, uploads the uniforms shared by the pass and
 * draws the entries in order. The destructor calls finish() too, so leaving scope is enough to
 * render. Pixels can be read back only after that. The lastBound fields carry the GL state from
 * one entry to the next, so that repeated binds are skipped.
 */
#include "sre/RenderPass.h"

#include <GL/glew.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>

#include "sre/Framebuffer.h"
#include "sre/Log.h"
#include "sre/Material.h"
#include "sre/Renderer.h"
#include "sre/SDLRenderer.h"
#include "sre/Shader.h"
#include "sre/Texture.h"
#include "sre/WorldLights.h"

namespace sre {

// Shared by the whole program: finish() adds a copy of the pass here when the current frame number
// equals frameNumber.
RenderPass::FrameInspector RenderPass::frameInspector;

namespace {

// The per-pass uniforms in the std140 layout of the block "g_global_uniforms"; one staging
// buffer for the whole program, sized once to the renderer's uniform buffer.
struct GlobalUniforms {
  // The pointers below point into this buffer, so it must not be resized once they are set.
  std::vector<uint8_t> bytes;
  glm::mat4* view = nullptr;
  glm::mat4* projection = nullptr;
  glm::vec4* viewport = nullptr;
  glm::vec4* cameraPosition = nullptr;
  glm::vec4* ambientLight = nullptr;
  glm::vec4* lightColorRange = nullptr;
  glm::vec4* lightPosType = nullptr;
};

// Made on the first use, with bufferSize bytes (the renderer's uniform buffer's size).
GlobalUniforms& globalUniforms(int bufferSize = 0) {
  static GlobalUniforms g;
  if (g.bytes.empty()) {
    Renderer* r = Renderer::instance;
    // Three vec4 follow two 64-byte matrices, which makes 176 bytes, and a light takes two vec4,
    // or 32 bytes. With 4 lights that is 304 bytes, with lightPosType starting at 240. The buffer
    // must also be at least bufferSize long, because the upload reads that many bytes from it.
    int size = std::max(bufferSize, 176 + 32 * r->getMaxSceneLights());
    g.bytes.assign(static_cast<size_t>(size), 0);
    uint8_t* base = g.bytes.data();
    g.view = reinterpret_cast<glm::mat4*>(base + 0);
    g.projection = reinterpret_cast<glm::mat4*>(base + 64);
    g.viewport = reinterpret_cast<glm::vec4*>(base + 128);
    g.cameraPosition = reinterpret_cast<glm::vec4*>(base + 144);
    g.ambientLight = reinterpret_cast<glm::vec4*>(base + 160);
    g.lightColorRange = reinterpret_cast<glm::vec4*>(base + 176);
    g.lightPosType = reinterpret_cast<glm::vec4*>(base + 176 + 16 * r->getMaxSceneLights());
  }
  return g;
}

float srgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

// ---- builder

RenderPass::RenderPassBuilder RenderPass::create() {
  RenderPassBuilder b;
  b.renderStats = Renderer::instance != nullptr ? &Renderer::instance->frameStats : nullptr;
  return b;
}

RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withName(const std::string& n) {
  name = n;
  return *this;
}
RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withCamera(const Camera& c) {
  camera = c;
  return *this;
}
RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withWorldLights(WorldLights* lights) {
  worldLights = lights;
  return *this;
}
RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withFramebuffer(std::shared_ptr<Framebuffer> fb) {
  framebuffer = std::move(fb);
  return *this;
}
RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withClearColor(bool enabled, Color color) {
  clearColor = enabled;
  clearColorValue = color;
  // An sRGB framebuffer encodes what is written to it, so the colour is made linear first and
  // comes out as the caller gave it: 0.5 is stored as about 0.214. Alpha is not encoded and stays
  // as it is. getClearColor() returns the converted value.
  if (graphicsInfo().framebufferSRGB) {
    clearColorValue.r = srgbToLinear(color.r);
    clearColorValue.g = srgbToLinear(color.g);
    clearColorValue.b = srgbToLinear(color.b);
  }
  return *this;
}
RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withClearDepth(bool enabled, float value) {
  clearDepth = enabled;
  clearDepthValue = value;
  return *this;
}
RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withSkybox(std::shared_ptr<Skybox> s) {
  skybox = std::move(s);
  // The skybox is the first thing drawn and stands in for the colour clear. A later
  // withClearColor(true, ...) turns the clear on again.
  clearColor = false;
  return *this;
}
RenderPass::RenderPassBuilder& RenderPass::RenderPassBuilder::withGUI(bool enabled) {
  gui = enabled;
  return *this;
}

RenderPass RenderPass::RenderPassBuilder::build() { return RenderPass(std::move(*this)); }

// ---- pass

RenderPass::RenderPass(RenderPassBuilder&& b) : builder(std::move(b)) {
  // The GUI frame opens here and is closed by ImGui::Render() in finish(), so widgets have to be
  // issued between building the pass and finishing it.
  if (builder.gui) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The backend reads SDL's global pointer state, which on X11 goes stale once a press has
    // grabbed the pointer (the toolkit then hovers the old row for good); the last mouse event's
    // point is current. A hidden window never has the system's pointer, so the backend leaves
    // none: the last played event's point is the only one.
    ImGuiIO& io = ImGui::GetIO();
    // The position has to be corrected after the backend's NewFrame, which may set it, and before
    // ImGui::NewFrame(), which works out hovering from it.
    SDLRenderer* r = SDLRenderer::instance;
    if (r != nullptr && (ImGui::IsMousePosValid(&io.MousePos) || r->isWindowHidden()))
      r->lastPointer(io.MousePos.x, io.MousePos.y);
    ImGui::NewFrame();
  }
  // Reserves the front of the queue, so that later draws come after the skybox. finish() fills the
  // entry in, as its transform depends on the viewport size.
  if (builder.skybox != nullptr) renderQueue.emplace_back();
}

// Without the finished mark, the source's destructor would run finish() too, and bind and clear a
// target a second time.
RenderPass::RenderPass(RenderPass&& other) noexcept
    : mIsFinished(other.mIsFinished),
      renderQueue(std::move(other.renderQueue)),
      builder(std::move(other.builder)),
      lastBoundShader(other.lastBoundShader),
      lastBoundMaterial(other.lastBoundMaterial),
      lastBoundMeshId(other.lastBoundMeshId),
      projection(other.projection),
      viewportOffset(other.viewportOffset),
      viewportSize(other.viewportSize) {
  other.mIsFinished = true;  // the moved-from pass has nothing left to render
}

RenderPass::~RenderPass() {
  // A destructor must not throw: a finish that fails here (after a failed one, say) has already
  // been reported by the logger.
  try {
    finish();
  } catch (const std::exception&) {
  }
}

glm::vec4 RenderPass::getClearColor() const {
  const Color& c = builder.clearColorValue;
  return {c.r, c.g, c.b, c.a};
}

// Nothing is drawn yet. The entry shares ownership of mesh and material, and finish() reads them
// as they are then, so changes made in between show up.
void RenderPass::draw(std::shared_ptr<Mesh>& mesh, glm::mat4 modelTransform,
                      std::shared_ptr<Material>& material) {
  SRE_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
  renderQueue.push_back({mesh, modelTransform, material, 0, {}});
}

void RenderPass::draw(std::shared_ptr<Mesh>& meshPtr, glm::mat4 modelTransform,
                      std::vector<std::shared_ptr<Material>> materials) {
  SRE_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
  // Material i goes with index set i: three sets need three materials and give entries with
  // subMesh 0, 1 and 2. A mesh without index sets takes any number, and the whole mesh is drawn
  // once per material.
  SRE_ASSERT(meshPtr->indices.size() == 0 || meshPtr->indices.size() == materials.size());
  for (size_t i = 0; i < materials.size(); ++i) {
    renderQueue.push_back({meshPtr, modelTransform, materials[i], static_cast<int32_t>(i), {}});
  }
}

void RenderPass::draw(std::shared_ptr<SpriteBatch>& spriteBatch, glm::mat4 modelTransform) {
  SRE_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
  if (spriteBatch == nullptr) return;
  for (size_t i = 0; i < spriteBatch->materials.size(); ++i) {
    renderQueue.push_back({spriteBatch->spriteMeshes[i], modelTransform, spriteBatch->materials[i], 0, {}});
  }
}

void RenderPass::draw(std::shared_ptr<SpriteBatch>&& spriteBatch, glm::mat4 modelTransform) {
  // The named copy is an lvalue and so selects the overload above. The batch may be released
  // afterwards, since the queue entries hold its meshes and materials.
  std::shared_ptr<SpriteBatch> batch = std::move(spriteBatch);
  draw(batch, modelTransform);
}

void RenderPass::drawLines(const std::vector<glm::vec3>& vertices, Color color, MeshTopology topology) {
  SRE_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
  std::shared_ptr<Material> material = Shader::getUnlit()->createMaterial();
  std::shared_ptr<Mesh> mesh = Mesh::create().withPositions(vertices).withMeshTopology(topology).build();
  material->setColor(color);
  renderQueue.push_back({mesh, glm::mat4(1.0f), material, 0, {}});
}

// The body runs inside finish(), at its place in the queue, so whatever it captures by reference
// has to live until then.
void RenderPass::drawCustom(std::function<void()> body) {
  SRE_ASSERT(!mIsFinished && "RenderPass is finished. Can no longer be modified.");
  RenderQueueObj obj;
  obj.custom = std::move(body);
  renderQueue.push_back(std::move(obj));
}

void RenderPass::blit(std::shared_ptr<Material> material, glm::mat4 transformation) {
  static std::shared_ptr<Mesh> quad;
  if (quad == nullptr) {
    quad = Mesh::create().withQuad(1).build();
    // The quad is kept for later blits in any pass. Its bounds are widened to the whole float
    // range because the transformation can put it anywhere.
    quad->setBoundsMinMax({glm::vec3(-FLT_MAX), glm::vec3(FLT_MAX)});
  }
  draw(quad, transformation, material);
}

void RenderPass::blit(std::shared_ptr<Texture> texture, glm::mat4 transformation) {
  // A new material per call lets several blits wait in one queue with different textures; a shared
  // one would show the last texture in all of them.
  std::shared_ptr<Material> material = Shader::getBlit()->createMaterial();
  material->setTexture(std::move(texture));
  blit(material, transformation);
}

glm::vec2 RenderPass::frameSize() {
  if (builder.framebuffer != nullptr) {
    return {static_cast<float>(builder.framebuffer->getWidth()), static_cast<float>(builder.framebuffer->getHeight())};
  }
  auto [w, h] = Renderer::instance->getDrawableSize();
  return {static_cast<float>(w), static_cast<float>(h)};
}

void RenderPass::finish() {
  if (mIsFinished) return;
  if (builder.framebuffer != nullptr) {
    builder.framebuffer->bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glm::vec2 size = frameSize();
  const Camera& camera = builder.camera;
  // The camera gives its viewport as fractions of the target. On 800 x 600, offset (0.5, 0) and
  // size (0.5, 1) give the pixel offset (400, 0) and size 400 x 600.
  viewportOffset = glm::ivec2(size * camera.getViewportOffset());
  viewportSize = glm::ivec2(size * camera.getViewportSize());
  // glClear ignores the viewport but obeys the scissor box, which keeps the clear inside this
  // camera's part of the target.
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewportOffset.x, viewportOffset.y, viewportSize.x, viewportSize.y);
  glViewport(viewportOffset.x, viewportOffset.y, viewportSize.x, viewportSize.y);

  GLbitfield mask = 0;
  if (builder.clearColor) {
    const Color& c = builder.clearColorValue;
    glClearColor(c.r, c.g, c.b, c.a);
    // glClear obeys the write masks, and an earlier material may have left them off. The same
    // holds for the depth mask below.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (builder.clearDepth) {
    // glClearDepthf is OpenGL 4.1; the double form is the 3.3 core one.
    glClearDepth(builder.clearDepthValue);
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask != 0) glClear(mask);

  glm::uvec2 viewportPixels(static_cast<unsigned>(viewportSize.x), static_cast<unsigned>(viewportSize.y));
  projection = camera.getProjectionTransform(viewportPixels);
  if (builder.skybox != nullptr) {
    RenderQueueObj& first = renderQueue.front();
    first.mesh = builder.skybox->skyboxMesh;
    first.material = builder.skybox->material;
    first.subMesh = 0;
    first.modelTransform = camera.getInfiniteProjectionTransform(viewportPixels);
  }
  // Needs projection and viewportSize from the steps above, and the skybox entry filled in, since
  // its shader is looked up as well.
  setupGlobalShaderUniforms();
  for (RenderQueueObj& obj : renderQueue) drawInstance(obj);
  if (builder.gui) {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (builder.framebuffer != nullptr) {
    // Rendering writes the attached level only, so the smaller levels are rebuilt from it before
    // the texture is sampled.
    for (const auto& texture : builder.framebuffer->textures) {
      if (!texture->isMipmapped()) continue;
      GLenum target = texture->isCubemap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
      glBindTexture(target, texture->getNativeTextureId());
      glGenerateMipmap(target);
      glBindTexture(target, 0);
    }
  }
  // Set before the copy below is made, so that the copy's destructor does not render the pass
  // again. If a step above throws, it stays false and the destructor makes another attempt.
  mIsFinished = true;
  if (Renderer::instance->getRenderStats().frame == frameInspector.frameNumber) {
    frameInspector.renderPasses.push_back(std::shared_ptr<RenderPass>(new RenderPass(*this)));
  }
}

void RenderPass::setupGlobalShaderUniforms() {
  globalUniforms(Renderer::instance->globalUniformBufferSize);
  if (Renderer::instance->globalUniformBuffer != 0) {
    setupShaderRenderPassBuffer();
    return;
  }
  // Without a uniform buffer the values live in each program, so every shader in the queue needs
  // them; the set visits a shader once however many entries use it. Custom entries have no
  // material to look at.
  std::set<Shader*> shaders;
  for (RenderQueueObj& rqObj : renderQueue) {
    if (rqObj.custom) continue;
    SRE_ASSERT(rqObj.material.get());
    SRE_ASSERT(rqObj.material->getShader().get());
    SRE_ASSERT(rqObj.mesh.get());
    shaders.insert(rqObj.material->getShader().get());
  }
  for (Shader* shader : shaders) {
    glUseProgram(shader->getProgramId());
    setupShaderRenderPass(shader);
  }
}

void RenderPass::setupShaderRenderPassBuffer() {
  GlobalUniforms& g = globalUniforms();
  Renderer* r = Renderer::instance;
  const int lights = r->getMaxSceneLights();
  const Camera& camera = builder.camera;
  *g.view = camera.getViewTransform();
  *g.projection = projection;
  *g.viewport = glm::vec4(viewportSize.x, viewportSize.y, viewportOffset.x, viewportOffset.y);
  *g.cameraPosition = glm::vec4(camera.getPosition(), 1.0f);
  // The staging buffer outlives the pass, so the last pass's lights must be wiped. Ambient light
  // and both light arrays lie side by side: with 4 lights, 9 vec4 or 144 bytes.
  std::memset(g.ambientLight, 0, static_cast<size_t>(2 * lights + 1) * 16);
  if (builder.worldLights != nullptr) {
    *g.ambientLight = glm::vec4(builder.worldLights->getAmbientLight(), 1.0f);
    for (int i = 0; i < lights; ++i) {
      Light* light = builder.worldLights->getLight(i);
      if (light == nullptr || light->lightType == LightType::None) {
        // w tells the shader the kind of light: 1 is a point light with its position, 0 a
        // direction, and 2 an unused slot.
        g.lightPosType[i] = {0, 0, 0, 2};
        continue;
      }
      if (light->lightType == LightType::Point) {
        g.lightPosType[i] = glm::vec4(light->position, 1.0f);
      } else {
        g.lightPosType[i] = glm::vec4(glm::normalize(light->direction), 0.0f);
      }
      g.lightColorRange[i] = glm::vec4(light->color, light->range);
    }
  }
  glBindBuffer(GL_UNIFORM_BUFFER, r->globalUniformBuffer);
  // Giving the buffer new storage, rather than writing into the old one, lets draws still in
  // flight from an earlier pass keep the values they were issued with.
  glBufferData(GL_UNIFORM_BUFFER, r->globalUniformBufferSize, g.bytes.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void RenderPass::setupShaderRenderPass(Shader* shader) {
  const Camera& camera = builder.camera;
  // A location of -1 means that the program does not use the uniform. The caller must have made
  // the program current, because glUniform calls act on the current one.
  if (shader->uniformLocationView != -1) {
    glm::mat4 view = camera.getViewTransform();
    glUniformMatrix4fv(shader->uniformLocationView, 1, GL_FALSE, &view[0][0]);
  }
  if (shader->uniformLocationProjection != -1) {
    glUniformMatrix4fv(shader->uniformLocationProjection, 1, GL_FALSE, &projection[0][0]);
  }
  if (shader->uniformLocationViewport != -1) {
    glm::vec4 viewport(viewportSize.x, viewportSize.y, viewportOffset.x, viewportOffset.y);
    glUniform4fv(shader->uniformLocationViewport, 1, &viewport.x);
  }
  if (shader->uniformLocationCameraPosition != -1) {
    glm::vec4 position(camera.getPosition(), 1.0f);
    glUniform4fv(shader->uniformLocationCameraPosition, 1, &position.x);
  }
  shader->setLights(builder.worldLights);
}

void RenderPass::drawInstance(RenderQueueObj& rqObj) {
  if (rqObj.custom) {
    builder.renderStats->drawCalls++;
    rqObj.custom();
    // The body bound its own program, arrays and textures.
    lastBoundShader = nullptr;
    lastBoundMaterial = nullptr;
    lastBoundMeshId = -1;
    return;
  }
  // An entry without a material (a mesh drawn with none) is refused, not dereferenced.
  SRE_ASSERT(rqObj.material.get());
  SRE_ASSERT(rqObj.material->getShader().get());
  Shader* shader = rqObj.material->getShader().get();
  Mesh* mesh = rqObj.mesh.get();
  SRE_ASSERT(mesh != nullptr);
  builder.renderStats->drawCalls++;
  setupShader(rqObj.modelTransform, shader);
  if (rqObj.material.get() != lastBoundMaterial) {
    builder.renderStats->stateChangesMaterial++;
    lastBoundMaterial = rqObj.material.get();
    // Forces the mesh to be bound again, since the new material may have another shader with other
    // attribute locations. The same mesh drawn with materials A and then B counts two mesh
    // changes; a repeat with B counts none.
    lastBoundMeshId = -1;
    rqObj.material->bind();
  }
  if (static_cast<int64_t>(mesh->getMeshId()) != lastBoundMeshId) {
    builder.renderStats->stateChangesMesh++;
    lastBoundMeshId = static_cast<int64_t>(mesh->getMeshId());
    mesh->bind(shader);
  }
  if (mesh->getIndexSets() == 0) {
    glDrawArrays(static_cast<GLenum>(mesh->getMeshTopology(0)), 0, mesh->getVertexCount());
  } else {
    // The offset counts bytes into the bound index buffer, which glDrawElements takes in the form
    // of a pointer. subMesh must be below the number of index sets.
    const MeshIndexRange& range = mesh->getIndexRanges()[static_cast<size_t>(rqObj.subMesh)];
    glDrawElements(static_cast<GLenum>(mesh->getMeshTopology(rqObj.subMesh)), range.count, range.type,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(range.offset)));
  }
}

void RenderPass::setupShader(const glm::mat4& modelTransform, Shader* shader) {
  if (shader != lastBoundShader) {
    builder.renderStats->stateChangesShader++;
    lastBoundShader = shader;
    shader->bind();
  }
  if (shader->uniformLocationModel != -1) {
    glUniformMatrix4fv(shader->uniformLocationModel, 1, GL_FALSE, &modelTransform[0][0]);
  }
  // Normals need the inverse transpose to stay perpendicular under uneven scaling: a model scale
  // of (2, 1, 1) gives factors (0.5, 1, 1). The 3 x 3 part leaves translation out, which must not
  // move a direction.
  if (shader->uniformLocationModelViewInverseTranspose != -1) {
    glm::mat3 modelView = glm::mat3(builder.camera.getViewTransform()) * glm::mat3(modelTransform);
    glm::mat3 it = glm::transpose(glm::inverse(modelView));
    glUniformMatrix3fv(shader->uniformLocationModelViewInverseTranspose, 1, GL_FALSE, &it[0][0]);
  }
  if (shader->uniformLocationModelInverseTranspose != -1) {
    glm::mat3 it = glm::transpose(glm::inverse(glm::mat3(modelTransform)));
    glUniformMatrix3fv(shader->uniformLocationModelInverseTranspose, 1, GL_FALSE, &it[0][0]);
  }
}

// Blocks until the GPU has completed the commands issued so far.
void RenderPass::finishGPUCommandBuffer() { glFinish(); }

namespace {
// Binds what a read-back reads from; true when the pass's framebuffer must be let go after.
bool bindReadTarget(bool readFromScreen, const std::shared_ptr<Framebuffer>& framebuffer) {
  if (readFromScreen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  if (framebuffer != nullptr) {
    framebuffer->bind();
    return true;
  }
  // With no framebuffer the current binding is read, and finish() leaves the default one bound.
  return false;
}
}  // namespace

std::vector<Color> RenderPass::readPixels(unsigned int x, unsigned int y, unsigned int width,
                                          unsigned int height, bool readFromScreen) {
  SRE_ASSERT(mIsFinished);
  bool release = bindReadTarget(readFromScreen, builder.framebuffer);
  // GL writes four floats per pixel straight into this vector, so Color has to be exactly r, g, b,
  // a as floats. Rows come bottom first: with width 10, pixel (3, 2) of the area is element 23.
  std::vector<Color> pixels(static_cast<size_t>(width) * height, Color(0, 0, 0, 1));
  glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
               static_cast<GLsizei>(height), GL_RGBA, GL_FLOAT, pixels.data());
  if (release) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixels;
}

std::vector<glm::u8vec4> RenderPass::readRawPixels(unsigned int x, unsigned int y, unsigned int width,
                                                   unsigned int height, bool readFromScreen) {
  SRE_ASSERT(mIsFinished);
  bool release = bindReadTarget(readFromScreen, builder.framebuffer);
  std::vector<glm::u8vec4> pixels(static_cast<size_t>(width) * height, glm::u8vec4(0));
  // Keeps rows free of padding, whatever was set before: at an alignment of 8, a row of 3 pixels
  // would take 16 bytes instead of 12 and overrun the vector. The setting stays in force
  // afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
               static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (release) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixels;
}

}  // namespace sre
