// The condition check's walkers of the families whose conditions the check does not yet take
// from their CONDITIONS members: area elements of a head-dependent kind and VAREL polygons of
// resistance, multi-resistance and leaky elements. Each is measured by its law of leakage over
// an area: the law's miss (head difference less resistance times leakage) on cells over the
// element, turned into the head change that leaking by the law everywhere makes
// (condmiss_families.cpp, lawHeads). The check takes each candidate as a record over the whole
// element (condmiss.cpp).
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
