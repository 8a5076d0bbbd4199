// Leakage modes of a well in a stack of at most four aquifers under a leaky or a closed top:
// eigenvalues of the leakage matrix in closed form, eigenvectors by recurrence, mode strengths
// that put the well's discharge into its own aquifer, and the flow of each mode through the top
// and bottom of every aquifer.
#pragma once

#include "core/shell/text.h"

namespace core {

// A 4 x 4 table addressed (row, column) from 1, stored column by column.
struct Mat44 {
  double v[16];
  double& operator()(int i, int j) { return v[(j - 1) * 4 + (i - 1)]; }
  double operator()(int i, int j) const { return v[(j - 1) * 4 + (i - 1)]; }
};

// Aquifers 1..n (n <= 4) from the top; k, H the conductivities and thicknesses; c[0] the
// resistance above aquifer 1 (read only with a leaky top), c[p] the one between aquifers p and
// p + 1. With m leaky modes (n with a leaky top, n - 1 with a closed top) writes only lambda[0..m-1]
// (square roots of the eigenvalues), P(1..n, 1..m) (flow of mode j through the top of aquifer i)
// and Qb(1..n-1, 1..m) (through its bottom, sign reversed); everything else keeps its value.
// A well aquifer a outside 1..3 counts as 4 with a leaky top; a well row beyond n gives zero
// strengths. With a closed top a well outside 1..n-1 has no row of its own. x and y are not read.
void MAQEIGEN(int n, int a, LOGICAL closedTop, double Q, double r, double x, double y,
              const double* k, const double* H, const double* c, double* lambda, Mat44& P,
              Mat44& Qb);

}  // namespace core
