/*
 * Turns named vertex attributes and index sets into OpenGL buffers and connects them to the shader
 * that draws them. An update interleaves the attributes into one block, packs the index sets into
 * another, uploads both and recomputes the bounds. From OpenGL 3 on, bind keeps a vertex array
 * object per shader program, and an update discards these because they describe the old layout.
 * The line container at the end groups vertices by colour, width and topology, and rebuilds a
 * group's mesh only when it is drawn after a change.
 */
#include "sre/Mesh.h"
#include "sre/LineContainer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "mesh_layout.h"
#include "sre/Log.h"
#include "sre/Material.h"
#include "sre/RenderPass.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"

namespace sre {
namespace {

// Assigns each attribute of one kind its offset, then advances the stride by the reserved size,
// which may exceed the data: a vec3 has 12 bytes but takes 16. The vertex count becomes the
// longest list seen so far. One name must not appear in two kinds, as the layout is keyed by name
// alone.
template <class T>
void layOut(const std::map<std::string, std::vector<T>>& kind, int32_t components, GLenum dataType,
            GLenum attributeType, int32_t reserved, VertexData& v) {
  for (const auto& [name, values] : kind) {
    v.vertexCount = std::max(v.vertexCount, static_cast<int32_t>(values.size()));
    v.layout[name] = {v.bytesPerVertex, components, dataType, attributeType};
    v.bytesPerVertex += reserved;
  }
}

// Needs the final stride and a zeroed block, so it runs after all layOut calls. Value i lands at i
// * stride + offset; a list shorter than the vertex count leaves zeros for the remaining vertices.
template <class T>
void copyIn(const std::map<std::string, std::vector<T>>& kind, size_t bytes, VertexData& v) {
  auto* block = reinterpret_cast<uint8_t*>(v.data.data());
  for (const auto& [name, values] : kind) {
    size_t offset = static_cast<size_t>(v.layout[name].offset);
    for (size_t i = 0; i < values.size(); ++i) {
      std::memcpy(block + i * static_cast<size_t>(v.bytesPerVertex) + offset, &values[i], bytes);
    }
  }
}

}  // namespace

// Shared by all meshes. The constructor and applyUpdate both draw from it, so a mesh's id changes
// whenever its content is replaced.
uint64_t Mesh::meshIdCounter = 0;

VertexData interleaveVertexData(const std::map<std::string, std::vector<float>>& floats,
                                const std::map<std::string, std::vector<glm::vec2>>& vec2s,
                                const std::map<std::string, std::vector<glm::vec3>>& vec3s,
                                const std::map<std::string, std::vector<glm::vec4>>& vec4s,
                                const std::map<std::string, std::vector<glm::ivec4>>& ivec4s) {
  VertexData v;
  // Slots go from large to small, so offsets stay multiples of the slot size without gaps. Two
  // vec3 and one vec2 get offsets 0, 16 and 32, for 40 bytes in total.
  layOut(vec3s, 3, GL_FLOAT, GL_FLOAT_VEC3, 16, v);
  layOut(vec4s, 4, GL_FLOAT, GL_FLOAT_VEC4, 16, v);
  layOut(ivec4s, 4, GL_INT, GL_INT_VEC4, 16, v);
  layOut(vec2s, 2, GL_FLOAT, GL_FLOAT_VEC2, 8, v);
  layOut(floats, 1, GL_FLOAT, GL_FLOAT, 4, v);
  // Rounds the stride up to a multiple of 16: 40 becomes (40 + 15) / 16 * 16 = 48, while 0 stays
  // 0.
  v.bytesPerVertex = (v.bytesPerVertex + 15) / 16 * 16;
  v.data.assign(static_cast<size_t>(v.vertexCount) * static_cast<size_t>(v.bytesPerVertex) / 4, 0.0f);
  copyIn(vec3s, 12, v);
  copyIn(vec4s, 16, v);
  // The integers are copied bit for bit into the float block, not converted; the layout's GL_INT
  // tells OpenGL how to read them.
  copyIn(ivec4s, 16, v);
  copyIn(vec2s, 8, v);
  copyIn(floats, 4, v);
  return v;
}

// Packs the sets into one byte block and records a range for each, empty ones included, so
// ranges[s] belongs to sets[s]. The width is chosen per set: in a mesh of 100000 vertices, a set
// whose largest index is 65535 still uses 16 bits, and one reaching 65536 uses 32.
IndexData packIndexSets(const std::vector<std::vector<uint32_t>>& sets, int32_t vertexCount) {
  IndexData d;
  int32_t offset = 0;
  for (const auto& set : sets) {
    uint32_t largest = set.empty() ? 0 : *std::max_element(set.begin(), set.end());
    if (vertexCount > 65534 && largest > 65535) {
      // 32-bit indices must start at a multiple of 4. Three 16-bit indices end at byte 6, so a
      // following 32-bit set starts at 8.
      if (offset % 4 == 2) offset += 2;
      d.ranges.push_back({offset, static_cast<int32_t>(set.size()), GL_UNSIGNED_INT});
      offset += static_cast<int32_t>(set.size()) * 4;
    } else {
      d.ranges.push_back({offset, static_cast<int32_t>(set.size()), GL_UNSIGNED_SHORT});
      offset += static_cast<int32_t>(set.size()) * 2;
    }
  }
  d.bytes.assign(static_cast<size_t>(offset), 0);
  for (size_t s = 0; s < sets.size(); ++s) {
    uint8_t* at = d.bytes.data() + d.ranges[s].offset;
    if (d.ranges[s].type == GL_UNSIGNED_INT) {
      if (!sets[s].empty()) std::memcpy(at, sets[s].data(), sets[s].size() * 4);
    } else {
      // Narrowed one by one, since the source holds 32-bit values and a block copy would keep
      // their width.
      for (size_t i = 0; i < sets[s].size(); ++i) {
        uint16_t v = static_cast<uint16_t>(sets[s][i]);
        std::memcpy(at + 2 * i, &v, 2);
      }
    }
  }
  return d;
}

// The renderer must exist first, and the vertex buffer needs its name before applyUpdate fills it.
// The renderer's list holds a plain pointer, which the destructor removes.
Mesh::Mesh(Content&& content) {
  meshId = meshIdCounter++;
  if (Renderer::instance == nullptr) {
    SRE_LOG_FATAL("Cannot instantiate sre::Mesh before sre::Renderer is created.");
  }
  glGenBuffers(1, &vertexBufferId);
  applyUpdate(std::move(content));
  Renderer::instance->meshes.push_back(this);
}

Mesh::~Mesh() {
  Renderer* r = Renderer::instance;
  // Without a renderer there are no statistics or mesh list to correct, and no OpenGL call is
  // made.
  if (r == nullptr) return;
  r->frameStats.meshBytes -= dataSize;
  r->frameStats.meshBytesDeallocated += dataSize;
  r->frameStats.meshCount--;
  std::erase(r->meshes, this);
  if (graphicsInfo().glMajorVersion >= 3) {
    for (auto& [program, serialAndVao] : shaderToVertexArrayObject) {
      glDeleteVertexArrays(1, &serialAndVao.second);
    }
  }
  glDeleteBuffers(1, &vertexBufferId);
  if (elementBufferId != 0) glDeleteBuffers(1, &elementBufferId);
}

// Replaces the whole content, not just the parts that changed; the given content is moved from.
void Mesh::applyUpdate(Content&& c) {
  topologies = c.topologies;
  name = c.name;
  meshId = meshIdCounter++;
  vertexCount = 0;
  dataSize = 0;
  // These objects recorded offsets and a stride that the new layout may not share; bind creates
  // them again on demand.
  if (graphicsInfo().glMajorVersion >= 3) {
    for (auto& [program, serialAndVao] : shaderToVertexArrayObject) {
      glDeleteVertexArrays(1, &serialAndVao.second);
    }
    shaderToVertexArrayObject.clear();
  }
  attributeByName.clear();
  indices = std::move(c.indices);
  attributesFloat = std::move(c.attributesFloat);
  attributesVec2 = std::move(c.attributesVec2);
  attributesVec3 = std::move(c.attributesVec3);
  attributesVec4 = std::move(c.attributesVec4);
  attributesIVec4 = std::move(c.attributesIVec4);

  // Must run before updateIndexBuffers and the size calculation, because it sets vertexCount and
  // totalBytesPerVertex.
  std::vector<float> data = getInterleavedData();
  // The element buffer binding is part of the bound vertex array object. Unbinding first keeps
  // updateIndexBuffers from altering another mesh's object.
  if (graphicsInfo().glMajorVersion >= 3) glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBufferId);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  updateIndexBuffers();

