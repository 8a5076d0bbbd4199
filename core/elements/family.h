// The element-family service contract: the members every element family provides, where they
// apply, so that the superposition, the solver, the layout drawing, the resets, the model files
// and the superblock set-up can call all families in their fixed orders.
//
// Naming. A member is the family prefix followed by the member name: GVOMEGA, WLOMEGAGIVEN,
// LSNEQ, ARRESET. Prefixes: RF reference point, AQ aquifer, GV given flows, WL wells, LS
// line-sinks, AR area elements, ML variable-strength area elements, CU curvilinear elements,
// DB doublets, DR double-root elements, WA automatic and WM manual well-area elements, AT
// aquitards, SB superblocks, VD variable density, BN polygons, STR strings.
//
// Points and precision. A point is a complex value z = x + iy in world units, in single
// (cfloat) or double precision (cdouble); each member takes one fixed precision. A member whose
// name ends in R4 is the single-precision form of a member that otherwise takes a double point.
// The complex potential is Omega = Phi + i Psi, the complex discharge W = Qx - iQy. Layers are
// 1..6; boundary n is the top of layer n and n + 1 its bottom.
//
// Contributions at a point (summed by core/elements/superposition.h):
//   OMEGA   complex potential of the family's elements in the layer
//   DISCH   complex discharge, -dOmega/dz
//   LEAK    vertical flux per unit area through a boundary (layer, boundary, point, elevation)
// Each is split into a GIVEN part (strengths known before the solve: OMEGAGIVEN, ...) and a DEP
// part (strengths solved for: OMEGADEP, ...); a family wholly of one kind has a single member
// (GVOMEGA is given, DROMEGA dependent). With superblocks on, the families carried by the box
// series add only their near elements through OMEGASB and DISCHSB (box, layer, point).
// A member adds every element of the family (of that part) that lies in the layer; a family
// without such elements contributes exactly zero. Members never change the layer; only the
// line-sink discharge members may move the point (a point at a line-sink's first end point) and
// write it back.
//
// Two argument shapes are in use, fixed per family:
//   result first:   void XXOMEGA(cfloat& out, int layer, const cfloat& z)          GV WL LS DR
//                   void XXOMEGASB(cfloat& out, int box, int layer, const cfloat& z) WL LS DB SB
//   returned:       cfloat  XXOMEGA(int layer, const cfloat& z)                     AR
//                   cfloat  XXOMEGASB(int box, int layer, const cfloat& z)          AR
//                   cdouble XXOMEGA(int layer, const cdouble& z)                    CU WM WA ML
//                   float   XXLEAK(int layer, int boundary, const cfloat& z, float e)
//                   double  XXLEAK(int layer, int boundary, const cdouble& z, double e)
// (the doublets take the layer and the point first and the result last).
//
// Solver members (one solve calls them in the family order ML, CU, RF, WL, LS, AR, DR, DB;
// the iteration checks in the order CU, AR, WL, LS, DB, ML):
//   NEQ     number of variables the family adds (int, no arguments)
//   PZC     appends its control points and closes its blocks
//   KNOWN   known value per control point: prescribed value minus the given-strength sums
//           (SPOMEGAGIVEN, SPOMEGAGIVEND, SPDISCHGIVEND, SPLEAKGIVEN, SPLEAKGIVEND)
//   ROW     influence of each of its variables on the current control point
//   SUBST   takes its solved values from the solution vector
//   ITERCHK checks its head-dependent conditions against the current solution
// Model services:
//   LAYOUT(layer)       draws the family's elements of the layer
//   RESET()             empties the family (model reset and the module's RESE)
//   RESETGUI()          empties it before the GUI pushes its elements again
//   SETCHANGED(flag)    sets the changed-by-core flag (remembering the element count) that
//   LFxxCHANGED()       the GUI polls every frame and reads back
//   WRITEBNA(layer, unit)  element outlines for the GRID module's outline file
//   IOSOL, IOLAY        the family's blocks of the solution and layout files
//   BOXPREP, BOXES      the family's share of the superblock set-up
// Tables live in fixed-capacity global structs named after the family (GVDATA, WLDATA, ...);
// exceeding a capacity is refused with the family's limit message.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// Contribution members, by shape.
using OmegaMemberR4 = void (*)(cfloat& out, int layer, const cfloat& z);
using OmegaMemberSB = void (*)(cfloat& out, int box, int layer, const cfloat& z);
using OmegaValueR4 = cfloat (*)(int layer, const cfloat& z);
using OmegaValueR8 = cdouble (*)(int layer, const cdouble& z);
using LeakValueR4 = float (*)(int layer, int boundary, const cfloat& z, float elevation);
using LeakValueR8 = double (*)(int layer, int boundary, const cdouble& z, double elevation);

// Quantities at a point of a layer handed to the SECTION module (SPHEAD, SPPHI, SPPSI, SPSURF).
using LayerPointFunction = float (*)(int layer, const cfloat& z);
// Grid point functions of the GRID module (GRHEAD, ...): the layer comes from the model state.
using GridPointFunction = float (*)(const cfloat& z);

// Model services.
using LayoutMember = void (*)(int layer);
using ResetMember = void (*)();

}  // namespace core
