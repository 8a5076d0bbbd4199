// Output of the aquifer family: the layout drawing of a layer's property data points and
// measured heads with their polygons, the same objects as records of the boundary (BNA) outline
// file, and the layers drawn along the cross-section line.
#pragma once

#include "core/shell/text.h"

namespace core {

// Marker 8 at every data point (kinds 1..4, each list in entry order) and measured head of the
// layer; a point's keyed polygon is drawn where its property polygon differs from that of the
// point before it in the same list, and before every measured head.
void AQLAYOUT(int layer);

// The same traversal as records on the open unit: each polygon drawn by AQLAYOUT as BNWRITEBNA
// writes it, and for each point the header "<name of 25 characters>" "" 1 and its position.
void AQWRITEBNA(int layer, int unit);

// Along the section line (x1, y1)-(x2, y2), for the layers lastLayer down to firstLayer: the
// base, top, water table and base from the base data points, each where its switch is on, at
// the points of the section table (from (x2, y2) backward when reverse), plotted against the
// table's distances with the elevations times its vertical factor.
void AQSECTION(int firstLayer, int lastLayer, float x1, float y1, float x2, float y2,
               LOGICAL drawBase, LOGICAL drawDataBase, LOGICAL drawTop, LOGICAL drawWaterTable,
               LOGICAL reverse);

}  // namespace core