  // Starts inverted so that the first position replaces both corners. Positions (1, 0, 0) and (-2,
  // 3, 0) give (-2, 0, 0) and (1, 3, 0); without positions the bounds stay inverted.
  boundsMinMax = {glm::vec3(FLT_MAX), glm::vec3(-FLT_MAX)};
  auto positions = attributesVec3.find("position");
  if (positions != attributesVec3.end()) {
    for (const glm::vec3& p : positions->second) {
      boundsMinMax[0] = glm::min(boundsMinMax[0], p);
      boundsMinMax[1] = glm::max(boundsMinMax[1], p);
    }
  }
  // Counts vertex data only; the index buffer is not included.
  dataSize = totalBytesPerVertex * vertexCount;
  Renderer::instance->frameStats.meshBytes += dataSize;
  Renderer::instance->frameStats.meshBytesAllocated += dataSize;
  lineWidth = c.lineWidth;
  location = c.location;
  rotation = c.rotation;
  scaling = c.scaling;
  material = std::move(c.material);
}

// Besides returning the block, this refreshes the stride, vertex count and attribute layout that
// the upload and attribute setup depend on.
std::vector<float> Mesh::getInterleavedData() {
  VertexData v = interleaveVertexData(attributesFloat, attributesVec2, attributesVec3,
                                      attributesVec4, attributesIVec4);
  totalBytesPerVertex = v.bytesPerVertex;
  vertexCount = v.vertexCount;
  attributeByName = std::move(v.layout);
  return std::move(v.data);
}

