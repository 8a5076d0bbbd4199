// The walk over the sides of a layer's property polygons.
#pragma once

#include <type_traits>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"

namespace core {

// Calls f(c, s, start, end) for side s (1 ..) from node s to node s + 1 of each property polygon
// c of the layer, in polygon then side order. An f that returns bool leaves the rest of the
// polygon's sides where it returns false.
template <class F>
void aqEachSide(int layer, F&& f) {
  const AqData& a = AQDATA;
  for (int c = 1; c <= a.NAQPOLY && c <= MAXAQPOLY; ++c) {
    if (a.AQPOLYLAYER[c] != layer) continue;
    const int bn = a.AQPOLYBN[c];
    const int sides = BNNSIDES(bn);
    for (int s = 1; s <= sides; ++s) {
      cdouble p, q;
      BNGETNODE(p, s, bn);
      BNGETNODE(q, s + 1, bn);
      if constexpr (std::is_same_v<decltype(f(c, s, p, q)), bool>) {
        if (!f(c, s, p, q)) break;
      } else {
        f(c, s, p, q);
      }
    }
  }
}

}  // namespace core
