// Head strings across the sides of property polygons: the head bends where a string crosses a
// side, which no order of a continuous strength follows within an element.
#pragma once

namespace core {

// Before a solve: where an element of a given-head string crosses a side of a property
// polygon of its layer, a node is put into the string's polyline there and the curvilinear
// strings from the first one on a changed polyline are built again (their elements' orders,
// factors and data points as they were, strengths from zero). The nodes are derived from the
// strings as typed at every solve: where these would be cut as the last solve cut them, the
// strings stay as it left them, strengths and all; otherwise they are built again as typed and
// cut. What the solve derives does not mark the strings changed for the window, whose strings
// are the typed ones. Where the tables have no room for the nodes, the strings stay as they
// were, and a line names the limit. True when the strings changed.
bool CUCUTATSIDES();
// The strings as typed, kept by the last CUCUTATSIDES that changed them: built again as they
// were (a solve that failed; without strings, where the caller puts the strings back itself,
// they are taken as typed as they stand) or dropped (one that stands). Nothing when it changed
// none.
void cuRestoreTyped(bool strings = true);
void cuDropTyped();

}  // namespace core