// Without index sets the buffer is deleted and its id reset to 0, so bindIndexSet then binds no
// buffer. Otherwise an existing buffer is refilled under the same id.
void Mesh::updateIndexBuffers() {
  elementBufferOffsetCount.clear();
  if (indices.empty()) {
    if (elementBufferId != 0) {
      glDeleteBuffers(1, &elementBufferId);
      elementBufferId = 0;
    }
    return;
  }
  if (elementBufferId == 0) glGenBuffers(1, &elementBufferId);
  IndexData d = packIndexSets(indices, vertexCount);
  elementBufferOffsetCount = std::move(d.ranges);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBufferId);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.bytes.size()), d.bytes.data(),
               GL_STATIC_DRAW);
}

void Mesh::bindIndexSet() { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBufferId); }

// Before OpenGL 3 the attribute setup is repeated on each bind. Later versions look it up by
// program id, and the build serial reveals a program rebuilt under the same id, whose attribute
// locations may have moved.
void Mesh::bind(Shader* shader) {
  if (graphicsInfo().glMajorVersion < 3) {
    setVertexAttributePointers(shader);
    bindIndexSet();
  } else {
    auto found = shaderToVertexArrayObject.find(shader->getProgramId());
    if (found != shaderToVertexArrayObject.end()) {
      glBindVertexArray(found->second.second);
      if (found->second.first != shader->getBuildSerial()) {
        setVertexAttributePointers(shader);
        found->second.first = shader->getBuildSerial();
        bindIndexSet();
      }
    } else {
      GLuint vao = 0;
      glGenVertexArrays(1, &vao);
      glBindVertexArray(vao);
      setVertexAttributePointers(shader);
      shaderToVertexArrayObject[shader->getProgramId()] = {shader->getBuildSerial(), vao};
      // Must follow glBindVertexArray: the object records the element buffer, so later binds with
      // an unchanged serial need not bind it again.
      bindIndexSet();
    }
  }
  // Line width is not stored in a vertex array object, so it is set on each bind.
  glLineWidth(lineWidth);
}

