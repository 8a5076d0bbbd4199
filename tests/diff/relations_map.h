// Relations of the checker on map coordinates and on the condition check: every family moved to
// eastings and northings of projected maps against the same model near the origin, and the
// check's messages against the misses the checker measures itself.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/model.h"
#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kMapFamilies;
extern const std::vector<std::string> kMissFamilies;

// The model on a half-metre lattice (which single precision holds at every place) at the
// origin and moved to (1e5, 1e5), (5e5, 6e6) and (4.5e6, 5.4e6), half the models with
// superblocks: heads and pathlines agree within README's promises, unless the moved run says a
// feature is below what coordinates hold there.
void moved(Checker& c, Rng& r);
// Elements whose condition the checker measures densely along them (CHECK HEAD): the condition
// check names each whose miss passes its bound, and no other, outside a margin either side.
void conditionMessages(Checker& c, Rng& r);

}  // namespace diff
