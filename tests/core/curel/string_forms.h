// Curvilinear strings typed in another form (another direction, another first node): the lines
// that type one and that give it a condition and solve.
#pragma once

#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/numerics/cmap.h"

namespace stringforms {

inline std::string cuXY(const core::cdouble& z) {
  return std::to_string(z.real()) + " " + std::to_string(z.imag());
}

// CU lines of curved segments given as start, arc point and end (the start on the first only).
inline void appendCuSegments(std::vector<std::string>& lines,
                             const std::vector<std::vector<core::cdouble>>& segs) {
  for (std::size_t k = 0; k < segs.size(); ++k) {
    lines.push_back("CU");
    if (k == 0) lines.push_back(cuXY(segs[k][0]));
    lines.push_back(cuXY(segs[k][1]));
    lines.push_back(cuXY(segs[k][2]));
  }
}

// Lines that reset SD/CUREL, give string key (none for an empty key) the condition command with
// its values at point start, and solve.
inline std::vector<std::string> cuSolveLines(const std::string& key, const std::string& command,
                                             const std::string& values, const core::cdouble& start) {
  std::vector<std::string> lines = {"CURE", "RESE", "YES", "LAYE 1"};
  if (!key.empty())
    lines.insert(lines.end(), {"STRI " + key, command, "boundary condition",
                               cuXY(start) + " " + values, "return"});
  lines.insert(lines.end(), {"RETU", "SOLV"});
  return lines;
}

// The heads of layer 1 at the points.
template <std::size_t N>
std::vector<double> headsAt(const core::cdouble (&points)[N]) {
  std::vector<double> h;
  for (const core::cdouble& z : points) h.push_back(core::SPHEADD(1, z));
  return h;
}

}  // namespace stringforms
