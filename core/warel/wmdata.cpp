/*
 * Holds the shared table of Bessel wells, WMDATA, and turns one automatic-mode well into table
 * elements, one per kept boundary and mode. It also evaluates the dilogarithm and, on top of it,
 * the side kernel and its derivative, which take their poles and pole logarithms from the derived
 * part of the table. The 1/k^2 table has to be filled before a series is summed, and the two end
 * flags in WMDATA decide which end logarithm the kernel leaves out. The remaining routines reset
 * the table, draw the elements of a layer and put the typed boundary into counter-clockwise order.
 */
#include "core/warel/wmdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "core/aquifer/bnstore.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/solver.h"
#include "core/warel/module_state.h"

namespace core {

using namespace detail::wmdata;

namespace {

// Index 1 covers the whole table while MAXWM is 1; a larger table needs a loop here. The layer
// marks must go, because WMFROMWAREL sets them for its own layer and does not clear those an
// earlier well left in other layers.
void clearElements(WmData& d) {
  d.NWM = 0;
  d.NCORNER[1] = 0;
  d.NBCORNER = 0;
  d.NBLINES = 0;
  d.LBSET = LFALSE;
  for (int L = 0; L <= MAXWMLAYERS; ++L) {
    d.LAYCODE[1][L] = 0;
    d.LAYPRESENT[1][L] = LFALSE;
    d.NLAYBND[L][1] = d.NLAYBND[L][2] = 0;
  }
  d.LDRAWCIRCLE = LFALSE;
}

// Settings that a reset restores; FAR radius 3.0 there, 2.5 at program start.
constexpr void resetSettings(WmData& d, double farRadius) {
  d.TOL = 1e-10;
  d.FARRAD = farRadius;
  d.NFAR = 13;
  d.SINGRAD = 0.1;
  d.TERMN = 100;
  d.TERMDIST = 0.5;
  d.NSING = 14;
  // The active part starts as the whole side, from -1 to 1 in the local coordinate.
  for (int j = 1; j <= MAXWMCORNERS; ++j) {
    d.X1[1][j] = -1.0;
    d.X2[1][j] = 1.0;
  }
}

// The start values that are not zero.
constexpr void startNonZero(WmData& d) {
  constexpr std::string_view kTop = "Top";  // copied by hand: a constant expression
  for (std::size_t i = 0; i < kTop.size(); ++i) d.BOUNDTEXT.c[i] = kTop[i];
  d.R0 = 4.0;
  d.POWM = 6;
  d.POWN = 5;
  d.IBOUND = 1;
  std::copy(BESSELK0TAB, BESSELK0TAB + NBESSELCOEF, d.K0MOD);
  std::copy(BESSELK1TAB, BESSELK1TAB + NBESSELCOEF, d.K1MOD);
  resetSettings(d, 2.5);
  d.ONE = 1.0;
  d.HALF = 0.5;
  d.TWO = 2.0;
  d.THREE = 3.0;
  d.SIX = 6.0;
  d.CFAC = cdouble{0.0, -0.15915494309189535};
}

constexpr WmData startTable() {
  WmData d{};
  startNonZero(d);
  return d;
}

}  // namespace

// Built at compile time, so initialisers that run before main already see these values.
constinit WmData WMDATA = startTable();

namespace detail::wmdata {
// Goes through startNonZero like the compile-time table, so a new nonzero start value belongs
// there and reaches both.
void atStart(WmData& d) {
  std::memset(static_cast<void*>(&d), 0, sizeof(WmData));
  startNonZero(d);
}
}  // namespace detail::wmdata

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TWOPI = 6.283185307179586;
constexpr double PISQ = 9.869604401089358;
constexpr double HALF = 0.5, THREE = 3.0, SIX = 6.0;

// The four pole logarithms of side j of element i for the selector.
const cdouble* poleLogs(int selector, int j, int i) {
  return selector == 2 ? WMDATA.POLELOGC[i][j] : WMDATA.POLELOG[i][j];
}

cdouble poleOf(int selector, int j, int i) {
  return selector == 2 ? std::conj(WMDATA.POLE[i][j]) : WMDATA.POLE[i][j];
}

// 2 pi i ln W as (-2 pi arg W) + i (2 pi ln|W|).
cdouble twoPiILog(const cdouble& W) {
  return {-TWOPI * std::arg(W), TWOPI * std::log(std::abs(W))};
}

}  // namespace

