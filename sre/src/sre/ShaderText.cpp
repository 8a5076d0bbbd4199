/*
 * Rewrites GLSL text before it is compiled, using small scans over plain strings and no real
 * parser. It expands includes, places a block of defines after the version and extension lines,
 * gathers the S_ constants a text mentions, and converts desktop GLSL to GLSL ES. The conversion
 * rests on one pattern: a matcher is tried at a position and returns the end of its match or npos,
 * and replaceEach() copies what lies between matches. Line directives go in with the added text so
 * that compiler messages can be related to the source.
 */
#include <GL/glew.h>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "shader_text.h"
#include "sre/Log.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"

namespace sre {

namespace {

// Small scans over shader text. Spaces are " \t\n\v\f\r", word characters ASCII letters,
// digits and '_'.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Gives s.size() when only spaces remain, so callers check the bound before they read a character.
size_t skipSpace(std::string_view s, size_t i) {
  while (i < s.size() && isSpace(s[i])) ++i;
  return i;
}

size_t skipWord(std::string_view s, size_t i) {
  while (i < s.size() && isWord(s[i])) ++i;
  return i;
}

bool hasAt(std::string_view s, size_t i, std::string_view text) {
  // The bound is checked first because substr() throws for a position past the end. A text cut
  // short by the end simply compares unequal.
  return i <= s.size() && s.substr(i, text.size()) == text;
}

bool charAt(std::string_view s, size_t i, char c) { return i < s.size() && s[i] == c; }

// End of the match that match(text, i) finds at i, or npos.
constexpr size_t kNoMatch = std::string::npos;

// Replaces, left to right, each match that starts where the previous one ended or later.
template <class Match>
std::string replaceEach(const std::string& text, const std::string& by, Match match) {
  std::string out;
  size_t copied = 0;
  size_t i = 0;
  // A matcher must return an end beyond i, or this loop would not advance.
  while (i < text.size()) {
    const size_t end = match(text, i);
    if (end == kNoMatch) {
      ++i;
      continue;
    }
    // Copies the stretch since the last match: with matches at 4 to 7 and 10 to 13, the second one
    // first copies 7 to 10.
    out.append(text, copied, i - copied);
    out += by;
    i = copied = end;
  }
  out.append(text, copied);
  return out;
}

// A line break, any spaces (line breaks too), then the whole word `word`.
auto qualifierLine(std::string_view word) {
  // The matcher keeps only a view, so the characters of word must outlive it; the callers pass
  // string literals.
  return [word](std::string_view s, size_t i) {
    // Starting at a line break keeps words in the middle of a line from matching. The indentation
    // belongs to the match, so "\n  out vec3 n" replaced by "\nvarying" becomes "\nvarying vec3
    // n".
    if (s[i] != '\n') return kNoMatch;
    const size_t j = skipSpace(s, i + 1);
    if (!hasAt(s, j, word)) return kNoMatch;
    const size_t end = j + word.size();
    // A word character right behind means a longer word: "out vec4" matches, "outer" does not.
    return end < s.size() && isWord(s[end]) ? kNoMatch : end;
  };
}

// The whole word `word`.
auto wholeWord(std::string_view word) {
  return [word](std::string_view s, size_t i) {
    // Both sides are checked: "fragColor.rgb" matches, "myfragColor" and "fragColor2" do not.
    if (!hasAt(s, i, word) || (i > 0 && isWord(s[i - 1]))) return kNoMatch;
    const size_t end = i + word.size();
    return end < s.size() && isWord(s[end]) ? kNoMatch : end;
  };
}

// The first `#pragma include "NAME"` of a line (spaces of any length between the parts): true
// with NAME.
bool findInclude(std::string_view line, std::string& name) {
  for (size_t at = line.find("#pragma"); at != std::string_view::npos;
       at = line.find("#pragma", at + 1)) {
    size_t j = at + 7;
    if (j >= line.size() || !isSpace(line[j])) continue;
    j = skipSpace(line, j);
    if (!hasAt(line, j, "include")) continue;
    j += 7;
    if (j >= line.size() || !isSpace(line[j])) continue;
    j = skipSpace(line, j);
    if (!charAt(line, j, '"')) continue;
    const size_t close = line.find('"', j + 1);
    if (close == std::string_view::npos) continue;
    name = std::string(line.substr(j + 1, close - j - 1));
    return true;
  }
  return false;
}

// The first `uniform samplerSUFFIX NAME;` of a line: true with SUFFIX and NAME (either may be
// empty).
bool findSampler(std::string_view line, std::string& suffix, std::string& name) {
  for (size_t at = line.find("uniform"); at != std::string_view::npos;
       at = line.find("uniform", at + 1)) {
    size_t j = at + 7;
    if (j >= line.size() || !isSpace(line[j])) continue;
    j = skipSpace(line, j);
    if (!hasAt(line, j, "sampler")) continue;
    // In "uniform sampler2D tex;" the suffix is "2D" and the name "tex".
    const size_t suffixAt = j + 7;
    j = skipWord(line, suffixAt);
    const size_t suffixEnd = j;
    if (j >= line.size() || !isSpace(line[j])) continue;
    const size_t nameAt = skipSpace(line, j);
    const size_t nameEnd = skipWord(line, nameAt);
    // The name must be followed by the semicolon, so an array such as "tex[4]" is not reported.
    if (!charAt(line, skipSpace(line, nameEnd), ';')) continue;
    suffix = std::string(line.substr(suffixAt, suffixEnd - suffixAt));
    name = std::string(line.substr(nameAt, nameEnd - nameAt));
    return true;
  }
  return false;
}

}  // namespace

// Puts the text of the named resource in place of each include line. That text goes in as it is,
// and includes inside it are not expanded. When a resource gives no text, the line stays and an
// error is added, but the scan goes on, so one pass reports several missing files.
std::string processIncludes(const std::string& source, std::vector<std::string>& errors,
                            unsigned int shaderKind) {
  if (source.find("#pragma include") == std::string::npos) return source;
  std::string out;
  int includes = 0;
  int lineNumber = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    // The line break is cut off here and added again on output, so a last line without one gains
    // it.
    std::string line = source.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? source.size() : end + 1;
    ++lineNumber;
    std::string name;
    if (!findInclude(line, name)) {
      out += line + "\n";
      continue;
    }
    std::string text = loadResourceText(name);
    if (text.empty()) {
      errors.push_back("0:" + std::to_string(lineNumber) + " cannot find include file " + name +
                       "##" + std::to_string(shaderKind));
      out += line + "\n";
      continue;
    }
    // Each include that was found gets its own range of line numbers, the first from 10001 and the
    // second from 20001, so the number in a compiler message shows which text it belongs to.
    out += "#line " + std::to_string(10000 * includes + 10001) + "\n" + text + "\n";
    // Returns from the include's range to the numbering of the outer source.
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
    // The block is still built, only without a stage define.
    default: SRE_LOG_WARNING("Unknown shader type"); break;
  }
  for (const auto& [key, value] : constants) block += "#define " + key + " " + value + "\n";
  if (info.framebufferSRGB) block += "#define SI_FRAMEBUFFER_SRGB 1\n";
  if (info.texSamplerSRGB) block += "#define SI_TEX_SAMPLER_SRGB 1\n";
  if (info.fboDepthAttachment) block += "#define SI_FBO_DEPTH_ATTACHMENT 1\n";

