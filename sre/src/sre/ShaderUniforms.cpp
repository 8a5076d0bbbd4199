/*
 * Reads the uniforms and vertex attributes of a linked program into tables, answers queries from
 * them, checks meshes against them and uploads lights. Names that start with g_ are handled apart:
 * their locations go into member fields, or the renderer's global uniform buffer supplies them,
 * while the other names form the list behind getUniform(). updateUniformsAndAttributes() must run
 * after each successful link, since the queries and setLights() rely on what it stored. A location
 * of -1 means that there is nothing to write to.
 */
#include <GL/glew.h>

#include <cstring>

#include "sre/Log.h"
#include "sre/Mesh.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"
#include "sre/WorldLights.h"

namespace sre {
namespace {

UniformType uniformTypeOf(GLenum type, GLint arraySize) {
  switch (type) {
    case GL_INT: return UniformType::Int;
    case GL_FLOAT: return UniformType::Float;
    case GL_FLOAT_MAT3: return UniformType::Mat3;
    // Only mat4 has an array type of its own; for the others the length is kept beside the type in
    // the Uniform entry.
    case GL_FLOAT_MAT4: return arraySize > 1 ? UniformType::Mat4Array : UniformType::Mat4;
    case GL_FLOAT_VEC3: return UniformType::Vec3;
    case GL_FLOAT_VEC4: return UniformType::Vec4;
    case GL_INT_VEC4: return UniformType::IVec4;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW: return UniformType::Texture;
    case GL_SAMPLER_CUBE: return UniformType::TextureCube;
    default: return UniformType::Invalid;
  }
}

}  // namespace

// Used in the error messages below; an array of matrices is named after its element type.
const char* uniformTypeName(UniformType type) {
  switch (type) {
    case UniformType::Int: return "int";
    case UniformType::Float: return "float";
    case UniformType::Mat3: return "mat3";
    case UniformType::Mat4Array: return "mat4";
    case UniformType::Vec3: return "vec3";
    case UniformType::Vec4: return "vec4";
    case UniformType::Texture: return "texture";
    case UniformType::TextureCube: return "textureCube";
    default: return "invalid";
  }
}

void Shader::updateUniformsAndAttributes() {
  // Cleared first because a rebuilt program may lack a uniform that the previous one had, and an
  // old location could then point at a different uniform.
  uniformLocationModel = uniformLocationView = uniformLocationProjection = -1;
  uniformLocationModelInverseTranspose = uniformLocationModelViewInverseTranspose = -1;
  uniformLocationViewport = uniformLocationAmbientLight = uniformLocationLightPosType = -1;
  uniformLocationLightColorRange = uniformLocationCameraPosition = -1;
  // Materials made before keep the list they were built from.
  uniforms = std::make_shared<std::vector<Uniform>>();

  Renderer* r = Renderer::instance;
  bool uniformBuffer = r->globalUniformBuffer != 0;
  bool hasBlock = uniformBuffer &&
                  glGetUniformBlockIndex(shaderProgramId, "g_global_uniforms") != GL_INVALID_INDEX;
  const int lights = r->getMaxSceneLights();

  GLint count = 0;
  glGetProgramiv(shaderProgramId, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char nameBuffer[50];
    GLsizei length = 0;
    GLint size = 0;
    GLenum glType = 0;
    // size receives the array length, which is 1 for a uniform that is no array.
    glGetActiveUniform(shaderProgramId, static_cast<GLuint>(i), sizeof nameBuffer, &length, &size,
                       &glType, nameBuffer);
    UniformType type = uniformTypeOf(glType, size);
    // This only logs: a uniform without the g_ prefix still enters the list, with type Invalid.
    if (type == UniformType::Invalid) {
      SRE_LOG_ERROR("Unsupported shader type %i name %s", static_cast<int>(glType), nameBuffer);
    }
    // GL reports an array as "g_lightPosType[0]". Cutting at the bracket leaves the base name, for
    // which glGetUniformLocation() gives the location of the first element.
    if (char* bracket = std::strchr(nameBuffer, '[')) *bracket = '\0';
    std::string uniformName(nameBuffer);
    GLint location = glGetUniformLocation(shaderProgramId, nameBuffer);

    // A search from position 0 backwards can match only at the start, so this tests for the
    // prefix.
    if (uniformName.rfind("g_", 0) != 0) {
      uniforms->push_back({uniformName, location, type, size});
      continue;
    }
    // These three stay plain uniforms with their own locations even when the global buffer
    // supplies the other g_ names.
    bool perDraw = uniformName == "g_model" || uniformName == "g_model_it" ||
                   uniformName == "g_model_view_it";
    if (uniformBuffer && !perDraw) {
      // With the buffer in use, the other g_ names get no location here, so a program without the
      // block has no source for their values.
      if (!hasBlock) {
        SRE_LOG_ERROR("global uniform %s must be loaded using #pragma include \"global_uniforms_incl.glsl\"",
                      uniformName.c_str());
      }
      continue;
    }
    const char* typeName = uniformTypeName(type);
    // A global uniform of the wrong type keeps location -1: the render pass then leaves it alone.
    auto check = [&](const char* global, UniformType expected, int32_t& cache, const char* message) {
      // Each call handles one name and ignores the rest, so the calls below work like a table in
      // which at most one row applies.
      if (uniformName != global) return;
      if (type == expected) {
        cache = location;
      } else {
        SRE_LOG_ERROR(message, typeName);
      }
    };
    check("g_model", UniformType::Mat4, uniformLocationModel,
          "Invalid g_model uniform type. Expected mat4 - was %s.");
    check("g_model_it", UniformType::Mat3, uniformLocationModelInverseTranspose,
          "Invalid g_model_it uniform type. Expected mat3 - was %s.");
    check("g_model_view_it", UniformType::Mat3, uniformLocationModelViewInverseTranspose,
          "Invalid g_model_view_it uniform type. Expected mat3 - was %s.");
    check("g_view", UniformType::Mat4, uniformLocationView,
          "Invalid g_view uniform type. Expected mat4 - was %s.");
    check("g_projection", UniformType::Mat4, uniformLocationProjection,
          "Invalid g_projection uniform type. Expected mat4 - was %s.");
    check("g_viewport", UniformType::Vec4, uniformLocationViewport,
          "Invalid g_viewport uniform type. Expected vec4 - was %s.");
    check("g_ambientLight", UniformType::Vec4, uniformLocationAmbientLight,
          "Invalid g_ambientLight uniform type. Expected vec4 - was %s.");
    if (uniformName == "g_lightPosType") {
      // setLights() sends as many vec4 as the renderer's light limit, so the reported length must
      // equal it: with a limit of 4, a length of 4 is accepted and 8 is refused.
      if (type == UniformType::Vec4 && size == lights) {
        uniformLocationLightPosType = location;
      } else {
        SRE_LOG_ERROR("Invalid g_lightPosType uniform type. Expected vec4[Renderer::maxSceneLights] - was %s[%i].",
                      typeName, size);
      }
    }
    if (uniformName == "g_lightColorRange") {
      if (type == UniformType::Vec4 && size == lights) {
        uniformLocationLightColorRange = location;
      } else {
        SRE_LOG_ERROR("Invalid g_lightColorRange uniform type. Expected vec4[Renderer::maxSceneLights] - was %s[%i].",
                      typeName, size);
      }
    }
    if (uniformName == "g_cameraPos") {
      if (type == UniformType::Vec4) {
        uniformLocationCameraPosition = location;
      } else {
        SRE_LOG_ERROR("Invalid g_cameraPos uniform type. Expected vec4 - was %s[%i].", typeName, size);
      }
    }
  }

  // Unlike the uniform list, which is replaced by a new one, this table is emptied and filled
  // again in place.
  attributes.clear();
  GLint attributeCount = 0;
  glGetProgramiv(shaderProgramId, GL_ACTIVE_ATTRIBUTES, &attributeCount);
  for (GLint i = 0; i < attributeCount; ++i) {
    char nameBuffer[50];
    GLsizei length = 0;
    GLint size = 0;
    GLenum glType = 0;
    glGetActiveAttrib(shaderProgramId, static_cast<GLuint>(i), sizeof nameBuffer, &length, &size,
                      &glType, nameBuffer);
    GLint location = glGetAttribLocation(shaderProgramId, nameBuffer);
    attributes[nameBuffer] = {location, glType, size};
  }
}

// A linear search that returns a copy. An unknown name gives an entry with location -1 and type
// Invalid instead of an error, and so does a g_ name, because those are not put in the list.
Uniform Shader::getUniform(const std::string& uniformName) const {
  for (const Uniform& u : *uniforms) {
    if (u.name == uniformName) return u;
  }
  return {"", -1, UniformType::Invalid, -1};
}

std::vector<std::string> Shader::getUniformNames() const {
  std::vector<std::string> names;
  for (const Uniform& u : *uniforms) names.push_back(u.name);
  return names;
}

std::vector<std::string> Shader::getAttributeNames() const {
  std::vector<std::string> names;
  for (const auto& [attributeName, attribute] : attributes) names.push_back(attributeName);
  return names;
}

// Gives the GL type and the array length. {0, 0} marks an unknown name, since an active attribute
// has a length of at least 1.
std::pair<int, int> Shader::getAttibuteType(const std::string& attributeName) const {
  auto it = attributes.find(attributeName);
  if (it == attributes.end()) return {0, 0};
  return {static_cast<int>(it->second.type), it->second.arraySize};
}

// Checks only that the mesh has an attribute of each name the program uses; the type is put in the
// message but not compared. One line per missing attribute is appended to info, so a single call
// reports them all.
bool Shader::validateMesh(Mesh* mesh, std::string& info) {
  bool valid = true;
  for (const auto& [attributeName, attribute] : attributes) {
    // A first value of -1 is how the mesh reports that it lacks the attribute.
    if (mesh->getType(attributeName).first != -1) continue;
    valid = false;
    info += "Cannot find vertex attribute '" + attributeName + "' in mesh of type ";
    switch (attribute.type) {
      case GL_FLOAT: info += "float"; break;
      case GL_FLOAT_VEC2: info += "vec2"; break;
      case GL_FLOAT_VEC3: info += "vec3"; break;
      case GL_FLOAT_VEC4: info += "vec4"; break;
      case GL_INT_VEC4: info += "ivec4"; break;
      default: break;
    }
    info += "\n";
  }
  return valid;
}

// glUniform calls write to the program in use, so bind() has to come first. False is returned only
// when there are no world lights, and zeros are then sent instead. When the global uniform buffer
// is in use, the three locations are -1 and nothing is written.
bool Shader::setLights(WorldLights* worldLights) {
  const int n = Renderer::instance->getMaxSceneLights();
  std::vector<glm::vec4> posType(static_cast<size_t>(n), glm::vec4(0.0f));
  std::vector<glm::vec4> colorRange(static_cast<size_t>(n), glm::vec4(0.0f));
  if (worldLights == nullptr) {
    // No test for -1 is needed, since GL ignores a write to that location.
    glUniform4f(uniformLocationAmbientLight, 0, 0, 0, 0);
    glUniform4fv(uniformLocationLightPosType, n, &posType[0].x);
    glUniform4fv(uniformLocationLightColorRange, n, &colorRange[0].x);
    return false;
  }
  if (uniformLocationAmbientLight != -1) {
    glm::vec4 ambient(worldLights->getAmbientLight(), 0.0f);
    glUniform4fv(uniformLocationAmbientLight, 1, &ambient.x);
  }
  // Position and color of a light belong together, so if either array is missing neither is sent.
  if (uniformLocationLightPosType == -1 || uniformLocationLightColorRange == -1) return true;
  for (int i = 0; i < n; ++i) {
    Light* light = worldLights->getLight(i);
    if (light == nullptr || light->lightType == LightType::None) {
      // The fourth component tells the kinds apart: 0 for a direction, 1 for a point and 2 for an
      // empty slot. The color of an empty slot stays zero.
      posType[static_cast<size_t>(i)] = {0, 0, 0, 2};
      continue;
    }
    if (light->lightType == LightType::Point) {
      posType[static_cast<size_t>(i)] = glm::vec4(light->position, 1.0f);
    } else {
      // Kinds other than None and Point are sent as a direction of unit length.
      posType[static_cast<size_t>(i)] = glm::vec4(glm::normalize(light->direction), 0.0f);
    }
    // The range travels in the fourth component: a red point light at (1, 2, 3) with range 5 is
    // sent as (1, 2, 3, 1) and (1, 0, 0, 5).
    colorRange[static_cast<size_t>(i)] = glm::vec4(light->color, light->range);
  }
  glUniform4fv(uniformLocationLightPosType, n, &posType[0].x);
  glUniform4fv(uniformLocationLightColorRange, n, &colorRange[0].x);
  return true;
}

}  // namespace sre
