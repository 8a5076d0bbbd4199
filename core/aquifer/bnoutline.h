// Whole-polygon services of the polygon store: areas and bounding boxes, layout drawing, the
// polygon records of the boundary (BNA) outline file, line doublets along a polygon's sides and
// the centre and radii of a vertex list.
#pragma once

#include "core/numerics/cmap.h"

namespace core {

// RBNAREA and the bounding box of every polygon.
void BNBOXES();
// The bounding box of polygon p: minima start at DHUGE, maxima at DTINY (not at -DHUGE).
void bnUpdateBox(int p);

// Drawing with the plot primitives, each line starting with a move.
void BNLAYOUT();                             // every polygon, when the drawing switch is on
void BNDRAWPOLYGON(int p);                   // closed: nodes 1..n, then node 1

// Polygon p as one record group of the boundary file on unit: the header
// "polygon" "<key padded to 32>"  with n + 1 in I8 (or "polygon" "" when p has no key), then
// nodes 1..n and node 1 again, x and y each in 1PD23.15.
void BNWRITEBNA(int p, int unit);
// One point line of the boundary file.
void bnWritePoint(int unit, const cdouble& z);

// Centre (mean), inner radius (smallest distance to a side's line) and outer radius (largest
// distance to a point) of points[0..n); nothing but the centre 0 when n < 1.
void BNCENTERRADII(cfloat& centre, float& inner, float& outer, int n, const cfloat* points);

}  // namespace core
