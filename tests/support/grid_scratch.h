// The core's scratch copy of its grid, for tests of routines that borrow the grid's memory and
// must read the grid back from that file.
#pragma once

#include <cstddef>
#include <vector>

#include "core/output/plotwin.h"
#include "core/shell/entry.h"

namespace aem {

// A small grid of known values saved to the scratch file, then overwritten in memory; returns
// the saved values.
inline std::vector<float> scratchGrid() {
  core::GRIDWIN.NX = 4;
  core::GRIDWIN.NY = 4;
  std::vector<float> saved(16);
  for (std::size_t i = 0; i < saved.size(); ++i) core::GRIDVALUES[i] = saved[i] = 1.5f + i;
  core::WRITEGRIDSCRATCH();
  for (std::size_t i = 0; i < saved.size(); ++i) core::GRIDVALUES[i] = -7.0f;
  return saved;
}

// The first n grid values in memory.
inline std::vector<float> gridNow(std::size_t n) {
  return {core::GRIDVALUES, core::GRIDVALUES + n};
}

}  // namespace aem
