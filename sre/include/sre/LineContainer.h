// The lines of one canvas layer, grouped by colour, topology and width: each group becomes one
// mesh with an unlit material of its colour, rebuilt only in a draw after the group changed.
//
//   sre::LineContainer layer;
//   layer.add({a, b}, colour, 1.0f, sre::MeshTopology::Lines);   // world coordinates
//   layer.draw(pass);   // one queued draw per group
//   layer.clear();      // keeps the vertex storage for the next fill
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "sre/Color.h"
#include "sre/Mesh.h"

namespace sre {

class Material;
class RenderPass;

class LineContainer {
 public:
  // Appends the vertices to the group of this colour, topology and width (compared exactly), or
  // opens a new group.
  void add(const std::vector<glm::vec3>& vertices, const Color& color, const float& lineWidth,
           const MeshTopology& topology);
  // Removes every group; the vertex lists keep their storage and are reused.
  void clear();
  // Builds the meshes of changed groups and queues every group's mesh, in group order.
  void draw(RenderPass& renderPass);
  // No group holds a line.
  bool empty() const { return m_colors.empty(); }

 private:
  std::vector<Color> m_colors;
  std::vector<std::shared_ptr<Material>> m_materials;
  std::vector<MeshTopology> m_topologies;
  std::vector<float> m_lineWidths;
  // At least as many entries as groups: the ones past the groups are emptied slots of a clear.
  std::vector<std::vector<glm::vec3>> m_vertices;
  std::vector<std::shared_ptr<Mesh>> m_meshes;
  // 1: the mesh must be built from the vertices; 0: it is current.
  std::vector<int32_t> m_status;

  friend struct LineContainerTestAccess;
};

}  // namespace sre
