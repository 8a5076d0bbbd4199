// The private state of the warel modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/warel/wastore.h"
#include "core/warel/wmdata.h"

namespace core {

// bessel.cpp
namespace detail::bessel {
WaKernel kernelAtStart();
}  // namespace detail::bessel

// wainput.cpp
namespace detail::wainput {
// Module state kept for the whole run.
struct WaModule {
  int polygon = 0;
  bool polygonSet = false;
  double resistance = 0.0;
};
// Written and read by the WELL-AREL command alone.
extern WaModule g_wa;
}  // namespace detail::wainput

// wmdata.cpp
namespace detail::wmdata {
void atStart(WmData& d);
}  // namespace detail::wmdata

// wminput.cpp
namespace detail::wminput {
// Holding values of the real parameters.
struct WmModule {
  float r0 = 0.0f, sing = 0.0f, far = 0.0f, lamb = 0.0f, dist = 0.0f;
};
// Written and read by the WELL-AREL Manual command alone.
extern WmModule g_wm;
}  // namespace detail::wminput

// wastore.cpp
namespace detail::wastore {
constexpr WaSettings settingsAtStart() {
  WaSettings s{};
  s.LRESAUTO = LTRUE;
  s.LWAMANUAL = LFALSE;
  s.NTNEAR = 10;
  s.NTFAR = 15;
  s.WAGENFACTOR = 3.0;
  s.NWAREL = 0;
  s.RFARSIDE = 2.5;
  s.WATOL = 1e-5;
  s.LWACHANGED = LTRUE;
  return s;
}
void releaseArrays();
void fillSideArrays(WaSideStore& st, int ns);
// The side arrays' allocation, called through this pointer so that a test can make it fail.
using SideArrayFill = void (*)(WaSideStore& st, int ns);
// Set only by tests; called by the side store's allocation.
extern SideArrayFill g_fillSideArrays;
}  // namespace detail::wastore

}  // namespace core
