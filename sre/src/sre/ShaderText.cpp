#include <GL/glew.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "shader_text.h"
#include "sre/Log.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"

namespace sre {

std::string processIncludes(const std::string& source, std::vector<std::string>& errors,
                            unsigned int shaderKind) {
  if (source.find("#pragma include") == std::string::npos) return source;
  static const std::regex include("#pragma\\s+include\\s+\"([^\"]*)\"", std::regex::ECMAScript);
  std::string out;
  int includes = 0;
  int lineNumber = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    std::string line = source.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? source.size() : end + 1;
    ++lineNumber;
    std::smatch match;
    if (!std::regex_search(line, match, include)) {
      out += line + "\n";
      continue;
    }
    std::string name = match[1].str();
    std::string text = loadResourceText(name);
    if (text.empty()) {
      errors.push_back("0:" + std::to_string(lineNumber) + " cannot find include file " + name +
                       "##" + std::to_string(shaderKind));
      out += line + "\n";
      continue;
    }
    out += "#line " + std::to_string(10000 * includes + 10001) + "\n" + text + "\n";
    out += "#line " + std::to_string(lineNumber) + "\n";
    ++includes;
  }
  return out;
}

std::string insertDefineBlock(const std::string& source,
                              const std::map<std::string, std::string>& constants,
                              unsigned int shaderKind, int maxSceneLights, const GraphicsInfo& info) {
  std::string block = "#define SI_LIGHTS " + std::to_string(maxSceneLights) + "\n";
  switch (shaderKind) {
    case GL_VERTEX_SHADER: block += "#define SI_VERTEX 1\n"; break;
    case GL_FRAGMENT_SHADER: block += "#define SI_FRAGMENT 1\n"; break;
    case GL_GEOMETRY_SHADER: block += "#define SI_GEOMETRY 1\n"; break;
    case GL_TESS_CONTROL_SHADER: block += "#define SI_TESS_CTRL 1\n"; break;
    case GL_TESS_EVALUATION_SHADER: block += "#define SI_TESS_EVAL 1\n"; break;
    default: SRE_LOG_WARNING("Unknown shader type"); break;
  }
  for (const auto& [key, value] : constants) block += "#define " + key + " " + value + "\n";
  if (info.framebufferSRGB) block += "#define SI_FRAMEBUFFER_SRGB 1\n";
  if (info.texSamplerSRGB) block += "#define SI_TEX_SAMPLER_SRGB 1\n";
  if (info.fboDepthAttachment) block += "#define SI_FBO_DEPTH_ATTACHMENT 1\n";

  size_t version = source.rfind("#version");
  size_t extension = source.rfind("#extension");
  size_t directive = std::string::npos;
  if (version != std::string::npos) directive = version;
  if (extension != std::string::npos && (directive == std::string::npos || extension > directive)) {
    directive = extension;
  }
  if (directive == std::string::npos) return block + "#line 1\n" + source;
  std::string text = source;
  size_t lineEnd = text.find('\n', directive);
  // A directive on the last line without a newline gets one, so the block still follows it.
  if (lineEnd == std::string::npos) {
    text += '\n';
    lineEnd = text.size() - 1;
  }
  size_t c = static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineEnd), '\n'));
  block += "#line " + std::to_string(c + 1) + "\n";
  return text.substr(0, lineEnd + 1) + block + text.substr(lineEnd + 1);
}

void collectSpecializationConstants(const std::string& text, std::set<std::string>& names) {
  static const std::regex constant("(S_[A-Z_0-9]+)", std::regex::ECMAScript);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator();
       ++it) {
    names.insert((*it)[1].str());
  }
}

std::string Shader::translateToGLSLES(std::string source, bool vertexShader, int version) {
  std::string versionLine = "#version " + std::to_string(version) + (version > 100 ? " es" : "");
  size_t at = source.find("#version 330");
  if (at != std::string::npos) source.replace(at, 12, versionLine);

  if (!vertexShader) {
    size_t insertAt = std::string::npos;
    size_t extension = source.rfind("#extension");
    if (extension != std::string::npos) {
      insertAt = source.find('\n', extension);
    } else {
      insertAt = source.find('\n');
    }
    const std::string precision =
        "\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\nprecision highp int;\n#else\n"
        "precision mediump float;\nprecision mediump int;\n#endif\n#line 2";
    if (insertAt == std::string::npos) {
      SRE_LOG_ERROR("insertPrecisionPos invalid");
      insertAt = 0;
    }
    source.insert(insertAt, precision);
  }

  if (version == 100) {
    if (vertexShader) {
      source = std::regex_replace(source, std::regex("\\n\\s*out\\b"), "\nvarying");
      source = std::regex_replace(source, std::regex("\\n\\s*in\\b"), "\nattribute");
    } else {
      source = std::regex_replace(source, std::regex("\\bfragColor\\b"), "gl_FragColor");
      source = std::regex_replace(source, std::regex("\\n\\s*out\\b"), "\n// out");
      source = std::regex_replace(source, std::regex("\\n\\s*in\\b"), "\nvarying");
    }
    std::map<std::string, std::string> samplers;
    static const std::regex sampler("\\s*uniform\\s+sampler([\\w]*)\\s+([\\w_]*)\\s*;.*");
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
      std::smatch match;
      if (std::regex_search(line, match, sampler)) samplers[match[2].str()] = match[1].str();
    }
    for (const auto& [name, suffix] : samplers) {
      source = std::regex_replace(source, std::regex("texture\\s*\\(\\s*" + name + "\\s*,"),
                                  "texture" + suffix + "(" + name + ",");
    }
  }
  return source;
}

}  // namespace sre
