// The manual well-area family (Bessel wells): its data block, the exact-mode conversion of a
// WELL-AREL well, the dilogarithm and side kernels of its sides, and its small services. The
// side potential also raises WMDATA's two end flags around a side's ends.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"
#include "core/warel/bessel.h"

namespace core {

inline constexpr int MAXWM = 1;          // elements
inline constexpr int MAXWMCORNERS = 2;   // corners of an element's boundary
inline constexpr int WMCORNERSLOTS = 3;  // corners and the closing copy
inline constexpr int WMDILOGTERMS = 300;
inline constexpr int MAXWMLAYERS = 6;
inline constexpr int WMNEAR = 14;       // near-field and far-field coefficients of a side
inline constexpr int WMMAXFAR = 13;

struct WmData {
  // Elements 1..NWM.
  std::int32_t NWM;
  cdouble ZWELL[MAXWM + 1];
  float QWELL[MAXWM + 1];
  float RWELL[MAXWM + 1];
  double OMEGA[MAXWM + 1];
  std::int32_t NCORNER[MAXWM + 1];
  cdouble CORNER[MAXWM + 1][WMCORNERSLOTS + 1];  // [i][1..k], k + 1 the closing copy
  std::int32_t LABEL[MAXWM + 1][4];
  LOGICAL LFIRSTAFTERBND[MAXWM + 1];
  std::int32_t LAYCODE[MAXWM + 1][MAXWMLAYERS + 1];  // 1 top, 2 bottom
  LOGICAL LAYPRESENT[MAXWM + 1][MAXWMLAYERS + 1];
  // Derived per side j = 1..2 by the set-up.
  cdouble POLE[MAXWM + 1][MAXWMCORNERS + 1];         // the well's local coordinate
  cdouble POLELOG[MAXWM + 1][MAXWMCORNERS + 1][4];   // ln(-1-P), ln(1-P), ln(1+P), ln(P-1)
  cdouble POLELOGC[MAXWM + 1][MAXWMCORNERS + 1][4];  // the same with conj(P)
  double X1[MAXWM + 1][MAXWMCORNERS + 1], X2[MAXWM + 1][MAXWMCORNERS + 1];  // active part
  LOGICAL LINSIDE[MAXWM + 1];
  double STRENGTH[MAXWM + 1];
  LOGICAL LACTIVE[MAXWM + 1][MAXWMCORNERS + 1];
  cdouble ZA[MAXWM + 1][MAXWMCORNERS + 1], ZB[MAXWM + 1][MAXWMCORNERS + 1];  // active part
  double SIDELEN[MAXWM + 1][MAXWMCORNERS + 1];
  double HDIST[MAXWM + 1][MAXWMCORNERS + 1];  // signed distance of the well from the line
  double DOFF[MAXWM + 1][MAXWMCORNERS + 1];   // real offset d
  double JCONT[MAXWM + 1][MAXWMCORNERS + 1];  // continuity constant
  double CLOSEVAL[MAXWM + 1];                 // the last active side's value at its end
  cdouble ALFA1[MAXWM + 1][MAXWMCORNERS + 1][WMNEAR];
  cdouble BETA[MAXWM + 1][MAXWMCORNERS + 1][WMNEAR];
  cdouble ALFA2[MAXWM + 1][MAXWMCORNERS + 1][WMNEAR - 1];
  cdouble QFAR[MAXWM + 1][MAXWMCORNERS + 1][WMNEAR];
  cdouble ENDA[MAXWM + 1][MAXWMCORNERS + 1][WMNEAR];  // cA, then eA_1..eA_13
  cdouble ENDB[MAXWM + 1][MAXWMCORNERS + 1][WMNEAR];  // cB, then eB_1..eB_13
  cdouble LOGC[MAXWM + 1][MAXWMCORNERS + 1];          // ln((zB - zA)/2)
  // Elements on the top (1) and bottom (2) boundary of each layer.
  std::int32_t NLAYBND[MAXWMLAYERS + 1][3];
  // Settings.
  double R0;
  std::int32_t POWM, POWN;
  double FARRAD;
  std::int32_t NFAR;
  double SINGRAD;
  std::int32_t TERMN;
  double TERMDIST;
  std::int32_t NSING;
  double TOL;
  LOGICAL LDRAWCIRCLE;
  LOGICAL LNOAREA;
  std::int32_t IBOUND;
  FText<3> BOUNDTEXT;
  double OMEGACUR;
  // Boundary buffer.
  std::int32_t NBCORNER;
  float BCORNER[WMCORNERSLOTS + 1][2];
  std::int32_t NBLINES;
  LOGICAL LBSET;
  std::int32_t IBOWNER;
  // The modified Bessel pair (WMBESSELK0/K1) and its constants.
  double K0MOD[NBESSELCOEF];
  double K1MOD[NBESSELCOEF];
  double C0, C1, C2;
  // Dilogarithm table 1/k^2, k = 1..300, filled by the set-up; the family's constant one.
  double DILOGTAB[WMDILOGTERMS + 1];
  double ONE;
  // Constants set by the set-up (and reset by the solution file): 0, 1/2, 2, 3, 6, complex 0,
  // c = -i/(2 pi).
  double ZERO, HALF, TWO, THREE, SIX;
  cdouble CZERO, CFAC;
  // Point-in-element cache: element, evaluation count, result.
  std::int32_t INSIDEEL, INSIDENEVAL;
  LOGICAL LINSIDECACHE;
  // End flags of the side kernel.
  LOGICAL LSTARTFLAG, LENDFLAG;
};
// Written by the conversion, WELL-AREL Manual, the set-up, check JUMP, resets, files; others read.
extern constinit WmData WMDATA;

// Exact mode of WELL-AREL: one element per kept boundary and mode, with the polygon's nodes as
// corners. Refused with its message when the table or the corner capacity is too small.
void WMFROMWAREL(LOGICAL topClosed, int layer, const cdouble& z, int first, int nb,
                 const double* omega, const double* flowTop, const double* flowBot, int ld,
                 const std::int32_t* ipol, double rw);

// Fills the 1/k^2 table.
void WMDILOGTABINIT();
// sum_{k=1}^{n} W^k/k^2, n = trunc(TERMN |W|^3) and at least 3 (at most 300).
void WMDILOGSERIES(cdouble& out, const cdouble& W);
// Li2(W): inversion outside the unit circle, reflection within TERMDIST of 1.
void WMDILOG(cdouble& out, const cdouble& W);
// Li2((Z - Q)/(x - Q)) with the branch correction.
void WMDILOGEND(cdouble& out, const cdouble& Z, double x, const cdouble& Q);
// T((Z - Q)/(x - Q))/(x - Q), T(u) = 1 + u/2 + u^2/3 + u^3/4 + u^4/5.
void WMLOGQUOT(cdouble& out, const cdouble& Z, double x, const cdouble& Q);
// Side kernel S(Z; Q) of side j of element i, Q = P (selector 1) or conj(P) (2), and dS/dZ.
void WMSIDEKERNEL(cdouble& out, int selector, const cdouble& Z, int j, int i);
void WMSIDEKERNELDER(cdouble& out, int selector, const cdouble& Z, int j, int i);

// Derived values of every element: closing corners, clipping to the circle of influence, poles,
// the modified Bessel pair, side series, continuity constants, end records, strength factors.
void WMSETUP();

// Point functions summed over the elements of a layer; R4 twins convert the point and result.
cdouble WMOMEGA(int layer, const cdouble& z);
cfloat WMOMEGAR4(int layer, const cfloat& z);
cdouble WMDISCH(int layer, const cdouble& z);   // Qx - iQy
cfloat WMDISCHR4(int layer, const cfloat& z);
cdouble WMDOMEGA(int layer, const cdouble& z);  // dOmega/dz
// Vertical flux through boundary b (top of the layer when b = layer, bottom when b = layer + 1).
double WMLEAK(int layer, int boundary, const cdouble& z, double elevation = 0.0);
// dOmega_j/dz of side j of element i (0 for an inactive side).
void WMSIDEDISCH(cdouble& v, const cdouble& z, int j, int i);
// B + A ln(u v) - d (ln u - ln v) of side j of element i (0 for an inactive side).
void WMSIDEVALUE(cdouble& out, const cdouble& z, int j, int i);
// The point-in-element test (cache, corners, winding sum) and the cache.
bool WMINSIDE(const cdouble& z, int i);
void WMCLEARINSIDE(int i);
LOGICAL WMGETINSIDE(int i);
// The cache result becomes true when flag is true and the cache holds element i and the current
// evaluation count (a kernel found the point on the line of an active side).
void WMMARKINSIDE(const LOGICAL& flag, int i);
// The length tolerance of the on-line tests: 1e-5 of the plot window's diagonal.
double WMSMALLDIST();

// The truncated Bessel area term F of element i and its derivatives, for the check report:
// F (0 while the area-term switch is on; inside the well radius its value at the radius), dF/dr,
// dF/dx - i dF/dy and the Laplacian of F (0 outside the element and beyond R0).
double WMAREATERM(const cdouble& z, int i);
double WMAREADERIV(const cdouble& z, int i);
void WMAREAGRAD(cdouble& out, const cdouble& z, int i);
double WMAREALAPL(const cdouble& z, int i);
// Omega_j(z) of side j of element i, not multiplied by the strength factor (0 when inactive).
void WMSIDEOMEGA(cdouble& out, const cdouble& z, int j, int i);
// Sets b[0] so that d [arg(x - Q) - arg(x - conj Q)] - b(x) - a(x) ln|(x - Q)(x - conj Q)|
// vanishes at x; a and b hold 14 coefficients.
void WMSIDEBVAL(double x, const double* a, double* b, double d, const cdouble& Q);

// The manual section of the solution file.
void WMIOSOL(int mode, int unit, int& status);

void WMLAYOUT(int layer);
// Clears the elements and the boundary input, resets the settings (R0, POWE, omega and the
// current boundary kept), then the solver's settings.
void WMRESET();
// Makes the boundary buffer counter-clockwise and writes the closing copy.
void WMORIENTBOUNDARY();
float WMPOROR4(int layer, const cfloat& z);

}  // namespace core
