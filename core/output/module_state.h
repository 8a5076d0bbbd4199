// The private state of the output modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"

namespace core {

// device.cpp
namespace detail::device {
inline constexpr DvState kInitial = {-1, -1, -1, -1, -1, 14, {3, 1, 2, 4, 5, 6, 7, 8, 9, 10},
                              -1, {0, 0}, 0, 0, DEVMAX, DEVMAX, 0};
}  // namespace detail::device

// pens.cpp
namespace detail::pens {
PlotCom plotComInitial();
}  // namespace detail::pens

// plotwin.cpp
namespace detail::plotwin {
inline constexpr std::int32_t kBlank4 = 0x20202020;  // four blanks packed

inline constexpr GridWin kGridWinInitial = {{kBlank4, kBlank4, kBlank4, kBlank4},
                                     -200.0f, -200.0f, 200.0f, 200.0f,
                                     0.0f, 0.0f,
                                     20, 0,
                                     0.0f};
GridDef gridDefInitial();
// Written by PLSAVEWIN; read by PLRESTWIN.
extern float g_saved[4];
}  // namespace detail::plotwin

// sectdata.cpp
namespace detail::sectdata {
constexpr SectData initial() {
  SectData s{};
  sectDefaults(s);
  return s;
}
}  // namespace detail::sectdata

}  // namespace core
