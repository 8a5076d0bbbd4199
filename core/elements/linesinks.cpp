/*
 * Keeps the table of line-sinks and turns it into potential, discharge, resistance factors,
 * drawings and exported records. lsStore fills a slot of LSDATA and enters its number in one list,
 * by layer and kind; the layer sums, the layout and the exports then walk those lists, while the
 * box sums walk near lists kept in the same table. The kernels map a point to a coordinate in
 * which the element runs from -1 to +1. The real-potential path repeats the complex kernel with
 * constants cached per slot. Discharge routines may move the point they are given, and resFactor
 * both reads and updates the linearisation head.
 */
#include "core/elements/linesinks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/module_state.h"
#include "core/elements/tablestart.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/numerics/kernellog.h"
#include "core/numerics/precision.h"
#include "core/output/plotprim.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/resolution.h"
#include "core/shell/modelcounter.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"

namespace core {

using namespace detail::linesinks;

// Constant initialisation makes the table exist before dynamic initialisers in other sources run.
// This constructor is not the one that calls startValues, which is an ordinary run-time function.
constinit LsData LSDATA{kZeroStorage};

namespace {

// Thresholds of the kernels: the single-precision values nearest the decimals.
const double kLogGuard = static_cast<double>(1e-4f);
const double kPointGuard = static_cast<double>(1e-5f);
constexpr float kShift = 1e-5f;

bool layerOk(int layer) { return layer >= 1 && layer <= MAXLSLAYERS; }
// The lists are 1-based with MAXLS as their last index, so a count clamped to 0..MAXLS keeps a
// loop over 1..count inside its list whatever the table holds.
int bounded(int n) { return std::clamp(n, 0, MAXLS); }
bool slotOk(int n) { return n >= 1 && n <= MAXLS; }

}  // namespace

namespace detail::linesinks {
// Index 0 of layers and elements is filled too, although elements start at 1, so that the whole
// table has defined contents.
void startValues(LsData& d) {
  d.LSTWOPIINV = 0.15915494f;
  d.NLS = 0;
  for (int l = 0; l <= MAXLSLAYERS; ++l) {
    std::fill(std::begin(d.LSGIVLIST[l]), std::end(d.LSGIVLIST[l]), 0);
    std::fill(std::begin(d.LSHEADLIST[l]), std::end(d.LSHEADLIST[l]), 0);
    std::fill(std::begin(d.LSRESLIST[l]), std::end(d.LSRESLIST[l]), 0);
    std::fill(std::begin(d.LSMRESLIST[l]), std::end(d.LSMRESLIST[l]), 0);
    d.LSNGIV[l] = d.LSNHEAD[l] = d.LSNRES[l] = d.LSNMRES[l] = 0;
  }
  for (int n = 0; n <= MAXLS; ++n) {
    d.LSZ1[n] = d.LSZ2[n] = d.LSZC[n] = cfloat(0.0f, 0.0f);
    d.LSSIGMA[n] = d.LSRES1[n] = d.LSRES2[n] = d.LSSEPHEAD[n] = 0.0f;
    d.LSHEAD[n] = d.LSHLIN[n] = d.LSWIDTH[n] = d.LSLENGTH[n] = 0.0f;
    d.LSLABEL[n].blank();
    d.LSLAYER[n] = 1;
    d.LSINFLST[n] = 0;
  }
  d.LSITFLAG = LFALSE;
  d.LSSBFAR = 1.0f;
  for (auto& row : d.LSBOXCNT) std::fill(std::begin(row), std::end(row), 0);
  for (auto& row : d.LSBOXLST) std::fill(std::begin(row), std::end(row), 0);
}
}  // namespace detail::linesinks

namespace {

// 2z - z1 - z2, the point relative to the element: in single precision from a single-precision
// point, else in double precision, so a point beside an element keeps its offset at any
// coordinates.
cdouble twiceOffset(const cdouble& z, const cfloat& z1, const cfloat& z2) {
  if (heldInSingle(z)) return wide(2.0f * narrow(z) - z1 - z2);
  // Each difference is taken before the sum, while the numbers are still small. With ends at x =
  // 1000000 and 1000010 and a point at 1000005.01 the terms are 5.01 and -4.99, giving 0.02;
  // single precision steps by 0.0625 there and would lose it.
  return (z - wide(z1)) + (z - wide(z2));
}

// |z - a| < 1e-5: z moves 1e-5 in x (in the precision of the point).
void nudge(cdouble& z, const cfloat& a) {
  const double dx = z.real() - a.real();
  const double dy = z.imag() - a.imag();
  if (std::sqrt(dx * dx + dy * dy) >= kPointGuard) return;
  if (heldInSingle(z))
    z.real(static_cast<float>(z.real()) + kShift);
  else
    z.real(z.real() + static_cast<double>(kShift));
}

// The logarithm at an end point's side: real part by the kernels' logarithm, imaginary part
// the principal argument.
cfloat endLog(const cfloat& z) {
  // Half the logarithm of the squared modulus is ln|z| without a square root. The sign of a zero y
  // decides between +pi and -pi on the negative x axis, which is how the two sides of an element
  // differ.
  const float x = z.real(), y = z.imag();
  return {0.5f * kernelLog(x * x + y * y), std::atan2(y, x)};
}

// |zw| > kLogGuard for zw = (x, y), by the squared modulus in double (the products of the
// single-precision parts are exact).
bool beyondLogGuard(float x, float y) {
  const double dx = x, dy = y;
  return dx * dx + dy * dy > kLogGuard * kLogGuard;
}

// Real part of zw log(zw) for zw = (x, y), zero within the guard: the real part of the
// product in LSOMEGACOEF by the same operations.
float endTerm(float x, float y) {
  // w log(w) tends to 0 as w does, so the cut at 1e-4 drops a term of about 1e-3 at most and keeps
  // the logarithm away from 0 at an end point.
  if (!beyondLogGuard(x, y)) return 0.0f;
  // With w = x + iy and log(w) = ln r + i theta, the real part of the product is x ln r - y theta.
  return x * (0.5f * kernelLog(x * x + y * y)) - y * std::atan2(y, x);
}

// What an element's real potential needs besides the point, computed once per element and
// kept while its end points and the factor 1/(2 pi) stay as they were.
struct LsPhiConst {
  cfloat z1, z2;
  float twoPiInv = 0.0f;
  // Needed because a fresh entry has both ends at the origin, which would otherwise match an
  // element stored there and hand out constants that were not computed.
  bool set = false;
  bool zero = true;     // end points equal: no potential
  // Real and imaginary part of the conjugate of z2 - z1, and its squared length; together they
  // replace a complex division in phiCoef.
  double dre = 0.0, dimNeg = 0.0, d2 = 0.0;
  float s = 0.0f;       // length / (4 pi)
  float twoG = 0.0f;    // 2 Re log((z2 - z1) / 2)
};
// Written by phiConst when a line-sink is stored; read by the potential's end terms.
LsPhiConst g_phiConst[MAXLS + 1];

// Comparing bits tells -0 from +0 and lets a NaN match itself, so equal bits mean that a
// recomputation would start from identical input.
bool sameBits(const cfloat& a, const cfloat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The entry checks itself against the current ends and factor, so code that rewrites a slot has no
// cache to clear: the first evaluation afterwards refreshes it. The index k is not checked here;
// callers test it with slotOk.
const LsPhiConst& phiConst(int k, const cfloat& z1, const cfloat& z2) {
  LsPhiConst& c = g_phiConst[k];
  const float f = LSDATA.LSTWOPIINV;
  if (c.set && sameBits(c.z1, z1) && sameBits(c.z2, z2) && std::memcmp(&c.twoPiInv, &f, sizeof f) == 0)
    return c;
  c.set = true;
  c.z1 = z1;
  c.z2 = z2;
  c.twoPiInv = f;
  const cfloat d = z2 - z1;
  c.d2 = static_cast<double>(d.real()) * d.real() + static_cast<double>(d.imag()) * d.imag();
  // The squares are formed in double, where even the smallest single-precision difference does not
  // underflow, so a zero here means coinciding ends and not merely close ones.
  c.zero = c.d2 == 0.0;
  c.dre = d.real();
  c.dimNeg = -static_cast<double>(d.imag());
  c.s = static_cast<float>(static_cast<double>(f) * 0.5 * std::sqrt(c.d2));
  // For coinciding ends this is the logarithm of 0, but phiCoef returns on the zero flag before
  // using it.
  c.twoG = 2.0f * std::log(0.5f * d).real();
  return c;
}

// The real part of LSOMEGACOEF for the element's constants, by the same operations.
float phiCoef(const LsPhiConst& c, const cdouble& z) {
  if (c.zero) return 0.0f;
  const cdouble a = twiceOffset(z, c.z1, c.z2);
  // Multiplying by the conjugate over d2 divides by z2 - z1. For a segment (0,0)-(10,0) and the
  // point (5,5), a = (0,10) and Z = (0,1).
  const double ar = a.real(), ai = a.imag();
  // wide(a) * conj(wide(d)) / d2, component by component.
  const double zr = (ar * c.dre - ai * c.dimNeg) / c.d2;
  const double zi = (ar * c.dimNeg + ai * c.dre) / c.d2;
  const float X = static_cast<float>(zr), Y = static_cast<float>(zi);
  // X + 1 and Y vanish together at z1, X - 1 and Y at z2. Continuing with Z = (0,1): P = 0.347 -
  // 0.785 = -0.439 and M = -0.347 - 2.356 = -2.703.
  const float P = endTerm(X + 1.0f, Y), M = endTerm(X - 1.0f, Y);
  // In the example s = 10/(4 pi) = 0.796 and twoG = 2 ln 5 = 3.219, so the result is 0.796 *
  // (2.264 + 3.219 - 2) = 2.77. The grouping follows LSOMEGACOEF; regrouping would change the
  // rounding and part the two.
  return c.s * (((P - M) + c.twoG) - 2.0f);
}

// The running sum is handed in and continued instead of adding finished subtotals.
// Single-precision additions then happen in the same order as in addOmega over several lists,
// which the agreement of the two paths rests on.
float addPhi(float acc, const std::int32_t* list, int count, const cdouble& z) {
  const LsData& d = LSDATA;
  for (int i = 1, n = bounded(count); i <= n; ++i) {
    const int k = list[i];
    if (!slotOk(k)) continue;
    acc += d.LSSIGMA[k] * phiCoef(phiConst(k, d.LSZ1[k], d.LSZ2[k]), z);
  }
  return acc;
}

// Sums of sigma times a unit coefficient over the elements of one list.
void addOmega(cfloat& out, const std::int32_t* list, int count, const cdouble& z) {
  const LsData& d = LSDATA;
  for (int i = 1, n = bounded(count); i <= n; ++i) {
    const int k = list[i];
    cfloat c;
    LSOMEGACOEF(c, z, d.LSZ1[k], d.LSZ2[k]);
    out += d.LSSIGMA[k] * c;
  }
}

// A shift that one element's kernel gives z stays in force for the elements after it. An element
// without strength is skipped before its kernel runs and so does not move the point either.
void addDisch(cfloat& out, const std::int32_t* list, int count, cdouble& z) {
  const LsData& d = LSDATA;
  for (int i = 1, n = bounded(count); i <= n; ++i) {
    const int k = list[i];
    // No strength, no discharge: at its own end the kernel's infinity would make a NaN.
    if (d.LSSIGMA[k] == 0.0f) continue;
    cfloat c;
    LSDISCHCOEF(c, z, d.LSZ1[k], d.LSZ2[k]);
    out += d.LSSIGMA[k] * c;
  }
}

// Calls f(kind, element) for the layer's line-sinks: given, head, resistance, multi-resistance.
template <class F>
void eachElement(int layer, F&& f) {
  // The kind order matters beyond looks: LSTRFILL numbers its output positions in this order.
  const LsData& d = LSDATA;
  for (int i = 1, n = bounded(d.LSNGIV[layer]); i <= n; ++i) f(LSKIND_GIVEN, d.LSGIVLIST[layer][i]);
  for (int i = 1, n = bounded(d.LSNHEAD[layer]); i <= n; ++i) f(LSKIND_HEAD, d.LSHEADLIST[layer][i]);
  for (int i = 1, n = bounded(d.LSNRES[layer]); i <= n; ++i) f(LSKIND_RES, d.LSRESLIST[layer][i]);
  for (int i = 1, n = bounded(d.LSNMRES[layer]); i <= n; ++i) f(LSKIND_MRES, d.LSMRESLIST[layer][i]);
}

// The near list of box slot b for the layer: first entry and count, both within the list.
struct NearList {
  const std::int32_t* list = nullptr;
  int first = 0, count = 0;
};

// A slot's list holds the layers one after another, so a layer starts after the counts of the
// lower ones. With counts 3, 4, 5 and room for 10, layer 3 has offset 7, first entry 8 and count
// min(5, 10 - 7) = 3. An illegal layer or box gives an empty result.
NearList nearList(int box, int layer) {
  NearList r;
  const LsData& d = LSDATA;
  if (!layerOk(layer) || box < 0 || box > MAXLSBOXES + 1) return r;
  int offset = 0;
  for (int l = 1; l < layer; ++l) offset += std::max(d.LSBOXCNT[box][l], 0);
  const int count = std::max(d.LSBOXCNT[box][layer], 0);
  // LSBOXLST has rows up to MAXLSBOXES, so the one slot beyond them must take the separate
  // infinity list whatever SBGETNBOX1 returns.
  const bool infinity = box == SBGETNBOX1() || box > MAXLSBOXES;
  const int size = infinity ? MAXLS : MAXLSNEAR;  // a slot's count may exceed its list
  r.list = infinity ? d.LSINFLST : d.LSBOXLST[box];
  r.first = offset + 1;
  // When lower layers already overfill the list, size - offset is negative and the clamp turns it
  // into 0; callers then return before forming a pointer from first.
  r.count = std::clamp(std::min(count, size - offset), 0, size);
  return r;
}

// Indexed by kind - 1, so the order must follow the LSKIND values 1 to 4.
const char* const kOutlineHeads[4] = {"\"lin-sink given\" \"\" -2", "\"line-sink head\" \"\" -2",
                                      "\"line-sink resistance\" \"\" -2",
                                      "\"line-sink multi-resis\"  \"\" -2"};

std::string pointRecord(const cfloat& z) {
  return fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5);
}

}  // namespace

LsData::LsData() { startValues(*this); }

// phiCoef repeats the real part of this computation step by step; a change to the arithmetic here
// has to be made there as well, or potentials from the two routes drift apart.
void LSOMEGACOEF(cfloat& out, const cdouble& z, const cfloat& z1, const cfloat& z2) {
  const cdouble a = twiceOffset(z, z1, z2);
  const cfloat d = z2 - z1;
  const double d2 = static_cast<double>(d.real()) * d.real() + static_cast<double>(d.imag()) * d.imag();
  if (d2 == 0.0) {
    out = cfloat(0.0f, 0.0f);
    return;
  }
  const double length = std::sqrt(d2);
  // Division by d2 needs the test above: coinciding ends would give 0/0.
  const cdouble zl = a * std::conj(wide(d)) / d2;
  const cfloat Z(static_cast<float>(zl.real()), static_cast<float>(zl.imag()));
  const cfloat zp = Z + 1.0f, zm = Z - 1.0f;
  cfloat P(0.0f, 0.0f), M(0.0f, 0.0f);
  if (beyondLogGuard(zp.real(), zp.imag())) P = zp * endLog(zp);
  if (beyondLogGuard(zm.real(), zm.imag())) M = zm * endLog(zm);
  // Scaling lengths by d/2 takes ln(d/2) out of the logarithm. Integrated over the local range
  // -1..1, of length 2, it contributes 2G, and the integral of the logarithm itself leaves the -2.
  const cfloat G = std::log(0.5f * d);
  const float s = static_cast<float>(static_cast<double>(LSDATA.LSTWOPIINV) * 0.5 * length);
  out = s * (P - M + 2.0f * G - 2.0f);
}

// The point makes a round trip through double so that one kernel serves both precisions; the
// write-back at the end passes a shift on to the caller.
void LSDISCHCOEF(cfloat& out, cfloat& z, const cfloat& z1, const cfloat& z2) {
  cdouble w = wide(z);
  LSDISCHCOEF(out, w, z1, z2);
  z = narrow(w);
}

void LSDISCHCOEF(cfloat& out, cdouble& z, const cfloat& z1, const cfloat& z2) {
  // One shift may not be enough: a point 0.8e-5 to the left of an end lands 0.2e-5 to its right,
  // still inside the guard, and the second shift brings it to 1.2e-5. Without this the logarithm
  // below becomes infinite at an end.
  nudge(z, z1);
  nudge(z, z1);
  nudge(z, z2);
  nudge(z, z2);
  const cfloat d = z2 - z1;
  const double d2 = static_cast<double>(d.real()) * d.real() + static_cast<double>(d.imag()) * d.imag();
  // Tested after the shifts, so a zero-length element adds nothing yet can still move z.
  if (d2 == 0.0) {
    out = cfloat(0.0f, 0.0f);
    return;
  }
  const double length = std::sqrt(d2);
  const cdouble rd = std::conj(wide(d)) / d2;
  const cfloat r(static_cast<float>(rd.real()), static_cast<float>(rd.imag()));
  const cfloat Z = heldInSingle(z) ? (2.0f * narrow(z) - z1 - z2) * r
                                : narrow(twiceOffset(z, z1, z2) * wide(r));
  const float t = static_cast<float>(static_cast<double>(LSDATA.LSTWOPIINV) * length);
  // For the segment (0,0)-(10,0) and z = (5,5), Z = i and the logarithms differ by i pi/2; times
  // 10/(2 pi) and 0.1 this gives 0.25i, so Qy = -0.25, flow towards the element. Across the
  // element the difference jumps from +i pi to -i pi, a step in normal flow equal to the strength.
  out = t * r * (std::log(Z - 1.0f) - std::log(Z + 1.0f));
}

float LSPHICOEF(const cdouble& z, int slot) {
  if (!slotOk(slot)) return 0.0f;
  return phiCoef(phiConst(slot, LSDATA.LSZ1[slot], LSDATA.LSZ2[slot]), z);
}

float LSPHIGIVEN(int layer, const cdouble& z) {
  if (!layerOk(layer)) return 0.0f;
  const LsData& d = LSDATA;
  return addPhi(0.0f, d.LSGIVLIST[layer], d.LSNGIV[layer], z);
}

float LSPHIDEP(int layer, const cdouble& z) {
  if (!layerOk(layer)) return 0.0f;
  const LsData& d = LSDATA;
  float phi = addPhi(0.0f, d.LSHEADLIST[layer], d.LSNHEAD[layer], z);
  phi = addPhi(phi, d.LSRESLIST[layer], d.LSNRES[layer], z);
  return addPhi(phi, d.LSMRESLIST[layer], d.LSNMRES[layer], z);
}

void LSOMEGAGIVEN(cfloat& out, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!layerOk(layer)) return;
  const LsData& d = LSDATA;
  addOmega(out, d.LSGIVLIST[layer], d.LSNGIV[layer], z);
}

