// Element finders and moves of the tracer: the point, line or curvilinear element near a point
// or a step (with a stop flag), the elevation after crossing a line element, the shortening of a
// step at an element's band, and the local frame of curvilinear elements.
//
// Mode: LTRUE point mode (only the start point is tested), LFALSE step mode. The point is taken
// in double precision and its offsets from the elements (single-precision buffers) are formed in
// double precision; local coordinates and widths are single precision. The float forms take the
// point as given.
// The finders and TRCULOCAL keep one-entry caches, which a refill of the buffers invalidates.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

LOGICAL LFTRPOINTNEAR(double x, double y, double z, int& number, LOGICAL& stop);
LOGICAL LFTRLINENEAR(LOGICAL mode, double x0, double y0, double z0, double x1, double y1,
                     double z1, int& number, LOGICAL& stop);
LOGICAL LFTRCUNEAR(LOGICAL mode, double x0, double y0, double z0, double x1, double y1,
                   double z1, int& number, LOGICAL& stop);
// Elevation at the end of a step touching or crossing line element i; TRUE when handled so.
LOGICAL TRLINEZ(int i, double x0, double y0, double z0, double x1, double y1, double& z1);
LOGICAL TRLINEZ(int i, float x0, float y0, float z0, float x1, float y1, float& z1);
// The curvilinear twin of TRLINEZ.
LOGICAL TRCUZ(int i, double x0, double y0, double z0, double x1, double y1, double& z1);
// Move the end of a step that enters or leaves the element's band to just past its boundary.
void TRLINEMOVE(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1);
void TRLINEMOVE(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1);
void TRCUMOVE(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1);
// Move the end of a step that a sink line element i captured back to where the step first
// meets the element (the crossing, or the element's end for a step along its line).
void TRLINEREACH(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1);
// The curvilinear twin of TRLINEREACH: the end moves back to where the step crosses element i.
void TRCUREACH(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1);
// Bent local coordinate of point under curvilinear element i.
void TRCULOCAL(cfloat& result, int i, const cdouble& point);
// Foot of Z (projected onto the element first when off it) and the points offset to either side,
// in the chord frame.
void TRCUFOOT(int i, cfloat& Z, float offset, cfloat& foot, cfloat& upper, cfloat& lower);
LOGICAL TRCUDIST(int i, double x, double y, double z, float& d);
float TRCUWIDTH(int i, double x, double y, double z);
float TRCUPORO(int i, double x, double y, double z);

// Discharge normal to direction alpha at z in layer, positive to its left.
float trNormalDischarge(int layer, const cdouble& z, float alpha);
// The layer (1..6) of a point, the bed below layer m (-m), or 0 above the top or below the
// lowest base, as AQFINDLAYER finds it.
int trLayer(double x, double y, double z);
// The aquifer at a point of layer L as the tracer reads it: base, top, thickness (of the bed
// above layer j for -j), conductivity, and the saturated thickness and its top for the current
// solution. The tables are read at the point in double precision, so that a point within a
// float's spacing of a property polygon's side lies on its own side; each value is rounded as its
// single-precision form (AQBASER4 ...) rounds it, which gives the same at a point a float holds.
float trBase(int layer, double x, double y);
float trTop(int layer, double x, double y);
float trThick(int layer, double x, double y);
float trCond(int layer, double x, double y);
float trSatThick(int layer, double x, double y);
float trSatTop(int layer, double x, double y);

}  // namespace core
