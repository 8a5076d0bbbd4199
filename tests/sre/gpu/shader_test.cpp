/*
 * Builds shaders from built-in resources and from small GLSL files written on the spot, then asks
 * OpenGL what really arrived: uniform values, block offsets, program names and render state. Each
 * test runs on a GL fixture, and many start a LogCapture first so that logged errors can be
 * compared as well. Text goes through writeText into files that the shader builder reads, so a
 * file has to be in place before the build that uses it. Materials are bound after their shader,
 * and the values are then read back from the program. A derived fixture hides the renderer's
 * uniform buffer to reach the path where lights are plain uniforms.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "sre/Material.h"
#include "sre/Shader.h"
#include "sre/Texture.h"
#include "sre/WorldLights.h"
#include "support/gpu_fixture.h"

namespace {

using sre::Shader;
using sre::ShaderType;

// The stream is a temporary that is flushed and closed at the end of the statement, so a build on
// the next line reads the complete text. Binary mode keeps line ends as written, and an existing
// file is replaced.
void writeText(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// It has one attribute and no uniforms, so uniforms found in a shader built with it come from the
// fragment text, and the attribute list is just "position".
const char* kPlainVertex = "#version 330\nin vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";

// A shader from a plain vertex text and the given fragment text, both written as files.
std::shared_ptr<Shader> shaderFromFragment(const std::string& fragment,
                                           std::vector<std::string>* errors = nullptr) {
  // The file names are fixed and a later call overwrites them. A test can also rewrite
  // test_frag.glsl itself and call update().build() to compile the new text.
  writeText("plain_vert.glsl", kPlainVertex);
  writeText("test_frag.glsl", fragment);
  std::vector<std::string> ignored;
  // A failed build gives a null pointer, so callers assert on the result before using it. Without
  // an errors argument the messages land in a local vector and are dropped.
  return Shader::create()
      .withSourceFile("plain_vert.glsl", ShaderType::Vertex)
      .withSourceFile("test_frag.glsl", ShaderType::Fragment)
      .build(errors != nullptr ? *errors : ignored);
}

// The name is both the expected getName() and the label in failure messages. It is no unique key:
// two entries are called "Unlit".
struct Getter {
  const char* name;
  std::function<std::shared_ptr<Shader>()> get;
};

const Getter kGetters[] = {
    {"Unlit", Shader::getUnlit},
    {"Unlit", Shader::getUnlitWithAlpha},
    {"Unlit Sprite", Shader::getUnlitSprite},
    {"Standard", Shader::getStandardPBR},
    {"StandardBlinnPhong", Shader::getStandardBlinnPhong},
    {"StandardPhong", Shader::getStandardPhong},
    {"Skybox", Shader::getSkybox},
    {"Skybox Procedural", Shader::getSkyboxProcedural},
    {"Shadow", Shader::getShadow},
    {"Blit", Shader::getBlit},
    {"Standard Particles", Shader::getStandardParticles},
};

// The capture starts before the first getter, so messages from the base builds and from the
// specialized ones are collected together and checked after the loop.
TEST_F(GpuTest, EveryBuiltInShaderBuildsWithEachOfItsConstants) {
  LogCapture log;
  for (const Getter& g : kGetters) {
    std::shared_ptr<Shader> shader = g.get();
    ASSERT_NE(shader, nullptr) << g.name;
    EXPECT_EQ(shader->getName(), g.name);
    for (const std::string& constant : shader->getAllSpecializationConstants()) {
      // One constant is set at a time. Getting the root shader back would mean that no variant was
      // made, which is why the pointers must differ.
      auto material = shader->createMaterial({{constant, "1"}});
      EXPECT_NE(material->getShader(), shader) << g.name << " " << constant;
    }
  }
  for (const std::string& error : log.messages(sre::LogType::Error)) ADD_FAILURE() << error;
  for (const std::string& warning : log.messages(sre::LogType::Warning)) {
    EXPECT_EQ(warning.find("Cannot create specialized shader"), std::string::npos) << warning;
  }
  // Sets compare by their whole content, so adding a constant to the PBR sources or removing one
  // fails here until this list is updated.
  EXPECT_EQ(Shader::getStandardPBR()->getAllSpecializationConstants(),
            (std::set<std::string>{"S_EMISSIVEMAP", "S_METALROUGHNESSMAP", "S_NORMALMAP",
                                   "S_NO_BASECOLORMAP", "S_OCCLUSIONMAP", "S_SHADOW", "S_TANGENTS",
                                   "S_VERTEX_COLOR"}));
}

TEST_F(GpuTest, BuiltInGettersCacheAndCarryTheirSettings) {
  auto unlit = Shader::getUnlit();
  EXPECT_EQ(unlit, Shader::getUnlit());
  EXPECT_EQ(unlit->getBlend(), sre::BlendType::Disabled);
  auto alpha = Shader::getUnlitWithAlpha();
  // Both shaders carry the name "Unlit", so the pointers and the blend mode are what tells them
  // apart.
  EXPECT_NE(alpha, unlit);
  EXPECT_EQ(alpha->getBlend(), sre::BlendType::AlphaBlending);
  auto shadow = Shader::getShadow();
  EXPECT_EQ(shadow->getColorWrite(), glm::bvec4(false, false, false, false));
  EXPECT_EQ(shadow->getOffset(), glm::vec2(2.5f, 10.0f));
  EXPECT_FALSE(Shader::getUnlitSprite()->isDepthTest());
  EXPECT_FALSE(Shader::getSkybox()->isDepthWrite());
  EXPECT_EQ(Shader::getStandardParticles()->getBlend(), sre::BlendType::AdditiveBlending);
  // An unknown resource yields an empty text rather than an exception.
  EXPECT_EQ(sre::loadResourceText("no_such_resource.glsl"), "");
  EXPECT_EQ(sre::loadResourceText("unlit_vert.glsl", 1), sre::builtInResources["unlit_vert.glsl"]);
}

TEST_F(GpuTest, FileInTheWorkingDirectoryReplacesABuiltInText) {
  // The file must exist before getUnlit() is first called in this test, since the getter caches
  // its shader. The uniform is used in main() because an unused one may be dropped at link time
  // and would then be missing from the names.
  writeText("unlit_frag.glsl",
            "#version 330\nout vec4 fragColor;\nuniform float onlyInTheFile;\n"
            "void main() { fragColor = vec4(onlyInTheFile); }\n");
  EXPECT_EQ(Shader::getUnlit()->getUniformNames(), std::vector<std::string>{"onlyInTheFile"});
}

// The offsets are a contract between the GLSL block and the data uploaded to it. Two 64-byte
// matrices end at 128, three 16-byte slots end at 176, and two arrays of four vec4 take 64 bytes
// each: 176 + 64 = 240, and 240 + 64 = 304, the block size.
TEST_F(GpuTest, GlobalUniformBlockHasTheRenderPassLayout) {
  GLuint program = Shader::getUnlit()->getProgramId();
  GLuint block = glGetUniformBlockIndex(program, "g_global_uniforms");
  ASSERT_NE(block, GL_INVALID_INDEX);
  GLint size = 0;
  glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
  EXPECT_EQ(size, 304);
  struct Case {
    const char* name;
    GLint offset;
  };
  const Case cases[] = {{"g_view", 0},           {"g_projection", 64},         {"g_viewport", 128},
                        {"g_cameraPos", 144},    {"g_ambientLight", 160},      {"g_lightColorRange[0]", 176},
                        {"g_lightPosType[0]", 240}};
  for (const Case& c : cases) {
    GLuint index = GL_INVALID_INDEX;
    glGetUniformIndices(program, 1, &c.name, &index);
    // GL leaves GL_INVALID_INDEX for a name that is not an active uniform. Stopping here keeps
    // that value out of the offset query below.
    ASSERT_NE(index, GL_INVALID_INDEX) << c.name;
    // GL also reports -1 for a uniform outside a named block, so a member that slipped out of the
    // block fails the comparison.
    GLint offset = -1;
    glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
    EXPECT_EQ(offset, c.offset) << c.name;
  }
}

TEST_F(GpuTest, FailedBuildsAndSerials) {
  LogCapture log;
  std::vector<std::string> errors;
  auto missing = Shader::create()
                     .withSourceResource("no_such_vert.glsl", ShaderType::Vertex)
                     .withSourceResource("unlit_frag.glsl", ShaderType::Fragment)
                     .build(errors);
  // A first build that fails has no shader to fall back on and returns null, whereas a failed
  // update() further down hands back the existing shader.
  EXPECT_EQ(missing, nullptr);
  EXPECT_FALSE(errors.empty());

  const std::string red = "#version 330\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1, 0, 0, 1); }\n";
  auto shader = shaderFromFragment(red);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->getName(), "Unnamed shader");
  const int firstSerial = shader->getBuildSerial();
  const GLuint firstProgram = shader->getProgramId();
  // Unlit may be built just now and so hold a later serial than firstSerial. The margin of 1000
  // allows for that: with serials 5 and 6 the check is 5 > -994.
  EXPECT_GT(firstSerial, Shader::getUnlit()->getBuildSerial() - 1000);

  writeText("test_frag.glsl", "#version 330\nvoid main() { this is not glsl }\n");
  // The vector still holds the messages of the first failed build, and errors[0] below has to come
  // from this one.
  errors.clear();
  // A failed update must leave the shader usable: same object, same program, same serial, and the
  // old program not deleted, as the checks below confirm.
  EXPECT_EQ(shader->update().withName("").build(errors), shader);
  EXPECT_EQ(shader->getProgramId(), firstProgram);
  EXPECT_EQ(shader->getBuildSerial(), firstSerial);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("##35632"), std::string::npos) << errors[0];
  EXPECT_FALSE(log.messages(sre::LogType::Error).empty());
  EXPECT_TRUE(glIsProgram(firstProgram));

  auto later = Shader::getBlit();  // any build in between takes a serial too
  writeText("test_frag.glsl", red);
  EXPECT_EQ(shader->update().build(), shader);
  EXPECT_GT(shader->getBuildSerial(), later->getBuildSerial());
  // This holds only if Blit was first built after firstSerial was read. A Blit cached earlier
  // would carry a smaller serial, so don't request it higher up in this test.
  EXPECT_GT(later->getBuildSerial(), firstSerial);
  // GL may hand out a freed name again, so the ids are sure to differ only when the new program is
  // created before the old one is deleted.
  EXPECT_NE(shader->getProgramId(), firstProgram);
  EXPECT_EQ(shader->getName(), "Unnamed shader");

  Shader::create().withSourceString("void main() {}", ShaderType::Vertex);
  EXPECT_EQ(log.messages(sre::LogType::Error).back(),
            "Shader::ShaderBuilder::withSourceString() no longer supported");
}

TEST_F(GpuTest, UniformTablesAndGlobalUniformRules) {
  LogCapture log;
  // Each uniform is used in main(), as the linker may remove idle ones. Reading bones[3], the last
  // element, also keeps the active array size at 4, because GL may report a shorter array when the
  // tail is untouched.
  auto shader = shaderFromFragment(
      "#version 330\nout vec4 fragColor;\n"
      "uniform vec4 color;\nuniform sampler2D tex;\nuniform mat4 bones[4];\nuniform mat4 single;\n"
      "uniform mat4 g_model;\nuniform mat4 g_view;\n"
      "void main() { fragColor = color * texture(tex, vec2(0)) + bones[3][0] + single[1]"
      " + g_model[2] + g_view[0]; }\n");
  ASSERT_NE(shader, nullptr);
  struct Case {
    const char* name;
    sre::UniformType type;
    int arraySize;
  };
  // The array size separates the two matrix types: mat4[4] becomes Mat4Array with 4, a single mat4
  // becomes Mat4 with 1.
  const Case cases[] = {{"color", sre::UniformType::Vec4, 1},
                        {"tex", sre::UniformType::Texture, 1},
                        {"bones", sre::UniformType::Mat4Array, 4},
                        {"single", sre::UniformType::Mat4, 1}};
  for (const Case& c : cases) {
    sre::Uniform u = shader->getUniform(c.name);
    EXPECT_EQ(u.type, c.type) << c.name;
    EXPECT_EQ(u.arraySize, c.arraySize) << c.name;
    EXPECT_NE(u.id, -1) << c.name;
  }
  EXPECT_EQ(shader->getUniformNames().size(), 4u);  // the g_ names are never material uniforms
  sre::Uniform missing = shader->getUniform("missing");
  EXPECT_EQ(missing.id, -1);
  EXPECT_EQ(missing.type, sre::UniformType::Invalid);
  // The full list is compared, so it also shows that looking up "missing" logs no error and that
  // g_model may be declared as a plain uniform.
  EXPECT_EQ(log.messages(sre::LogType::Error),
            std::vector<std::string>{
                "global uniform g_view must be loaded using #pragma include \"global_uniforms_incl.glsl\""});
  EXPECT_NE(shader->uniformLocationModel, -1);
  // The linked program does contain g_view, yet its location stays -1, because that uniform is
  // accepted only through the include named in the error.
  EXPECT_EQ(shader->uniformLocationView, -1);
  EXPECT_EQ(shader->getAttributeNames(), std::vector<std::string>{"position"});
  EXPECT_EQ(shader->getAttibuteType("position"), std::make_pair(int(GL_FLOAT_VEC3), 1));
  // An unknown attribute gives the pair (0, 0) instead of failing, so callers can test for it.
  EXPECT_EQ(shader->getAttibuteType("normal"), std::make_pair(0, 0));
}

// Runs a test with the renderer's global uniform buffer name set to 0, which sends light values to
// plain uniforms instead of the block.
class NoUniformBuffer : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    // Needs the renderer that the base SetUp() prepares. The swap puts 0 in the renderer and keeps
    // the real name in saved_.
    std::swap(saved_, sre::RendererTestAccess::globalUniformBufferName(renderer()));
  }
  void TearDown() override {
    // The same swap restores the real name, and it has to come before the base TearDown() so that
    // the renderer is taken down with its own buffer name.
    std::swap(saved_, sre::RendererTestAccess::globalUniformBufferName(renderer()));
    GpuTest::TearDown();
  }
  // Reads uniform values back from the program, one vec4 per element. With a count of 1 the bare
  // name is used, which GL accepts for a plain uniform and for element 0 of an array alike.
  std::vector<glm::vec4> read(const std::shared_ptr<Shader>& shader, const char* name, int count) {
    std::vector<glm::vec4> values;
    for (int i = 0; i < count; ++i) {
      std::string element = std::string(name) + "[" + std::to_string(i) + "]";
      GLint location = glGetUniformLocation(shader->getProgramId(), count == 1 ? name : element.c_str());
      // When the location is -1, GL raises an error and writes nothing, so a -7 in the result
      // points to a uniform that was not found.
      glm::vec4 v(-7.0f);
      glGetUniformfv(shader->getProgramId(), location, &v.x);
      values.push_back(v);
    }
    return values;
  }
  uint32_t saved_ = 0;
};

TEST_F(NoUniformBuffer, LightsAsPlainUniforms) {
  auto shader = shaderFromFragment(
      "#version 330\nout vec4 fragColor;\nuniform vec4 g_ambientLight;\n"
      "uniform vec4 g_lightPosType[4];\nuniform vec4 g_lightColorRange[4];\n"
      "void main() { fragColor = g_ambientLight + g_lightPosType[0] + g_lightPosType[3]"
      " + g_lightColorRange[0] + g_lightColorRange[3]; }\n");
  ASSERT_NE(shader, nullptr);
  // glUniform calls write to the program in use, so it is made current before setLights().
  glUseProgram(shader->getProgramId());
  sre::WorldLights world;
  sre::Light sun;
  sun.lightType = sre::LightType::Directional;
  sun.direction = {0, 2, 0};
  sun.color = {1, 0.5f, 0.25f};
  world.addLight(sun);
  EXPECT_TRUE(shader->setLights(&world));
  EXPECT_EQ(read(shader, "g_ambientLight", 1)[0], glm::vec4(0.2f, 0.2f, 0.2f, 0.0f));
  // The direction {0, 2, 0} arrives normalized as {0, 1, 0}, with w = 0 for a directional light.
  // The three slots without a light get w = 2.
  EXPECT_EQ(read(shader, "g_lightPosType", 4),
            (std::vector<glm::vec4>{{0, 1, 0, 0}, {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0, 2}}));
  EXPECT_EQ(read(shader, "g_lightColorRange", 1)[0], glm::vec4(1, 0.5f, 0.25f, 0));

  // Without a world the call returns false but still overwrites the earlier values. The light
  // slots become all zero, so w is 0 here and not the 2 of an empty slot.
  EXPECT_FALSE(shader->setLights(nullptr));
  EXPECT_EQ(read(shader, "g_ambientLight", 1)[0], glm::vec4(0.0f));
  EXPECT_EQ(read(shader, "g_lightPosType", 4), std::vector<glm::vec4>(4, glm::vec4(0.0f)));
  EXPECT_EQ(read(shader, "g_lightColorRange", 4), std::vector<glm::vec4>(4, glm::vec4(0.0f)));
}

TEST_F(NoUniformBuffer, WrongLightArraySizeSendsOnlyTheAmbientLight) {
  LogCapture log;
  // The last element of each array is read so that the linker keeps the declared sizes, 3 and 4.
  // The size 3 is what gets rejected.
  auto shader = shaderFromFragment(
      "#version 330\nout vec4 fragColor;\nuniform vec4 g_ambientLight;\n"
      "uniform vec4 g_lightPosType[3];\nuniform vec4 g_lightColorRange[4];\n"
      "void main() { fragColor = g_ambientLight + g_lightPosType[2] + g_lightColorRange[3]; }\n");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->uniformLocationLightPosType, -1);
  EXPECT_EQ(log.messages(sre::LogType::Error),
            std::vector<std::string>{"Invalid g_lightPosType uniform type. Expected "
                                     "vec4[Renderer::maxSceneLights] - was vec4[3]."});
  glUseProgram(shader->getProgramId());
  sre::WorldLights world;
  // A rejected light array does not make the call fail: the ambient term is still sent and the
  // result is true.
  EXPECT_TRUE(shader->setLights(&world));
  EXPECT_EQ(read(shader, "g_ambientLight", 1)[0], glm::vec4(0.2f, 0.2f, 0.2f, 0.0f));
}

TEST_F(GpuTest, VariantsAreSharedAndMadeFromTheRoot) {
  auto root = Shader::getStandardBlinnPhong();
  auto first = root->createMaterial({{"S_VERTEX_COLOR", "1"}});
  auto second = root->createMaterial({{"S_VERTEX_COLOR", "1"}});
  ASSERT_NE(first->getShader(), root);
  // Equal constants lead to the same shader object, so materials with the same settings share one
  // program.
  EXPECT_EQ(first->getShader(), second->getShader());
  EXPECT_EQ(first->getShader()->getCurrentSpecializationConstants(),
            (std::map<std::string, std::string>{{"S_VERTEX_COLOR", "1"}}));
  // From a variant: the root's material, or a variant of the root.
  auto variant = first->getShader();
  EXPECT_EQ(variant->createMaterial()->getShader(), root);
  EXPECT_EQ(variant->createMaterial({{"S_VERTEX_COLOR", "1"}})->getShader(), variant);
  // The constants given replace those of the variant and are not added to them: S_VERTEX_COLOR is
  // gone from the result.
  auto other = variant->createMaterial({{"S_NORMALMAP", "1"}})->getShader();
  EXPECT_EQ(other->getCurrentSpecializationConstants(),
            (std::map<std::string, std::string>{{"S_NORMALMAP", "1"}}));
  EXPECT_EQ(other->getAllSpecializationConstants(), root->getAllSpecializationConstants());

  EXPECT_EQ(root->getCullFace(), sre::CullFace::Back);
  // Defining S_TWO_SIDED is enough to turn culling off, even with the value "0".
  EXPECT_EQ(root->createMaterial({{"S_TWO_SIDED", "0"}})->getShader()->getCullFace(), sre::CullFace::None);
}

TEST_F(GpuTest, BindSetsTheRenderState) {
  auto enabled = [](GLenum cap) { return glIsEnabled(cap) == GL_TRUE; };
  auto integer = [](GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
  };
  writeText("plain_vert.glsl", kPlainVertex);
  writeText("red_frag.glsl", "#version 330\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1); }\n");
  // Each call returns a fresh builder, so settings from one case don't leak into the next.
  auto builder = [] {
    auto b = Shader::create();
    b.withSourceFile("plain_vert.glsl", ShaderType::Vertex).withSourceFile("red_frag.glsl", ShaderType::Fragment);
    return b;
  };
  // The shader may be destroyed at the end of this statement. The checks still work because they
  // read context state, which outlives it.
  builder().build()->bind();
  EXPECT_FALSE(enabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_FALSE(enabled(GL_POLYGON_OFFSET_LINE));
  EXPECT_FALSE(enabled(GL_POLYGON_OFFSET_POINT));
  EXPECT_FALSE(enabled(GL_STENCIL_TEST));
  EXPECT_EQ(integer(GL_STENCIL_WRITEMASK), 0);
  EXPECT_FALSE(enabled(GL_BLEND));
  EXPECT_TRUE(enabled(GL_CULL_FACE));
  EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);

  sre::Stencil stencil;
  stencil.func = GL_EQUAL;
  stencil.ref = 1;
  stencil.mask = 0xFF;
  builder().withOffset(2.5f, 10.0f).withStencil(stencil).withCullFace(sre::CullFace::None).build()->bind();
  EXPECT_TRUE(enabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_TRUE(enabled(GL_POLYGON_OFFSET_LINE));
  EXPECT_TRUE(enabled(GL_POLYGON_OFFSET_POINT));
  GLfloat factor = 0, units = 0;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  EXPECT_EQ(factor, 2.5f);
  EXPECT_EQ(units, 10.0f);
  EXPECT_TRUE(enabled(GL_STENCIL_TEST));
  // Just the low 16 bits are compared, so a mask of all ones passes even though it reads back as
  // -1 in a signed integer.
  EXPECT_EQ(integer(GL_STENCIL_WRITEMASK) & 0xFFFF, 0xFFFF);
  EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_EQUAL);
  EXPECT_FALSE(enabled(GL_CULL_FACE));

  struct BlendCase {
    sre::BlendType blend;
    bool on;
    GLint source, destination;
  };
  // Disabled comes last, when blending is still on from the cases before, so bind() has to switch
  // it off. Its factors are placeholders and are not compared.
  const BlendCase blends[] = {{sre::BlendType::AlphaBlending, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                              {sre::BlendType::AdditiveBlending, true, GL_SRC_ALPHA, GL_ONE},
                              {sre::BlendType::Disabled, false, 0, 0}};
  for (const BlendCase& c : blends) {
    builder().withBlend(c.blend).build()->bind();
    EXPECT_EQ(enabled(GL_BLEND), c.on);
    if (c.on) {
      EXPECT_EQ(integer(GL_BLEND_SRC_RGB), c.source);
      EXPECT_EQ(integer(GL_BLEND_DST_RGB), c.destination);
    }
  }
}

TEST_F(GpuTest, MaterialDefaultsValuesAndTextureUnits) {
  auto unlit = Shader::getUnlit();
  auto material = unlit->createMaterial();
  EXPECT_EQ(material->getName(), "Undefined material");
  // The shader goes first, since the material's uniform values are written to the program in use.
  unlit->bind();
  material->bind();
  GLint unit = -1;
  glGetUniformiv(unlit->getProgramId(), unlit->getUniform("tex").id, &unit);
  EXPECT_EQ(unit, 0);
  // GL_TEXTURE_BINDING_2D answers for the active unit, so unit 0 is selected before the query.
  glActiveTexture(GL_TEXTURE0);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), sre::Texture::getWhiteTexture()->getNativeTextureId());
  EXPECT_EQ(material->getTexture(), sre::Texture::getWhiteTexture());

  EXPECT_TRUE(material->setColor(sre::Color(1, 0.5f, 0, 1)));
  sre::Color c = material->getColor();
  // The colour channels may lose a little precision between setColor() and getColor() and get a
  // tolerance, while alpha must come back exactly.
  EXPECT_NEAR(c.r, 1.0f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_NEAR(c.b, 0.0f, 1e-6f);
  EXPECT_EQ(c.a, 1.0f);

  auto pbr = Shader::getStandardPBR()->createMaterial();
  EXPECT_TRUE(pbr->setMetallicRoughness({0.2f, 0.8f}));
  EXPECT_EQ(pbr->getMetallicRoughness(), glm::vec2(0.2f, 0.8f));
  Shader::getStandardPBR()->bind();
  pbr->bind();
  glm::vec4 stored(-1.0f);
  glGetUniformfv(Shader::getStandardPBR()->getProgramId(),
                 Shader::getStandardPBR()->getUniform("metallicRoughness").id, &stored.x);
  // GL writes as many floats as the uniform has components. The zeros replacing the -1 values show
  // a vec4 whose last two components are sent as 0.
  EXPECT_EQ(stored, glm::vec4(0.2f, 0.8f, 0.0f, 0.0f));

  auto blit = Shader::getBlit()->createMaterial();  // no "color" uniform
  // Setting a colour that the shader doesn't declare still returns true, so the result can't be
  // used to detect the uniform. Reading it gives transparent black.
  EXPECT_TRUE(blit->setColor(sre::Color(1, 0, 0, 1)));
  EXPECT_TRUE(blit->getColor() == sre::Color(0, 0, 0, 0));
}

TEST_F(GpuTest, ColourCarriesOverOnlyToAShaderThatDeclaresItAlike) {
  auto material = Shader::getUnlit()->createMaterial();
  material->setColor(sre::Color(0.25f, 0.5f, 0.75f, 1));
  material->setShader(Shader::getStandardBlinnPhong());
  EXPECT_NEAR(material->getColor().b, 0.75f, 1e-4f);

  auto floatColour = shaderFromFragment(
      "#version 330\nout vec4 fragColor;\nuniform float color;\nvoid main() { fragColor = vec4(color); }\n");
  ASSERT_NE(floatColour, nullptr);
  material->setShader(floatColour);
  // The name matches but the type is float instead of vec4, so the value is not carried over.
  EXPECT_TRUE(material->getColor() == sre::Color(0, 0, 0, 0));
  material->setShader(Shader::getUnlit());
  EXPECT_NEAR(material->getColor().b, 1.0f, 1e-5f);  // the default white: the value is gone
}

TEST_F(GpuTest, TexturesTakeUnitsByAscendingLocation) {
  // The locations run against the order of declaration. The sampler at 2 gets unit 0 and the one
  // at 5 gets unit 1, so a change to declaration order would swap the results.
  auto shader = shaderFromFragment(
      "#version 330\n#extension GL_ARB_explicit_uniform_location : require\nout vec4 fragColor;\n"
      "layout(location = 5) uniform sampler2D first;\nlayout(location = 2) uniform sampler2D second;\n"
      "void main() { fragColor = texture(first, vec2(0)) + texture(second, vec2(0)); }\n");
  ASSERT_NE(shader, nullptr);
  auto material = shader->createMaterial();
  shader->bind();
  material->bind();
  GLint atFive = -1, atTwo = -1;
  glGetUniformiv(shader->getProgramId(), 5, &atFive);
  glGetUniformiv(shader->getProgramId(), 2, &atTwo);
  EXPECT_EQ(atTwo, 0);
  EXPECT_EQ(atFive, 1);
}

}  // namespace
