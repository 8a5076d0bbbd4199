// The flow field at a point of a layer as sums over every element family: complex potential,
// complex discharge, discharge potential and stream function, head, saturated surface, vertical
// flux through a layer boundary, and the measured head and its error.
//
// Routines ending in D take a double-precision point and return double values; the others take
// a single-precision point. The full sums add every family (given and solved-for parts); the
// GIVEN sums only the elements of given strength (the known vectors of the solver). With
// superblocks on, the full potential and discharge sums take the point's box and add the far
// elements through the box series; the given-only and vertical-flux sums never do.
//
// Every evaluation of the full potential (the potential, potential-part, head, surface and
// head-error routines) advances the evaluation counter (GETNEVAL) once, before any family is
// called; the discharge, vertical-flux and given-only sums leave it alone.
//
// The sums are not re-entrant: a family member must not call a sum of the same kind.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Complex potential.
cfloat SPOMEGA(int layer, const cfloat& z);
cdouble SPOMEGAD(int layer, const cdouble& z);
cfloat SPOMEGAGIVEN(int layer, const cfloat& z);
cdouble SPOMEGAGIVEND(int layer, const cdouble& z);
// Complex discharge Qx - iQy.
cfloat SPDISCH(int layer, const cfloat& z);
cdouble SPDISCHD(int layer, const cdouble& z);
cdouble SPDISCHGIVEND(int layer, const cdouble& z);
// Discharge potential (bit for bit the real part of the complex sum) and stream function.
float SPPHI(int layer, const cfloat& z);
double SPPHID(int layer, const cdouble& z);
float SPPSI(int layer, const cfloat& z);
// Head (at the aquifer top where variable density is active); SPHEADZD at the elevation given.
float SPHEAD(int layer, const cfloat& z);
double SPHEADD(int layer, const cdouble& z);
double SPHEADZD(int layer, const cdouble& z, double elevation);
// Saturated surface: the head, but not above the aquifer top.
float SPSURF(int layer, const cfloat& z);
double SPSURFD(int layer, const cdouble& z);
// Measured head (0 without measured-head data) and head minus measured head.
double SPMHEAD(int layer, const cdouble& z);
double SPHEADERRD(int layer, const cdouble& z);
// Vertical flux through the boundary (layer for its top, layer + 1 for its bottom).
float SPLEAK(int layer, int boundary, const cfloat& z, float elevation);
double SPLEAKD(int layer, int boundary, const cdouble& z, double elevation);
float SPLEAKGIVEN(int layer, int boundary, const cfloat& z, float elevation);
double SPLEAKGIVEND(int layer, int boundary, const cdouble& z, double elevation);
// The discharge potential below which the aquifer counts as dry: 0.
float SPPHIZERO(int layer, const cfloat& z);
double SPPHIZEROD(int layer, const cdouble& z);

// Aquitard data at a point of a boundary.
double SPATFHEADD(int layer, int boundary, const cdouble& z, double elevation);
double SPATLRESD(int layer, int boundary, const cdouble& z, double elevation);
double SPATRRESD(int layer, int boundary, const cdouble& z, double elevation);
float SPATRRES(int layer, int boundary, const cfloat& z, float elevation);
float SPATLRES(int layer, int boundary, const cfloat& z, float elevation);

// Model state.
int GETCURLAYER();
LOGICAL LFUPPERBND();
// The boundary of leakage output: the current layer (upper) or the current layer + 1 (lower).
int GETLEAKBND();
LOGICAL LFUSA();

}  // namespace core
