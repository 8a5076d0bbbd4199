// Kept copies of the coefficient blocks that the influence functions evaluate at every point:
// each element's total blocks (curved or tip) and a curved element's basis sets. A copy is read
// from the storage at its first use and kept while the storage's values (CUSTORAGEVERSION), the
// model (MODELCOUNTER) and the blocks' places in the pool stay; a grid, a contour plot or the
// condition check evaluate every element at every point, and each stored value read is a call
// through the storage's table.
//
// The copies of one element stay where they are until that element's blocks are read again
// under a new version or model: a view is good for the evaluation it was taken for.
// Written and read by the curvilinear potential and discharge functions alone.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// A curved element's form: real set r (polynomial in LAMBDA), near set c (polynomial in BIGZ),
// far series d (in 1/BIGZ); its end nodes; and for the far series and its derivative the least
// |BIGZ|^2 from which its first n terms leave out no more than 1e-14 of the sum of the terms'
// moduli on the switch circle (reach[n], n = 1..nd; reach[nd] = 0).
struct CuCurvedView {
  const double* r;
  const cdouble* c;
  const cdouble* d;
  int nr, nc, nd;
  cdouble z1, z2;
  const double* reach;
  const double* reachDer;
  cdouble unit;  // e^(-i alpha) / (pi A), of the discharge's factor
};
// The terms of the far series (reach of a view) that BIGZ of squared modulus r2 takes.
int cuFarTerms(const double* reach, int nd, double r2);
// A tip element's form: root polynomial, regular polynomial, far series (all in CHI).
struct CuTipView {
  const double* root;
  const double* reg;
  const double* far;
  int nroot, nreg, nfar;
};

// Curved element i's total blocks (its present strengths), kept with the copy: good until the
// element's blocks are read again.
const CuCurvedView& cuKeptCurvedTotal(int i);
// Curved element i's basis F (start node) or G of kind m (1, 2).
CuCurvedView cuKeptBasis(int i, bool basisF, int m);
// Tip element i's total blocks.
CuTipView cuKeptTipTotal(int i);

}  // namespace core
