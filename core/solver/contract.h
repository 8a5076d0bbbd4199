// The solver side of the element-family contract: the capacities and array shapes of one solve,
// and the checked helpers through which the families' solver members write into the arrays.
//
// Every array is 1-based (entry 0 unused) and passed as a span over the solver's own tables:
// per control point (MAXCP + 1 entries) ZCP, ZCP2 (points), LAYCP1, LAYCP2, KINDCP, AUXCPI,
// CPFLAG, UNFLAG (32-bit ints and logicals), FACCP1, FACCP2, AUXCPR1, AUXCPR2 (reals) and BKNOWN;
// per variable (NSOLVARS + 1 entries) ROW1, ROW2, ROWSOL; per block (NSOLVARS + 1) BLKCP, BLKEQ.
//
// Members never index the arrays themselves: they append control points with soAppendCP,
// close blocks with soCloseBlock, store known values with soPutKnown, fill row columns with
// soPutColumn, take solved values with soTakeValue, read single entries with soGet and set
// them with soSet. Each helper advances its count even when the arrays are full and writes
// only inside them, so an oversized model is counted and refused by the solver instead of
// overrunning a table. A ROW member reads its control point with soReadPoint and turns the
// condition into its columns' entries with soConditionRow (or soUnitRow), the one place where
// kinds 1 to 4 are decoded.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/numerics/cmap.h"
#include "core/shell/entry.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXCP = NSOLVE1;       // control points of one solve
inline constexpr int MAXOVER = NSOLVE2;     // control points of one overspecified block
inline constexpr int NSOLVARS = MAXEQ + 1;  // variables and the right-hand side

// Array shapes of the contract (1-based spans).
using SoPoints = std::span<cdouble>;
using SoPointsIn = std::span<const cdouble>;
using SoInts = std::span<std::int32_t>;
using SoIntsIn = std::span<const std::int32_t>;
using SoReals = std::span<double>;
using SoRealsIn = std::span<const double>;

// The equation arrays of one solve.
struct SoEquationSpans {
  SoPoints ZCP;
  SoInts LAYCP1;
  SoReals FACCP1;
  SoReals AUXCPR1;
  SoInts AUXCPI;
  SoPoints ZCP2;
  SoInts LAYCP2;
  SoReals FACCP2;
  SoReals AUXCPR2;
  SoInts KINDCP;
  SoInts CPFLAG;
  SoInts UNFLAG;
  SoReals ROW1;
  SoReals ROW2;
  SoInts BLKCP;
  SoInts BLKEQ;
};

// The families of a collection in their order; a test's own family comes last.
enum SoFamily : int {
  SOFML, SOFCU, SOFRF, SOFWL, SOFLS, SOFAR, SOFDR, SOFDB, SOFTEST, NSOFAMILIES
};

// ---- The condition check's members ----
// After a solve the check measures each element's condition between the control points the PZC
// member placed: a family's CONDITIONS member lists them, one SoMeasured an element and
// condition, with the residual the ROW member's law gives at any point, as a head. The check
// scans every list alike: a first scan at a few parameters, then, where that reaches a share of
// the bound, a dense scan along the knots (core/solver/condmeasure.h, condDenseAlong).

// The head in layer L at z, as the check sums it.
using SoHeadAt = std::function<double(int L, const cdouble& z)>;

// A miss at a parameter t, as a head, and its place.
using SoMissAt = std::function<std::pair<double, cdouble>(double t)>;

// A whole element's miss (laws over areas): the amount as a head, its place, and where it
// names them, its layer and remedy (0 and null: the element's own).
struct SoMiss {
  double miss = 0.0;
  cdouble at;
  int layer = 0;
  const char* remedy = nullptr;
};

// The dense scan runs where the first scan reaches kDenseShare of the bound: the knots and
// kDenseSamples points evenly within each interval between them, then up to kDenseSteps
// parabolic steps beside the largest sample, to kDenseTolerance of an interval.
inline constexpr double kDenseShare = 0.25;
inline constexpr int kDenseSamples = 6;
inline constexpr int kDenseSteps = 16;
inline constexpr double kDenseTolerance = 1e-2;

// One element's condition as the check measures it: along a parameter t (miss set) or over the
// element as a whole (firstOver and denseOver set); a record with neither gives held heads only.
struct SoMeasured {
  std::string element;    // "CANAL 3"
  int layer = 0;
  std::string quantity;   // "HEAD ALONG IT", ...
  std::string remedy;
  std::vector<double> held;   // the heads the condition holds (the range a miss is measured in)
  std::vector<double> points;  // the parameters of its control points, as PZC places them
  std::vector<double> first;   // the first scan's parameters
  std::vector<double> knots;   // the dense scan's (sorted), points and ends among them
  SoMissAt miss;
  double share = kDenseShare;
  int samples = kDenseSamples;
  double tolerance = kDenseTolerance;
  int steps = kDenseSteps;     // 0: the samples alone
  std::function<SoMiss()> firstOver;
  // The dense scan over the element; parts of it whose first scan stays below `from` (the
  // share of the bound that starts a dense scan) may be left at their first scan.
  std::function<SoMiss(double from)> denseOver;
  // The remedy for a miss at a place, where it depends on the place.
  std::function<std::string(const cdouble& at)> remedyAt;
};
using SoMeasuredList = std::vector<SoMeasured>;

