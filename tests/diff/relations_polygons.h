// Relations of the checker on property polygons: one outline in several layers, outlines whose
// sides cross against the same zones typed apart, the doublets' order refused out of its range,
// and strong wells beside a polygon's sides at the program's start values.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kPolyLayerFamilies;  // two or three layers
extern const std::vector<std::string> kPolyCrossFamilies;  // how the outlines cross
extern const std::vector<std::string> kPolyOrderFamilies;
extern const std::vector<std::string> kPolySelfFamilies;
extern const std::vector<std::string> kPolyWellFamilies;   // wells inside or outside

// One outline a property polygon in every layer of two or three, impermeable beds between
// them: each layer's heads those of the layer alone with its polygon, to the printed digits.
void polygonLayers(Checker& c, Rng& r);
// Two rectangles whose sides cross, as two property polygons, against the smaller one and the
// rest of the larger typed as polygons that meet along their sides: the same heads. And a
// rectangle over the first one's side crossing no side: the heads of the faces the two make,
// typed as polygons that meet along a side.
void crossingPolygons(Checker& c, Rng& r);
// AQUIFER ORDE outside 1..6 is refused with the core's message, and the heads are those of the
// model without the line.
void refusedOrder(Checker& c, Rng& r);
// A polygon whose outline crosses itself is refused with the core's message, and the heads with
// its AQUIFER lines typed (POLY and a value) are those of the model without it.
void refusedOutline(Checker& c, Rng& r);
// Wells of 1000 to 5000 m3/d 2 to 20 m from a property polygon's side, doublets at the start
// values: the solve ends, and its heads are those of the polygon with its sides cut finer
// within what the two forms miss of the head's continuity across the sides.
void wellsBesideSides(Checker& c, Rng& r);

// The distance from p to the nearest side of the closed outline c.
double distToSides(const std::vector<Pt>& c, const Pt& p);
// Heads ha of one form against hb of the same zones with the sides cut finer at pts, within
// twice the two forms' largest jumps across the sides (ha and hb hold, after pts, pairs of
// heads either side of the sides).
void compareWithinJumps(Checker& c, const std::vector<Pt>& pts, const std::vector<double>& ha,
                        const std::vector<double>& hb, const std::vector<std::string>& sa,
                        const std::vector<std::string>& sb, const std::string& what);

}  // namespace diff
