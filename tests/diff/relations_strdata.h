// A string's data points: several along it, interpolated between them, across the closing node
// of a ring and at the last node, against the same string typed from its other end or from
// another node; and a string at few control points against one at many.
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

extern const std::vector<std::string> kStringOverFamilies;

// A ring of four to six elements or an open string of two to four, of a head, resistance,
// multi-resistance, drain or total-discharge drain condition, beside a pumping well, its
// strings' overspecification (CURE's OVER) 0, 1 or 2: its heads against those at OVER 4, within
// what the fewer control points leave of the condition.
void stringOver(Checker& c, Rng& r);

}  // namespace diff
