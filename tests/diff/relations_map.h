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

}  // namespace diff
