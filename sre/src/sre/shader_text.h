// The text passes a stage source goes through before compiling, as plain functions of their
// inputs. shaderKind is the OpenGL stage enum (GL_VERTEX_SHADER ...).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sre {

struct GraphicsInfo;

// Expands each `#pragma include "NAME"` line with the loader's text between #line directives
// (10001 for the first file, 20001 for the second ...); a name without text stays and adds
// "0:LINE cannot find include file NAME##KIND" to errors. A source without the exact text
// "#pragma include" comes back unchanged.
std::string processIncludes(const std::string& source, std::vector<std::string>& errors,
                            unsigned int shaderKind);

// The SI_ and S_ define block, after the last #version or #extension line (or in front).
std::string insertDefineBlock(const std::string& source,
                              const std::map<std::string, std::string>& constants,
                              unsigned int shaderKind, int maxSceneLights, const GraphicsInfo& info);

// Adds every S_ name the text mentions to names.
void collectSpecializationConstants(const std::string& text, std::set<std::string>& names);

}  // namespace sre