void LSOMEGADEP(cfloat& out, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!layerOk(layer)) return;
  const LsData& d = LSDATA;
  addOmega(out, d.LSHEADLIST[layer], d.LSNHEAD[layer], z);
  addOmega(out, d.LSRESLIST[layer], d.LSNRES[layer], z);
  addOmega(out, d.LSMRESLIST[layer], d.LSNMRES[layer], z);
}

void LSDISCHGIVEN(cfloat& out, int layer, cfloat& z) {
  cdouble w = wide(z);
  LSDISCHGIVEN(out, layer, w);
  z = narrow(w);
}

void LSDISCHGIVEN(cfloat& out, int layer, cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!layerOk(layer)) return;
  const LsData& d = LSDATA;
  addDisch(out, d.LSGIVLIST[layer], d.LSNGIV[layer], z);
}

void LSDISCHDEP(cfloat& out, int layer, cfloat& z) {
  cdouble w = wide(z);
  LSDISCHDEP(out, layer, w);
  z = narrow(w);
}

void LSDISCHDEP(cfloat& out, int layer, cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!layerOk(layer)) return;
  const LsData& d = LSDATA;
  addDisch(out, d.LSHEADLIST[layer], d.LSNHEAD[layer], z);
  addDisch(out, d.LSRESLIST[layer], d.LSNRES[layer], z);
  addDisch(out, d.LSMRESLIST[layer], d.LSNMRES[layer], z);
}

