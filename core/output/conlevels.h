// Contour levels: the start level, increment and limit of the next contour plot, the PLOT
// dialogue that asks for them (also for the tracing module), the default rule that derives them
// from the grid's range, the adjustment of the start level into the range, the count of levels,
// and the GUI's entry that settles the levels and draws at once.
//
// Levels are single precision. An increment of 0 means one level; a negative increment a falling
// series from a high start down to a low limit.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

struct ConLevels {
  float LEVEL = 0.0f;         // start level; the running level during a plot
  float INCR = 0.0f;          // increment
  float LIMIT = 0.0f;         // limit
  LOGICAL LABORT = LFALSE;    // the coming PLCONTOUR draws nothing
  LOGICAL LDEFAULT = LFALSE;  // for the GUI's label: levels came from the default rule
  std::int32_t NREQUEST = 0;  // for the GUI's label: requested number of levels
};
// Written by the level dialogue and PLCONTOUR; read by the contour plot and the GUI's label.
extern ConLevels CONLEVELS;

// The PLOT dialogue; leaves the level words and the abort flag for PLCONTOUR. grid and work2 are
// handed on by the main loop and not read here.
void PLCONLEV(const float* grid, double* work2);
// The same dialogue for the tracing module; abort receives the abort flag as well.
void PLCONLEVTR(const float* grid, double* work2, LOGICAL& abort);
// GUI entry: settles the levels (default rule for n levels when dflt, else the values selected by
// given: 3 start, increment and end; 2 start and increment; 1 start; other: the levels kept),
// draws every level and hands back the count, the first level, the increment and the last level.
// status -1 when there is no grid.
void PLCONAUTO(const float* grid, double* work2, LOGICAL dflt, int& n, float& start, float& incr,
               float& end, int& status, int given);

// The default rule for n >= 1 levels over minimum a and maximum b > a: an increment of two
// significant digits of (b - a) / n, cut, and a start at a plus half the raw spacing, cut to the
// same decimal place. False (nothing stored) when the range gives no usable increment.
bool plconDefaultRule(float a, float b, int n, float& start, float& incr);
// Moves level by whole increments until it lies at or above a (incr > 0) or at or below b
// (incr < 0). True when the level changed.
bool plconAdjustStart(float& level, float incr, float a, float b);
// Number of levels from level to limit (limit clamped into a..b), the integer part cut towards
// zero, plus 1; 1 for incr 0. Kept within the range of int.
std::int32_t plconCount(float level, float incr, float limit, float a, float b);
// The limit within the grid's range: min(b, limit) for incr >= 0, else max(a, limit).
float plconEffectiveLimit(float incr, float limit, float a, float b);

}  // namespace core
