// Variable-strength area elements: the VAREL ELEMENT command module (commands MLAR and VARE) and
// its entry routine, which turns one line of an entry loop into an element, a constant given
// element, a parameter-estimation (PA) point or a phreatic storage element.
#pragma once

#include "core/shell/text.h"

namespace core {

// Module words that outlive a call of MLINPUT.
struct MlModuleState {
  LOGICAL PARE = LFALSE;   // parameter-estimation mode
  LOGICAL EXTRA = LFALSE;  // entries are extra elements (PA points in parameter-estimation mode)
  int PALAYER = 0;         // layer of PA points; 0 until the first entry
  int GIVENLINES = 0;      // lines entered in the last given-element loop
};
// Written and read by the VAREL command alone.
extern MlModuleState MLMODULE;

// Runs the module until RETU; the work arrays go to the generation that RETU runs when elements
// were added or removed or a setting that the generated tables depend on changed.
void MLINPUT(double* work1, int maxeq, double* work2, int nwork2);

// One entry line. L layer; B boundary (1 top, 2 bottom; 1 for storage); b bed of leaky entries;
// kind 1 given, -1 constant given, 2 resistance, 3 multi-resistance, 4 leaky, 5 storage; thick
// and poro the defaults of bed b (a typed thickness becomes the default); done comes back true
// when the loop must end; M 1 by coordinates into the current contour, 2 by polygon key in
// token 1; CURPOLY the polygon of entries by coordinates. A refused entry stores nothing. A keyed
// line naming a polygon that a contour of the same loop already took (lines of two polygons
// alternating) joins that contour, its elements kept together in their list.
void MLADDENTRY(int L, int B, int b, int kind, double& thick, double poro, LOGICAL& done, int M,
                int& CURPOLY, LOGICAL EXTRA, LOGICAL PARE, int PALAYER);

// An entry loop starts: contours made from here on belong to it.
void mlStartEntryLoop();

// Removes element NELEM when it is the last given element of (layer, boundary).
void mlWithdrawGiven(int layer, int boundary);

// "+++POLYGON WITH KEY <token n> NOT FOUND+++" on the error channel; the parser flags cleared.
void mlReportKeyNotFound(int n);

}  // namespace core
