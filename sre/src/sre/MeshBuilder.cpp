/*
 * Collects vertex attributes, index sets and settings in a builder and turns them into a Mesh.
 * Attribute data goes into one map per value kind, keyed by name, and the setters return the
 * builder so that calls chain; the ready-made shapes use those same setters. build() comes last:
 * it adds tangents when asked, moves the collected data out and gives it to a new Mesh or to the
 * one update() was called on. Index sets and topologies are parallel lists, and without index sets
 * the vertices are taken in the order given.
 */
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "sre/Log.h"
#include "sre/Mesh.h"
#include "sre/Renderer.h"

namespace sre {
namespace {

// Numbers in a primitive's name as a text stream writes them by default (1, 0.5, 16).
template <class... T>
std::string primitiveName(const char* prefix, const T&... parts) {
  std::ostringstream s;
  s << prefix;
  ((s << parts), ...);
  return s.str();
}

}  // namespace

Mesh::MeshBuilder Mesh::create() { return MeshBuilder(); }

// Starts from copies of the mesh's attributes, index sets and topologies, so a caller replaces
// just what changes. The builder holds a plain pointer to the mesh, which has to stay alive until
// build() has run.
Mesh::MeshBuilder Mesh::update() {
  MeshBuilder b;
  b.attributesFloat = attributesFloat;
  b.attributesVec2 = attributesVec2;
  b.attributesVec3 = attributesVec3;
  b.attributesVec4 = attributesVec4;
  b.attributesIVec4 = attributesIVec4;
  b.indices = indices;
  b.meshTopology = topologies;
  b.updateMesh = this;
  return b;
}

template <class T>
Mesh::MeshBuilder& Mesh::MeshBuilder::storeAttribute(std::map<std::string, std::vector<T>>& kind,
                                                     const char* kindName, const std::string& name,
                                                     const std::vector<T>& values) {
  // An update may change an attribute's values but not add a name or change its kind. A mesh with
  // a vec3 "normal" takes new vec3 normals, while a vec4 "normal" is logged and dropped, and the
  // chain of calls goes on.
  if (updateMesh != nullptr && kind.count(name) == 0) {
    SRE_LOG_ERROR("Cannot change mesh structure. %s dis not exist in the original mesh as a %s.",
                  name.c_str(), kindName);
    return *this;
  }
  // One layout entry per name: a second kind under a name already used is refused.
  size_t holders = attributesFloat.count(name) + attributesVec2.count(name) +
                   attributesVec3.count(name) + attributesVec4.count(name) +
                   attributesIVec4.count(name);
  // kind.count(name) is 0 or 1, so a larger total means that another map holds the name. With "uv"
  // stored as vec4, a vec2 "uv" gives 1 > 0 and is refused; a second vec4 "uv" gives 1 > 1, which
  // is false, and replaces the first.
  if (holders > kind.count(name)) {
    SRE_LOG_ERROR("Attribute %s is already given as another kind than %s.", name.c_str(), kindName);
    return *this;
  }
  kind[name] = values;
  return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name, const std::vector<float>& values) {
  return storeAttribute(attributesFloat, "float", name, values);
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name, const std::vector<glm::vec2>& values) {
  return storeAttribute(attributesVec2, "vec2", name, values);
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name, const std::vector<glm::vec3>& values) {
  return storeAttribute(attributesVec3, "vec3", name, values);
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name, const std::vector<glm::vec4>& values) {
  return storeAttribute(attributesVec4, "vec4", name, values);
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withAttribute(std::string name, const std::vector<glm::ivec4>& values) {
  const GraphicsInfo& info = graphicsInfo();
  // OpenGL ES 2 has no integer vertex attributes, so the values are stored as floats in the vec4
  // map. An update takes the same route and so finds the name where the first build put it.
  if (info.glES && info.glMajorVersion <= 2) {
    SRE_LOG_INFO("Converting attribute %s to vec4. ES %i Version %i", name.c_str(),
                 static_cast<int>(info.glES), info.glMajorVersion);
    std::vector<glm::vec4> converted(values.begin(), values.end());
    return withAttribute(name, converted);
  }
  return storeAttribute(attributesIVec4, "ivec4", name, values);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withPositions(const std::vector<glm::vec3>& v) { return withAttribute("position", v); }
Mesh::MeshBuilder& Mesh::MeshBuilder::withNormals(const std::vector<glm::vec3>& v) { return withAttribute("normal", v); }
Mesh::MeshBuilder& Mesh::MeshBuilder::withUVs(const std::vector<glm::vec4>& v) { return withAttribute("uv", v); }
Mesh::MeshBuilder& Mesh::MeshBuilder::withColors(const std::vector<glm::vec4>& v) { return withAttribute("vertex_color", v); }
Mesh::MeshBuilder& Mesh::MeshBuilder::withTangents(const std::vector<glm::vec4>& v) { return withAttribute("tangent", v); }

// Sets the topology of index set 0, or of the whole mesh when there are no index sets. Called
// after withIndices() on set 0, it overrides the topology given there.
Mesh::MeshBuilder& Mesh::MeshBuilder::withMeshTopology(MeshTopology topology) {
  if (meshTopology.empty()) meshTopology.push_back(MeshTopology::Points);
  meshTopology[0] = topology;
  return *this;
}

// Grows both lists far enough that indices[indexSet] and meshTopology[indexSet] exist, then
// replaces what they hold. Sets skipped on the way are empty with topology Points: a first call
// with indexSet 2 leaves sets 0 and 1 like that.
Mesh::MeshBuilder& Mesh::MeshBuilder::withIndices(const std::vector<uint32_t>& values,
                                                  MeshTopology topology, int indexSet) {
  SRE_ASSERT(indexSet >= 0);
  size_t set = static_cast<size_t>(indexSet);
  while (indices.size() <= set) indices.emplace_back();
  while (meshTopology.size() <= set) meshTopology.push_back(MeshTopology::Points);
  indices[set] = values;
  meshTopology[set] = topology;
  return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withIndices(const std::vector<uint16_t>& values,
                                                  MeshTopology topology, int indexSet) {
  return withIndices(std::vector<uint32_t>(values.begin(), values.end()), topology, indexSet);
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withName(const std::string& n) {
  name = n;
  return *this;
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withLineWidth(float width) {
  lineWidth = width;
  return *this;
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withLocation(glm::vec3 l) {
  location = l;
  return *this;
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withRotation(glm::vec3 degrees) {
  rotation = degrees * 0.017453292f;
  return *this;
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withScaling(glm::vec3 s) {
  scaling = s;
  return *this;
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withMaterial(std::shared_ptr<Material> m) {
  material = std::move(m);
  return *this;
}
Mesh::MeshBuilder& Mesh::MeshBuilder::withRecomputeTangents(bool enable) {
  recomputeTangents = enable;
  return *this;
}

// Gathers vertex numbers in threes for the normal and tangent calculations. It returns false at
// the first index set that is not a triangle list; out may then hold triangles of earlier sets, so
// callers drop it. The limit vertices is how many vertices the caller has data for, and "position"
// must exist, since at() throws otherwise.
bool Mesh::MeshBuilder::triangles(std::vector<std::array<uint32_t, 3>>& out, const char* warning,
                                  size_t vertices) const {
  auto addTriples = [&out, vertices](size_t count, auto index) {
    // A trailing incomplete triple is left out, and so is a triangle naming a vertex that has
    // no data.
    for (size_t i = 0; i + 2 < count; i += 3) {
      std::array<uint32_t, 3> t{index(i), index(i + 1), index(i + 2)};
      if (t[0] < vertices && t[1] < vertices && t[2] < vertices) out.push_back(t);
    }
  };
  if (indices.empty()) {
    if (meshTopology.empty() || meshTopology[0] != MeshTopology::Triangles) {
      SRE_LOG_WARNING("%s", warning);
      return false;
    }
    size_t count = attributesVec3.at("position").size();
    addTriples(count, [](size_t i) { return static_cast<uint32_t>(i); });
    return true;
  }
  for (size_t s = 0; s < indices.size(); ++s) {
    if (s >= meshTopology.size() || meshTopology[s] != MeshTopology::Triangles) {
      SRE_LOG_WARNING("%s", warning);
      return false;
    }
    const auto& set = indices[s];
    addTriples(set.size(), [&set](size_t i) { return set[i]; });
  }
  return true;
}

// Sums, per vertex, the normals of the triangles that use it, weighted by the triangle's angle at
// that corner, so the way a flat face is cut into triangles does not tilt the result. Vertices are
// told apart by number: two at the same place keep separate normals and a sharp edge.
std::vector<glm::vec3> Mesh::MeshBuilder::computeNormals() {
  auto found = attributesVec3.find("position");
  if (found == attributesVec3.end()) {
    SRE_LOG_WARNING("Cannot find vertex attribute position (vec3) for recomputeNormals()");
    return {};
  }
  const std::vector<glm::vec3>& p = found->second;
  std::vector<glm::vec3> normals(p.size(), glm::vec3(0.0f));
  std::vector<std::array<uint32_t, 3>> tris;
  if (!triangles(tris, "Cannot only triangles supported for recomputeNormals()", p.size())) return {};
  for (const auto& [a, b, c] : tris) {
    glm::vec3 e1 = glm::normalize(p[b] - p[a]);
    glm::vec3 e2 = glm::normalize(p[c] - p[a]);
    glm::vec3 n = glm::normalize(glm::cross(e1, e2));
    // alpha is the angle at a, beta the one at b, and gamma what is left of pi. For (0,0,0),
    // (1,0,0), (0,1,0) they are 90, 180 - 135 = 45 and 45 degrees. The clamp is needed because
    // rounding can push the dot product of unit vectors past 1, where acos gives NaN.
    float alpha = std::acos(std::clamp(glm::dot(e1, e2), -1.0f, 1.0f));
    float beta = 3.1415927f - std::acos(std::clamp(glm::dot(glm::normalize(p[c] - p[b]), e1), -1.0f, 1.0f));
    float gamma = 3.1415927f - alpha - beta;
    normals[a] += n * alpha;
    normals[b] += n * beta;
    normals[c] += n * gamma;
  }
  for (glm::vec3& n : normals) n = glm::normalize(n);
  return normals;
}

std::vector<glm::vec4> Mesh::MeshBuilder::computeTangents(const std::vector<glm::vec3>& normals) {
  auto positions = attributesVec3.find("position");
  auto uvs = attributesVec4.find("uv");
  if (positions == attributesVec3.end()) {
    SRE_LOG_WARNING("Cannot find vertex attribute position (vec3) for recomputeTangents()");
    return {};
  }
  if (uvs == attributesVec4.end()) {
    SRE_LOG_WARNING("Cannot find vertex attribute uv (vec4) for recomputeTangents()");
    return {};
  }
  const std::vector<glm::vec3>& p = positions->second;
  const std::vector<glm::vec4>& uv = uvs->second;
  // The last loop reads normals[i] for every position, and normals supplied by the user can be a
  // shorter list.
  if (normals.size() < p.size()) {
    SRE_LOG_WARNING("Fewer normals than positions for recomputeTangents()");
    return {};
  }
  std::vector<glm::vec3> s(p.size(), glm::vec3(0.0f));
  std::vector<glm::vec3> t(p.size(), glm::vec3(0.0f));
  std::vector<std::array<uint32_t, 3>> tris;
  // A triangle needs both a position and a uv at its corners, hence the smaller size. With 6
  // positions, 5 uvs and no indices, triangle 3, 4, 5 is left out.
  if (!triangles(tris, "Cannot only triangles supported for recomputeTangents()", std::min(p.size(), uv.size()))) {
    return {};
  }
  for (const auto& [a, b, c] : tris) {
    glm::vec3 x1 = p[b] - p[a];
    glm::vec3 x2 = p[c] - p[a];
    float s1 = uv[b].x - uv[a].x, s2 = uv[c].x - uv[a].x;
    float t1 = uv[b].y - uv[a].y, t2 = uv[c].y - uv[a].y;
    // Solves x1 = s1 * S + t1 * T and x2 = s2 * S + t2 * T for the directions S and T in which u
    // and v grow. With x1 = (1,0,0), x2 = (0,1,0) and uv steps (1,0) and (0,1), r is 1, sdir
    // (1,0,0) and tdir (0,1,0).
    float r = 1.0f / (s1 * t2 - s2 * t1);
    glm::vec3 sdir = (t2 * x1 - t1 * x2) * r;
    glm::vec3 tdir = (s1 * x2 - s2 * x1) * r;
    for (uint32_t v : {a, b, c}) {
      s[v] += sdir;
      t[v] += tdir;
    }
  }
  std::vector<glm::vec4> tangents(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    const glm::vec3& n = normals[i];
    // Taking away the part of s along the normal leaves a tangent perpendicular to it.
    glm::vec3 tangent = glm::normalize(s[i] - n * glm::dot(n, s[i]));
    // w records the handedness of the texture mapping. With n = (0,0,1), s = (1,0,0) and t =
    // (0,1,0) the product is 1 and w is 1; with u mirrored, s is (-1,0,0), the product is -1 and
    // so is w.
    float w = glm::dot(glm::cross(n, s[i]), t[i]) < 0.0f ? -1.0f : 1.0f;
    tangents[i] = glm::vec4(tangent, w);
  }
  return tangents;
}

// Hands over the attributes and indices and leaves the builder without them, while name, topology
// and the other settings stay. An update returns the same Mesh object, so pointers to it held
// elsewhere see the new content.
std::shared_ptr<Mesh> Mesh::MeshBuilder::build() {
  if (name.empty()) name = "Unnamed Mesh";
  if (recomputeTangents) {
    // Must run before the maps are moved into c. Normals computed here serve the tangents alone
    // and are not stored as an attribute.
    auto given = attributesVec3.find("normal");
    std::vector<glm::vec3> normals = given != attributesVec3.end() ? given->second : computeNormals();
    std::vector<glm::vec4> tangents = normals.empty() ? std::vector<glm::vec4>{} : computeTangents(normals);
    // Passes the usual check, so an update of a mesh that has no vec4 "tangent" logs an error and
    // goes on without it.
    if (!tangents.empty()) withAttribute("tangent", tangents);
  }
  Content c{meshTopology, name, std::move(attributesFloat), std::move(attributesVec2),
            std::move(attributesVec3), std::move(attributesVec4), std::move(attributesIVec4),
            std::move(indices), lineWidth, location, rotation, scaling, material};
  attributesFloat.clear();
  attributesVec2.clear();
  attributesVec3.clear();
  attributesVec4.clear();
  attributesIVec4.clear();
  indices.clear();
  if (updateMesh != nullptr) {
    // Done before applyUpdate(), while dataSize still belongs to the content being replaced.
    if (Renderer::instance != nullptr) Renderer::instance->frameStats.meshBytes -= updateMesh->dataSize;
    updateMesh->applyUpdate(std::move(c));
    return updateMesh->shared_from_this();
  }
  std::shared_ptr<Mesh> mesh(new Mesh(std::move(c)));
  Renderer::instance->frameStats.meshCount++;
  return mesh;
}

// ---- primitives

Mesh::MeshBuilder& Mesh::MeshBuilder::withQuad(float s) {
  if (name.empty()) name = primitiveName("SRE Quad ", s);
  std::vector<glm::vec3> positions{{s, -s, 0}, {s, s, 0}, {-s, -s, 0}, {-s, s, 0}};
  std::vector<glm::vec3> normals(4, glm::vec3(0, 0, 1));
  std::vector<glm::vec4> tangents(4, glm::vec4(1, 0, 0, 1));
  std::vector<glm::vec4> uvs{{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}};
  withPositions(positions).withNormals(normals).withTangents(tangents).withUVs(uvs);
  // Both triangles run counter-clockwise seen from +z, the side the normals point to.
  withIndices(std::vector<uint32_t>{0, 1, 2, 2, 1, 3}, MeshTopology::Triangles, 0);
  withMeshTopology(MeshTopology::Triangles);
  return *this;
}

// Uses 24 vertices, four per face, because a corner shared by three faces needs a different normal
// in each. A row of corners starts where uv is (1,1) and runs counter-clockwise seen from outside;
// row f of the three face tables describes the same face.
Mesh::MeshBuilder& Mesh::MeshBuilder::withCube(float s) {
  if (name.empty()) name = primitiveName("SRE Cube ", s);
  const glm::vec3 corners[6][4] = {
      {{s, s, s}, {-s, s, s}, {-s, -s, s}, {s, -s, s}},
      {{s, s, -s}, {s, s, s}, {s, -s, s}, {s, -s, -s}},
      {{-s, s, -s}, {s, s, -s}, {s, -s, -s}, {-s, -s, -s}},
      {{-s, s, s}, {-s, s, -s}, {-s, -s, -s}, {-s, -s, s}},
      {{s, s, -s}, {-s, s, -s}, {-s, s, s}, {s, s, s}},
      {{s, -s, s}, {-s, -s, s}, {-s, -s, -s}, {s, -s, -s}},
  };
  const glm::vec3 faceNormals[6] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  const glm::vec4 faceTangents[6] = {{1, 0, 0, 1}, {0, 0, -1, 1}, {-1, 0, 0, 1},
                                     {0, 0, 1, 1}, {1, 0, 0, 1},  {-1, 0, 0, 1}};
  const glm::vec4 cornerUVs[4] = {{1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> uvs, tangents;
  std::vector<uint32_t> faceIndices;
  for (uint32_t f = 0; f < 6; ++f) {
    for (int c = 0; c < 4; ++c) {
      positions.push_back(corners[f][c]);
      normals.push_back(faceNormals[f]);
      uvs.push_back(cornerUVs[c]);
      tangents.push_back(faceTangents[f]);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) faceIndices.push_back(4 * f + i);
  }
  withPositions(positions).withNormals(normals).withUVs(uvs).withTangents(tangents);
  withIndices(faceIndices, MeshTopology::Triangles, 0);
  withMeshTopology(MeshTopology::Triangles);
  return *this;
}

// The sphere and the torus share one grid walk: two triangles per cell, appended vertex by vertex.
namespace {
struct Grid {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> tangents, uvs;
};
// Expects (rows + 1) * (columns + 1) points in grid, row after row, and appends six vertices per
// cell. No indices are made, so the vertices have to be drawn in this order.
void appendCells(const Grid& grid, int rows, int columns, Grid& out) {
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j <= columns; ++j) {
      // Rows and columns are 8-bit: stacks, slices and segments are at most 255.
      uint8_t r = static_cast<uint8_t>(i), r1 = static_cast<uint8_t>(i + 1);
      // The modulo takes the last column back to column 0: with columns = 4, j = 4 gives c = 4 and
      // c2 = 0. Rows do not wrap.
      uint8_t c = static_cast<uint8_t>(j), c2 = static_cast<uint8_t>((j + 1) % (columns + 1));
      const std::pair<uint8_t, uint8_t> corners[6] = {{r, c}, {r1, c2}, {r, c2},
                                                       {r, c}, {r1, c},  {r1, c2}};
      for (auto [row, column] : corners) {
        size_t v = static_cast<size_t>(row) * static_cast<size_t>(columns + 1) + column;
        out.positions.push_back(grid.positions[v]);
        out.normals.push_back(grid.normals[v]);
        out.tangents.push_back(grid.tangents[v]);
        out.uvs.push_back(grid.uvs[v]);
      }
    }
  }
}
}  // namespace

// Rows climb from y = -radius to y = radius and columns go round the y axis. Column slices lies
// where column 0 does but has u = 0 instead of 1, which lets a texture go round once and meet
// itself. Both counts are divisors and must be at least 1.
Mesh::MeshBuilder& Mesh::MeshBuilder::withSphere(int stacks, int slices, float radius) {
  if (name.empty()) name = primitiveName("SRE Sphere ", stacks, "-", slices, "-", radius);
  Grid grid;
  for (int i = 0; i <= stacks; ++i) {
    for (int j = 0; j <= slices; ++j) {
      double theta = i * (M_PI / stacks) - M_PI / 2;
      double phi = j * (2 * M_PI / slices);
      glm::dvec3 normal = glm::normalize(glm::dvec3(std::cos(phi) * std::cos(theta), std::sin(theta),
                                                    std::sin(phi) * std::cos(theta)));
      glm::dvec3 tangent = glm::normalize(glm::dvec3(std::cos(phi + M_PI / 2), 0, std::sin(phi + M_PI / 2)));
      grid.normals.push_back(glm::vec3(normal));
      grid.positions.push_back(radius * glm::vec3(normal));
      grid.tangents.push_back(glm::vec4(glm::vec3(tangent), 1.0f));
      grid.uvs.push_back({1.0f - static_cast<float>(j) / slices, static_cast<float>(i) / stacks, 0, 0});
    }
  }
  Grid out;
  appendCells(grid, stacks, slices, out);
  withPositions(out.positions).withNormals(out.normals).withTangents(out.tangents).withUVs(out.uvs);
  withMeshTopology(MeshTopology::Triangles);
  return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withTorus(int segmentsC, int segmentsA, float radiusC, float radiusA) {
  if (name.empty()) {
    name = primitiveName("SRE Torus ", segmentsC, "-", segmentsA, "-", radiusC, "-", radiusA);
  }
  auto point = [radiusC](float g, float f, float tube) {
    return glm::vec3((radiusC + tube * std::cos(f)) * std::cos(g), (radiusC + tube * std::cos(f)) * std::sin(g),
                     tube * std::sin(f));
  };
  Grid grid;
  for (int i = 0; i <= segmentsC; ++i) {
    for (int k = 0; k <= segmentsA; ++k) {
      float g = static_cast<float>(i) * 6.2831855f / static_cast<float>(segmentsC);
      float f = static_cast<float>(k) * 6.2831855f / static_cast<float>(segmentsA);
      glm::vec3 p = point(g, f, radiusA);
      grid.positions.push_back(p);
      // Doubling the tube radius moves the point straight away from the tube's centre line. With
      // radiusC = 2, radiusA = 0.5 and both angles 0, (3,0,0) - (2.5,0,0) gives the normal
      // (1,0,0).
      grid.normals.push_back(glm::normalize(point(g, f, 2 * radiusA) - p));
      glm::dvec3 tangent = glm::normalize(glm::dvec3(std::cos(g + M_PI / 2), std::sin(g + M_PI / 2), 0));
      grid.tangents.push_back(glm::vec4(glm::vec3(tangent), 1.0f));
      grid.uvs.push_back({1.0f - static_cast<float>(i) / segmentsC, static_cast<float>(k) / segmentsA, 0, 0});
    }
  }
  Grid out;
  appendCells(grid, segmentsC, segmentsA, out);
  withPositions(out.positions).withNormals(out.normals).withTangents(out.tangents).withUVs(out.uvs);
  withMeshTopology(MeshTopology::Triangles);
  return *this;
}

// Edges between points no further apart than maxDistance, each (later, earlier).
static std::vector<uint32_t> edgesWithin(const std::vector<glm::vec3>& points, float maxDistance) {
  std::vector<uint32_t> edges;
  for (uint32_t i = 0; i < points.size(); ++i) {
    for (uint32_t j = 0; j < i; ++j) {
      if (glm::distance(points[i], points[j]) <= maxDistance) {
        edges.push_back(i);
        edges.push_back(j);
      }
    }
  }
  return edges;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withWireCube(float s) {
  if (name.empty()) name = primitiveName("SRE WireCube ", s);
  std::vector<glm::vec3> corners{{s, s, s},   {-s, s, s},   {-s, -s, s},  {s, -s, s},
                                 {s, s, -s},  {-s, s, -s},  {-s, -s, -s}, {s, -s, -s}};
  withPositions(corners);
  // Sides are 2 * s long and face diagonals about 2.83 * s, so this limit keeps the 12 sides and
  // drops the diagonals.
  withIndices(edgesWithin(corners, 2.1f * s), MeshTopology::Triangles, 0);
  // Has to follow withIndices(), whose topology for set 0 it replaces, so that the index pairs are
  // drawn as lines.
  withMeshTopology(MeshTopology::Lines);
  return *this;
}

Mesh::MeshBuilder& Mesh::MeshBuilder::withWirePlane(int intervals, float s) {
  if (name.empty()) name = primitiveName("SRE Wire Plane, with ", intervals, " intervals");
  float d = (s + s) / static_cast<float>(intervals);
  std::vector<glm::vec3> points;
  float x = -s;
  for (int a = 0; a <= intervals; ++a) {
    float z = -s;
    for (int c = 0; c <= intervals; ++c) {
      points.push_back({x, 0, z});
      z += d;
    }
    x += d;
  }
  withPositions(points);
  // Neighbours are d apart and diagonals about 1.41 * d, so 1.1 * d separates them with room for
  // the rounding that the repeated += d builds up. Points are compared pair by pair, so doubling
  // intervals costs about 16 times the work.
  withIndices(edgesWithin(points, 1.1f * d), MeshTopology::Triangles, 0);
  withMeshTopology(MeshTopology::Lines);
  return *this;
}

}  // namespace sre
