// A string's data points: several along it, interpolated between them, across the closing node
// of a ring and at the last node, against the same string typed from its other end or from
// another node.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kStringDataFamilies;

// An open string of two to four elements or a ring of four to six, of a head, given discharge,
// resistance or leaky condition given at two or three nodes (the last one on one draw in two)
// with other values at each, beside a pumping well: its heads against those of the same string
// typed from the other end (open) or from another node, either way round (a ring), its data
// points listed in the order of that typing.
void stringData(Checker& c, Rng& r);

}  // namespace diff
