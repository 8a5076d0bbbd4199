// A relation of the checker on well fields beside a property polygon's sides: 20 to 100 wells
// within 30 m of its sides, the doublets at the program's start values.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kWellFieldFamilies;  // wells inside, outside or both

// A well field beside a polygon's sides at the start values solves (no refusal: its doublets
// are graded within the equations' room), and its heads are those of the polygon with its sides
// cut finer within what the two forms miss of the head's continuity across the sides.
void wellFields(Checker& c, Rng& r);

}  // namespace diff
