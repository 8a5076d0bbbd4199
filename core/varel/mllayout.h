// Variable-strength area elements of one layer in the layout drawing and the outline file: the
// contour polygons and the control points of the kinds whose drawing switch is on.
#pragma once

namespace core {

// Polygons once per run of one contour in a list, marker 3 at the control points.
void MLLAYOUT(int layer);
// The same as outline records on the open unit: polygon blocks, then per control point the
// header "varel point" "<kind>" 1 and its coordinates.
void MLWRITEBNA(int layer, int unit);

}  // namespace core
