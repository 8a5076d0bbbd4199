// The wells the condition check looks beside: which wells bend the heads round them, and how near
// an element such a well bends its condition most. Read by the families' CONDITIONS members.
#pragma once

#include "core/elements/wells.h"

namespace core {

// A well that bends the head beside it: one of nonzero discharge or head.
inline bool wlBends(const WlData& w, int k) { return w.QW[k] != 0.0f || w.HW[k] != 0.0f; }

// A well within this many of an element's lengths (a line's length, an area's size) bends the
// element's condition most near the well: the check's scans take points there.
constexpr double kWellReach = 3.0;

}  // namespace core