// Layers first to first + nb - 1 are scanned, with the layer above added for a closed top. With nb
// = 1 and an open top one boundary is kept and needs one element. A closed top keeps two, the
// bottom of layer first - 1 and the top of layer first, which are the same interface seen from
// both sides; that needs two elements and is refused while MAXWM is 1.
void WMFROMWAREL(LOGICAL topClosed, int /*layer*/, const cdouble& z, int first, int nb,
                 const double* omega, const double* flowTop, const double* flowBot, int ld,
                 const std::int32_t* ipol, double rw) {
  WmData& d = WMDATA;
  const bool closed = isTrue(topClosed);
  const int firstLayer = closed ? first - 1 : first;
  const int lastLayer = first + nb - 1;
  const auto kept = [&](int i, int code) {
    if (code == 2 && i == lastLayer) return false;           // bottom of the last layer
    return !(code == 1 && closed && i == firstLayer);        // the closed top
  };
  // The bottom of layer i is boundary i + 1, and ipol starts at boundary 1. A boundary outside 1
  // to 6 gives -1, which counts as zero corners below and refuses the well.
  const auto polygonOf = [&](int i, int code) {
    const int b = code == 1 ? i : i + 1;
    return (b >= 1 && b <= MAXWMLAYERS) ? ipol[b - 1] : -1;
  };
  // Every kept boundary is checked before anything is stored: a refused well leaves the table
  // as it was, and no part of its leakage is kept.
  int count = d.NWM;
  for (int i = firstLayer; i <= lastLayer; ++i)
    for (int code = 1; code <= 2; ++code) {
      if (!kept(i, code)) continue;
      // Counting starts from NWM, so wells already stored use up capacity too.
      count += nb;
      const int pol = polygonOf(i, code);
      const int s = pol >= 1 ? BNNSIDES(pol) : 0;
      if (s > MAXWMCORNERS || s < 1) {
        writeLines(3, {"+++MAXIMUM NUMBER OF CORNERS " + fmtI(MAXWMCORNERS, 4) + " EXCEEDED+++",
                       "+++EXACT MODE TAKES A BOUNDARY OF AT MOST " + std::to_string(MAXWMCORNERS) +
                           " CORNERS AND THE POLYGON HAS " + std::to_string(s) + ":",
                       "   WELL NOT ADDED (USE APPROXIMATE)+++"});
        return;
      }
    }
  if (count > MAXWM) {
    writeLines(3, {"+++MAXIMUM NUMBER OF BESSEL WELLS, " + fmtI(MAXWM, 4) + " EXCEEDED+++"});
    return;
  }
  for (int i = firstLayer; i <= lastLayer; ++i)
    for (int code = 1; code <= 2; ++code) {
      if (!kept(i, code)) continue;
      const int pol = polygonOf(i, code);
      const int s = BNNSIDES(pol);
      // Row 1 belongs to firstLayer, which is the layer above the system when the top is closed.
      const int row = i - firstLayer + 1;
      for (int k = 1; k <= nb; ++k) {
        const int e = ++d.NWM;
        d.NCORNER[e] = s;
        // The closing copy in slot s + 1 is left to WMSETUP; the drawing and the inside test read
        // it.
        for (int c = 1; c <= s; ++c) BNGETNODE(d.CORNER[e][c], c, pol);
        d.ZWELL[e] = z;
        d.RWELL[e] = static_cast<float>(rw);
        // A closed top above layer 1 would give layer 0: such an element is stored without a layer
        // mark, and the sums pass over it.
        if (i >= 1 && i <= MAXWMLAYERS) {
          ++d.NLAYBND[i][code];
          d.LAYCODE[e][i] = code;
          d.LAYPRESENT[e][i] = LTRUE;
        }
        d.OMEGA[e] = omega[k - 1];
        const double* flow = code == 1 ? flowTop : flowBot;
        // The flow tables are stored by columns, one column per mode. With ld = 4, row 1 of mode 2
        // is index 4.
        d.QWELL[e] = static_cast<float>(flow[(k - 1) * ld + (row - 1)]);
        d.LFIRSTAFTERBND[e] = LFALSE;
      }
    }
}

