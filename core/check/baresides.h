// Property polygons whose sides have no doublets where the aquifer's values differ across them:
// there the head jumps and no condition joins the two sides (AUTO OFF, a full doublet table, a
// side no DOUB was typed on). After a solve whose solution stands the condition check names each
// such polygon once, by its key, on the messages channel (a warning, not an error line):
//   "+++WARNING: PROPERTY POLYGON P:"
//   "   NO DOUBLETS ON ITS SIDES; AUTO ON OR DOUB MAKES THEM+++"
// A side counts as covered where doublets of the polygon's layer lie along it (their ends within
// the aquifer's tolerance of its line or the snapping length, core/aquifer/aqsnap.h, typed or
// automatic, pieces of it or longer); an uncovered
// stretch counts only where the conductivity, thickness or base just either side of it differ.
// Nothing in the model changes.
#pragma once

#include <vector>

namespace core {

// The property polygons (AQDATA numbers) with such a side, in their order.
std::vector<int> aqBareSidePolygons();
// Writes the warning for each of them, one a key; true when any was named.
bool aqReportBareSides();

}  // namespace core
