// The private state of the aquifer modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"

namespace core {

// aqhead.cpp
namespace detail::aqhead {
// One-entry caches keyed on the model counter as well; stamp 0 never matches.
struct SatCache {
  int layer = 0;
  cfloat z{};
  float value = 0.0f;
  std::uint64_t stamp = 0;
};

struct FindCache {
  float x = 1e25f, y = 1e25f, z = 1e25f;
  int result = 0;
  std::uint64_t stamp = 0;
};
// Written and read by AQSATTHICKR4 alone.
extern SatCache g_satThick;
// Written and read by AQSATTOPR4 alone.
extern SatCache g_satTop;
// Written and read by AQFINDLAYER alone.
extern FindCache g_find;
}  // namespace detail::aqhead

// aqdata.cpp
namespace detail::aqdata {
// The inside cache: the last point, the model counter it holds for, and each property polygon's
// answer there, known where it was found in the point's pass.
struct InsideCache {
  cdouble z{1e15, 1e15};
  std::uint64_t stamp = 0;
  std::uint32_t pass = 1;
  std::uint32_t known[MAXAQPOLY + 1]{};
  bool answer[MAXAQPOLY + 1]{};
};
void startValues(AqData& a);
constexpr void startNonZero(AqData& a);
// Written and read by the property polygon's inside test (aqInsidePoly) alone.
extern InsideCache g_inside;
}  // namespace detail::aqdata

// aqinput.cpp
namespace detail::aqinput {
// State kept between calls of the module.
struct AqInputState {
  int layer = 1;                 // layer that the data commands address
  bool sysFlag = false;          // a system base was given; never cleared
  double sysBase = 0.0;
  double delta = 0.0;            // stored with each measured head entered afterwards
  std::int32_t snapshot = 0;     // AQPOLYCOUNT when the last property polygon was begun
  bool refused = false;          // within the section of a polygon refused at input
  // The polygon and layer a POLY command found no outline or overlap refusal for, and the
  // model counter then: its data lines need not ask again while the counter stays.
  int checkedPoly = 0, checkedLayer = 0;
  std::uint64_t checkedAt = 0;
};
// Written and read by the AQUIFER command alone.
extern AqInputState g_state;
}  // namespace detail::aqinput

// aqmhead.cpp
namespace detail::aqmhead {
void startValues(AqMheadData& m);
}  // namespace detail::aqmhead

// arcs.cpp
namespace detail::arcs {
struct CuChanged {
  LOGICAL flag = LFALSE;
  int count = 0;  // curvilinear element strings when the flag was last set
};
// Written by CUSETCHANGED; read by LFCUCHANGED.
extern CuChanged g_changed;
}  // namespace detail::arcs

// strings.cpp
namespace detail::strings {
// Written by the string store's creation and resets; read by STRADDSEGMENT.
extern bool g_refused;
}  // namespace detail::strings

}  // namespace core
