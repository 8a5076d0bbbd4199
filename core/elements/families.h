// The member table of every family (core/elements/family.h), the list of all families and the
// family order of every walk, checked against the list. Tables and orders are constants: the
// superposition walks them at compile time, so each member is a direct call.
#pragma once

#include <string_view>

#include <array>
#include <cstddef>

#include "core/aquifer/aqlayout.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/refpoint.h"
#include "core/aquifer/strings.h"
#include "core/arel/aquitard.h"
#include "core/arel/arboxes.h"
#include "core/arel/arcontrib.h"
#include "core/arel/arel.h"
#include "core/arel/ario.h"
#include "core/arel/arlayout.h"
#include "core/arel/atinput.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cuiosol.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/elements/doublets.h"
#include "core/elements/drinfluence.h"
#include "core/elements/droot.h"
#include "core/elements/family.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/sbmembers.h"
#include "core/elements/superblock.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/output/layfile.h"
#include "core/output/map.h"
#include "core/output/plotwin.h"
#include "core/elements/solelements.h"
#include "core/output/solsections.h"
#include "core/output/solstrat.h"
#include "core/shell/entry.h"
#include "core/solver/arequations.h"
#include "core/solver/cuequations.h"
#include "core/solver/dbequations.h"
#include "core/solver/drequations.h"
#include "core/solver/lsequations.h"
#include "core/solver/mlequations.h"
#include "core/solver/rfequations.h"
#include "core/solver/solver.h"
#include "core/solver/wlequations.h"
#include "core/trace/trdata.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mllayout.h"
#include "core/varel/mlreset.h"
#include "core/warel/warel.h"
#include "core/warel/wmdata.h"

