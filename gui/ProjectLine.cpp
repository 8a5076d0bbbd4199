/*
 * Writes one line of a project file and warns in the console when its numbers had to be shortened.
 */
#include "gui/ProjectLine.h"

#include <string>

#include "gui/AppContext.h"
#include "gui/OrvikConsole.h"

namespace aem {

void WriteProjectLine(std::FILE* file, std::initializer_list<core::LinePart> parts) {
  int digits = 0;
  const std::string line = core::fmtLine(parts, digits);
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
  // Zero digits means that nothing was shortened. The line is already in the file here, so a
  // missing console costs only the warning.
  if (digits == 0 || app().console == nullptr) return;
  std::string warning = "Warning: a project line passed " + std::to_string(core::LINECOLUMNS) +
                        " columns; its numbers were written with " + std::to_string(digits) +
                        " significant digits";
  if (static_cast<int>(line.size()) > core::LINECOLUMNS) warning += ", and it is still too long";
  warning += ": " + line;
  app().console->AddLine(warning);
}

}  // namespace aem
