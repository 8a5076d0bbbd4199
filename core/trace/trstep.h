// One step of a pathline: TRSTEP (step length, predictor, direction test, look-ahead, corrector)
// and TRMOVE, which accepts, corrects or ends every trial move (saturated zone, beds, window,
// section range, point, line and curvilinear elements, end conditions). Also the move past a point
// element's circle and the direction test.
//
// Mode: LTRUE point mode (only the start point is tested), LFALSE step mode. The point and the
// step are double precision, velocities, lengths along the path and times single precision; the
// float forms take the point as given and return it rounded.
// End codes: 0 none, 1 outside the saturated aquifer, 2 outside the window, 3 end of the section
// range, 101 layer changed, 102-104 point, line or curvilinear element, 201-204 velocity,
// distance, time and head limits. The routines keep module-wide state and are not re-entrant.
#pragma once

#include "core/shell/text.h"

namespace core {

// first: LTRUE on the first step of a pathline. The seven values are updated in place. Every
// step adds its time, also one across an element or a change of porosity, permeability, base
// or thickness (each part at the speed of its side); a sink line that takes the pathline ends
// it where the step meets the line.
// A step is at least MINSTEP, and at least four spacings of double-precision values at the
// point (told on the pathline's first step when MINSTEP or MAXSTEP is below that).
void TRSTEP(LOGICAL first, double& x, double& y, double& z, float& S, float& DIST, float& TIME,
            float& CONC, LOGICAL& end, int& code);
void TRSTEP(LOGICAL first, float& x, float& y, float& z, float& S, float& DIST, float& TIME,
            float& CONC, LOGICAL& end, int& code);
// S1, DIST1, T1: values at the end of the move as asked; DIST0, T0: at the start of the
// pathline; V: the speed of the move. A move the tests shorten (an element's band, a bed) is
// held to the distance and time limits by the length it keeps. pass is written only when a line or curvilinear crossing was handled.
void TRMOVE(LOGICAL mode, double x0, double y0, double z0, double& x1, double& y1, double& z1,
            float S1, float DIST1, float DIST0, float T1, float T0, float V, LOGICAL& pass,
            LOGICAL& end, int& code);
void TRMOVE(LOGICAL mode, float x0, float y0, float z0, float& x1, float& y1, float& z1,
            float S1, float DIST1, float DIST0, float T1, float T0, float V, LOGICAL& pass,
            LOGICAL& end, int& code);
// Moves the end of a step crossing point element i's circle to just past it.
void TRPOINTMOVE(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1);
void TRPOINTMOVE(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1);
// Reversal of the horizontal velocity between p0 and p1: reversed, end (the flow converges on
// the step's line); when not converging, v1 becomes the faster of the side velocities.
void TRDIRTEST(double x0, double y0, double z0, float vx0, float vy0, float vz0, double x1,
               double y1, double z1, float& vx1, float& vy1, float& vz1, LOGICAL& reversed,
               LOGICAL& end);

}  // namespace core
