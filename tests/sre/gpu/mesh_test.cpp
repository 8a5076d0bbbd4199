/*
 * Checks meshes from the builder down to the GL buffers and vertex attribute pointers. Meshes are
 * built, updated in place, bound to a shader and drawn, and the results are read back through the
 * mesh's getters, GL queries, the renderer's statistics and the finished frame. An update keeps
 * the GL buffer but gives the mesh a new id, and the statistics must return to their start once
 * the meshes are gone. The shader tests compare a mesh's attributes with the inputs a program
 * declares.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <stdexcept>

#include "mesh_layout.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/RenderPass.h"
#include "sre/Shader.h"
#include "support/frame_check.h"
#include "support/gpu_fixture.h"

namespace {

using sre::Mesh;
using sre::MeshTestAccess;
using sre::MeshTopology;

// Copies count elements of type T from the start of a GL buffer. The buffer must hold that many
// bytes, otherwise GL raises an error and the vector stays zeroed. The buffer remains bound
// afterwards, and for an element buffer this binding belongs to the current vertex array object.
template <class T>
std::vector<T> bufferContents(GLenum target, GLuint buffer, size_t count) {
  std::vector<T> data(count);
  glBindBuffer(target, buffer);
  glGetBufferSubData(target, 0, static_cast<GLsizeiptr>(count * sizeof(T)), data.data());
  return data;
}

TEST_F(GpuTest, BuilderDefaultsIndexSetsAndPrimitives) {
  auto plain = Mesh::create().build();
  EXPECT_EQ(plain->getName(), "Unnamed Mesh");
  EXPECT_TRUE(plain->getAttributeNames().empty());
  EXPECT_EQ(plain->getMeshTopology(0), MeshTopology::Triangles);
  EXPECT_EQ(plain->getIndexSets(), 0);

  // Giving only index set 2 makes three sets. The two before it are filled in, with Triangles for
  // set 0 and Points for set 1.
  auto sets = Mesh::create().withPositions({{0, 0, 0}, {1, 0, 0}}).withIndices(std::vector<uint32_t>{0, 1}, MeshTopology::Lines, 2).build();
  ASSERT_EQ(sets->getIndexSets(), 3);
  EXPECT_EQ(sets->getIndicesSize(0), 0);
  EXPECT_EQ(sets->getMeshTopology(0), MeshTopology::Triangles);
  EXPECT_EQ(sets->getMeshTopology(1), MeshTopology::Points);
  EXPECT_EQ(sets->getMeshTopology(2), MeshTopology::Lines);
  // Two ways to answer a bad set number: getIndices throws, while getIndicesSize logs an error and
  // returns -1.
  EXPECT_THROW(sets->getIndices(3), std::out_of_range);
  LogCapture log;
  EXPECT_EQ(sets->getIndicesSize(7), -1);
  EXPECT_EQ(log.messages(sre::LogType::Error), std::vector<std::string>{"Indexset 7 out of bounds."});

  // The later topology call changes how set 0 is drawn but leaves its indices alone.
  auto retopo = Mesh::create().withPositions({{0, 0, 0}, {1, 0, 0}}).withIndices(std::vector<uint32_t>{0, 1}, MeshTopology::Triangles, 0)
                    .withMeshTopology(MeshTopology::Lines).build();
  EXPECT_EQ(retopo->getIndices(0), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(retopo->getMeshTopology(0), MeshTopology::Lines);

  // The builder takes degrees and the getter returns radians, so 90 becomes half of pi.
  auto rotated = Mesh::create().withRotation({90, 0, 0}).build();
  EXPECT_NEAR(rotated->getRotation().x, 1.5707964f, 1e-7f);

  struct Case {
    std::shared_ptr<Mesh> mesh;
    int vertices, indices;
    const char* name;
  };
  // The counts follow from the shapes. A cube has 6 faces of 4 corners, 24 vertices, and 6 * 2
  // triangles, 36 indices. Spheres and the torus come to 6 * a * (b + 1) vertices, so a sphere of
  // 2 and 4 has 6 * 2 * 5 = 60. A wire plane with 2 intervals has 3 * 3 points and 12 segments. An
  // index count of -1 means it is not checked.
  const Case cases[] = {
      {Mesh::create().withQuad(1).build(), 4, 6, "SRE Quad 1"},
      {Mesh::create().withCube(1).build(), 24, 36, "SRE Cube 1"},
      {Mesh::create().withSphere(2, 4, 1).build(), 60, -1, "SRE Sphere 2-4-1"},
      {Mesh::create().withSphere(16, 32, 0.5f).build(), 6 * 16 * 33, -1, "SRE Sphere 16-32-0.5"},
      {Mesh::create().withTorus(3, 4, 1, 0.25f).build(), 6 * 3 * 5, -1, "SRE Torus 3-4-1-0.25"},
      {Mesh::create().withWireCube(1).build(), 8, 24, "SRE WireCube 1"},
      {Mesh::create().withWirePlane(2, 1).build(), 9, 24, "SRE Wire Plane, with 2 intervals"},
      {Mesh::create().withName("basemap").withQuad(2).build(), 4, 6, "basemap"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mesh->getVertexCount(), c.vertices) << c.name;
    // The last row sets its name before the quad is added, so an explicit name must win over the
    // one the shape brings.
    EXPECT_EQ(c.mesh->getName(), c.name);
    if (c.indices >= 0) {
      EXPECT_EQ(c.mesh->getIndicesSize(0), c.indices) << c.name;
    }
  }
  // Row 5 of the table is the wire cube, so a case inserted above it would shift this index. The
  // 24 numbers are its 12 edges, each with the higher corner first.
  EXPECT_EQ(cases[5].mesh->getIndices(0), (std::vector<uint32_t>{1, 0, 2, 1, 3, 0, 3, 2, 4, 0, 5, 1, 5, 4, 6, 2,
                                                                  6, 5, 7, 3, 7, 4, 7, 6}));
  EXPECT_EQ(cases[5].mesh->getMeshTopology(0), MeshTopology::Lines);

  // Tangents without normals: only the tangents are stored.
  auto tangents = Mesh::create().withPositions({{1, -1, 0}, {1, 1, 0}, {-1, -1, 0}})
                      .withUVs({{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}})
                      .withRecomputeTangents(true).build();
  EXPECT_EQ(tangents->getAttributeNames(), (std::vector<std::string>{"position", "tangent", "uv"}));
}

TEST_F(GpuTest, BuffersHoldThePackedBlocksAndUpdatesReplaceThem) {
  const sre::RenderStats& stats = sre::RendererTestAccess::frameStats(renderer());
  // Differences are compared below, because the statistics may already include meshes made before
  // this test.
  const int count = stats.meshCount, bytes = stats.meshBytes;
  {
    std::vector<glm::vec3> positions{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    std::vector<glm::vec4> colours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    auto material = sre::Shader::getUnlit()->createMaterial();
    auto mesh = Mesh::create().withPositions(positions).withColors(colours).withIndices(std::vector<uint32_t>{0, 1, 2})
                    .withMaterial(material).withLocation({1, 2, 3}).withLineWidth(3).withName("triangle").build();
    EXPECT_EQ(stats.meshCount, count + 1);
    EXPECT_EQ(stats.meshBytes, bytes + 96);
    EXPECT_EQ(mesh->getType("position"), std::make_pair(int(GL_FLOAT), 3));
    // An attribute the mesh does not have is answered with a pair of -1.
    EXPECT_EQ(mesh->getType("normal"), std::make_pair(-1, -1));
    // The expected bytes come from the layout function itself, so this checks that they were
    // uploaded unchanged, not that the layout is right.
    sre::VertexData expected = sre::interleaveVertexData({}, {}, {{"position", positions}}, {{"vertex_color", colours}}, {});
    GLuint vertexBuffer = MeshTestAccess::vertexBuffer(*mesh);
    EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, vertexBuffer, expected.data.size()), expected.data);
    // The indices were given as 32-bit values but lie in the buffer as 16-bit ones.
    EXPECT_EQ(bufferContents<uint16_t>(GL_ELEMENT_ARRAY_BUFFER, MeshTestAccess::elementBuffer(*mesh), 3),
              (std::vector<uint16_t>{0, 1, 2}));

    const uint64_t firstId = mesh->getMeshId();
    positions[0] = {10, 20, 30};
    mesh->update().withPositions(positions).build();
    // The data is replaced inside the same GL buffer, yet the id changes, so code that remembers
    // ids can notice the new contents.
    EXPECT_EQ(MeshTestAccess::vertexBuffer(*mesh), vertexBuffer);
    EXPECT_NE(mesh->getMeshId(), firstId);
    EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, vertexBuffer, 1)[0], 10.0f);
    // Everything the update was not given is reset.
    EXPECT_EQ(mesh->getMaterial(), nullptr);
    EXPECT_EQ(mesh->getLocation(), glm::vec3(0));
    EXPECT_EQ(mesh->getScaling(), glm::vec3(1));
    EXPECT_EQ(mesh->getLineWidth(), 1.0f);
    EXPECT_EQ(mesh->getName(), "Unnamed Mesh");
    EXPECT_EQ(stats.meshBytes, bytes + 96);

    LogCapture log;
    // An update cannot add an attribute. The unknown one is logged and dropped, and the existing
    // positions and colours stay.
    mesh->update().withAttribute("extra", std::vector<glm::vec4>(3)).build();
    EXPECT_EQ(log.messages(sre::LogType::Error),
              std::vector<std::string>{"Cannot change mesh structure. extra dis not exist in the original mesh as a vec4."});
    EXPECT_EQ(mesh->getAttributeNames(), (std::vector<std::string>{"position", "vertex_color"}));
    EXPECT_EQ(mesh->getPositions()[0], glm::vec3(10, 20, 30));

    auto noSets = Mesh::create().withPositions(positions).build();
    // Without indices no element buffer is made; the update further down has to create it.
    EXPECT_EQ(MeshTestAccess::elementBuffer(*noSets), 0u);
    auto bounds = noSets->getBoundsMinMax();
    // The bounds are taken per component over (10, 20, 30), (4, 5, 6) and (7, 8, 9).
    EXPECT_EQ(bounds[0], glm::vec3(4, 5, 6));
    EXPECT_EQ(bounds[1], glm::vec3(10, 20, 30));
    noSets->update().withIndices(std::vector<uint32_t>{2, 1, 0}).build();
    EXPECT_NE(MeshTestAccess::elementBuffer(*noSets), 0u);

    // With no positions the box stays inverted, the minimum above the maximum, and callers have to
    // expect that.
    auto noPositions = Mesh::create().withColors(colours).build();
    EXPECT_EQ(noPositions->getBoundsMinMax()[0], glm::vec3(FLT_MAX));
    EXPECT_EQ(noPositions->getBoundsMinMax()[1], glm::vec3(-FLT_MAX));
  }
  // The meshes were destroyed at the end of the block, so count and bytes are back at their first
  // values.
  EXPECT_EQ(stats.meshCount, count);
  EXPECT_EQ(stats.meshBytes, bytes);
}

// The temporary stream is closed at the end of the statement, so the file is complete when the
// shader builder reads it. Binary mode keeps the line ends as written.
void writeText(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST_F(GpuTest, AttributePointersFollowTheShader) {
  // The vertex shader uses normal and uv for its output, which keeps both inputs active. A linker
  // may drop an unused input, and its location would then be -1.
  writeText("lit_vert.glsl",
            "#version 330\nin vec3 position;\nin vec3 normal;\nin vec4 uv;\nout vec4 v;\n"
            "void main() { v = vec4(normal, 1.0) + uv; gl_Position = vec4(position, 1.0); }\n");
  writeText("lit_frag.glsl", "#version 330\nin vec4 v;\nout vec4 fragColor;\nvoid main() { fragColor = v; }\n");
  auto shader = sre::Shader::create()
                    .withSourceFile("lit_vert.glsl", sre::ShaderType::Vertex)
                    .withSourceFile("lit_frag.glsl", sre::ShaderType::Fragment)
                    .build();
  ASSERT_NE(shader, nullptr);
  // uv is a vec4 input, the mesh gives a vec2 under that name; normal is missing.
  auto mesh = Mesh::create().withPositions({{0, 0, 0}}).withAttribute("uv", std::vector<glm::vec2>{{0.5f, 0.5f}}).build();
  std::string info;
  EXPECT_FALSE(shader->validateMesh(mesh.get(), info));
  EXPECT_EQ(info, "Cannot find vertex attribute 'normal' in mesh of type vec3\n");

  // Binding for a shader sets up the attribute pointers that the following queries read.
  mesh->bind(shader.get());
  GLint normal = glGetAttribLocation(shader->getProgramId(), "normal");
  GLint uv = glGetAttribLocation(shader->getProgramId(), "uv");
  // Starts at a value GL does not return here, so a query that fails cannot pass for GL_FALSE.
  GLint enabled = -1;
  glGetVertexAttribiv(static_cast<GLuint>(normal), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
  EXPECT_EQ(enabled, GL_FALSE);
  // Filled with -1 so that the zeros expected below must come from GL. With its array disabled,
  // normal takes this constant for each vertex.
  glm::vec4 constant(-1.0f);
  glGetVertexAttribfv(static_cast<GLuint>(normal), GL_CURRENT_VERTEX_ATTRIB, &constant.x);
  EXPECT_EQ(glm::vec3(constant), glm::vec3(0.0f));
  glGetVertexAttribiv(static_cast<GLuint>(uv), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
  EXPECT_EQ(enabled, GL_TRUE);
  GLint size = 0;
  glGetVertexAttribiv(static_cast<GLuint>(uv), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
  // The pointer carries the mesh's two components; GL supplies 0 and 1 for the missing z and w of
  // the vec4 input.
  EXPECT_EQ(size, 2);
  // The mesh remembers, per program, the build serial for which its pointers were set.
  EXPECT_EQ(MeshTestAccess::vaoSerial(*mesh, shader->getProgramId()), shader->getBuildSerial());

  // A rebuild takes a new serial: the next bind sets the pointers again.
  shader->update().build();
  mesh->bind(shader.get());
  EXPECT_EQ(MeshTestAccess::vaoSerial(*mesh, shader->getProgramId()), shader->getBuildSerial());

  auto complete = Mesh::create().withPositions({{0, 0, 0}}).withNormals({{0, 0, 1}}).withUVs({{0, 0, 0, 0}}).build();
  // Emptied first, so that the message about the incomplete mesh cannot linger in the comparison.
  info.clear();
  EXPECT_TRUE(shader->validateMesh(complete.get(), info));
  EXPECT_EQ(info, "");
}

// Two quads whose ids lie 65,536 apart, drawn in a row with one material, both reach the frame.
TEST_F(GpuTest, MeshIdsNeverRepeat) {
  auto material = sre::Shader::getUnlit()->createMaterial();
  material->setColor(sre::Color(1, 0, 0, 1));
  auto left = Mesh::create().withQuad(0.25f).withLocation({-0.5f, 0, 0}).withMaterial(material).build();
  MeshTestAccess::idCounter() += 65534;  // with 16-bit ids the two would now match
  auto right = Mesh::create().withQuad(0.25f).withLocation({0.5f, 0, 0}).withMaterial(material).build();
  // A distance of 65536 leaves the lower 16 bits of both ids equal, so a comparison cut to 16 bits
  // would take the right quad for the left one.
  EXPECT_EQ(right->getMeshId() - left->getMeshId(), 65536u);
  auto pass = sre::RenderPass::create().withGUI(false).build();
  left->draw(pass);
  right->draw(pass);
  pass.finish();
  Frame frame = readFrame(pass);
  writeArtefact(frame, "mesh_ids");
  const glm::u8vec4 red(255, 0, 0, 255);
  // Each quad is looked for in its own half of the 320 pixel wide frame, so one of them missing
  // cannot be covered by the other.
  EXPECT_GT(countNear(frame, {0, 0, 159, 239}, red), 100);
  EXPECT_GT(countNear(frame, {160, 0, 319, 239}, red), 100);
}

}  // namespace