void LSOMEGASB(cfloat& out, int box, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  const NearList near = nearList(box, layer);
  if (near.count == 0) return;
  // Backing up by one makes the 1-based loop of addOmega begin at entry first of the slot's list.
  addOmega(out, near.list + near.first - 1, near.count, z);
}

void LSDISCHSB(cfloat& out, int box, int layer, cfloat& z) {
  cdouble w = wide(z);
  LSDISCHSB(out, box, layer, w);
  z = narrow(w);
}

void LSDISCHSB(cfloat& out, int box, int layer, cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  const NearList near = nearList(box, layer);
  if (near.count == 0) return;
  addDisch(out, near.list + near.first - 1, near.count, z);
}

LsCentre::LsCentre(int n) {
  const LsData& d = LSDATA;
  z8 = (wide(d.LSZ1[n]) + wide(d.LSZ2[n])) * 0.5;
}

double lsPhiAt(int layer, const LsCentre& c) { return SPPHID(layer, c.z8); }
double lsPotToHead(int layer, double phi, const LsCentre& c) {
  return AQPOTTOHEAD(layer, phi, c.z8);
}
double lsHeadToPot(int layer, double head, const LsCentre& c) {
  return AQHEADTOPOT(layer, head, c.z8);
}
double lsTransAt(int layer, double head, const LsCentre& c) { return AQTRANS(layer, head, c.z8); }

