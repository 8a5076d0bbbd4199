// Double-root elements as solver variables: the influence of a unit value of each variable of an
// element at a point, and the family's layout drawing and outline records.
//
// Variables of element I (K = 1 .. DRNCP(I)), with N series coefficients, NP poles of order M:
//   1 .. N                     series coefficient a_K (for a canal K = N is its discharge)
//   N + 1 .. N + M             real parts of the first pole's coefficients (pole at +rho)
//   then 2M per interior pole  real and imaginary part of each order in turn
//   last M                     real parts of the last pole's coefficients (pole at -rho)
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// OUT = complex discharge (icall = 1) or complex potential (otherwise) at z of a unit value of
// variable k of element i, without the wall factor -i. With flag true zeta already holds zeta of
// the point and is used unchanged; otherwise it is computed from z, z1, z2 and stored into it.
// A pole variable of an element without that pole stops the program.
void DRCOEF(cfloat& out, int icall, int i, int k, const cdouble& z, const cfloat& z1,
            const cfloat& z2, cfloat& zeta, LOGICAL flag);
// Draws the elements of the layer (and their poles when DRPDRAW is on).
void DRLAYOUT(int layer);
// Outline records of the elements of the layer on an open text unit.
void DRWRITEBNA(int layer, int unit);

}  // namespace core