  // GLSL allows only comments and white space before #version, so the block cannot simply go on
  // top. Searching from the end places it after the last of these directives.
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

// Adds to names without clearing it, so several texts can share one set. "#ifdef S_TWO_SIDED" adds
// S_TWO_SIDED, while "S_x" adds nothing.
void collectSpecializationConstants(const std::string& text, std::set<std::string>& names) {
  // "S_" and the longest run of capitals, digits and '_' after it (at least one).
  const auto constantChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  size_t at = text.find("S_");
  while (at != std::string::npos) {
    size_t end = at + 2;
    while (end < text.size() && constantChar(text[end])) ++end;
    if (end == at + 2) {
      at = text.find("S_", at + 1);
      continue;
    }
    names.insert(text.substr(at, end - at));
    at = text.find("S_", end);
  }
}

std::string Shader::translateToGLSLES(std::string source, bool vertexShader, int version) {
  // 300 gives "#version 300 es" and 100 gives "#version 100", since GLSL ES 1.00 takes no suffix.
  std::string versionLine = "#version " + std::to_string(version) + (version > 100 ? " es" : "");
  size_t at = source.find("#version 330");
  if (at != std::string::npos) source.replace(at, 12, versionLine);

  if (!vertexShader) {
    size_t insertAt = std::string::npos;
    // GLSL ES fragment shaders have no default precision for float, so one must be declared before
    // the first use. It goes behind the last #extension line, because extensions have to be named
    // before ordinary code.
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
    // Inserted in front of the break that ends the directive's line, which is why the text begins
    // with a line break and ends without one.
    source.insert(insertAt, precision);
  }

  // GLSL ES 1.00 has neither in and out for globals nor a texture() function for all sampler
  // types, so the older forms are put in.
  if (version == 100) {
    if (vertexShader) {
      source = replaceEach(source, "\nvarying", qualifierLine("out"));
      source = replaceEach(source, "\nattribute", qualifierLine("in"));
    } else {
      // On a line of its own, "out vec4 fragColor;" first becomes "out vec4 gl_FragColor;" and is
      // then commented out, because gl_FragColor is built in and may not be declared.
      source = replaceEach(source, "gl_FragColor", wholeWord("fragColor"));
      source = replaceEach(source, "\n// out", qualifierLine("out"));
      source = replaceEach(source, "\nvarying", qualifierLine("in"));
    }
    std::map<std::string, std::string> samplers;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
      std::string suffix;
      std::string name;
      // Kept by name, because a texture() call shows only the sampler's name and not its type.
      if (findSampler(line, suffix, name)) samplers[name] = suffix;
    }
    // "texture", spaces, "(", spaces, the name, spaces, ",".
    for (const auto& [name, suffix] : samplers) {
      const auto call = [&name](std::string_view s, size_t i) {
        if (!hasAt(s, i, "texture")) return kNoMatch;
        size_t j = skipSpace(s, i + 7);
        if (!charAt(s, j, '(')) return kNoMatch;
        j = skipSpace(s, j + 1);
        if (!hasAt(s, j, name)) return kNoMatch;
        j = skipSpace(s, j + name.size());
        return charAt(s, j, ',') ? j + 1 : kNoMatch;
      };
      // With "uniform sampler2D tex;" the call "texture( tex , uv)" becomes "texture2D(tex, uv)".
      // The match runs through the comma, so the spaces before it disappear.
      source = replaceEach(source, "texture" + suffix + "(" + name + ",", call);
    }
  }
  return source;
}

}  // namespace sre