namespace {

// Resistance in force for head h.
float resistance(const LsData& d, int n, int kind, float h) {
  if (kind == LSKIND_RES) return d.LSRES1[n];
  // A head equal to the separating head takes the first resistance: with a separating head of 10,
  // head 10 uses LSRES1 and 10.5 uses LSRES2.
  if (kind == LSKIND_MRES) return d.LSSEPHEAD[n] >= h ? d.LSRES1[n] : d.LSRES2[n];
  return 0.0f;
}

}  // namespace

namespace {

// The factor from the centre's values.
float resFactor(int layer, int n, int kind, int mode, float& slope, const LsCentre& zc) {
  LsData& d = LSDATA;
  const double phi = lsPhiAt(layer, zc);
  // Two ways to linearise: about the current solution once the flag is on and the potential is
  // positive, otherwise about the entered head at the bottom of the function.
  if (isTrue(d.LSITFLAG)) {
    const float hc = static_cast<float>(lsPotToHead(layer, phi, zc));
    if (phi > 0.0) {
      const float c = resistance(d, n, kind, hc);
      const float hlin = d.LSHLIN[n];
      float f;
      // With equal heads the secant would be 0/0, so its limit, the transmissivity at that head,
      // takes its place.
      if (std::fabs(hc - hlin) > 1e-20f) {
        // If heads 10 and 12 have potentials 100 and 144, the secant slope is 44 / 2 = 22, and a
        // resistance value of 0.5 gives f = 11.
        const float dphi = static_cast<float>(phi - lsHeadToPot(layer, hlin, zc));
        f = c * dphi / (hc - hlin);
        slope = dphi / (hc - hlin);
      } else {
        slope = static_cast<float>(lsTransAt(layer, hc, zc));
        f = c * slope;
      }
      // Stored after the secant has been formed from the old value. In any other mode the head of
      // the linearisation stays, so the factor can be asked for repeatedly without shifting it.
      if (mode == 2) d.LSHLIN[n] = hc;
      return f;
    }
  }
  const float h = d.LSHEAD[n];
  slope = static_cast<float>(lsTransAt(layer, h, zc));
  // Also reached while iterating when the potential is not positive; a later secant then starts
  // again from the entered head.
  d.LSHLIN[n] = h;
  return resistance(d, n, kind, h) * slope;
}

}  // namespace

