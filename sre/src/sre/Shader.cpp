/*
 * Turns named shader sources into a linked OpenGL program and applies that program together with
 * its draw state. A builder gathers one source name per stage plus the state; its build() then
 * loads, preprocesses, compiles and links, and copies the state onto the shader only once that has
 * worked, so a failed rebuild leaves the old program in use. Materials are made from a shader
 * itself or from a variant compiled with extra defines, which the parent finds again through weak
 * pointers. A Renderer must exist before the first shader, because shaders enter themselves in its
 * list and statistics.
 */
#include "sre/Shader.h"

#include <GL/glew.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "shader_text.h"
#include "sre/Log.h"
#include "sre/Material.h"
#include "sre/Renderer.h"

namespace sre {
namespace {

// Every successful build, new or rebuild, of any shader takes the next number.
int32_t nextBuildSerial = 1;

GLenum glShaderKind(ShaderType type) {
  switch (type) {
    case ShaderType::Vertex: return GL_VERTEX_SHADER;
    case ShaderType::Fragment: return GL_FRAGMENT_SHADER;
    case ShaderType::Geometry: return GL_GEOMETRY_SHADER;
    case ShaderType::TessellationControl: return GL_TESS_CONTROL_SHADER;
    case ShaderType::TessellationEvaluation: return GL_TESS_EVALUATION_SHADER;
  }
  // A value outside the enum ends here; 0 is no valid GL shader kind.
  return 0;
}

std::string stageName(GLenum kind) {
  switch (kind) {
    case GL_VERTEX_SHADER: return "Vertex shader";
    case GL_FRAGMENT_SHADER: return "Fragment shader";
    case GL_GEOMETRY_SHADER: return "Geometry shader";
    case GL_TESS_EVALUATION_SHADER: return "Tessellation eval shader";
    case GL_TESS_CONTROL_SHADER: return "Tessellation control shader";
    default: return "Unknown error type: " + std::to_string(kind);
  }
}

}  // namespace

// The value 2 in sources allows a file on disk and the value 1 a built-in text. The file is tried
// first, so with 3 a file of that name replaces the built-in entry. Callers take an empty result
// as nothing found, and an empty file looks the same to them.
std::string loadResourceText(const std::string& name, int sources) {
  // Only a regular file takes a text's place: a folder, a pipe or a device of that name, or a
  // file that cannot be opened, leaves the built-in text.
  if (sources & 2) {
    // With an error_code the check answers false on failure instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(name, error)) {
      std::ifstream file(name, std::ios::binary);
      if (file.is_open()) {
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
      }
    }
  }
  if (sources & 1) {
    auto it = builtInResources.find(name);
    if (it != builtInResources.end()) return it->second;
  }
  return {};
}

// ---- builder

Shader::ShaderBuilder Shader::create() { return ShaderBuilder(); }

