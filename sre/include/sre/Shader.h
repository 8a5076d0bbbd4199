// A linked GLSL program with the render state set whenever it is bound: depth test and write,
// culling, colour mask, blending, polygon offset and stencil. Stage sources are resource names
// (the built-in table or a file of that name in the working directory), preprocessed before
// compiling: includes, the engine's SI_ defines and the shader's S_ specialization constants.
// A root shader makes its specialised variants on demand through createMaterial.
//
//   auto shader = sre::Shader::create()
//                     .withSourceResource("unlit_vert.glsl", sre::ShaderType::Vertex)
//                     .withSourceResource("unlit_frag.glsl", sre::ShaderType::Fragment)
//                     .withBlend(sre::BlendType::AlphaBlending).build();
//   auto material = shader->createMaterial();
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sre {

class Material;
class Mesh;
class WorldLights;

enum class ShaderType {
  Vertex = 0, Fragment = 1, Geometry = 2, TessellationControl = 3, TessellationEvaluation = 4
};
enum class BlendType { Disabled = 0, AlphaBlending = 1, AdditiveBlending = 2 };
enum class CullFace { Front = 0, Back = 1, None = 2 };

struct Stencil {
  uint32_t func = 0x0208;  // one past GL_ALWAYS: stencil test off
  uint16_t ref = 0;
  uint16_t mask = 0;
  uint32_t sfail = 0x1E00;  // GL_KEEP
  uint32_t dpfail = 0x1E00;
  uint32_t dppass = 0x1E00;
};

enum class UniformType {
  Int = 0, Float = 1, Mat3 = 2, Mat4Array = 3, Mat4 = 4, Vec3 = 5, Vec4 = 6, IVec4 = 7,
  Texture = 8, TextureCube = 9, Invalid = 10
};
const char* uniformTypeName(UniformType type);

// One material uniform: an array is named without its "[0]".
struct Uniform {
  std::string name;
  int32_t id = -1;  // location
  UniformType type = UniformType::Invalid;
  int32_t arraySize = -1;
};

// The text stored under name: a file of that name in the working directory (flag 2), then the
// built-in table (flag 1); empty when neither has it.
std::string loadResourceText(const std::string& name, int sources = 3);
extern std::map<std::string, std::string> builtInResources;

class Shader : public std::enable_shared_from_this<Shader> {
 public:
  class ShaderBuilder {
   public:
    ShaderBuilder& withSourceResource(const std::string& name, ShaderType type);
    ShaderBuilder& withSourceFile(const std::string& path, ShaderType type);
    // Reports that sources are no longer taken as text; changes nothing.
    ShaderBuilder& withSourceString(const std::string& source, ShaderType type);
    ShaderBuilder& withName(const std::string& name);
    ShaderBuilder& withBlend(BlendType blend);
    ShaderBuilder& withCullFace(CullFace cullFace);
    ShaderBuilder& withDepthTest(bool enable);
    ShaderBuilder& withDepthWrite(bool enable);
    ShaderBuilder& withColorWrite(glm::bvec4 colorWrite);
    ShaderBuilder& withOffset(float factor, float units);
    ShaderBuilder& withStencil(Stencil stencil);
    // A new shader, or null when it does not build; an update returns its shader either way.
    // Compiler, include and linker messages are appended to errors.
    std::shared_ptr<Shader> build(std::vector<std::string>& errors);
    std::shared_ptr<Shader> build();

   private:
    ShaderBuilder() = default;
    explicit ShaderBuilder(Shader* updateShader) : updateShader(updateShader) {}

    std::map<ShaderType, std::string> shaderSources;
    std::map<std::string, std::string> specializationConstants;
    bool depthTest = true;
    bool depthWrite = true;
    glm::bvec4 colorWrite{true, true, true, true};
    glm::vec2 offset{0.0f, 0.0f};
    CullFace cullFace = CullFace::Back;
    std::string name;
    Shader* updateShader = nullptr;
    BlendType blend = BlendType::Disabled;
    Stencil stencil;
    friend class Shader;
  };

  static ShaderBuilder create();
  ShaderBuilder update();

  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // A material for this shader, or for the variant of its root with these constants.
  std::shared_ptr<Material> createMaterial(std::map<std::string, std::string> specializationConstants = {});

  const std::string& getName() const { return name; }
  BlendType getBlend() const { return blend; }
  CullFace getCullFace() const { return cullFace; }
  bool isDepthTest() const { return depthTest; }
  bool isDepthWrite() const { return depthWrite; }
  glm::bvec4 getColorWrite() const { return colorWrite; }
  glm::vec2 getOffset() const { return offset; }
  std::map<std::string, std::string> getCurrentSpecializationConstants() const {
    return specializationConstants;
  }
  // The S_ names the stage sources mention (included text not expanded), sorted.
  std::set<std::string> getAllSpecializationConstants();

  Uniform getUniform(const std::string& name) const;
  std::vector<std::string> getUniformNames() const;
  std::vector<std::string> getAttributeNames() const;
  std::pair<int, int> getAttibuteType(const std::string& name) const;
  // False, with one line per attribute, when the mesh lacks an attribute the shader reads.
  bool validateMesh(Mesh* mesh, std::string& info);

  // GLSL ES translation of a desktop GLSL 3.30 text (version 100 or 300).
  static std::string translateToGLSLES(std::string source, bool vertexShader, int version = 300);

  static std::shared_ptr<Shader> getUnlit();
  static std::shared_ptr<Shader> getUnlitWithAlpha();
  static std::shared_ptr<Shader> getUnlitSprite();
  static std::shared_ptr<Shader> getStandardPBR();
  static std::shared_ptr<Shader> getStandardBlinnPhong();
  static std::shared_ptr<Shader> getStandardPhong();
  static std::shared_ptr<Shader> getSkybox();
  static std::shared_ptr<Shader> getSkyboxProcedural();
  static std::shared_ptr<Shader> getShadow();
  static std::shared_ptr<Shader> getBlit();
  static std::shared_ptr<Shader> getStandardParticles();

  // Used by the render pass and the mesh.
  void bind();
  bool setLights(WorldLights* lights);
  unsigned int getProgramId() const { return shaderProgramId; }
  int32_t getBuildSerial() const { return buildSerial; }
  struct ShaderAttribute {
    int32_t position = -1;  // location
    uint32_t type = 0;
    int32_t arraySize = 0;
  };
  const std::map<std::string, ShaderAttribute>& getAttributes() const { return attributes; }
  const std::shared_ptr<std::vector<Uniform>>& getUniforms() const { return uniforms; }

  // Locations of the engine's plain global uniforms, -1 where the program has none.
  int32_t uniformLocationModel = -1;
  int32_t uniformLocationView = -1;
  int32_t uniformLocationProjection = -1;
  int32_t uniformLocationModelInverseTranspose = -1;
  int32_t uniformLocationModelViewInverseTranspose = -1;
  int32_t uniformLocationViewport = -1;
  int32_t uniformLocationAmbientLight = -1;
  int32_t uniformLocationLightPosType = -1;
  int32_t uniformLocationLightColorRange = -1;
  int32_t uniformLocationCameraPosition = -1;

 private:
  Shader();
  bool build(std::map<ShaderType, std::string> shaderSources, std::vector<std::string>& errors);
  bool compileShader(const std::string& resourceName, unsigned int type, unsigned int& shader,
                     std::vector<std::string>& errors);
  bool linkProgram(unsigned int program, std::vector<std::string>& errors);
  void updateUniformsAndAttributes();
  std::string precompile(const std::string& source, std::vector<std::string>& errors,
                         unsigned int shaderType);
  std::string insertPreprocessorDefines(const std::string& source,
                                        const std::map<std::string, std::string>& constants,
                                        unsigned int shaderType);

  std::map<std::string, std::string> specializationConstants;
  std::shared_ptr<Shader> parent;
  std::vector<std::weak_ptr<Shader>> specializations;
  unsigned int shaderProgramId = 0;
  bool depthTest = true;
  bool depthWrite = true;
  CullFace cullFace = CullFace::Back;
  int32_t buildSerial = 0;
  glm::bvec4 colorWrite{true, true, true, true};
  std::string name;
  BlendType blend = BlendType::Disabled;
  glm::vec2 offset{0.0f, 0.0f};
  Stencil stencil;
  std::map<ShaderType, std::string> shaderSources;
  std::shared_ptr<std::vector<Uniform>> uniforms = std::make_shared<std::vector<Uniform>>();
  std::map<std::string, ShaderAttribute> attributes;

  friend class Material;
  friend struct ShaderTestAccess;
};

}  // namespace sre