// The kind is not checked: a kind without resistance yields the factor 0 but still a valid slope.
// An illegal slot or layer yields 0 for both.
float lsResFactor(int layer, int n, int kind, int mode, float& slope) {
  slope = 0.0f;
  if (!slotOk(n) || !layerOk(layer)) return 0.0f;
  // Switches the flag in the shared table, so it affects later calls for all elements. It has to
  // come before resFactor, which reads the flag.
  if (SOGETCOINC() == -1) LSDATA.LSITFLAG = LTRUE;
  const LsCentre zc(n);
  return resFactor(layer, n, kind, mode, slope, zc);
}

float LSRESFACTOR(int layer, int n, int kind, int mode) {
  float slope;
  return lsResFactor(layer, n, kind, mode, slope);
}

void LSLAYOUT(int layer) {
  if (!layerOk(layer)) return;
  eachElement(layer, [](int, int n) {
    const float p1[2] = {LSDATA.LSZ1[n].real(), LSDATA.LSZ1[n].imag()};
    const float p2[2] = {LSDATA.LSZ2[n].real(), LSDATA.LSZ2[n].imag()};
    PLMOVEDRAW(p1, PLMOVE);
    PLMOVEDRAW(p2, PLDRAW);
  });
}

void LSWRITEBNA(int layer, int unit) {
  if (!layerOk(layer)) return;
  eachElement(layer, [unit](int kind, int n) {
    fioWriteLine(unit, kOutlineHeads[kind - 1]);
    fioWriteLine(unit, pointRecord(LSDATA.LSZ1[n]));
    fioWriteLine(unit, pointRecord(LSDATA.LSZ2[n]));
  });
}

