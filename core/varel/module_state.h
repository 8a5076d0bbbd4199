// The private state of the varel modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/arel/atinterp.h"
#include "core/elements/superposition.h"
#include "core/numerics/chebyshev.h"
#include "core/numerics/cmap.h"
#include "core/numerics/dilog.h"
#include "core/numerics/rootcheb.h"
#include "core/shell/binrec.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mldisch.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlinput.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/mlzm.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <new>
#include <string>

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
extern Examine g_exam;
}  // namespace detail::mlcontrib

// mlgenerate.cpp
namespace detail::mlgenerate {
extern bool g_dilogMark;
extern bool g_valid;
}  // namespace detail::mlgenerate

// mladdentry.cpp
namespace detail::mladdentry {
extern bool g_firstCall;
}  // namespace detail::mladdentry

}  // namespace core
