// The private state of the trace modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/numerics/cmap.h"
#include "core/trace/trbuffers.h"

namespace core {

// trinput_menus.cpp
namespace detail::trmenus {
// Kept between calls of the menus.
struct MenuKeep {
  float markInterval = 0.0f;  // last marker interval entered
  bool boundaryMode = false;  // TRANSPORT: boundary selected instead of layer
  int boundary = 1;
  float conc = 0.0f;  // last concentration and decay coefficient entered
  float decay = 0.0f;
};
// Written and read by the TRACE settings menus alone.
extern MenuKeep KEEP;
// Written and read by the TRANSPORT menu alone.
extern int transportLayer;
}  // namespace detail::trmenus

// trbuffers.cpp
namespace detail::trbuffers {
// Written by TRFILL and the buffer fills; read by trFillGeneration.
extern std::uint32_t generation;
}  // namespace detail::trbuffers

// trmoves.cpp
namespace detail::trmoves {
// One-entry caches: the arguments, the element count and the fill they were computed on.
struct FinderCache {
  bool valid = false;
  double args[7] = {};
  int count = 0;
  std::uint32_t fill = 0;
  LOGICAL result = LFALSE;
  int number = 0;
  LOGICAL stop = LFALSE;

  bool answer(const double* a, int n, int count_, int& num, LOGICAL& s, LOGICAL& r) const {
    if (!hit(a, n, count_)) return false;
    num = number;
    s = stop;
    r = result;
    return true;
  }
  bool hit(const double* a, int n, int count_) const {
    if (!valid || count != count_ || fill != trFillGeneration()) return false;
    for (int k = 0; k < n; ++k)
      if (std::memcmp(&args[k], &a[k], sizeof(double)) != 0) return false;
    return true;
  }
  LOGICAL store(const double* a, int n, int count_, LOGICAL r, int num, LOGICAL s) {
    valid = true;
    std::copy(a, a + n, args);
    count = count_;
    fill = trFillGeneration();
    result = r;
    number = num;
    stop = s;
    return r;
  }
};

struct LocalCache {
  bool valid = false;
  double x = 0, y = 0;
  int i = 0;
  std::uint32_t fill = 0;
  cfloat Z;
};
// Written and read by LFTRPOINTNEAR alone.
extern FinderCache pointCache;
// Written and read by LFTRLINENEAR alone.
extern FinderCache lineCache;
// Written and read by LFTRCUNEAR alone.
extern FinderCache curveCache;
// Written and read by TRCULOCAL alone.
extern LocalCache localCache;
// The point, the layer trLayer found there and the model it was found in (none at first).
struct LayerCache {
  double x = std::numeric_limits<double>::quiet_NaN(), y = 0, z = 0;
  int layer = 0;
  std::uint64_t stamp = 0;
};
// Written and read by trLayer alone.
extern LayerCache layerCache;
}  // namespace detail::trmoves

// trstep.cpp
namespace detail::trstep {
// What TRSTEP carries from one step of a pathline to the next.
struct StepState {
  float DIST0 = 0.0f, TIME0 = 0.0f, CONC0 = 0.0f;
  double h = 0.0;      // length of the last step made
  int lastCode = 0;
};
// Written and read by TRSTEP alone.
extern StepState g_step;
}  // namespace detail::trstep

// trpath.cpp
namespace detail::trpath {
// What the tracer keeps between points and between pathlines.
struct PathState {
  double savedTime = 0.0, savedPrevious = 0.0;  // model time and its saved value before a call
  double x = 0, y = 0, z = 0;                            // previous point
  float S = 0, TIME = 0, CONC = 0;
  float P[2] = {0, 0};                                    // its plot point
  int layer = 0;
  double markBase = 0.0;       // time or concentration at the start of the pathline
  long long markCount = 0;     // markers passed: the next lies markCount + 1 intervals on
  int marksDrawn = 0;          // markers drawn on this pathline
  float dir[2] = {0.0f, 1.0f};  // unit normal of the last marker
};
// Written and read by the pathline tracer (trpath.cpp) alone.
extern PathState g_path;
}  // namespace detail::trpath

}  // namespace core
