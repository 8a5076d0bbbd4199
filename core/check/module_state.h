// The private state of the check modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/arel/aquitard.h"
#include "core/arel/arel.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/elements/droot.h"

namespace core {

// archeck.cpp
namespace detail::archeck {
// The check's values and the report's filter, kept for the whole run.
struct ArCheckState {
  KindRange range{ARK_GIVEN, 1, 1, false, 0};
  std::int32_t box = 0;
  bool all = true;  // the report covers every element
  int filterLayer = 0, filterKind = 0, filterBoundary = 0, filterFirst = 0, filterLast = 0;
};
// Written and read by the area-element check alone.
extern ArCheckState g;
}  // namespace detail::archeck

// atcheck.cpp
namespace detail::atcheck {
// The check's values, kept for the whole run.
struct AtCheckState {
  int selector = 2;  // 1 top, 2 bottom
  KindRange range{ATK_RRES, 1, 1, false, 0};
  bool outside = false;  // OUTS: computed values from the point's own polygon alone
  bool filtered = false;
  int filterLayer = 0, filterKind = 0, filterBoundary = 0, filterFirst = 0, filterLast = 0;
};
// Written and read by the aquitard check alone.
extern AtCheckState g;
}  // namespace detail::atcheck

// bncheck.cpp
namespace detail::bncheck {
// The last range asked for, kept for the whole run.
struct BnCheckState {
  std::int32_t first = 1;
  std::int32_t last = 1;
};
// Written and read by the polygon check alone.
extern BnCheckState g;
}  // namespace detail::bncheck

// dbcheck.cpp
namespace detail::dbcheck {
// Range, TEST values and the report's filter, kept for the whole run.
struct DbCheckState {
  bool set = false;
  int first = 0, last = 0;  // element numbers within the layer
  std::int32_t testIndex = 0;
  double testValue = 0.0;
  bool filtered = false;
  int filterLayer = 0, filterFirst = 0, filterLast = 0;
};
// Written and read by the doublet check alone.
extern DbCheckState g;
}  // namespace detail::dbcheck

// drcheck.cpp
namespace detail::drcheck {
// The range (a kind and element addresses) and the report's filter, kept for the whole run.
struct DrCheckState {
  int kind = DRCRACK;
  int first = 1, last = 1;  // addresses
  bool set = false;
  bool filtered = false;
  int filterLayer = 0, filterKind = 0, filterFirst = 0, filterLast = 0;
};
// Written and read by the double-root check alone.
extern DrCheckState g;
}  // namespace detail::drcheck

// lscheck.cpp
namespace detail::lscheck {
// The range and the restriction of the control table, kept for the whole run.
struct LsCheckState {
  KindRange range;
  KindRange restriction;
  int restrictionLayer = 1;
  bool restricted = false;
};
// Written and read by the line-sink check alone.
extern LsCheckState g;
}  // namespace detail::lscheck

// sbcheck.cpp
namespace detail::sbcheck {
// Range of CENT and BOX's point, kept for the whole run.
struct SbCheckState {
  int first = 1;
  int last = 1;
  bool set = false;
  float point[2] = {0.0f, 0.0f};
};
// Written and read by the superblock check alone.
extern SbCheckState g;
}  // namespace detail::sbcheck

// vdcheck.cpp
namespace detail::vdcheck {
// The check's values, kept for the whole run.
struct VdCheckState {
  std::int32_t first = 1, last = 1;
  bool set = false;
  double x = 0.0, y = 0.0, z = 0.0;  // the point of POTH, HTPO and SDIS
  double potential = 0.0, head = 0.0;
};
// Written and read by the density check alone.
extern VdCheckState g;
}  // namespace detail::vdcheck

// wacheck.cpp
namespace detail::wacheck {
// Search tolerance, search point and running leakage, kept for the whole run.
struct WaCheckState {
  double tolerance = 0.1;
  double point[2] = {0.0, 0.0};
  double leakage = 0.0;
};
// Written and read by the well-area check alone.
extern WaCheckState g;
}  // namespace detail::wacheck

// wlcheck.cpp
namespace detail::wlcheck {
using keywords::wlcheck::Kind;  // GIVEN, HEAD, TIME, MULTI: the codes of RANG's kind table
using enum keywords::wlcheck::Kind;
// The range and the restriction of the control table, kept for the whole run.
struct WlCheckState {
  KindRange range{GIVEN, 1, 0, false, 0};
  KindRange restriction;  // kind, first, last of the restricted control table
  int restrictionLayer = 1;
  bool restricted = false;
};
// Written and read by the well check alone.
extern WlCheckState g;
}  // namespace detail::wlcheck

// wmcheck.cpp
namespace detail::wmcheck {
// Boundary choice, range, probe point and test step, kept for the whole run.
struct WmCheckState {
  int boundary = 1;  // 1 upper, 2 lower boundary of the check layer
  std::string word = "Top";
  int first = 1, last = 1;
  bool set = false;
  cfloat probe{0.0f, 0.0f};
  float delta = 0.0f;
};
// Written and read by the Bessel-well check alone.
extern WmCheckState g;
}  // namespace detail::wmcheck

// check.cpp
namespace detail::check {
// The module's values, kept for the whole run.
struct CheckInputState {
  int layer = 1;
  std::string_view bword = "Top";
  int selector = 1;                  // 1 top, 2 bottom of the check layer
  float point[2] = {0.0f, 0.0f};
  double dpoint[2] = {0.0, 0.0};
  double dz = 0.0;
  float meas = 0.0f;
  double fwMeas = 0.0, fwDiff = 0.0;
  float seg1[2] = {0.0f, 0.0f};
  float seg2[2] = {0.0f, 0.0f};
  float delta = 0.0f;
  bool numeric = false;              // raised by the first DISC with a nonzero delta
  int previous = 0;                  // code of the previous pass's command
};
// Written and read by the CHECK module alone.
extern CheckInputState g;
}  // namespace detail::check

// cucheckmod.cpp
namespace detail::cucheckmod {
// What the check keeps for the whole run besides the selection in CUSTATE.
struct CuCheckState {
  bool rangeSet = false;
  std::int32_t node = 0, element = 0, order = 0;
  double value = 0.0;
};
// Written and read by the curvilinear check alone.
extern CuCheckState g;
}  // namespace detail::cucheckmod

// cucheck.cpp
namespace detail::cucheck {
// Written by CUCHECKCONTROL; read by the curvilinear check's report.
extern bool g_restricted;
}  // namespace detail::cucheck

// strcheck.cpp
namespace detail::strcheck {
// Written and read by the string check alone.
extern bool g_set;
}  // namespace detail::strcheck

// trcheck.cpp
namespace detail::trcheck {
// Written and read by the trace check alone (with g_y, g_z).
extern float g_x;
extern float g_y;
extern float g_z;
}  // namespace detail::trcheck

}  // namespace core
