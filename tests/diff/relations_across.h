// Relation of the checker on elements across property polygon sides: an element of a head or
// drain condition from inside a polygon of its own permeability to outside it (a head string's
// arc among them).
#pragma once

#include <string>
#include <vector>

#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kAcrossFamilies;

// Where nothing flows (the element's head, if it has one, the reference head; no well, no
// uniform flow), every head is the reference head within 1e-3 m; with a well beside it, the
// element cut at the side gives the heads of the whole element within what each form misses
// of its condition along it.
void acrossSides(Checker& c, Rng& r);

}  // namespace diff
