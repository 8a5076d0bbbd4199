// The text passes of a stage source, without GL.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shader_text.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"
#include "support/log_capture.h"

namespace {

// Puts two small include texts into the global resource table for each test and takes them out
// afterwards, so that tests outside this fixture do not find them.
class ShaderText : public ::testing::Test {
 protected:
  void SetUp() override {
    sre::builtInResources["first_incl.glsl"] = "float first;";
    sre::builtInResources["second_incl.glsl"] = "float second;";
  }
  void TearDown() override {
    sre::builtInResources.erase("first_incl.glsl");
    sre::builtInResources.erase("second_incl.glsl");
  }
  // Each test starts with an empty list because gtest makes a new fixture object for it. Within a
  // test the messages add up from call to call.
  std::vector<std::string> errors;
};

TEST_F(ShaderText, IncludesAreExpandedBetweenLineDirectives) {
  const std::string plain = "#version 330\nvoid main() {}";
  // A source without an include comes back exactly as it was, without even a newline added at its
  // end. Once something is expanded, the last line does get one.
  EXPECT_EQ(sre::processIncludes(plain, errors, GL_FRAGMENT_SHADER), plain);

  const std::string source =
      "#version 330\n"
      "#pragma include \"first_incl.glsl\"\n"
      "#pragma include \"missing.glsl\"\n"
      "// #pragma include \"second_incl.glsl\"\n"
      "void main() {}";
  EXPECT_EQ(sre::processIncludes(source, errors, GL_FRAGMENT_SHADER),
            "#version 330\n"
            "#line 10001\nfloat first;\n#line 2\n"
            "#pragma include \"missing.glsl\"\n"
            "#line 20001\nfloat second;\n#line 4\n"
            "void main() {}\n");
  // The message gives the line of the directive, 3, and ends in the stage as a decimal number:
  // GL_FRAGMENT_SHADER is 35632.
  EXPECT_EQ(errors, std::vector<std::string>{"0:3 cannot find include file missing.glsl##35632"});

  // The quick test wants the exact text "#pragma include": other spacing passes untouched.
  const std::string tabbed = "#pragma\tinclude \"first_incl.glsl\"\nvoid main() {}\n";
  EXPECT_EQ(sre::processIncludes(tabbed, errors, GL_VERTEX_SHADER), tabbed);

  // Anywhere on a line, with any spacing, the first complete directive counting.
  const std::string spaced =
      "#pragma include \"first_incl.glsl\"\n"
      "  #pragma   include\t\"second_incl.glsl\" // two\n"
      "#pragma includes \"first_incl.glsl\"\n"
      "#pragma once #pragma include \"first_incl.glsl\"\n"
      "void main() {}";
  EXPECT_EQ(sre::processIncludes(spaced, errors, GL_FRAGMENT_SHADER),
            "#line 10001\nfloat first;\n#line 1\n"
            "#line 20001\nfloat second;\n#line 2\n"
            "#pragma includes \"first_incl.glsl\"\n"
            "#line 30001\nfloat first;\n#line 4\n"
            "void main() {}\n");
  EXPECT_EQ(errors.size(), 1u);  // still only the missing file
}

TEST_F(ShaderText, DefineBlockFollowsTheLastVersionOrExtensionLine) {
  sre::GraphicsInfo info;
  info.framebufferSRGB = info.texSamplerSRGB = info.fboDepthAttachment = true;
  const std::string block =
      "#define SI_LIGHTS 4\n#define SI_FRAGMENT 1\n#define S_A 1\n#define S_B x\n"
      "#define SI_FRAMEBUFFER_SRGB 1\n#define SI_TEX_SAMPLER_SRGB 1\n#define SI_FBO_DEPTH_ATTACHMENT 1\n";
  // The map sorts by name, so S_A comes before S_B in the block although it is listed second here.
  const std::map<std::string, std::string> constants{{"S_B", "x"}, {"S_A", "1"}};
  struct Case {
    std::string source;
    std::string expected;
  };
  // The number after #line is the line of the last #version or #extension: 3 in the second case,
  // and 1 when there is no such line. In the last case the source ends without a newline, and one
  // is added so that the block does not run into the directive.
  const Case cases[] = {
      {"#version 330\nvoid main() {}\n", "#version 330\n" + block + "#line 1\nvoid main() {}\n"},
      {"#version 330\n#extension A : enable\n#extension B : enable\nvoid main() {}\n",
       "#version 330\n#extension A : enable\n#extension B : enable\n" + block +
           "#line 3\nvoid main() {}\n"},
      {"void main() {}\n", block + "#line 1\nvoid main() {}\n"},
      {"#version 330", "#version 330\n" + block + "#line 1\n"},  // directive on the last line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sre::insertDefineBlock(c.source, constants, GL_FRAGMENT_SHADER, 4, info), c.expected)
        << c.source;
  }

  sre::GraphicsInfo bare;
  LogCapture log;
  // An unknown stage is only warned about: its define is left out and the rest of the block is
  // still written. The info without flags adds no defines.
  EXPECT_EQ(sre::insertDefineBlock("x", {}, 0x1234, 2, bare), "#define SI_LIGHTS 2\n#line 1\nx");
  EXPECT_EQ(log.messages(sre::LogType::Warning), std::vector<std::string>{"Unknown shader type"});
  EXPECT_EQ(sre::insertDefineBlock("x", {}, GL_VERTEX_SHADER, 1, bare),
            "#define SI_LIGHTS 1\n#define SI_VERTEX 1\n#line 1\nx");
}

TEST_F(ShaderText, TranslationToGlslEs) {
  const std::string fragment =
      "#version 330\nout vec4 fragColor;\nuniform sampler2D tex;\nin vec2 uv;\n"
      "void main() {\n  fragColor = texture(tex, uv);\n}\n";
  const std::string precision =
      "\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\nprecision highp int;\n#else\n"
      "precision mediump float;\nprecision mediump int;\n#endif\n#line 2";
  // "#version 330" is 12 characters long, so substr(12) is the rest of the source from its first
  // newline on. Only the fragment stage gets the precision block, as GLSL ES gives it no default
  // precision for float.
  EXPECT_EQ(sre::Shader::translateToGLSLES(fragment, false, 300),
            "#version 300 es" + precision + fragment.substr(12));
  const std::string vertex = "#version 330\nin vec3 position;\nout vec2 uv;\nvoid main() {}\n";
  EXPECT_EQ(sre::Shader::translateToGLSLES(vertex, true, 300), "#version 300 es" + vertex.substr(12));

  // GLSL ES 1.00 has no declared fragment output. The declaration becomes a comment, which keeps
  // the line count, and uses of its name become gl_FragColor.
  EXPECT_EQ(sre::Shader::translateToGLSLES(fragment, false, 100),
            "#version 100" + precision +
                "\n// out vec4 gl_FragColor;\nuniform sampler2D tex;\nvarying vec2 uv;\n"
                "void main() {\n  gl_FragColor = texture2D(tex, uv);\n}\n");
  // In a vertex stage "in" becomes attribute and "out" varying, while in a fragment stage "in"
  // becomes varying.
  EXPECT_EQ(sre::Shader::translateToGLSLES(vertex, true, 100),
            "#version 100\nattribute vec3 position;\nvarying vec2 uv;\nvoid main() {}\n");

  // Keywords only as whole words; a qualifier after blank lines takes the blank lines with it;
  // samplers with any spacing, each texture call of a declared sampler renamed.
  const std::string spacedVertex =
      "#version 330\n\n  in vec3 p;\n\tout vec2 uv;\nin_x = 1;\nvec3 inout;\n";
  EXPECT_EQ(sre::Shader::translateToGLSLES(spacedVertex, true, 100),
            "#version 100\nattribute vec3 p;\nvarying vec2 uv;\nin_x = 1;\nvec3 inout;\n");

  const std::string spacedFragment =
      "#version 330\nout vec4 fragColor;\nuniform  sampler2D\ttex ;\n"
      "uniform samplerCube cube;// sky\nin vec2 uv;\nvoid main() {\n"
      "  vec4 fragColor2 = my_fragColor;\n"
      "  fragColor = texture (  tex ,uv) + texture(cube, vec3(uv, 1.0)) + texture(other, uv);\n}\n";
  // The sampler's declared type picks the call: tex gives texture2D and cube gives textureCube,
  // while other is not declared and keeps texture. fragColor2 and my_fragColor only contain the
  // output's name and stay as they are.
  EXPECT_EQ(sre::Shader::translateToGLSLES(spacedFragment, false, 100),
            "#version 100" + precision +
                "\n// out vec4 gl_FragColor;\nuniform  sampler2D\ttex ;\n"
                "uniform samplerCube cube;// sky\nvarying vec2 uv;\nvoid main() {\n"
                "  vec4 fragColor2 = my_fragColor;\n"
                "  gl_FragColor = texture2D(tex,uv) + textureCube(cube, vec3(uv, 1.0)) + "
                "texture(other, uv);\n}\n");
}

TEST_F(ShaderText, SpecializationConstantsOfAText) {
  std::set<std::string> names;
  // Calls add to the same set, and a name met twice is held once. S_lower gives nothing, as no
  // capital, digit or underscore follows its S_.
  sre::collectSpecializationConstants("#ifdef S_B\n#if defined(S_A) && defined(S_B)\nS_lower", names);
  sre::collectSpecializationConstants("#ifdef S_C_2\n", names);
  EXPECT_EQ(names, (std::set<std::string>{"S_A", "S_B", "S_C_2"}));
  // Inside longer words too, the longest run of capitals, digits and underscores.
  names.clear();
  // ABS_X gives S_X and xS_1y gives S_1, while S_S_A is taken as one name and not as two.
  sre::collectSpecializationConstants("ABS_X S_lower S_S_A S__ xS_1y", names);
  EXPECT_EQ(names, (std::set<std::string>{"S_X", "S_S_A", "S__", "S_1"}));
}

// Names in the working directory that are not regular files: the loader keeps the built-in
// text, without blocking on a pipe and without throwing on a folder.
TEST_F(ShaderText, OnlyARegularFileReplacesABuiltInText) {
  // The loader looks up names in the working directory, so the test moves to a folder of its own.
  // The directory belongs to the whole process and has to be put back at the end.
  const std::filesystem::path before = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "orvik-resource.XXXXXX").string();
  // mkdtemp writes the name it chose into the string itself, so pattern is the real folder from
  // here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::current_path(pattern);
  // A pipe read in the old way waits for a writer for good: end the run instead.
  alarm(60);
  // Each case makes something named first_incl.glsl and gives the text the loader must then
  // return. An empty regular file still counts, so it yields an empty text and not the built-in
  // one.
  const struct {
    const char* what;
    std::function<void()> make;
    std::string text;
  } cases[] = {
      {"a folder", [] { std::filesystem::create_directory("first_incl.glsl"); }, "float first;"},
      {"a pipe", [] { ASSERT_EQ(mkfifo("first_incl.glsl", 0600), 0); }, "float first;"},
      {"a link to nothing",
       [] { std::filesystem::create_symlink("missing", "first_incl.glsl"); }, "float first;"},
      {"a regular file", [] { std::ofstream("first_incl.glsl") << "float onDisk;"; },
       "float onDisk;"},
      {"a link to a regular file",
       [] {
         std::ofstream("target") << "float linked;";
         std::filesystem::create_symlink("target", "first_incl.glsl");
       },
       "float linked;"},
      {"an empty regular file", [] { std::ofstream("first_incl.glsl"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a link leaves its target in place, so target is removed separately.
    std::filesystem::remove_all("first_incl.glsl");
    std::filesystem::remove("target");
    c.make();
    std::string text;
    EXPECT_NO_THROW(text = sre::loadResourceText("first_incl.glsl"));
    EXPECT_EQ(text, c.text);
  }
  // Without this the pending alarm would end the process during a later test.
  alarm(0);
  std::filesystem::current_path(before);
  std::filesystem::remove_all(pattern);
}

}  // namespace
