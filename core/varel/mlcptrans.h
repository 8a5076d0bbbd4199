// Variable-strength area elements: the head and transmissivity at a control point of a
// head-dependent or storage element, for the solver's conditions.
#pragma once

#include <complex>

namespace core {

// Estimates the head at z in layer L for element e of kind 2 (resistance), 3
// (multi-resistance), 4 (leaky) or 5 (storage), stores it in the element's control-point heads
// and returns the transmissivity there. Lb is the layer index of the boundary (kind 3). code:
// kinds 2 and 3 the boundary (1 top, 2 bottom); kind 4 the head slot, 1 for the layer above the
// bed (taken at its base), 2 for the layer below (at its top); kind 5 the storage index.
// Before the solution heads are in use (MLFLAGS.HEADITER, also set here while ITERATE runs its
// passes) the given heads stand in: resistance its head, multi-resistance the separating head,
// leaky and storage the aquifer top. A head at or below the base becomes the reference head,
// but where the solution leaves a resistance or multi-resistance point dry (no variable
// density) the head is dryPointHead's (core/arel/arcontrib.h) from the head stored before; when
// that is the base, dry is set and 0 returned: the law takes its leakage at the base there.
// A storage element stores the potential as its second value and takes the transmissivity at
// the mean of its head and the head at the end of the previous step. Where the layer's variable
// density is active the head is the density head at the element's face and the value returned
// is kH, the slope of the density potential in the head, a water table or not.
double MLCPTRANS(int L, int Lb, int e, int kind, int code, const std::complex<double>& z,
                 bool& dry);

// Forgets the memories of dry control points (a new model, a reset).
void mlDryMemoryReset();

}  // namespace core
