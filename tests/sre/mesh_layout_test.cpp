// Packing and normals of meshes as functions of the builder's data, without GL.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

#include "mesh_layout.h"
#include "sre/Mesh.h"
#include "support/log_capture.h"
#include "support/sre_access.h"

namespace {

using Attributes = std::map<std::string, std::vector<float>>;

// The arguments come as float, vec2, vec3, vec4, ivec4, but the packed order is vec3, vec4, ivec4,
// vec2, float. A vec3 takes 16 bytes instead of 12, and the stride is rounded up to a multiple of
// 16.
TEST(MeshLayout, AttributesInterleaveKindByKind) {
  struct Case {
    const char* what;
    sre::VertexData data;
    int stride;
    int vertices;
    std::map<std::string, int> offsets;
  };
  // In the last case the offsets run 0, 16, 32, 48 and 56; the float ends at 60, which gives a
  // stride of 64. A float with a vec2 needs 12 bytes and gets 16.
  const Case cases[] = {
      {"position only", sre::interleaveVertexData({}, {}, {{"position", std::vector<glm::vec3>(3)}}, {}, {}),
       16, 3, {{"position", 0}}},
      {"float and vec2", sre::interleaveVertexData({{"f", {1, 2}}}, {{"v", std::vector<glm::vec2>(2)}}, {}, {}, {}),
       16, 2, {{"v", 0}, {"f", 8}}},
      {"all five",
       sre::interleaveVertexData({{"f", {1}}}, {{"v2", {glm::vec2(1)}}}, {{"position", {glm::vec3(1)}}},
                                 {{"uv", {glm::vec4(1)}}}, {{"bones", {glm::ivec4(1)}}}),
       64, 1, {{"position", 0}, {"uv", 16}, {"bones", 32}, {"v2", 48}, {"f", 56}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.data.bytesPerVertex, c.stride) << c.what;
    EXPECT_EQ(c.data.vertexCount, c.vertices) << c.what;
    for (const auto& [name, offset] : c.offsets) EXPECT_EQ(c.data.layout.at(name).offset, offset) << c.what;
  }
  // dataType names the type of one component, attributeType that of the whole attribute.
  EXPECT_EQ(cases[2].data.layout.at("bones").dataType, static_cast<uint32_t>(GL_INT));
  EXPECT_EQ(cases[2].data.layout.at("uv").attributeType, static_cast<uint32_t>(GL_FLOAT_VEC4));
}

TEST(MeshLayout, ShortAttributeLeavesItsLastVerticesZero) {
  // Four positions against three uvs: the vertex count is still 4, so the missing uv has to be
  // filled in.
  std::vector<glm::vec3> positions{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  std::vector<glm::vec4> uvs{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
  sre::VertexData d = sre::interleaveVertexData({}, {}, {{"position", positions}}, {{"uv", uvs}}, {});
  ASSERT_EQ(d.vertexCount, 4);
  ASSERT_EQ(d.bytesPerVertex, 32);
  // A stride of 32 bytes is 8 floats, so vertex 3 starts at float 24.
  ASSERT_EQ(d.data.size(), 4u * 8u);
  // Vertex 3: position, then four bytes of padding, then a zero uv.
  EXPECT_EQ(std::vector<float>(d.data.begin() + 24, d.data.end()),
            (std::vector<float>{10, 11, 12, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<float>(d.data.begin(), d.data.begin() + 8), (std::vector<float>{1, 2, 3, 0, 1, 1, 1, 1}));
}

// Each set gets its own index type: the small set stays at 16 bits although the mesh has 70000
// vertices. Sets are packed one after another, and a 32-bit set starts at a multiple of 4 bytes.
TEST(MeshLayout, IndexSetsAreSixteenBitWheneverTheyFit) {
  std::vector<uint32_t> large{0, 69999, 5};
  std::vector<uint32_t> small{0, 100, 1};
  std::vector<uint32_t> large2{69998, 1};
  sre::IndexData d = sre::packIndexSets({large, small, large2}, 70000);
  ASSERT_EQ(d.ranges.size(), 3u);
  EXPECT_EQ(d.ranges[0].type, static_cast<uint32_t>(GL_UNSIGNED_INT));
  EXPECT_EQ(d.ranges[0].offset, 0);
  EXPECT_EQ(d.ranges[1].type, static_cast<uint32_t>(GL_UNSIGNED_SHORT));
  EXPECT_EQ(d.ranges[1].offset, 12);
  // 12 + 3 · 2 = 18: the 32-bit set moves on to 20.
  EXPECT_EQ(d.ranges[2].type, static_cast<uint32_t>(GL_UNSIGNED_INT));
  EXPECT_EQ(d.ranges[2].offset, 20);
  // The last set starts at 20 and holds two 4-byte indices, which makes 28.
  EXPECT_EQ(d.bytes.size(), 28u);
  uint32_t value32 = 0;
  // Byte 4 is the second index of the first set. Copying the bytes out avoids reading them through
  // a pointer of another type.
  std::memcpy(&value32, d.bytes.data() + 4, 4);
  EXPECT_EQ(value32, 69999u);
  uint16_t value16 = 0;
  // The second set starts at 12 with 2-byte indices, so its second index is at 14.
  std::memcpy(&value16, d.bytes.data() + 14, 2);
  EXPECT_EQ(value16, 100u);

  // With 60000 as the second argument both sets are 16-bit, even the one holding 69999, so here
  // the count decides and not the largest index. The first set then takes 3 · 2 = 6 bytes.
  sre::IndexData fits = sre::packIndexSets({large, small}, 60000);
  for (const auto& r : fits.ranges) EXPECT_EQ(r.type, static_cast<uint32_t>(GL_UNSIGNED_SHORT));
  EXPECT_EQ(fits.ranges[1].offset, 6);
}

// Compares component by component; a NaN on either side fails, since no comparison with it holds.
void expectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(MeshNormals, RecomputedNormalsAndTangentsMatchTheCubesTable) {
  auto cube = sre::Mesh::create();
  cube.withCube(1);
  const auto& given = sre::MeshTestAccess::vec3(cube).at("normal");
  const auto& givenTangents = sre::MeshTestAccess::vec4(cube).at("tangent");
  std::vector<glm::vec3> normals = sre::MeshTestAccess::computeNormals(cube);
  ASSERT_EQ(normals.size(), 24u);
  // The cube has 24 vertices, four for each of its six faces, so no normal is shared between
  // faces.
  for (size_t i = 0; i < 24; ++i) expectNear(normals[i], given[i]);
  std::vector<glm::vec4> tangents = sre::MeshTestAccess::computeTangents(cube, normals);
  for (size_t i = 0; i < 20; ++i) {  // faces 0-4; face 5's table entry runs against its uv
    expectNear(glm::vec3(tangents[i]), glm::vec3(givenTangents[i]));
    EXPECT_EQ(tangents[i].w, givenTangents[i].w) << i;
  }

  auto quad = sre::Mesh::create();
  quad.withQuad(1);
  for (const glm::vec3& n : sre::MeshTestAccess::computeNormals(quad)) expectNear(n, {0, 0, 1});
  // The normals are given by hand, so this check does not depend on computeNormals. The expected
  // tangent is +x, the direction in which u grows.
  for (const glm::vec4& t : sre::MeshTestAccess::computeTangents(quad, std::vector<glm::vec3>(4, {0, 0, 1}))) {
    expectNear(glm::vec3(t), {1, 0, 0});
    EXPECT_EQ(t.w, 1.0f);
  }
}

TEST(MeshNormals, LinesAndMissingAttributesGiveNothing) {
  LogCapture log;
  auto lines = sre::Mesh::create();
  lines.withPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).withMeshTopology(sre::MeshTopology::Lines);
  EXPECT_TRUE(sre::MeshTestAccess::computeNormals(lines).empty());
  auto empty = sre::Mesh::create();
  EXPECT_TRUE(sre::MeshTestAccess::computeNormals(empty).empty());
  // The list is compared whole and in order: one warning from each of the two calls above, and no
  // other.
  EXPECT_EQ(log.messages(sre::LogType::Warning),
            (std::vector<std::string>{"Cannot only triangles supported for recomputeNormals()",
                                      "Cannot find vertex attribute position (vec3) for recomputeNormals()"}));
  // A trailing incomplete triple is left out.
  auto four = sre::Mesh::create();
  four.withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}});
  std::vector<glm::vec3> n = sre::MeshTestAccess::computeNormals(four);
  // The one complete triangle lies in the xy plane and runs counter-clockwise seen from +z. Vertex
  // 3 is in no triangle, and its normal is NaN rather than zero.
  expectNear(n[0], {0, 0, 1});
  EXPECT_TRUE(std::isnan(n[3].x));
}

// Indices naming vertices without data, and short uv or normal lists, are not read past.
TEST(MeshNormals, TrianglesBeyondTheDataAreLeftOut) {
  LogCapture log;
  auto b = sre::Mesh::create();
  // The second triangle names vertex 70000 where there are three positions. It is skipped, and the
  // first still gives its normal.
  b.withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
      .withUVs({{0, 0, 0, 0}, {1, 0, 0, 0}})
      .withIndices(std::vector<uint32_t>{0, 1, 2, 0, 2, 70000});
  std::vector<glm::vec3> normals = sre::MeshTestAccess::computeNormals(b);
  ASSERT_EQ(normals.size(), 3u);
  expectNear(normals[0], {0, 0, 1});
  // The uv list lacks vertex 2: no triangle has all its data, and no sum is made.
  std::vector<glm::vec4> tangents = sre::MeshTestAccess::computeTangents(b, normals);
  ASSERT_EQ(tangents.size(), 3u);
  EXPECT_TRUE(std::isnan(tangents[0].x));
  // One normal for three positions gives an empty result and the single warning expected below;
  // the short uv list above is passed over without one.
  EXPECT_TRUE(sre::MeshTestAccess::computeTangents(b, {{0, 0, 1}}).empty());
  EXPECT_EQ(log.messages(sre::LogType::Warning),
            std::vector<std::string>{"Fewer normals than positions for recomputeTangents()"});
}

}  // namespace
