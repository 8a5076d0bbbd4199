// Variable-strength area elements: the exact (closed) forms of a cone side, potential and its
// z-derivative, for element e and side k of contour c. Far from the side: the series FFCOEF; a
// distant zm point: the polynomials ANCOEF and BNCOEF where they converge, the dilogarithm
// kernels near the circle through the zm point; a near zm point: the dilogarithm kernels in the
// transformed variable xi = w + h, h = sqrt(w^2 + eta^2), w = Z - xi_m.
//
// Kept for the whole run: the on-axis flag of the dilogarithm kernels (never cleared once set)
// and the split roots beta+- of the last exact discharge with a split zm point (0 at start).
#pragma once

#include <complex>

#include "core/shell/text.h"

namespace core {

struct MlKernelState {
  LOGICAL ONAXIS = LFALSE;
  double BETAPLUS = 0.0, BETAMINUS = 0.0;
};
// Written and read by the exact side kernels alone.
extern MlKernelState MLKERNEL;

// The side term Omega_k at z (marks read, none set).
std::complex<double> mlOmegaSideExact(const std::complex<double>& z, int e, int k, int c);
// dOmega_k/dz at the local coordinate Z (may move beta+-).
std::complex<double> mlDischSideExact(const std::complex<double>& Z, int e, int k, int c);

}  // namespace core
