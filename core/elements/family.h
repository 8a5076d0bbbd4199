// The element-family contract: one member table (`Family`) per family, filled in
// core/elements/families.h, and walked in each walk's own family order by the superposition,
// the solver, the layout drawing, the resets and the model files. A new family is one table
// there and its place in the orders of the walks it takes part in.
//
// Prefixes: RF reference point, AQ aquifer, GV given flows, WL wells, LS line-sinks, AR area
// elements, ML variable-strength area elements, CU curvilinear elements, DB doublets, DR
// double-root elements, WA automatic and WM manual well-area elements, AT aquitards, SB
// superblocks, VD variable density, BN polygons, STR strings. A table's members call the
// family's routines named prefix + member (WLOMEGAGIVEN, LSNEQ, ARRESET).
//
// Contributions. The complex potential is Omega = Phi + i Psi, the complex discharge
// W = Qx - iQy = -dOmega/dz, the leakage the vertical flux per unit area through a boundary
// (boundary n is the top of layer n, n + 1 its bottom). A member adds every element of the
// family (of its part) that lies in the layer and never changes the layer; a family without
// such elements contributes exactly zero. GIVEN parts have strengths known before the solve,
// DEP parts are solved for, BOX parts are the near elements of the point's superblock box (the
// far ones come through the box series). Only the line-sink discharge members may move the
// point, and they move the walk's working copy `FamilyPoint::z4`.
//
// Solver members: NEQ counts the family's variables, PZC appends its control points and closes
// its blocks (core/solver/contract.h), KNOWN gives the prescribed value minus the given-strength
// sums per control point, ROW the influence of each variable on the current point, SUBST takes
// the solved values, ITERCHK checks the head-dependent conditions against the solution.
#pragma once

#include <span>

#include "core/numerics/cmap.h"
#include "core/solver/contract.h"

namespace core {

// A point of a contribution walk: the layer, the superblock box (BOX parts only), the point in
// single precision (the walk's working copy) and in double precision.
struct FamilyPoint {
  int layer;
  int box;
  cfloat z4;
  cdouble z8;
};

// A leakage point: layer, boundary, the point and the elevation in both precisions.
struct FamilyLeakPoint {
  int layer;
  int boundary;
  cfloat z4;
  float e4;
  cdouble z8;
  double e8;
};

// A contribution in single precision (r4, from z4), in double precision (r8, from z8) or both.
// A walk that sums in single precision takes r4; one that sums in double takes r8, or r4
// widened when the family has no double form.
struct Contribution {
  cfloat (*r4)(FamilyPoint& p) = nullptr;
  cdouble (*r8)(FamilyPoint& p) = nullptr;
};
struct LeakContribution {
  float (*r4)(const FamilyLeakPoint& p) = nullptr;
  double (*r8)(const FamilyLeakPoint& p) = nullptr;
};
// A discharge potential alone (a family without one gives the real part of its Omega member).
using PhiMember = double (*)(const FamilyPoint& p);

// The solver's argument shapes.
struct SoCollectArgs {  // PZC: layers first..last
  int first;
  int last;
  int& ncp;
  const SoEquationSpans& a;
  int& nblk;
};
struct SoKnownArgs {  // KNOWN
  int nlayers;
  SoReals bknown;
  int& nk;
  const SoEquationSpans& a;
};
struct SoRowArgs {  // ROW of control point icp
  int nlayers;
  int icp;
  int& ncol;
  const SoEquationSpans& a;
  double& diag;
};
struct SoSubstArgs {  // SUBST
  int nlayers;
  SoRealsIn rowsol;
  int& ncol;
};

// One family's members; a member the family does not have is null.
struct Family {
  const char* prefix = "";
  // Contributions at a point.
  Contribution omegaGiven = {}, omegaDep = {}, omegaBox = {};
  PhiMember phiGiven = nullptr, phiDep = nullptr;
  Contribution dischGiven = {}, dischDep = {}, dischBox = {};
  LeakContribution leakGiven = {}, leakDep = {};
  // Solver members; `collection` is the family's entry in a collection's family ends.
  SoFamily collection = SOFTEST;
  int (*neq)() = nullptr;
  void (*pzc)(const SoCollectArgs&) = nullptr;
  void (*known)(const SoKnownArgs&) = nullptr;
  void (*row)(const SoRowArgs&) = nullptr;
  void (*subst)(const SoSubstArgs&) = nullptr;
  void (*iterchk)(LOGICAL& ok, double accuracy) = nullptr;
  // Model services: draw the layer's elements, empty the family, its solution-file section and
  // its layout-file lines (of the layer).
  void (*layout)(int layer) = nullptr;
  void (*reset)() = nullptr;
  void (*iosol)(int mode, int unit, int& status) = nullptr;
  void (*iolay)(int mode, int unit, int& status, int layer) = nullptr;
};

// A family order of a walk.
using FamilyList = std::span<const Family* const>;

// Quantities at a point of a layer handed to the SECTION module (SPHEAD, SPPHI, SPPSI, SPSURF).
using LayerPointFunction = float (*)(int layer, const cfloat& z);
// Grid point functions of the GRID module (GRHEAD, ...): the layer comes from the model state.
using GridPointFunction = float (*)(const cfloat& z);

}  // namespace core
