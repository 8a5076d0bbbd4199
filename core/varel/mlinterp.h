// Variable-strength area elements: the point-in-contour test, the two unit bases and the
// interpolation of strengths given at control points. Inside a contour the strength is
// gamma(z) = C + sum_j w_j |z - z_j| / P (P the perimeter of its polygon, sum_j w_j = 0) and
// takes the given value at every control point.
#pragma once

#include <complex>
#include <span>

#include "core/shell/text.h"
#include "core/solver/contract.h"

namespace core {

// z inside the polygon of contour c (node tolerance ML_NODE_TOL); the last answer is kept for
// the same point and contour. A point with a NaN part never matches.
LOGICAL MLINCONT(const std::complex<double>& z, int c);
// Forgets the kept answer (a new model or generation).
void mlForgetInContour();
// |z - ZCTRL(e)| / P inside the contour of element e, 0 outside.
double MLVARBASIS(const std::complex<double>& z, int e);
// 1 inside contour c, 0 outside.
double MLCONSTBASIS(const std::complex<double>& z, int c);

// Given elements of (layer, boundary): per contour the weights into STRENGTH and the constant
// into CONTSTR. One system of m + 1 equations per contour of m points, with a line on the
// output channel and a progress dot per row. status 1 when a contour needs more than maxeq
// equations (the remaining contours are not solved) or its system is singular (that contour
// keeps its strengths; the others are solved).
void MLSOLVEGIVEN(int layer, int boundary, int maxeq, std::span<double> A, std::span<double> row,
                  std::span<double> rwork, std::span<int> iwork1, std::span<int> iwork2,
                  int& status);
// The same for the storage elements of a layer with the extraction rates of the current time
// step: weights into the storage weights, constants into the storage constants. A time step
// beyond the series is refused with an error line. row is 1-based; iwork holds both integer
// vectors of the elimination.
void MLSOLVESTORAGE(int layer, int maxeq, std::span<double> A, SoReals row,
                    std::span<double> rwork, std::span<double> rowbuf, std::span<int> iwork,
                    int& status);

}  // namespace core
