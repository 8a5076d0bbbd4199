// Relation of the checker on the model as typed: a solve, a failed solve, TIME and AUTO OFF
// never rewrite or lose what the user typed.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kTypedFamilies;

// A square of its own permeability (AUTO ON), a head element of the family across its side and
// a doublet typed inside it. (a) A solve refused (two head wells of other heads at one point)
// leaves CHECK's lists of the element and of the doublets as they were before it; (b) after a
// solve the typed doublet is listed once, as typed; (c) TIME on the solved steady model leaves
// every head; (d) new values after AUTO OFF give the heads of the model typed with them at once.
void typedModel(Checker& c, Rng& r);

}  // namespace diff
