/*
 * Keeps the values meant for a shader's uniforms and uploads them to OpenGL when the material is
 * bound. Values sit in separate maps by kind, keyed by uniform location, and the setters and
 * getters turn a name into a location through the shader. Changing the shader refills the maps
 * with defaults, then carries over values whose uniform exists in both shaders. Locations belong
 * to one build of a shader, so bind first compares the shader's uniform list with the one the maps
 * were built from and refills them if it differs.
 */
#include "sre/Material.h"

#include <GL/glew.h>

#include "sre/Log.h"
#include "sre/Texture.h"

namespace sre {
namespace {

enum class Table { None, Texture, Vec4, Mat4, Mat4Array, Mat3Array, Float };

// For a mat4 the array size decides, not the reported type: size 1 goes to Table::Mat4 and size 2
// or more to Table::Mat4Array. Mat3 has no single form here, so even one matrix goes to the array
// map.
Table tableOf(const Uniform& u) {
  switch (u.type) {
    case UniformType::Float: return Table::Float;
    case UniformType::Mat3: return Table::Mat3Array;
    case UniformType::Mat4:
    case UniformType::Mat4Array: return u.arraySize < 2 ? Table::Mat4 : Table::Mat4Array;
    case UniformType::Vec4: return Table::Vec4;
    case UniformType::Texture:
    case UniformType::TextureCube: return Table::Texture;
    default: return Table::None;
  }
}

void reportUnsupported(const Uniform& u) {
  SRE_LOG_ERROR("'%s' Unsupported uniform type: %i. Only Vec4, Texture, TextureCube and Float is supported.",
                u.name.c_str(), static_cast<int>(u.type));
}

// The value under a location, or the table's zero value.
template <class Map>
typename Map::mapped_type valueOr(const Map& table, int location) {
  auto it = table.find(location);
  if (it == table.end()) return typename Map::mapped_type{};
  return it->second;
}

}  // namespace

// The shader must not be null, since setShader reads its uniforms at once. No earlier uniform list
// exists yet, so the maps start with defaults only.
Material::Material(std::shared_ptr<Shader> s) : name("Undefined material") { setShader(std::move(s)); }

// Works in two passes: defaults for the new shader's supported uniforms, then old values on top. A
// location may change between shaders, so a value is read under old.id and stored under u.id: a
// vector held under 3 can end up under 5.
void Material::setShader(std::shared_ptr<Shader> newShader) {
  auto oldTextures = std::move(textureValues);
  auto oldVectors = std::move(vectorValues);
  auto oldMat4 = std::move(mat4Values);
  auto oldMat4Arrays = std::move(mat4Arrays);
  auto oldMat3Arrays = std::move(mat3Arrays);
  auto oldFloats = std::move(floatValues);
  shader = std::move(newShader);
  // A moved-from map is valid but its contents are unspecified; clearing guarantees that no old
  // location survives.
  textureValues.clear();
  vectorValues.clear();
  mat4Values.clear();
  mat4Arrays.clear();
  mat3Arrays.clear();
  floatValues.clear();

  const std::shared_ptr<std::vector<Uniform>>& newList = shader->getUniforms();
  for (const Uniform& u : *newList) {
    switch (tableOf(u)) {
      case Table::Texture:
        textureValues[u.id] = u.type == UniformType::TextureCube ? Texture::getDefaultCubemapTexture()
                                                                 : Texture::getWhiteTexture();
        break;
      case Table::Vec4: vectorValues[u.id] = glm::vec4(1.0f); break;
      case Table::Mat4: mat4Values[u.id] = glm::mat4(1.0f); break;
      // Null marks an array nobody has set yet; bind skips it.
      case Table::Mat4Array: mat4Arrays[u.id] = nullptr; break;
      case Table::Mat3Array: mat3Arrays[u.id] = nullptr; break;
      case Table::Float: floatValues[u.id] = 0.0f; break;
      case Table::None: reportUnsupported(u); break;
    }
  }
  if (uniformList != nullptr) {
    for (const Uniform& old : *uniformList) {
      for (const Uniform& u : *newList) {
        // Equal type and array size also mean that both uniforms map to the same table, so
        // tableOf(u) picks the right old map. A mat4 array that grew from 32 to 64 does not match
        // and stays null.
        if (old.type != u.type || old.arraySize != u.arraySize || old.name != u.name) continue;
        switch (tableOf(u)) {
          case Table::Texture: textureValues[u.id] = valueOr(oldTextures, old.id); break;
          case Table::Vec4: vectorValues[u.id] = valueOr(oldVectors, old.id); break;
          case Table::Mat4: mat4Values[u.id] = valueOr(oldMat4, old.id); break;
          case Table::Mat4Array: mat4Arrays[u.id] = valueOr(oldMat4Arrays, old.id); break;
          case Table::Mat3Array: mat3Arrays[u.id] = valueOr(oldMat3Arrays, old.id); break;
          case Table::Float: floatValues[u.id] = valueOr(oldFloats, old.id); break;
          case Table::None: reportUnsupported(u); break;
        }
      }
    }
  }
  // Holding the list keeps it alive, so a later list cannot reuse its address and the pointer
  // comparison in bind stays reliable.
  uniformList = newList;
}

bool Material::set(std::string uniformName, float value) {
  floatValues[shader->getUniform(uniformName).id] = value;
  return true;
}

bool Material::set(std::string uniformName, glm::mat4 value) {
  mat4Values[shader->getUniform(uniformName).id] = value;
  return true;
}

bool Material::set(std::string uniformName, glm::vec4 value) {
  vectorValues[shader->getUniform(uniformName).id] = value;
  return true;
}

bool Material::set(std::string uniformName, std::shared_ptr<std::vector<glm::mat3>> value) {
  mat3Arrays[shader->getUniform(uniformName).id] = std::move(value);
  return true;
}

bool Material::set(std::string uniformName, std::shared_ptr<std::vector<glm::mat4>> value) {
  mat4Arrays[shader->getUniform(uniformName).id] = std::move(value);
  return true;
}

bool Material::set(std::string uniformName, std::shared_ptr<Texture> value) {
  textureValues[shader->getUniform(uniformName).id] = std::move(value);
  return true;
}

// Stores the colour in linear form, while the glm::vec4 overload stores its numbers untouched.
// getColorUniform converts back.
bool Material::set(std::string uniformName, Color value) {
  vectorValues[shader->getUniform(uniformName).id] = value.toLinear();
  return true;
}

bool Material::setColor(const Color& color) { return set("color", color); }
Color Material::getColor() { return getColorUniform("color"); }

// The uniform is a vec4 with the pair in x and y: (1, 0.5) is stored as (1, 0.5, 0, 0).
bool Material::setMetallicRoughness(glm::vec2 metallicRoughness) {
  return set("metallicRoughness", glm::vec4(metallicRoughness, 0.0f, 0.0f));
}

glm::vec2 Material::getMetallicRoughness() {
  Uniform u = shader->getUniform("metallicRoughness");
  auto it = vectorValues.find(u.id);
  if (u.type != UniformType::Vec4 || it == vectorValues.end()) return {0.0f, 0.0f};
  return glm::vec2(it->second);
}

bool Material::setTexture(std::shared_ptr<Texture> texture) { return set("tex", std::move(texture)); }
std::shared_ptr<Texture> Material::getTexture() { return getTextureUniform("tex"); }

// A uniform that is not a vec4, or has no stored value, reads as a colour with all components
// zero.
Color Material::getColorUniform(const std::string& uniformName) {
  Uniform u = shader->getUniform(uniformName);
  auto it = vectorValues.find(u.id);
  if (u.type != UniformType::Vec4 || it == vectorValues.end()) return Color(0, 0, 0, 0);
  Color c;
  c.setFromLinear(it->second);
  return c;
}

std::shared_ptr<Texture> Material::getTextureUniform(const std::string& uniformName) {
  Uniform u = shader->getUniform(uniformName);
  auto it = textureValues.find(u.id);
  if ((u.type != UniformType::Texture && u.type != UniformType::TextureCube) || it == textureValues.end()) {
    return nullptr;
  }
  return it->second;
}

// glUniform calls act on the program in use, so this material's program must be current before the
// uploads.
void Material::bind() {
  // Passing the same shader again moves matching values to their new locations. This must precede
  // the uploads, which use the map keys as locations.
  if (shader->getUniforms() != uniformList) setShader(shader);
  GLint unit = 0;
  for (const auto& [location, texture] : textureValues) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // A texture set to none leaves its unit empty instead of reaching through a null pointer.
    if (texture != nullptr) {
      glBindTexture(texture->isCubemap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                    texture->getNativeTextureId());
    } else {
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    // A sampler uniform takes the texture unit number, not the texture id; units count up from 0.
    glUniform1i(location, unit);
    ++unit;
  }
  for (const auto& [location, value] : vectorValues) glUniform4fv(location, 1, &value.x);
  for (const auto& [location, value] : mat4Values) glUniformMatrix4fv(location, 1, GL_FALSE, &value[0][0]);
  for (const auto& [location, value] : floatValues) glUniform1f(location, value);
  for (const auto& [location, value] : mat3Arrays) {
    // An empty list has no first element whose address could be passed.
    if (value != nullptr && !value->empty()) {
      glUniformMatrix3fv(location, static_cast<GLsizei>(value->size()), GL_FALSE, &(*value)[0][0][0]);
    }
  }
  for (const auto& [location, value] : mat4Arrays) {
    if (value != nullptr && !value->empty()) {
      glUniformMatrix4fv(location, static_cast<GLsizei>(value->size()), GL_FALSE, &(*value)[0][0][0]);
    }
  }
}

}  // namespace sre