namespace core {

// Members in the contract's shapes, made from the families' own routines.
namespace member {

template <auto F>  // void F(cfloat& out, int layer, const cfloat& z)
cfloat outR4(FamilyPoint& p) {
  cfloat c;
  F(c, p.layer, p.z4);
  return c;
}
template <auto F>  // cfloat F(int layer, const cfloat& z)
cfloat valueR4(FamilyPoint& p) {
  return F(p.layer, p.z4);
}
template <auto F>  // cdouble F(int layer, const cdouble& z)
cdouble valueR8(FamilyPoint& p) {
  return F(p.layer, p.z8);
}
template <auto F>  // void F(cfloat& out, int box, int layer, const cfloat& z)
cfloat boxOutR4(FamilyPoint& p) {
  cfloat c;
  F(c, p.box, p.layer, p.z4);
  return c;
}
template <auto F>  // void F(cfloat& out, int box, int layer, const cdouble& z)
cfloat boxOutR4AtZ8(FamilyPoint& p) {
  cfloat c;
  F(c, p.box, p.layer, p.z8);
  return c;
}
template <auto F>  // cfloat F(int box, int layer, const cdouble& z)
cfloat boxValueR4AtZ8(FamilyPoint& p) {
  return F(p.box, p.layer, p.z8);
}
template <auto F>  // cdouble F(int box, int layer, const cdouble& z)
cdouble boxValueR8(FamilyPoint& p) {
  return F(p.box, p.layer, p.z8);
}
template <auto F>  // float F(int layer, const cfloat& z)
double phiR4(const FamilyPoint& p) {
  return F(p.layer, p.z4);
}
// The same from the double-precision point (equal to z4 in a single-precision walk, whose z8 is
// z4 widened): for a family that takes its offsets from its elements in double precision.
template <auto F>  // void F(cfloat& out, int layer, const cdouble& z)
cfloat outR4AtZ8(FamilyPoint& p) {
  cfloat c;
  F(c, p.layer, p.z8);
  return c;
}
template <auto F>  // cfloat F(int layer, const cdouble& z)
cfloat valueR4AtZ8(FamilyPoint& p) {
  return F(p.layer, p.z8);
}
template <auto F>  // float F(int layer, const cdouble& z)
double phiR4AtZ8(const FamilyPoint& p) {
  return F(p.layer, p.z8);
}
template <auto F>  // float F(int layer, int boundary, const cfloat& z, float e)
float leakR4(const FamilyLeakPoint& p) {
  return F(p.layer, p.boundary, p.z4, p.e4);
}
template <auto F>  // float F(int layer, int boundary, const cdouble& z, float e)
float leakR4AtZ8(const FamilyLeakPoint& p) {
  return F(p.layer, p.boundary, p.z8, p.e4);
}
template <auto F>  // double F(int layer, int boundary, const cdouble& z, double e)
double leakR8(const FamilyLeakPoint& p) {
  return F(p.layer, p.boundary, p.z8, p.e8);
}

// Solver members with the full argument lists, and with the short KNOWN.
template <auto F>
void pzc(const SoCollectArgs& c) {
  const SoEquationSpans& a = c.a;
  F(c.first, c.last, c.ncp, a.ZCP, a.LAYCP1, a.FACCP1, a.ZCP2, a.LAYCP2, a.FACCP2, a.KINDCP,
    a.BLKCP, a.BLKEQ, c.nblk);
}
template <auto F>
void knownShort(const SoKnownArgs& k) {
  F(k.nlayers, k.bknown, k.nk);
}
template <auto F>
void knownPoints(const SoKnownArgs& k) {
  const SoEquationSpans& a = k.a;
  F(k.nlayers, k.bknown, k.nk, a.ZCP, a.LAYCP1, a.FACCP1, a.ZCP2, a.LAYCP2, a.FACCP2);
}
template <auto F>
void knownKinds(const SoKnownArgs& k) {
  const SoEquationSpans& a = k.a;
  F(k.nlayers, k.bknown, k.nk, a.ZCP, a.LAYCP1, a.FACCP1, a.ZCP2, a.LAYCP2, a.FACCP2, a.KINDCP);
}
template <auto F>
void row(const SoRowArgs& r) {
  const SoEquationSpans& a = r.a;
  F(r.nlayers, r.icp, r.ncol, a.ZCP, a.LAYCP1, a.ROW1, a.ZCP2, a.LAYCP2, a.ROW2, a.KINDCP,
    r.diag, a.CPFLAG, a.UNFLAG);
}
template <auto F>
void subst(const SoSubstArgs& s) {
  F(s.nlayers, s.rowsol, s.ncol);
}

}  // namespace member

inline constexpr Family AQUIFER{
    .prefix = "AQ",
    .omegaGiven = {.r8 = [](FamilyPoint& p) {
      cdouble c;
      AQOMEGA(c, p.layer, p.z8);
      return c;
    }},
    .layout = AQLAYOUT,
    .reset = AQRESET,
    .iosol = AQIOSOL,
};

inline constexpr Family AQUITARDS{
    .prefix = "AT", .layout = ATLAYOUT, .reset = ATRESET, .iosol = ATIOSOL};

inline constexpr Family POLYGONS{
    .prefix = "BN", .layout = [](int) { BNLAYOUT(); }, .reset = BNRESET, .iosol = BNIOSOL};

inline constexpr Family STRINGS{
    .prefix = "STR", .layout = [](int) { STRLAYOUT(); }, .reset = STRRESET, .iosol = STRIOSOL};

inline constexpr Family SUPERBLOCKS{
    .prefix = "SB",
    .omegaBox = {.r4 = member::boxOutR4AtZ8<SBOMEGA>},
    .dischBox = {.r4 = member::boxOutR4AtZ8<SBDISCH>},
    .layout = [](int) { SBLAYOUT(); },
    .reset = SBRESET,
    .iosol = SBIOSOL,
};

inline constexpr Family VARIABLE_DENSITY{.prefix = "VD", .reset = VDRESET, .iosol = VDIOSOL};

inline constexpr Family REFERENCE{
    .prefix = "RF",
    .omegaDep = {.r4 = [](FamilyPoint& p) {
                   cfloat c;
                   GetRfConst(c, p.layer, p.z8);
                   return c;
                 },
                 .r8 = [](FamilyPoint& p) {
                   cdouble c;
                   GetRfConst(c, p.layer, p.z8);
                   return c;
                 }},
    .collection = SOFRF,
    .neq = GetRfNumEqs,
    .pzc = member::pzc<RfPzc>,
    .known = member::knownShort<RfKnown>,
    .row = member::row<RfRow>,
    .subst = member::subst<RfSubst>,
    .reset = ResetRf,
    .iosol = RfIoSol,
};

inline constexpr Family GIVEN{
    .prefix = "GV",
    .omegaGiven = {.r4 = member::outR4<GVOMEGA>,
                   .r8 = [](FamilyPoint& p) {
                     cdouble c;
                     GVOMEGAD(c, p.layer, p.z8);
                     return c;
                   }},
    .dischGiven = {.r4 = member::outR4AtZ8<GVDISCH>},
    .leakGiven = {.r4 = [](const FamilyLeakPoint& p) {
      return GVLEAK(p.layer, p.boundary, p.z8, p.e4);
    }},
    .layout = GVLAYOUT,
    .reset = GVRESET,
    .iosol = GVIOSOL,
    .iolay = GVIOLAY,
};

inline constexpr Family WELLS{
    .prefix = "WL",
    .omegaGiven = {.r4 = member::outR4AtZ8<WLOMEGAGIVEN>},
    .omegaDep = {.r4 = member::outR4AtZ8<WLOMEGADEP>},
    .omegaBox = {.r4 = member::boxOutR4AtZ8<WLOMEGASB>},
    .phiGiven = member::phiR4AtZ8<WLPHIGIVEN>,
    .phiDep = member::phiR4AtZ8<WLPHIDEP>,
    .dischGiven = {.r4 = member::outR4AtZ8<WLDISCHGIVEN>},
    .dischDep = {.r4 = member::outR4AtZ8<WLDISCHDEP>},
    .dischBox = {.r4 = member::boxOutR4AtZ8<WLDISCHSB>},
    .collection = SOFWL,
    .neq = WLNEQ,
    .pzc = member::pzc<WLPZC>,
    .known = member::knownKinds<WLKNOWN>,
    .row = member::row<WLROW>,
    .subst = member::subst<WLSUBST>,
    .iterchk = WLITERCHK,
    .layout = WLLAYOUT,
    .reset = WLRESET,
    .iosol = WLIOSOL,
    .iolay = WLIOLAY,
};

namespace member {
// A line-sink discharge from the double-precision point: a point the discharge moves off an end
// point is handed on to the members after it in the working copy z4 (z8 stays as it is).
template <class F>
cfloat lsDisch(FamilyPoint& p, F f) {
  cfloat c;
  cdouble z = p.z8;
  f(c, z);
  if (z != p.z8) p.z4 = cfloat(static_cast<float>(z.real()), static_cast<float>(z.imag()));
  return c;
}
}  // namespace member

// The line-sinks take the point in double precision (offsets from their elements formed in
// double precision); the discharge members move the point when it lies on an end point.
inline constexpr Family LINE_SINKS{
    .prefix = "LS",
    .omegaGiven = {.r4 = member::outR4AtZ8<LSOMEGAGIVEN>},
    .omegaDep = {.r4 = member::outR4AtZ8<LSOMEGADEP>},
    .omegaBox = {.r4 = member::boxOutR4AtZ8<LSOMEGASB>},
    .phiGiven = member::phiR4AtZ8<LSPHIGIVEN>,
    .phiDep = member::phiR4AtZ8<LSPHIDEP>,
    .dischGiven = {.r4 = [](FamilyPoint& p) {
      return member::lsDisch(p, [&](cfloat& c, cdouble& z) { LSDISCHGIVEN(c, p.layer, z); });
    }},
    .dischDep = {.r4 = [](FamilyPoint& p) {
      return member::lsDisch(p, [&](cfloat& c, cdouble& z) { LSDISCHDEP(c, p.layer, z); });
    }},
    .dischBox = {.r4 = [](FamilyPoint& p) {
      return member::lsDisch(p, [&](cfloat& c, cdouble& z) { LSDISCHSB(c, p.box, p.layer, z); });
    }},
    .collection = SOFLS,
    .neq = LSNEQ,
    .pzc = member::pzc<LSPZC>,
    .known = member::knownKinds<LSKNOWN>,
    .row = member::row<LSROW>,
    .subst = member::subst<LSSUBST>,
    .iterchk = LSITERCHK,
    .layout = LSLAYOUT,
    .reset = LSRESET,
    .iosol = LSIOSOL,
    .iolay = LSIOLAY,
};

inline constexpr Family AREAS{
    .prefix = "AR",
    .omegaGiven = {.r4 = member::valueR4AtZ8<AROMEGAGIVEN>},
    .omegaDep = {.r4 = member::valueR4AtZ8<AROMEGADEP>},
    .omegaBox = {.r4 = member::boxValueR4AtZ8<AROMEGASB>},
    .phiGiven = member::phiR4AtZ8<ARPHIGIVEN>,
    .phiDep = member::phiR4AtZ8<ARPHIDEP>,
    .dischGiven = {.r4 = member::valueR4AtZ8<ARDISCHGIVEN>},
    .dischDep = {.r4 = member::valueR4AtZ8<ARDISCHDEP>},
    .dischBox = {.r4 = member::boxValueR4AtZ8<ARDISCHSB>},
    .leakGiven = {.r4 = member::leakR4AtZ8<ARLEAKGIVEND>},
    .leakDep = {.r4 = member::leakR4AtZ8<ARLEAKDEPD>},
    .collection = SOFAR,
    .neq = ARNEQ,
    .pzc = member::pzc<ARPZC>,
    .known = member::knownPoints<ARKNOWN>,
    .row = member::row<ARROW>,
    .subst = member::subst<ARSUBST>,
    .iterchk = ARITERCHK,
    .layout = ARLAYOUT,
    .reset = ARRESET,
    .iosol = ARIOSOL,
    .iolay = ARIOLAY,
};

inline constexpr Family MANUAL_WELL_AREAS{
    .prefix = "WM",
    .omegaGiven = {.r4 = member::valueR4<WMOMEGAR4>, .r8 = member::valueR8<WMOMEGA>},
    .dischGiven = {.r4 = member::valueR4<WMDISCHR4>, .r8 = member::valueR8<WMDISCH>},
    .leakGiven = {.r8 = member::leakR8<WMLEAK>},
    .layout = WMLAYOUT,
    .reset = WMRESET,
    .iosol = WMIOSOL,
};

inline constexpr Family WELL_AREAS{
    .prefix = "WA",
    .omegaGiven = {.r8 = member::valueR8<WAOMEGA>},
    .dischGiven = {.r8 = member::valueR8<WADISCH>},
    .leakGiven = {.r8 = member::leakR8<WALEAK>},
    .layout = WALAYOUT,
    .reset = WARESET,
    .iosol = WAIOSOL,
};

inline constexpr Family DOUBLE_ROOTS{
    .prefix = "DR",
    .omegaDep = {.r4 = member::outR4AtZ8<DROMEGA>},
    .dischDep = {.r4 = member::outR4AtZ8<DRDISCH>},
    .collection = SOFDR,
    .neq = DRNEQ,
    .pzc = member::pzc<DRPZC>,
    .known = member::knownKinds<DRKNOWN>,
    .row = member::row<DRROW>,
    .subst = member::subst<DRSUBST>,
    .iterchk = DRITERCHK,
    .layout = DRLAYOUT,
    .reset = DRRESET,
    .iosol = DRIOSOL,
    .iolay = DRIOLAY,
};

// The doublets' row also reads the second factors.
inline constexpr Family DOUBLETS{
    .prefix = "DB",
    .omegaDep = {.r8 = [](FamilyPoint& p) {
      cdouble d;
      DBOMEGA(p.layer, p.z8, d);
      return d;
    }},
    .omegaBox = {.r4 = member::boxOutR4AtZ8<DBOMEGASB>},
    .dischDep = {.r8 = [](FamilyPoint& p) {
      cdouble d;
      DBDISCH(p.layer, p.z8, d);
      return d;
    }},
    .dischBox = {.r4 = member::boxOutR4AtZ8<DBDISCHSB>},
    .collection = SOFDB,
    .neq = DBNEQ,
    .pzc = member::pzc<DBPZC>,
    .known = member::knownKinds<DBKNOWN>,
    .row = [](const SoRowArgs& r) {
      const SoEquationSpans& a = r.a;
      DBROW(r.nlayers, r.icp, r.ncol, a.ZCP, a.LAYCP1, a.ROW1, a.ZCP2, a.LAYCP2, a.ROW2,
            a.KINDCP, r.diag, a.FACCP2, a.CPFLAG, a.UNFLAG);
    },
    .subst = member::subst<DBSUBST>,
    .iterchk = DBITERCHK,
    .layout = DBLAYOUT,
    .reset = DBRESET,
    .iosol = DBIOSOL,
};

// The curvilinear collection also keeps each point's element in AUXCPI.
inline constexpr Family CURVILINEAR{
    .prefix = "CU",
    .omegaGiven = {.r8 = member::valueR8<CUOMEGAGIVEN>},
    .omegaDep = {.r8 = member::valueR8<CUOMEGADEP>},
    .omegaBox = {.r8 = member::boxValueR8<CUOMEGASB>},
    .dischGiven = {.r8 = member::valueR8<CUDISCHGIVEN>},
    .dischDep = {.r8 = member::valueR8<CUDISCHDEP>},
    .dischBox = {.r8 = member::boxValueR8<CUDISCHSB>},
    .collection = SOFCU,
    .neq = CUNEQ,
    .pzc = [](const SoCollectArgs& c) {
      const SoEquationSpans& a = c.a;
      CUPZC(c.first, c.last, c.ncp, a.ZCP, a.LAYCP1, a.FACCP1, a.ZCP2, a.LAYCP2, a.FACCP2,
            a.KINDCP, a.AUXCPI, a.BLKCP, a.BLKEQ, c.nblk);
    },
    .known = member::knownShort<CUKNOWN>,
    .row = [](const SoRowArgs& r) {
      const SoEquationSpans& a = r.a;
      CUROW(r.nlayers, r.icp, r.ncol, a.ZCP, a.LAYCP1, a.ROW1, a.ZCP2, a.LAYCP2, a.ROW2,
            a.KINDCP, r.diag, a.AUXCPI, a.CPFLAG, a.UNFLAG);
    },
    .subst = member::subst<CUSUBST>,
    .iterchk = CUITERCHK,
    .layout = CULAYOUT,
    .reset = CURESET,
    .iosol = CUIOSOL,
    .iolay = CUIOLAY,
};

// The variable-strength collection and rows also use the auxiliary reals.
inline constexpr Family VARIABLE_AREAS{
    .prefix = "ML",
    .omegaGiven = {.r4 = member::valueR4<MLOMEGAGIVENR4>, .r8 = member::valueR8<MLOMEGAGIVEN>},
    .omegaDep = {.r4 = member::valueR4<MLOMEGADEPR4>, .r8 = member::valueR8<MLOMEGADEP>},
    .dischGiven = {.r4 = member::valueR4<MLDISCHGIVENR4>, .r8 = member::valueR8<MLDISCHGIVEN>},
    .dischDep = {.r4 = member::valueR4<MLDISCHDEPR4>, .r8 = member::valueR8<MLDISCHDEP>},
    .leakGiven = {.r8 = member::leakR8<MLLEAKGIVEN>},
    .leakDep = {.r8 = member::leakR8<MLLEAKDEP>},
    .collection = SOFML,
    .neq = MLNEQ,
    .pzc = [](const SoCollectArgs& c) {
      const SoEquationSpans& a = c.a;
      MLPZC(c.first, c.last, c.ncp, a.ZCP, a.LAYCP1, a.FACCP1, a.AUXCPR1, a.ZCP2, a.LAYCP2,
            a.FACCP2, a.AUXCPR2, a.KINDCP, a.BLKCP, a.BLKEQ, c.nblk);
    },
    .known = member::knownPoints<MLKNOWN>,
    .row = [](const SoRowArgs& r) {
      const SoEquationSpans& a = r.a;
      MLROW(r.nlayers, r.icp, r.ncol, a.ZCP, a.LAYCP1, a.ROW1, a.AUXCPR1, a.ZCP2, a.LAYCP2,
            a.ROW2, a.AUXCPR2, a.KINDCP, r.diag, a.CPFLAG, a.UNFLAG);
    },
    .subst = member::subst<MLSUBST>,
    .iterchk = MLITERCHK,
    .layout = MLLAYOUT,
    .reset = MLRESET,
    .iosol = [](int mode, int unit, int& status) { RESTARTMLAREA(mode, unit, status); },
};

// Every family once; the solution file's sections follow this order. Every walk takes its
// families from this list: a walk in the list's order keeps the families that have its member
// (familiesWhere); a walk with an order of its own (the order of a sum's additions, of the
// solver's columns, of the drawing) names it, and walksExactly holds it to the families of the
// list that have the member, both ways: leaving such a family out, or naming one twice, outside
// the list or without the member, does not compile.
inline constexpr const Family* kFamilies[] = {
    &AQUIFER,      &AQUITARDS,         &POLYGONS,     &SUPERBLOCKS, &REFERENCE,
    &GIVEN,        &WELLS,             &LINE_SINKS,   &AREAS,       &MANUAL_WELL_AREAS,
    &DOUBLE_ROOTS, &DOUBLETS,          &CURVILINEAR,  &STRINGS,     &VARIABLE_AREAS,
    &WELL_AREAS,   &VARIABLE_DENSITY};

constexpr bool present(const Contribution& c) { return c.r4.present() || c.r8.present(); }
constexpr bool present(const LeakContribution& c) { return c.r4.present() || c.r8.present(); }
template <class Sig>
constexpr bool present(const Member<Sig>& m) {
  return m.present();
}

// Whether the family has member M (&Family::reset, &Family::omegaGiven, ...).
template <auto M>
constexpr bool hasMember(const Family& f) {
  return present(f.*M);
}

// Whether two entries name one family. Families are told apart by their prefixes (kFamilies
// names each once, so the prefixes differ): under GCC 12's -fsanitize=undefined a comparison of
// two objects' addresses is not a constant expression.
constexpr bool sameFamily(const Family* a, const Family* b) {
  return std::string_view(a->prefix) == std::string_view(b->prefix);
}

// How often the list names the family.
constexpr int timesNamed(FamilyList list, const Family* f) {
  int n = 0;
  for (const Family* g : list) n += sameFamily(g, f);
  return n;
}

// The families of kFamilies for which Keep(family) holds, in the list's order.
template <bool (*Keep)(const Family&)>
constexpr auto familiesWhere() {
  constexpr std::size_t n = [] {
    std::size_t k = 0;
    for (const Family* f : kFamilies) k += Keep(*f);
    return k;
  }();
  std::array<const Family*, n> kept{};
  std::size_t k = 0;
  for (const Family* f : kFamilies)
    if (Keep(*f)) kept[k++] = f;
  return kept;
}

// Whether every family the order names is in kFamilies, has the member and is named once.
constexpr bool namesOnly(FamilyList order, bool (*has)(const Family&)) {
  for (const Family* f : order)
    if (timesNamed(kFamilies, f) != 1 || timesNamed(order, f) != 1 || !has(*f)) return false;
  return true;
}
// Whether the order names, once each, exactly the families of kFamilies that have the member.
constexpr bool walksExactly(FamilyList order, bool (*has)(const Family&)) {
  for (const Family* f : kFamilies)
    if (has(*f) && timesNamed(order, f) != 1) return false;
  return namesOnly(order, has);
}

// Two orders one after the other (a sum whose first families are added in another precision).
template <const auto& A, const auto& B>
constexpr auto joined() {
  std::array<const Family*, std::size(A) + std::size(B)> both{};
  std::size_t k = 0;
  for (const Family* f : A) both[k++] = f;
  for (const Family* f : B) both[k++] = f;
  return both;
}

// The families a walk of steps names (the steps that run a routine of their own name none).
template <const auto& Steps>
constexpr auto familiesOf() {
  constexpr std::size_t n = [] {
    std::size_t k = 0;
    for (const auto& step : Steps) k += !step.routine.present();
    return k;
  }();
  std::array<const Family*, n> named{};
  std::size_t k = 0;
  for (const auto& step : Steps)
    if (!step.routine.present()) named[k++] = step.family;
  return named;
}

// The list names each family once.
static_assert([] {
  for (const Family* f : kFamilies)
    if (timesNamed(kFamilies, f) != 1) return false;
  return true;
}());

// The superposition's sums (core/elements/superposition.cpp), each in the order of its
// additions. The order is part of the sum's value, and so is the precision of each run.

// Superblocks off. The complex potential's given part: the aquifer's constants first. The
// discharge potential's given part walks the same order (member phiGiven where the family has
// it, the real part of omegaGiven where not).
inline constexpr const Family* kOmegaGivenOrder[] = {
    &AQUIFER,     &GIVEN,             &WELLS,      &LINE_SINKS,    &AREAS,
    &CURVILINEAR, &MANUAL_WELL_AREAS, &WELL_AREAS, &VARIABLE_AREAS};
static_assert(walksExactly(kOmegaGivenOrder, hasMember<&Family::omegaGiven>));
// The dependent parts (potential and discharge potential) in the list's order.
inline constexpr auto kOmegaDepOrder = familiesWhere<hasMember<&Family::omegaDep>>();
// A family with a real-part member has the complex one too, so the discharge potential's walks
// reach it.
static_assert([] {
  for (const Family* f : kFamilies)
    if ((f->phiGiven.present() && !present(f->omegaGiven)) ||
        (f->phiDep.present() && !present(f->omegaDep)))
      return false;
  return true;
}());
// The discharge's given part: the first run in single precision (sharing the working point).
inline constexpr const Family* kDischGivenR4[] = {&GIVEN, &WELLS, &LINE_SINKS, &AREAS};
inline constexpr const Family* kDischGivenR8[] = {&MANUAL_WELL_AREAS, &CURVILINEAR, &WELL_AREAS,
                                                  &VARIABLE_AREAS};
static_assert(walksExactly(joined<kDischGivenR4, kDischGivenR8>(),
                           hasMember<&Family::dischGiven>));
inline constexpr auto kDischDepOrder = familiesWhere<hasMember<&Family::dischDep>>();
// The vertical flux's given part: the first run in single precision.
inline constexpr const Family* kLeakGivenR4[] = {&GIVEN, &AREAS};
inline constexpr const Family* kLeakGivenR8[] = {&MANUAL_WELL_AREAS, &WELL_AREAS, &VARIABLE_AREAS};
static_assert(walksExactly(joined<kLeakGivenR4, kLeakGivenR8>(), hasMember<&Family::leakGiven>));
inline constexpr auto kLeakDepOrder = familiesWhere<hasMember<&Family::leakDep>>();

// Superblocks on. The families with box members (the near elements of the point's box) are added
// in double precision in the orders below, after the families without one, which enter whole
// in single precision: their given members, then their dependent members, in the list's order.
// The automatic well-area elements, which have no single-precision members, are added whole in
// double precision after the boxes, and the aquifer's property-polygon constants and the given
// flows with the reference constants (the uniform flow and the constant that balances it grow with
// the distance from the origin: in a single-precision sum they would round it to 0.5 at 6e6)
// last in double precision (potential only).
inline constexpr const Family* kBoxConstants[] = {&AQUIFER, &GIVEN};
inline constexpr const Family* kBoxDepConstants[] = {&REFERENCE};
inline constexpr const Family* kOutsideBoxes[] = {&WELL_AREAS};
template <auto Whole, auto Box, bool Potential>
constexpr bool entersBoxesWhole(const Family& f) {
  return hasMember<Whole>(f) && !hasMember<Box>(f) &&
         (!Potential ||
          (timesNamed(kBoxConstants, &f) == 0 && timesNamed(kBoxDepConstants, &f) == 0)) &&
         timesNamed(kOutsideBoxes, &f) == 0;
}
static_assert(namesOnly(kBoxConstants, hasMember<&Family::omegaGiven>) &&
              namesOnly(kBoxDepConstants, hasMember<&Family::omegaDep>) &&
              namesOnly(kOutsideBoxes, hasMember<&Family::omegaGiven>));
inline constexpr auto kBoxOmegaGiven =
    familiesWhere<entersBoxesWhole<&Family::omegaGiven, &Family::omegaBox, true>>();
inline constexpr auto kBoxOmegaDep =
    familiesWhere<entersBoxesWhole<&Family::omegaDep, &Family::omegaBox, true>>();
inline constexpr const Family* kBoxOmegaOrder[] = {&WELLS,    &LINE_SINKS,  &AREAS,
                                                   &DOUBLETS, &CURVILINEAR, &SUPERBLOCKS};
static_assert(walksExactly(kBoxOmegaOrder, hasMember<&Family::omegaBox>));
inline constexpr auto kBoxDischGiven =
    familiesWhere<entersBoxesWhole<&Family::dischGiven, &Family::dischBox, false>>();
inline constexpr auto kBoxDischDep =
    familiesWhere<entersBoxesWhole<&Family::dischDep, &Family::dischBox, false>>();
inline constexpr const Family* kBoxDischOrder[] = {&LINE_SINKS,  &DOUBLETS, &AREAS,
                                                   &CURVILINEAR, &WELLS,    &SUPERBLOCKS};
static_assert(walksExactly(kBoxDischOrder, hasMember<&Family::dischBox>));

// One solve: NEQ, PZC, KNOWN, ROW and SUBST. A collection's family ends rely on the order
// following SoFamily.
inline constexpr const Family* kSolveOrder[] = {&VARIABLE_AREAS, &CURVILINEAR, &REFERENCE,
                                                &WELLS,          &LINE_SINKS,  &AREAS,
                                                &DOUBLE_ROOTS,   &DOUBLETS};
static_assert(walksExactly(kSolveOrder, hasMember<&Family::neq>) &&
              walksExactly(kSolveOrder, hasMember<&Family::pzc>) &&
              walksExactly(kSolveOrder, hasMember<&Family::known>) &&
              walksExactly(kSolveOrder, hasMember<&Family::row>) &&
              walksExactly(kSolveOrder, hasMember<&Family::subst>));
static_assert([] {
  int k = 0;
  for (const Family* f : kSolveOrder)
    if (f->collection != k++) return false;
  for (const Family* f : kFamilies)
    if (timesNamed(kSolveOrder, f) == 0 && f->collection != SOFTEST) return false;
  return k == SOFTEST;
}());
// The iteration's convergence checks.
inline constexpr const Family* kCheckOrder[] = {&CURVILINEAR, &AREAS,    &WELLS,
                                                &LINE_SINKS,  &DOUBLE_ROOTS, &DOUBLETS,
                                                &VARIABLE_AREAS};
static_assert(walksExactly(kCheckOrder, hasMember<&Family::iterchk>));

// Sections of the solution file and lines of the layout file, in the list's order.
inline constexpr auto kSolutionFileOrder = familiesWhere<hasMember<&Family::iosol>>();
inline constexpr auto kLayoutFileOrder = familiesWhere<hasMember<&Family::iolay>>();

// A step of a walk that runs routines of its own between the families: a family's member or
// the routine.
template <class Sig>
struct Step {
  const Family* family = nullptr;
  Member<Sig> routine = {};
};

// The model reset: the plot and map state, then the families, with the solver and the traces
// between the doublets and the curvilinear elements.
inline constexpr Step<void()> kResetSteps[] = {
    {.routine = PLRESET},
    {.routine = MPRESET},
    {&AQUIFER},
    {&AQUITARDS},
    {&POLYGONS},
    {&GIVEN},
    {&REFERENCE},
    {&WELLS},
    {&LINE_SINKS},
    {&AREAS},
    {&MANUAL_WELL_AREAS},
    {&DOUBLE_ROOTS},
    {&DOUBLETS},
    {.routine = SORESET},
    {.routine = TRRESET},
    {&CURVILINEAR},
    {&STRINGS},
    {&VARIABLE_AREAS},
    {&SUPERBLOCKS},
    {&WELL_AREAS},
    {&VARIABLE_DENSITY},
};
static_assert(walksExactly(familiesOf<kResetSteps>(), hasMember<&Family::reset>));

// The layout drawing: each step announces its drawing group to the GUI first (0: none, the step
// belongs to the group before); the coinciding control points of the last check are drawn
// between the variable-strength area elements and the superblocks.
struct LayoutStep {
  int group;
  const Family* family = nullptr;
  Member<void(int layer)> routine = {};
};
inline constexpr LayoutStep kLayoutSteps[] = {
    {6, &GIVEN},
    {9, &WELLS},
    {4, &LINE_SINKS},
    {5, &AREAS},
    {16, &WELL_AREAS},
    {0, &MANUAL_WELL_AREAS},
    {7, &DOUBLE_ROOTS},
    {13, &DOUBLETS},
    {12, &CURVILINEAR},
    {0, &STRINGS},
    {10, &VARIABLE_AREAS},
    {17, nullptr, SOLAYOUT},
    {18, &SUPERBLOCKS},
    {14, &AQUIFER},
    {11, &AQUITARDS},
    {8, &POLYGONS},
};
static_assert(walksExactly(familiesOf<kLayoutSteps>(), hasMember<&Family::layout>));

// What a step runs for the walk's member M: the family's member or the step's own routine.
template <auto M, class S>
constexpr const auto& stepMember(const S& step) {
  return step.routine.present() ? step.routine : step.family->*M;
}

// Every step runs one thing: a family's member or its own routine. (A step is read as a family's
// when it has no routine. Under GCC 12's -fsanitize=undefined a comparison of an address with
// nullptr is not a constant expression: the other builds check.)
#ifndef __SANITIZE_ADDRESS__
static_assert([] {
  for (const auto& s : kResetSteps)
    if ((s.family != nullptr) == s.routine.present()) return false;
  for (const LayoutStep& s : kLayoutSteps)
    if ((s.family != nullptr) == s.routine.present()) return false;
  return true;
}());
#endif

}  // namespace core
