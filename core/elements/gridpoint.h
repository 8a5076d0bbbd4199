// Point functions of the GRID module: one quantity of the current layer at a grid node, returned
// in single precision. A node single precision holds (every node near the origin) is taken in
// single precision as it always was; one it does not hold (a node at map coordinates, which
// rounding would move by up to half a metre) is taken where it lies, in double precision. The quantities of a layer boundary use
// the boundary of GETLEAKBND. The three-dimensional quantities (variable-density head, specific
// discharge, density, fresh-water head) are taken at the grid elevation.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Grid-elevation setting: a value (clamped to the aquifer at each node), the aquifer top or the
// aquifer base at each node. Not given: the top at each node.
inline constexpr int GRELEV_VALUE = 0, GRELEV_TOP = 1, GRELEV_BASE = 2;

struct GrElevState {
  LOGICAL GIVEN = LFALSE;  // set by GRSETELEV; nothing clears it during the run
  float ELEV = 0.0f;
  std::int32_t MODE = GRELEV_VALUE;
};
// Written by GRSETELEV; read by the grid's elevation of a point.
extern GrElevState GRELEVSTATE;

// ELEV command: the elevation, or the top (atTop) or the base (atBase) at each node.
void GRSETELEV(float elevation, LOGICAL atTop, LOGICAL atBase);
// True when an elevation was given. elevation: the value given; for the top and base forms and
// when nothing was given, the top (or base) of the current layer's default aquifer.
LOGICAL GRGETELEV(float& elevation, LOGICAL& atTop, LOGICAL& atBase);
// The grid elevation at node z of the layer.
float GRELEVAT(int layer, const cfloat& z);

// The point functions by GRID keyword. The first nine are handed to the GRID module as function
// arguments in this order: HEAD POTE PSI SURF BOTT LEAK RRES LRES FHEA.
float GRHEAD(const cdouble& z);
float GRPOTE(const cdouble& z);
float GRPSI(const cdouble& z);
float GRSURF(const cdouble& z);
float GRBOTT(const cdouble& z);
float GRLEAK(const cdouble& z);
float GRRRES(const cdouble& z);
float GRLRES(const cdouble& z);
float GRFHEA(const cdouble& z);
float GRMHEA(const cdouble& z);
float GRERHE(const cdouble& z);
float GRERLE(const cdouble& z);
float GRMRES(const cdouble& z);
float GRMFHE(const cdouble& z);
float GRSXDI(const cdouble& z);
float GRSYDI(const cdouble& z);
float GRSZDI(const cdouble& z);
float GRFWHE(const cdouble& z);
float GRDENS(const cdouble& z);

}  // namespace core
