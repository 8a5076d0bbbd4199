// Variable-strength area elements: the zm points. A zm point k is the pair (control point, side);
// Z = PZM(k) = X + iY is the control point in the side's local coordinate (-1 at its start node,
// +1 at its end node). The side term of the point's unit cone has the side function
//   F_k(zeta) = C3 [s (b^2 + Y^2 + 1.5 i Y b) + 1.5 i Y^3 Log(b + s)],  b = zeta - X,
// s = sqrt(b^2 + Y^2), C3 = SIDECOEF3 of the side. Y^3 Log(b + s) counts as 0 where Y = 0, so the
// side function and every expansion stay finite for a point on the side's line.
#pragma once

#include <complex>

namespace core {

// The xi map xi = b + R of zm point k: R = sqrt(b^2 + Y^2) when ROOTPLUS(k) = 1, otherwise
// R = i sqrt(Y - i b) sqrt(-Y - i b), which is real with the sign of b for real b.
void MLZMXI(const std::complex<double>& zeta, int k, std::complex<double>& xi,
            std::complex<double>& R);
// F_k(zeta) of zm point k of side j of contour c.
std::complex<double> MLSIDEFUNC(const std::complex<double>& zeta, int k, int j, int c);
// F_k(zeta) + i ZMAUX2(k): its imaginary part runs on from one side to the next.
std::complex<double> MLSIDEFUNCAUX(const std::complex<double>& zeta, int k, int j, int c);
// The same as the sample function of a fit: point, side and contour as set below.
void mlSideFuncSample(std::complex<double>& w, const std::complex<double>& zeta);
void mlSetSamplePair(int i, int j, int c);
// Adds the closed-form coefficients of the xi interval (xia, xib) to ZMCOEF1..4(k), with the sign
// of xia.
void MLZMCOEFPIECE(int k, int j, int c, const std::complex<double>& zetaa,
                   const std::complex<double>& zetab, double xia, double xib);
// ZMCOEF1..4 and the moments FFCOEF of zm point k; at |Z| >= ZMFA by series in zeta/|Z| (FZMT
// terms, with ANCOEF and BNCOEF), nearer by exact moment recurrences (FTER terms).
void MLZMEXPAND(int k, int j, int c);

}  // namespace core
