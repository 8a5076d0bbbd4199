// Row-by-row Gauss-Jordan elimination with column interchanges (the earlier rows brought up to
// date with the newest rows a block at a time), and the progress dots of long computations.
#pragma once

#include <cstdint>
#include <span>

#include "core/shell/text.h"

namespace core {

// Results of MATSOLVE.
inline constexpr int MATSOLVE_OK = 0;
inline constexpr int MATSOLVE_SINGULAR = 1;        // exact zero pivot: no solution
inline constexpr int MATSOLVE_ILLCONDITIONED = 2;  // a pivot below 1e-10: solution written anyway
inline constexpr int MATSOLVE_BADCALL = 3;         // arrays too small or rows out of order

// Doubles of reduced storage that a system of n equations needs: floor(n*n/4 + 3 + n).
std::int64_t matsolveSize(int n);

// Takes equation L (1..n) of an n x n system; call with L = 1, 2, ..., n in order, L = 1
// starting a new system. row holds the n coefficients and then the right-hand side (n + 1
// values); after row n it holds the solution, unknown j in row[j - 1]. work (at least
// matsolveSize(n) doubles), colAtPos, rowBuf and posOfCol (n + 1 each) are the caller's and must
// stay untouched between the calls of one system.
// A zero pivot writes "+++SINGULAR SYSTEM OF EQUATIONS!+++" on the error channel and returns
// MATSOLVE_SINGULAR; the later rows of that system are refused with the same result. A pivot
// below 1e-10 is noted and after the last row gives "+++ILL-CONDITIONED MATRIX!+++" and
// MATSOLVE_ILLCONDITIONED, with the solution written.
int MATSOLVE(std::span<double> work, int n, std::span<double> row, int L, std::span<int> colAtPos,
             std::span<double> rowBuf, std::span<int> posOfCol);

// One progress dot on the console (perLine dots a line, each line headed by the count of dots
// before it); lets the GUI draw a frame.
void PROGRESSDOT(int perLine);
// Ends the dot line and restarts the count; flag = LTRUE when the GUI asked to interrupt.
void PROGRESSINIT(LOGICAL& flag);

}  // namespace core
