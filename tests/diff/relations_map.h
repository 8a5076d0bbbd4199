// Relations of the checker on map coordinates: every family moved to eastings and northings of
// projected maps against the same model near the origin.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/model.h"
#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kMapFamilies;

// The model on a half-metre lattice (which single precision holds at every place) at the
// origin and moved to (1e5, 1e5), (5e5, 6e6) and (4.5e6, 5.4e6), half the models with
// superblocks: heads and pathlines agree within README's promises, unless the moved run says a
// feature is below what coordinates hold there.
void moved(Checker& c, Rng& r);

// A fixed case, run at seed 1: pathlines in layer 1 just above a leaky area element's bed that
// leave the element across a side along x (and, turned, along y) while they sink, at the origin
// and moved: where the step past the bed ends a few decimetres outside the side, the crossing
// must be decided at that point, not at the point rounded to single precision (on the side).
extern const std::vector<std::string> kBedSideFamilies;
void bedSide(Checker& c, Rng& r);

}  // namespace diff