void Mesh::setVertexAttributePointers(Shader* shader) {
  // glVertexAttribPointer captures the buffer bound at the time of the call, so this comes first.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBufferId);
  auto isFloatVector = [](GLenum t) { return t == GL_FLOAT_VEC2 || t == GL_FLOAT_VEC3 || t == GL_FLOAT_VEC4; };
  auto isIntVector = [](GLenum t) { return t == GL_INT_VEC2 || t == GL_INT_VEC3 || t == GL_INT_VEC4; };
  for (const auto& shaderAttribute : shader->getAttributes()) {
    const Shader::ShaderAttribute& input = shaderAttribute.second;
    GLuint location = static_cast<GLuint>(input.position);
    auto meshAttribute = attributeByName.find(shaderAttribute.first);
    bool provided = false;
    if (meshAttribute != attributeByName.end()) {
      // Float vector constants rise with their component count, so a vec4 input accepts a vec3
      // attribute and OpenGL supplies 1 for w. A vec2 input does not accept a vec3 and falls
      // through to the zeros below.
      GLenum meshType = meshAttribute->second.attributeType;
      provided = input.type == meshType ||
                 ((isFloatVector(input.type) || isIntVector(input.type)) && input.type >= meshType);
    }
    if (provided && input.arraySize == 1) {
      const MeshAttributeLayout& a = meshAttribute->second;
      glEnableVertexAttribArray(location);
      auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset));
      if (isIntVector(input.type)) {
        glVertexAttribIPointer(location, a.elementCount, a.dataType, totalBytesPerVertex, offset);
      } else {
        glVertexAttribPointer(location, a.elementCount, a.dataType, GL_FALSE, totalBytesPerVertex, offset);
      }
      continue;
    }
    SRE_ASSERT(shaderAttribute.second.arraySize == 1 && "Constant vertex attributes not supported as arrays");
    // With its array disabled, an input reads one constant value for all vertices, set to zero
    // here.
    glDisableVertexAttribArray(location);
    static const GLfloat zeros[4] = {0, 0, 0, 0};
    static const GLint intZeros[4] = {0, 0, 0, 0};
    switch (input.type) {
      case GL_FLOAT: glVertexAttrib1fv(location, zeros); break;
      case GL_FLOAT_VEC2: glVertexAttrib2fv(location, zeros); break;
      case GL_FLOAT_VEC3: glVertexAttrib3fv(location, zeros); break;
      case GL_FLOAT_VEC4: glVertexAttrib4fv(location, zeros); break;
      case GL_INT_VEC4: glVertexAttribI4iv(location, intZeros); break;
      default: SRE_LOG_ERROR("Unhandled attribute type: %i", static_cast<int>(input.type)); break;
    }
  }
}

// The mesh must be owned by a shared_ptr, or shared_from_this throws. Since each call multiplies
// on the right, a vertex is scaled first, then rotated about z, x and y, and finally moved. Angles
// are in radians.
void Mesh::draw(RenderPass& renderPass) {
  std::shared_ptr<Mesh> self = shared_from_this();
  glm::mat4 transform = glm::translate(glm::mat4(1.0f), location);
  transform = glm::rotate(transform, rotation.y, glm::vec3(0, 1, 0));
  transform = glm::rotate(transform, rotation.x, glm::vec3(1, 0, 0));
  transform = glm::rotate(transform, rotation.z, glm::vec3(0, 0, 1));
  transform = glm::scale(transform, scaling);
  renderPass.draw(self, transform, material);
}

// Throws on a bad set number, whereas getIndicesSize logs an error and returns -1. The reference
// is good only until the next update replaces the sets.
const std::vector<uint32_t>& Mesh::getIndices(int indexSet) const {
  if (indexSet < 0 || static_cast<size_t>(indexSet) >= indices.size()) {
    throw std::out_of_range("invalid vector subscript");
  }
  return indices[static_cast<size_t>(indexSet)];
}

int Mesh::getIndicesSize(int indexSet) const {
  if (indexSet < 0 || static_cast<size_t>(indexSet) >= indices.size()) {
    SRE_LOG_ERROR("Indexset %i out of bounds.", indexSet);
    return -1;
  }
  return static_cast<int>(indices[static_cast<size_t>(indexSet)].size());
}

std::vector<std::string> Mesh::getAttributeNames() const {
  std::vector<std::string> names;
  for (const auto& [attributeName, layout] : attributeByName) names.push_back(attributeName);
  return names;
}

