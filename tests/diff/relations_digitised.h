// Relations of the checker on property polygons as users digitise them: outlines whose nodes lie
// a fraction of a millimetre off each other's sides, typed to three decimals.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kDigitisedFamilies;  // how the two outlines meet

// Two property polygons that meet (one nested against part of the other's side with a node on
// the shared stretch, neighbours sharing part of a side, or two aligned rectangles overlapping),
// typed exactly and typed as digitised (each node moved 0.1 to 1 mm and written to three
// decimals; the overlap against the same zones typed as faces that meet along their sides): the
// same heads within 1 cm 2 m and more from the sides, and every solve sound. Where nothing flows
// (one draw in three) every head is the reference head.
void digitisedPolygons(Checker& c, Rng& r);

}  // namespace diff
