// Variable-strength area elements: the generation of every derived member from the entered
// contours and control points (counts and index tables, side coefficients and series, zm points,
// point totals, in approximate mode the fitted pair tables and the given contour sums; the given
// strengths in both modes).
#pragma once

#include <span>

#include "core/shell/text.h"

namespace core {

// status: -1 more than 4500 sides, -2 more than 45000 zm points, -3 approximate degree M outside
// 2..10, -4 a fit refused, else the given solves' status (not cleared on entry). loaded: the
// strengths and tables were just read from a solution file; approximate mode skips fits and
// solve and clears it.
void MLGENERATE(std::span<double> A, int maxeq, std::span<double> row, std::span<double> rwork,
                std::span<int> iwork1, std::span<int> iwork2, int& status, LOGICAL& loaded);

// The generated members are complete: false from the start of a generation until it ends
// without error, and after the family's resets. While false the family contributes nothing.
bool mlGenerationValid();
void mlInvalidateGeneration();

}  // namespace core