// A family's CONDITIONS member: appends its elements' conditions in the layers in use.
using SoConditionsMember = void (*)(int nlayers, const SoHeadAt& head, SoMeasuredList& out);

// What the condition check after a solve measures of each family, one entry a family in SoFamily
// order (core/check/condmiss.cpp): the family's CONDITIONS member, or, for a family whose
// conditions hold exactly where the solver writes them, why it needs none.
template <class Measure>
struct SoConditionMeasure {
  constexpr SoConditionMeasure(SoFamily f, Measure m) : family(f), measure(m), measured(true) {}
  constexpr SoConditionMeasure(SoFamily f, std::nullptr_t, const char* why)
      : family(f), none(why) {}
  SoFamily family;
  Measure measure = nullptr;
  bool measured = false;       // set with the measure (an address is no constant in every build)
  const char* none = nullptr;  // why there is nothing between control points to measure
};

// Whether a table of condition measures covers every family: one entry each, in SoFamily order,
// each with a measure or a reason for none. A family added to SoFamily without its entry fails it.
template <class Measure, std::size_t N>
constexpr bool soMeasuresEveryFamily(const SoConditionMeasure<Measure> (&table)[N]) {
  if (N != static_cast<std::size_t>(NSOFAMILIES)) return false;
  for (std::size_t f = 0; f < N; ++f) {
    const SoConditionMeasure<Measure>& e = table[f];
    const bool reason = e.none != nullptr && e.none[0] != '\0';
    if (static_cast<std::size_t>(e.family) != f || e.measured == reason) return false;
  }
  return true;
}

// Equation kinds (KINDCP): the quantity a control point's condition prescribes, in the codes
// every family's ROW member reads. W = Qx - iQy is the complex discharge and d the unit
// direction held in ZCP2.
enum SoKind : int {
  SOKIND_POTENTIAL = 1,  // the discharge potential (real part of the complex potential)
  SOKIND_STREAM = 2,     // the stream function (its imaginary part)
  SOKIND_ACROSS = 3,     // Im(W d): minus the discharge towards the left of d
  SOKIND_ALONG = 4,      // Re(W d): the discharge along d
  SOKIND_FAMILY = 5,     // 5 and above: conditions of single families
};

// The kind of a difference condition: the quantity at ZCP in layer LAYCP1 less the one at ZCP2
// in LAYCP2 (potential and stream function).
constexpr int soDifference(SoKind kind) { return -static_cast<int>(kind); }

// KINDCP read back: the quantity, and whether the condition is a difference.
struct SoCondition {
  int kind = 0;
  bool difference = false;
};
constexpr SoCondition soCondition(int kindcp) {
  return {kindcp < 0 ? -kindcp : kindcp, kindcp < 0};
}

// The component of discharge w that kind SOKIND_ACROSS or SOKIND_ALONG prescribes along the
// direction d; 0 for any other kind.
template <class T>
T soFlowComponent(int kind, const std::complex<T>& w, const std::complex<T>& d) {
  const std::complex<T> wd = d * w;
  return kind == SOKIND_ACROSS ? wd.imag() : kind == SOKIND_ALONG ? wd.real() : T{};
}

// The flow law of a wall that leaks or conducts, as its ROW member writes it and the check
// measures it: for a leaky wall (SOKIND_ACROSS) the discharge across it less the jump of the
// potential over resistance c times conductivity k; for a crack (SOKIND_ALONG) the discharge
// along it plus the jump of the stream function times k over its transmissivity Tc; the flow
// alone where the wall has no resistance or transmissivity.
template <class T>
T soWallLaw(int kind, T flow, T jump, T k, T c, T Tc) {
  if (kind == SOKIND_ACROSS && c * k != T{}) return flow - jump / (c * k);
  if (kind == SOKIND_ALONG && Tc != T{}) return flow + jump * k / Tc;
  return flow;
}

// A control point's condition as the ROW members read it: the point z in layer lay1, the
// second point or direction z2 in layer lay2, and the decoded kind.
struct SoPoint {
  cdouble z, z2;
  int lay1 = 0, lay2 = 0;
  SoCondition cond;
};

// Control point icp of the arrays; the defaults (kind 0, layer 0) outside them.
inline SoPoint soReadPoint(int icp, SoPointsIn ZCP, SoPointsIn ZCP2, SoIntsIn LAYCP1,
                           SoIntsIn LAYCP2, SoIntsIn KINDCP);

