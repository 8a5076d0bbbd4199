#include "core/arel/atinterp.h"
#include "core/elements/superposition.h"

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/elements/families.h"
#include "core/shell/modelstate.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

bool superblocksOn() { return isTrue(LFSBON()); }

cdouble wide(const cfloat& c) { return {c.real(), c.imag()}; }
cfloat narrow(const cdouble& c) { return {static_cast<float>(c.real()), static_cast<float>(c.imag())}; }

// The walks below name their families in their order; the order of the calls is part of the
// sum (the line-sink discharge members move the walk's working point for the members after
// them), and so is the precision each run of members is added in.

// A contribution in single precision; in double precision (its single form widened when the
// family has none).
template <const Contribution& C>
cfloat r4(FamilyPoint& p) {
  static_assert(C.r4.present());
  return C.r4(p);
}
template <const Contribution& C>
cdouble r8(FamilyPoint& p) {
  if constexpr (C.r8.present())
    return C.r8(p);
  else
    return wide(C.r4(p));
}
// Members summed in single precision, from the first one's value on.
template <const Contribution& First, const Contribution&... Rest>
cfloat sumR4(FamilyPoint& p) {
  cfloat s = r4<First>(p);
  ((s += r4<Rest>(p)), ...);
  return s;
}
// Members added to a double-precision sum.
template <const Contribution&... Cs>
void addR8(cdouble& sum, FamilyPoint& p) {
  ((sum += r8<Cs>(p)), ...);
}

// Potential members 1-9: the elements of given strength.
cdouble omegaGiven(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  cdouble sum = r8<AQUIFER.omegaGiven>(p);
  addR8<GIVEN.omegaGiven, WELLS.omegaGiven, LINE_SINKS.omegaGiven, AREAS.omegaGiven,
        CURVILINEAR.omegaGiven, MANUAL_WELL_AREAS.omegaGiven, WELL_AREAS.omegaGiven,
        VARIABLE_AREAS.omegaGiven>(sum, p);
  return sum;
}

// Potential members 10-17: the reference constant and the strengths solved for.
cdouble omegaDep(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  cdouble sum = r8<REFERENCE.omegaDep>(p);
  addR8<WELLS.omegaDep, LINE_SINKS.omegaDep, AREAS.omegaDep, DOUBLE_ROOTS.omegaDep,
        DOUBLETS.omegaDep, CURVILINEAR.omegaDep, VARIABLE_AREAS.omegaDep>(sum, p);
  return sum;
}

// Superblock branch: the property-polygon constants, the whole families in single precision,
// then the near elements of the point's box and the box series.
cdouble omegaBoxes(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, SBBOXOF(z4), z4, z8};
  const cdouble constants = r8<AQUIFER.omegaGiven>(p);
  cdouble sum = wide(sumR4<GIVEN.omegaGiven, MANUAL_WELL_AREAS.omegaGiven,
                           VARIABLE_AREAS.omegaGiven, REFERENCE.omegaDep, DOUBLE_ROOTS.omegaDep,
                           VARIABLE_AREAS.omegaDep>(p));
  addR8<WELLS.omegaBox, LINE_SINKS.omegaBox, AREAS.omegaBox, DOUBLETS.omegaBox,
        CURVILINEAR.omegaBox, SUPERBLOCKS.omegaBox>(sum, p);
  return sum + constants;
}

cdouble omega(int layer, const cfloat& z4, const cdouble& z8) {
  ADVANCENEVAL();
  if (superblocksOn()) return omegaBoxes(layer, z4, z8);
  const cdouble given = omegaGiven(layer, z4, z8);
  const cdouble dep = omegaDep(layer, z4, z8);
  return dep + given;
}

// The real parts of the sums above alone, member by member in the same order: the families
// with a real-part member skip their stream function; the others give their complex value.
template <const Family& F>
double phiGivenOf(FamilyPoint& p) {
  if constexpr (F.phiGiven.present())
    return F.phiGiven(p);
  else
    return r8<F.omegaGiven>(p).real();
}
template <const Family& F>
double phiDepOf(FamilyPoint& p) {
  if constexpr (F.phiDep.present())
    return F.phiDep(p);
  else
    return r8<F.omegaDep>(p).real();
}
template <const Family&... Fs>
void addPhiGiven(double& sum, FamilyPoint& p) {
  ((sum += phiGivenOf<Fs>(p)), ...);
}
template <const Family&... Fs>
void addPhiDep(double& sum, FamilyPoint& p) {
  ((sum += phiDepOf<Fs>(p)), ...);
}

