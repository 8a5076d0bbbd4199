// The private state of the varel modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

namespace core {

// mlappr.cpp
namespace detail::mlappr {
void releaseAll(int& status);
}  // namespace detail::mlappr

// mlcontrib.cpp
namespace detail::mlcontrib {
struct Examine {
  int i = 0, k = 0;
  bool on = false;
};
// Written by MLSETEXAMINE; read by the given sums.
extern Examine g_exam;
}  // namespace detail::mlcontrib

// mlgenerate.cpp
namespace detail::mlgenerate {
// Written and read by MLGENERATE alone.
extern bool g_dilogMark;
// Written by MLGENERATE and mlInvalidateGeneration; read by mlGenerationValid.
extern bool g_valid;
}  // namespace detail::mlgenerate

// mladdentry.cpp
namespace detail::mladdentry {
// Written and read by MLADDENTRY alone.
extern bool g_firstCall;
}  // namespace detail::mladdentry

}  // namespace core