// The row entries of one unit variable under condition c of kinds 1 to 4. s1 and s2 are the
// unit's factors in the condition's layers lay1 and lay2 (0 where it does not act there);
// phi(at) and psi(at) are its discharge potential and stream function and disch(at) its
// complex discharge, at the point z or z2 as given (a family may pass points that carry more
// than the position). r1 = s1 x the quantity at z; for a difference r2 = s2 x the quantity at
// z2; a discharge condition takes s1 x the component of disch(z) along d (soFlowComponent), or
// disch(z) itself when that is a real (a unit without discharge). Entries of other kinds, and
// those of a zero factor, stay as they are; the unit is evaluated only where an entry is taken.
template <class S, class Z, class D, class Phi, class Psi, class Disch>
void soConditionRow(const SoCondition& c, S s1, S s2, const Z& z, const Z& z2, const D& d,
                    const Phi& phi, const Psi& psi, const Disch& disch, double& r1, double& r2) {
  const S none{};
  switch (c.kind) {
    case SOKIND_POTENTIAL:
      if (s1 != none) r1 = s1 * phi(z);
      if (c.difference && s2 != none) r2 = s2 * phi(z2);
      break;
    case SOKIND_STREAM:
      if (s1 != none) r1 = s1 * psi(z);
      if (c.difference && s2 != none) r2 = s2 * psi(z2);
      break;
    case SOKIND_ACROSS:
    case SOKIND_ALONG:
      if (s1 != none) {
        const auto w = disch(z);
        if constexpr (std::is_arithmetic_v<decltype(w)>)
          r1 = s1 * w;
        else
          r1 = s1 * soFlowComponent(c.kind, w, d);
      }
      break;
    default:
      break;
  }
}

// soConditionRow for a unit acting in layer L alone (factor 1 there), the direction of a
// discharge condition being z2.
template <class Z, class Phi, class Psi, class Disch>
void soUnitRow(const SoCondition& c, int L, int lay1, int lay2, const Z& z, const Z& z2,
               const Phi& phi, const Psi& psi, const Disch& disch, double& r1, double& r2) {
  soConditionRow(c, lay1 == L ? 1.0 : 0.0, lay2 == L ? 1.0 : 0.0, z, z2, z2, phi, psi, disch,
                 r1, r2);
}

// Appends one control point after ncp (which grows by one) with its condition: point z in layer
// lay1 with factor fac1, second point or direction z2 in layer lay2 with factor fac2, and the
// equation kind (a SoKind, or soDifference of one). Returns the new point's index, or 0 when it
// lies beyond the arrays (nothing is written then). Families with private per-point values
// write them only at a nonzero index.
int soAppendCP(int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1, SoPoints ZCP2,
               SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, const cdouble& z, int lay1,
               double fac1, const cdouble& z2, int lay2, double fac2, int kind);

// Closes the block of the points appended since BLKCP(NBLK), which determine nvars variables:
// NBLK + 1, BLKCP(NBLK) = ncp + 1, BLKEQ(NBLK) = BLKEQ(NBLK - 1) + nvars. Nothing happens when no
// point was appended. When the block table is full the points and variables join the last block
// and the solver refuses the solve.
void soCloseBlock(int ncp, int nvars, SoInts BLKCP, SoInts BLKEQ, int& NBLK);

// Known value of the next control point: ncp + 1, BKNOWN(ncp) = value when it fits.
void soPutKnown(int& ncp, SoReals BKNOWN, double value);

// Next column of the current row: ncol + 1, ROW1(ncol) = r1, ROW2(ncol) = r2,
// UNFLAG(ncol) = unflag when it fits.
void soPutColumn(int& ncol, SoReals ROW1, SoReals ROW2, SoInts UNFLAG, double r1, double r2,
                 LOGICAL unflag);

// Whether index i lies inside a 1-based array of the contract.
template <class Span>
bool soHas(const Span& s, int i) {
  return i >= 1 && static_cast<std::size_t>(i) < s.size();
}

// Entry i of a 1-based array of the contract; the value-initialised default outside it.
template <class Span>
auto soGet(const Span& s, int i) {
  using T = std::remove_cv_t<typename Span::element_type>;
  return soHas(s, i) ? s[static_cast<std::size_t>(i)] : T{};
}

// Entry i of a 1-based array of the contract is set to v when it lies inside it.
template <class Span, class T>
void soSet(const Span& s, int i, const T& v) {
  if (soHas(s, i)) s[static_cast<std::size_t>(i)] = v;
}

inline SoPoint soReadPoint(int icp, SoPointsIn ZCP, SoPointsIn ZCP2, SoIntsIn LAYCP1,
                           SoIntsIn LAYCP2, SoIntsIn KINDCP) {
  return {soGet(ZCP, icp), soGet(ZCP2, icp), soGet(LAYCP1, icp), soGet(LAYCP2, icp),
          soCondition(soGet(KINDCP, icp))};
}

// Solved value of the next column: ncol + 1, ROWSOL(ncol); 0 beyond the array.
double soTakeValue(int& ncol, SoRealsIn ROWSOL);

}  // namespace core
