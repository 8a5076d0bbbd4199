// The AQUIFER command module: layer properties of the infinite aquifer, property polygons and
// their data points, the system base, measured heads, the polygon constants switch and the GUI's
// automatic-doublet settings. RETURN prepares the family and fits the measured heads.
#pragma once

#include <string>

namespace core {

// Runs the AQUIFER menu until a RETURN whose preparation succeeds. work: the elimination array
// (maxEquations * maxEquations + 2 doubles); vector: the second work vector of vectorLength
// doubles. Both serve only the measured-head fit at RETURN.
void AQINPUT(double* work, int maxEquations, double* vector, int vectorLength);

// A new command file addresses the layer's own values again: no property polygon is selected,
// so a file never writes into a polygon an earlier file selected.
void AQINPUTNEWFILE();

}  // namespace core
