// Double-root elements: straight line elements for narrow features of a layer (cracks, canals,
// leaky walls, drains, impermeable walls). Each element maps the plane outside its segment onto
// |zeta| > R and carries a series in 1/zeta, optionally with pole expansions inside the circle.
// Walls multiply the function by -i, so their potential jumps across the element.
//
// Everything is single precision; complex quotients are formed in double precision and narrowed.
// A point in double precision that single precision does not hold enters by its offset
// 2z - z1 - z2 formed in double precision, so the value beside an element does not depend on
// where the model lies; a single-precision point takes the single-precision path throughout.
// The table is valid for the sums only after the DOUBLE-ROOT module has sorted and packed it.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/readers.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXDR = 10;         // elements
inline constexpr int MAXDRSERIES = 9;    // series coefficients of one element
inline constexpr int MAXDRORDER = 10;    // coefficients of one pole expansion
inline constexpr int MAXDRCOEF = 100;    // slots of each coefficient store
inline constexpr int DRCOEFUSED = 98;    // slots of each store that elements may take
inline constexpr int NDRKINDS = 5;
inline constexpr int MAXDRLAYERS = 6;
// The radius of the poles' circle in the element's plane (2 by default) is a scale only, but
// the element's functions take its cube times the square of the plane's far points in single
// precision: beyond these bounds the discharges at far points overflow.
inline constexpr float DRMINPOLERADIUS = 1e-3f, DRMAXPOLERADIUS = 1e3f;

// Kinds.
inline constexpr int DRCRACK = 1, DRCANAL = 2, DRLEAKY = 3, DRDRAIN = 4, DRIMPERM = 5;

// 1/(2 pi) as the family's single-precision constant.
inline constexpr float DRRTWOPI = 0.15915494f;

// The table. Per-element arrays are 1-based ([1..MAXDR]); DRCOUNT and DRFIRST are [kind][layer];
// DRRC and DRC are 1-based stores.
struct DrData {
  float DRTOL;
  float DRRADIUS;
  LOGICAL DRPDRAW;
  std::int32_t NDR;
  std::int32_t DRIPTR[MAXDR + 1];
  std::int32_t DRJPTR[MAXDR + 1];
  std::int32_t DRCOUNT[NDRKINDS + 1][MAXDRLAYERS + 1];
  std::int32_t DRNRC;
  std::int32_t DRNCC;
  float DRTRANS[MAXDR + 1];
  float DRSPARE[MAXDR + 1];
  float DRHEAD[MAXDR + 1];
  float DRRESIST[MAXDR + 1];
  float DRWIDTH[MAXDR + 1];
  float DRPOROS[MAXDR + 1];
  cfloat DRZ1[MAXDR + 1];
  cfloat DRZ2[MAXDR + 1];
  std::int32_t DRNCP[MAXDR + 1];
  std::int32_t DRNSER[MAXDR + 1];
  std::int32_t DRNPOLE[MAXDR + 1];
  std::int32_t DRORDER[MAXDR + 1];
  float DRPOLERAD[MAXDR + 1];
  float DRRC[MAXDRCOEF + 1];
  cfloat DRC[MAXDRCOEF + 1];
  std::int32_t DRKIND[MAXDR + 1];
  std::int32_t DRFIRST[NDRKINDS + 1][MAXDRLAYERS + 1];
  PackedLabel DRLABEL[MAXDR + 1];
  std::int32_t DRLAYER[MAXDR + 1];

  DrData();  // the start-up contents: those of a reset
  explicit constexpr DrData(ZeroStorage);  // the static table, the same contents as a constant
};
// Written by DOUBLEROOT, the GUI, the solver and files; read by the sums, layout, check and tracer.
extern constinit DrData DRDATA;

// OUT = complex discharge of element I at Z when ICALL = 1, its complex potential otherwise.
// An index outside 1..NDR contributes 0.
void CFDRDL(cfloat& out, int icall, int i, const cdouble& z);
// Sums over the elements of the layer (0 without elements).
void DROMEGA(cfloat& out, int layer, const cdouble& z);
void DRDISCH(cfloat& out, int layer, const cdouble& z);
// zeta of Z for the element z1-z2.
void DRZETA(cfloat& out, const cdouble& z, const cfloat& z1, const cfloat& z2);
// dzeta/dz; with flag true zeta is taken as given, otherwise computed from z and stored into it.
// At an end point (zeta^2 = R^2) the derivative is unbounded and 0 is returned.
void DRDZETADZ(cfloat& out, const cdouble& z, const cfloat& z1, const cfloat& z2, cfloat& zeta,
               LOGICAL flag);
// Pole j of element i in the circle plane; an index beyond the pole count or a pole count of 1
// stops the program.
void DRPOLE(cfloat& out, int i, int j);
// The physical point of element i whose image is zeta.
void DRZOFZETA(cfloat& out, int i, const cfloat& zeta);
// Series plus pole coefficients as counted when the module was last left.
int DRNEQ();
// Empties the family; the solution is out of date.
void DRRESET();

}  // namespace core
