// Equal heads at two control points written as a difference of discharge potentials (drains and
// drain strings). Where the aquifer is the same at both points the heads are equal exactly where
// the potentials are: fac1 = fac2 = 1 and nothing else. Elsewhere (a property polygon's side
// between them, or another base) each point's potential is taken as a line in the head about the
// head h0 the condition holds, Phi_i(h) = pot_i + T_i (h - h0), so that equal heads read
//   fac1 Phi(z) - fac2 Phi(z2) = fac1 pot1 - fac2 pot2,  fac1 = T2 / T1, fac2 = 1,
// in the potential's measure at z2. The line is the law itself where both points are confined at
// h0, or both unconfined on one base; otherwise (exact false) the iteration moves h0 to the head
// it gives and solves again.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

struct SoHeadPair {
  double fac1 = 1.0, fac2 = 1.0;
  double pot1 = 0.0, pot2 = 0.0;  // the potentials of h0 (0 where same)
  bool same = true;               // one aquifer at both points: the potentials alone
  bool exact = true;              // the line is the law (no iteration needed)
};

// The equal-head condition between z in layer L1 and z2 in layer L2, about head h0. Layers under
// variable density keep the potentials alone. An h0 that is no number is taken, where the
// aquifers differ, from soHeldHeadStart at z2 (so a model without such pairs evaluates none).
SoHeadPair soHeadPair(int L1, const cdouble& z, int L2, const cdouble& z2, double& h0);

// The known value of the condition: the right side above less the elements of given strength,
// whose potentials at z and z2 are given1 and given2.
double soHeadPairKnown(const SoHeadPair& p, double given1, double given2);

// The head a condition held at z2 in layer L is taken about: the solved head there once the
// model has a solution, else the reference head where one is set, else the layer's top.
double soHeldHeadStart(int L, const cdouble& z2);

}  // namespace core
