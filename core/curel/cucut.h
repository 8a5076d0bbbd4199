// Head strings across the sides of property polygons: the head bends where a string crosses a
// side, which no order of a continuous strength follows within an element.
#pragma once

namespace core {

// Before a solve: where an element of a given-head string crosses a side of a property
// polygon of its layer, a node is put into the string's polyline there and the curvilinear
// strings from the first one on a changed polyline are built again (their elements' orders,
// factors and data points as they were, strengths from zero). True when it cut one. Where the
// tables have no room for the nodes, the strings stay as they were, and a line names the limit.
bool CUCUTATSIDES();
// The strings as typed, kept by the last CUCUTATSIDES that cut: built again as they were (a
// solve that failed) or dropped (one that stands). Nothing when it cut none.
void cuRestoreTyped();
void cuDropTyped();

}  // namespace core
