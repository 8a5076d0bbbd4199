/*
 * Draws small scenes through render passes into a 320 x 240 window and checks the pixels, the
 * counters and the uniform data that come out. A pass is built, takes draws into a queue, and
 * renders them at finish or, if left unfinished, when it is destroyed; pixels can be read only
 * after that. The tests therefore build, draw, finish and then read back. Window contents carry
 * over from one pass to the next, which the tests without a colour clear rely on, and failed
 * assertions are caught as exceptions with their text taken from stderr.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "sre/Framebuffer.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/RenderPass.h"
#include "sre/Shader.h"
#include "sre/WorldLights.h"
#include "support/frame_check.h"
#include "support/gpu_fixture.h"

namespace {

using sre::Mesh;
using sre::RenderPass;

const glm::u8vec4 kRed(255, 0, 0, 255);
const glm::u8vec4 kBlue(0, 0, 255, 255);

// Each call makes a new material, so two calls give two distinct materials even for one colour.
// The bind counts below depend on passing the same pointer again or another one.
std::shared_ptr<sre::Material> unlit(sre::Color colour) {
  auto m = sre::Shader::getUnlit()->createMaterial();
  m->setColor(colour);
  return m;
}

// The window filled with one colour by a pass of its own.
void fill(sre::Color colour) {
  auto pass = RenderPass::create().withGUI(false).withClearColor(true, colour).build();
  pass.finish();
}

// With 240 rows for two units, one unit is 120 pixels, so the half size 0.5 reaches 60 pixels from
// the centre (160, 120): columns 100 to 219 and rows 60 to 179. The tolerance of one pixel allows
// for edge rasterization.
TEST_F(GpuTest, RedQuadAtTheCentre) {
  auto quad = Mesh::create().withQuad(0.5f).withMaterial(unlit({1, 0, 0, 1})).build();
  auto pass = RenderPass::create().withGUI(false).withClearColor(true, {0, 0, 1, 1}).withName("Frame").build();
  quad->draw(pass);
  pass.finish();
  Frame frame = readFrame(pass);
  writeArtefact(frame, "red_quad");
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.pixels.size(), 320u * 240u);
  EXPECT_TRUE(nearColour(frame.at(160, 120), kRed));
  EXPECT_TRUE(nearColour(frame.at(5, 5), kBlue));
  // Half size 0.5 of a view one unit high each way: the middle 120 x 120 pixels.
  auto box = boundingBox(frame, kRed);
  // The box is an optional, so this must stop the test before it is dereferenced when no red pixel
  // is found.
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->x0, 100, 1);
  EXPECT_NEAR(box->x1, 219, 1);
  EXPECT_NEAR(box->y0, 60, 1);
  EXPECT_NEAR(box->y1, 179, 1);
}

TEST_F(GpuTest, ClearColourIsStoredLinearAndReadsBackAsGiven) {
  auto pass = RenderPass::create().withGUI(false).withClearColor(true, {0.5f, 0.5f, 0.5f, 0.5f}).build();
  // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Alpha is not a colour
  // and stays 0.5.
  EXPECT_NEAR(pass.getClearColor().r, 0.214f, 1e-3f);
  EXPECT_EQ(pass.getClearColor().a, 0.5f);
  pass.finish();
  Frame frame = readFrame(pass);
  // 0.5 * 255 is 127.5, so either neighbouring byte is a correct result.
  EXPECT_GE(frame.at(10, 10).r, 127);
  EXPECT_LE(frame.at(10, 10).r, 128);
}

TEST_F(GpuTest, WithoutClearsTheFrameKeepsItsColour) {
  // Blue has to be in the window before the tested pass, or a kept colour could not be told from a
  // fresh clear.
  fill({0, 0, 1, 1});
  auto pass = RenderPass::create().withGUI(false).withClearColor(false).withClearDepth(false).build();
  pass.finish();
  EXPECT_TRUE(nearColour(readFrame(pass).at(160, 120), kBlue));
}

TEST_F(GpuTest, CameraViewportInPixels) {
  sre::Camera camera;
  // Offset and size are fractions of the window: half of 320 columns gives 160, so the last red
  // column is 159.
  camera.setViewport({0, 0}, {0.5f, 1});
  auto pass = RenderPass::create().withGUI(false).withCamera(camera).withClearColor(true, {1, 0, 0, 1}).build();
  pass.finish();
  EXPECT_EQ(pass.getViewportOffset(), glm::ivec2(0, 0));
  EXPECT_EQ(pass.getViewportSize(), glm::ivec2(160, 240));
  Frame frame = readFrame(pass);
  auto box = boundingBox(frame, kRed);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->x1, 159);  // the scissor keeps the clear to the viewport
}

TEST_F(GpuTest, DrawsSkipRedundantBinds) {
  // A reference to the live counters, so the resets below act on the renderer itself and later
  // reads see what the passes added.
  sre::RenderStats& stats = sre::RendererTestAccess::mutableFrameStats(renderer());
  auto quad = Mesh::create().withQuad(0.5f).build();
  auto red = unlit({1, 0, 0, 1});
  auto blue = unlit({0, 0, 1, 1});
  // Reset after the mesh and materials are built, so that only the work of the next pass is
  // counted.
  stats = sre::RenderStats{};
  {
    auto pass = RenderPass::create().withGUI(false).build();
    pass.draw(quad, glm::mat4(1), red);
    pass.draw(quad, glm::mat4(1), red);
    pass.finish();
  }
  // The second draw repeats shader, material and mesh, so it adds a draw call but no state change.
  EXPECT_EQ(stats.drawCalls, 2);
  EXPECT_EQ(stats.stateChangesShader, 1);
  EXPECT_EQ(stats.stateChangesMaterial, 1);
  EXPECT_EQ(stats.stateChangesMesh, 1);
  stats = sre::RenderStats{};
  {
    auto pass = RenderPass::create().withGUI(false).build();
    pass.draw(quad, glm::mat4(1), red);
    pass.draw(quad, glm::mat4(1), blue);
    pass.finish();
    pass.finish();  // a second finish draws nothing
  }
  EXPECT_EQ(stats.drawCalls, 2);
  EXPECT_EQ(stats.stateChangesMaterial, 2);
  EXPECT_EQ(stats.stateChangesMesh, 2);  // the mesh is bound again under the new material

  // No index sets, three materials: three draws of the whole range.
  auto triangle = Mesh::create().withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).build();
  stats = sre::RenderStats{};
  {
    auto pass = RenderPass::create().withGUI(false).build();
    // The pass is never finished explicitly, so its draws are counted only once the closing brace
    // destroys it; the counter must be read after the block.
    pass.draw(triangle, glm::mat4(1), std::vector<std::shared_ptr<sre::Material>>{red, blue, red});
  }  // destroyed unfinished: renders its queue
  EXPECT_EQ(stats.drawCalls, 3);
}

TEST_F(GpuTest, PassMisuseFailsItsAssertions) {
  auto quad = Mesh::create().withQuad(0.5f).build();
  auto red = unlit({1, 0, 0, 1});
  auto pass = RenderPass::create().withGUI(false).build();
  // Failed assertions print to stderr before they throw. One capture spans all three, and the
  // texts are compared together at the end.
  testing::internal::CaptureStderr();
  EXPECT_THROW(pass.readPixels(0, 0), std::runtime_error);
  // Two materials do not match the quad's number of index sets, and a mesh with index sets needs
  // one material for each.
  EXPECT_THROW(pass.draw(quad, glm::mat4(1), std::vector<std::shared_ptr<sre::Material>>{red, red}),
               std::runtime_error);
  // The two refused calls above leave the pass usable: it still finishes, and only then is a
  // further draw refused.
  pass.finish();
  EXPECT_THROW(pass.draw(quad, glm::mat4(1), red), std::runtime_error);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("`mIsFinished'"), std::string::npos) << err;
  EXPECT_NE(err.find("meshPtr->indices.size() == 0 || meshPtr->indices.size() == materials.size()"),
            std::string::npos) << err;
  EXPECT_NE(err.find("RenderPass is finished. Can no longer be modified."), std::string::npos) << err;
}

// A mesh without a material fails an assertion at finish instead of being drawn with none.
TEST_F(GpuTest, EntryWithoutMaterialFailsAtFinish) {
  auto quad = Mesh::create().withQuad(0.5f).build();
  auto pass = RenderPass::create().withGUI(false).build();
  // Drawing only queues the entry, so the absent material goes unnoticed here and is caught when
  // finish works through the queue.
  quad->draw(pass);
  testing::internal::CaptureStderr();
  EXPECT_THROW(pass.finish(), std::runtime_error);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("`rqObj.material.get()'"), std::string::npos);
}

TEST_F(GpuTest, SkyboxSwitchesTheColourClearOff) {
  // The pass asks for a red clear, but its skybox overrides that, so this blue must still be there
  // afterwards.
  fill({0, 0, 1, 1});
  auto pass = RenderPass::create().withGUI(false).withClearColor(true, {1, 0, 0, 1})
                  .withSkybox(std::make_shared<sre::Skybox>(sre::Skybox{
                      sre::Shader::getUnlit()->createMaterial(), Mesh::create().withPositions({{0, 0, 0}}).build()}))
                  .build();
  pass.finish();
  EXPECT_TRUE(nearColour(readFrame(pass).at(160, 120), kBlue));
}

TEST_F(GpuTest, RawPixelsComeBottomRowFirst) {
  sre::Camera camera;
  // Makes one unit one pixel with y counted from the bottom, so the band's y from 0 to 10 covers
  // the lowest ten rows.
  camera.setWindowCoordinates();
  auto pass = RenderPass::create().withGUI(false).withCamera(camera).withClearColor(true, {0, 0, 1, 1}).build();
  // A red band over the bottom 10 rows.
  pass.drawLines({{0, 5, 0}, {320, 5, 0}}, {1, 0, 0, 1});
  auto band = Mesh::create().withPositions({{0, 0, 0}, {320, 0, 0}, {0, 10, 0}, {320, 10, 0}})
                  .withIndices(std::vector<uint32_t>{0, 1, 2, 2, 1, 3}).build();
  auto red = unlit({1, 0, 0, 1});
  pass.draw(band, glm::mat4(1), red);
  pass.finish();
  // Rows run from the bottom up: the first element is the bottom left pixel, inside the band, and
  // the last is the top right one, above it.
  std::vector<glm::u8vec4> raw = pass.readRawPixels(0, 0, 320, 240, true);
  ASSERT_EQ(raw.size(), 320u * 240u);
  EXPECT_TRUE(nearColour(raw[0], kRed));
  EXPECT_TRUE(nearColour(raw.back(), kBlue));
  std::vector<sre::Color> colours = pass.readPixels(0, 0, 1, 1, true);
  EXPECT_NEAR(colours[0].r, 1.0f, 0.01f);
}

// The uniform buffer as the pass wrote it: view, projection, viewport, camera, ambient, lights.
TEST_F(GpuTest, UniformBufferAfterFinish) {
  sre::Camera camera;
  camera.lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
  camera.setViewport({0.25f, 0}, {0.5f, 1});
  sre::WorldLights lights;
  lights.setAmbientLight({0.1f, 0.2f, 0.3f});
  sre::Light sun;
  sun.lightType = sre::LightType::Directional;
  sun.direction = {0, 2, 0};
  sun.color = {1, 1, 1};
  lights.addLight(sun);
  auto pass = RenderPass::create().withGUI(false).withCamera(camera).withWorldLights(&lights).build();
  pass.finish();
  // 304 bytes are 76 floats. The offsets below are in bytes, and each vec4 or matrix column takes
  // 16, so byte 48 is the fourth column of the view matrix at 0.
  std::vector<float> block(304 / 4);
  glBindBuffer(GL_UNIFORM_BUFFER, sre::RendererTestAccess::globalUniformBuffer(renderer()));
  glGetBufferSubData(GL_UNIFORM_BUFFER, 0, 304, block.data());
  auto vec4At = [&](int byte) { return glm::vec4(block[byte / 4], block[byte / 4 + 1], block[byte / 4 + 2], block[byte / 4 + 3]); };
  glm::mat4 view = camera.getViewTransform();
  EXPECT_EQ(vec4At(48), view[3]);
  // The projection is built for the viewport's 160 x 240 pixels, not for the whole window. The
  // viewport entry also carries the offset, 0.25 * 320 = 80.
  glm::mat4 projection = camera.getProjectionTransform({160, 240});
  EXPECT_EQ(vec4At(64), projection[0]);
  EXPECT_EQ(vec4At(128), glm::vec4(160, 240, 80, 0));
  EXPECT_EQ(vec4At(144), glm::vec4(0, 0, 5, 1));
  EXPECT_EQ(vec4At(160), glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(vec4At(176), glm::vec4(1, 1, 1, 0));
  // The direction (0, 2, 0) arrives normalised. Its fourth component is 0 for this directional
  // light, while the three slots without a light hold 2.
  EXPECT_EQ(vec4At(240), glm::vec4(0, 1, 0, 0));
  for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(vec4At(240 + 16 * slot), glm::vec4(0, 0, 0, 2)) << slot;
}

}  // namespace
