#include "gui/store/ProjectLine.h"

#include <cmath>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/bridge/OrvikConsole.h"

namespace aem {

namespace {
// Written by QuietProjectLines; read by WriteProjectLine.
int g_quietDepth = 0;
}  // namespace

QuietProjectLines::QuietProjectLines() { ++g_quietDepth; }
QuietProjectLines::~QuietProjectLines() { --g_quietDepth; }

void WriteProjectLine(std::FILE* file, std::initializer_list<core::LinePart> parts) {
  // A value that came from the core's single-precision tables is written in the shortest form
  // of that float: the core reads it back to the same float, and the GUI then to the same
  // double.
  std::vector<core::LinePart> line_parts(parts);
  for (core::LinePart& part : line_parts) {
    if (part.kind != core::LinePart::Kind::Double || !std::isfinite(part.value)) continue;
    const float single = static_cast<float>(part.value);
    if (static_cast<double>(single) == part.value) part = core::LinePart(single);
  }
  int digits = 0;
  const std::string line = core::fmtLine(line_parts, digits);
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
  if (digits == 0 || g_quietDepth > 0 || app().console == nullptr) return;
  std::string warning = "Warning: a project line passed " + std::to_string(core::LINECOLUMNS) +
                        " columns; its numbers were written with " + std::to_string(digits) +
                        " significant digits";
  if (static_cast<int>(line.size()) > core::LINECOLUMNS) warning += ", and it is still too long";
  warning += ": " + line;
  app().console->AddLine(warning);
}

}  // namespace aem
