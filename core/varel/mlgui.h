// Variable-strength area elements: the GUI's interface. The GUI pushes its objects into the store
// (MLGENERATEPOLY, then MLADDCONTOUR per contour and MLADDELEMENT per element, then
// GENVARELSTORAGE), reads them back when LFMLCHANGED is set, and learns the capacities.
#pragma once

#include <cstddef>

#include <complex>

#include "core/shell/text.h"

namespace core {

int MLMAXELEMENTS();
int MLMAXCONTOURS();
int MLMAXSIDES();
int MLMAXTOTSIDES();
int MLMAXPRODUCTS();
// Element counts summed over layers 1..6 and boundaries 1..2 (leaky: beds 1..5).
int MLCOUNTGIVEN();
int MLCOUNTCONST();
int MLCOUNTRES();
int MLCOUNTMRES();
int MLCOUNTLEAKY();
// The changed-by-core flag, shared with the area elements. Setting it also remembers the
// element and constant counts.
void MLSETCHANGED(LOGICAL flag);
LOGICAL LFMLCHANGED();
LOGICAL LFMLNOCONT();

// A new contour of polygon `polygon` (kind 1..5; boundary 1 top, 2 bottom; a leaky contour
// keeps its bed). Its number, or 0 with the limit message when 300 contours exist or the
// polygon has more than 100 sides.
int MLADDCONTOUR(int layer, int polygon, int boundary, int kind);
// True, with the module's parameter message, when the polygon's outline is one the area kernels
// cannot take (core/aquifer/bntests.h, crampedOutline): no contour may use it.
bool mlRefuseCrampedPolygon(int polygon);
// Contour NCONT + 1 of the polygon in the layer, strength 0 (the caller has checked the limits);
// its number. Kind and boundary are the caller's.
int mlAppendContour(int layer, int polygon);
// The stored values of element e to 0: given strength, resistivities, heads, separating head,
// thickness, porosity and strength.
void mlClearElementValues(int e);
// One element (kind 1..5) or, for kind -1, one constant given element of contour `contour`;
// kind comes back as its absolute value. With `lookup` set a resistance or leaky element takes
// its resistivity (returned in resist) and head from the aquitard data. label holds 16
// character codes. An element beyond the capacities, or of a contour, layer, boundary or bed
// that does not exist, is refused with an error line and nothing is stored. resist2, sephead
// and head2 are not read.
void MLADDELEMENT(int& kind, int layer, int boundary, int bed, int lookup, int contour,
                  const std::complex<double>& point, LOGICAL extra, double porosity,
                  double thickness, double& resist, double resist2, double sephead, double head,
                  double head2, double given, const int* label);

// Read-back of the i-th element of a kind (layer 1..6, top then bottom; leaky: beds 1..5). i
// comes back as the position in its list; top is 1 for the top boundary, 0 for the bottom;
// label receives 16 codes and length 16. For i outside 1..count nothing is written.
// Given elements first, then the constant given elements (extra is not written for those).
void MLGETGIVENELEMENT(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                       double& strength, int& polygon, int* label, int& length);
void MLGETRESELEMENT(int& layer, int& top, int& i, std::complex<double>& point, int& lookup,
                     int& extra, double& resist, double& head, double& thickness, int& polygon,
                     int* label, int& length);
// Arguments 6 to 10 are left as passed.
void MLGETMRESELEMENT(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                      double& resist1, double& resist2, double& sephead, double& head1,
                      double& head2, double& thickness, int& polygon, int* label, int& length);
void MLGETLEAKYELEMENT(int& bed, int& bed2, int& i, std::complex<double>& point, int& lookup,
                       int& extra, double& resist, double& porosity, int& polygon, int* label,
                       int& length);

// The body of GENVARELSTORAGE: the generation in the GUI's busy state, with the first work
// array as its matrix and the second cut into four quarters.
void MLGENSTORAGE(double* work1, int maxeq, double* work2, int nwork2);
// MLGENERATE on the core's work arrays: the matrix in work1, row and real work of quarter
// values each.
void mlGenerateWith(double* work1, int maxeq, double* row, double* rwork, std::size_t quarter,
                    int& status, LOGICAL& loaded);

}  // namespace core
