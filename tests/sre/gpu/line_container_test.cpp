/*
 * Checks how a line container sorts added lines into groups, turns the groups into meshes and
 * hands these to render passes. Lines with equal colour, width and topology share a group, and
 * draw builds a mesh for a group that is new or has changed. The tests look at the container's own
 * vectors, at mesh ids and at the renderer's frame statistics, and read back pixels where the
 * picture matters. Passes queue meshes and draw them when they finish, so several tests change the
 * container in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sre/LineContainer.h"
#include "sre/Material.h"
#include "sre/RenderPass.h"
#include "support/frame_check.h"
#include "support/gpu_fixture.h"

namespace sre {
// Gives the tests a view of the container's members. Groups are counted by m_colors, since
// m_vertices keeps its slots after a clear and can be longer. The references show the live
// container, so they change with it.
struct LineContainerTestAccess {
  static size_t groups(const LineContainer& c) { return c.m_colors.size(); }
  static const std::vector<std::vector<glm::vec3>>& vertices(const LineContainer& c) { return c.m_vertices; }
  static const std::vector<std::shared_ptr<Mesh>>& meshes(const LineContainer& c) { return c.m_meshes; }
  static const std::vector<std::shared_ptr<Material>>& materials(const LineContainer& c) { return c.m_materials; }
};
}  // namespace sre

namespace {

using sre::LineContainer;
using sre::LineContainerTestAccess;
using sre::MeshTopology;
using Access = sre::LineContainerTestAccess;

const sre::Color kRed(1, 0, 0, 1);
const sre::Color kBlue(0, 0, 1, 1);
const MeshTopology kLines = MeshTopology::Lines;

// In window coordinates one unit is one pixel, so line positions can be compared directly with
// frame positions.
sre::RenderPass pixelPass(sre::Color background) {
  sre::Camera camera;
  camera.setWindowCoordinates();
  return sre::RenderPass::create().withGUI(false).withCamera(camera).withClearColor(true, background).build();
}

TEST_F(GpuTest, LinesGroupByExactColourTopologyAndWidth) {
  LineContainer c;
  c.add({{0, 0, 0}, {1, 0, 0}}, kRed, 1.0f, kLines);
  c.add({{2, 0, 0}, {3, 0, 0}}, kRed, 1.0f, kLines);
  ASSERT_EQ(Access::groups(c), 1u);
  // The second pair is appended to the first in the order of the calls.
  EXPECT_EQ(Access::vertices(c)[0], (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));

  struct Case {
    const char* what;
    sre::Color colour;
    float width;
    MeshTopology topology;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each row departs from the red group of width 1 in one property. NaN compares unequal even to
  // itself, so the repeated NaN colour opens yet another group instead of joining the previous
  // one.
  const Case apart[] = {
      {"alpha only", {1, 0, 0, 0.5f}, 1.0f, kLines},
      {"width in the last bit", kRed, std::nextafter(1.0f, 2.0f), kLines},
      {"topology", kRed, 1.0f, MeshTopology::LineStrip},
      {"NaN colour", {nan, 0, 0, 1}, 1.0f, kLines},
      {"NaN colour again", {nan, 0, 0, 1}, 1.0f, kLines},
      {"NaN width", kRed, nan, kLines},
  };
  size_t groups = 1;
  for (const Case& k : apart) {
    c.add({{0, 0, 0}, {1, 1, 0}}, k.colour, k.width, k.topology);
    // The expected count rises with every row, from 1 to 7 after the six cases.
    EXPECT_EQ(Access::groups(c), ++groups) << k.what;
  }
  c.add({}, kBlue, 1.0f, kLines);  // an empty list still opens a group
  EXPECT_EQ(Access::groups(c), ++groups);
  EXPECT_TRUE(Access::vertices(c).back().empty());
  sre::Color colour = Access::materials(c)[0]->getColor();
  EXPECT_NEAR(colour.r, 1.0f, 1e-5f);
  EXPECT_NEAR(colour.g + colour.b, 0.0f, 1e-5f);
}

TEST_F(GpuTest, ClearKeepsTheVertexSlotsAndDrawRebuildsOnlyChangedGroups) {
  const sre::RenderStats& stats = sre::RendererTestAccess::frameStats(renderer());
  LineContainer c;
  std::vector<glm::vec3> many(1000, glm::vec3(1));
  c.add(many, kRed, 1.0f, kLines);
  c.add({{0, 0, 0}, {1, 0, 0}}, kBlue, 1.0f, kLines);
  // Noted while the slot holds 1000 vertices, to recognise the same allocation after the clear.
  const size_t capacity = Access::vertices(c)[0].capacity();
  {
    auto pass = pixelPass(kBlue);
    // The baseline is taken once the pass exists, so the difference counts just the meshes that
    // draw creates.
    const int meshes = stats.meshCount;
    c.draw(pass);
    EXPECT_EQ(stats.meshCount, meshes + 2);
    const uint64_t first = Access::meshes(c)[0]->getMeshId(), second = Access::meshes(c)[1]->getMeshId();
    c.draw(pass);  // nothing changed: the same meshes queued again
    EXPECT_EQ(stats.meshCount, meshes + 2);
    EXPECT_EQ(Access::meshes(c)[0]->getMeshId(), first);
    EXPECT_EQ(Access::meshes(c)[1]->getMeshId(), second);
    c.add({{5, 5, 0}, {6, 6, 0}}, kBlue, 1.0f, kLines);
    c.draw(pass);  // only the blue group is rebuilt
    EXPECT_EQ(Access::meshes(c)[0]->getMeshId(), first);
    EXPECT_NE(Access::meshes(c)[1]->getMeshId(), second);
    auto& mutableStats = sre::RendererTestAccess::mutableFrameStats(renderer());
    // Reset after three draws have been queued. The count of 6 below, three draws of two groups,
    // therefore arises in finish.
    mutableStats.drawCalls = 0;
    pass.finish();
    EXPECT_EQ(stats.drawCalls, 6);
  }
  c.clear();
  EXPECT_EQ(Access::groups(c), 0u);
  ASSERT_EQ(Access::vertices(c).size(), 2u);
  // The new group takes over slot 0. It holds just its own 2 vertices but still has the capacity
  // of the earlier 1000.
  c.add({{0, 0, 0}, {1, 0, 0}}, kBlue, 2.0f, kLines);
  EXPECT_EQ(Access::groups(c), 1u);
  EXPECT_EQ(Access::vertices(c)[0].size(), 2u);
  EXPECT_EQ(Access::vertices(c)[0].capacity(), capacity);

  LineContainer empty;
  sre::RendererTestAccess::mutableFrameStats(renderer()).drawCalls = 0;
  {
    auto pass = pixelPass(kBlue);
    empty.draw(pass);
    pass.finish();
  }
  EXPECT_EQ(stats.drawCalls, 0);
}

// A red horizontal line of width 3 across the window, in window coordinates.
TEST_F(GpuTest, WideLineIsABandOfItsWidth) {
  LineContainer c;
  c.add({{20, 100, 0}, {300, 100, 0}}, kRed, 3.0f, kLines);
  auto pass = pixelPass(kBlue);
  c.draw(pass);
  pass.finish();
  Frame frame = readFrame(pass);
  writeArtefact(frame, "line_width_3");
  auto box = boundingBox(frame, glm::u8vec4(255, 0, 0, 255));
  ASSERT_TRUE(box.has_value());
  // Both bounds are inclusive, hence the + 1: three rows give y1 - y0 = 2.
  EXPECT_EQ(box->y1 - box->y0 + 1, 3);
  EXPECT_NEAR(box->x0, 20, 1);
  // A line that ends at x 300 covers pixel 299 last; one pixel of tolerance is left for
  // rasterisation.
  EXPECT_NEAR(box->x1, 299, 1);
}

// A pass keeps the meshes it queued, whatever the container does before the pass finishes.
TEST_F(GpuTest, QueuedMeshOutlivesItsReplacement) {
  LineContainer c;
  c.add({{0, 50, 0}, {320, 50, 0}}, kRed, 1.0f, kLines);
  auto first = pixelPass(kBlue);
  c.draw(first);
  // The group now holds both lines, but the mesh already queued in the first pass has only the one
  // at y 50.
  c.add({{0, 150, 0}, {320, 150, 0}}, kRed, 1.0f, kLines);
  {
    sre::RenderPass second = sre::RenderPass::create().withGUI(false).withClearColor(false).build();
    c.draw(second);  // replaces the group's mesh
  }
  // Cleared before the first pass finishes, so the pass itself must keep its mesh alive.
  c.clear();
  first.finish();
  Frame frame = readFrame(first);
  EXPECT_GT(countNear(frame, {0, 45, 319, 55}, glm::u8vec4(255, 0, 0, 255)), 300);
  // Red near y 150 would mean that the first pass had drawn the replacement mesh.
  EXPECT_EQ(countNear(frame, {0, 145, 319, 155}, glm::u8vec4(255, 0, 0, 255)), 0);
}

}  // namespace
