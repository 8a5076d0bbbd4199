// Relation of the checker at the nodes of curvilinear strings: heads (potentials) right up to a
// node agree with their means on small circles round them.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/model.h"
#include "tests/diff/relations_more.h"

namespace diff {

// String kinds the relation takes: a head string, a resistance string, an impermeable wall.
extern const std::vector<std::string> kNodeFamilies;

// An open string of a few gently curved elements of different lengths, joined at angles or in
// line, beside a well: at points 1e-5 to 1e-2 of the shorter element's length from each joint
// (on either side of its bend), the potential CHECK gives against its
// mean on a circle round the point that keeps clear of the string. Off the string the potential
// is harmonic, so the two agree to the printed digits; a node zone that one element takes and its
// neighbour does not shows as a ring of wrong values round the joint.
void nodeMeans(Checker& c, Rng& r);

}  // namespace diff
