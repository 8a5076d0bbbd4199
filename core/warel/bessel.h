// Modified Bessel functions I0, I1, K0 and K1 of a real argument by seven-term polynomials that
// hold up to the largest reach (no large-argument branch), the truncated pairs of the two well-area families, and
// the automatic family's kernel settings.
//
// Notation: P(table; s) is the degree-6 polynomial of a table, t = (x/3.75)^2, h = x/2, y = h^2
// (from the unclamped h) and L = ln(max(h, DTINY)), so x = 0 gives finite values where the
// formula has no division by x. A truncated pair adds B + D y^m + A y^n to K0 and the matching
// -(2m D y^m + 2n A y^n)/x to K1, so that both vanish at the reach R0.
//
// The plain tables never change. The manual pair (WMDATA.K0MOD, K1MOD) is rewritten only by the
// manual set-up and the solution file; the automatic pair (WAK0TRUNC, WAK1TRUNC) only by
// WASETKERNEL and the solution file. No reset touches either.
#pragma once

namespace core {

inline constexpr int NBESSELCOEF = 7;
using BesselTable = double[NBESSELCOEF];

// I0(x) in t; I1(x)/x in t; K0(x) + ln(x/2) I0(x) in y; x K1(x) - x ln(x/2) I1(x) in y.
// Fitted on 0 <= x <= 4 (the largest reach) with I0(0) = 1 and the K0 constant -gamma kept
// exact: |error| < 6e-7 for K0 and I0, 1e-4 for x K1. The I1 and K1 tables are derived from the
// I0 and K0 ones, so the I1 form is exactly d/dx of the I0 form and the K1 form -d/dx of the K0
// form: heads and discharges of one kernel agree at every argument.
inline constexpr BesselTable BESSELI0TAB = {1.0,
                                            3.5156246661865462,
                                            3.089925891652652,
                                            1.2067785670925082,
                                            0.2660095269704084,
                                            0.035960576634947124,
                                            0.004646784665029225};
inline constexpr BesselTable BESSELI1TAB = {0.4999999525243088,    0.8789122536256433,
                                            0.5148921886261368,    0.15132986423205458,
                                            0.025571965607073508,  0.003965256247491606,
                                            0.0};
inline constexpr BesselTable BESSELK0TAB = {-0.5772156649015329,    0.42278414151302807,
                                            0.23069956523470075,    0.03488204958223471,
                                            0.0026254675175053956,  0.00011342391382329771,
                                            4.693187387648441e-06};
inline constexpr BesselTable BESSELK1TAB = {1.0,
                                            0.15443162202256144,
                                            -0.6727965532408422,
                                            -0.1815194789964515,
                                            -0.019262386354397174,
                                            -0.0010672793723577646,
                                            -5.385710318997361e-05};

double BESSELI0(double x);  // P(I0; t)
double BESSELI1(double x);  // x P(I1; t)
double BESSELK0(double x);  // P(K0; y) - L I0(x)
double BESSELK1(double x);  // L x P(I1; t) + P(K1; y)/x

// The manual family's truncated pair over WMDATA.K0MOD and K1MOD (core/warel/wmdata.h), equal to
// the plain K tables until the manual set-up.
double WMBESSELK0(double x);  // P(K0MOD; y) - L P(I0; t)
double WMBESSELK1(double x);  // L x P(I1; t) + P(K1MOD; y)/x

// Largest reach R0 of either family: the polynomial forms hold K0 and K1 only so far (beyond it
// they part from the functions and the truncated kernel with them). The R0 commands refuse
// more with BESSELREACHMESSAGE on the error channel and keep the reach.
inline constexpr double BESSELMAXREACH = 4.0;
inline constexpr const char* BESSELREACHMESSAGE = "+++R0 ABOVE 4 REFUSED; R0 IS KEPT+++";

// Truncates a pair to the reach R0 with the powers m and n (1 <= m, n <= 6, m != n): the working
// tables become the plain ones with entries 0, m and n of K0 and m and n of K1 corrected; the
// three corrections come back in B, D and A.
void BESSELTRUNCATE(double R0, int m, int n, double& B, double& D, double& A, double* k0mod,
                    double* k1mod);

// The automatic family's kernel: fixed copies of the plain tables, the working pair, the reach
// and powers that R0 and POWE set, and the corrections of the last WASETKERNEL.
struct WaKernel {
  BesselTable WAK0COEF, WAK1COEF, WAI0COEF, WAI1COEF;  // never written
  double WAK0TRUNC[NBESSELCOEF];
  double WAK1TRUNC[NBESSELCOEF];
  double XREACH;
  int WAPOWM, WAPOWN;
  double WATRUNCD, WATRUNCA, WATRUNCB;
};
// Written by WASETKERNEL, WELL-AREL and the files; read by the Bessel kernels, generation and sums.
extern WaKernel WAKERNEL;

// Matches the automatic pair to XREACH, WAPOWM and WAPOWN.
void WASETKERNEL();
double BESSELK0A(double x);  // P(WAK0TRUNC; y) - L BESSELI0(x)
double BESSELK1A(double x);  // P(WAK1TRUNC; y)/x + L BESSELI1(x)

}  // namespace core
