#include "core/arel/atinterp.h"
#include "core/elements/superposition.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/elements/families.h"
#include "core/numerics/precision.h"
#include "core/shell/modelstate.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

bool superblocksOn() { return isTrue(LFSBON()); }

cdouble widen(const cfloat& c) { return wide(c); }
double widen(float x) { return x; }

// The sums take their families from the orders of core/elements/families.h, member M of each in
// turn; the order of the calls is part of the sum (the line-sink discharge members move the
// walk's working point for the members after them), and so is the precision each run of
// members is added in.

// Member M of family F in single precision; in double precision (its single form widened when
// the family has none).
template <const Family& F, auto M, class P>
auto r4(P& p) {
  static_assert((F.*M).r4.present());
  return (F.*M).r4(p);
}
template <const Family& F, auto M, class P>
auto r8(P& p) {
  if constexpr ((F.*M).r8.present())
    return (F.*M).r8(p);
  else
    return widen((F.*M).r4(p));
}
// Member M of the families of Order summed in single precision, from the first one's value on;
// added to a single-precision sum.
template <auto M, const auto& Order, class P>
auto sumR4(P& p) {
  static_assert(std::size(Order) > 0);
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    auto s = r4<*Order[0], M>(p);
    ((s += r4<*Order[I + 1], M>(p)), ...);
    return s;
  }(std::make_index_sequence<std::size(Order) - 1>{});
}
template <auto M, const auto& Order, class S, class P>
void addR4(S& s, P& p) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((s += r4<*Order[I], M>(p)), ...);
  }(std::make_index_sequence<std::size(Order)>{});
}
// The same in double precision.
template <auto M, const auto& Order, class P>
auto sumR8(P& p) {
  static_assert(std::size(Order) > 0);
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    auto s = r8<*Order[0], M>(p);
    ((s += r8<*Order[I + 1], M>(p)), ...);
    return s;
  }(std::make_index_sequence<std::size(Order) - 1>{});
}
template <auto M, const auto& Order, class S, class P>
void addR8(S& s, P& p) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((s += r8<*Order[I], M>(p)), ...);
  }(std::make_index_sequence<std::size(Order)>{});
}

// Potential members 1-9: the elements of given strength.
cdouble omegaGiven(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  return sumR8<&Family::omegaGiven, kOmegaGivenOrder>(p);
}

// Potential members 10-17: the reference constant and the strengths solved for.
cdouble omegaDep(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  return sumR8<&Family::omegaDep, kOmegaDepOrder>(p);
}

// Superblock branch: the property-polygon constants and the given flows, the whole families in
// single precision (in double at a point single precision does not hold), then the near
// elements of the point's box and the box series, and the automatic well-area elements in
// double precision.
cdouble omegaBoxes(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, SBBOXOF(z8), z4, z8};
  const cdouble constants = sumR8<&Family::omegaGiven, kBoxConstants>(p) +
                            sumR8<&Family::omegaDep, kBoxDepConstants>(p);
  cdouble sum;
  if (wide(z4) == z8) {
    cfloat whole = sumR4<&Family::omegaGiven, kBoxOmegaGiven>(p);
    addR4<&Family::omegaDep, kBoxOmegaDep>(whole, p);
    sum = wide(whole);
  } else {  // a point single precision does not hold: the whole families at it
    sum = sumR8<&Family::omegaGiven, kBoxOmegaGiven>(p);
    addR8<&Family::omegaDep, kBoxOmegaDep>(sum, p);
  }
  addR8<&Family::omegaBox, kBoxOmegaOrder>(sum, p);
  addR8<&Family::omegaGiven, kOutsideBoxes>(sum, p);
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
// with a real-part member Phi skip their stream function; the others give the real part of
// their complex value.
template <const Family& F, auto Phi, auto Omega>
double phiOf(FamilyPoint& p) {
  if constexpr ((F.*Phi).present())
    return (F.*Phi)(p);
  else
    return r8<F, Omega>(p).real();
}
template <auto Phi, auto Omega, const auto& Order>
double sumPhi(FamilyPoint& p) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    double s = phiOf<*Order[0], Phi, Omega>(p);
    ((s += phiOf<*Order[I + 1], Phi, Omega>(p)), ...);
    return s;
  }(std::make_index_sequence<std::size(Order) - 1>{});
}

double phiGiven(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  return sumPhi<&Family::phiGiven, &Family::omegaGiven, kOmegaGivenOrder>(p);
}

double phiDep(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  return sumPhi<&Family::phiDep, &Family::omegaDep, kOmegaDepOrder>(p);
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
  cdouble sum = wide(sumR4<&Family::dischGiven, kDischGivenR4>(p));
  addR8<&Family::dischGiven, kDischGivenR8>(sum, p);
  return sum;
}

// Discharge members 9-15; the single-precision ones share a second working copy.
cdouble dischDep(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, 0, z4, z8};
  return sumR8<&Family::dischDep, kDischDepOrder>(p);
}

cdouble dischBoxes(int layer, const cfloat& z4, const cdouble& z8) {
  FamilyPoint p{layer, SBBOXOF(z8), z4, z8};
  cdouble sum;
  if (wide(z4) == z8) {
    cfloat whole = sumR4<&Family::dischGiven, kBoxDischGiven>(p);
    addR4<&Family::dischDep, kBoxDischDep>(whole, p);
    sum = wide(whole);
  } else {
    sum = sumR8<&Family::dischGiven, kBoxDischGiven>(p);
    addR8<&Family::dischDep, kBoxDischDep>(sum, p);
  }
  addR8<&Family::dischBox, kBoxDischOrder>(sum, p);
  addR8<&Family::dischGiven, kOutsideBoxes>(sum, p);
  return sum;
}

cdouble disch(int layer, const cfloat& z4, const cdouble& z8) {
  if (superblocksOn()) return dischBoxes(layer, z4, z8);
  const cdouble given = dischGiven(layer, z4, z8);
  const cdouble dep = dischDep(layer, z4, z8);
  return dep + given;
}

// Vertical-flux members 1-5; 1 and 2 are added in single precision.
double leakGiven(int layer, int boundary, const cfloat& z4, float e4, const cdouble& z8,
                 double e8) {
  const FamilyLeakPoint p{layer, boundary, z4, e4, z8, e8};
  double sum = sumR4<&Family::leakGiven, kLeakGivenR4>(p);
  addR8<&Family::leakGiven, kLeakGivenR8>(sum, p);
  return sum;
}

double leak(int layer, int boundary, const cfloat& z4, float e4, const cdouble& z8, double e8) {
  const double given = leakGiven(layer, boundary, z4, e4, z8, e8);
  const FamilyLeakPoint p{layer, boundary, z4, e4, z8, e8};
  const double dep = sumR8<&Family::leakDep, kLeakDepOrder>(p);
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
