// The element-family contract: one member table (`Family`) per family, filled in
// core/elements/families.h, which lists every family once (kFamilies) and holds the family
// order of every walk: the superposition, the solver, the layout drawing, the resets and the
// model files. A new family is one table there, added to the list: the walks in the list's
// order take it up, and a walk with an order of its own does not compile until the family has
// its place in it.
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

#include <cstddef>
#include <span>
#include <type_traits>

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

// A member a family has or lacks. Whether it has it is a flag set with the function, so every
// build folds it (a function address compared with null is not a constant in every build).
// Made from a function or a captureless lambda; the default is the missing member.
template <class Sig>
class Member;
template <class R, class... A>
class Member<R(A...)> {
 public:
  constexpr Member() = default;
  constexpr Member(std::nullptr_t) = delete;
  constexpr Member(R (*f)(A...)) : fn_(f), present_(true) {}
  template <class L>
    requires std::is_empty_v<L> && std::is_convertible_v<L, R (*)(A...)>
  constexpr Member(L f) : fn_(f), present_(true) {}
  constexpr bool present() const { return present_; }
  R operator()(A... a) const { return fn_(static_cast<A&&>(a)...); }

 private:
  R (*fn_)(A...) = nullptr;
  bool present_ = false;
};

// A contribution in single precision (r4, from z4), in double precision (r8, from z8) or both.
// A walk that sums in single precision takes r4; one that sums in double takes r8, or r4
// widened when the family has no double form.
struct Contribution {
  Member<cfloat(FamilyPoint& p)> r4 = {};
  Member<cdouble(FamilyPoint& p)> r8 = {};
};
struct LeakContribution {
  Member<float(const FamilyLeakPoint& p)> r4 = {};
  Member<double(const FamilyLeakPoint& p)> r8 = {};
};
// A discharge potential alone (a family without one gives the real part of its Omega member).
using PhiMember = Member<double(const FamilyPoint& p)>;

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

// One family's members; a member the family does not have is left out (not present).
struct Family {
  const char* prefix = "";
  // Contributions at a point.
  Contribution omegaGiven = {}, omegaDep = {}, omegaBox = {};
  PhiMember phiGiven = {}, phiDep = {};
  Contribution dischGiven = {}, dischDep = {}, dischBox = {};
  LeakContribution leakGiven = {}, leakDep = {};
  // Solver members; `collection` is the family's entry in a collection's family ends.
  SoFamily collection = SOFTEST;
  Member<int()> neq = {};
  Member<void(const SoCollectArgs&)> pzc = {};
  Member<void(const SoKnownArgs&)> known = {};
  Member<void(const SoRowArgs&)> row = {};
  Member<void(const SoSubstArgs&)> subst = {};
  Member<void(LOGICAL& ok, double accuracy)> iterchk = {};
  // Model services: draw the layer's elements, empty the family, its solution-file section and
  // its layout-file lines (of the layer).
  Member<void(int layer)> layout = {};
  Member<void()> reset = {};
  Member<void(int mode, int unit, int& status)> iosol = {};
  Member<void(int mode, int unit, int& status, int layer)> iolay = {};
};

// A family order of a walk.
using FamilyList = std::span<const Family* const>;

// Quantities at a point of a layer handed to the SECTION module (SPHEAD, SPPHI, SPPSI, SPSURF).
using LayerPointFunction = float (*)(int layer, const cfloat& z);
// Grid point functions of the GRID module (GRHEAD, ...): the layer comes from the model state. A
// node single precision holds is taken in single precision; any other in double precision.
using GridPointFunction = float (*)(const cdouble& z);

}  // namespace core
