// Geometry on the GPU: named vertex attributes of five kinds interleaved in one vertex buffer,
// and index sets, each with its own topology, in one element buffer; with a transform, a line
// width and a material so that it can queue itself in a render pass. Made and changed only by
// the builder:
//
//   auto quad = sre::Mesh::create().withQuad(1).withMaterial(material).build();
//   quad->update().withPositions(moved).build();   // same buffers, new contents
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sre {

class Material;
class RenderPass;
class Shader;

// The OpenGL primitive mode, passed unchanged.
enum class MeshTopology : int32_t {
  Points = 0, Lines = 1, LineStrip = 3, Triangles = 4, TriangleStrip = 5, TriangleFan = 6
};

// Where an attribute lies in the interleaved vertex record.
struct MeshAttributeLayout {
  int32_t offset;
  int32_t elementCount;
  uint32_t dataType;       // GL_FLOAT or GL_INT
  uint32_t attributeType;  // GL_FLOAT_VEC3 ...
};

// Where an index set lies in the element buffer.
struct MeshIndexRange {
  int32_t offset;  // bytes
  int32_t count;
  uint32_t type;   // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
};

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  class MeshBuilder {
   public:
    MeshBuilder& withAttribute(std::string name, const std::vector<float>& values);
    MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec2>& values);
    MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec3>& values);
    MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec4>& values);
    MeshBuilder& withAttribute(std::string name, const std::vector<glm::ivec4>& values);
    MeshBuilder& withPositions(const std::vector<glm::vec3>& values);
    MeshBuilder& withNormals(const std::vector<glm::vec3>& values);
    MeshBuilder& withUVs(const std::vector<glm::vec4>& values);
    MeshBuilder& withColors(const std::vector<glm::vec4>& values);
    MeshBuilder& withTangents(const std::vector<glm::vec4>& values);
    MeshBuilder& withMeshTopology(MeshTopology topology);
    MeshBuilder& withIndices(const std::vector<uint32_t>& indices,
                             MeshTopology topology = MeshTopology::Triangles, int indexSet = 0);
    MeshBuilder& withIndices(const std::vector<uint16_t>& indices,
                             MeshTopology topology = MeshTopology::Triangles, int indexSet = 0);
    MeshBuilder& withName(const std::string& name);
    MeshBuilder& withLineWidth(float width);
    MeshBuilder& withLocation(glm::vec3 location);
    MeshBuilder& withRotation(glm::vec3 rotationDegrees);
    MeshBuilder& withScaling(glm::vec3 scaling);
    MeshBuilder& withMaterial(std::shared_ptr<Material> material);
    MeshBuilder& withRecomputeTangents(bool enable);
    MeshBuilder& withQuad(float size = 1);
    MeshBuilder& withCube(float length = 1);
    MeshBuilder& withSphere(int stacks = 16, int slices = 32, float radius = 1);
    MeshBuilder& withTorus(int segmentsC = 24, int segmentsA = 24, float radiusC = 1,
                           float radiusA = .25f);
    MeshBuilder& withWireCube(float length = 1);
    MeshBuilder& withWirePlane(int intervals = 10, float size = 1);
    // A new mesh, or the target rewritten in place. Attributes and index sets move into the
    // mesh: a builder serves one build.
    std::shared_ptr<Mesh> build();

   private:
    MeshBuilder() = default;
    std::vector<glm::vec3> computeNormals();
    std::vector<glm::vec4> computeTangents(const std::vector<glm::vec3>& normals);
    // The triangles of the builder: consecutive triples of vertices or of each index set's
    // indices, each below vertices; false (after the warning) when a topology is not Triangles.
    bool triangles(std::vector<std::array<uint32_t, 3>>& out, const char* warning, size_t vertices) const;
    template <class T>
    MeshBuilder& storeAttribute(std::map<std::string, std::vector<T>>& kind, const char* kindName,
                                const std::string& name, const std::vector<T>& values);

    std::map<std::string, std::vector<float>> attributesFloat;
    std::map<std::string, std::vector<glm::vec2>> attributesVec2;
    std::map<std::string, std::vector<glm::vec3>> attributesVec3;
    std::map<std::string, std::vector<glm::vec4>> attributesVec4;
    std::map<std::string, std::vector<glm::ivec4>> attributesIVec4;
    std::vector<MeshTopology> meshTopology{MeshTopology::Triangles};
    std::vector<std::vector<uint32_t>> indices;
    Mesh* updateMesh = nullptr;
    bool recomputeTangents = false;
    std::string name;
    float lineWidth = 1;
    glm::vec3 location{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scaling{1.0f};
    std::shared_ptr<Material> material;
    friend class Mesh;
    friend struct MeshTestAccess;
  };

  static MeshBuilder create();
  // A builder holding copies of this mesh's attributes, index sets and topologies, targeting it.
  MeshBuilder update();

  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Queues the mesh with its own material and the transform T · Ry · Rx · Rz · S.
  void draw(RenderPass& renderPass);

  int getVertexCount() const { return vertexCount; }
  int getDataSize() const { return dataSize; }
  const std::string& getName() const { return name; }
  MeshTopology getMeshTopology(int indexSet = 0) const { return topologies[static_cast<size_t>(indexSet)]; }
  int getIndexSets() const { return static_cast<int>(indices.size()); }
  // Throws std::out_of_range("invalid vector subscript") outside the sets.
  const std::vector<uint32_t>& getIndices(int indexSet = 0) const;
  // -1 (after an error report) outside the sets.
  int getIndicesSize(int indexSet = 0) const;
  std::vector<std::string> getAttributeNames() const;
  // (OpenGL data type, component count), or (-1, -1) when the mesh has no such attribute.
  std::pair<int, int> getType(const std::string& name) const;
  std::vector<glm::vec3> getPositions() const;
  std::array<glm::vec3, 2> getBoundsMinMax() const { return boundsMinMax; }
  void setBoundsMinMax(const std::array<glm::vec3, 2>& bounds) { boundsMinMax = bounds; }
  glm::vec3 getLocation() const { return location; }
  void setLocation(glm::vec3 newLocation) { location = newLocation; }
  glm::vec3 getRotation() const { return rotation; }
  glm::vec3 getScaling() const { return scaling; }
  void setScaling(float uniformScaling) { scaling = glm::vec3(uniformScaling); }
  void setScaling(glm::vec3 newScaling) { scaling = newScaling; }
  std::shared_ptr<Material> getMaterial() const { return material; }
  float getLineWidth() const { return lineWidth; }

  // Used by the render pass.
  uint64_t getMeshId() const { return meshId; }
  const std::vector<MeshIndexRange>& getIndexRanges() const { return elementBufferOffsetCount; }
  void bind(Shader* shader);

 private:
  struct Content {
    std::vector<MeshTopology> topologies;
    std::string name;
    std::map<std::string, std::vector<float>> attributesFloat;
    std::map<std::string, std::vector<glm::vec2>> attributesVec2;
    std::map<std::string, std::vector<glm::vec3>> attributesVec3;
    std::map<std::string, std::vector<glm::vec4>> attributesVec4;
    std::map<std::string, std::vector<glm::ivec4>> attributesIVec4;
    std::vector<std::vector<uint32_t>> indices;
    float lineWidth;
    glm::vec3 location, rotation, scaling;
    std::shared_ptr<Material> material;
  };

  explicit Mesh(Content&& content);
  void applyUpdate(Content&& content);
  void setVertexAttributePointers(Shader* shader);
  std::vector<float> getInterleavedData();
  void updateIndexBuffers();
  void bindIndexSet();

  // Every construction and update takes the next number.
  static uint64_t meshIdCounter;

  int32_t totalBytesPerVertex = 0;
  // 64-bit: a 16-bit id wraps within minutes of line-container rebuilds, and two live meshes
  // sharing an id would be drawn with one vertex array.
  uint64_t meshId = 0;
  std::vector<MeshTopology> topologies;
  unsigned int vertexBufferId = 0;
  std::map<unsigned int, std::pair<int32_t, unsigned int>> shaderToVertexArrayObject;
  unsigned int elementBufferId = 0;
  std::vector<MeshIndexRange> elementBufferOffsetCount;
  int32_t vertexCount = 0;
  int32_t dataSize = 0;
  std::string name;
  std::map<std::string, MeshAttributeLayout> attributeByName;
  std::map<std::string, std::vector<float>> attributesFloat;
  std::map<std::string, std::vector<glm::vec2>> attributesVec2;
  std::map<std::string, std::vector<glm::vec3>> attributesVec3;
  std::map<std::string, std::vector<glm::vec4>> attributesVec4;
  std::map<std::string, std::vector<glm::ivec4>> attributesIVec4;
  std::vector<std::vector<uint32_t>> indices;
  std::array<glm::vec3, 2> boundsMinMax;
  float lineWidth = 1;
  glm::vec3 location{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scaling{1.0f};
  std::shared_ptr<Material> material;

  friend class RenderPass;
  friend struct MeshTestAccess;
};

}  // namespace sre