// Zero counts hide the old list entries, and end points and heads stay in their slots until
// lsStore overwrites them. The cached constants need no clearing, since phiConst compares the
// ends.
void LSRESET() {
  LsData& d = LSDATA;
  d.NLS = 0;
  for (int n = 0; n <= MAXLS; ++n) {
    d.LSSIGMA[n] = 0.0f;
    // lsStore writes a label just when it is given one, so a reused slot would otherwise show the
    // label of its former element.
    d.LSLABEL[n].blank();
    d.LSLAYER[n] = 1;
  }
  for (int l = 0; l <= MAXLSLAYERS; ++l) d.LSNGIV[l] = d.LSNHEAD[l] = d.LSNRES[l] = d.LSNMRES[l] = 0;
  // A reset leaves the factor at 1.5, whereas startValues sets 1.0.
  d.LSSBFAR = 1.5f;
  ADVANCEMODELCOUNTER();
  SOCHANGED();
}

int LSNUMBER() { return LSDATA.NLS; }

void LSTRFILL(int& count, std::span<float> X1, std::span<float> Y1, std::span<float> X2,
              std::span<float> Y2, std::span<float> TOP, std::span<std::int32_t> TYPE,
              std::span<std::int32_t> LAYER, std::span<float> LENGTH, std::span<float> ANGLE,
              std::span<float> WIDTH, std::span<float> PORO) {
  const LsData& d = LSDATA;
  if (d.NLS == 0) return;
  for (int layer = 1; layer <= MAXLSLAYERS; ++layer) {
    eachElement(layer, [&](int, int n) {
      // The count advances even when the position lies outside the spans, so afterwards it tells
      // how many places were needed, not how many were written. Each span is checked against its
      // own size in put.
      const std::size_t k = static_cast<std::size_t>(++count);
      const cfloat z1 = d.LSZ1[n], z2 = d.LSZ2[n];
      auto put = [k](auto span, auto value) {
        if (k < span.size()) span[k] = value;
      };
      put(X1, z1.real());
      put(Y1, z1.imag());
      put(X2, z2.real());
      put(Y2, z2.imag());
      put(TOP, AQTOPR4(layer, d.LSZC[n]));
      put(TYPE, std::int32_t{1});
      put(LAYER, static_cast<std::int32_t>(layer));
      put(LENGTH, static_cast<float>(std::abs(wide(z2) - wide(z1))));
      // Direction from z1 to z2 in radians; a segment from (0,0) to (0,5) gives pi/2. The
      // differences are formed in double to keep short elements at large coordinates accurate.
      put(ANGLE, static_cast<float>(std::atan2(static_cast<double>(z2.imag()) - z1.imag(),
                                               static_cast<double>(z2.real()) - z1.real())));
      put(WIDTH, d.LSWIDTH[n]);
      put(PORO, 0.0f);
    });
  }
}

