// A Newton-Raphson root finder on an interval and the Chebyshev fit of a side function with the
// near-field coefficients and far-field moments of its Cauchy integral.
#pragma once

#include <string_view>

#include "core/numerics/chebls.h"
#include "core/shell/text.h"

namespace core {

// A function of one real variable.
using RealFunction = double (*)(double);

// Root of f in [xlo, xhi] by Newton steps with the difference step h = tol (xhi - xlo), which is
// also the convergence bound; a step beyond an end moves the start value halfway to that end and
// restarts from it. mode 0/2 start at x0, 1/3 at 0.5, any other at the start value kept from the
// previous call; mode >= 2 prints 20 function values on the OUTPUT channel when the search fails.
// fail = 0 on success, LTRUE on failure (the last iterate is returned). An interval shorter than
// tol returns xlo at once; a residual exactly 0 is a root.
double NEWTONRAPHSON(RealFunction f, double xlo, double xhi, double tol, double x0, int mode,
                     int maxit, int& fail);

// Fits P of order n to the chosen part (1 real, else imaginary) of fn along a side at
// m = floor(overspec n) nodes with both end values kept, then fills the work array w (nw^2
// doubles): w(iC..) the nC = n + 1 power coefficients of P, w(iB..) the nB = n near-field
// coefficients B_0..B_(n-1), w(iE..) the K far-field moments E_0..E_(K-1) (iC = 1, iB = n + 2,
// iE = 2n + 2, 1-based). n may be lowered to 40 by the fit. Refused with ok = 0 and nothing
// written when n < 1, m < n, or nw^2 holds fewer than 2m + 2(n + 1), 2n + 1 or 2n + 1 + K values.
// Otherwise ok = 1, or 0 when the fit found its system singular.
void CHEBFITINT(double* w, int nw, int& n, int K, double overspec, int& ok, int part, int& iC,
                int& nC, int& iB, int& nB, int& iE, ChebFunction fn);

}  // namespace core
