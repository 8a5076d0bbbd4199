// The private state of the warel modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bninput.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/superposition.h"
#include "core/numerics/cmap.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/shell/binrec.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "core/warel/bessel.h"
#include "core/warel/wagenerate.h"
#include "core/warel/wainput.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"
#include "core/warel/wmdata.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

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
extern WmModule g_wm;
}  // namespace detail::wminput

// wastore.cpp
namespace detail::wastore {
WaSettings settingsAtStart();
void releaseArrays();
void fillSideArrays(WaSideStore& st, int ns);
// The side arrays' allocation, called through this pointer so that a test can make it fail.
using SideArrayFill = void (*)(WaSideStore& st, int ns);
extern SideArrayFill g_fillSideArrays;
}  // namespace detail::wastore

}  // namespace core
