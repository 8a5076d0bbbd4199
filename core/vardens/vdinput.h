// The VARDENS command module: density points by command, the parameters of the representation,
// density data files, convection of the points and the fits, and the default check that the GUI
// also runs after pushing its points.
#pragma once

#include "core/shell/text.h"

namespace core {

// The module; returns to MAIN. work1 is the matrix work area (matsolveSize(maxeq) doubles),
// work2 the second work array of nwork2 doubles, iwork the further work array of
// 2 (maxeq + 1) integers (the elimination's index arrays).
void VDINPUT(double* work1, int maxeq, double* work2, int nwork2, int* iwork);
// Gives every layer in use its default scale and DELTA where none was given and fits the layers
// marked for a fit (unless fitting is suspended). status 1 when a layer did not fit into maxeq
// equations; otherwise left as the caller set it.
void VDCHECKDEFAULTS(int& status, double* work1, int maxeq, double* work2, int nwork2,
                     int* iwork);
// Token 1 of the current line against the first keyword table (codes 1..18) and then the second
// (19..25); 0 when a parser flag is set afterwards. VDKWMATCH2: the second table alone (1..7).
int VDKWMATCH();
int VDKWMATCH2();
// True when an active point of the layer lies closer than the duplicate tolerance to (x, y, z);
// a negative tolerance is first turned, for good, into that fraction of the window diagonal.
LOGICAL LFVDDUPLICATE(int layer, double x, double y, double z);

}  // namespace core