// Must run before the first dilogarithm: the start table holds zeros here, and each series would
// sum to zero.
void WMDILOGTABINIT() {
  for (int k = 1; k <= WMDILOGTERMS; ++k) {
    const double r = 1.0 / static_cast<double>(k);
    WMDATA.DILOGTAB[k] = r * r;
  }
}

void WMDILOGSERIES(cdouble& out, const cdouble& W) {
  const double a = std::abs(W);
  // With TERMN = 100, |W| = 0.5 takes 12 terms and |W| = 1 takes 100, while |W| = 0.2 is raised to
  // 3. The polynomial starts at the k = 1 entry, so the final factor W restores the powers.
  int n = static_cast<int>(WMDATA.TERMN * (a * a * a));
  if (n <= 3) n = 3;
  n = std::min(n, WMDILOGTERMS);  // the table's length
  cdouble p;
  CPOLYRC(p, n, &WMDATA.DILOGTAB[1], W);
  out = W * p;
}

void WMDILOG(cdouble& out, const cdouble& W) {
  const double rho = std::abs(W), sigma = std::abs(1.0 - W);
  cdouble s;
  if (rho > 1.0) {
    // A real W above 1 lies on the cut and gets the value from above: W = 2 gives about 2.467 +
    // 2.178i.
    const double sg = W.imag() < 0.0 ? -PI : PI;
    const cdouble L = std::log(W);
    WMDILOGSERIES(s, 1.0 / W);
    out = L * (-HALF * L + cdouble{0.0, sg}) + PISQ / THREE - s;
  } else if (sigma >= WMDATA.TERMDIST) {
    WMDILOGSERIES(out, W);
  } else if (rho >= RTINY() && sigma >= RTINY()) {
    // The series converges slowly near W = 1, so it is summed in 1 - W instead.
    WMDILOGSERIES(s, 1.0 - W);
    out = PISQ / SIX - std::log(W) * std::log(1.0 - W) - s;
  } else {
    // At W = 1 the product of the logarithms tends to zero but ln(1 - W) is infinite, so the
    // product is dropped.
    WMDILOGSERIES(s, 1.0 - W);
    out = PISQ / SIX - s;
  }
}

void WMDILOGEND(cdouble& out, const cdouble& Z, double x, const cdouble& Q) {
  const cdouble W = (Z - Q) / (x - Q);
  WMDILOG(out, W);
  // The plain dilogarithm jumps by 2 pi i ln W across the ray from Q through x, beyond x. The
  // correction removes that jump and moves the cut to the real axis left of x, where ln(Z - x) has
  // its own.
  if (Q.imag() < 0.0 && Z.imag() >= 0.0 && W.imag() >= 0.0) out -= twoPiILog(W);
  else if (Q.imag() >= 0.0 && Z.imag() < 0.0 && W.imag() < 0.0) out += twoPiILog(W);
}

// The terms are those of -ln(1 - u)/u, so the result stands for -ln((x - Z)/(x - Q))/(Z - Q) and
// stays finite at Z = Q, where it is 1/(x - Q).
void WMLOGQUOT(cdouble& out, const cdouble& Z, double x, const cdouble& Q) {
  const cdouble u = (Z - Q) / (x - Q);
  const double one = WMDATA.ONE;
  const double t[5] = {one / 1.0, one / 2.0, one / 3.0, one / 4.0, one / 5.0};
  cdouble T;
  CPOLYRC(T, 5, t, u);
  out = T / (x - Q);
}

void WMSIDEKERNEL(cdouble& out, int selector, const cdouble& Z, int j, int i) {
  const cdouble Q = poleOf(selector, j, i);
  const cdouble* lam = poleLogs(selector, j, i);
  cdouble Em, Ep;
  WMDILOGEND(Em, Z, -1.0, Q);
  WMDILOGEND(Ep, Z, 1.0, Q);
  cdouble S = -HALF * lam[2] * lam[2] - Em + Ep + HALF * lam[3] * lam[3];
  const bool start = isTrue(WMDATA.LSTARTFLAG), end = isTrue(WMDATA.LENDFLAG);
  // The logarithm that is infinite at a flagged end is left out here, and sidePotential supplies
  // it through endExpansion. With both flags down both logarithms are included.
  if (!start) S += std::log(Z + 1.0) * lam[0];
  if (start || !end) S -= std::log(Z - 1.0) * lam[1];
  out = S;
}

