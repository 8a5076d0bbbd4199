// Degrees of freedom and coefficient pools of curvilinear elements.
//
// Per element and Chebyshev order k = 1..DOF three unit blocks (near field, far-field correction,
// far-field expansion) and three total blocks of the element's present strength. A curved or
// straight element keeps its near blocks in the real pool and the other two in the complex pool
// (polynomials in LAMBDA and BIGZ); a tip element keeps all of them in the real pool (polynomials
// in CHI, 0 at the tip, 1 at the inner node). Positions are handed out in increasing order from
// the used pool sizes, so a string's elements must be set up in index order.
#pragma once

#include "core/shell/text.h"

namespace core {

inline constexpr int CUTIPTERMS = 4;       // root and regular polynomials of the fixed tip basis
inline constexpr int CUTIPFARTERMS = 12;   // far-field coefficients of the fixed tip basis
inline constexpr int CUPOOLFARTERMS = 30;  // expansion blocks

// Fixed tip basis, [0] tip node (kind 2), [1] inner node kind 1, [2] inner node kind 2 (times
// the element length): the root polynomial that multiplies sqrt(CHI) and the tip logarithm, the
// regular polynomial and the coefficients of CHI^-1..CHI^-12.
extern const double CUTIPROOTPOLY[3][CUTIPTERMS];
extern const double CUTIPREGPOLY[3][CUTIPTERMS];
extern const double CUTIPFARCOEF[3][CUTIPFARTERMS];

// DOF clamped to 0..12 (above 12 with one error line), written back and stored; then the
// element's blocks reserved and the order blocks filled. False, with the pool sizes unchanged
// and nothing reserved, when a pool would pass its limit (the refusal line of the pool size).
LOGICAL LFCUSETDOF(int e, int& dof);
// The same for a tip element, every block in the real pool. A tip element that is neither the
// first nor the last element of an open string is refused ("INPUT OF THIS CURVILINEAR ELEMENT IS
// ABORTED", false) before anything is stored.
LOGICAL LFCUSETDOFTIP(int e, int& dof);

// The counts reserve gives element e's blocks (tip or not, of degree of freedom dof): those of
// order k = 1..dof, or its total blocks for k = 0.
struct CuBlockCounts {
  int near, cor, exp;
};
CuBlockCounts cuBlockCounts(bool tip, int dof, int k);
// The order blocks of element e at the positions it holds: the near blocks, then the far blocks
// made from them, as LFCUSETDOF or LFCUSETDOFTIP fills them.
void cuFillOrders(int e);

// Order-k near block at position ptr of the real pool: (1 - LAMBDA^2)^2 T_(k-1)(LAMBDA), and for
// a tip element CHI^2 (1 - CHI)^2 T_(k-1)(CHI); k + 4 values.
void CUCHEBNEAR(int k, int ptr);
void CUCHEBNEARTP(int k, int ptr);
// Order-k correction and expansion blocks from the order-k near block (read back from the pool).
void CUCHEBFARCU(int e, int k, int nearPtr, int nearCnt, int corPtr, int corCnt, int expPtr,
                 int expCnt);
void CUCHEBFARTP(int e, int k, int nearPtr, int nearCnt, int corPtr, int corCnt, int expPtr,
                 int expCnt);

// Total blocks of every element of string n from its nodal strengths and Chebyshev coefficients.
void CUCOEFS(int n);

// Tip rules for a root polynomial e[0..n-1]: regular polynomial cor[p] = 2 sum_i e[p+i]/(2i+1),
// p = 0..n-1, and far coefficients far[q-1] = -2 sum_m e[m]/(2m+2q+1), q = 1..nfar.
void cuTipParts(const double* e, int n, double* cor, int nfar, double* far);

}  // namespace core