// Gives the component type and count, such as GL_FLOAT and 3 for a vec3, or -1 for both if the
// name is unknown.
std::pair<int, int> Mesh::getType(const std::string& attributeName) const {
  auto it = attributeByName.find(attributeName);
  if (it == attributeByName.end()) return {-1, -1};
  return {static_cast<int>(it->second.dataType), it->second.elementCount};
}

namespace {
template <class T>
std::vector<T> copyOf(const std::map<std::string, std::vector<T>>& kind, const char* name) {
  auto it = kind.find(name);
  return it == kind.end() ? std::vector<T>{} : it->second;
}
}  // namespace

std::vector<glm::vec3> Mesh::getPositions() const { return copyOf(attributesVec3, "position"); }

// ---- line container (its assertions name this file)

void LineContainer::add(const std::vector<glm::vec3>& vertices, const Color& color,
                        const float& lineWidth, const MeshTopology& topology) {
  // The per-group lists run in parallel, one entry per group. Only m_vertices may be longer, as
  // clear keeps its slots.
  SRE_ASSERT(m_colors.size() == m_topologies.size());
  SRE_ASSERT(m_colors.size() == m_lineWidths.size());
  SRE_ASSERT(m_colors.size() == m_status.size());
  SRE_ASSERT(m_colors.size() <= m_vertices.size());
  bool matched = false;
  for (size_t i = 0; i < m_colors.size(); ++i) {
    // Exact comparisons: a NaN colour or width matches no group.
    if (m_colors[i] == color && m_topologies[i] == topology && m_lineWidths[i] == lineWidth) {
      // Status 1 means the group's mesh is out of date; draw rebuilds it and sets 0.
      m_status[i] = 1;
      m_vertices[i].insert(m_vertices[i].end(), vertices.begin(), vertices.end());
      matched = true;
    }
  }
  if (matched) return;
  m_colors.push_back(color);
  std::shared_ptr<Material> material = Shader::getUnlit()->createMaterial({});
  material->setColor(color);
  m_materials.push_back(std::move(material));
  m_lineWidths.push_back(lineWidth);
  m_topologies.push_back(topology);
  m_status.push_back(1);
  // Holds an empty pointer until the first draw builds the mesh.
  m_meshes.emplace_back();
  size_t i = m_colors.size() - 1;
  // Reuses a slot left by clear if there is one. After clearing two groups, the next new group has
  // index 0 and takes slot 0.
  if (m_vertices.size() == i) m_vertices.emplace_back();
  SRE_ASSERT(i < m_vertices.size());
  m_vertices[i].assign(vertices.begin(), vertices.end());
}

void LineContainer::clear() {
  m_colors.clear();
  m_materials.clear();
  m_topologies.clear();
  m_lineWidths.clear();
  m_meshes.clear();
  m_status.clear();
  // Emptying the slots instead of dropping them keeps their allocated memory for the next round of
  // lines.
  for (std::vector<glm::vec3>& slot : m_vertices) slot.clear();
}

void LineContainer::draw(RenderPass& renderPass) {
  SRE_ASSERT(m_colors.size() == m_status.size());
  SRE_ASSERT(m_colors.size() == m_meshes.size());
  SRE_ASSERT(m_colors.size() == m_materials.size());
  SRE_ASSERT(m_colors.size() == m_lineWidths.size());
  SRE_ASSERT(m_colors.size() == m_topologies.size());
  SRE_ASSERT(m_colors.size() <= m_vertices.size());
  for (size_t j = 0; j < m_colors.size(); ++j) {
    // A new group starts with status 1, so its mesh is built before the draw call below uses it.
    // Unchanged groups keep their mesh and are drawn again until clear is called.
    if (m_status[j] == 1) {
      m_meshes[j] = Mesh::create()
                        .withMaterial(m_materials[j])
                        .withLineWidth(m_lineWidths[j])
                        .withMeshTopology(m_topologies[j])
                        .withAttribute("position", m_vertices[j])
                        .build();
      m_status[j] = 0;
    }
    m_meshes[j]->draw(renderPass);
  }
}

}  // namespace sre
