// Whole pathlines: TRPATHLINE traces one from a start point and draws it (markers, layer-change
// circles, listing, pathline file), TRPATHFAN a backward fan round a point, TRENDMESSAGE writes
// why a pathline ended. The model time is set to the pathline's time while tracing and restored
// afterwards. The pathline's point is double precision (see trstep.h); what is drawn, listed and
// written is single precision. Module-wide state, not re-entrant.
#pragma once

#include "core/shell/text.h"

namespace core {

inline constexpr int TRMAXSTEPS = 10000;  // a pathline makes at most TRMAXSTEPS + 1 steps

// The seven values hold the start on entry and the end of the pathline on return.
void TRPATHLINE(double& x, double& y, double& z, float& S, float& DIST, float& TIME, float& CONC);
void TRPATHLINE(float& x, float& y, float& z, float& S, float& DIST, float& TIME, float& CONC);
// N pathlines backward in time from radius R + MAXSTEP round (x, y) at elevation z.
void TRPATHFAN(float x, float y, float z, float TIME, float R, int N);
// The end message of code as one OUTPUT line; nothing for codes without one.
void TRENDMESSAGE(int code);
// Line type of a layer's pathline: 1-4 -> 4, 5, 6, 2; anything else 1.
void TRLAYERLTYPE(int layer);
// Drawing of one point: code 0 the first point, 1 a step (with its markers).
void TRPLOTSTEP(int code, int layer, double x, double y, double z, float S, float DIST,
                float TIME, float CONC);

}  // namespace core
