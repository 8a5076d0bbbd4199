// Where a line element meets the sides of its layer's property polygons: the places where it
// crosses them (an element is cut there), and whether a point lies on one (no condition of a
// head element is taken on a side, where the potential jumps).
#pragma once

#include <functional>
#include <vector>

#include "core/numerics/cmap.h"

namespace core {

// The parameters (0 at a, 1 at b, sorted, each once) at which segment a-b crosses or touches a
// side of a property polygon of the layer, inside the segment: a point within `ends` (a share of
// the length) of either end is left out, and so are sides the segment lies along. points, when
// given, takes the crossings as points of the sides (exactly on them).
std::vector<double> aqSideCrossings(int layer, const cdouble& a, const cdouble& b, double ends,
                                    std::vector<cdouble>* points = nullptr);

// The model's snapping length as a share of the length of segment a-b (1 for a point): the
// `ends` of aqSideCrossings by which a crossing within that length of an end lies at the end,
// as the arrangement of the sides takes it.
double aqSnapShare(const cdouble& a, const cdouble& b);

// Whether a side of a property polygon of the layer reaches into the box lo-hi (corners).
bool aqSidesNear(int layer, const cdouble& lo, const cdouble& hi);

// Whether z lies within dist of a side of a property polygon of the layer; along, when given,
// takes the unit direction of that side.
bool aqOnSide(int layer, const cdouble& z, double dist, cdouble* along = nullptr);
// The same within the model's snapping length (core/aquifer/aqsnap.h), the one length the
// arrangement of the sides takes a point on a side by.
bool aqOnSide(int layer, const cdouble& z);

// The ends of the layer's canals, head line-sinks and given-head strings' elements: the
// automatic doublets are cut where one lies on a side, so that their strength follows the kink of the head along the side there.
std::vector<cdouble> aqHeadElementEnds(int layer);

// Before a solve, with the automatic doublets on: they are made again when head elements were
// cut at the sides (cut) or an end of one lies on a side (typed so), to be cut there.
// beforeRemaking, when given, runs just before they are made again.
void aqDoubletsAtHeadElements(bool cut, const std::function<void()>& beforeRemaking = {});

}  // namespace core
