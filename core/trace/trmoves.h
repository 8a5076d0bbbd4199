// Element finders and moves of the tracer: the point, line or curvilinear element near a point
// or a step (with a stop flag), the elevation after crossing a line element, the shortening of a
// step at an element's band, and the local frame of curvilinear elements.
//
// Mode: LTRUE point mode (only the start point is tested), LFALSE step mode. Single precision.
// The finders and TRCULOCAL keep one-entry caches, which a refill of the buffers invalidates.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

LOGICAL LFTRPOINTNEAR(float x, float y, float z, int& number, LOGICAL& stop);
LOGICAL LFTRLINENEAR(LOGICAL mode, float x0, float y0, float z0, float x1, float y1, float z1,
                     int& number, LOGICAL& stop);
LOGICAL LFTRCUNEAR(LOGICAL mode, float x0, float y0, float z0, float x1, float y1, float z1,
                   int& number, LOGICAL& stop);
// Elevation at the end of a step touching or crossing line element i; TRUE when handled so.
LOGICAL TRLINEZ(int i, float x0, float y0, float z0, float x1, float y1, float& z1);
// The curvilinear twin of TRLINEZ.
LOGICAL TRCUZ(int i, float x0, float y0, float z0, float x1, float y1, float& z1);
// Move the end of a step that enters or leaves the element's band to just past its boundary.
void TRLINEMOVE(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1);
void TRCUMOVE(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1);
// Move the end of a step that a sink line element i captured back to where the step first
// meets the element (the crossing, or the element's end for a step along its line).
void TRLINEREACH(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1);
// The curvilinear twin of TRLINEREACH: the end moves back to where the step crosses element i.
void TRCUREACH(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1);
// Bent local coordinate of point under curvilinear element i.
void TRCULOCAL(cfloat& result, int i, const cfloat& point);
// Foot of Z (projected onto the element first when off it) and the points offset to either side,
// in the chord frame.
void TRCUFOOT(int i, cfloat& Z, float offset, cfloat& foot, cfloat& upper, cfloat& lower);
LOGICAL TRCUDIST(int i, float x, float y, float z, float& d);
float TRCUWIDTH(int i, float x, float y, float z);
float TRCUPORO(int i, float x, float y, float z);

// Discharge normal to direction alpha at z in layer, positive to its left.
float trNormalDischarge(int layer, const cfloat& z, float alpha);

}  // namespace core
