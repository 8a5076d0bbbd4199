// The complex dilogarithm Li2(u) = sum u^k/k^2, its line kernels, and the series utilities of the
// variable-strength area elements (powers and logarithms of power series).
//
// Every dilogarithm series is the polynomial sum_{k=0}^{m-1} DILOGTAB(k) u^k with the term count
// m = floor(n |u|^8) + 10 for the caller's precision factor n (kept within the table). Li2 itself
// is taken to full precision whatever n: the series for |u| < 0.5 (with more terms where that
// count stops short), a Bernoulli series of -log(1 - u) or, by reflection, of -log u up to the
// unit circle, and the inversion formula outside it. Logarithms are principal. Nothing is
// printed.
//
// Which side of the cut u > 1 a point on it belongs to: in CLI2 only points with Im u > 0 count
// as above; in LI2LOCAL and the side kernels, for an end point r > 0 also those with Im u = 0.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXDILOGTERMS = 10000;  // table entries 0..9999

struct DilogTab {
  double coef[MAXDILOGTERMS];  // coef[0] = 0, coef[k] = (1/k)^2
  LOGICAL filled;
};
// Written by DILOGTABINIT; read by the dilogarithm series.
extern DilogTab DILOGTAB;

// Fills DILOGTAB; any number of calls. The series fill it themselves on first use.
void DILOGTABINIT();
// sum_{k=1}^{m-1} z^k/k^2 with m = floor(n |z|^8) + 10.
void LI2SERIES(cdouble& out, const cdouble& z, int n);
// Li2(z); a point on the cut z > 1 counts as lying below it.
void CLI2(cdouble& out, const cdouble& z, int n);
// Li2((z - a)/(r - a)) with the cut rule of r, corrected by 2 pi i log of the argument so that the
// kernel stays continuous where z crosses the cut. A point with |Im z| < tol is taken on the axis
// when flag is true; a point exactly on the axis sets flag.
void LI2LOCAL(cdouble& out, const cdouble& z, double r, const cdouble& a, int n, LOGICAL& flag,
              double tol);
// D1 - D2 - (c1 log(z - r1) - c3^2/2) + (c2 log(z - r2) - c4^2/2), D1 and D2 by LI2LOCAL at r1 and
// r2. The logarithm of the r1 term is left out when |z - r1| < R; otherwise that of the r2 term
// when |z - r2| < R.
void LI2KERNEL(cdouble& out, const cdouble& z, const cdouble& a, double r1, double r2,
               const cdouble& c1, const cdouble& c2, const cdouble& c3, const cdouble& c4,
               double R, int n, LOGICAL& flag, double tol);
// D1 - D2 - (c4^2 - c3^2)/2 - c1 (ln L + i theta/2) + c2 (ln|z - r2| + i pi), pi in single
// precision: the kernel at the start r1 with its singular logarithm given by L and theta.
void LI2KERNELA(cdouble& out, const cdouble& z, const cdouble& a, double r1, double r2,
                const cdouble& c1, const cdouble& c2, const cdouble& c3, const cdouble& c4,
                int n, LOGICAL& flag, double tol, double L, double theta);
// D1 - D2 - (c4^2 - c3^2)/2 - c1 ln|z - r1| + c2 (ln L + i (pi - theta/2)): the kernel at the end r2.
void LI2KERNELB(cdouble& out, const cdouble& z, const cdouble& a, double r1, double r2,
                const cdouble& c1, const cdouble& c2, const cdouble& c3, const cdouble& c4,
                int n, LOGICAL& flag, double tol, double L, double theta);
// d/dz of the side kernel for c1 - c2 = log((a - r1)/(a - r2)); within 0.01 of a by series.
void LI2KERNELDER(cdouble& out, const cdouble& z, const cdouble& a, double r1, double r2,
                  const cdouble& c1, const cdouble& c2);

// g[0..n-1]: the first n coefficients of (1 + sum_{i=1}^{m-1} c_i x^i)^a. c points at the entry
// of the constant term (not read), so c[i] = c_i.
void DILOGSERIESA(double a, int n, int m, const double* c, double* g);
// g[0..n-1]: the first n coefficients of log(1 + sum_{i>=1} c_i x^i), c as in DILOGSERIESA.
void DILOGSERIESB(int n, const double* c, double* g);

}  // namespace core
