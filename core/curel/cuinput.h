// The SD/CUREL command module: curvilinear strings entered as command text (console, command
// files and the "curel" blocks of project files).
//
// Level 1 (CUINPUT) selects a STRING polyline by key and keeps the defaults of new elements; a
// type keyword (LEAK ... MRES) runs level 2 (CUINPUTBC), which builds one string of that type on
// the selected polyline: its elements ("element k dof factor" lines up to "boundary condition"),
// its data points (one data line each) and, at "return", its control points. A string whose
// input fails anywhere is removed again, so the family only ever holds complete strings.
#pragma once

#include "core/shell/text.h"

namespace core {

// The module, entered from MAIN by CURE and SD; returns on RETU. The default DOF (2) and
// overspecification factor (2.0) survive between entries; the polyline selection does not.
void CUINPUT();
// One string of type t on polyline g in layer l, with total discharge q (qdrain) and the
// defaults d and f for its elements.
void CUINPUTBC(int g, int t, int l, double q, int d, double f);

// Former GUI entries: each writes that it has been replaced and answers false.
LOGICAL LFCUSETSTRING();
LOGICAL CUSENDNUMSTRING();
LOGICAL CUSENDSTRING();
LOGICAL LFCUSETGEOM();
LOGICAL CUSENDGEOM();
LOGICAL CUSETSTRENGTHFLAGS();
LOGICAL LFCUSETCON();

}  // namespace core
