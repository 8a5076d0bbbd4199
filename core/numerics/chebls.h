// Discrete least-squares Chebyshev approximation on [-1, 1] with optional end conditions, and the
// inversion of a square matrix by a QR factorisation (modified Gram-Schmidt).
//
// CHEBAPPROX keeps the inverse of its last system matrix, keyed by (L, R, m, n), and factorises
// again only when the key changes. Its state exists once: the callback must not call CHEBAPPROX.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

inline constexpr int MAXCHEBAPPROX = 40;                // highest order of the fit
inline constexpr int QRLD = MAXCHEBAPPROX + 3;          // rows of the matrix storage (43)

// The function fitted: writes into w its value at z (always called with z = (x, 0)).
using ChebFunction = void (*)(cdouble& w, const cdouble& z);

// Fits P of order m to the chosen part of f (part 1: real, else imaginary) at the n nodes
// x(k) = cos((k - 1/2) pi/n), k = 1..n (written to x, the values to y). L = 1 forces P(-1) = f(-1),
// R = 1 forces P(+1) = f(+1). a[0..m] receives the power coefficients, c[0..m] the Chebyshev
// coefficients (c[0] whole). An order above 40 is set to 40 with a line on standard output.
// ok = 1 when the system was factorised, 0 when it was singular (a and c then unwritten); ok is
// left alone when the stored inverse was reused. A negative order, and fewer nodes and end
// conditions than coefficients (m = 0 with both ends among them), are refused as singular.
void CHEBAPPROX(double* a, double* c, double* x, double* y, int& m, int n, int L, int R, int& ok,
                int part, ChebFunction f);

// B = inverse of the N x N matrix A (both by columns, QRLD rows of storage, N <= 43). A is
// overwritten by the orthonormal factor Q. ok = 0, B unwritten, when a column's norm after
// orthogonalisation falls below 1e-50 or N exceeds the storage; N <= 0 does nothing, ok = 1.
void QRINVERT(double* A, double* B, int N, int& ok);

}  // namespace core