void WMSIDEKERNELDER(cdouble& out, int selector, const cdouble& Z, int j, int i) {
  const cdouble Q = poleOf(selector, j, i);
  const cdouble* lam = poleLogs(selector, j, i);
  cdouble delta;
  // Numerator and denominator both vanish at Z = Q, so close to the pole the quotient comes from
  // the two short series.
  if (std::abs(Z - Q) >= 0.01) {
    delta = (std::log((Z + 1.0) / (Z - 1.0)) - lam[0] + lam[1]) / (Z - Q);
  } else {
    cdouble t1, t2;
    WMLOGQUOT(t1, Z, -1.0, Q);
    WMLOGQUOT(t2, Z, 1.0, Q);
    delta = -t1 + t2;
  }
  // The end flags play no part here and both end poles remain, so the caller must keep Z away from
  // -1 and 1.
  out = lam[0] / (Z + 1.0) - lam[1] / (Z - 1.0) + delta;
}

void WMLAYOUT(int layer) {
  const WmData& d = WMDATA;
  if (layer < 1 || layer > MAXWMLAYERS) return;
  for (int i = 1; i <= d.NWM; ++i) {
    if (!isTrue(d.LAYPRESENT[i][layer])) continue;
    auto point = [](const cdouble& c) {
      return std::array<float, 2>{static_cast<float>(c.real()), static_cast<float>(c.imag())};
    };
    PLMOVEDRAW(point(d.CORNER[i][1]).data(), PLMOVE);
    for (int c = 1; c <= d.NCORNER[i] + 1; ++c) PLMOVEDRAW(point(d.CORNER[i][c]).data(), PLDRAW);
    // The circle marks where the area term ends: R0 = 4 and OMEGA = 0.01 give a radius of 400.
    if (isTrue(d.LDRAWCIRCLE))
      PLCIRCLE(point(d.ZWELL[i]).data(), static_cast<float>(d.R0 / d.OMEGA[i]));
  }
}

// The derived side tables keep their old contents; with NWM at 0 the sums do not reach them.
void WMRESET() {
  WmData& d = WMDATA;
  clearElements(d);
  resetSettings(d, 3.0);
  SORESET();
}

void WMORIENTBOUNDARY() {
  WmData& d = WMDATA;
  d.ONE = 1.0;
  const int k = std::clamp(d.NBCORNER, 0, MAXWMCORNERS);
  auto corner = [&](int c) { return cdouble{d.BCORNER[c][0], d.BCORNER[c][1]}; };
  if (k >= 1) {
    d.BCORNER[k + 1][0] = d.BCORNER[1][0];
    d.BCORNER[k + 1][1] = d.BCORNER[1][1];
  }
  if (k < 2) return;  // no first side
  const cdouble a = corner(1), b = corner(2);
  // Two trial points lie just left and right of the first side's midpoint. Around a
  // counter-clockwise boundary the one inside sums to 2 pi, and around a clockwise one to -2 pi,
  // so neither passes the test.
  const cdouble m = (a + b) / 2.0, e = cdouble{0.0, 0.001} * (b - a);
  bool inside = false;
  for (const cdouble& p : {m + e, m - e}) {
    double sum = 0.0;
    for (int j = 1; j <= k; ++j) {
      cdouble Z;
      CMAPLOC(Z, p, corner(j), corner(j + 1));
      sum += std::arg((Z - 1.0) / (Z + 1.0));
    }
    if (sum >= 6.282185307179586) inside = true;
  }
  if (inside) return;
  // Reverses corners 2 to k in place. Corner 1 stays where it is, which keeps the closing copy
  // valid.
  for (int j = 1; j <= k / 2; ++j)
    for (int x = 0; x < 2; ++x) std::swap(d.BCORNER[j + 1][x], d.BCORNER[k - j + 1][x]);
}

float WMPOROR4(int, const cfloat&) { return 0.0f; }

}  // namespace core