double phiGiven(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  double sum = phiGivenOf<AQUIFER>(p);
  addPhiGiven<GIVEN, WELLS, LINE_SINKS, AREAS, CURVILINEAR, MANUAL_WELL_AREAS, WELL_AREAS,
              VARIABLE_AREAS>(sum, p);
  return sum;
}

double phiDep(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  double sum = phiDepOf<REFERENCE>(p);
  addPhiDep<WELLS, LINE_SINKS, AREAS, DOUBLE_ROOTS, DOUBLETS, CURVILINEAR, VARIABLE_AREAS>(sum,
                                                                                        p);
  return sum;
}

// The real part of omega(): the same value, the same evaluation count.
double phi(int layer, const cfloat& z4, const cdouble& z8) {
  ADVANCENEVAL();
  if (superblocksOn()) return omegaBoxes(layer, z4, z8).real();
  const double given = phiGiven(layer, z4, z8);
  const double dep = phiDep(layer, z4, z8);
  return dep + given;
}

// Discharge members 1-8; members 1-4 are added in single precision and share one working copy
// of the point.
cdouble dischGiven(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  cdouble sum = wide(sumR4<GIVEN.dischGiven, WELLS.dischGiven, LINE_SINKS.dischGiven,
                           AREAS.dischGiven>(p));
  addR8<MANUAL_WELL_AREAS.dischGiven, CURVILINEAR.dischGiven, WELL_AREAS.dischGiven,
        VARIABLE_AREAS.dischGiven>(sum, p);
  return sum;
}

// Discharge members 9-15; the single-precision ones share a second working copy.
cdouble dischDep(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  cdouble sum = r8<WELLS.dischDep>(p);
  addR8<LINE_SINKS.dischDep, AREAS.dischDep, DOUBLE_ROOTS.dischDep, DOUBLETS.dischDep,
        CURVILINEAR.dischDep, VARIABLE_AREAS.dischDep>(sum, p);
  return sum;
}

cdouble dischBoxes(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, SBBOXOF(z4), z4, z8};
  cdouble sum = wide(sumR4<GIVEN.dischGiven, MANUAL_WELL_AREAS.dischGiven,
                           VARIABLE_AREAS.dischGiven, DOUBLE_ROOTS.dischDep,
                           VARIABLE_AREAS.dischDep>(p));
  addR8<LINE_SINKS.dischBox, DOUBLETS.dischBox, AREAS.dischBox, CURVILINEAR.dischBox,
        WELLS.dischBox, SUPERBLOCKS.dischBox>(sum, p);
  return sum;
}

cdouble disch(int layer, const cfloat& z4, const cdouble& z8) {
  if (superblocksOn()) return dischBoxes(layer, z4, z8);
  const cdouble given = dischGiven(layer, z4, z8);
  const cdouble dep = dischDep(layer, z4, z8);
  return dep + given;
}

// Vertical-flux members in single precision, then added in double precision.
template <const LeakContribution& First, const LeakContribution&... Rest>
float sumLeakR4(const FamilyLeakPoint& p) {
  static_assert(First.r4.present() && (Rest.r4.present() && ...));
  float s = First.r4(p);
  ((s += Rest.r4(p)), ...);
  return s;
}
template <const LeakContribution& C>
double leakR8(const FamilyLeakPoint& p) {
  if constexpr (C.r8.present())
    return C.r8(p);
  else
    return C.r4(p);
}
template <const LeakContribution&... Cs>
void addLeakR8(double& sum, const FamilyLeakPoint& p) {
  ((sum += leakR8<Cs>(p)), ...);
}

// Vertical-flux members 1-5; 1 and 2 are added in single precision.
double leakGiven(int layer, int boundary, const cfloat& z4, float e4, const cdouble& z8,
                 double e8) {
  const FamilyLeakPoint p{layer, boundary, z4, e4, z8, e8};
  double sum = sumLeakR4<GIVEN.leakGiven, AREAS.leakGiven>(p);
  addLeakR8<MANUAL_WELL_AREAS.leakGiven, WELL_AREAS.leakGiven, VARIABLE_AREAS.leakGiven>(sum, p);
  return sum;
}

double leak(int layer, int boundary, const cfloat& z4, float e4, const cdouble& z8, double e8) {
  const double given = leakGiven(layer, boundary, z4, e4, z8, e8);
  const FamilyLeakPoint p{layer, boundary, z4, e4, z8, e8};
  double dep = leakR8<AREAS.leakDep>(p);
  addLeakR8<VARIABLE_AREAS.leakDep>(dep, p);
  return dep + given;
}