LOGICAL LFSEGNEAR(const cdouble& z, const cdouble& z1, const cdouble& z2, cdouble& znear,
                  double& dist, double tol) {
  const long double dx = static_cast<long double>(z2.real()) - z1.real();
  const long double dy = static_cast<long double>(z2.imag()) - z1.imag();
  const long double length = std::sqrt(dx * dx + dy * dy);
  // A segment that counts as a point in single precision is handled apart, as the local coordinate
  // divides by its length. On this path dist is set even when the answer is false.
  if (isTrue(LFSAMER4(static_cast<float>(length), 0.0f))) {
    dist = std::abs(z - z1);
    if (dist < tol) {
      znear = z1;
      return LTRUE;
    }
    return LFALSE;
  }
  cdouble Z;
  CMAPLOC(Z, z, z1, z2);
  // Local coordinates run from -1 at z1 to +1 at z2, so a foot exactly on an end counts as
  // outside.
  if (std::fabs(Z.real()) >= 1.0) return LFALSE;
  // The local ordinate is in half lengths. For (0,0)-(10,0) and z = (7,1), Z = (0.4,0.2), the
  // distance is 10 * 0.2 / 2 = 1 and the foot below is (10 + 0.4 * 10) / 2 = 7. From here dist is
  // set whether or not it is within tol; znear is set on success alone.
  dist = static_cast<double>(length * std::fabs(static_cast<long double>(Z.imag())) / 2.0L);
  if (dist < tol) {
    znear = (z1 + z2 + Z.real() * (z2 - z1)) / 2.0;
    return LTRUE;
  }
  return LFALSE;
}

void lsCapacityMessage() {
  writeLines(3, {"+++MAXIMUM NUMBER OF LINE-SINKS, " + fmtI(MAXLS, 4) + " EXCEEDED+++"});
}

bool lsRefuseShort(const cfloat& z1, const cfloat& z2, std::string_view what) {
  const double length = std::abs(wide(z2) - wide(z1));
  const double place = std::max({std::fabs(z1.real()), std::fabs(z1.imag()), std::fabs(z2.real()),
                                 std::fabs(z2.imag())});
  // At a largest coordinate of 200000 the length must reach 0.2, so 0.1 is refused there but
  // accepted near the origin. The test asks for what is acceptable, so a NaN length is refused as
  // well. lsStore does not measure length itself.
  if (length >= kMinLsLength && length >= kLsResolution * place) return false;
  // The ends to their place; on two lines where one does not hold them.
  const std::string from = "   FROM (" + fmtEPlace(z1.real(), 13, 5) + "," +
                           fmtEPlace(z1.imag(), 13, 5) + ")";
  const std::string to =
      "TO (" + fmtEPlace(z2.real(), 13, 5) + "," + fmtEPlace(z2.imag(), 13, 5) + ")";
  std::vector<std::string> lines{"+++" + std::string(what) +
                                 " TOO SHORT FOR WHERE IT LIES; NOT STORED+++"};
  if (from.size() + 1 + to.size() <= static_cast<std::size_t>(LINECOLUMNS)) {
    lines.push_back(from + " " + to);
  } else {
    lines.push_back(from);
    lines.push_back("   " + to);
  }
  // Long enough elsewhere: where it lies is at fault, and local coordinates the remedy.
  if (length >= kMinLsLength) {
    lines.push_back(resolutionLine(z1.real(), z1.imag()));
    lines.push_back(remedyLine(z1.real(), z1.imag()));
  }
  for (std::size_t k = 0; k < lines.size(); ++k) OLINE(static_cast<int>(k) + 1) = lines[k];
  IOLINES(3, static_cast<int>(lines.size()));
  return true;
}

