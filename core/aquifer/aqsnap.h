// The one length within which the geometry of the property polygons' sides is decided: points
// closer than it are one point, a point within it of a side lies on that side, and a side
// shorter than it cannot be drawn. It follows the size of the model, so that a model moved or
// drawn at another scale decides alike, and it covers the digits of a map typed to the
// millimetre.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// Smallest snapping length (m): a map typed to three decimals is held to half a millimetre.
inline constexpr double AQSNAPFLOOR = 5e-3;
// The snapping length as a share of the extent of the property polygons.
inline constexpr double AQSNAPSHARE = 1e-6;

// The snapping length of the model: AQSNAPSHARE of the larger side of the box of every
// property polygon's nodes, at least AQSNAPFLOOR.
double aqSnapTolerance();

// The local origin of the model's geometry, the centre of that box (0 without polygons): tests
// on offsets from it decide alike at map coordinates and near the origin.
cdouble aqSnapOrigin();

// The kept box dropped: a reset.
void aqSnapForget();

// The snapping length for a model whose polygons' nodes span extent.
inline double aqSnapToleranceFor(double extent) {
  return extent * AQSNAPSHARE > AQSNAPFLOOR ? extent * AQSNAPSHARE : AQSNAPFLOOR;
}

}  // namespace core
