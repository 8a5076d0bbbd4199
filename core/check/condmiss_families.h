// The condition check's walkers of the family whose conditions the check does not yet take from
// its CONDITIONS member: curvilinear strings of every type but given strength. Each is measured
// by the condition its points carry, as a head:
//   - a head (head strings), or the head at the string's first control point (drain strings):
//     the head there less that head, along the whole string to its nodes and free ends (within
//     a thousandth of an element from a node, the node's own head);
//   - a flow condition of a crack string: the flow the condition leaves over along the element
//     from a control point to there, over the transmissivity, at most the head jump that flow
//     calls for across its own length;
//   - a flow condition of a no-flow, leaky or left-discharge string: the head the flow it leaves
//     over between two control points (2/3 of the miss times their spacing) moves beside the
//     element, that flow over pi times the transmissivity times the logarithm of the element's
//     length over the spacing; at least the flow from a control point over the transmissivity,
//     and for a leaky string at most the head jump that flow calls for across it (the wall law
//     is soWallLaw's, as the strings' rows write it);
//   - a resistance (resistance strings): the head there less the head the leakage calls for,
//     scaled by the share of it that leakage can move (width times spacing over 2 pi times
//     transmissivity times resistance; at most 1).
// The check takes each candidate as a record over the whole element (condmiss.cpp).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "core/check/condmiss.h"
#include "core/numerics/cmap.h"

namespace core {

// The head in layer L at z, as the check sums it.
using CondHeadAt = SoHeadAt;

// A miss the first scan found (a few points an element), and the dense scan that finds the
// element's largest miss and sets its amount, place and remedy; run only where the first scan
// comes near the bound.
struct CondCandidate {
  CondMiss miss;
  std::function<void(CondMiss&)> dense;  // empty: the first scan is the measure
  double share = kDenseShare;            // of the bound, where the dense scan runs
};

// Appends the candidates (> 0, not yet bounded) of these families to `misses`, and the heads
// their conditions hold to `held`.
void soFamilyConditionMisses(const CondHeadAt& head, std::vector<CondCandidate>& misses,
                             std::vector<double>& held);

}  // namespace core
