// The packing of a mesh's data for the GPU, as plain functions of the attributes and indices.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

#include "sre/Mesh.h"

namespace sre {

struct VertexData {
  int32_t bytesPerVertex = 0;  // a multiple of 16
  int32_t vertexCount = 0;
  std::map<std::string, MeshAttributeLayout> layout;
  std::vector<float> data;  // vertexCount · bytesPerVertex bytes, zero where nothing is given
};

// Kind by kind (vec3, vec4, ivec4, vec2, float), by name within a kind.
VertexData interleaveVertexData(const std::map<std::string, std::vector<float>>& floats,
                                const std::map<std::string, std::vector<glm::vec2>>& vec2s,
                                const std::map<std::string, std::vector<glm::vec3>>& vec3s,
                                const std::map<std::string, std::vector<glm::vec4>>& vec4s,
                                const std::map<std::string, std::vector<glm::ivec4>>& ivec4s);

struct IndexData {
  std::vector<MeshIndexRange> ranges;
  std::vector<uint8_t> bytes;
};

// 16-bit sets whenever they fit, 32-bit sets at multiples of 4.
IndexData packIndexSets(const std::vector<std::vector<uint32_t>>& sets, int32_t vertexCount);

}  // namespace sre
