// Helpers of the check tests: console lines counted and read.
#pragma once

#include <string>
#include <vector>

// Lines that hold needle.
inline int countLines(const std::vector<std::string>& lines, const std::string& needle) {
  int n = 0;
  for (const std::string& l : lines)
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}