// Head at the elevation from the discharge potential, with the variable-density conversion.
double densityHead(int layer, const cdouble& z, double phi, double elevation) {
  double k, H, base, por;
  AQPROPERTIES(layer, z, k, H, base, por);
  return VDHEADFROMPOT(layer, z.real(), z.imag(), elevation, phi, k, H, base);
}

}  // namespace

cfloat SPOMEGA(int layer, const cfloat& z) { return narrow(omega(layer, z, wide(z))); }
cdouble SPOMEGAD(int layer, const cdouble& z) { return omega(layer, narrow(z), z); }

cfloat SPOMEGAGIVEN(int layer, const cfloat& z) {
  return narrow(omegaGiven(layer, z, wide(z)));
}
cdouble SPOMEGAGIVEND(int layer, const cdouble& z) { return omegaGiven(layer, narrow(z), z); }

cfloat SPDISCH(int layer, const cfloat& z) { return narrow(disch(layer, z, wide(z))); }
cdouble SPDISCHD(int layer, const cdouble& z) { return disch(layer, narrow(z), z); }
cdouble SPDISCHGIVEND(int layer, const cdouble& z) { return dischGiven(layer, narrow(z), z); }

float SPPHI(int layer, const cfloat& z) { return static_cast<float>(phi(layer, z, wide(z))); }
double SPPHID(int layer, const cdouble& z) { return phi(layer, narrow(z), z); }
float SPPSI(int layer, const cfloat& z) { return SPOMEGA(layer, z).imag(); }

float SPHEAD(int layer, const cfloat& z) { return static_cast<float>(SPHEADD(layer, wide(z))); }

double SPHEADD(int layer, const cdouble& z) {
  const double potential = SPPHID(layer, z);
  if (!isTrue(LFVDACTIVE(layer))) return AQPOTTOHEAD(layer, potential, z);
  const double top = AQTOP(layer, z);
  return densityHead(layer, z, potential, top);
}

double SPHEADZD(int layer, const cdouble& z, double elevation) {
  return densityHead(layer, z, SPPHID(layer, z), elevation);
}

float SPSURF(int layer, const cfloat& z) {
  const float head = static_cast<float>(SPHEADD(layer, wide(z)));
  const float top = AQTOPR4(layer, z);
  return top < head ? top : head;
}

double SPSURFD(int layer, const cdouble& z) {
  const double head = SPHEADD(layer, z);
  const double top = AQTOP(layer, z);
  return top < head ? top : head;
}

double SPMHEAD(int layer, const cdouble& z) { return AQMHEADPOT(layer, z); }

double SPHEADERRD(int layer, const cdouble& z) {
  const double head = SPHEADD(layer, z);
  return head - AQMHEADPOT(layer, z);
}

float SPLEAK(int layer, int boundary, const cfloat& z, float elevation) {
  return static_cast<float>(leak(layer, boundary, z, elevation, wide(z), elevation));
}
double SPLEAKD(int layer, int boundary, const cdouble& z, double elevation) {
  return leak(layer, boundary, narrow(z), static_cast<float>(elevation), z, elevation);
}
float SPLEAKGIVEN(int layer, int boundary, const cfloat& z, float elevation) {
  return static_cast<float>(leakGiven(layer, boundary, z, elevation, wide(z), elevation));
}
double SPLEAKGIVEND(int layer, int boundary, const cdouble& z, double elevation) {
  return leakGiven(layer, boundary, narrow(z), static_cast<float>(elevation), z, elevation);
}

float SPPHIZERO(int, const cfloat&) { return 0.0f; }
double SPPHIZEROD(int, const cdouble&) { return 0.0; }

double SPATFHEADD(int layer, int boundary, const cdouble& z, double elevation) {
  (void)elevation;
  return ATFHEAD(layer, boundary, z);
}
double SPATLRESD(int layer, int boundary, const cdouble& z, double elevation) {
  (void)elevation;
  return ATLRES(layer, boundary, z);
}
double SPATRRESD(int layer, int boundary, const cdouble& z, double elevation) {
  (void)elevation;
  return ATRRES(layer, boundary, z);
}
float SPATRRES(int layer, int boundary, const cfloat& z, float elevation) {
  (void)elevation;
  return ATRRES4(layer, boundary, z);
}
float SPATLRES(int layer, int boundary, const cfloat& z, float elevation) {
  (void)elevation;
  return ATLRES4(layer, boundary, z);
}

int GETCURLAYER() { return GETLAYER(); }
LOGICAL LFUPPERBND() { return LFUPPERBOUNDARY(); }
int GETLEAKBND() { return isTrue(LFUPPERBOUNDARY()) ? GETLAYER() : GETLAYER() + 1; }
LOGICAL LFUSA() { return MODELSTATE.USA; }

}  // namespace core
