// Lines of a project file: words and numbers joined by blanks, each number in the shortest form
// that reads back to the same value (core::fmtLine); a double that holds a float exactly is
// written as that float. A line that would pass the 80 columns the
// core reads is written with fewer digits, and the console says so, naming the line.
#pragma once

#include <cstdio>
#include <initializer_list>

#include "core/shell/format.h"

namespace aem {

// Writes the line and a line feed.
void WriteProjectLine(std::FILE* file, std::initializer_list<core::LinePart> parts);

// While one lives, a line written with fewer digits is not reported on the console (a project
// text made only to be compared).
class QuietProjectLines {
 public:
  QuietProjectLines();
  ~QuietProjectLines();
  QuietProjectLines(const QuietProjectLines&) = delete;
  QuietProjectLines& operator=(const QuietProjectLines&) = delete;
};

}  // namespace aem
