// What the wells contribute at a point: complex potential and discharge of the wells of given
// strength (discharge-specified and transient) and of those the solve finds (head-specified
// and multi-aquifer pieces), the unit-well coefficients of the matrix rows, the Theis terms of
// transient wells, the head estimate of multi-aquifer wells, the layout markers and the
// element-outline records.
//
// A well of discharge Q (positive for extraction) has Omega = (Q / 2 pi) ln((z - zw) / rw):
// zero on its rim; a point on or inside the rim gets no potential from it, a point strictly
// inside no discharge. The steady kernels compute in single precision; the sums visit only the
// lists of one layer and allocate nothing. The point comes in double precision and its offset
// from each centre is taken there, so a well's field does not depend on where the model lies.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// Potential of the well in the slot for unit discharge.
void WLOMEGACOEF(cfloat& out, const cdouble& z, int slot);
// Its real part alone (the same value).
float WLPHICOEF(const cdouble& z, int slot);
// Discharge of a unit well at centre with radius r.
void WLDISCHCOEF(cfloat& out, const cdouble& z, const cfloat& centre, float radius);

// The layer's discharge-specified and transient wells (the stream function of transient wells
// is not formed).
void WLOMEGAGIVEN(cfloat& out, int layer, const cdouble& z);
void WLDISCHGIVEN(cfloat& out, int layer, const cdouble& z);
// The layer's head-specified wells and multi-aquifer pieces, with their solved discharges.
void WLOMEGADEP(cfloat& out, int layer, const cdouble& z);
void WLDISCHDEP(cfloat& out, int layer, const cdouble& z);

// The layer's transient wells alone at the present time: the real part of their potential and
// their discharge. The superblock sums add them whole (the Theis term has no box series).
float WLPHITRANS(int layer, const cdouble& z);
void WLDISCHTRANS(cfloat& out, int layer, const cdouble& z);

// The real parts of WLOMEGAGIVEN and WLOMEGADEP alone (the same values), for heads and
// potentials.
float WLPHIGIVEN(int layer, const cdouble& z);
float WLPHIDEP(int layer, const cdouble& z);
// Four wells at a time where the machine can; written only by tests, read by the well sums.
extern bool wlVectorKernels;

// Specific-yield-weighted time derivative of the transient wells' potential at time t
// (rounded to single precision).
double WLDPOTDT(int layer, const cdouble& z, double t);
// E1(u): the series for u <= 1 (u = 0 is replaced by 1e-50 in the caller's variable), the
// rational form up to 50, 0 beyond.
double WLEXPINT(double& u);
// Storage term of that well for unit discharge at time t.
double WLTHEISDPDT(const cdouble& z, double t, int slot);

// Head estimate and layer transmissivities of the j-th multi-aquifer well of the layer's list
// by top layer: reference heads until a solution exists, then the computed heads.
void WLMAQHEAD(int j, int layer);

// Markers at the layer's wells, when the drawing switch is on.
void WLLAYOUT(int layer);
// One-point outline records of the layer's wells on a text unit, when the drawing switch is on.
void WLWRITEBNA(int layer, int unit);

}  // namespace core
