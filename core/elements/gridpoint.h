// Point functions of the GRID module: one quantity of the current layer at a grid node (a
// single-precision point), returned in single precision. The quantities of a layer boundary use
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
float GRHEAD(const cfloat& z);
float GRPOTE(const cfloat& z);
float GRPSI(const cfloat& z);
float GRSURF(const cfloat& z);
float GRBOTT(const cfloat& z);
float GRLEAK(const cfloat& z);
float GRRRES(const cfloat& z);
float GRLRES(const cfloat& z);
float GRFHEA(const cfloat& z);
float GRMHEA(const cfloat& z);
float GRERHE(const cfloat& z);
float GRERLE(const cfloat& z);
float GRMRES(const cfloat& z);
float GRMFHE(const cfloat& z);
float GRSXDI(const cfloat& z);
float GRSYDI(const cfloat& z);
float GRSZDI(const cfloat& z);
float GRFWHE(const cfloat& z);
float GRDENS(const cfloat& z);

}  // namespace core
