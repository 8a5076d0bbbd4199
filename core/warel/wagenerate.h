// Generation of the automatic well-area elements: the near parts of the polygon sides within each
// element's reach are registered per layer, the side store is sized, and each element's side
// functions are fitted and summed into the store.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// Both passes over all elements; work is the core's first work array (MAXGRIDBASE squared plus
// two words) lent to the fits; q1..q4 and maxeq are not read; ierr is the allocation status.
// Too many sides for a layer list or for the side groups abort the generation with an error
// line: the side storage is released, the lists emptied and the family contributes nothing
// until a generation succeeds.
void WAGENERATE(double* work, int maxeq, double* q1, double* q2, double* q3, double* q4,
                int& ierr);
// WAGENERATE with the four quarters of work2 (n values).
void WAGUIGENERATE(double* work1, int maxeq, double* work2, int n);
// Clipping, side series, continuity and closing value of element e (fills WASIDEWORK, writes
// LWASIDENEAR(e) and, with active sides, WASIDEFAC(e)).
void WASETUPELEMENT(int e);
// The series of every active side of element e.
void WASIDESERIES(int e);
// The side function of active side p of the element set up last, without its coefficient.
cdouble waSideFunction(int p, const cdouble& X);

}  // namespace core