Shader::ShaderBuilder& Shader::ShaderBuilder::withSourceResource(const std::string& resource,
                                                                 ShaderType type) {
  // Only the name is kept; the text is read when build() compiles the stage. The map has one entry
  // per stage and is shared with withSourceFile(), so the last call for a stage wins.
  shaderSources[type] = resource;
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withSourceFile(const std::string& path,
                                                             ShaderType type) {
  shaderSources[type] = path;
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withSourceString(const std::string&, ShaderType) {
  // Both arguments are dropped, and the stage keeps whatever source it had before.
  SRE_LOG_ERROR("Shader::ShaderBuilder::withSourceString() no longer supported");
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withName(const std::string& shaderName) {
  name = shaderName;
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withBlend(BlendType blendType) {
  blend = blendType;
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withCullFace(CullFace face) {
  cullFace = face;
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withDepthTest(bool enable) {
  depthTest = enable;
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withDepthWrite(bool enable) {
  depthWrite = enable;
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withColorWrite(glm::bvec4 write) {
  colorWrite = write;
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withOffset(float factor, float units) {
  offset = {factor, units};
  return *this;
}

Shader::ShaderBuilder& Shader::ShaderBuilder::withStencil(Stencil value) {
  stencil = value;
  return *this;
}

// Drops the collected messages; compiler messages and link errors still reach the log.
std::shared_ptr<Shader> Shader::ShaderBuilder::build() {
  std::vector<std::string> errors;
  return build(errors);
}

// A failed new shader gives null, but a failed update gives the existing shader, so a non-null
// result does not prove that an update took effect. Messages are appended to errors without
// clearing it, and they can include warnings from a build that succeeded.
std::shared_ptr<Shader> Shader::ShaderBuilder::build(std::vector<std::string>& errors) {
  std::shared_ptr<Shader> shader;
  if (updateShader != nullptr) {
    shader = updateShader->shared_from_this();
  } else {
    if (name.empty()) name = "Unnamed shader";
    shader = std::shared_ptr<Shader>(new Shader());
    // Has to be set before the build, because precompile() writes these constants into each stage
    // as defines.
    shader->specializationConstants = specializationConstants;
  }
  if (!shader->build(shaderSources, errors)) {
    return updateShader != nullptr ? shader : nullptr;
  }
  // Reached only after a successful link, so a failed update keeps its old state, sources and
  // serial.
  shader->depthTest = depthTest;
  shader->depthWrite = depthWrite;
  shader->blend = blend;
  shader->name = name;
  shader->offset = offset;
  shader->shaderSources = shaderSources;
  shader->buildSerial = nextBuildSerial++;
  shader->stencil = stencil;
  shader->colorWrite = colorWrite;
  shader->cullFace = cullFace;
  return shader;
}

// The returned builder rebuilds this same object, so shared pointers to the shader stay valid. The
// values copied here are starting points that the with... calls can replace.
Shader::ShaderBuilder Shader::update() {
  ShaderBuilder builder(this);
  builder.depthTest = depthTest;
  builder.depthWrite = depthWrite;
  builder.blend = blend;
  builder.name = name;
  builder.offset = offset;
  builder.shaderSources = shaderSources;
  return builder;
}

// ---- shader

Shader::Shader() {
  if (Renderer::instance == nullptr) {
    SRE_LOG_FATAL("Cannot instantiate sre::Shader before sre::Renderer is created.");
  }
  // The renderer's list holds plain pointers, so the destructor has to take this one out again.
  Renderer::instance->frameStats.shaderCount++;
  Renderer::instance->shaders.push_back(this);
}

Shader::~Shader() {
  Renderer* r = Renderer::instance;
  // Without a renderer there is no list or count to correct, and no GL call is made.
  if (r == nullptr) return;
  r->frameStats.shaderCount--;
  std::erase(r->shaders, this);
  if (shaderProgramId != 0) glDeleteProgram(shaderProgramId);
}

// Builds into a fresh program and keeps it only if compiling and linking succeed; otherwise
// shaderProgramId gets its previous value back. Work stops at the first stage that fails, so
// messages for later stages do not appear until that one compiles.
bool Shader::build(std::map<ShaderType, std::string> sources, std::vector<std::string>& errors) {
  unsigned int oldProgram = shaderProgramId;
  shaderProgramId = glCreateProgram();
  SRE_ASSERT(shaderProgramId != 0);

  std::vector<GLuint> stages;
  bool ok = true;
  for (const auto& [type, resource] : sources) {
    GLuint stage = 0;
    bool compiled = compileShader(resource, glShaderKind(type), stage, errors);
    // Recorded before the result is checked, so that a stage that failed to compile is deleted
    // below as well.
    stages.push_back(stage);
    if (!compiled) {
      ok = false;
      break;
    }
    glAttachShader(shaderProgramId, stage);
  }
  if (ok) ok = linkProgram(shaderProgramId, errors);
  // GL only marks an attached stage for deletion and frees it with its program, so the linked
  // program is not affected.
  for (GLuint stage : stages) glDeleteShader(stage);
  if (!ok) {
    glDeleteProgram(shaderProgramId);
    shaderProgramId = oldProgram;
    return false;
  }
  // Deleted this late because it was the fallback up to here.
  if (oldProgram != 0) glDeleteProgram(oldProgram);

  Renderer* r = Renderer::instance;
  if (r->globalUniformBuffer != 0) {
    glUseProgram(shaderProgramId);
    // The block index belongs to this program, while binding point 1 is where the shared buffer is
    // attached. A program that does not use the block reports GL_INVALID_INDEX and needs no
    // binding.
    GLuint block = glGetUniformBlockIndex(shaderProgramId, "g_global_uniforms");
    if (block != GL_INVALID_INDEX) {
      glUniformBlockBinding(shaderProgramId, block, 1);
      glBindBufferRange(GL_UNIFORM_BUFFER, 1, r->globalUniformBuffer, 0, r->globalUniformBufferSize);
    }
  }
  // Locations are assigned by the link, so those of the previous program no longer hold.
  updateUniformsAndAttributes();
  return true;
}

// Hands the new shader object back through stage, on failure too, and the caller must delete it.
// Only the GL compile status decides the result: a missing include adds a message, but fails the
// build only if the compiler then rejects the text.
bool Shader::compileShader(const std::string& resourceName, unsigned int kind, unsigned int& stage,
                           std::vector<std::string>& errors) {
  std::string source = precompile(loadResourceText(resourceName), errors, kind);
  stage = glCreateShader(kind);
  const char* text = source.c_str();
  GLint length = static_cast<GLint>(source.size());
  glShaderSource(stage, 1, &text, &length);
  glCompileShader(stage);
  GLint status = GL_FALSE;
  glGetShaderiv(stage, GL_COMPILE_STATUS, &status);
  bool success = status == GL_TRUE;

  GLint logLength = 0;
  glGetShaderiv(stage, GL_INFO_LOG_LENGTH, &logLength);
  // The reported length counts the closing zero, so 1 means an empty log, and a length of 80
  // leaves 79 characters after the resize.
  if (logLength > 1) {
    std::string log(static_cast<size_t>(logLength), '\0');
    glGetShaderInfoLog(stage, logLength, nullptr, log.data());
    log.resize(static_cast<size_t>(logLength) - 1);
    std::string stageText = stageName(kind);
    if (success) {
      SRE_LOG_WARNING("Shader compile warning in %s (%s): %s", resourceName.c_str(),
                      stageText.c_str(), log.c_str());
    } else {
      SRE_LOG_ERROR("Shader compile error in %s (%s): %s", resourceName.c_str(), stageText.c_str(),
                    log.c_str());
    }
    // The number after ## tells which stage a message belongs to; processIncludes() writes its
    // messages in the same form.
    errors.push_back(log + "##" + std::to_string(kind));
    // The expanded source is printed only for failures up to frame 1; later ones give the message
    // alone.
    if (!success && Renderer::instance->getRenderStats().frame <= 1) std::cout << source << std::endl;
  }
  return success;
}

bool Shader::linkProgram(unsigned int program, std::vector<std::string>& errors) {
  // This takes effect at the next link, so it must come before glLinkProgram().
  glBindFragDataLocation(program, 0, "fragColor");
  glLinkProgram(program);
  GLint status = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  if (status == GL_TRUE) return true;
  GLint logLength = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
  // The link has still failed here, but there is no text to add to errors.
  if (logLength <= 1) return false;
  std::string log(static_cast<size_t>(logLength), '\0');
  glGetProgramInfoLog(program, logLength, nullptr, log.data());
  log.resize(static_cast<size_t>(logLength) - 1);
  errors.push_back(log);
  SRE_LOG_ERROR("Shader linker error: %s", log.c_str());
  return false;
}

// The order matters. Includes come first so that a #version or #extension inside them is seen when
// the defines are placed, and the GLSL ES rewrite comes last so that it covers the included text
// too.
std::string Shader::precompile(const std::string& source, std::vector<std::string>& errors,
                               unsigned int shaderType) {
  std::string text = processIncludes(source, errors, shaderType);
  text = insertPreprocessorDefines(text, specializationConstants, shaderType);
  const GraphicsInfo& info = graphicsInfo();
  if (info.glES) {
    text = translateToGLSLES(text, shaderType == GL_VERTEX_SHADER, info.glMajorVersion < 3 ? 100 : 300);
  }
  return text;
}

std::string Shader::insertPreprocessorDefines(const std::string& source,
                                              const std::map<std::string, std::string>& constants,
                                              unsigned int shaderType) {
  return insertDefineBlock(source, constants, shaderType, Renderer::instance->getMaxSceneLights(),
                           graphicsInfo());
}

// A variant asks its parent, so it gives the same names as the shader it came from. The resources
// are scanned as stored, with their includes not expanded.
std::set<std::string> Shader::getAllSpecializationConstants() {
  if (parent != nullptr) return parent->getAllSpecializationConstants();
  std::set<std::string> names;
  for (const auto& [type, resource] : shaderSources) {
    collectSpecializationConstants(loadResourceText(resource), names);
  }
  return names;
}

// Each setting is written whether it is on or off, so that the shader bound before leaves nothing
// behind, except when the blend value is invalid. The depth, color and stencil masks also govern
// glClear(), so they affect a clear that follows.
void Shader::bind() {
  glUseProgram(shaderProgramId);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // This func value stands for no stencil test; other values are passed to glStencilFunc() as they
  // are.
  if (stencil.func == 0x0208) {
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0);
  } else {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(stencil.func, stencil.ref, stencil.mask);
    glStencilOp(stencil.sfail, stencil.dpfail, stencil.dppass);
    glStencilMask(0xFFFF);
  }
  if (cullFace == CullFace::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cullFace == CullFace::Back ? GL_BACK : GL_FRONT);
  }
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  glColorMask(colorWrite.r, colorWrite.g, colorWrite.b, colorWrite.a);
  switch (blend) {
    case BlendType::Disabled:
      glDisable(GL_BLEND);
      break;
    case BlendType::AlphaBlending:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendType::AdditiveBlending:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    default:
      SRE_LOG_ERROR("Invalid blend value - was %i", static_cast<int>(blend));
      break;
  }
  // One non-zero part is enough to switch the offset on for fills, lines and points.
  if (offset.x == 0 && offset.y == 0) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDisable(GL_POLYGON_OFFSET_POINT);
  } else {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_POINT);
    glPolygonOffset(offset.x, offset.y);
  }
}

// Without constants the material uses this shader. With them, a living variant with an equal map
// is reused, or else one is built from the same sources. A variant passes the request to its
// parent, which keeps the list of variants in one place.
std::shared_ptr<Material> Shader::createMaterial(std::map<std::string, std::string> constants) {
  if (parent != nullptr) return parent->createMaterial(constants);
  if (constants.empty()) return std::shared_ptr<Material>(new Material(shared_from_this()));
  for (const auto& weak : specializations) {
    // lock() gives null once a variant's last owner is gone; such entries are passed over.
    std::shared_ptr<Shader> variant = weak.lock();
    if (variant != nullptr && variant->specializationConstants == constants) {
      return std::shared_ptr<Material>(new Material(variant));
    }
  }
  ShaderBuilder builder;
  builder.depthTest = depthTest;
  builder.depthWrite = depthWrite;
  builder.blend = blend;
  builder.name = name;
  builder.offset = offset;
  builder.shaderSources = shaderSources;
  builder.specializationConstants = constants;
  // The presence of S_TWO_SIDED is enough, whatever its value: both sides are to be drawn, so
  // culling goes off.
  builder.cullFace = constants.count("S_TWO_SIDED") != 0 ? CullFace::None : cullFace;
  std::shared_ptr<Shader> variant = builder.build();
  if (variant == nullptr) {
    SRE_LOG_WARNING("Cannot create specialized shader. Using shader without specialization.");
    return std::shared_ptr<Material>(new Material(shared_from_this()));
  }
  // The variant owns its parent, while the parent holds only a weak pointer back, so the two do
  // not keep each other alive.
  variant->parent = shared_from_this();
  specializations.push_back(variant);
  return std::shared_ptr<Material>(new Material(variant));
}

}  // namespace sre