// The checks are chained with ||, so the first value out of bounds ends the test and later ones
// are not examined.
bool lsValuesBeyond(int kind, const float* v) {
  auto raise = [] {
    setParamError();
    return true;
  };
  auto resistance = [&](float c) { return c < 0.0f ? raise() : refuseResistance(c); };
  // Asking for w > 0 sends zero, negative and NaN widths alike to raise.
  auto width = [&](float w) { return w > 0.0f ? refuseBeyond(w, kMaxLevel) : raise(); };
  switch (kind) {
    case LSKIND_GIVEN: return refuseBeyond(v[0], kMaxStrength);
    case LSKIND_HEAD: return refuseBeyond(v[0], kMaxLevel);
    case LSKIND_RES:
      return resistance(v[0]) || refuseBeyond(v[1], kMaxLevel) || width(v[2]);
    default:
      return resistance(v[0]) || resistance(v[1]) || refuseBeyond(v[2], kMaxLevel) ||
             refuseBeyond(v[3], kMaxLevel) || width(v[4]);
  }
}

// The array must hold 1 value for a given or head line-sink, 3 for resistance and 5 for
// multi-resistance. Both refusals come before the first write, so they leave the table and the
// model counter untouched.
int lsStore(int layer, int kind, const cfloat& z1, const cfloat& z2, const float* values,
            const LabelText& label, bool hasLabel) {
  LsData& d = LSDATA;
  if (d.NLS >= MAXLS) {
    lsCapacityMessage();
    return 0;
  }
  if (!layerOk(layer) || kind < LSKIND_GIVEN || kind > LSKIND_MRES) {
    writeLines(3, {"+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++"});
    return 0;
  }
  const int n = d.NLS + 1;
  d.NLS = n;
  d.LSZ1[n] = z1;
  d.LSZ2[n] = z2;
  d.LSLAYER[n] = layer;
  d.LSLENGTH[n] = static_cast<float>(std::abs(wide(z2) - wide(z1)));
  d.LSZC[n] = (z1 + z2) * 0.5f;
  // A slot reused after a reset may still hold values of another kind, so all are cleared before
  // the kind's own are set. The strength of a kind that is solved for starts at 0.
  d.LSSIGMA[n] = d.LSRES1[n] = d.LSRES2[n] = d.LSSEPHEAD[n] = 0.0f;
  d.LSHEAD[n] = d.LSHLIN[n] = d.LSWIDTH[n] = 0.0f;
  switch (kind) {
    case LSKIND_GIVEN:
      d.LSSIGMA[n] = values[0];
      // The increment comes first because the lists are 1-based. Each slot enters one list, so no
      // list outgrows MAXLS.
      d.LSGIVLIST[layer][++d.LSNGIV[layer]] = n;
      break;
    case LSKIND_HEAD:
      d.LSHEAD[n] = values[0];
      d.LSHEADLIST[layer][++d.LSNHEAD[layer]] = n;
      break;
    case LSKIND_RES:
      d.LSRES1[n] = values[0];
      // Starting the linearisation head at the entered head gives the first secant a defined
      // starting point.
      d.LSHEAD[n] = d.LSHLIN[n] = values[1];
      d.LSWIDTH[n] = values[2];
      d.LSRESLIST[layer][++d.LSNRES[layer]] = n;
      break;
    default:
      d.LSRES1[n] = values[0];
      d.LSRES2[n] = values[1];
      d.LSSEPHEAD[n] = values[2];
      d.LSHEAD[n] = d.LSHLIN[n] = values[3];
      d.LSWIDTH[n] = values[4];
      d.LSMRESLIST[layer][++d.LSNMRES[layer]] = n;
      break;
  }
  if (hasLabel) d.LSLABEL[n] = label;
  SOMARKNEW();
  ADVANCEMODELCOUNTER();
  return n;
}

}  // namespace core
